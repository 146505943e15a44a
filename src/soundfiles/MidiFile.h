#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace soundfiles {

// One event of a MIDI file, at its absolute tick. Channel messages keep their
// status and data bytes; a system-exclusive message keeps its body (without
// the leading 0xF0) in the file's sysex bytes. Meta events are not kept: the
// tempo changes live in the tempo map, the track ends in the end tick.
struct MidiEvent {
    uint32_t tick = 0;
    uint8_t status = 0; // 0x80..0xEF, or 0xF0 for system exclusive
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint32_t sysexOffset = 0;
    uint32_t sysexLength = 0;
};

// A standard MIDI file (format 0, 1 or 2, also wrapped in a RIFF "RMID" file)
// read whole: the events of every track merged in time order and the tempo map
// that turns ticks into time. Time is counted in units of 1/UnitsPerMicrosecond()
// microseconds, in which every tick has a whole length, so nothing rounds.
// Plain C++: the sound library plays from it and the headless recorder times
// music with it.
class MidiFile {
public:
    // Raises FormatError for a file that is not a MIDI file or whose framing is
    // broken. A track whose body breaks off keeps the events before the break.
    static MidiFile Read(std::string_view bytes);
    // True for the first bytes of a MIDI file or an "RMID" RIFF file.
    static bool LooksLike(std::string_view bytes);

    const std::vector<MidiEvent>& Events() const { return events_; }
    const std::vector<uint8_t>& SysexBytes() const { return sysex_; }

    int64_t UnitsPerMicrosecond() const { return unitsPerMicrosecond_; }
    // Where the longest track ends: one pass of the tune.
    uint32_t EndTick() const { return endTick_; }
    int64_t EndUnits() const { return UnitsAt(endTick_); }
    int64_t UnitsAt(uint32_t tick) const;
    // The tick sounding at a time (the last tick that has begun).
    uint32_t TickAt(int64_t units) const;

private:
    struct TempoSegment {
        uint32_t tick;
        int64_t units;        // when the segment starts
        int64_t unitsPerTick; // its tick length
    };
    void ReadTrack(std::string_view body, std::vector<std::pair<uint32_t, uint32_t>>& tempos);
    void BuildTempoMap(std::vector<std::pair<uint32_t, uint32_t>> tempos);
    const TempoSegment& SegmentOfTick(uint32_t tick) const;

    std::vector<MidiEvent> events_;
    std::vector<uint8_t> sysex_;
    std::vector<TempoSegment> tempoMap_;
    int64_t unitsPerMicrosecond_ = 1;
    bool smpte_ = false;
    int64_t smpteUnitsPerTick_ = 0;
    uint32_t endTick_ = 0;
};

} // namespace soundfiles
