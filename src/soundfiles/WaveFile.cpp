/*
 * Reads a wave file's length from its chunk headers and touches no sample. ReadHeader walks the
 * chunks until it has met the data, takes the format fields, then counts whole blocks. For the two
 * ADPCM kinds FramesPerBlock turns that block count into sample frames.
 */
#include "WaveFile.h"

#include "ByteOrder.h"
#include "FormatError.h"

namespace soundfiles {
namespace {

constexpr uint16_t kMsAdpcm = 2;
constexpr uint16_t kImaAdpcm = 0x11;
constexpr uint16_t kExtensible = 0xFFFE;

// Sample frames in one block of an ADPCM kind: as stored in the format's
// extension, else as the block size gives it.
uint64_t FramesPerBlock(const WaveFile& w, std::string_view format) {
    if (format.size() >= 20 && Little16(format, 16) >= 2 && Little16(format, 18) > 0)
        return Little16(format, 18);
    // Each channel's block header already holds samples: two for kMsAdpcm, one for kImaAdpcm. A
    // mono kImaAdpcm block of 256 bytes at 4 bits gives 252 * 8 / 4 + 1 = 505.
    const uint64_t header = (w.formatTag == kMsAdpcm ? 7u : 4u) * w.channels;
    if (w.blockAlign < header || w.bitsPerSample == 0) return 0;
    const uint64_t nibbles =
        (w.blockAlign - header) * 8u / (uint64_t{w.bitsPerSample} * w.channels);
    return nibbles + (w.formatTag == kMsAdpcm ? 2 : 1);
}

} // namespace

bool WaveFile::LooksLike(std::string_view bytes) {
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WAVE";
}

WaveFile WaveFile::ReadHeader(std::string_view bytes) {
    if (!LooksLike(bytes)) throw FormatError("Not a WAVE file");
    std::string_view format;
    std::string_view data;
    bool hasFormat = false;
    bool hasData = false;
    size_t at = 12;
    while (bytes.size() - at >= 8 && !hasData) {
        // A length running past the end is cut by substr to the bytes present.
        const std::string_view body = bytes.substr(at + 8, Little32(bytes, at + 4));
        if (bytes.substr(at, 4) == "fmt " && !hasFormat) {
            format = body;
            hasFormat = true;
        } else if (bytes.substr(at, 4) == "data") {
            data = body;
            hasData = true;
        }
        // Chunks start at even offsets, so an odd body has a pad byte.
        at += 8 + body.size() + (body.size() & 1);
        // Without this break the unsigned subtraction in the loop condition would wrap.
        if (at > bytes.size()) break;
    }
    if (!hasFormat || format.size() < 16 || !hasData) throw FormatError("Not a usable WAVE file");

    WaveFile w;
    w.formatTag = Little16(format, 0);
    w.channels = Little16(format, 2);
    w.sampleRate = Little32(format, 4);
    w.blockAlign = Little16(format, 12);
    w.bitsPerSample = Little16(format, 14);
    if (w.formatTag == kExtensible && format.size() >= 26) w.formatTag = Little16(format, 24);
    if (w.channels == 0 || w.sampleRate == 0 || w.blockAlign == 0)
        throw FormatError("Not a usable WAVE file");
    const uint64_t blocks = data.size() / w.blockAlign;
    w.frames = w.formatTag == kMsAdpcm || w.formatTag == kImaAdpcm
                   ? blocks * FramesPerBlock(w, format)
                   : blocks;
    return w;
}

} // namespace soundfiles
