#include "ZD_Skill.h"

#include "ZD_Attrib.h"
#include "ZD_Status.h"

TZavSkill* DbSkill = nullptr;

void TZavSkillItem::Describe(TCatalogFields& fields) {
    fields.String(1, Name, SkippedWhenEmpty);
    fields.String(2, Description, SkippedWhenEmpty);
    fields.String(3, UseMessage1, SkippedWhenEmpty);
    fields.String(4, UseMessage2, SkippedWhenEmpty);
    fields.Int(7, FailureMessage, 0);
    fields.Fixed(8, SkillType);
    fields.Int(11, SPCost, 0);
    fields.Fixed(12, Scope);
    fields.Int(13, SwitchId, 1);
    fields.Int(14, BattleAnimation, 1);
    fields.Record(16, Sound);
    fields.Bool(18, UsableOnField, 1);
    fields.Bool(19, UsableInBattle, 0);
    fields.Int(21, AttackWeight, 0);
    fields.Int(22, SpiritWeight, 3);
    fields.Int(23, Variance, 4);
    fields.Int(24, BaseEffect, 0);
    fields.Int(25, SuccessRate, 100);
    fields.Bool(31, AffectsHP, 0);
    fields.Bool(32, AffectsSP, 0);
    fields.Bool(33, AffectsAttack, 0);
    fields.Bool(34, AffectsDefense, 0);
    fields.Bool(35, AffectsSpirit, 0);
    fields.Bool(36, AffectsAgility, 0);
    fields.Bool(37, Absorb, 0);
    fields.Bool(38, IgnoreDefense, 0);
    ConditionFlags.Describe(fields, 41);
    AttributeFlags.Describe(fields, 43);
    fields.Bool(45, AffectsResistance, 0);
}

void TZavSkillItem::SaveToStream(TByteWriter& stream) {
    ConditionFlags.Trim(DbStatus);
    AttributeFlags.Trim(DbAttrib);
    TCatalogItem::SaveToStream(stream);
}

TZavSkillItem& TZavSkill::ById(int32_t id) const {
    if (TZavSkillItem* skill = FindById(id)) return *skill;
    throw Exception("Invalid Technical Skill");
}
