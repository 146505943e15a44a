#pragma once

#include <cstdint>
#include <string>

#include "Catalog.h"
#include "IdByteTable.h"
#include "Singleton.h"

// One action pattern of a monster: what it does, and when it may be chosen.
class TZavMonsterActItem : public TCatalogItem {
public:
    explicit TZavMonsterActItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    uint8_t ActionKind; // 0 basic action, 1 skill, 2 transform
    // With kind 0: 0 attack, 1 double attack, 2 defend, 3 observe, 4 charge
    // up, 5 self-destruct, 6 escape.
    uint8_t BasicAction;
    int32_t SkillId;     // with kind 1
    int32_t TransformTo; // with kind 2: the monster it becomes
    // 0 always, 1 switch ConditionSwitch is on, 2 the battle turn (period
    // ConditionA, first turn ConditionB); 3 enemies standing, 4 own HP
    // percentage, 5 own SP percentage, 6 party's average level, 7 party
    // exhaustion percentage, each between ConditionA and ConditionB inclusive.
    uint8_t ConditionType;
    int32_t ConditionA;
    int32_t ConditionB;
    int32_t ConditionSwitch;
    uint8_t SwitchOn; // carrying the action out turns SwitchOnId on
    int32_t SwitchOnId;
    uint8_t SwitchOff; // and SwitchOffId off
    int32_t SwitchOffId;
    int32_t Rating; // patterns rated within 10 of the best are drawn
};

using TZavMonsterAct = TCatalogOf<TZavMonsterActItem>;

// An enemy kind that troops place in battles.
class TZavMonsterItem : public TCatalogItem {
public:
    // Ids outside the condition table are rank B, outside the attribute table rank C.
    static constexpr uint8_t kDefaultConditionRank = 1;
    static constexpr uint8_t kDefaultAttributeRank = 2;

    explicit TZavMonsterItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;
    // A reset monster has one action pattern: a plain attack, always allowed.
    void Reset() override;
    // Trims the rank tables against the database's conditions and attributes first.
    void SaveToStream(TByteWriter& stream) override;

    uint8_t ConditionRank(int32_t conditionId) const { return ConditionRanks.Lookup(conditionId); }
    uint8_t AttributeRank(int32_t attributeId) const { return AttributeRanks.Lookup(attributeId); }
    void ResizeConditionRanks(int32_t count) { ConditionRanks.Resize(count); }
    void ResizeAttributeRanks(int32_t count) { AttributeRanks.Resize(count); }

    std::string GraphicName; // battler image
    int32_t Hue;             // hue rotation of the battler's palette, in degrees
    int32_t MaxHP;
    int32_t MaxSP;
    int32_t Attack;
    int32_t Defense;
    int32_t Spirit;
    int32_t Agility;
    uint8_t Transparent;
    int32_t RewardExp;
    int32_t RewardGold;
    int32_t DropItem; // 0 none
    int32_t DropChance;
    uint8_t CriticalHits;
    int32_t CriticalRate; // the critical chance is 100 / CriticalRate percent
    uint8_t MissesOften;  // normal attacks hit 70 percent instead of 90
    uint8_t Reserved28;   // kept and written back; it means nothing here
    TIdByteTable ConditionRanks{kDefaultConditionRank};
    TIdByteTable AttributeRanks{kDefaultAttributeRank};
    TZavMonsterAct Actions;
};

class TZavMonster : public TCatalogOf<TZavMonsterItem> {
public:
    // Raises "Invalid Monster Chara" when there is no monster with this id.
    TZavMonsterItem& ById(int32_t id) const;
};

extern TSingleton<TZavMonster> DbMonster;
