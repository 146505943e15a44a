#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sound files written by code for the sound library's tests.
namespace sound_fixtures {

// One MIDI event of a track: delta ticks and its bytes.
struct TrackEvent {
    uint32_t delta;
    std::vector<uint8_t> bytes;
};

std::string VarLen(uint32_t value);
// A format-1 file: a tempo track (its tempo changes as (tick, microseconds a
// quarter) pairs) and the given tracks, each closed by an end-of-track event
// `endDelta` ticks after its last event.
std::string MidiBytes(uint16_t division, const std::vector<std::pair<uint32_t, uint32_t>>& tempos,
                      const std::vector<std::vector<TrackEvent>>& tracks, uint32_t endDelta = 0);
// A tune of `beats` quarter notes (piano, middle C and up) at 120 beats a
// minute, 480 ticks a quarter: one pass lasts beats / 2 seconds.
std::string Tune(int beats);

// 16-bit PCM: a sine of `hertz` at amplitude 0.5, one or two channels (the
// right one silent when `leftOnly`).
std::string SineWave(int rate, int channels, double seconds, double hertz, bool leftOnly = false);
// The same mono sine as 4-bit IMA ADPCM in blocks of `blockAlign` bytes.
std::string ImaAdpcmWave(int rate, double seconds, double hertz, int blockAlign = 256);

// A mono MS ADPCM file of `blocks` blocks of `blockAlign` bytes, its nibbles
// a fixed pattern (a buzz: enough to hear and to count frames by).
std::string MsAdpcmWave(int rate, int blocks, int blockAlign = 256);

// Energy (sum of squares) of the left and right channels of interleaved frames.
struct Energy {
    double left = 0;
    double right = 0;
    double Total() const { return left + right; }
};
Energy EnergyOf(const std::vector<float>& frames, size_t first = 0, size_t count = SIZE_MAX);
// Index of the last frame with a sample above `threshold`, or -1.
long LastAudibleFrame(const std::vector<float>& frames, float threshold = 1e-4f);

} // namespace sound_fixtures
