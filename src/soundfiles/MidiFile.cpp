/*
 * Turns the bytes of a MIDI file into one time-ordered event list and a map between ticks and
 * time. Read unwraps a RIFF container, takes the time division from the header, lets ReadTrack
 * append each track's events and tempo changes, then sorts the events and builds the tempo map.
 * Time is counted in whole units whose size depends on the division, so that no rounding builds up
 * over a long piece. UnitsAt and TickAt convert through that map and need it built first.
 */
#include "MidiFile.h"

#include <algorithm>

#include "ByteOrder.h"
#include "FormatError.h"

namespace soundfiles {
namespace {

constexpr uint32_t kDefaultTempo = 500000; // microseconds a quarter note
constexpr uint32_t kLastTick = 0x7FFFFFFF; // ticks stay positive 32-bit values for the game

// The standard MIDI file inside an "RMID" RIFF file: the body of its "data" chunk.
std::string_view UnwrapRiff(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "RMID")
        return bytes;
    size_t at = 12;
    while (bytes.size() - at >= 8) {
        const uint32_t length = Little32(bytes, at + 4);
        const std::string_view body = bytes.substr(at + 8, length);
        if (bytes.substr(at, 4) == "data") return body;
        // RIFF chunks are padded to an even length, so a body of 5 bytes moves on by 14. The size
        // of the body is used, not the stored length, because substr cuts a chunk that runs past
        // the end.
        at += 8 + body.size() + (body.size() & 1);
        // The padding of a cut chunk can lead one byte past the end, where the unsigned
        // subtraction in the loop condition would wrap.
        if (at > bytes.size()) break;
    }
    throw FormatError("The RIFF file holds no MIDI data");
}

// Reads the events of one track body, stopping quietly where the body breaks off.
class TrackReader {
public:
    explicit TrackReader(std::string_view body) : body_(body) {}

    bool AtEnd() const { return pos_ >= body_.size(); }
    // Peek and Next do not check the position; callers must have tested AtEnd.
    uint8_t Peek() const { return static_cast<uint8_t>(body_[pos_]); }
    uint8_t Next() { return static_cast<uint8_t>(body_[pos_++]); }

    // A variable-length quantity of at most four bytes; false when it breaks off.
    bool ReadVarLen(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (AtEnd()) return false;
            const uint8_t b = Next();
            // Seven bits a byte, highest first, with the top bit set on all but the last: 0x81
            // 0x48 gives 1 * 128 + 72 = 200.
            value = value << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }

    // The next `length` bytes, or false when fewer remain.
    bool Take(uint32_t length, std::string_view& bytes) {
        // Compared with what remains, not by adding to pos_, so a huge length cannot overflow.
        if (length > body_.size() - pos_) return false;
        bytes = body_.substr(pos_, length);
        pos_ += length;
        return true;
    }

private:
    std::string_view body_;
    size_t pos_ = 0;
};

int DataBytesOf(uint8_t status) {
    // Program change and channel pressure carry one data byte, the other channel messages two.
    // Only meant for status bytes 0x80 to 0xEF.
    const uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

} // namespace

bool MidiFile::LooksLike(std::string_view bytes) {
    return bytes.substr(0, 4) == "MThd" ||
           (bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "RMID");
}

MidiFile MidiFile::Read(std::string_view bytes) {
    bytes = UnwrapRiff(bytes);
    if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd" || Big32(bytes, 4) < 6)
        throw FormatError("Not a MIDI file");
    MidiFile file;
    const uint16_t division = Big16(bytes, 12);
    if (division & 0x8000) {
        // Time code: a fixed tick length of 1 / (frames a second x ticks a frame) seconds,
        // where 29 frames stands for 29.97.
        const int frames = -static_cast<int8_t>(division >> 8);
        const int ticksPerFrame = division & 0xFF;
        if (ticksPerFrame == 0 || (frames != 24 && frames != 25 && frames != 29 && frames != 30))
            throw FormatError("Bad MIDI time division");
        file.smpte_ = true;
        // Both values are scaled to stay whole numbers. At 25 frames and 40 ticks there are 1000
        // units a microsecond and 1,000,000 a tick, so a tick lasts 1000 microseconds; for 29.97
        // both are multiplied by 100.
        file.unitsPerMicrosecond_ = (frames == 29 ? 2997 : frames) * int64_t{ticksPerFrame};
        file.smpteUnitsPerTick_ = frames == 29 ? 100000000 : 1000000;
    } else {
        if (division == 0) throw FormatError("Bad MIDI time division");
        // A tick then lasts as many units as the tempo has microseconds: at 480 ticks a quarter
        // and tempo 500000 that is 500000 / 480 microseconds, held without a remainder.
        file.unitsPerMicrosecond_ = division;
    }

    std::vector<std::pair<uint32_t, uint32_t>> tempos; // (tick, microseconds a quarter)
    bool hasTrack = false;
    // Starts behind the header's stated length, so a header longer than 6 bytes is skipped whole.
    // Chunks other than "MTrk" are passed over, and here there is no padding.
    size_t at = 8 + Big32(bytes, 4);
    while (at <= bytes.size() && bytes.size() - at >= 8) {
        const std::string_view body = bytes.substr(at + 8, Big32(bytes, at + 4));
        if (bytes.substr(at, 4) == "MTrk") {
            file.ReadTrack(body, tempos);
            hasTrack = true;
        }
        at += 8 + body.size();
    }
    if (!hasTrack) throw FormatError("The MIDI file has no track");

    // Merged in time order; at the same tick, earlier tracks first, each in its own order.
    std::stable_sort(file.events_.begin(), file.events_.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    file.BuildTempoMap(std::move(tempos));
    // A pass shorter than a millisecond could not be repeated without spinning.
    if (file.EndUnits() < file.unitsPerMicrosecond_ * 1000)
        throw FormatError("The MIDI file has no length");
    return file;
}

void MidiFile::ReadTrack(std::string_view body,
                         std::vector<std::pair<uint32_t, uint32_t>>& tempos) {
    TrackReader track(body);
    uint32_t tick = 0;
    uint8_t running = 0;
    while (!track.AtEnd()) {
        uint32_t delta = 0;
        // The delta is checked against the ticks left, so tick cannot pass kLastTick. A delta with
        // no event behind it ends the track without being counted.
        if (!track.ReadVarLen(delta) || delta > kLastTick - tick || track.AtEnd()) break;
        tick += delta;
        uint8_t status = track.Peek();
        if (status == 0xFF) {
            track.Next();
            uint32_t length = 0;
            std::string_view data;
            if (track.AtEnd()) break;
            const uint8_t type = track.Next();
            if (!track.ReadVarLen(length) || !track.Take(length, data)) break;
            running = 0;
            // The delta before this event is already in tick, so silence at the end of a track
            // counts towards endTick_.
            if (type == 0x2F) break; // end of track
            // Three bytes, highest first: 07 A1 20 is 500000 microseconds a quarter note.
            if (type == 0x51 && data.size() >= 3)
                tempos.emplace_back(tick, static_cast<uint8_t>(data[0]) << 16 |
                                              static_cast<uint8_t>(data[1]) << 8 |
                                              static_cast<uint8_t>(data[2]));
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            track.Next();
            uint32_t length = 0;
            std::string_view data;
            if (!track.ReadVarLen(length) || !track.Take(length, data)) break;
            running = 0;
            if (status == 0xF7) continue; // escaped bytes: nothing a synthesiser needs
            // The closing 0xF7 is dropped, so the stored bytes hold neither it nor the leading
            // 0xF0. All tracks append to sysex_ and events refer to it by offset, which sorting
            // the events does not disturb.
            if (!data.empty() && static_cast<uint8_t>(data.back()) == 0xF7) data.remove_suffix(1);
            MidiEvent e;
            e.tick = tick;
            e.status = 0xF0;
            e.sysexOffset = static_cast<uint32_t>(sysex_.size());
            e.sysexLength = static_cast<uint32_t>(data.size());
            sysex_.insert(sysex_.end(), data.begin(), data.end());
            events_.push_back(e);
            continue;
        }
        if (status & 0x80) {
            if (status > 0xEF) break; // system common and real-time bytes have no place in a file
            track.Next();
            running = status;
        } else if (running == 0) {
            // A data byte where a status is due repeats the last channel status and is left unread
            // for the loop below. Without such a status, as after a meta or sysex event, the track
            // ends here.
            break;
        } else {
            status = running;
        }
        MidiEvent e;
        e.tick = tick;
        e.status = status;
        uint8_t data[2] = {0, 0};
        bool whole = true;
        for (int i = 0; i < DataBytesOf(status) && whole; ++i) {
            // A byte with the top bit set is no data byte; the unfinished event is dropped and the
            // track ends, keeping what was read before.
            whole = !track.AtEnd() && !(track.Peek() & 0x80);
            if (whole) data[i] = track.Next();
        }
        if (!whole) break;
        e.data1 = data[0];
        e.data2 = data[1];
        events_.push_back(e);
    }
    endTick_ = std::max(endTick_, tick);
}

void MidiFile::BuildTempoMap(std::vector<std::pair<uint32_t, uint32_t>> tempos) {
    if (smpte_) {
        // Time code has a fixed tick length, so tempo changes are ignored and one segment covers
        // everything.
        tempoMap_ = {{0, 0, smpteUnitsPerTick_}};
        return;
    }
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // A segment at tick 0 always exists, which is what lets both searches below step back one
    // entry.
    tempoMap_ = {{0, 0, kDefaultTempo}};
    for (const auto& [tick, tempo] : tempos) {
        // At least 1, since TickAt divides by it.
        const int64_t perTick = std::max<uint32_t>(tempo, 1);
        TempoSegment& last = tempoMap_.back();
        if (tick == last.tick) {
            last.unitsPerTick = perTick; // the later change at the same tick wins
        } else {
            tempoMap_.push_back(
                {tick, last.units + int64_t{tick - last.tick} * last.unitsPerTick, perTick});
        }
    }
}

const MidiFile::TempoSegment& MidiFile::SegmentOfTick(uint32_t tick) const {
    // Finds the first segment starting after the tick; the one before it is in force, including at
    // its own first tick.
    const auto after =
        std::upper_bound(tempoMap_.begin(), tempoMap_.end(), tick,
                         [](uint32_t t, const TempoSegment& s) { return t < s.tick; });
    return *(after - 1);
}

int64_t MidiFile::UnitsAt(uint32_t tick) const {
    const TempoSegment& s = SegmentOfTick(tick);
    return s.units + int64_t{tick - s.tick} * s.unitsPerTick;
}

uint32_t MidiFile::TickAt(int64_t units) const {
    if (units <= 0) return 0;
    const auto after =
        std::upper_bound(tempoMap_.begin(), tempoMap_.end(), units,
                         [](int64_t u, const TempoSegment& s) { return u < s.units; });
    const TempoSegment& s = *(after - 1);
    // Rounds down to the tick already begun. With the change at tick 960 described above,
    // 481,000,000 units give 960 + 1,000,000 / 250,000 = 964.
    const int64_t tick = s.tick + (units - s.units) / s.unitsPerTick;
    return static_cast<uint32_t>(std::min<int64_t>(tick, kLastTick));
}

} // namespace soundfiles
