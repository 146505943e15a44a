/*
 * Describes an item record as numbered chunks, readies it for saving and answers which equipment
 * slot it fits. One description serves every item type, so it lists the fields of all of them
 * without looking at the type. Saving trims two of the id tables against the status and attribute
 * databases, so both must be in place before an item is written.
 */
#include "ZD_Item.h"

#include "ZD_Attrib.h"
#include "ZD_Status.h"

TSingleton<TZavItem> DbItem;

void TZavItemItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.String(2, "Description", Description, SkippedWhenEmpty);
    fields.Fixed(3, "ItemType", ItemType);
    fields.Int(5, "Price", Price, 0);
    // The default is one use; a stored 0 is a different setting and means the item is never
    // consumed.
    fields.Int(6, "Uses", Uses, 1);
    fields.Int(11, "AttackBonus", AttackBonus, 0);
    fields.Int(12, "DefenseBonus", DefenseBonus, 0);
    fields.Int(13, "SpiritBonus", SpiritBonus, 0);
    fields.Int(14, "AgilityBonus", AgilityBonus, 0);
    fields.Fixed(15, "TwoHanded", TwoHanded);
    fields.Int(16, "SPCost", SPCost, 0);
    fields.Int(17, "HitRate", HitRate, 90);
    fields.Int(18, "CriticalBonus", CriticalBonus, 0);
    fields.Int(20, "AttackAnimation", AttackAnimation, 1);
    fields.Bool(21, "ActsFirst", ActsFirst, 0);
    fields.Bool(22, "AttacksTwice", AttacksTwice, 0);
    fields.Bool(23, "AttacksAll", AttacksAll, 0);
    fields.Bool(24, "IgnoresEvasion", IgnoresEvasion, 0);
    fields.Bool(25, "PreventsCriticals", PreventsCriticals, 0);
    fields.Bool(26, "RaisesEvasion", RaisesEvasion, 0);
    fields.Bool(27, "HalfSPCost", HalfSPCost, 0);
    fields.Bool(28, "NoTerrainDamage", NoTerrainDamage, 0);
    fields.Fixed(31, "TargetAll", TargetAll);
    fields.Int(32, "HPPercent", HPPercent, 0);
    fields.Int(33, "HPPoints", HPPoints, 0);
    fields.Int(34, "SPPercent", SPPercent, 0);
    fields.Int(35, "SPPoints", SPPoints, 0);
    fields.Bool(37, "MenuOnly", MenuOnly, 0);
    fields.Bool(38, "OnlyOnDead", OnlyOnDead, 0);
    fields.Int(41, "MaxHPGain", MaxHPGain, 0);
    fields.Int(42, "MaxSPGain", MaxSPGain, 0);
    fields.Int(43, "AttackGain", AttackGain, 0);
    fields.Int(44, "DefenseGain", DefenseGain, 0);
    fields.Int(45, "SpiritGain", SpiritGain, 0);
    fields.Int(46, "AgilityGain", AgilityGain, 0);
    fields.Fixed(51, "UseSkillMessage", UseSkillMessage);
    fields.Int(53, "SkillId", SkillId, 1);
    fields.Int(55, "SwitchId", SwitchId, 1);
    fields.Bool(57, "SwitchOnField", SwitchOnField, 1);
    fields.Bool(58, "SwitchInBattle", SwitchInBattle, 0);
    // Each table is described as a count and its contents from one starting id, which is why the
    // starts lie two apart: 61, 63, 65.
    HeroTable.Describe(fields, 61, "HeroCount", "HeroTable");
    ConditionFlags.Describe(fields, 63, "ConditionCount", "ConditionFlags");
    AttributeFlags.Describe(fields, 65, "AttributeCount", "AttributeFlags");
    fields.Int(67, "ConditionChance", ConditionChance, 0);
}

void TZavItemItem::SaveToStream(TByteWriter& stream) {
    // Trimming has to come before the base class writes the record, and it changes the item's own
    // tables, not a copy.
    ConditionFlags.Trim(DbStatus);
    AttributeFlags.Trim(DbAttrib);
    TCatalogItem::SaveToStream(stream);
}

int32_t TZavItemItem::EquipSlot() const {
    // A helmet, type 4, gives slot 3, while medicine, type 6, gives -1, which a caller must rule
    // out before using the result as an index.
    return ItemType >= 1 && ItemType <= 5 ? ItemType - 1 : -1;
}

TZavItemItem& TZavItem::ById(int32_t id) const {
    if (TZavItemItem* item = FindById(id)) return *item;
    throw Exception("Invalid Item");
}
