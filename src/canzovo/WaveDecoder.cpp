#include "WaveDecoder.h"

#include <SDL.h>

#include <algorithm>

#include "ByteOrder.h"
#include "Exception.h"
#include "WaveFile.h"

namespace canzovo {
namespace {

struct WaveBuffer {
    Uint8* data = nullptr;
    ~WaveBuffer() { SDL_FreeWAV(data); }
};

// Converted sound beyond this is refused: about 50 minutes at 44.1 kHz in stereo.
constexpr uint64_t kLargestSound = uint64_t{512} << 20;

// The file with a chunk that claims more bytes than follow it cut to what does
// follow. SDL allocates a chunk's claimed length before it reads, so a few
// damaged bytes could ask for gigabytes; what it decodes stays the same.
std::string WithHonestChunkLengths(std::string_view bytes) {
    std::string file(bytes);
    size_t at = 12;
    while (file.size() >= at + 8) {
        const uint64_t left = file.size() - at - 8;
        uint64_t length = soundfiles::Little32(file, at + 4);
        if (length > left) {
            length = left;
            for (size_t i = 0; i < 4; ++i)
                file[at + 4 + i] = static_cast<char>(length >> (8 * i));
        }
        at += 8 + length + (length & 1);
    }
    return file;
}

} // namespace

std::shared_ptr<const Pcm> DecodeWave(std::string_view original, int outputRate) {
    // SDL would also take a file without its RIFF header; it is damaged, and the
    // headless recorder could not time it, so it is refused here.
    if (!soundfiles::WaveFile::LooksLike(original)) throw Exception("Not a WAVE file");
    if (original.size() > INT32_MAX) throw Exception("The sound is too large");
    const std::string bytes = WithHonestChunkLengths(original);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw Exception("Cannot read the sound");
    SDL_AudioSpec spec{};
    WaveBuffer wave;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &wave.data, &length))
        throw Exception(std::string("Cannot decode the sound: ") + SDL_GetError());

    auto pcm = std::make_shared<Pcm>();
    pcm->channels = spec.channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(pcm->channels), outputRate) < 0)
        throw Exception(std::string("Cannot convert the sound: ") + SDL_GetError());
    if (uint64_t{length} * static_cast<uint64_t>(cvt.len_mult) > kLargestSound)
        throw Exception("The sound is too large");
    cvt.len = static_cast<int>(length);
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::copy(wave.data, wave.data + length, buffer.begin());
    cvt.buf = buffer.data();
    if (SDL_ConvertAudio(&cvt) < 0)
        throw Exception(std::string("Cannot convert the sound: ") + SDL_GetError());
    const auto* converted = reinterpret_cast<const int16_t*>(buffer.data());
    pcm->samples.assign(converted, converted + cvt.len_cvt / static_cast<int>(sizeof(int16_t)));
    pcm->frames = static_cast<int64_t>(pcm->samples.size()) / pcm->channels;
    if (pcm->frames == 0) throw Exception("The sound is empty");
    return pcm;
}

} // namespace canzovo
