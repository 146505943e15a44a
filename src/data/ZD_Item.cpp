#include "ZD_Item.h"

#include "ZD_Attrib.h"
#include "ZD_Status.h"

TZavItem* DbItem = nullptr;

void TZavItemItem::Describe(TCatalogFields& fields) {
    fields.String(1, Name, SkippedWhenEmpty);
    fields.String(2, Description, SkippedWhenEmpty);
    fields.Fixed(3, ItemType);
    fields.Int(5, Price, 0);
    fields.Int(6, Uses, 1);
    fields.Int(11, AttackBonus, 0);
    fields.Int(12, DefenseBonus, 0);
    fields.Int(13, SpiritBonus, 0);
    fields.Int(14, AgilityBonus, 0);
    fields.Fixed(15, TwoHanded);
    fields.Int(16, SPCost, 0);
    fields.Int(17, HitRate, 90);
    fields.Int(18, CriticalBonus, 0);
    fields.Int(20, AttackAnimation, 1);
    fields.Bool(21, ActsFirst, 0);
    fields.Bool(22, AttacksTwice, 0);
    fields.Bool(23, AttacksAll, 0);
    fields.Bool(24, IgnoresEvasion, 0);
    fields.Bool(25, PreventsCriticals, 0);
    fields.Bool(26, RaisesEvasion, 0);
    fields.Bool(27, HalfSPCost, 0);
    fields.Bool(28, NoTerrainDamage, 0);
    fields.Fixed(31, TargetAll);
    fields.Int(32, HPPercent, 0);
    fields.Int(33, HPPoints, 0);
    fields.Int(34, SPPercent, 0);
    fields.Int(35, SPPoints, 0);
    fields.Bool(37, MenuOnly, 0);
    fields.Bool(38, OnlyOnDead, 0);
    fields.Int(41, MaxHPGain, 0);
    fields.Int(42, MaxSPGain, 0);
    fields.Int(43, AttackGain, 0);
    fields.Int(44, DefenseGain, 0);
    fields.Int(45, SpiritGain, 0);
    fields.Int(46, AgilityGain, 0);
    fields.Fixed(51, UseSkillMessage);
    fields.Int(53, SkillId, 1);
    fields.Int(55, SwitchId, 1);
    fields.Bool(57, SwitchOnField, 1);
    fields.Bool(58, SwitchInBattle, 0);
    HeroTable.Describe(fields, 61);
    ConditionFlags.Describe(fields, 63);
    AttributeFlags.Describe(fields, 65);
    fields.Int(67, ConditionChance, 0);
}

void TZavItemItem::SaveToStream(TByteWriter& stream) {
    ConditionFlags.Trim(DbStatus);
    AttributeFlags.Trim(DbAttrib);
    TCatalogItem::SaveToStream(stream);
}

int32_t TZavItemItem::EquipSlot() const {
    return ItemType >= 1 && ItemType <= 5 ? ItemType - 1 : -1;
}

TZavItemItem& TZavItem::ById(int32_t id) const {
    if (TZavItemItem* item = FindById(id)) return *item;
    throw Exception("Invalid Item");
}
