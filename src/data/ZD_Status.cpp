/*
 * Defines how a condition is stored, with special treatment for the death condition. Describe
 * picks reset values by the item's id, LoadFromStream removes two messages from death after the
 * normal load, and ById turns a failed lookup into an exception. The id therefore has to be known
 * before a reset or a load.
 */
#include "ZD_Status.h"

TSingleton<TZavStatus> DbStatus;

// The constructor hands the id to the base class before it calls Reset, so the test on Id below
// already works during construction.
void TZavStatusItem::Describe(TCatalogFields& fields) {
    // The death condition resets to other values than the ones left out of
    // the stored form: a stored colour 6 or priority 50 reads back as 5 or 100.
    const bool death = Id == DeathCondition;
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    // Resets to 1 for death, which then outlasts the battle, and to 0 for other conditions.
    fields.Fixed(2, "Persistent", Persistent, uint8_t{death});
    fields.Int(3, "Color", Color, death ? 5 : 6, LeftOutWhen{6});
    fields.Int(4, "ConditionPriority", ConditionPriority, death ? 100 : 50, LeftOutWhen{50});
    // Death resets to 1, cannot act; other conditions reset to 0, no restriction.
    fields.Fixed(5, "Restriction", Restriction, uint8_t{death});
    // The reset chances fall from rank A to rank E, so a rank E unit has a 0 percent chance until
    // the database says otherwise.
    fields.Int(11, "ChanceA", ChanceA, 100);
    fields.Int(12, "ChanceB", ChanceB, 80);
    fields.Int(13, "ChanceC", ChanceC, 60);
    fields.Int(14, "ChanceD", ChanceD, 30);
    fields.Int(15, "ChanceE", ChanceE, 0);
    fields.Int(21, "RecoveryTurns", RecoveryTurns, 0);
    fields.Int(22, "RecoveryChance", RecoveryChance, 0);
    fields.Int(23, "DamageRecoveryChance", DamageRecoveryChance, 0);
    fields.Bool(31, "HalveAttack", HalveAttack, 0);
    fields.Bool(32, "HalveDefense", HalveDefense, 0);
    fields.Bool(33, "HalveSpirit", HalveSpirit, 0);
    fields.Bool(34, "HalveAgility", HalveAgility, 0);
    fields.Int(35, "HitRate", HitRate, 100);
    fields.Bool(41, "LimitAttackSkills", LimitAttackSkills, 0);
    fields.Int(42, "AttackSkillLimit", AttackSkillLimit, 0);
    fields.Bool(43, "LimitSpiritSkills", LimitSpiritSkills, 0);
    fields.Int(44, "SpiritSkillLimit", SpiritSkillLimit, 0);
    fields.String(51, "HeroMessage", HeroMessage, SkippedWhenEmpty);
    fields.String(52, "EnemyMessage", EnemyMessage, SkippedWhenEmpty);
    fields.String(53, "AlreadyMessage", AlreadyMessage, SkippedWhenEmpty);
    fields.String(54, "ContinueMessage", ContinueMessage, SkippedWhenEmpty);
    fields.String(55, "RecoveryMessage", RecoveryMessage, SkippedWhenEmpty);
    fields.Int(61, "HPPercentPerTurn", HPPercentPerTurn, 0);
    fields.Int(62, "HPPointsPerTurn", HPPointsPerTurn, 0);
    fields.Int(63, "HPStepPeriod", HPStepPeriod, 0);
    fields.Int(64, "HPPointsPerStep", HPPointsPerStep, 0);
    fields.Int(65, "SPPercentPerTurn", SPPercentPerTurn, 0);
    fields.Int(66, "SPPointsPerTurn", SPPointsPerTurn, 0);
    fields.Int(67, "SPStepPeriod", SPStepPeriod, 0);
    fields.Int(68, "SPPointsPerStep", SPPointsPerStep, 0);
}

void TZavStatusItem::LoadFromStream(TByteReader& stream) {
    // The base load must come first: it fills the strings, so clearing them earlier would let
    // stored messages return. Once cleared, they are also skipped by the next save.
    TCatalogItem::LoadFromStream(stream);
    if (Id == DeathCondition) {
        AlreadyMessage.clear();
        ContinueMessage.clear();
    }
}

TZavStatusItem& TZavStatus::ById(int32_t id) const {
    if (TZavStatusItem* condition = FindById(id)) return *condition;
    throw Exception("Invalid Medical Condition");
}
