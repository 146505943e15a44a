#include "ZD_Status.h"

TZavStatus* DbStatus = nullptr;

void TZavStatusItem::Describe(TCatalogFields& fields) {
    // The death condition resets to other values than the ones left out of
    // the stored form: a stored colour 6 or priority 50 reads back as 5 or 100.
    const bool death = Id == DeathCondition;
    fields.String(1, Name, SkippedWhenEmpty);
    fields.Fixed(2, Persistent, uint8_t{death});
    fields.Int(3, Color, death ? 5 : 6, LeftOutWhen{6});
    fields.Int(4, ConditionPriority, death ? 100 : 50, LeftOutWhen{50});
    fields.Fixed(5, Restriction, uint8_t{death});
    fields.Int(11, ChanceA, 100);
    fields.Int(12, ChanceB, 80);
    fields.Int(13, ChanceC, 60);
    fields.Int(14, ChanceD, 30);
    fields.Int(15, ChanceE, 0);
    fields.Int(21, RecoveryTurns, 0);
    fields.Int(22, RecoveryChance, 0);
    fields.Int(23, DamageRecoveryChance, 0);
    fields.Bool(31, HalveAttack, 0);
    fields.Bool(32, HalveDefense, 0);
    fields.Bool(33, HalveSpirit, 0);
    fields.Bool(34, HalveAgility, 0);
    fields.Int(35, HitRate, 100);
    fields.Bool(41, LimitAttackSkills, 0);
    fields.Int(42, AttackSkillLimit, 0);
    fields.Bool(43, LimitSpiritSkills, 0);
    fields.Int(44, SpiritSkillLimit, 0);
    fields.String(51, HeroMessage, SkippedWhenEmpty);
    fields.String(52, EnemyMessage, SkippedWhenEmpty);
    fields.String(53, AlreadyMessage, SkippedWhenEmpty);
    fields.String(54, ContinueMessage, SkippedWhenEmpty);
    fields.String(55, RecoveryMessage, SkippedWhenEmpty);
    fields.Int(61, HPPercentPerTurn, 0);
    fields.Int(62, HPPointsPerTurn, 0);
    fields.Int(63, HPStepPeriod, 0);
    fields.Int(64, HPPointsPerStep, 0);
    fields.Int(65, SPPercentPerTurn, 0);
    fields.Int(66, SPPointsPerTurn, 0);
    fields.Int(67, SPStepPeriod, 0);
    fields.Int(68, SPPointsPerStep, 0);
}

void TZavStatusItem::LoadFromStream(TByteReader& stream) {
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
