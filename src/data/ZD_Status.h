#pragma once

#include <cstdint>
#include <string>

#include "Catalog.h"
#include "Singleton.h"

// Condition 1 of the database is death: it has reset values of its own, and
// units gain and lose it with their HP.
constexpr int32_t DeathCondition = 1;

// A condition that units can suffer: its restriction, how it ends, what it
// halves or blocks, its per-turn and per-step effects and its battle messages.
class TZavStatusItem : public TCatalogItem {
public:
    explicit TZavStatusItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    // Reset values depend on the id: see the death condition above.
    void Describe(TCatalogFields& fields) override;
    // The death condition never keeps an already- or continue-message.
    void LoadFromStream(TByteReader& stream) override;

    uint8_t Persistent; // non-zero: stays after the battle
    int32_t Color;      // text colour of its name
    int32_t ConditionPriority;
    // 0 none, 1 cannot act, 2 attacks enemies at random, 3 attacks allies.
    uint8_t Restriction;
    // Infliction percentage against a unit of rank A..E for this condition.
    int32_t ChanceA;
    int32_t ChanceB;
    int32_t ChanceC;
    int32_t ChanceD;
    int32_t ChanceE;
    int32_t RecoveryTurns;
    int32_t RecoveryChance;
    int32_t DamageRecoveryChance;
    uint8_t HalveAttack;
    uint8_t HalveDefense;
    uint8_t HalveSpirit;
    uint8_t HalveAgility;
    int32_t HitRate;
    uint8_t LimitAttackSkills;
    int32_t AttackSkillLimit;
    uint8_t LimitSpiritSkills;
    int32_t SpiritSkillLimit;
    // Appended to the unit's name in battle.
    std::string HeroMessage;
    std::string EnemyMessage;
    std::string AlreadyMessage;
    std::string ContinueMessage;
    std::string RecoveryMessage;
    int32_t HPPercentPerTurn;
    int32_t HPPointsPerTurn;
    int32_t HPStepPeriod; // party steps between map effects; 0 never
    int32_t HPPointsPerStep;
    int32_t SPPercentPerTurn;
    int32_t SPPointsPerTurn;
    int32_t SPStepPeriod;
    int32_t SPPointsPerStep;
};

class TZavStatus : public TCatalogOf<TZavStatusItem> {
public:
    // Raises "Invalid Medical Condition" when there is no condition with this id.
    TZavStatusItem& ById(int32_t id) const;
};

extern TSingleton<TZavStatus> DbStatus;
