#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Catalog.h"
#include "IdByteTable.h"
#include "Singleton.h"

// A skill that a hero learns on reaching a level.
class TZavPlayerLearningItem : public TCatalogItem {
public:
    explicit TZavPlayerLearningItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    int32_t Level;
    int32_t SkillId;
};

using TZavPlayerLearning = TCatalogOf<TZavPlayerLearningItem>;

// A hero of the database: names, graphics, level range, the six parameter
// curves, the experience curve, equipment rules and initial equipment, the
// skills learnt by level and the condition and attribute ranks.
class TZavPlayerItem : public TCatalogItem {
public:
    static constexpr int32_t kCurveCount = 6; // max HP, max SP, attack, defense, spirit, agility
    static constexpr int32_t kLevels = 50;
    static constexpr int32_t kSlots = 5; // weapon, shield, armor, helmet, accessory
    // Ranks are 0..4 (A..E); ids outside a table are rank C.
    static constexpr uint8_t kDefaultRank = 2;

    explicit TZavPlayerItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;
    // Trims the rank tables against the conditions and attributes of the database first.
    void SaveToStream(TByteWriter& stream) override;

    // The value of curve 0..5 at level 1..50; 0 for any other curve or level.
    int32_t Curve(int32_t parameter, int32_t level) const;
    // Keeps the low 16 bits; a curve or level out of range is ignored.
    void SetCurve(int32_t parameter, int32_t level, int32_t value);
    // The item id in slot 0..4; 0 for any other slot.
    int32_t InitialEquipmentOf(int32_t slot) const;
    uint8_t ConditionRank(int32_t conditionId) const { return ConditionRanks.Lookup(conditionId); }
    uint8_t AttributeRank(int32_t attributeId) const { return AttributeRanks.Lookup(attributeId); }
    void ResizeConditionRanks(int32_t count) { ConditionRanks.Resize(count); }
    void ResizeAttributeRanks(int32_t count) { AttributeRanks.Resize(count); }

    std::string Title;
    std::string CharSetName;
    int32_t CharSetIndex;
    uint8_t Transparent;
    int32_t InitialLevel;
    int32_t MaxLevel;
    uint8_t CriticalHits;
    int32_t CriticalRate; // the critical chance is 100 / CriticalRate percent
    std::string FaceName;
    int32_t FaceIndex;
    uint8_t TwoWeapons; // slot 1 takes a second weapon instead of a shield
    uint8_t FixedEquipment;
    uint8_t AiControlled;
    uint8_t StrongDefense;
    // Curve p at level L is entry kLevels * p + L - 1, stored as 16-bit little-endian values.
    std::array<uint16_t, kCurveCount * kLevels> Curves;
    int32_t ExpBase;
    int32_t ExpInflation;
    int32_t ExpCorrection;
    std::array<uint16_t, kSlots> InitialEquipment;
    int32_t UnarmedAnimation;
    TZavPlayerLearning Learning;
    uint8_t HasSkillCommandName;
    std::string SkillCommandName;
    TIdByteTable ConditionRanks{kDefaultRank};
    TIdByteTable AttributeRanks{kDefaultRank};
};

class TZavPlayer : public TCatalogOf<TZavPlayerItem> {
public:
    // Raises "Invalid Hero" when there is no hero with this id.
    TZavPlayerItem& ById(int32_t id) const;
};

extern TSingleton<TZavPlayer> DbPlayer;
