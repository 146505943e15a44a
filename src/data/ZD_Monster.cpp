/*
 * Defines how monsters and their action patterns are stored, reset and looked up. Describe ties
 * each field to a chunk number, and both resetting and saving build on the base class, which works
 * from that description. Saving first trims the two rank tables against the condition and
 * attribute databases, so it depends on those as well.
 */
#include "ZD_Monster.h"

#include "ZD_Attrib.h"
#include "ZD_Status.h"

TSingleton<TZavMonster> DbMonster;

void TZavMonsterActItem::Describe(TCatalogFields& fields) {
    fields.Fixed(1, "ActionKind", ActionKind);
    fields.Fixed(2, "BasicAction", BasicAction);
    fields.Int(3, "SkillId", SkillId, 1);
    fields.Int(4, "TransformTo", TransformTo, 1);
    fields.Fixed(5, "ConditionType", ConditionType);
    fields.Int(6, "ConditionA", ConditionA, 0);
    fields.Int(7, "ConditionB", ConditionB, 0);
    fields.Int(8, "ConditionSwitch", ConditionSwitch, 1);
    fields.Bool(9, "SwitchOn", SwitchOn, 0);
    fields.Int(10, "SwitchOnId", SwitchOnId, 1);
    fields.Bool(11, "SwitchOff", SwitchOff, 0);
    fields.Int(12, "SwitchOffId", SwitchOffId, 1);
    // The rating is relative to the best one: a pattern at the default 50 is drawn beside one
    // rated 55 but not beside one rated 70.
    fields.Int(13, "Rating", Rating, 50);
}

void TZavMonsterItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.String(2, "GraphicName", GraphicName, SkippedWhenEmpty);
    fields.Int(3, "Hue", Hue, 0);
    fields.Int(4, "MaxHP", MaxHP, 10);
    fields.Int(5, "MaxSP", MaxSP, 10);
    fields.Int(6, "Attack", Attack, 10);
    fields.Int(7, "Defense", Defense, 10);
    fields.Int(8, "Spirit", Spirit, 10);
    fields.Int(9, "Agility", Agility, 10);
    fields.Bool(10, "Transparent", Transparent, 0);
    fields.Int(11, "RewardExp", RewardExp, 0);
    fields.Int(12, "RewardGold", RewardGold, 0);
    fields.Int(13, "DropItem", DropItem, 0);
    // The full chance by default gives nothing away by itself, since DropItem defaults to 0, no
    // item.
    fields.Int(14, "DropChance", DropChance, 100);
    fields.Bool(21, "CriticalHits", CriticalHits, 0);
    // As a divisor, 30 means 100 / 30, about 3.3 percent.
    fields.Int(22, "CriticalRate", CriticalRate, 30);
    fields.Bool(26, "MissesOften", MissesOften, 0);
    fields.Bool(28, "Reserved28", Reserved28, 0);
    ConditionRanks.Describe(fields, 31, "ConditionRankCount", "ConditionRanks");
    AttributeRanks.Describe(fields, 33, "AttributeRankCount", "AttributeRanks");
    fields.List(42, "Actions", Actions);
}

void TZavMonsterItem::Reset() {
    TCatalogItem::Reset();
    // A stored action list replaces this pattern, even an empty one.
    Actions.Append();
}

void TZavMonsterItem::SaveToStream(TByteWriter& stream) {
    // Trimming has to come before the base call, which writes the tables. It works on the members
    // themselves, not on copies, and its result depends on what DbStatus and DbAttrib hold at the
    // time of saving.
    ConditionRanks.Trim(DbStatus);
    AttributeRanks.Trim(DbAttrib);
    TCatalogItem::SaveToStream(stream);
}

TZavMonsterItem& TZavMonster::ById(int32_t id) const {
    if (TZavMonsterItem* monster = FindById(id)) return *monster;
    throw Exception("Invalid Monster Chara");
}
