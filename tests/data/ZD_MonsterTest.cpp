/*
 * Pins the stored form of a monster: its defaults, the chunk id of each field, what loading
 * ignores, and how the two rank tables are looked up, grown and trimmed. Most tests set or load a
 * monster, save it, and compare the bytes with a hand-built chunk list. The fixture's Database
 * call sets how many conditions and attributes exist, and it must come before a save whose
 * trimming depends on those limits. Saving also shortens the rank tables in the monster itself, so
 * a second save starts from the trimmed tables.
 */
#include "ZD_Monster.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "DataBaseCounts.h"
#include "Records.h"

using namespace testing_support;

namespace {

// Monsters trim their rank tables against the database's conditions and
// attributes.
class Monster : public DataBaseCounts {};

// A pattern in its reset state writes only its three one-byte fields.
const ChunkList kPlainAttack = ChunkList().Byte(1, 0).Byte(2, 0).Byte(5, 0);

// The lone zero byte is a record with no chunks, so every value checked here comes from the reset
// state, including the one attack pattern a monster starts with.
TEST_F(Monster, AMonsterWithoutChunksHasParameters10NoRewardsAndAttacksEveryTurn) {
    TZavMonsterItem monster(1);
    Load(monster, Hex("00"));
    for (int32_t value : {monster.MaxHP, monster.MaxSP, monster.Attack, monster.Defense,
                          monster.Spirit, monster.Agility})
        EXPECT_EQ(value, 10);
    EXPECT_EQ(monster.RewardExp, 0);
    EXPECT_EQ(monster.RewardGold, 0);
    EXPECT_EQ(monster.DropChance, 100);
    EXPECT_EQ(monster.CriticalRate, 30);
    ASSERT_EQ(monster.Actions.Count(), 1);
    const TZavMonsterActItem& pattern = *monster.Actions.ItemAt(0);
    EXPECT_EQ(pattern.Id, 1);
    EXPECT_EQ(pattern.ActionKind, 0);
    EXPECT_EQ(pattern.BasicAction, 0);
    EXPECT_EQ(pattern.ConditionType, 0);
    EXPECT_EQ(pattern.Rating, 50);
    EXPECT_EQ(pattern.SkillId, 1);
    EXPECT_EQ(pattern.ConditionSwitch, 1);
    // The rank blocks 32 and 34 are written even when empty, but their counts, chunks 31 and 33,
    // are left out at zero. The pattern list is written with its one default item.
    EXPECT_BYTES(Saved(monster),
                 ChunkList().Raw(32, {}).Raw(34, {}).List(42, CatalogList().Item(1, kPlainAttack)));
}

// An absent chunk 42 and an empty one differ: absent keeps the default pattern, while an empty
// list removes it. ItemAt then answers null instead of raising, and Reset brings the default
// pattern back.
TEST_F(Monster, AStoredEmptyActionListLeavesNoPattern) {
    TZavMonsterItem monster(1);
    Load(monster, ChunkList().List(42, CatalogList()));
    EXPECT_EQ(monster.Actions.Count(), 0);
    EXPECT_EQ(monster.Actions.ItemAt(0), nullptr);
    monster.Reset();
    EXPECT_EQ(monster.Actions.Count(), 1);
}

TEST_F(Monster, EveryFieldIsWrittenUnderItsChunkId) {
    // Five conditions and five attributes leave room for the tables below, so the save does not
    // cut them at the database's limits.
    Database(5, 5);
    TZavMonsterItem monster(6);
    monster.Name = "Slime";
    monster.GraphicName = "Slime1";
    monster.Hue = 120;
    monster.MaxHP = 250;
    // Zero is written like any other value here, because a field is left out only when it equals
    // its reset value, and that is 10 for MaxSP.
    monster.MaxSP = 0;
    monster.Attack = 11;
    monster.Defense = 12;
    monster.Spirit = 13;
    monster.Agility = 14;
    monster.Transparent = 1;
    monster.RewardExp = 20;
    monster.RewardGold = 30;
    monster.DropItem = 2;
    monster.DropChance = 5;
    monster.CriticalHits = 1;
    monster.CriticalRate = 8;
    monster.MissesOften = 1;
    monster.Reserved28 = 1;
    monster.ConditionRanks.Count = 2;
    // Both tables end in a rank that is not their default (1 for conditions, 2 for attributes), so
    // no trailing entry is dropped and the counts 2 and 1 are stored unchanged.
    monster.ConditionRanks.Bytes = {0, 4};
    monster.AttributeRanks.Count = 1;
    monster.AttributeRanks.Bytes = {1};
    // The reset monster already holds pattern 1, so the appended one gets id 2 and the expected
    // list has a plain attack before it.
    TZavMonsterActItem& pattern = monster.Actions.Append();
    pattern.ActionKind = 1;
    pattern.BasicAction = 6;
    pattern.SkillId = 3;
    pattern.TransformTo = 4;
    pattern.ConditionType = 7;
    pattern.ConditionA = 10;
    pattern.ConditionB = 90;
    pattern.ConditionSwitch = 5;
    pattern.SwitchOn = 1;
    pattern.SwitchOnId = 6;
    pattern.SwitchOff = 1;
    pattern.SwitchOffId = 7;
    pattern.Rating = 9;
    const Bytes stored = Saved(monster);
    EXPECT_BYTES(stored, ChunkList()
                             .String(1, "Slime")
                             .String(2, "Slime1")
                             .Int(3, 120)
                             .Int(4, 250)
                             .Int(5, 0)
                             .Int(6, 11)
                             .Int(7, 12)
                             .Int(8, 13)
                             .Int(9, 14)
                             .Byte(10, 1)
                             .Int(11, 20)
                             .Int(12, 30)
                             .Int(13, 2)
                             .Int(14, 5)
                             .Byte(21, 1)
                             .Int(22, 8)
                             .Byte(26, 1)
                             .Byte(28, 1)
                             .Int(31, 2)
                             .Raw(32, Hex("00 04"))
                             .Int(33, 1)
                             .Raw(34, Hex("01"))
                             .List(42, CatalogList()
                                           .Item(1, kPlainAttack)
                                           .Item(2, ChunkList()
                                                        .Byte(1, 1)
                                                        .Byte(2, 6)
                                                        .Int(3, 3)
                                                        .Int(4, 4)
                                                        .Byte(5, 7)
                                                        .Int(6, 10)
                                                        .Int(7, 90)
                                                        .Int(8, 5)
                                                        .Byte(9, 1)
                                                        .Int(10, 6)
                                                        .Byte(11, 1)
                                                        .Int(12, 7)
                                                        .Int(13, 9))));
    // Loading the bytes into a fresh monster and saving again must give the same bytes, which
    // shows that reading covers every chunk written above.
    TZavMonsterItem copy(6);
    Load(copy, stored);
    EXPECT_EQ(copy.Reserved28, 1);
    EXPECT_BYTES(Saved(copy), stored);
}

// The mis-sized and unknown chunks stand before good ones, so the test also shows that reading
// goes on correctly after a skip: MaxHP still becomes 99 and Rating 70.
TEST_F(Monster, MissingUnknownAndMisSizedChunksLeaveTheResetValues) {
    TZavMonsterItem monster(1);
    Load(monster,
         ChunkList()
             .Raw(10, Hex("01 00")) // a boolean of two bytes
             .Int(27, 4)            // no such field
             .Int(4, 99)
             .List(42, CatalogList().Item(2, ChunkList()
                                                 .Raw(1, Hex("02 02")) // a one-byte kind of two
                                                 .Raw(14, Hex("05"))   // no such field
                                                 .Int(13, 70))));
    EXPECT_EQ(monster.Transparent, 0);
    EXPECT_EQ(monster.MaxHP, 99);
    EXPECT_EQ(monster.MaxSP, 10);
    // The stored list replaces the default pattern instead of adding to it: one pattern remains,
    // and it carries the stored id 2.
    ASSERT_EQ(monster.Actions.Count(), 1);
    EXPECT_EQ(monster.Actions.ItemAt(0)->Id, 2);
    EXPECT_EQ(monster.Actions.ItemAt(0)->ActionKind, 0);
    EXPECT_EQ(monster.Actions.ItemAt(0)->Rating, 70);
}

// Ids are 1-based, so condition 2 reads the second byte, 4. The two tables have different
// defaults, 1 for conditions and 2 for attributes, and growing a table fills the new entries with
// its own default, so lookups give the same answer before and after.
TEST_F(Monster, ConditionsOutsideTheTableAreRankBAndAttributesRankC) {
    TZavMonsterItem monster(1);
    monster.ConditionRanks.Count = 3;
    monster.ConditionRanks.Bytes = {0, 4, 3};
    monster.AttributeRanks.Count = 3;
    monster.AttributeRanks.Bytes = {0, 4, 3};
    EXPECT_EQ(monster.ConditionRank(2), 4);
    EXPECT_EQ(monster.ConditionRank(5), 1);
    EXPECT_EQ(monster.AttributeRank(5), 2);
    monster.ResizeConditionRanks(5);
    monster.ResizeAttributeRanks(5);
    EXPECT_EQ(monster.ConditionRanks.Bytes, (TBytes{0, 4, 3, 1, 1}));
    EXPECT_EQ(monster.AttributeRanks.Bytes, (TBytes{0, 4, 3, 2, 2}));
}

TEST_F(Monster, SavingDropsTrailingRanksBAndCAndIdsTheDatabaseLacks) {
    TZavMonsterItem monster(1);
    monster.ConditionRanks.Count = 4;
    monster.ConditionRanks.Bytes = {1, 1, 3, 1};
    monster.AttributeRanks.Count = 4;
    monster.AttributeRanks.Bytes = {1, 2, 2, 2};
    // The call is made for its effect on the monster, not for its bytes. Conditions {1, 1, 3, 1}
    // lose the last 1 and keep three entries; attributes {1, 2, 2, 2} lose the three 2s and keep
    // one.
    Saved(monster); // without a database only the trailing ranks go
    EXPECT_EQ(monster.ConditionRanks.Count, 3);
    EXPECT_EQ(monster.AttributeRanks.Count, 1);

    Database(2, 2);
    // The last non-default condition is still the 3 at id 3, so the search keeps three entries,
    // and the database's limit of two then cuts them to {1, 1}. Those two stay although both are
    // defaults, because the cut comes after the search.
    const Bytes stored = Saved(monster);
    EXPECT_BYTES(stored, ChunkList()
                             .Int(31, 2)
                             .Raw(32, Hex("01 01"))
                             .Int(33, 1)
                             .Raw(34, Hex("01"))
                             .List(42, CatalogList().Item(1, kPlainAttack)));
}

} // namespace
