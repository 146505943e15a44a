/*
 * Checks how a skill turns into a chunk list and back: which chunks a save writes, which values
 * stay at their reset state on load, and how the condition and attribute tables are trimmed. The
 * tests set fields or load hand-built chunks, then compare the fields or the saved bytes with a
 * ChunkList that spells out ids and payloads. Saving also changes the skill itself, since both
 * tables are trimmed in place against the counts given to Database. A test that fills the tables
 * therefore calls Database before its first save.
 */
#include "ZD_Skill.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "DataBaseCounts.h"
#include "Records.h"

using namespace testing_support;

namespace {

// Skills trim their tables against the database's conditions and attributes.
class Skill : public DataBaseCounts {};

// The input is only the zero byte that ends a chunk list, so the values checked are those a skill
// has when no chunk sets them.
TEST_F(Skill, ASkillWithoutChunksHitsOneEnemyBySpiritAndAffectsNothing) {
    TZavSkillItem skill(1);
    Load(skill, Hex("00"));
    EXPECT_EQ(skill.Scope, 0);
    EXPECT_EQ(skill.SkillType, 0);
    EXPECT_EQ(skill.SPCost, 0);
    EXPECT_EQ(skill.AttackWeight, 0);
    EXPECT_EQ(skill.SpiritWeight, 3);
    EXPECT_EQ(skill.Variance, 4);
    EXPECT_EQ(skill.SuccessRate, 100);
    EXPECT_EQ(skill.FailureMessage, 0);
    EXPECT_EQ(skill.AffectsHP | skill.AffectsSP | skill.AffectsAttack | skill.AffectsDefense |
                  skill.AffectsSpirit | skill.AffectsAgility,
              0);
    EXPECT_EQ(skill.UsableOnField, 1);
    EXPECT_EQ(skill.Sound.FileName, "(OFF)");
    // Neither table holds an entry here, and a lookup outside a table answers 0 instead of
    // failing.
    EXPECT_EQ(skill.ConditionFlag(0), 0);
    EXPECT_EQ(skill.AttributeFlag(1), 0);
    // A field at its default, such as the variance of 4, leaves no chunk. Skill type, scope, the
    // sound and both tables are written regardless, the tables even with no bytes, while their
    // counts (41 and 43) are left out at zero.
    EXPECT_BYTES(Saved(skill), ChunkList()
                                   .Byte(8, 0)
                                   .Byte(12, 0)
                                   .Record(16, ChunkList().String(1, "(OFF)"))
                                   .Raw(42, {})
                                   .Raw(44, {}));
}

TEST_F(Skill, EveryFieldIsWrittenUnderItsChunkId) {
    Database(4, 4);
    TZavSkillItem skill(9);
    skill.Name = "Fire";
    skill.Description = "Burns one foe";
    skill.UseMessage1 = " casts Fire!";
    skill.UseMessage2 = "Flames rise.";
    skill.FailureMessage = 3;
    skill.SkillType = 3;
    skill.SPCost = 5;
    skill.Scope = 4;
    skill.SwitchId = 12;
    skill.BattleAnimation = 8;
    skill.Sound.FileName = "Fire1";
    skill.Sound.Volume = 90;
    skill.UsableOnField = 0;
    skill.UsableInBattle = 1;
    skill.AttackWeight = 10;
    // Zero is not the default of this weight or of the variance, so chunks 22 and 23 have to
    // appear with a 0. Leaving them out would bring back 3 and 4 on load.
    skill.SpiritWeight = 0;
    skill.Variance = 0;
    skill.BaseEffect = 200;
    skill.SuccessRate = 75;
    skill.AffectsHP = 1;
    skill.AffectsSP = 1;
    skill.AffectsAttack = 1;
    skill.AffectsDefense = 1;
    skill.AffectsSpirit = 1;
    skill.AffectsAgility = 1;
    skill.Absorb = 1;
    skill.IgnoreDefense = 1;
    // Count and Bytes are set by hand and have to agree. Both tables end in a 1 and are shorter
    // than the database's four entries, so the save trims nothing.
    skill.ConditionFlags.Count = 2;
    skill.ConditionFlags.Bytes = {0, 1};
    skill.AttributeFlags.Count = 1;
    skill.AttributeFlags.Bytes = {1};
    skill.AffectsResistance = 1;
    const Bytes stored = Saved(skill);
    EXPECT_BYTES(stored, ChunkList()
                             .String(1, "Fire")
                             .String(2, "Burns one foe")
                             .String(3, " casts Fire!")
                             .String(4, "Flames rise.")
                             .Int(7, 3)
                             .Byte(8, 3)
                             .Int(11, 5)
                             .Byte(12, 4)
                             .Int(13, 12)
                             .Int(14, 8)
                             .Record(16, ChunkList().String(1, "Fire1").Int(3, 90))
                             .Byte(18, 0)
                             .Byte(19, 1)
                             .Int(21, 10)
                             .Int(22, 0)
                             .Int(23, 0)
                             .Int(24, 200)
                             .Int(25, 75)
                             .Byte(31, 1)
                             .Byte(32, 1)
                             .Byte(33, 1)
                             .Byte(34, 1)
                             .Byte(35, 1)
                             .Byte(36, 1)
                             .Byte(37, 1)
                             .Byte(38, 1)
                             .Int(41, 2)
                             .Raw(42, Hex("00 01"))
                             .Int(43, 1)
                             .Raw(44, Hex("01"))
                             .Byte(45, 1));
    TZavSkillItem copy(9);
    Load(copy, stored);
    EXPECT_EQ(copy.Sound.Volume, 90);
    // Comparing a second save with the first covers the fields not checked one by one.
    EXPECT_BYTES(Saved(copy), stored);
}

// A payload of the wrong length is passed over whole, not read in part: taking the first byte of
// 02 00 would make the scope 2. The valid chunk 25 comes last, so its 60 also shows that reading
// resumed at the right place.
TEST_F(Skill, MissingUnknownAndMisSizedChunksLeaveTheResetValues) {
    TZavSkillItem skill(1);
    Load(skill, ChunkList()
                    .Raw(12, Hex("02 00"))                          // a one-byte scope of two
                    .Raw(18, {})                                    // a boolean of no bytes
                    .String(5, "?")                                 // no such field
                    .Record(16, ChunkList().Int(3, 40).Int(2, 500)) // a sound has no fade-in
                    .Int(25, 60));
    EXPECT_EQ(skill.Scope, 0);
    EXPECT_EQ(skill.UsableOnField, 1);
    EXPECT_EQ(skill.Sound.FileName, "(OFF)");
    EXPECT_EQ(skill.Sound.Volume, 40);
    EXPECT_EQ(skill.SuccessRate, 60);
}

TEST_F(Skill, SavingTrimsBothTablesAgainstTheDatabase) {
    Database(2, 5);
    TZavSkillItem skill(1);
    skill.ResizeConditionFlags(3);
    skill.ConditionFlags.Bytes = {1, 0, 1}; // condition 3 is not in the database
    skill.AttributeFlags.Count = 4;
    skill.AttributeFlags.Bytes = {0, 0, 1, 0};
    // Ids count from 1, so condition 3 is the byte at index 2.
    EXPECT_EQ(skill.ConditionFlag(3), 1);
    // The bytes are not needed; the call is made for the trimming it does on the skill.
    Saved(skill);
    EXPECT_EQ(skill.ConditionFlags.Bytes, (TBytes{1, 0})); // cut at the database, not at its last 1
    // Four entries fit within the five attributes, so this table is cut after its last 1 and its
    // count follows, from 4 to 3.
    EXPECT_EQ(skill.AttributeFlags.Bytes, (TBytes{0, 0, 1}));
    EXPECT_EQ(skill.AttributeFlags.Count, 3);
}

} // namespace
