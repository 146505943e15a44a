/*
 * Checks how a condition is reset, saved as a chunk list and loaded again, with the death
 * condition as the special case. Its id selects different reset values and makes a load drop two
 * of its messages. A save, however, compares colour and priority with the defaults of ordinary
 * conditions, whatever the id. Loading resets the item first and then applies the chunks it finds,
 * so a value left out by a save comes back as the reset value for that id.
 */
#include "ZD_Status.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

// The same empty chunk list is loaded into the death condition and an ordinary one, so the
// differences come from the id alone.
TEST(Condition, TheDeathConditionResetsToCannotActPersistentAndFirstInPriority) {
    TZavStatusItem death(DeathCondition);
    Load(death, Hex("00"));
    EXPECT_EQ(death.Restriction, 1);
    EXPECT_EQ(death.Persistent, 1);
    EXPECT_EQ(death.ConditionPriority, 100);
    EXPECT_EQ(death.Color, 5);
    // Colour 5 and priority 100 are this condition's own reset values, yet both are written,
    // because saving measures them against the ordinary 6 and 50.
    EXPECT_BYTES(Saved(death), ChunkList().Byte(2, 1).Int(3, 5).Int(4, 100).Byte(5, 1));

    TZavStatusItem other(2);
    Load(other, Hex("00"));
    EXPECT_EQ(other.Restriction, 0);
    EXPECT_EQ(other.Persistent, 0);
    EXPECT_EQ(other.ConditionPriority, 50);
    EXPECT_EQ(other.Color, 6);
    // Chunks 2 and 5 are written even at zero, each as id, length 1 and value; the last 00 ends
    // the list. Colour 6 and priority 50 match the defaults and leave no chunk.
    EXPECT_BYTES(Saved(other), "02 01 00  05 01 00  00");
}

// Nothing is loaded here: the constructor alone already gives the reset values.
TEST(Condition, OtherConditionsResetToTheirOwnChancesAndHitRate) {
    TZavStatusItem condition(3);
    EXPECT_EQ(condition.ChanceA, 100);
    EXPECT_EQ(condition.ChanceB, 80);
    EXPECT_EQ(condition.ChanceC, 60);
    EXPECT_EQ(condition.ChanceD, 30);
    EXPECT_EQ(condition.ChanceE, 0);
    EXPECT_EQ(condition.HitRate, 100);
    EXPECT_EQ(condition.HPStepPeriod, 0);
}

// With 6 and 50 the save leaves out chunks 3 and 4. The load then resets the item to 5 and 100 and
// finds nothing to replace them, so these two settings do not survive a round trip on the death
// condition.
TEST(Condition, TheDeathConditionsColour6AndPriority50AreLeftOutAndReadBackAsItsOwn) {
    TZavStatusItem death(DeathCondition);
    death.Color = 6;
    death.ConditionPriority = 50;
    const Bytes stored = Saved(death);
    EXPECT_BYTES(stored, ChunkList().Byte(2, 1).Byte(5, 1));
    Load(death, stored);
    EXPECT_EQ(death.Color, 5);
    EXPECT_EQ(death.ConditionPriority, 100);
}

// The same five messages go into two conditions. Only the death condition loses chunks 53 and 54;
// its other three messages are kept.
TEST(Condition, TheDeathConditionDropsItsAlreadyAndContinueMessagesWhenLoaded) {
    const Bytes stored = ChunkList()
                             .String(51, " falls.")
                             .String(52, " is defeated.")
                             .String(53, " is already dead.")
                             .String(54, " lies still.")
                             .String(55, " rises.");
    TZavStatusItem death(DeathCondition);
    Load(death, stored);
    EXPECT_EQ(death.HeroMessage, " falls.");
    EXPECT_EQ(death.EnemyMessage, " is defeated.");
    EXPECT_EQ(death.AlreadyMessage, "");
    EXPECT_EQ(death.ContinueMessage, "");
    EXPECT_EQ(death.RecoveryMessage, " rises.");

    TZavStatusItem poison(2);
    Load(poison, stored);
    EXPECT_EQ(poison.AlreadyMessage, " is already dead.");
    EXPECT_EQ(poison.ContinueMessage, " lies still.");

    // The id of the receiving item decides, not that of the source: poison still holds both
    // messages when it is copied.
    TZavStatusItem copy(DeathCondition);
    copy.Assign(poison); // through the stored form, so through the same load
    EXPECT_EQ(copy.AlreadyMessage, "");
}

// The values differ from the defaults, so none of the chunks may be left out. A field set to its
// default, such as a hit rate of 100, would vanish from the expected list.
TEST(Condition, EveryFieldIsWrittenUnderItsChunkId) {
    TZavStatusItem condition(7);
    condition.Name = "Poison";
    condition.Persistent = 1;
    condition.Color = 3;
    condition.ConditionPriority = 60;
    condition.Restriction = 2;
    condition.ChanceA = 90;
    condition.ChanceB = 70;
    condition.ChanceC = 50;
    condition.ChanceD = 20;
    condition.ChanceE = 5;
    condition.RecoveryTurns = 3;
    condition.RecoveryChance = 25;
    condition.DamageRecoveryChance = 10;
    condition.HalveAttack = 1;
    condition.HalveDefense = 1;
    condition.HalveSpirit = 1;
    condition.HalveAgility = 1;
    condition.HitRate = 200;
    condition.LimitAttackSkills = 1;
    condition.AttackSkillLimit = 4;
    condition.LimitSpiritSkills = 1;
    condition.SpiritSkillLimit = 6;
    condition.HeroMessage = "h";
    condition.EnemyMessage = "e";
    condition.AlreadyMessage = "a";
    condition.ContinueMessage = "c";
    condition.RecoveryMessage = "r";
    condition.HPPercentPerTurn = 5;
    condition.HPPointsPerTurn = 1;
    condition.HPStepPeriod = 4;
    condition.HPPointsPerStep = 2;
    condition.SPPercentPerTurn = 6;
    condition.SPPointsPerTurn = 7;
    condition.SPStepPeriod = 8;
    condition.SPPointsPerStep = 9;
    const Bytes stored = Saved(condition);
    EXPECT_BYTES(stored, ChunkList()
                             .String(1, "Poison")
                             .Byte(2, 1)
                             .Int(3, 3)
                             .Int(4, 60)
                             .Byte(5, 2)
                             .Int(11, 90)
                             .Int(12, 70)
                             .Int(13, 50)
                             .Int(14, 20)
                             .Int(15, 5)
                             .Int(21, 3)
                             .Int(22, 25)
                             .Int(23, 10)
                             .Byte(31, 1)
                             .Byte(32, 1)
                             .Byte(33, 1)
                             .Byte(34, 1)
                             .Int(35, 200)
                             .Byte(41, 1)
                             .Int(42, 4)
                             .Byte(43, 1)
                             .Int(44, 6)
                             .String(51, "h")
                             .String(52, "e")
                             .String(53, "a")
                             .String(54, "c")
                             .String(55, "r")
                             .Int(61, 5)
                             .Int(62, 1)
                             .Int(63, 4)
                             .Int(64, 2)
                             .Int(65, 6)
                             .Int(66, 7)
                             .Int(67, 8)
                             .Int(68, 9));
    TZavStatusItem copy(7);
    Load(copy, stored);
    // Equal bytes after a second save show that each chunk went back into the field it came from.
    EXPECT_BYTES(Saved(copy), stored);
}

// The death condition is used because its restriction and persistence reset to 1: a stray 0 taken
// from a mis-sized chunk would show. The two-byte boolean is checked the other way round, as its
// field resets to 0.
TEST(Condition, MissingUnknownAndMisSizedChunksLeaveTheResetValues) {
    TZavStatusItem death(DeathCondition);
    Load(death, ChunkList()
                    .Raw(5, Hex("00 00"))  // a one-byte restriction of two
                    .Raw(2, {})            // a one-byte flag of none
                    .Raw(31, Hex("01 01")) // a boolean of two bytes
                    .Int(36, 1)            // no such field
                    .Int(35, 80));
    EXPECT_EQ(death.Restriction, 1);
    EXPECT_EQ(death.Persistent, 1);
    EXPECT_EQ(death.HalveAttack, 0);
    // This valid chunk follows the rejected ones, so reading it correctly proves they were skipped
    // by their stated lengths.
    EXPECT_EQ(death.HitRate, 80);
    EXPECT_EQ(death.ConditionPriority, 100);
}

} // namespace
