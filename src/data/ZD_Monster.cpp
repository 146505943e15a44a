#include "ZD_Monster.h"

#include "ZD_Attrib.h"
#include "ZD_Status.h"

TZavMonster* DbMonster = nullptr;

void TZavMonsterActItem::Describe(TCatalogFields& fields) {
    fields.Fixed(1, ActionKind);
    fields.Fixed(2, BasicAction);
    fields.Int(3, SkillId, 1);
    fields.Int(4, TransformTo, 1);
    fields.Fixed(5, ConditionType);
    fields.Int(6, ConditionA, 0);
    fields.Int(7, ConditionB, 0);
    fields.Int(8, ConditionSwitch, 1);
    fields.Bool(9, SwitchOn, 0);
    fields.Int(10, SwitchOnId, 1);
    fields.Bool(11, SwitchOff, 0);
    fields.Int(12, SwitchOffId, 1);
    fields.Int(13, Rating, 50);
}

void TZavMonsterItem::Describe(TCatalogFields& fields) {
    fields.String(1, Name, SkippedWhenEmpty);
    fields.String(2, GraphicName, SkippedWhenEmpty);
    fields.Int(3, Hue, 0);
    fields.Int(4, MaxHP, 10);
    fields.Int(5, MaxSP, 10);
    fields.Int(6, Attack, 10);
    fields.Int(7, Defense, 10);
    fields.Int(8, Spirit, 10);
    fields.Int(9, Agility, 10);
    fields.Bool(10, Transparent, 0);
    fields.Int(11, RewardExp, 0);
    fields.Int(12, RewardGold, 0);
    fields.Int(13, DropItem, 0);
    fields.Int(14, DropChance, 100);
    fields.Bool(21, CriticalHits, 0);
    fields.Int(22, CriticalRate, 30);
    fields.Bool(26, MissesOften, 0);
    fields.Bool(28, Reserved28, 0);
    ConditionRanks.Describe(fields, 31);
    AttributeRanks.Describe(fields, 33);
    fields.List(42, Actions);
}

void TZavMonsterItem::Reset() {
    TCatalogItem::Reset();
    // A stored action list replaces this pattern, even an empty one.
    Actions.Append();
}

void TZavMonsterItem::SaveToStream(TByteWriter& stream) {
    ConditionRanks.Trim(DbStatus);
    AttributeRanks.Trim(DbAttrib);
    TCatalogItem::SaveToStream(stream);
}

TZavMonsterItem& TZavMonster::ById(int32_t id) const {
    if (TZavMonsterItem* monster = FindById(id)) return *monster;
    throw Exception("Invalid Monster Chara");
}
