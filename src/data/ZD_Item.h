#pragma once

#include <cstdint>
#include <string>

#include "Catalog.h"
#include "IdByteTable.h"
#include "Singleton.h"

// The values of `ItemType`: types 1 to 5 go into equipment slots 0 to 4.
enum TItemType : uint8_t {
    itPlain,
    itWeapon,
    itShield,
    itArmor,
    itHelmet,
    itAccessory,
    itMedicine,
    itSkillBook,
    itSeed,
    itSkillItem, // uses a skill
    itSwitchItem,
};

// An item of the database. One record serves every `ItemType`: 0 plain,
// 1 weapon, 2 shield, 3 armor, 4 helmet, 5 accessory (1 to 5 go into
// equipment slots 0 to 4), 6 medicine, 7 skill book, 8 seed, 9 special item
// (uses a skill), 10 switch item. Each type reads its own group of fields.
class TZavItemItem : public TCatalogItem {
public:
    explicit TZavItemItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;
    // Trims the condition and attribute tables against the database first;
    // the hero table is written as it is.
    void SaveToStream(TByteWriter& stream) override;

    // The equipment slot 0..4 of types 1..5; -1 for every other type.
    int32_t EquipSlot() const;
    bool IsWeapon() const { return ItemType == 1; }
    bool IsArmor() const { return ItemType >= 2 && ItemType <= 5; }
    // Only the value 1 counts as two-handed.
    bool IsTwoHandedWeapon() const { return IsWeapon() && TwoHanded == 1; }
    // 1: the hero may equip or use it; heroes outside the table may.
    uint8_t UsableBy(int32_t heroId) const { return HeroTable.Lookup(heroId); }
    uint8_t ConditionFlag(int32_t conditionId) const { return ConditionFlags.Lookup(conditionId); }
    uint8_t AttributeFlag(int32_t attributeId) const { return AttributeFlags.Lookup(attributeId); }
    void ResizeConditionFlags(int32_t count) { ConditionFlags.Resize(count); }
    void ResizeAttributeFlags(int32_t count) { AttributeFlags.Resize(count); }

    std::string Description;
    uint8_t ItemType;
    int32_t Price;
    int32_t Uses; // uses before one item is consumed; 0 never consumed
    // Equipment
    int32_t AttackBonus;
    int32_t DefenseBonus;
    int32_t SpiritBonus;
    int32_t AgilityBonus;
    // Weapons
    uint8_t TwoHanded;
    int32_t SPCost;
    int32_t HitRate;
    int32_t CriticalBonus;
    int32_t AttackAnimation;
    uint8_t ActsFirst;
    uint8_t AttacksTwice;
    uint8_t AttacksAll;
    uint8_t IgnoresEvasion;
    // Armor kinds
    uint8_t PreventsCriticals;
    uint8_t RaisesEvasion;
    uint8_t HalfSPCost;
    uint8_t NoTerrainDamage;
    // Medicine
    uint8_t TargetAll; // 0 one hero, any other value the whole party
    int32_t HPPercent;
    int32_t HPPoints;
    int32_t SPPercent;
    int32_t SPPoints;
    uint8_t MenuOnly;
    uint8_t OnlyOnDead;
    // Seeds
    int32_t MaxHPGain;
    int32_t MaxSPGain;
    int32_t AttackGain;
    int32_t DefenseGain;
    int32_t SpiritGain;
    int32_t AgilityGain;
    // Special items, skill books and switch items
    uint8_t UseSkillMessage; // non-zero: the skill's own use messages are shown
    int32_t SkillId;
    int32_t SwitchId;
    uint8_t SwitchOnField;
    uint8_t SwitchInBattle;
    // Per hero: may equip or use it. Per condition: medicine cures it, a
    // weapon may inflict it, armor protects against it. Per attribute: a
    // weapon's attack carries it, armor raises the wearer's rank by one step.
    TIdByteTable HeroTable{1};
    TIdByteTable ConditionFlags{0};
    TIdByteTable AttributeFlags{0};
    int32_t ConditionChance; // a weapon's chance to inflict, an armor's to protect
};

class TZavItem : public TCatalogOf<TZavItemItem> {
public:
    // Raises "Invalid Item" when there is no item with this id.
    TZavItemItem& ById(int32_t id) const;
};

extern TSingleton<TZavItem> DbItem;
