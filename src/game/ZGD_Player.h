#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Catalog.h"
#include "ZD_Player.h"
#include "ZGD_Unit.h"
#include "Singleton.h"

// A hero's experience stays within 0..MaxExp.
constexpr int32_t MaxExp = 999999;

// What a hero's parameters may reach: maximum HP and SP, the four stats, and
// each permanent bonus.
struct HeroStatLimits {
    static constexpr int32_t MaxHPMin = 1;
    static constexpr int32_t MaxHPMax = 999;
    static constexpr int32_t MaxSPMin = 0;
    static constexpr int32_t MaxSPMax = 999;
    static constexpr int32_t StatMin = 1;
    static constexpr int32_t StatMax = 999;
    static constexpr int32_t BonusMin = -999;
    static constexpr int32_t BonusMax = 999;
};

// A hero of the database during a game, in the party or not: the overrides of
// name, title, walking graphic and face, the level and experience, the
// parameter bonuses, the learnt skills, the five equipment slots, and as a
// fighter its HP, SP and conditions.
class TZavgPlayerItem : public TZavgUnitItem {
public:
    // Parameter numbers of the curves and of ChangeBonus.
    static constexpr int32_t kMaxHP = 0;
    static constexpr int32_t kMaxSP = 1;
    static constexpr int32_t kSlots = 5;
    // The name or title override that stands for the database's.
    static constexpr const char* kUseDataBase = "\x01";
    // The experience table counts levels up to this one. Past it a table could
    // only be walked at a cost without bound (a degenerate curve never reaches
    // the experience ceiling), and no curve or window knows such levels.
    static constexpr int32_t kLevelCeiling = 9999;

    // The hero's reset state from its database record ("Invalid Hero" when
    // the database has no hero with this id).
    explicit TZavgPlayerItem(int32_t id);

    void Describe(TCatalogFields& fields) override;
    // A new game: the database's initial level, its experience, the curve's HP
    // and SP, the skills learnt up to the level and the initial equipment.
    void Reset() override;

    // --- fighter answers ---

    std::string DisplayName() const override { return Name(); }
    int32_t MaxHP() const override;
    int32_t MaxSP() const override;
    int32_t BaseAttack() const override;
    int32_t BaseDefense() const override;
    int32_t BaseSpirit() const override;
    int32_t BaseAgility() const override;
    // The database's rank, one step higher while armour worn carries the
    // attribute (once, however many pieces do), at most 4.
    int32_t AttributeRank(int32_t attributeId) const override;
    int32_t ConditionRank(int32_t conditionId) const override;
    bool WeaponHasAttribute(int32_t attributeId) const override;
    int32_t WeaponConditionChance(int32_t conditionId) const override;
    int32_t ArmorConditionGuard(int32_t conditionId) const override;
    // 100 / the hero's critical rate when it hits critically (nothing for a
    // rate of 0 or less, which the database does not offer), plus the best
    // critical bonus of the hand weapons.
    double CriticalChance() const override;
    // The best hit rate of the hand weapons; 90 without one.
    int32_t HitRate() const override;
    bool StrongDefense() const override { return Db().StrongDefense != 0; }
    bool ActsFirst() const override;
    bool AttacksTwice() const override;
    bool AttacksAll() const override;
    bool IgnoresEvasion() const override;
    bool PreventsCriticals() const override;
    bool RaisesEvasion() const override;
    bool HalfSPCost() const override;
    bool NoTerrainDamage() const override;
    int32_t WeaponSPCost() const override;
    // Medicine serves anyone; other items only the heroes their table allows;
    // then whether the item may be used now at all.
    bool CanUseItem(int32_t itemId) const override;
    bool IsSameSide(const TZavgUnitItem& other) const override;
    bool IsHero() const override { return true; }
    bool IsEnemy() const override { return false; }
    // The hero's own choice: a forced attack, or the best valued of its
    // skills and a normal attack.
    void ChooseAction() override;

    // --- names and graphics: the override, or the database's while it is unset ---

    std::string Name() const;
    // The database's name stores the override that stands for it.
    void SetName(const std::string& name);
    std::string Title() const;
    void SetTitle(const std::string& title);
    std::string CharSetName() const;
    int32_t CharSetIndex() const;
    // 0 opaque, 3 semi-transparent.
    int32_t CharSetTransparency() const;
    // The database's name, index and flag together unset the override.
    void SetCharSet(const std::string& name, int32_t index, bool semiTransparent);
    std::string FaceName() const;
    int32_t FaceIndex() const;
    void SetFace(const std::string& name, int32_t index);

    // --- levels and experience ---

    // The total experience of a level on the hero's curve; at most 1000000.
    int32_t ExpForLevel(int32_t level) const;
    int32_t ExpForNextLevel() const;
    // The highest level whose experience is at most MaxExp, from the
    // database's maximum level down; 1 at least.
    int32_t MaxLevel() const;
    // With `show`, the level-up and learnt-skill lines go to the message pool.
    void GainExp(int32_t n, bool show);
    // Learnt skills stay.
    void LoseExp(int32_t n);
    void LevelUp(int32_t levels, bool show);
    void LevelDown(int32_t levels);

    // --- parameters ---

    // Parameter 0..5 (max HP, max SP, attack, defense, spirit, agility); HP and
    // SP then stay within the new maxima.
    void ChangeBonus(int32_t parameter, int32_t n);
    void LowerBonus(int32_t parameter, int32_t n);
    // The four effective stats added up; the shop compares equipment by it.
    int32_t StatTotal() const;

    // --- the database's flags ---

    bool TwoWeapons() const { return Db().TwoWeapons != 0; }
    bool FixedEquipment() const { return Db().FixedEquipment != 0; }
    bool IsAiControlled() const { return Db().AiControlled != 0; }
    std::string SkillCommandName() const;

    // --- equipment ---

    // Slots, in EquipmentSlots order.
    static constexpr int32_t kWeaponSlot = 0;
    static constexpr int32_t kShieldSlot = 1;

    // The item in a slot; 0 for an empty slot or one outside 0..4.
    int32_t EquipmentAt(int32_t slot) const;
    // Whether the item may go into the slot: an empty slot always, else an
    // item of the database that the hero may use, of the slot's type (slot 1
    // takes weapons for a hero with two weapons, shields for the others). A
    // slot outside 0..4 is a slip of the code.
    bool CanEquip(int32_t slot, int32_t itemId) const;
    // Stores the id without the inventory and without the test (previews,
    // restoring); a two-handed weapon still empties the other hand. A slot
    // outside 0..4 is a slip of the code.
    void SetEquipment(int32_t slot, int32_t itemId);
    // Equips what CanEquip allows, giving the old item back to the inventory
    // and taking one of the new (carried or not); a two-handed weapon then
    // unequips the other hand. A slot outside 0..4 changes nothing.
    void Equip(int32_t slot, int32_t itemId);
    void Unequip(int32_t slot) { Equip(slot, 0); }
    bool IsEquipped(int32_t itemId) const;
    // The inventory's items that fit the slot, in inventory order, and one
    // more, the empty choice: EquipCandidate gives 0 for it and past it.
    int32_t EquipCandidateCount(int32_t slot) const;
    int32_t EquipCandidate(int32_t slot, int32_t n) const;
    // The battle animations of a normal attack: the weapon's (the second
    // hand's for a hero with two weapons and an empty first), else the
    // hero's unarmed one; the second hand's with both hands full, else 0.
    int32_t AttackAnimation() const;
    int32_t SecondAttackAnimation() const;
    // --- the battle choice ---

    // The player gives this hero its command: it can act, does not act by
    // itself and is not forced to attack.
    bool NeedsCommand() const;
    // The valuations of the hero's own choice; each may draw random numbers.
    double SkillValue(int32_t skillId) const;
    double SkillValueOn(int32_t skillId, const TZavgUnitItem& target) const;
    double BestAttackValue() const;
    double AttackValueOn(const TZavgUnitItem& target) const;

    // --- skills ---

    // Inserted at its place in ascending order; nothing when already learnt.
    void LearnSkill(int32_t skillId);
    // Nothing when not learnt.
    void ForgetSkill(int32_t skillId);
    bool KnowsSkill(int32_t skillId) const;
    int32_t SkillCount() const { return LearnedSkills.Entries(); }
    // The learnt skill at a 0-based position; 0 outside.
    int32_t SkillAt(int32_t index) const { return LearnedSkills.At(index); }

    // --- walking ---

    // The map damage of the held conditions at one step of the party.
    void StepConditionEffects();

    // --- the stored fields, in chunk order ---

    std::string NameOverride;
    std::string TitleOverride;
    struct {
        std::string Name; // empty: the database's graphic
        int32_t Index = 0;
        int32_t Transparency = 0;
    } CharSetOverride;
    struct {
        std::string Name; // empty: the database's face
        int32_t Index = 0;
    } FaceOverride;
    int32_t Level = 0;
    int32_t Exp = 0;
    // Max HP, max SP, attack, defense, spirit, agility.
    std::array<int32_t, 6> StatBonus{};
    // Skill ids, ascending, no duplicates.
    TWordTable LearnedSkills;
    // Weapon, shield or second weapon, armour, helmet, accessory; 0 empty.
    std::array<uint16_t, kSlots> EquipmentSlots{};

private:
    const TZavPlayerItem& Db() const { return DbPlayer->ById(Id); }
    // The curve at the level plus the bonus, and for the four stats the
    // equipment's bonuses, within the limits.
    int32_t Parameter(int32_t parameter) const;
    int32_t EquipmentBonus(int32_t parameter) const;
    // The learnt skill's position; -1 when not learnt.
    int32_t SkillPlace(int32_t skillId) const;
    // An item of the inventory that the hero may put into the slot.
    bool IsCandidate(int32_t slot, int32_t itemId) const;
    // The item type that a slot takes from this hero.
    uint8_t SlotType(int32_t slot) const;
    // Both hands full with a two-handed weapon in one: the other one goes,
    // given back to the inventory or not.
    void FreeOtherHand(int32_t slot, bool toInventory);
    // Some slot's item, or some hand's, is of the kind and answers true.
    template <class Test> bool AnyArmor(Test test) const;
    template <class Test> bool AnyWeapon(Test test) const;
    // HP and SP cut to the maxima.
    void FitHPAndSP();
};

// Every hero of the database at run time, ids 1..N. Stored as chunk 108 of a
// save.
class TZavgPlayer : public TCatalogOf<TZavgPlayerItem> {
public:
    TZavgPlayer() { Reset(); }
    // Each database hero from its record.
    void Reset();
    // The stored heroes, then every database hero the save lacks from its record.
    void LoadFromStream(TByteReader& stream) override;
    // "Invalid Hero" when there is none.
    TZavgPlayerItem& ByIndex(int32_t index) const;
    TZavgPlayerItem& ById(int32_t id) const;
};

extern TSingleton<TZavgPlayer> ZavgPlayer;
