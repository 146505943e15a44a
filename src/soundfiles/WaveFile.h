#pragma once

#include <cstdint>
#include <string_view>

namespace soundfiles {

// What the header of a RIFF WAVE file says about its sound: enough to know how
// long it plays. The sound library decodes the samples with SDL; this plain
// C++ reading counts the sample frames the same way (whole blocks only), so the
// headless recorder can time wave music without decoding it.
struct WaveFile {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint64_t frames = 0;

    // Raises FormatError when the file is not a WAVE file or lacks a usable
    // format or data chunk.
    static WaveFile ReadHeader(std::string_view bytes);
    static bool LooksLike(std::string_view bytes);
};

} // namespace soundfiles
