/*
 * Checks the system record as a whole: the chunks it writes and their order, the defaults a load
 * starts from, and how it treats unknown, mis-sized or cut-off input. It also covers the party
 * block, whose 16-bit hero ids are read through PartyMember, and the battle test members with
 * their equipment slots. Saving is not neutral: it raises SaveCount in the record before writing
 * it, so expected bytes hold a count one higher than the field had. Filled supplies the changed
 * record that several tests share.
 */
#include "ZD_System.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

// The stored form of an untouched music or sound: just its file name.
const ChunkList kSilent = ChunkList().String(1, "(OFF)");

TEST(SystemRecord, AResetRecordWritesItsBlockRecordsTransitionsAndList) {
    TZavSystem system;
    ChunkList expected;
    // The default party block is hero 1 as a 16-bit number, low byte first. It is written although
    // the count of 1, chunk 21, is left out as a default.
    expected.Raw(22, Hex("01 00"));
    for (int32_t id = 31; id <= 38; ++id)
        expected.Record(id, kSilent);
    for (int32_t id = 41; id <= 52; ++id)
        expected.Record(id, kSilent);
    for (int32_t id = 61; id <= 66; ++id)
        expected.Byte(id, 0);
    // Reserved81 also resets to 1 but leaves no chunk at that value, while Reserved82 is written
    // regardless.
    expected.Byte(82, 1).List(85, CatalogList()).Int(91, 1); // the save is counted
    EXPECT_BYTES(Saved(system), expected);
}

// Changes the given record in place and returns that same record, so a call can be nested inside
// Saved.
TZavSystem& Filled(TZavSystem& system) {
    system.BoatGraphicName = "Boat";
    system.ShipGraphicName = "Ship";
    system.AirshipGraphicName = "Air";
    system.BoatGraphicIndex = 1;
    system.ShipGraphicIndex = 2;
    system.AirshipGraphicIndex = 7;
    system.TitleGraphicName = "Title1";
    system.GameOverGraphicName = "End";
    system.SystemGraphicName = "\x83\x56\x83\x58"; // Shift-JIS, kept as bytes
    system.PartyCount = 2;
    // Two entries, low byte first: 03 00 is hero 3 and 10 01 is 0x0110, hero 272. The second needs
    // both bytes, so reading only the low one would give 16.
    system.PartyMembers = {3, 0, 0x10, 0x01};
    system.TitleMusic.FileName = "Town";
    system.TitleMusic.FadeIn = 300;
    system.GameOverMusic.Tempo = 80;
    system.CursorSound.Volume = 70;
    system.ItemUseSound.FileName = "Use";
    system.TeleportEraseTransition = 1;
    system.TeleportShowTransition = 2;
    system.BattleStartEraseTransition = 3;
    system.BattleStartShowTransition = 4;
    system.BattleEndEraseTransition = 5;
    system.BattleEndShowTransition = 19;
    system.WindowBackgroundStyle = 1;
    system.SystemFont = 1;
    system.Reserved81 = 0;
    system.Reserved82 = 0;
    system.BattleTestBackdrop = "Grass";
    TZavTestPlayerItem& member = system.BattleTestParty.GetOrCreate(1);
    member.HeroId = 2;
    member.Level = 10;
    // Slots 0 to 4 go to chunks 11 to 15. The three zeros are defaults and leave no chunk, so only
    // 11 and 15 are written.
    member.EquipmentIds = {5, 0, 0, 0, 300};
    // A member left at its defaults still takes its place in the list, with an empty body.
    system.BattleTestParty.GetOrCreate(2);
    system.SaveCount = 41;
    return system;
}

// The expected list is written out by hand in rising chunk order. Byte comparison makes that order
// part of the test, as well as the presence of each chunk.
TEST(SystemRecord, ChangedFieldsAreWrittenInChunkOrder) {
    TZavSystem system;
    const Bytes fixture =
        ChunkList()
            .String(11, "Boat")
            .String(12, "Ship")
            .String(13, "Air")
            .Int(14, 1)
            .Int(15, 2)
            .Int(16, 7)
            .String(17, "Title1")
            .String(18, "End")
            .Raw(19, Hex("83 56 83 58"))
            .Int(21, 2)
            .Raw(22, Hex("03 00 10 01"))
            .Record(31, ChunkList().String(1, "Town").Int(2, 300))
            .Record(32, kSilent)
            .Record(33, kSilent)
            .Record(34, kSilent)
            .Record(35, kSilent)
            .Record(36, kSilent)
            .Record(37, kSilent)
            .Record(38, ChunkList().String(1, "(OFF)").Int(4, 80))
            .Record(41, ChunkList().String(1, "(OFF)").Int(3, 70))
            .Record(42, kSilent)
            .Record(43, kSilent)
            .Record(44, kSilent)
            .Record(45, kSilent)
            .Record(46, kSilent)
            .Record(47, kSilent)
            .Record(48, kSilent)
            .Record(49, kSilent)
            .Record(50, kSilent)
            .Record(51, kSilent)
            .Record(52, ChunkList().String(1, "Use"))
            .Byte(61, 1)
            .Byte(62, 2)
            .Byte(63, 3)
            .Byte(64, 4)
            .Byte(65, 5)
            .Byte(66, 19)
            .Int(71, 1)
            .Int(72, 1)
            .Int(81, 0)
            .Byte(82, 0)
            .String(84, "Grass")
            .List(85, CatalogList()
                          .Item(1, ChunkList().Int(1, 2).Int(2, 10).Int(11, 5).Int(15, 300))
                          .Item(2, ChunkList()))
            .Int(91, 42);
    EXPECT_BYTES(Saved(Filled(system)), fixture);
}

// The stored bytes hold a save count of 42, from the 41 set by Filled, and the copy reads that
// number back.
TEST(SystemRecord, ReadsBackWhatItWrote) {
    TZavSystem system;
    const Bytes stored = Saved(Filled(system));
    TZavSystem copy;
    Load(copy, stored);
    EXPECT_EQ(copy.SystemGraphicName, "\x83\x56\x83\x58");
    EXPECT_EQ(copy.PartyMember(1), 272);
    EXPECT_TRUE(copy.TitleMusic.Equal(system.TitleMusic));
    EXPECT_TRUE(copy.ItemUseSound.Equal(system.ItemUseSound));
    EXPECT_EQ(copy.BattleEndShowTransition, 19);
    EXPECT_EQ(copy.Reserved82, 0);
    ASSERT_EQ(copy.BattleTestParty.Count(), 2);
    // ItemAt counts from 0, so index 2 is one past the two members and gives a null pointer.
    EXPECT_EQ(copy.BattleTestParty.ItemAt(0)->Equipment(4), 300);
    EXPECT_EQ(copy.BattleTestParty.ItemAt(2), nullptr);
    EXPECT_EQ(copy.SaveCount, 42);
    // Both records have to start from the same count, because each of the two saves below adds one
    // and writes 43.
    system.SaveCount = 42;
    EXPECT_BYTES(Saved(copy), Saved(system));
}

TEST(SystemRecord, ARecordWithoutChunksHasTheDefaults) {
    TZavSystem system;
    // The record is filled first so that a load which failed to reset some field would leave the
    // old value visible.
    Filled(system);
    Load(system, Hex("00"));
    EXPECT_EQ(system.PartyCount, 1);
    EXPECT_EQ(system.PartyMembers, (TBytes{1, 0}));
    EXPECT_EQ(system.PartyMember(0), 1);
    for (TZavMusic* music : {&system.TitleMusic, &system.BattleMusic, &system.GameOverMusic}) {
        EXPECT_TRUE(music->Equal(TZavMusic()));
        EXPECT_EQ(music->FileName, "(OFF)");
        EXPECT_EQ(music->Volume, 100);
        EXPECT_EQ(music->Tempo, 100);
        EXPECT_EQ(music->Balance, 50);
    }
    EXPECT_TRUE(system.ItemUseSound.Equal(TZavSound()));
    EXPECT_EQ(system.TeleportEraseTransition, 0);
    EXPECT_EQ(system.BattleEndShowTransition, 0);
    EXPECT_EQ(system.BoatGraphicName, "");
    EXPECT_EQ(system.Reserved81, 1);
    EXPECT_EQ(system.Reserved82, 1);
    EXPECT_EQ(system.BattleTestParty.Count(), 0);
    EXPECT_EQ(system.SaveCount, 0);
}

// Rejected chunks stand before valid ones, so the values read from 62, 22 and 31 also show that
// skipping keeps the reader in step. The 9 in chunk 62 fits in one byte, which is the length a
// transition needs.
TEST(SystemRecord, UnknownAndMisSizedChunksArePassedOver) {
    TZavSystem system;
    Load(system, ChunkList()
                     .Raw(20, Hex("01 02 03"))              // no such chunk
                     .Raw(61, Hex("05 05"))                 // a transition is one byte
                     .Raw(82, {})                           // so is Reserved82
                     .Int(62, 9)                            // read from where the lengths say
                     .Raw(22, Hex("04 00 05"))              // a block takes exactly its bytes
                     .Record(31, ChunkList().String(1, "")) // an empty name stays empty
                     .Raw(1000, Hex("07")));
    EXPECT_EQ(system.TeleportEraseTransition, 0);
    EXPECT_EQ(system.Reserved82, 1);
    EXPECT_EQ(system.TeleportShowTransition, 9);
    // The odd third byte is kept as stored, although it is only half an entry.
    EXPECT_EQ(system.PartyMembers, (TBytes{4, 0, 5}));
    EXPECT_EQ(system.TitleMusic.FileName, "");
}

// Chunk 11 announces five bytes but only two follow.
TEST(SystemRecord, ATruncatedChunkRaisesTheStreamReadError) {
    TZavSystem system;
    const Bytes truncated = Hex("0B 05 42 6F");
    TByteReader reader(truncated);
    EXPECT_THROW(system.LoadFromStream(reader), EReadError);
}

// One lookup in a party block; an expected hero id of 0 stands for no member at that index.
struct PartyCase {
    int32_t partyCount;
    TBytes block;
    int32_t index;
    int32_t heroId;
};

class PartyMembers : public ::testing::TestWithParam<PartyCase> {};

// Count and block are set separately, so they may disagree. An index has to be within both, with
// two whole bytes present, to give an id.
TEST_P(PartyMembers, AreReadWithinTheCountAndTheStoredEntries) {
    TZavSystem system;
    system.PartyCount = GetParam().partyCount;
    system.PartyMembers = GetParam().block;
    EXPECT_EQ(system.PartyMember(GetParam().index), GetParam().heroId);
}

// In the short block, index 1 needs bytes 2 and 3 but only byte 2 exists, so the answer is 0 and
// not 16.
INSTANTIATE_TEST_SUITE_P(SystemRecord, PartyMembers,
                         ::testing::ValuesIn(std::vector<PartyCase>{
                             {2, {3, 0, 0x10, 0x01}, 0, 3},
                             {2, {3, 0, 0x10, 0x01}, 1, 272},
                             {2, {3, 0, 0x10, 0x01}, -1, 0},
                             {2, {3, 0, 0x10, 0x01}, 2, 0}, // index PartyCount
                             {1, {3, 0, 0x10, 0x01}, 1, 0}, // past the count, in the block
                             {3, {3, 0, 0x10}, 1, 0},       // a block short of its count
                             {0, {}, 0, 0},
                         }));

TEST(SystemRecord, ThePartyBlockWritesItsCountsBytesButNeverMoreThanItHolds) {
    TZavSystem system;
    // Three members take six bytes, so the fourth entry is dropped from the saved block.
    system.PartyCount = 3;
    system.PartyMembers = {1, 0, 2, 0, 3, 0, 4, 0};
    TZavSystem copy;
    Load(copy, Saved(system));
    EXPECT_EQ(copy.PartyMembers, (TBytes{1, 0, 2, 0, 3, 0}));

    // Five members would take ten bytes, but only the eight present are written. Member 4 is then
    // within the count yet past the block, and reads as 0.
    system.PartyCount = 5; // more than the block holds
    Load(copy, Saved(system));
    EXPECT_EQ(copy.PartyCount, 5);
    EXPECT_EQ(copy.PartyMembers.size(), 8u);
    EXPECT_EQ(copy.PartyMember(4), 0);

    // A negative count writes no entries at all.
    system.PartyCount = -1;
    Load(copy, Saved(system));
    EXPECT_EQ(copy.PartyCount, -1); // kept, so it saves back unchanged
    EXPECT_TRUE(copy.PartyMembers.empty());
}

// The count rises in the saved record itself, not just in its bytes, so two saves leave 2.
TEST(SystemRecord, EverySaveCountsItselfAndTheCountWrapsAt32Bits) {
    TZavSystem system;
    Saved(system);
    Saved(system);
    EXPECT_EQ(system.SaveCount, 2);
    system.SaveCount = 2147483647;
    TZavSystem copy;
    Load(copy, Saved(system));
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    EXPECT_EQ(copy.SaveCount, -2147483647 - 1);
}

// Hero and level both default to 1, so an untouched member is stored as just the end of its chunk
// list.
TEST(TestPlayer, DefaultsAndEquipmentSlots) {
    TZavTestPlayerItem member(1);
    EXPECT_EQ(member.HeroId, 1);
    EXPECT_EQ(member.Level, 1);
    EXPECT_BYTES(Saved(member), "00");
    member.HeroId = 0; // differs from the default 1: written
    member.EquipmentIds = {1, 2, 3, 4, 5};
    EXPECT_BYTES(Saved(member),
                 ChunkList().Int(1, 0).Int(11, 1).Int(12, 2).Int(13, 3).Int(14, 4).Int(15, 5));
    for (int32_t slot = 0; slot < 5; ++slot)
        EXPECT_EQ(member.Equipment(slot), slot + 1);
    // Slots outside 0 to 4 answer 0 and do not read past the five ids.
    EXPECT_EQ(member.Equipment(5), 0);
    EXPECT_EQ(member.Equipment(-1), 0);
}

// Equipment cuts an id to its low 16 bits: 70000 becomes 4464 and -1 becomes 65535. The stored
// numbers stay whole underneath, so a save returns the original bytes.
TEST(TestPlayer, AnEquipmentIdIsHeld16BitsWideButStoredAsRead) {
    TZavTestPlayerItem member(1);
    const Bytes stored = ChunkList().Int(11, 70000).Int(15, -1);
    Load(member, stored);
    EXPECT_EQ(member.Equipment(0), 70000 - 65536);
    EXPECT_EQ(member.Equipment(4), 65535);
    EXPECT_BYTES(Saved(member), stored);
}

} // namespace
