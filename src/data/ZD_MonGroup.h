#pragma once

#include <cstdint>

#include "Catalog.h"
#include "IdByteTable.h"
#include "ZD_Event.h"
#include "Singleton.h"

// One member of a troop: its monster and where it stands in the battle.
class TZavMonGroupMonsterItem : public TCatalogItem {
public:
    explicit TZavMonGroupMonsterItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    int32_t MonsterId;
    int32_t X; // battle position on the screen, in pixels
    int32_t Y;
    uint8_t Hidden; // not visible when the battle starts
};

using TZavMonGroupMonster = TCatalogOf<TZavMonGroupMonsterItem>;

// When a troop's battle event page starts: every test whose flag is set must hold.
class TZavBattleEventTrigger : public TCatalogBaseItem {
public:
    enum : uint8_t {
        kSwitchA = 0x01,
        kSwitchB = 0x02,
        kVariable = 0x04,   // the variable is at least the value
        kTurn = 0x08,       // the turn counter matches the period and start
        kExhaustion = 0x10, // the party's exhaustion percentage is in range
        kEnemyHP = 0x20,    // that enemy's HP percentage is in range
        kHeroHP = 0x40,     // that hero's HP percentage is in range
    };

    TZavBattleEventTrigger() { Reset(); }
    void Describe(TCatalogFields& fields) override;

    uint8_t Flags; // 0: the page never starts
    int32_t SwitchA;
    int32_t SwitchB;
    int32_t VariableId;
    int32_t VariableValue;
    int32_t TurnPeriod; // 0: exactly turn TurnStart
    int32_t TurnStart;
    int32_t ExhaustionMin;
    int32_t ExhaustionMax;
    int32_t EnemyIndex; // 0-based position among the battle's enemies
    int32_t EnemyHPMin;
    int32_t EnemyHPMax;
    int32_t HeroId;
    int32_t HeroHPMin;
    int32_t HeroHPMax;
};

// A troop's battle event page: its trigger and its script.
class TZavBattleEventPageItem : public TZavBaseEventPageItem {
public:
    explicit TZavBattleEventPageItem(int32_t id) : TZavBaseEventPageItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    TZavBattleEventTrigger Trigger;
};

using TZavBattleEventPage = TCatalogOf<TZavBattleEventPageItem>;

// A group of monsters that a battle puts on the screen.
class TZavMonGroupItem : public TCatalogItem {
public:
    explicit TZavMonGroupItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;
    // The described fields, then one default page with id 1 (which never starts).
    void Reset() override;

    // Whether the troop may be met at random on the terrain: 1 outside the table.
    uint8_t AllowedOnTerrain(int32_t terrainId) const { return Terrains.Lookup(terrainId); }

    TZavMonGroupMonster Members; // the battle's enemy 0 is the first member
    TIdByteTable Terrains{1};    // written as stored, never trimmed
    TZavBattleEventPage Pages;
};

class TZavMonGroup : public TCatalogOf<TZavMonGroupItem> {
public:
    // Raises "Invalid Monsters Group" when there is no troop with this id.
    TZavMonGroupItem& ById(int32_t id) const;
};

extern TSingleton<TZavMonGroup> DbMonGroup;
