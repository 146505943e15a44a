/*
 * Defines how a skill is stored and looked up. Describe ties the fields to numbered chunks and
 * reset values, and SaveToStream runs the base class's save once the two flag tables have been
 * trimmed. That trimming reads the condition and attribute catalogs, so DbStatus and DbAttrib must
 * be filled before a skill is saved.
 */
#include "ZD_Skill.h"

#include "ZD_Attrib.h"
#include "ZD_Status.h"

TSingleton<TZavSkill> DbSkill;

void TZavSkillItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.String(2, "Description", Description, SkippedWhenEmpty);
    fields.String(3, "UseMessage1", UseMessage1, SkippedWhenEmpty);
    fields.String(4, "UseMessage2", UseMessage2, SkippedWhenEmpty);
    fields.Int(7, "FailureMessage", FailureMessage, 0);
    fields.Fixed(8, "SkillType", SkillType);
    fields.Int(11, "SPCost", SPCost, 0);
    fields.Fixed(12, "Scope", Scope);
    fields.Int(13, "SwitchId", SwitchId, 1);
    fields.Int(14, "BattleAnimation", BattleAnimation, 1);
    fields.Record(16, "Sound", Sound);
    fields.Bool(18, "UsableOnField", UsableOnField, 1);
    fields.Bool(19, "UsableInBattle", UsableInBattle, 0);
    // With the reset weights 0 and 3 and a BaseEffect of 0, a user with spirit 80 gets an effect
    // of 80 x 3 / 40 = 6 before Variance.
    fields.Int(21, "AttackWeight", AttackWeight, 0);
    fields.Int(22, "SpiritWeight", SpiritWeight, 3);
    fields.Int(23, "Variance", Variance, 4);
    fields.Int(24, "BaseEffect", BaseEffect, 0);
    fields.Int(25, "SuccessRate", SuccessRate, 100);
    fields.Bool(31, "AffectsHP", AffectsHP, 0);
    fields.Bool(32, "AffectsSP", AffectsSP, 0);
    fields.Bool(33, "AffectsAttack", AffectsAttack, 0);
    fields.Bool(34, "AffectsDefense", AffectsDefense, 0);
    fields.Bool(35, "AffectsSpirit", AffectsSpirit, 0);
    fields.Bool(36, "AffectsAgility", AffectsAgility, 0);
    fields.Bool(37, "Absorb", Absorb, 0);
    fields.Bool(38, "IgnoreDefense", IgnoreDefense, 0);
    // Takes a first chunk number and two names, a count and the flags; 42 and 44 must stay free of
    // other fields.
    ConditionFlags.Describe(fields, 41, "ConditionCount", "ConditionFlags");
    AttributeFlags.Describe(fields, 43, "AttributeCount", "AttributeFlags");
    fields.Bool(45, "AffectsResistance", AffectsResistance, 0);
}

void TZavSkillItem::SaveToStream(TByteWriter& stream) {
    // Trimming must come before the base call, which writes the tables. It also changes the tables
    // in memory.
    ConditionFlags.Trim(DbStatus);
    AttributeFlags.Trim(DbAttrib);
    TCatalogItem::SaveToStream(stream);
}

// For ids that must exist; FindById is the way to test for a skill without an exception.
TZavSkillItem& TZavSkill::ById(int32_t id) const {
    if (TZavSkillItem* skill = FindById(id)) return *skill;
    throw Exception("Invalid Technical Skill");
}
