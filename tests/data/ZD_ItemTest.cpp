/*
 * Covers the stored form of items and the questions asked of them: which slot they fill, who may
 * use them, and which conditions and attributes they carry. The tests set fields of a TZavItemItem
 * or load it from hand-made chunks, then compare saved bytes or answers. The hero, condition and
 * attribute tables each pair a count with bytes, stored as two chunks; a lookup past the count
 * gives 1 for heroes and 0 for the other two. Saving consults the database, so its record counts
 * must be set before saving an item whose tables hold entries.
 */
#include "ZD_Item.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "DataBaseCounts.h"
#include "Records.h"

using namespace testing_support;

namespace {

// Items trim their condition and attribute tables against the database.
class Item : public DataBaseCounts {};

TEST_F(Item, AnItemWithoutChunksIsAPlainItemUsedOnceByEveryHero) {
    TZavItemItem item(1);
    // A lone 00 is a chunk list that ends at once, so the values below are the ones an item has
    // when its record says nothing.
    Load(item, Hex("00"));
    EXPECT_EQ(item.ItemType, 0);
    EXPECT_EQ(item.Price, 0);
    EXPECT_EQ(item.Uses, 1);
    EXPECT_EQ(item.HitRate, 90);
    EXPECT_EQ(item.AttackAnimation, 1);
    EXPECT_EQ(item.SkillId, 1);
    EXPECT_EQ(item.SwitchOnField, 1);
    // With an empty hero table even hero 99 gets the default 1, so the answer doesn't depend on
    // how many heroes exist.
    for (int32_t hero : {1, 2, 99})
        EXPECT_EQ(item.UsableBy(hero), 1) << hero;
    EXPECT_EQ(item.ConditionFlag(1), 0);
    EXPECT_EQ(item.AttributeFlag(1), 0);
    // The one-byte fields and the three blocks are always written.
    EXPECT_BYTES(Saved(item), "03 01 00  0F 01 00  1F 01 00  33 01 00  3E 00  40 00  42 00  00");
}

TEST_F(Item, EveryFieldIsWrittenUnderItsChunkId) {
    // Counts of 5 exceed the table sizes used below, so saving cuts nothing off and the bytes can
    // be compared as they were set.
    Database(5, 5, 5);
    TZavItemItem item(2);
    item.Name = "Sword";
    item.Description = "A blade";
    item.ItemType = 1;
    item.Price = 300;
    // The reset value is 1, so 0 is what gets this field written; SwitchOnField below is set to 0
    // for the same reason.
    item.Uses = 0;
    item.AttackBonus = 12;
    item.DefenseBonus = 1;
    item.SpiritBonus = 2;
    item.AgilityBonus = -3;
    item.TwoHanded = 1;
    item.SPCost = 4;
    item.HitRate = 95;
    item.CriticalBonus = 5;
    item.AttackAnimation = 6;
    item.ActsFirst = 1;
    item.AttacksTwice = 1;
    item.AttacksAll = 1;
    item.IgnoresEvasion = 1;
    item.PreventsCriticals = 1;
    item.RaisesEvasion = 1;
    item.HalfSPCost = 1;
    item.NoTerrainDamage = 1;
    item.TargetAll = 2;
    item.HPPercent = 10;
    item.HPPoints = 20;
    item.SPPercent = 30;
    item.SPPoints = 40;
    item.MenuOnly = 1;
    item.OnlyOnDead = 1;
    item.MaxHPGain = 7;
    item.MaxSPGain = 8;
    item.AttackGain = 9;
    item.DefenseGain = 10;
    item.SpiritGain = 11;
    item.AgilityGain = 12;
    item.UseSkillMessage = 1;
    item.SkillId = 13;
    item.SwitchId = 14;
    item.SwitchOnField = 0;
    item.SwitchInBattle = 1;
    // Count and Bytes are separate and go to separate chunks, here 61 and 62, so both have to be
    // set and have to agree.
    item.HeroTable.Count = 2;
    item.HeroTable.Bytes = {0, 1};
    item.ConditionFlags.Count = 1;
    item.ConditionFlags.Bytes = {1};
    item.AttributeFlags.Count = 3;
    item.AttributeFlags.Bytes = {0, 0, 1};
    item.ConditionChance = 50;
    const Bytes stored = Saved(item);
    EXPECT_BYTES(stored, ChunkList()
                             .String(1, "Sword")
                             .String(2, "A blade")
                             .Byte(3, 1)
                             .Int(5, 300)
                             .Int(6, 0)
                             .Int(11, 12)
                             .Int(12, 1)
                             .Int(13, 2)
                             .Int(14, -3)
                             .Byte(15, 1)
                             .Int(16, 4)
                             .Int(17, 95)
                             .Int(18, 5)
                             .Int(20, 6)
                             .Byte(21, 1)
                             .Byte(22, 1)
                             .Byte(23, 1)
                             .Byte(24, 1)
                             .Byte(25, 1)
                             .Byte(26, 1)
                             .Byte(27, 1)
                             .Byte(28, 1)
                             .Byte(31, 2)
                             .Int(32, 10)
                             .Int(33, 20)
                             .Int(34, 30)
                             .Int(35, 40)
                             .Byte(37, 1)
                             .Byte(38, 1)
                             .Int(41, 7)
                             .Int(42, 8)
                             .Int(43, 9)
                             .Int(44, 10)
                             .Int(45, 11)
                             .Int(46, 12)
                             .Byte(51, 1)
                             .Int(53, 13)
                             .Int(55, 14)
                             .Byte(57, 0)
                             .Byte(58, 1)
                             .Int(61, 2)
                             .Raw(62, Hex("00 01"))
                             .Int(63, 1)
                             .Raw(64, Hex("01"))
                             .Int(65, 3)
                             .Raw(66, Hex("00 00 01"))
                             .Int(67, 50));
    TZavItemItem copy(2);
    Load(copy, stored);
    // A second save stands in for comparing the fields one by one.
    EXPECT_BYTES(Saved(copy), stored);
}

TEST_F(Item, MissingUnknownAndMisSizedChunksLeaveTheResetValues) {
    TZavItemItem item(1);
    // Bad chunks surround the valid chunk 53, which must still arrive as 4. The reset values of
    // chunks 57 and 53 are both 1, so a field wrongly cleared would show as well.
    Load(item, ChunkList()
                   .Raw(3, Hex("06 00"))  // a one-byte type of two
                   .Raw(57, Hex("00 00")) // a boolean of two bytes
                   .Raw(15, {})           // a one-byte flag of none
                   .Int(52, 9)            // no such field
                   .Int(53, 4)
                   .Raw(62, Hex("00 00 00"))); // a hero block without its count
    EXPECT_EQ(item.ItemType, 0);
    EXPECT_EQ(item.SwitchOnField, 1);
    EXPECT_EQ(item.TwoHanded, 0);
    EXPECT_EQ(item.SkillId, 4);
    EXPECT_EQ(item.UsableBy(1), 1); // the count 0 holds no entry
}

struct SlotCase {
    uint8_t itemType;
    int32_t slot;
    bool weapon;
    bool armor;
};

TEST_F(Item, EquipmentSlotsAndKindsFollowTheType) {
    // Types 1 to 5 fill slot type - 1, so a weapon of type 1 goes to slot 0 and type 5 to slot 4.
    // Other types have slot -1 and are neither weapon nor armor; 255 is the largest value the byte
    // can hold.
    const SlotCase cases[] = {
        {0, -1, false, false}, {1, 0, true, false},    {2, 1, false, true},
        {3, 2, false, true},   {4, 3, false, true},    {5, 4, false, true},
        {6, -1, false, false}, {10, -1, false, false}, {255, -1, false, false},
    };
    TZavItemItem item(1);
    for (const SlotCase& c : cases) {
        item.ItemType = c.itemType;
        // The conversion to int makes a failure print the type as a number instead of a character.
        EXPECT_EQ(item.EquipSlot(), c.slot) << int{c.itemType};
        EXPECT_EQ(item.IsWeapon(), c.weapon) << int{c.itemType};
        EXPECT_EQ(item.IsArmor(), c.armor) << int{c.itemType};
    }
}

TEST_F(Item, OnlyAWeaponWhoseTwoHandedByteIs1IsTwoHanded) {
    TZavItemItem item(1);
    item.ItemType = 1;
    item.TwoHanded = 1;
    EXPECT_TRUE(item.IsTwoHandedWeapon());
    item.TwoHanded = 2;
    // The byte is compared with exactly 1, not taken as "nonzero means yes".
    EXPECT_FALSE(item.IsTwoHandedWeapon());
    item.ItemType = 2;
    item.TwoHanded = 1;
    EXPECT_FALSE(item.IsTwoHandedWeapon());
}

TEST_F(Item, HeroesOutsideTheHeroTableMayUseTheItem) {
    TZavItemItem item(1);
    item.HeroTable.Count = 5;
    // Hero numbers count from 1, so hero 2 reads Bytes[1], which is 0, and hero 5 reads the last
    // entry. Heroes 99 and 0 have no entry and fall back to 1.
    item.HeroTable.Bytes = {1, 0, 1, 0, 1};
    EXPECT_EQ(item.UsableBy(2), 0);
    EXPECT_EQ(item.UsableBy(5), 1);
    EXPECT_EQ(item.UsableBy(99), 1);
    EXPECT_EQ(item.UsableBy(0), 1);
}

TEST_F(Item, SavingTrimsTheConditionAndAttributeTablesButNotTheHeroTable) {
    Database(3, 3, 3);
    TZavItemItem item(1);
    item.ConditionFlags.Count = 4;
    item.ConditionFlags.Bytes = {0, 1, 0, 0};
    // The resize has to come first, because it makes the room that index 4 is written to.
    item.ResizeAttributeFlags(5);     // new entries 0
    item.AttributeFlags.Bytes[4] = 1; // an attribute the database lacks
    item.HeroTable.Count = 5;
    item.HeroTable.Bytes = {0, 1, 1, 1, 1}; // trailing defaults, heroes the database lacks
    // Trailing zeros go first, then the cut to the database's 3 records. Conditions {0, 1, 0, 0}
    // end at their last set entry and keep 2. The attributes' last set entry is the fifth, so no
    // zeros go and the cut leaves three; cutting first would have left none. The hero table keeps
    // its 5 entries.
    EXPECT_BYTES(Saved(item), ChunkList()
                                  .Byte(3, 0)
                                  .Byte(15, 0)
                                  .Byte(31, 0)
                                  .Byte(51, 0)
                                  .Int(61, 5)
                                  .Raw(62, Hex("00 01 01 01 01"))
                                  .Int(63, 2)
                                  .Raw(64, Hex("00 01"))
                                  .Int(65, 3)
                                  .Raw(66, Hex("00 00 00")));
    // Condition 2 was set until now, so the 0 below shows that an entry past the end counts as not
    // set.
    item.ResizeConditionFlags(0);
    EXPECT_EQ(item.ConditionFlag(2), 0);
}

} // namespace
