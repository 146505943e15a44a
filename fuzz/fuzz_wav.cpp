// The WAVE readers: the header reading that times wave music and the decoder
// that converts a sound for the mixer. Any bytes are read or refused.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Exception.h"
#include "FormatError.h"
#include "WaveDecoder.h"
#include "WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        soundfiles::WaveFile::ReadHeader(bytes);
    } catch (const soundfiles::FormatError&) {
    }
    try {
        canzovo::DecodeWave(bytes, 11025);
    } catch (const Exception&) {
    }
    return 0;
}
