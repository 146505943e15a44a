#pragma once

#include <cstdint>
#include <string>

#include "Catalog.h"
#include "IdByteTable.h"
#include "ZD_System.h"
#include "Singleton.h"

// The values of `SkillType`.
enum TSkillType : uint8_t { stNormal, stTeleport, stEscape, stSwitch };

// A skill of the database: a normal skill with a scope, an effect formula and
// affected parameters, or one of the field skills teleport, escape and switch.
class TZavSkillItem : public TCatalogItem {
public:
    explicit TZavSkillItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;
    // Trims both tables against the database's conditions and attributes first.
    void SaveToStream(TByteWriter& stream) override;

    uint8_t ConditionFlag(int32_t conditionId) const { return ConditionFlags.Lookup(conditionId); }
    uint8_t AttributeFlag(int32_t attributeId) const { return AttributeFlags.Lookup(attributeId); }
    void ResizeConditionFlags(int32_t count) { ConditionFlags.Resize(count); }
    void ResizeAttributeFlags(int32_t count) { AttributeFlags.Resize(count); }

    std::string Description;
    std::string UseMessage1; // appended to the user's name in battle
    std::string UseMessage2; // a second line, shown when not empty
    int32_t FailureMessage;  // 0..3: which of the vocabulary's failure lines
    uint8_t SkillType;       // 0 normal, 1 teleport, 2 escape, 3 switch
    int32_t SPCost;
    // 0 one enemy, 1 all enemies, 2 the user, 3 one hero, 4 all heroes.
    uint8_t Scope;
    int32_t SwitchId;
    int32_t BattleAnimation;
    TZavSound Sound; // of a field skill used from the menu
    uint8_t UsableOnField;
    uint8_t UsableInBattle;
    // The effect: BaseEffect + attack x AttackWeight / 20 + spirit x SpiritWeight / 40,
    // spread by Variance tenths, taking hold with SuccessRate percent.
    int32_t AttackWeight;
    int32_t SpiritWeight;
    int32_t Variance;
    int32_t BaseEffect;
    int32_t SuccessRate;
    uint8_t AffectsHP;
    uint8_t AffectsSP;
    uint8_t AffectsAttack;
    uint8_t AffectsDefense;
    uint8_t AffectsSpirit;
    uint8_t AffectsAgility;
    uint8_t Absorb;
    uint8_t IgnoreDefense;
    // Per condition: inflicted by enemy scopes, cured by hero scopes. Per
    // attribute: the skill carries it.
    TIdByteTable ConditionFlags{0};
    TIdByteTable AttributeFlags{0};
    uint8_t AffectsResistance;
};

class TZavSkill : public TCatalogOf<TZavSkillItem> {
public:
    // Raises "Invalid Technical Skill" when there is no skill with this id.
    TZavSkillItem& ById(int32_t id) const;
};

extern TSingleton<TZavSkill> DbSkill;
