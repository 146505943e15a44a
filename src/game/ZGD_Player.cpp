/*
 * Works out what a hero can do from three sources: the database record, the stored fields and the
 * equipped items. Parameters are computed on each call, so only HP and SP have to be fitted to
 * their maxima when a level or bonus changes. Experience drives the level: LevelUp and LevelDown
 * turn levels into experience and hand it to GainExp and LoseExp. ChooseAction picks a battle
 * action by scoring the attack against each learned skill, with random parts in the scores. The
 * catalog at the end keeps a record for each database hero and raises an exception for an unknown
 * one.
 */
#include "ZGD_Player.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "Exception.h"
#include "HelperUtils.h"
#include "RunTime.h"
#include "ZD_Item.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Vocabulary.h"
#include "ZGD_Monster.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Screen.h"
#include "ZGD_ScriptLinks.h"

TSingleton<TZavgPlayer> ZavgPlayer;

namespace {

// Callers add or subtract in 64 bits and pass the result through here, so extreme stored or
// scripted numbers stop at the int32_t bounds instead of overflowing.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Trunc of a curve value. One past any sum the table can reach is held at a
// bound (and a value that is no number counts 0), so the sum stays exact
// wherever it can matter and no conversion overflows.
int64_t TruncCurve(double value) {
    constexpr double kBound = 1e14;
    // Tested first, because a value that is no number would pass through the clamp, and converting
    // it to an integer is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int64_t>(std::clamp(value, -kBound, kBound));
}

// The item in an equipment slot; null for an empty one.
const TZavItemItem* ItemIn(uint16_t itemId) {
    return itemId ? &DbItem->ById(itemId) : nullptr;
}

// A condition that hurts the party on a step flashes the screen red.
void FlashForStepDamage() {
    ZavgScreen->SetFlash(31, 10, 6, 20, 10);
}

} // namespace

// ---------------------------------------------------------------- the record

TZavgPlayerItem::TZavgPlayerItem(int32_t id) : TZavgUnitItem(id) {
    // Reset reads the hero's database record, so the database has to be loaded before any hero is
    // created, also when a save is read.
    Reset();
}

void TZavgPlayerItem::Describe(TCatalogFields& fields) {
    // For name and title the mark kUseDataBase means no override, so an empty text is a real value
    // and has to be written. For the two graphics below it is the empty name that means no
    // override.
    fields.String(1, "NameOverride", NameOverride, WrittenWhenEmpty, kUseDataBase);
    fields.String(2, "TitleOverride", TitleOverride, WrittenWhenEmpty, kUseDataBase);
    fields.String(11, "CharSetOverride.Name", CharSetOverride.Name, SkippedWhenEmpty);
    fields.Int(12, "CharSetOverride.Index", CharSetOverride.Index, 0);
    fields.Int(13, "CharSetOverride.Transparency", CharSetOverride.Transparency, 0);
    fields.String(21, "FaceOverride.Name", FaceOverride.Name, SkippedWhenEmpty);
    fields.Int(22, "FaceOverride.Index", FaceOverride.Index, 0);
    // Reset gives the level, the experience, HP and SP from the database.
    fields.Int(31, "Level", Level, 0, AlwaysWritten);
    fields.Int(32, "Exp", Exp, 0, AlwaysWritten);
    // The positions in StatBonus are the parameter numbers that Parameter and ChangeBonus index
    // with, so this order ties each chunk to its parameter.
    fields.Int(33, "StatBonus.MaxHP", StatBonus[0], 0, AlwaysWritten);
    fields.Int(34, "StatBonus.MaxSP", StatBonus[1], 0, AlwaysWritten);
    fields.Int(41, "StatBonus.Attack", StatBonus[2], 0);
    fields.Int(42, "StatBonus.Defense", StatBonus[3], 0);
    fields.Int(43, "StatBonus.Spirit", StatBonus[4], 0);
    fields.Int(44, "StatBonus.Agility", StatBonus[5], 0);
    LearnedSkills.Describe(fields, 51, "LearnedSkillCount", "LearnedSkills", AlwaysWritten);
    fields.Fixed(61, "EquipmentSlots", EquipmentSlots);
    fields.Int(71, "HP", HP, 0, AlwaysWritten);
    fields.Int(72, "SP", SP, 0, AlwaysWritten);
    ConditionTurns.Describe(fields, 81, "ConditionTurnCount", "ConditionTurns", LeftOutWhen{0});
}

void TZavgPlayerItem::Reset() {
    TZavgUnitItem::Reset();
    const TZavPlayerItem& db = Db();
    NameOverride = kUseDataBase;
    TitleOverride = kUseDataBase;
    CharSetOverride = {};
    FaceOverride = {};
    Level = db.InitialLevel;
    // Needs the Level set just before, as do the curve values and the learned skills below.
    Exp = ExpForLevel(Level);
    // The raw curve values, before bonuses and limits.
    HP = db.Curve(kMaxHP, Level);
    SP = db.Curve(kMaxSP, Level);
    StatBonus.fill(0);
    LearnedSkills = {};
    // The table may be in any order and may repeat a skill, as LearnSkill sorts its list and skips
    // what is already known.
    for (int32_t i = 0; i < db.Learning.Count(); ++i) {
        const TZavPlayerLearningItem& entry = *db.Learning.ItemAt(i);
        if (Level >= entry.Level) LearnSkill(entry.SkillId);
    }
    // The inventory is not touched.
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const int32_t itemId = db.InitialEquipmentOf(slot);
        // An initial item that the hero may not use, that has the wrong type for the slot or that
        // is not in the database leaves the slot empty.
        EquipmentSlots[slot] = static_cast<uint16_t>(CanEquip(slot, itemId) ? itemId : 0);
    }
}

// ---------------------------------------------------------------- fighter answers

int32_t TZavgPlayerItem::EquipmentBonus(int32_t parameter) const {
    int32_t total = 0;
    for (const uint16_t itemId : EquipmentSlots) {
        if (itemId == 0) continue;
        const TZavItemItem& item = DbItem->ById(itemId);
        // In the order of the parameter constants from kAttack on. Maximum HP or SP would index
        // before the array, so Parameter asks only for the other four.
        const int32_t bonuses[] = {item.AttackBonus, item.DefenseBonus, item.SpiritBonus,
                                   item.AgilityBonus};
        total = Saturate(int64_t{total} + bonuses[parameter - kAttack]);
    }
    return total;
}

int32_t TZavgPlayerItem::Parameter(int32_t parameter) const {
    // Curve value, permanent bonus and, for the four battle parameters, equipment are added up
    // before any limit applies. A curve value of 40, a bonus of -60 and equipment worth 30 thus
    // give 10, though the sum was negative on the way.
    int64_t value = int64_t{Db().Curve(parameter, Level)} + StatBonus[parameter];
    switch (parameter) {
    case kMaxHP:
        return Clamp(Saturate(value), HeroStatLimits::MaxHPMin, HeroStatLimits::MaxHPMax);
    case kMaxSP:
        return Clamp(Saturate(value), HeroStatLimits::MaxSPMin, HeroStatLimits::MaxSPMax);
    default:
        value += EquipmentBonus(parameter);
        return Clamp(Saturate(value), HeroStatLimits::StatMin, HeroStatLimits::StatMax);
    }
}

int32_t TZavgPlayerItem::MaxHP() const {
    return Parameter(kMaxHP);
}
int32_t TZavgPlayerItem::MaxSP() const {
    return Parameter(kMaxSP);
}
int32_t TZavgPlayerItem::BaseAttack() const {
    return Parameter(kAttack);
}
int32_t TZavgPlayerItem::BaseDefense() const {
    return Parameter(kDefense);
}
int32_t TZavgPlayerItem::BaseSpirit() const {
    return Parameter(kSpirit);
}
int32_t TZavgPlayerItem::BaseAgility() const {
    return Parameter(kAgility);
}

template <class Test> bool TZavgPlayerItem::AnyArmor(Test test) const {
    // The type is checked before the test, so a flag set on an equipped item that is no armour has
    // no effect.
    for (const uint16_t itemId : EquipmentSlots)
        if (const TZavItemItem* item = ItemIn(itemId); item && item->IsArmor() && test(*item))
            return true;
    return false;
}

template <class Test> bool TZavgPlayerItem::AnyWeapon(Test test) const {
    for (const uint16_t itemId : EquipmentSlots)
        if (const TZavItemItem* item = ItemIn(itemId); item && item->IsWeapon() && test(*item))
            return true;
    return false;
}

int32_t TZavgPlayerItem::AttributeRank(int32_t attributeId) const {
    // One protecting item raises the rank by 1 and further ones add nothing: rank 2 with two such
    // items gives 3. Weapons are left out, because their attribute flags describe the attack and
    // are read by WeaponHasAttribute.
    int32_t rank = Db().AttributeRank(attributeId);
    for (const uint16_t itemId : EquipmentSlots) {
        const TZavItemItem* item = ItemIn(itemId);
        if (item && !item->IsWeapon() && item->AttributeFlag(attributeId)) {
            rank += 1;
            break;
        }
    }
    return Clamp(rank, 0, 4);
}

int32_t TZavgPlayerItem::ConditionRank(int32_t conditionId) const {
    // Equipment does not change this rank. Its protection is asked for separately, through
    // ArmorConditionGuard.
    return Db().ConditionRank(conditionId);
}

bool TZavgPlayerItem::WeaponHasAttribute(int32_t attributeId) const {
    // The shield slot counts too, since it holds the second weapon of a hero with two. A shield in
    // it fails the IsWeapon test.
    for (const int32_t slot : {kWeaponSlot, kShieldSlot})
        if (const TZavItemItem* item = ItemIn(EquipmentSlots[slot]);
            item && item->IsWeapon() && item->AttributeFlag(attributeId))
            return true;
    return false;
}

int32_t TZavgPlayerItem::WeaponConditionChance(int32_t conditionId) const {
    // The better weapon counts, not both together: chances of 30 and 50 give 50. Without a weapon
    // that carries the condition the result is 0.
    int32_t chance = 0;
    for (const int32_t slot : {kWeaponSlot, kShieldSlot})
        if (const TZavItemItem* item = ItemIn(EquipmentSlots[slot]);
            item && item->IsWeapon() && item->ConditionFlag(conditionId))
            chance = std::max(chance, item->ConditionChance);
    return chance;
}

int32_t TZavgPlayerItem::ArmorConditionGuard(int32_t conditionId) const {
    // The strongest guard counts, not the sum, so 30 and 40 give 40.
    int32_t guard = 0;
    for (const uint16_t itemId : EquipmentSlots)
        if (const TZavItemItem* item = ItemIn(itemId);
            item && item->IsArmor() && item->ConditionFlag(conditionId))
            guard = std::max(guard, item->ConditionChance);
    return guard;
}

double TZavgPlayerItem::CriticalChance() const {
    const TZavPlayerItem& db = Db();
    // A rate of 0 would divide by zero: such a hero has no chance of its own.
    const double own = db.CriticalHits && db.CriticalRate > 0 ? 100.0 / db.CriticalRate : 0.0;
    int32_t bonus = 0;
    if (const TZavItemItem* item = ItemIn(EquipmentSlots[kWeaponSlot]); item && item->IsWeapon())
        bonus = item->CriticalBonus;
    if (const TZavItemItem* item = ItemIn(EquipmentSlots[kShieldSlot]); item && item->IsWeapon())
        bonus = std::max(bonus, item->CriticalBonus);
    // In percent. A CriticalRate of 20 gives 5 of the hero's own, and weapons with bonuses of 10
    // and 15 add the larger one, for 20 in all.
    return own + bonus;
}

int32_t TZavgPlayerItem::HitRate() const {
    // Marks that no weapon was found, so that a weapon with a hit rate of 0 keeps its 0 and only
    // an unarmed hero gets 90.
    int32_t rate = -1;
    if (const TZavItemItem* item = ItemIn(EquipmentSlots[kWeaponSlot]); item && item->IsWeapon())
        rate = item->HitRate;
    if (const TZavItemItem* item = ItemIn(EquipmentSlots[kShieldSlot]); item && item->IsWeapon())
        rate = std::max(rate, item->HitRate);
    return rate == -1 ? 90 : rate;
}

bool TZavgPlayerItem::ActsFirst() const {
    return AnyWeapon([](const TZavItemItem& item) { return item.ActsFirst != 0; });
}
bool TZavgPlayerItem::AttacksTwice() const {
    return AnyWeapon([](const TZavItemItem& item) { return item.AttacksTwice != 0; });
}
bool TZavgPlayerItem::AttacksAll() const {
    return AnyWeapon([](const TZavItemItem& item) { return item.AttacksAll != 0; });
}
bool TZavgPlayerItem::IgnoresEvasion() const {
    return AnyWeapon([](const TZavItemItem& item) { return item.IgnoresEvasion != 0; });
}
bool TZavgPlayerItem::PreventsCriticals() const {
    return AnyArmor([](const TZavItemItem& item) { return item.PreventsCriticals != 0; });
}
bool TZavgPlayerItem::RaisesEvasion() const {
    return AnyArmor([](const TZavItemItem& item) { return item.RaisesEvasion != 0; });
}
bool TZavgPlayerItem::HalfSPCost() const {
    return AnyArmor([](const TZavItemItem& item) { return item.HalfSPCost != 0; });
}
bool TZavgPlayerItem::NoTerrainDamage() const {
    return AnyArmor([](const TZavItemItem& item) { return item.NoTerrainDamage != 0; });
}

int32_t TZavgPlayerItem::WeaponSPCost() const {
    // Both weapons are paid for, unlike the hit rate and critical bonus, where the better one
    // counts.
    int64_t cost = 0;
    for (const int32_t slot : {kWeaponSlot, kShieldSlot})
        if (const TZavItemItem* item = ItemIn(EquipmentSlots[slot]); item && item->IsWeapon())
            cost += item->SPCost;
    return Saturate(cost);
}

bool TZavgPlayerItem::CanUseItem(int32_t itemId) const {
    if (itemId == 0) return false;
    const TZavItemItem& item = DbItem->ById(itemId);
    // Medicine skips the check of who may use the item. In either case the party's ItemUsable has
    // the last word.
    if (item.ItemType != itMedicine && !item.UsableBy(Id)) return false;
    return ZavgPartyInfo->ItemUsable(itemId);
}

bool TZavgPlayerItem::IsSameSide(const TZavgUnitItem& other) const {
    // Decided by the record's type, so any hero counts as the same side, whether or not it is in
    // the party.
    return dynamic_cast<const TZavgPlayerItem*>(&other) != nullptr;
}

// ---------------------------------------------------------------- the battle choice

namespace {

constexpr uint8_t kNormalSkill = 0;

// A random 0.00 .. 0.99.
double RandomHundredths() {
    return Random(100) / 100.0;
}

// The share of the target's HP that an amount takes; 1.5 when it finishes it.
double ShareOfHP(int32_t amount, int32_t hp) {
    // Damage of 30 on 120 HP gives 0.25, and 120 or more gives 1.5. HP must not be 0 here, so
    // callers ask IsAlive first.
    const double share = static_cast<double>(std::min(amount, hp)) / hp;
    return share == 1 ? 1.5 : share;
}

// The first living enemy draws the attacks and damaging skills.
bool IsFirstLivingEnemy(const TZavgUnitItem& target) {
    const TZavgMonster& enemies = *ZavgMonster;
    // Compares addresses, so the target has to be the catalog's own record and not a copy.
    for (int32_t i = 0; i < enemies.Count(); ++i)
        if (enemies.ItemAt(i)->IsAlive()) return enemies.ItemAt(i) == &target;
    return false;
}

// The index whose value is the largest, the first of equal ones; 0 when no
// value is above 0.
template <class Value> int32_t BestTarget(int32_t count, Value value) {
    double best = 0;
    int32_t index = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Asked once and kept: the values have random parts, so a second call could return another
        // number.
        const double v = value(i);
        if (v > best) {
            best = v;
            index = i;
        }
    }
    return index;
}

// The largest of the values from 0, or their sum.
template <class Value> double Largest(int32_t count, Value value) {
    double largest = 0;
    for (int32_t i = 0; i < count; ++i)
        largest = std::max(largest, value(i));
    return largest;
}
template <class Value> double Sum(int32_t count, Value value) {
    double sum = 0;
    for (int32_t i = 0; i < count; ++i)
        sum += value(i);
    return sum;
}

} // namespace

// The cases ruled out are those that ChooseAction settles by itself, with an empty action, a
// forced attack or a computed choice.
bool TZavgPlayerItem::NeedsCommand() const {
    return CanAct() && !IsAiControlled() && !AttacksRandomly() && !AttacksAllies();
}

// Goes through three stages: a forced attack for a hero out of control, then the attack weighed
// against the best skill, then the target of the winner. Targets are scored afresh with new random
// parts, so the one chosen need not be the one that gave the winning score.
void TZavgPlayerItem::ChooseAction() {
    TZavgUnitActItem& action = *Action;
    // Clears the previous choice first, so a hero who cannot act is left with an empty action.
    action.Reset();
    if (!CanAct()) return;
    const TZavgMonster& enemies = *ZavgMonster;
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    if (AttacksRandomly() || AttacksAllies()) {
        action.ActionKind = akBasic;
        action.BasicActionType = baAttack;
        // Any enemy, living or not; or any member, the hero itself included.
        action.TargetKind = AttacksRandomly() ? tkOneEnemy : tkOneHero;
        action.TargetIndex = Random(AttacksRandomly() ? enemies.Count() : party.MemberCount());
        return;
    }

    // Kept in a list because each call of SkillValue draws new random numbers: the best skill can
    // only be found again by comparing with the very values computed here.
    std::vector<double> values;
    double best = 0;
    for (int32_t k = 0; k < LearnedSkills.Entries(); ++k) {
        values.push_back(SkillValue(LearnedSkills.At(k)));
        best = std::max(best, values.back());
    }
    // An attack wins a tie.
    if (BestAttackValue() >= best) {
        action.ActionKind = akBasic;
        action.BasicActionType = baAttack;
        if (AttacksAll()) {
            action.TargetKind = tkAllEnemies;
            return;
        }
        action.TargetKind = tkOneEnemy;
        action.TargetIndex = BestTarget(
            enemies.Count(), [&](int32_t i) { return AttackValueOn(*enemies.ItemAt(i)); });
        return;
    }

    // The attack's value is never below 0 and would have won a tie, so best is above 0 here. It is
    // therefore one of the stored values, and the search finds it.
    const int32_t skillId =
        LearnedSkills.At(static_cast<int32_t>(std::find(values.begin(), values.end(), best) -
                                              values.begin()));
    action.ActionKind = akSkill;
    action.SkillId = skillId;
    switch (DbSkill->ById(skillId).Scope) {
    case scOneEnemy:
        action.TargetKind = tkOneEnemy;
        action.TargetIndex = BestTarget(enemies.Count(), [&](int32_t i) {
            return SkillValueOn(skillId, *enemies.ItemAt(i));
        });
        break;
    case scAllEnemies: action.TargetKind = tkAllEnemies; break;
    case scUser:
        action.TargetKind = tkOneHero;
        // The target is given as a position in the party, so the hero has to look itself up.
        for (int32_t i = 0; i < party.MemberCount(); ++i)
            if (party.Member(i) == this) action.TargetIndex = i;
        break;
    case scOneAlly:
        action.TargetKind = tkOneHero;
        action.TargetIndex = BestTarget(party.MemberCount(), [&](int32_t i) {
            return SkillValueOn(skillId, *party.Member(i));
        });
        break;
    case scAllAllies: action.TargetKind = tkAllHeroes; break;
    default: break;
    }
}

double TZavgPlayerItem::SkillValue(int32_t skillId) const {
    if (!CanUseSkill(skillId)) return 0;
    const TZavSkillItem& skill = DbSkill->ById(skillId);
    if (skill.SkillType != kNormalSkill) return 0;
    const TZavgMonster& enemies = *ZavgMonster;
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    const auto onEnemy = [&](int32_t i) { return SkillValueOn(skillId, *enemies.ItemAt(i)); };
    const auto onMember = [&](int32_t i) { return SkillValueOn(skillId, *party.Member(i)); };
    double value = 0;
    // A skill on one target is worth its best target, and one on a whole side the sum: shares of
    // 0.3 and 0.4 count 0.4 or 0.7.
    switch (skill.Scope) {
    case scOneEnemy: value = Largest(enemies.Count(), onEnemy); break;
    case scAllEnemies: value = Sum(enemies.Count(), onEnemy); break;
    case scUser: value = SkillValueOn(skillId, *this); break;
    case scOneAlly: value = Largest(party.MemberCount(), onMember); break;
    case scAllAllies: value = Sum(party.MemberCount(), onMember); break;
    default: break;
    }
    // Only a skill that does something gets the random part. A useless one stays at 0 and cannot
    // beat the attack.
    if (value > 0) value += RandomHundredths();
    return value;
}

double TZavgPlayerItem::SkillValueOn(int32_t skillId, const TZavgUnitItem& target) const {
    const TZavSkillItem& skill = DbSkill->ById(skillId);
    // With its random spread, before anything else is asked.
    const int32_t amount = SkillEffect(skillId, target);
    // A double, so that the SP cost below becomes a fraction. A maximum of 0 skips that deduction
    // instead of dividing by zero.
    const double maxSP = MaxSP();
    if (skill.Scope == scOneEnemy || skill.Scope == scAllEnemies) {
        if (!target.IsAlive() || !skill.AffectsHP) return 0;
        // An effect of 50 on 200 HP is worth 0.25. A cost of 10 from a maximum of 100 SP takes off
        // 0.025, and for the first living enemy 0.225 becomes 0.225 x 1.5 + 0.5 = 0.8375.
        double value = ShareOfHP(amount, target.HP);
        if (maxSP > 0) value = std::max(value - skill.SPCost / maxSP / 4, 0.0);
        if (IsFirstLivingEnemy(target)) value = value * 1.5 + 0.5;
        return value;
    }
    if (target.HP > 0) {
        if (!skill.AffectsHP) return 0;
        // Healing is worth the share of the missing HP it restores.
        const double maxHP = target.MaxHP();
        // Measured against maximum HP and capped at what is missing: healing 80 at 40 of 100 HP
        // counts 0.6. A cost of 10 from 100 SP then takes off 0.0125, half of what it would for an
        // attacking skill. At full HP the value is 0.
        double value = std::min<double>(amount, maxHP - target.HP) / maxHP;
        if (maxSP > 0) value = std::max(value - skill.SPCost / maxSP / 8, 0.0);
        return value;
    }
    // For a fallen target only a skill that carries the death condition is worth anything. A
    // BaseEffect of 50 gives 1.05, above any healing, whose share stays below 1 before the random
    // part.
    return skill.ConditionFlag(DeathCondition) ? skill.BaseEffect / 1000.0 + 1 : 0;
}

double TZavgPlayerItem::AttackValueOn(const TZavgUnitItem& target) const {
    if (!target.IsAlive()) return 0;
    // Damage of 30 on 120 HP gives 0.25, and 0.875 if this is the first living enemy. The last
    // step makes that 1.3125 plus 0.00 to 0.99. Skills get no such factor of 1.5, which tilts the
    // choice toward attacking.
    double value = ShareOfHP(AttackDamage(target), target.HP);
    if (IsFirstLivingEnemy(target)) value = value * 1.5 + 0.5;
    if (value > 0) value = RandomHundredths() + value * 1.5;
    return value;
}

double TZavgPlayerItem::BestAttackValue() const {
    const TZavgMonster& enemies = *ZavgMonster;
    return Largest(enemies.Count(), [&](int32_t i) { return AttackValueOn(*enemies.ItemAt(i)); });
}

// ---------------------------------------------------------------- names and graphics

std::string TZavgPlayerItem::Name() const {
    return NameOverride == kUseDataBase ? Db().Name : NameOverride;
}

void TZavgPlayerItem::SetName(const std::string& name) {
    // Setting the database's own name removes the override, so the hero follows the database
    // again.
    NameOverride = name == Db().Name ? kUseDataBase : name;
}

std::string TZavgPlayerItem::Title() const {
    return TitleOverride == kUseDataBase ? Db().Title : TitleOverride;
}

void TZavgPlayerItem::SetTitle(const std::string& title) {
    TitleOverride = title == Db().Title ? kUseDataBase : title;
}

std::string TZavgPlayerItem::CharSetName() const {
    return CharSetOverride.Name.empty() ? Db().CharSetName : CharSetOverride.Name;
}

int32_t TZavgPlayerItem::CharSetIndex() const {
    // The override's name decides for the index as well, since an index belongs to the image it
    // was set with.
    return CharSetOverride.Name.empty() ? Db().CharSetIndex : CharSetOverride.Index;
}

int32_t TZavgPlayerItem::CharSetTransparency() const {
    if (!CharSetOverride.Name.empty()) return CharSetOverride.Transparency;
    // The same 3 and 0 that SetCharSet stores, so both sources give a semi-transparent hero the
    // same value.
    return Db().Transparent ? 3 : 0;
}

void TZavgPlayerItem::SetCharSet(const std::string& name, int32_t index, bool semiTransparent) {
    const TZavPlayerItem& db = Db();
    // All three have to match. If one differs, the whole set is stored as the override.
    if (name == db.CharSetName && index == db.CharSetIndex &&
        semiTransparent == (db.Transparent != 0)) {
        CharSetOverride = {};
        return;
    }
    CharSetOverride = {name, index, semiTransparent ? 3 : 0};
}

std::string TZavgPlayerItem::FaceName() const {
    return FaceOverride.Name.empty() ? Db().FaceName : FaceOverride.Name;
}

int32_t TZavgPlayerItem::FaceIndex() const {
    return FaceOverride.Name.empty() ? Db().FaceIndex : FaceOverride.Index;
}

void TZavgPlayerItem::SetFace(const std::string& name, int32_t index) {
    const TZavPlayerItem& db = Db();
    if (name == db.FaceName && index == db.FaceIndex) {
        FaceOverride = {};
        return;
    }
    FaceOverride = {name, index};
}

// ---------------------------------------------------------------- levels and experience

int32_t TZavgPlayerItem::ExpForLevel(int32_t level) const {
    // The total experience at which a level begins: one term for each step below it, so level 1 or
    // less needs 0. The result MaxExp + 1 means out of reach, because Exp is never raised above
    // MaxExp.
    const TZavPlayerItem& db = Db();
    level = std::min(level, kLevelCeiling);
    // The curve's two values are kept in 8 bytes; each new value is computed
    // in extended precision first.
    double d = db.ExpBase;
    double e = static_cast<double>(db.ExpInflation * 0.01L + 1.5L);
    // As the slope depends on the level asked for, the total for one level cannot be continued
    // from the total for the level below. Each has to be summed from the start.
    const long double slope = level * 0.002L + 0.8L; // of the level asked for
    int64_t sum = 0;
    for (int32_t step = 1; step < level; ++step) {
        // With ExpBase 30, ExpInflation 50 and ExpCorrection 0, d starts at 30 and e at 2, so
        // level 3 needs 30 + 60 = 90.
        sum += db.ExpCorrection + TruncCurve(d);
        // Uses e before the next line changes it, so the two lines cannot be swapped.
        d = static_cast<double>(static_cast<long double>(d) * e);
        e = static_cast<double>(slope * (e - 1.0L) + 1.0L);
        if (sum > MaxExp) return MaxExp + 1;
    }
    return Saturate(sum);
}

int32_t TZavgPlayerItem::ExpForNextLevel() const {
    // From kLevelCeiling on this is the ceiling's own experience, because ExpForLevel caps the
    // level.
    return ExpForLevel(Saturate(int64_t{Level} + 1));
}

int32_t TZavgPlayerItem::MaxLevel() const {
    // Searches downward for the highest level whose experience a hero can hold. That may lie below
    // the database's limit when the curve is steep.
    for (int32_t level = std::min(Db().MaxLevel, kLevelCeiling); level >= 1; --level)
        if (ExpForLevel(level) <= MaxExp) return level;
    return 1;
}

void TZavgPlayerItem::GainExp(int32_t n, bool show) {
    Exp = Clamp(Saturate(int64_t{Exp} + n), 0, MaxExp);
    // Taken before Level is raised to at least 1, so a hero who starts below 1 also learns the
    // skills of level 1.
    const int32_t oldLevel = Level;
    const int32_t maxLevel = MaxLevel();
    // Levels up to 1 need no experience, so a stored level below 1 climbs to
    // 1 at once rather than one level at a time.
    Level = std::max(Level, 1);
    // Exp is already clamped, and this loop only climbs: a negative n lowers the experience here
    // but not the level, which LoseExp does.
    while (Level < maxLevel && Exp >= ExpForLevel(Level + 1))
        ++Level;

    if (Level > oldLevel) {
        TZavgSceneLink& pool = SceneLink();
        if (show)
            pool.PoolAdd(DisplayName() + ", " + DbVocabulary->TermLevel + '\x01' +
                         std::to_string(Level) + '\x01' + DbVocabulary->LevelUp);
        const TZavPlayerLearning& learning = Db().Learning;
        for (int32_t i = 0; i < learning.Count(); ++i) {
            const TZavPlayerLearningItem& entry = *learning.ItemAt(i);
            // Going from level 4 to 7 teaches the skills of 5, 6 and 7. They are learnt even when
            // nothing is shown.
            if (entry.Level <= oldLevel || entry.Level > Level) continue;
            LearnSkill(entry.SkillId);
            if (show) pool.PoolAdd(DbSkill->ById(entry.SkillId).Name + DbVocabulary->SkillLearned);
        }
        // The empty line ends the page.
        if (show) pool.PoolAdd("");
    }
    FitHPAndSP();
}

void TZavgPlayerItem::LoseExp(int32_t n) {
    // Exp stays at 0 or more and level 1 needs 0, so the loop below ends at level 1 at the latest.
    // Skills already learnt are kept.
    Exp = Clamp(Saturate(int64_t{Exp} - n), 0, MaxExp);
    // Levels past the ceiling share its experience, so they all go at once.
    while (Exp < ExpForLevel(Level))
        Level = std::min(Level, kLevelCeiling) - 1;
    FitHPAndSP();
}

void TZavgPlayerItem::LevelUp(int32_t levels, bool show) {
    // The hero lands exactly on the threshold: with 40 experience and a next level at 90, GainExp
    // receives 50. A level out of reach gives MaxExp + 1, which GainExp cuts to MaxExp.
    const int32_t target = ExpForLevel(Saturate(int64_t{Level} + levels));
    GainExp(Saturate(int64_t{target} - Exp), show);
}

void TZavgPlayerItem::LevelDown(int32_t levels) {
    // Experience falls to the start of the lower level, and progress within the old one is lost.
    // Below level 1 the target is 0.
    const int32_t target = ExpForLevel(Saturate(int64_t{Level} - levels));
    LoseExp(Saturate(int64_t{Exp} - target));
}

// ---------------------------------------------------------------- parameters

void TZavgPlayerItem::FitHPAndSP() {
    // Only ever lowers the values. A higher maximum does not heal, so gaining a level leaves HP
    // and SP where they were.
    HP = std::min(HP, MaxHP());
    SP = std::min(SP, MaxSP());
}

void TZavgPlayerItem::ChangeBonus(int32_t parameter, int32_t n) {
    // An unknown parameter changes nothing.
    if (parameter >= 0 && parameter < static_cast<int32_t>(StatBonus.size())) {
        int32_t& bonus = StatBonus[parameter];
        bonus =
            Clamp(Saturate(int64_t{bonus} + n), HeroStatLimits::BonusMin, HeroStatLimits::BonusMax);
    }
    FitHPAndSP();
}

void TZavgPlayerItem::LowerBonus(int32_t parameter, int32_t n) {
    // Negated in 64 bits, since the negative of INT_MIN does not fit an int32_t.
    ChangeBonus(parameter, Saturate(-int64_t{n}));
}

int32_t TZavgPlayerItem::StatTotal() const {
    return EffectiveAttack() + EffectiveDefense() + EffectiveSpirit() + EffectiveAgility();
}

std::string TZavgPlayerItem::SkillCommandName() const {
    const TZavPlayerItem& db = Db();
    return db.HasSkillCommandName ? db.SkillCommandName : DbVocabulary->CmdSkill;
}

// ---------------------------------------------------------------- equipment

int32_t TZavgPlayerItem::EquipmentAt(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? EquipmentSlots[slot] : 0;
}

uint8_t TZavgPlayerItem::SlotType(int32_t slot) const {
    // Item types 1..5 go into slots 0..4; the second hand of a hero with two
    // weapons takes a weapon.
    if (slot == kShieldSlot && TwoWeapons()) return 1;
    return static_cast<uint8_t>(slot + 1);
}

bool TZavgPlayerItem::CanEquip(int32_t slot, int32_t itemId) const {
    ASSERT_TRUE_OR_FAIL(slot >= 0 && slot < kSlots);
    // Emptying a slot is allowed to everyone, and 0 must not reach the database lookup below.
    if (itemId == 0) return true;
    if (itemId < 0 || itemId > DbItem->Count()) return false;
    const TZavItemItem& item = DbItem->ById(itemId);
    return item.UsableBy(Id) && item.ItemType == SlotType(slot);
}

// The slot passed in has just been filled and keeps its item. If either hand holds a two-handed
// weapon, the other hand is emptied. With one hand already free there is nothing to do.
void TZavgPlayerItem::FreeOtherHand(int32_t slot, bool toInventory) {
    if (slot != kWeaponSlot && slot != kShieldSlot) return;
    const uint16_t first = EquipmentSlots[kWeaponSlot], second = EquipmentSlots[kShieldSlot];
    if (first == 0 || second == 0) return;
    if (!DbItem->ById(first).IsTwoHandedWeapon() && !DbItem->ById(second).IsTwoHandedWeapon())
        return;
    const int32_t other = slot == kWeaponSlot ? kShieldSlot : kWeaponSlot;
    if (toInventory)
        Unequip(other);
    else
        EquipmentSlots[other] = 0;
}

// Writes the slot without asking CanEquip and without touching the inventory: the item replaced is
// not given back, nor is one displaced from the other hand.
void TZavgPlayerItem::SetEquipment(int32_t slot, int32_t itemId) {
    ASSERT_TRUE_OR_FAIL(slot >= 0 && slot < kSlots);
    EquipmentSlots[slot] = static_cast<uint16_t>(itemId);
    FreeOtherHand(slot, false);
}

void TZavgPlayerItem::Equip(int32_t slot, int32_t itemId) {
    if (slot < 0 || slot >= kSlots) return;
    const int32_t old = EquipmentSlots[slot];
    // Whether the party holds the item is not asked here, so the caller has to offer only items
    // from the inventory. Wearing the same item again exchanges nothing.
    if (CanEquip(slot, itemId) && itemId != old) {
        TZavgPartyInfo& party = *ZavgPartyInfo;
        party.AddItems(old, 1);
        EquipmentSlots[slot] = static_cast<uint16_t>(itemId);
        party.RemoveItems(itemId, 1);
    }
    // Returns the displaced item to the inventory, in keeping with the exchange above.
    FreeOtherHand(slot, true);
}

bool TZavgPlayerItem::IsEquipped(int32_t itemId) const {
    // For id 0 this tells whether any slot is empty.
    return std::find(EquipmentSlots.begin(), EquipmentSlots.end(), itemId) != EquipmentSlots.end();
}

bool TZavgPlayerItem::IsCandidate(int32_t slot, int32_t itemId) const {
    // The second hand of a hero with two weapons lists weapons (SlotType).
    const TZavItemItem& item = DbItem->ById(itemId);
    return item.UsableBy(Id) && item.ItemType == SlotType(slot);
}

int32_t TZavgPlayerItem::EquipCandidateCount(int32_t slot) const {
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    // Starts at 1 for the choice of wearing nothing. With 3 fitting items the count is 4:
    // EquipCandidate gives the items for 0 to 2 and the 0 of an empty slot for 3.
    int32_t count = 1;
    for (int32_t i = 0; i < party.InventoryCount(); ++i)
        if (IsCandidate(slot, party.InventoryItemAt(i))) ++count;
    return count;
}

int32_t TZavgPlayerItem::EquipCandidate(int32_t slot, int32_t n) const {
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    for (int32_t i = 0; i < party.InventoryCount(); ++i) {
        const int32_t itemId = party.InventoryItemAt(i);
        // The count goes down only for fitting items, because the second test is not reached for
        // the others.
        if (IsCandidate(slot, itemId) && n-- == 0) return itemId;
    }
    return 0;
}

int32_t TZavgPlayerItem::AttackAnimation() const {
    if (const TZavItemItem* item = ItemIn(EquipmentSlots[kWeaponSlot])) return item->AttackAnimation;
    // Without this test a shield in the second hand would supply the animation of an unarmed hero.
    if (TwoWeapons())
        if (const TZavItemItem* item = ItemIn(EquipmentSlots[kShieldSlot]))
            return item->AttackAnimation;
    return Db().UnarmedAnimation;
}

int32_t TZavgPlayerItem::SecondAttackAnimation() const {
    // With the first hand empty, AttackAnimation already shows the second weapon, so there is no
    // second animation.
    if (!TwoWeapons() || EquipmentSlots[kWeaponSlot] == 0) return 0;
    const TZavItemItem* item = ItemIn(EquipmentSlots[kShieldSlot]);
    return item ? item->AttackAnimation : 0;
}

// ---------------------------------------------------------------- skills

void TZavgPlayerItem::LearnSkill(int32_t skillId) {
    const auto id = static_cast<uint16_t>(skillId);
    // Keeps the list in ascending order without repeats: 5 goes into 3, 7, 9 at place 1, before
    // the first larger id.
    int32_t place = 0;
    for (; place < LearnedSkills.Entries(); ++place) {
        const uint16_t learnt = LearnedSkills.At(place);
        if (learnt == id) return;
        if (learnt > id) break;
    }
    LearnedSkills.Insert(place, id);
}

int32_t TZavgPlayerItem::SkillPlace(int32_t skillId) const {
    // Looks through the whole list and does not rely on its order.
    for (int32_t place = 0; place < LearnedSkills.Entries(); ++place)
        if (LearnedSkills.At(place) == skillId) return place;
    return -1;
}

void TZavgPlayerItem::ForgetSkill(int32_t skillId) {
    if (const int32_t place = SkillPlace(skillId); place >= 0) LearnedSkills.Erase(place);
}

bool TZavgPlayerItem::KnowsSkill(int32_t skillId) const {
    return SkillPlace(skillId) >= 0;
}

// ---------------------------------------------------------------- walking

void TZavgPlayerItem::StepConditionEffects() {
    // The step counter belongs to the party, so heroes with the same condition are hurt on the
    // same steps: a period of 4 acts on steps 4, 8 and 12. A period of 0 means no damage, and
    // testing it first avoids dividing by zero.
    const int32_t step = ZavgPartyInfo->StepCounter;
    for (int32_t id = 1; id <= DbStatus->Count(); ++id) {
        if (GetConditionTurns(id) <= 0) continue;
        const TZavStatusItem& condition = DbStatus->ById(id);
        if (condition.HPStepPeriod > 0 && step % condition.HPStepPeriod == 0) {
            LoseHP(condition.HPPointsPerStep, false);
            FlashForStepDamage();
        }
        if (condition.SPStepPeriod > 0 && step % condition.SPStepPeriod == 0) {
            LoseSP(condition.SPPointsPerStep);
            FlashForStepDamage();
        }
    }
}

// ---------------------------------------------------------------- the heroes

void TZavgPlayer::Reset() {
    // Database ids start at 1. Heroes that already exist go back to their database state as well.
    const int32_t heroes = DbPlayer->Count();
    for (int32_t i = 0; i < heroes; ++i)
        GetOrCreate(i + 1).Reset();
}

void TZavgPlayer::LoadFromStream(TByteReader& stream) {
    TCatalog::LoadFromStream(stream);
    // Heroes that the save lacks are created in their database state, while those it held keep
    // what was loaded.
    const int32_t heroes = DbPlayer->Count();
    for (int32_t id = 1; id <= heroes; ++id)
        GetOrCreate(id);
}

TZavgPlayerItem& TZavgPlayer::ByIndex(int32_t index) const {
    // The index is a position in the catalog, not a hero id. Negative ones are refused before the
    // lookup.
    if (index >= 0)
        if (TZavgPlayerItem* hero = ItemAt(index)) return *hero;
    throw Exception("Invalid Hero");
}

TZavgPlayerItem& TZavgPlayer::ById(int32_t id) const {
    if (TZavgPlayerItem* hero = FindById(id)) return *hero;
    throw Exception("Invalid Hero");
}
