/*
 * Turns a MIDI file into a timetable in output frames: Prepare rounds each event's time down to a
 * frame once, and TickAtFrame undoes that rounding to find the tick for a playing position.
 */
#include "MidiSong.h"

#include <algorithm>

#include "Exception.h"
#include "FormatError.h"

namespace canzovo {

int64_t MulDiv(int64_t a, int64_t b, int64_t c) {
    __extension__ using Wide = __int128;
    return static_cast<int64_t>(static_cast<Wide>(a) * b / c);
}

int64_t MulDivUp(int64_t a, int64_t b, int64_t c) {
    __extension__ using Wide = __int128;
    return static_cast<int64_t>((static_cast<Wide>(a) * b + c - 1) / c);
}

std::shared_ptr<const MidiSong> MidiSong::Prepare(std::string_view bytes, int outputRate) {
    auto song = std::make_shared<MidiSong>();
    try {
        song->file = soundfiles::MidiFile::Read(bytes);
    } catch (const soundfiles::FormatError& error) {
        throw Exception(error.what());
    }
    song->rate = outputRate;
    const int64_t unitsPerSecond = song->file.UnitsPerMicrosecond() * 1000000;
    const auto frameOf = [&](uint32_t tick) {
        return MulDiv(song->file.UnitsAt(tick), outputRate, unitsPerSecond);
    };
    song->eventFrames.reserve(song->file.Events().size());
    for (const soundfiles::MidiEvent& e : song->file.Events())
        song->eventFrames.push_back(frameOf(e.tick));
    // Mixer::RenderSong wraps by subtracting this length, so a length of zero would keep it
    // looping forever.
    song->endFrame = std::max<int64_t>(frameOf(song->file.EndTick()), 1);
    return song;
}

uint32_t MidiSong::TickAtFrame(int64_t frame) const {
    // The last tick whose frame (rounded down, as in Prepare) is at or before this
    // frame: its time lies before the start of the next frame.
    const int64_t unitsPerSecond = file.UnitsPerMicrosecond() * 1000000;
    // Rounding up and taking one off gives the last time unit strictly before the next frame: with
    // 10 units to a frame, frame 2 gives 30 - 1 = 29.
    return file.TickAt(MulDivUp(frame + 1, unitsPerSecond, rate) - 1);
}

} // namespace canzovo
