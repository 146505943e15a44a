#include <gtest/gtest.h>

#include "FormatError.h"
#include "MidiFile.h"
#include "SoundFixtures.h"

using soundfiles::MidiFile;
using namespace sound_fixtures;

namespace {

std::string Riff(const std::string& form, const std::string& id, const std::string& body) {
    const auto le = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8),
                           static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    };
    const std::string inner = form + id + le(static_cast<uint32_t>(body.size())) + body;
    return "RIFF" + le(static_cast<uint32_t>(inner.size())) + inner;
}

} // namespace

TEST(MidiFile, TempoChangesTimeTheTicks) {
    // 96 ticks a quarter; half a second a quarter, a quarter second from tick 192.
    const std::string bytes =
        MidiBytes(96, {{0, 500000}, {192, 250000}}, {{{0, {0x90, 60, 100}}, {384, {0x80, 60, 0}}}});
    const MidiFile file = MidiFile::Read(bytes);
    const int64_t perSecond = file.UnitsPerMicrosecond() * 1000000;
    EXPECT_EQ(file.EndTick(), 384u);
    EXPECT_EQ(file.UnitsAt(192), perSecond);         // 2 quarters at 0.5 s
    EXPECT_EQ(file.EndUnits(), perSecond * 3 / 2);   // then 2 at 0.25 s
    EXPECT_EQ(file.TickAt(perSecond * 5 / 4), 288u); // halfway through the fast part
    EXPECT_EQ(file.TickAt(perSecond - 1), 191u);
    EXPECT_EQ(file.TickAt(0), 0u);
}

TEST(MidiFile, TracksMergeInTimeOrderWithRunningStatus) {
    // Track 1 uses running status; both tracks have an event at tick 10.
    const std::string bytes = MidiBytes(480, {},
                                        {{{0, {0x90, 60, 100}}, {10, {62, 100}}, {20, {0xC1, 5}}},
                                         {{10, {0xB2, 7, 90}}, {5, {0xE2, 0x00, 0x40}}}},
                                        100);
    const MidiFile file = MidiFile::Read(bytes);
    const auto& e = file.Events();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].tick, 0u);
    EXPECT_EQ(e[1].tick, 10u);
    EXPECT_EQ(e[1].status, 0x90); // running status, first track first at the same tick
    EXPECT_EQ(e[1].data1, 62);
    EXPECT_EQ(e[2].status, 0xB2);
    EXPECT_EQ(e[3].tick, 15u);
    EXPECT_EQ(e[4].status, 0xC1);
    EXPECT_EQ(e[4].data1, 5);
    EXPECT_EQ(file.EndTick(), 130u); // the longest track: tick 30 and 100 more
}

TEST(MidiFile, SystemExclusiveKeepsItsBody) {
    const std::string bytes =
        MidiBytes(480, {}, {{{0, {0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}, {480, {0x90, 60, 1}}}});
    const MidiFile file = MidiFile::Read(bytes);
    ASSERT_EQ(file.Events().size(), 2u);
    const soundfiles::MidiEvent& sysex = file.Events()[0];
    EXPECT_EQ(sysex.status, 0xF0);
    ASSERT_EQ(sysex.sysexLength, 4u);
    EXPECT_EQ(file.SysexBytes()[sysex.sysexOffset], 0x7E);
}

TEST(MidiFile, RiffWrappedFileReadsAsItsMidiData) {
    const std::string midi = Tune(2);
    const std::string rmid = Riff("RMID", "data", midi);
    EXPECT_TRUE(MidiFile::LooksLike(rmid));
    EXPECT_EQ(MidiFile::Read(rmid).EndTick(), MidiFile::Read(midi).EndTick());
    EXPECT_EQ(MidiFile::Read(rmid).Events().size(), MidiFile::Read(midi).Events().size());
}

TEST(MidiFile, TimeCodeDivisionHasFixedTicks) {
    std::string bytes = MidiBytes(480, {{0, 250000}}, {{{1000, {0x90, 60, 1}}}});
    bytes[12] = static_cast<char>(-25); // 25 frames a second
    bytes[13] = 40;                     // 40 ticks a frame: a millisecond a tick
    const MidiFile file = MidiFile::Read(bytes);
    EXPECT_EQ(file.EndUnits(), file.UnitsPerMicrosecond() * 1000000); // tempo changes ignored
}

TEST(MidiFile, BrokenTrackKeepsTheEventsBeforeTheBreak) {
    // A system-common byte cannot stand in a file: the track ends there.
    std::string bytes =
        MidiBytes(480, {}, {{{0, {0x90, 60, 100}}, {480, {0xF3, 1}}, {0, {0x80, 60, 0}}}});
    const MidiFile file = MidiFile::Read(bytes);
    EXPECT_EQ(file.Events().size(), 1u);
    EXPECT_EQ(file.EndTick(), 480u);
    // A track chunk longer than the file is read as far as the file goes.
    bytes = Tune(2);
    bytes.resize(bytes.size() - 3);
    EXPECT_EQ(MidiFile::Read(bytes).EndTick(), 2u * 480 - 80);
}

TEST(MidiFile, DamagedFilesAreRefused) {
    std::string zeroDivision = Tune(1);
    zeroDivision[12] = zeroDivision[13] = 0;
    const std::string cases[] = {
        "",
        "MThd",
        "MThd\0\0\0\6\0\1\0\1\1\xE0",                  // no track
        std::string("MThx\0\0\0\6\0\1\0\1\1\xE0", 14), // not a header
        zeroDivision,
        MidiBytes(480, {}, {{{0, {0x90, 60, 100}}}}), // no length to repeat
        Riff("RMID", "LIST", Tune(1)),                // no data chunk
        std::string(64, '\xFF'),
    };
    for (const std::string& bytes : cases)
        EXPECT_THROW(MidiFile::Read(bytes), soundfiles::FormatError) << bytes.size();
}
