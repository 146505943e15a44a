#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Catalog.h"
#include "ZD_Status.h"

// Effective attack, defense, spirit and agility of a fighter stay within these.
struct BattleStatLimit {
    static constexpr int32_t Min = 1;
    static constexpr int32_t Max = 9999;
};

// A count and a block of unsigned 16-bit little-endian entries, stored as a
// count chunk and, under the next chunk id, a block chunk. Both are kept as
// read, each on its own, so a file where they disagree saves back as it was;
// the entries are those that both hold.
class TWordTable {
public:
    void Describe(TCatalogFields& fields, int32_t countChunk, const char* countName,
                  const char* blockName, LeftOutWhen countDefault);

    int32_t Entries() const;
    // The entry at a 0-based index; 0 outside the entries.
    uint16_t At(int32_t index) const;
    // Ignored outside the entries.
    void Set(int32_t index, uint16_t value);
    // Makes it `count` entries (none for a negative count); new ones are `fill`.
    void Resize(int32_t count, uint16_t fill);
    // Inserts before the entry at `index` (0..Entries()).
    void Insert(int32_t index, uint16_t value);
    // Removes the entry at `index`; nothing outside the entries.
    void Erase(int32_t index);

    int32_t Count = 0;
    TBytes Bytes;
};

// What a fighter does in its turn.
enum TActionKind : uint8_t {
    akBasic,
    akSkill,
    akTransform, // enemies only
    akItem,
    akNone,
    akChoose, // ChooseAction decides when the fighter acts
};
enum TBasicAction : uint8_t {
    baAttack,
    baDoubleAttack,
    baDefend,
    baObserve,
    baChargeUp,
    baSelfDestruct,
    baEscape, // enemies only
};
enum TTargetKind : uint8_t { tkNone, tkOneHero, tkAllHeroes, tkOneEnemy, tkAllEnemies };
// A skill's scope as its record stores it, seen from its user: "enemies" are
// the other side, "allies" its own.
enum TSkillScope : uint8_t { scOneEnemy, scAllEnemies, scUser, scOneAlly, scAllAllies };

// The action a fighter carries out in the current battle turn. Not stored.
class TZavgUnitActItem {
public:
    TZavgUnitActItem() { Reset(); }
    // Nothing to do: akNone, every other field 0.
    void Reset();

    uint8_t ActionKind;
    uint8_t BasicActionType;
    int32_t SkillId; // also set from an item that uses a skill
    int32_t TransformMonsterId;
    int32_t ItemId;
    int32_t SkillListTopRow; // the hero's skill window opens there again
    int32_t SwitchOnId;      // turned on after the action; 0 none
    int32_t SwitchOffId;
    uint8_t TargetKind;
    int32_t TargetIndex; // party position (tkOneHero) or enemy index (tkOneEnemy)
};

// The common base of heroes and battle enemies: HP, SP, the battle's stat
// modifiers and attribute shifts, the conditions held and for how many turns,
// the turn's initiative and action, and every battle rule that does not depend
// on the kind of fighter. What differs between the kinds is asked through the
// virtual operations.
class TZavgUnitItem : public TCatalogItem {
public:
    // Stat numbers of RaiseModifier and LowerModifier.
    static constexpr int32_t kAttack = 2;
    static constexpr int32_t kDefense = 3;
    static constexpr int32_t kSpirit = 4;
    static constexpr int32_t kAgility = 5;

    explicit TZavgUnitItem(int32_t id);

    // The base stores nothing; heroes store HP, SP and the condition turns.
    void Describe(TCatalogFields& fields) override;
    // Present, nothing chosen, every value 0 and both arrays empty.
    void Reset() override;

    // --- what the kinds of fighter answer ---

    virtual std::string DisplayName() const = 0;
    virtual int32_t MaxHP() const = 0;
    virtual int32_t MaxSP() const = 0;
    virtual int32_t BaseAttack() const = 0;
    virtual int32_t BaseDefense() const = 0;
    virtual int32_t BaseSpirit() const = 0;
    virtual int32_t BaseAgility() const = 0;
    // Rank 0..4 before the battle's shift; picks the attribute's damage rate.
    virtual int32_t AttributeRank(int32_t attributeId) const = 0;
    // Rank 0..4; picks the condition's infliction rate.
    virtual int32_t ConditionRank(int32_t conditionId) const = 0;
    virtual bool WeaponHasAttribute(int32_t) const { return false; }
    // Percentage of a normal attack inflicting the condition.
    virtual int32_t WeaponConditionChance(int32_t) const { return 0; }
    // Percentage taken off infliction chances.
    virtual int32_t ArmorConditionGuard(int32_t) const { return 0; }
    // Percentage of a normal attack hitting critically.
    virtual double CriticalChance() const = 0;
    virtual int32_t HitRate() const = 0;
    // Defending halves damage a second time.
    virtual bool StrongDefense() const { return false; }
    // A plain attack gets 9999 added to its initiative.
    virtual bool ActsFirst() const { return false; }
    virtual bool AttacksTwice() const { return false; }
    // The attack command targets every enemy.
    virtual bool AttacksAll() const { return false; }
    // The target's agility and evasion do not raise the miss chance.
    virtual bool IgnoresEvasion() const { return false; }
    virtual bool PreventsCriticals() const { return false; }
    // Adds 25 to the miss percentage of attacks on this fighter.
    virtual bool RaisesEvasion() const { return false; }
    // SP costs are halved, rounding up.
    virtual bool HalfSPCost() const { return false; }
    // Damaging floors do not hurt.
    virtual bool NoTerrainDamage() const { return false; }
    // SP spent by each normal attack.
    virtual int32_t WeaponSPCost() const { return 0; }
    virtual bool IsSameSide(const TZavgUnitItem& other) const = 0;
    virtual bool IsHero() const = 0;
    virtual bool IsEnemy() const = 0;
    virtual bool CanUseItem(int32_t) const { return false; }
    // Whether the skill may be used now (the SP, the conditions' limits, the
    // weapon a physical skill needs, and the scene). A skill id the table lacks
    // raises its lookup error.
    bool CanUseSkill(int32_t skillId) const;
    // Fills Action with this turn's action.
    virtual void ChooseAction() = 0;

    // --- life cycle ---

    // Ends what lasts only for a battle: the action, modifiers, attribute
    // shifts, the charge, and the conditions that end with it or may recover
    // each turn.
    void EndBattle();
    // Every condition gone (directly, without side effects), HP and SP full.
    void FullRecovery();
    bool IsAlive() const { return Present && HP > 0; }

    // --- HP and SP: each returns the change made ---

    // Nothing for a dead fighter; never below 1.
    int32_t GainHP(int32_t n);
    // Nothing for a dead fighter; at 0 HP the fighter dies when `mayKill`, else keeps 1 HP.
    int32_t LoseHP(int32_t n, bool mayKill);
    int32_t GainSP(int32_t n);
    int32_t LoseSP(int32_t n);
    // Text colours of the status windows: 5 dead, 4 at a quarter or below, else 0.
    int32_t HPColor() const;
    int32_t SPColor() const;

    // --- stats ---

    // The modifier stays within -(base div 2) .. base; returns new - old.
    // Stat numbers other than kAttack .. kAgility change nothing.
    int32_t RaiseModifier(int32_t stat, int32_t n);
    // Returns old - new.
    int32_t LowerModifier(int32_t stat, int32_t n);
    int32_t EffectiveAttack() const;
    int32_t EffectiveDefense() const;
    int32_t EffectiveSpirit() const;
    int32_t EffectiveAgility() const;

    // --- attributes: a shift of -1, 0 or +1 on the rank, for the battle ---

    int32_t GetAttributeShift(int32_t attributeId) const;
    void SetAttributeShift(int32_t attributeId, int32_t shift);
    void ResizeAttributeShifts(int32_t count);
    int32_t EffectiveAttributeRank(int32_t attributeId) const;
    // One step towards rank A (more damage), once; false when it cannot.
    bool ShiftAttributeDown(int32_t attributeId);
    // One step towards rank E (less damage), once; false when it cannot.
    bool ShiftAttributeUp(int32_t attributeId);

    // --- conditions ---

    // 0: not held; otherwise the turns it has been held.
    int32_t GetConditionTurns(int32_t conditionId) const;
    void SetConditionTurns(int32_t conditionId, int32_t turns);
    void ResizeConditions(int32_t count);
    void AddCondition(int32_t conditionId);
    void RemoveCondition(int32_t conditionId);
    // The held condition of the highest priority (the higher id among equals),
    // never one of negative priority; 0 for none.
    int32_t TopCondition() const;
    std::string TopConditionName() const;
    int32_t TopConditionColor() const;
    // The lowest hit rate of the held conditions, at most 100.
    int32_t HitRateFactor() const;
    bool CanAct() const;
    bool AttacksRandomly() const;
    bool AttacksAllies() const;
    bool ActsNormally() const { return CanAct() && !AttacksRandomly() && !AttacksAllies(); }
    // Cannot act and will not recover by itself in a turn.
    bool IsIncapacitated() const;

    // --- battle formulas ---

    void RollInitiative();
    // The base damage of one hit of a normal attack on the target.
    int32_t AttackDamage(const TZavgUnitItem& target) const;
    // The amount of a skill on one target, with its random variance.
    int32_t SkillEffect(int32_t skillId, const TZavgUnitItem& target) const;
    // Whether using the skill on this fighter does anything.
    bool WouldBenefit(int32_t skillId) const;

    // --- the fields ---

    uint8_t Present = 1; // takes part in the battle
    std::unique_ptr<TZavgUnitActItem> Action;
    int32_t HP = 0;
    int32_t SP = 0;
    // Attack, defense, spirit, agility: added to the base stats in battle.
    std::array<int32_t, 4> BattleModifier{};
    // Per attribute id from 1: the shift + 1. Both arrays grow to the size of
    // the database's table on every read or write of an entry, reads included,
    // which shows in the stored count of the condition turns.
    mutable std::vector<uint16_t> AttributeShift;
    // Per condition id from 1: the turns held.
    mutable TWordTable ConditionTurns;
    int32_t Initiative = 0;
    uint8_t Charged = 0; // the next normal attack deals double damage

private:
    int32_t BaseOf(int32_t stat) const;
    // Base plus modifier within the battle limits, halved once while a held
    // condition halves that stat.
    int32_t Effective(int32_t stat, uint8_t TZavStatusItem::*halves) const;
    void GrowAttributeShifts() const;
    void GrowConditions() const;
    bool Holds(int32_t conditionId) const { return GetConditionTurns(conditionId) > 0; }
    // Some held condition has this restriction.
    bool HeldRestriction(uint8_t restriction) const;
};
