#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "MidiFile.h"

namespace canzovo {

// a x b / c without overflow, rounded toward zero (all three positive).
int64_t MulDiv(int64_t a, int64_t b, int64_t c);
// The same, rounded up.
int64_t MulDivUp(int64_t a, int64_t b, int64_t c);

// A MIDI file made ready to play at the output's rate: each event's frame of
// the song at normal speed. Never changed once made, so both threads may read it.
struct MidiSong {
    // Raises Exception for a file that is not a usable MIDI file.
    static std::shared_ptr<const MidiSong> Prepare(std::string_view bytes, int outputRate);

    // The tick sounding at a frame of the song.
    uint32_t TickAtFrame(int64_t frame) const;

    soundfiles::MidiFile file;
    int rate = 0;
    std::vector<int64_t> eventFrames; // one for each of file.Events()
    int64_t endFrame = 0;             // one pass, at least one frame
};

} // namespace canzovo
