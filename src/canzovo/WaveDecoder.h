#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace canzovo {

// Decoded sound at the output's sample rate: 16-bit samples, one channel or
// two interleaved. Never changed once made, so both threads may read it.
struct Pcm {
    int channels = 1;
    int64_t frames = 0;
    std::vector<int16_t> samples;
};

// Decodes a WAVE file (PCM and the compressed kinds SDL reads) and converts it
// once to the output's rate; more than two channels become two. Raises
// Exception for a file that cannot be read or converted.
std::shared_ptr<const Pcm> DecodeWave(std::string_view bytes, int outputRate);

} // namespace canzovo
