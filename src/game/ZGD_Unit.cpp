/*
 * Holds the state of one fighter and works out stats, damage, skill effects and skill use from it.
 * Conditions are kept as turn counters and looked up whenever a result is needed, so a change to
 * them shows at once in stats, restrictions and usable skills. HP and the death condition must
 * agree: LoseHP, AddCondition and RemoveCondition keep them in step, and in battle the last two
 * also drop or replace a chosen action that no longer fits. Database ids start at 1 while the
 * stored arrays start at 0, and those arrays grow to the database's size when first used.
 */
#include "ZGD_Unit.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "HelperUtils.h"
#include "RunTime.h"
#include "ZD_Attrib.h"
#include "ZD_Skill.h"
#include "ZD_Vocabulary.h"
#include "ZGD_Party.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

namespace {

// Attribute types. Damage applies them in this order, and CanUseSkill ties a hero's physical
// skills to the weapon.
constexpr uint8_t kPhysical = 0;
constexpr uint8_t kMagical = 1;

// Condition restrictions.
constexpr uint8_t kCannotAct = 1;
// In battle, gaining either of these two restrictions makes AddCondition choose a new action.
constexpr uint8_t kAttacksRandomly = 2;
constexpr uint8_t kAttacksAllies = 3;

// Sums and products of stored values are taken in 64 bits and brought back
// into the 32-bit range, so that no database or save can overflow them.
int32_t Saturate(int64_t value) {
    // For example, 2147483647 + 1 comes back as 2147483647 instead of wrapping to a negative
    // number.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// The division drops the fraction toward zero: 33 at 50 percent gives 16.
int32_t ApplyRate(int32_t value, int32_t percent) {
    return Saturate(int64_t{value} * percent / 100);
}

// A table that is not loaded counts as empty, so loops from id 1 do not run and never touch the
// null pointer.
int32_t TableCount(const TCatalog* table) {
    return table ? table->Count() : 0;
}

bool InBattle() {
    return ZavgSystem->SceneRequest == snBattle;
}

// Scopes 0 and 1 aim at enemies; the menu accepts only 2 to 4.
bool EnemyScope(uint8_t scope) {
    return scope <= 1;
}

// A destination besides the escape target, which is item 0.
bool HasTeleportDestination() {
    return ZavgTeleport->Count() > 1;
}
bool HasEscapeTarget() {
    // The escape item exists even when no target was set, so its map id tells the two cases apart.
    return ZavgTeleport->EscapeTarget().MapId > 0;
}
bool PartyRidesVehicle() {
    return ZavgParty->InVehicle != 0;
}

// The highest damage rate, for the target's effective rank, among the
// attributes of one type that `carried` answers true for; none when it
// answers false for all of them.
template <class Carried>
std::optional<int32_t> HighestRate(uint8_t type, Carried carried, const TZavgUnitItem& target) {
    // Empty differs from a rate of 0: with no matching attribute the value stays as it is, while a
    // rate of 0 turns it into 0.
    std::optional<int32_t> highest;
    for (int32_t id = 1; id <= TableCount(DbAttrib); ++id) {
        const TZavAttribItem& attribute = DbAttrib->ById(id);
        if (attribute.AttributeType != type || !carried(id)) continue;
        const int32_t rate = attribute.Rate(target.EffectiveAttributeRank(id));
        // Rates of one type do not add up: with 50 and 150 percent, only 150 counts.
        if (!highest || rate > *highest) highest = rate;
    }
    return highest;
}

// Physical rates first, then magical ones on the result.
template <class Carried>
int32_t ApplyAttributeRates(int32_t value, Carried carried, const TZavgUnitItem& target) {
    // A value of 80 with a physical rate of 150 and a magical rate of 50 becomes 120, then 60.
    for (uint8_t type : {kPhysical, kMagical})
        if (const auto rate = HighestRate(type, carried, target)) value = ApplyRate(value, *rate);
    return value;
}

} // namespace

// ---------------------------------------------------------------- TWordTable

void TWordTable::Describe(TCatalogFields& fields, int32_t countChunk, const char* countName,
                          const char* blockName, LeftOutWhen countDefault) {
    fields.Int(countChunk, countName, Count, 0, countDefault);
    // Two bytes per entry, multiplied in 64 bits so that a large count cannot overflow.
    fields.Block(countChunk + 1, blockName, Bytes, int64_t{Count} * 2);
}

// The stored count and the block can disagree, and the smaller decides what may be read. A count
// of 10 with 12 bytes gives 6 entries; a negative count gives none.
int32_t TWordTable::Entries() const {
    return static_cast<int32_t>(
        std::min<int64_t>(std::max(Count, 0), static_cast<int64_t>(Bytes.size() / 2)));
}

uint16_t TWordTable::At(int32_t index) const {
    if (index < 0 || index >= Entries()) return 0;
    // The low byte comes first: bytes 0x34, 0x12 read as 0x1234.
    return static_cast<uint16_t>(Bytes[2 * index] | Bytes[2 * index + 1] << 8);
}

void TWordTable::Set(int32_t index, uint16_t value) {
    // Writing outside the table is ignored and does not grow it, so callers must resize first.
    if (index < 0 || index >= Entries()) return;
    Bytes[2 * index] = static_cast<uint8_t>(value);
    Bytes[2 * index + 1] = static_cast<uint8_t>(value >> 8);
}

void TWordTable::Resize(int32_t count, uint16_t fill) {
    count = std::max(count, 0);
    // An entry the count held but a short block lacked is new here too.
    Bytes.resize(2 * static_cast<size_t>(std::min(Entries(), count)));
    // With a count of 5 but only 6 bytes, resizing to 5 keeps 3 entries and adds 2 with the fill
    // value.
    for (int32_t i = static_cast<int32_t>(Bytes.size() / 2); i < count; ++i) {
        Bytes.push_back(static_cast<uint8_t>(fill));
        Bytes.push_back(static_cast<uint8_t>(fill >> 8));
    }
    Count = count;
}

void TWordTable::Insert(int32_t index, uint16_t value) {
    const int32_t entries = Entries();
    // An index past the end appends. The block is then cut to whole, counted entries, so count and
    // bytes agree afterwards even if they did not before.
    index = std::clamp(index, 0, entries);
    Bytes.resize(2 * static_cast<size_t>(entries));
    const uint8_t word[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    Bytes.insert(Bytes.begin() + 2 * index, word, word + 2);
    Count = entries + 1;
}

void TWordTable::Erase(int32_t index) {
    const int32_t entries = Entries();
    if (index < 0 || index >= entries) return;
    // Drops bytes beyond the counted entries first, so that the new count matches the block
    // exactly.
    Bytes.resize(2 * static_cast<size_t>(entries));
    Bytes.erase(Bytes.begin() + 2 * index, Bytes.begin() + 2 * index + 2);
    Count = entries - 1;
}

// ---------------------------------------------------------------- the action

void TZavgUnitActItem::Reset() {
    ActionKind = akNone;
    BasicActionType = 0;
    SkillId = 0;
    TransformMonsterId = 0;
    ItemId = 0;
    SkillListTopRow = 0;
    SwitchOnId = 0;
    SwitchOffId = 0;
    TargetKind = tkNone;
    TargetIndex = 0;
}

// ---------------------------------------------------------------- life cycle

TZavgUnitItem::TZavgUnitItem(int32_t id)
    : TCatalogItem(id), Action(std::make_unique<TZavgUnitActItem>()) {
    // The action must already exist, since Reset clears it. During construction this call reaches
    // this class's Reset, even when a derived object is being built.
    Reset();
}

void TZavgUnitItem::Describe(TCatalogFields&) {}

void TZavgUnitItem::Reset() {
    TCatalogItem::Reset();
    Present = 1;
    Action->Reset();
    HP = 0;
    SP = 0;
    BattleModifier.fill(0);
    Initiative = 0;
    // Empty stands for no shifts: the array is filled with neutral entries at the next use.
    AttributeShift.clear();
    ConditionTurns.Count = 0;
    ConditionTurns.Bytes.clear();
    Charged = 0;
}

void TZavgUnitItem::EndBattle() {
    Action->Reset();
    BattleModifier.fill(0);
    AttributeShift.clear();
    Charged = 0;
    for (int32_t id = 1; id <= TableCount(DbStatus); ++id) {
        if (!Holds(id)) continue;
        const TZavStatusItem& condition = DbStatus->ById(id);
        // Only a persistent condition with no chance of recovery outlasts the battle. Going
        // through RemoveCondition also brings a fighter back to at least 1 HP if death is among
        // those removed.
        if (condition.Persistent == 0 || condition.RecoveryChance > 0) RemoveCondition(id);
    }
}

void TZavgUnitItem::FullRecovery() {
    // Counters are cleared directly, without RemoveCondition's effects on the action. Death is
    // cleared as well, and HP is filled afterwards, so this also revives.
    for (int32_t id = 1; id <= TableCount(DbStatus); ++id)
        SetConditionTurns(id, 0);
    HP = MaxHP();
    SP = MaxSP();
}

// ---------------------------------------------------------------- HP and SP

int32_t TZavgUnitItem::GainHP(int32_t n) {
    // The dead cannot be healed: the death condition has to be removed first, which gives back 1
    // HP.
    if (HP == 0) return 0;
    const int32_t old = HP;
    // The lower bound of 1 means a negative gain cannot kill. The result is the real change: 90 HP
    // of 100 with a gain of 30 returns 10.
    HP = Clamp(Saturate(int64_t{HP} + n), 1, MaxHP());
    return Saturate(int64_t{HP} - old);
}

// Returns the HP really lost. With 30 HP and a loss of 50, a deadly hit returns 30; one that may
// not kill leaves 1 HP and returns 29.
int32_t TZavgUnitItem::LoseHP(int32_t n, bool mayKill) {
    if (HP == 0) return 0;
    const int32_t old = HP;
    HP = Clamp(Saturate(int64_t{HP} - n), 0, MaxHP());
    if (HP == 0) {
        if (mayKill)
            AddCondition(DeathCondition);
        else
            HP = 1;
    }
    return Saturate(int64_t{old} - HP);
}

// Unlike HP, SP may be 0 and still rise, and no condition is tied to it.
int32_t TZavgUnitItem::GainSP(int32_t n) {
    const int32_t old = SP;
    SP = Clamp(Saturate(int64_t{SP} + n), 0, MaxSP());
    return Saturate(int64_t{SP} - old);
}

int32_t TZavgUnitItem::LoseSP(int32_t n) {
    const int32_t old = SP;
    SP = Clamp(Saturate(int64_t{SP} - n), 0, MaxSP());
    return Saturate(int64_t{old} - SP);
}

int32_t TZavgUnitItem::HPColor() const {
    if (HP == 0) return 5;
    // The quarter is rounded down: with a maximum of 99, HP of 24 is low and 25 is not.
    return HP <= MaxHP() / 4 ? 4 : 0;
}

int32_t TZavgUnitItem::SPColor() const {
    const int32_t maxSP = MaxSP();
    // A fighter with no SP at all keeps the normal color, though 0 would pass the quarter test.
    return maxSP > 0 && SP <= maxSP / 4 ? 4 : 0;
}

// ---------------------------------------------------------------- stats

int32_t TZavgUnitItem::BaseOf(int32_t stat) const {
    switch (stat) {
    case kAttack:
        return BaseAttack();
    case kDefense:
        return BaseDefense();
    case kSpirit:
        return BaseSpirit();
    default:
        return BaseAgility();
    }
}

int32_t TZavgUnitItem::RaiseModifier(int32_t stat, int32_t n) {
    // Also guards the array index below, which counts from kAttack.
    if (stat < kAttack || stat > kAgility) return 0;
    const int32_t base = BaseOf(stat);
    int32_t& modifier = BattleModifier[stat - kAttack];
    const int32_t old = modifier;
    // The bounds keep base plus modifier between about half and double the base: a base of 50
    // allows -25 to 50.
    modifier = Clamp(Saturate(int64_t{modifier} + n), -(base / 2), base);
    return Saturate(int64_t{modifier} - old);
}

// Raises by the negated amount and flips the sign of the result. With a base of 50 and no
// modifier, lowering by 40 stops at -25 and returns 25.
int32_t TZavgUnitItem::LowerModifier(int32_t stat, int32_t n) {
    return Saturate(-int64_t{RaiseModifier(stat, Saturate(-int64_t{n}))});
}

// The member pointer names the condition flag that halves this stat, so one loop serves all four.
// The first match returns, so several such conditions halve only once. The stat must be one of the
// four, as it is not checked here. The limits apply before halving: 125 becomes 62.
int32_t TZavgUnitItem::Effective(int32_t stat, uint8_t TZavStatusItem::*halves) const {
    const int32_t value = Clamp(Saturate(int64_t{BaseOf(stat)} + BattleModifier[stat - kAttack]),
                                BattleStatLimit::Min, BattleStatLimit::Max);
    for (int32_t id = 1; id <= TableCount(DbStatus); ++id)
        if (Holds(id) && DbStatus->ById(id).*halves != 0) return value / 2;
    return value;
}

int32_t TZavgUnitItem::EffectiveAttack() const {
    return Effective(kAttack, &TZavStatusItem::HalveAttack);
}
int32_t TZavgUnitItem::EffectiveDefense() const {
    return Effective(kDefense, &TZavStatusItem::HalveDefense);
}
int32_t TZavgUnitItem::EffectiveSpirit() const {
    return Effective(kSpirit, &TZavStatusItem::HalveSpirit);
}
int32_t TZavgUnitItem::EffectiveAgility() const {
    return Effective(kAgility, &TZavStatusItem::HalveAgility);
}

// ---------------------------------------------------------------- attributes

void TZavgUnitItem::GrowAttributeShifts() const {
    // Runs before each read or write by id, so units made before the table was known still fit it.
    // It never shrinks the array.
    const auto count = static_cast<size_t>(TableCount(DbAttrib));
    // Entry 1 is a shift of 0.
    if (AttributeShift.size() < count) AttributeShift.resize(count, 1);
}

int32_t TZavgUnitItem::GetAttributeShift(int32_t attributeId) const {
    GrowAttributeShifts();
    if (attributeId < 1 || static_cast<size_t>(attributeId) > AttributeShift.size()) return 0;
    // Shifts are stored one higher to fit an unsigned entry: -1, 0 and 1 are kept as 0, 1 and 2.
    return AttributeShift[attributeId - 1] - 1;
}

void TZavgUnitItem::SetAttributeShift(int32_t attributeId, int32_t shift) {
    GrowAttributeShifts();
    if (attributeId < 1 || static_cast<size_t>(attributeId) > AttributeShift.size()) return;
    AttributeShift[attributeId - 1] = static_cast<uint16_t>(shift + 1);
}

// Unlike the growth on use, this can also cut entries off.
void TZavgUnitItem::ResizeAttributeShifts(int32_t count) {
    AttributeShift.resize(static_cast<size_t>(std::max(count, 0)), 1);
}

int32_t TZavgUnitItem::EffectiveAttributeRank(int32_t attributeId) const {
    return AttributeRank(attributeId) + GetAttributeShift(attributeId);
}

// Returns whether the shift moved. It goes one step at a time and stops at -1, so a raised
// attribute needs two calls to get there. The rank tested is the unit's own, without the shift.
bool TZavgUnitItem::ShiftAttributeDown(int32_t attributeId) {
    const int32_t shift = GetAttributeShift(attributeId);
    if (AttributeRank(attributeId) < 1 || shift == -1) return false;
    SetAttributeShift(attributeId, shift - 1);
    return true;
}

bool TZavgUnitItem::ShiftAttributeUp(int32_t attributeId) {
    const int32_t shift = GetAttributeShift(attributeId);
    // The mirror of ShiftAttributeDown: a unit's own rank of 4 or more cannot be raised, and the
    // shift stops at 1.
    if (AttributeRank(attributeId) > 3 || shift == 1) return false;
    SetAttributeShift(attributeId, shift + 1);
    return true;
}

// ---------------------------------------------------------------- conditions

void TZavgUnitItem::GrowConditions() const {
    const int32_t count = TableCount(DbStatus);
    // The count is compared, not the block's length. Resize then fills in whatever a short block
    // lacks.
    if (ConditionTurns.Count < count) ConditionTurns.Resize(count, 0);
}

int32_t TZavgUnitItem::GetConditionTurns(int32_t conditionId) const {
    GrowConditions();
    // Id 0 becomes index -1, which reads as 0 turns.
    return ConditionTurns.At(conditionId - 1);
}

void TZavgUnitItem::SetConditionTurns(int32_t conditionId, int32_t turns) {
    GrowConditions();
    ConditionTurns.Set(conditionId - 1, static_cast<uint16_t>(turns));
}

void TZavgUnitItem::ResizeConditions(int32_t count) {
    ConditionTurns.Resize(count, 0);
}

void TZavgUnitItem::AddCondition(int32_t conditionId) {
    // A condition already held starts again at 1 turn.
    SetConditionTurns(conditionId, 1);
    if (conditionId == DeathCondition) HP = 0;

    // A condition far above others pushes them out, the new one included.
    const int32_t count = TableCount(DbStatus);
    // The new condition is already counted here, so it can set the top priority itself.
    int32_t top = 0;
    for (int32_t id = 1; id <= count; ++id)
        if (Holds(id)) top = std::max(top, DbStatus->ById(id).ConditionPriority);
    // With a top priority of 60, conditions at 50 or less go and 51 stays.
    for (int32_t id = 1; id <= count; ++id)
        if (Holds(id) && DbStatus->ById(id).ConditionPriority <= top - 10) RemoveCondition(id);

    // Outside battle there is no chosen action to correct.
    if (!InBattle()) return;
    // The turn's chosen action may no longer fit the fighter.
    if ((AttacksRandomly() || AttacksAllies()) && Action->ActionKind != akChoose) {
        // A charge belonged to the action being replaced. The checks below still apply to the new
        // choice.
        Charged = 0;
        ChooseAction();
    }
    // Tested after the forced attack, so being unable to act wins when both are held.
    if (!CanAct()) {
        Charged = 0;
        Action->ActionKind = akNone;
    }
    // The new condition may limit skills by weight, so a skill chosen earlier this turn can become
    // unusable.
    if (Action->ActionKind == akSkill && !CanUseSkill(Action->SkillId)) {
        Charged = 0;
        Action->ActionKind = akNone;
    }
    // Tested last, after death may have been pushed out above, so only a fighter still at 0 HP
    // loses its battle changes.
    if (HP == 0) {
        BattleModifier.fill(0);
        AttributeShift.clear();
        Charged = 0;
    }
}

void TZavgUnitItem::RemoveCondition(int32_t conditionId) {
    // Both answers are taken before the counter is cleared, to be compared afterwards. If another
    // held condition forces the same attack, nothing has changed and the action stays.
    const bool attackedRandomly = AttacksRandomly();
    const bool attackedAllies = AttacksAllies();
    SetConditionTurns(conditionId, 0);
    // Lifts 0 HP to 1 and leaves a higher value alone.
    if (conditionId == DeathCondition) HP = std::max(HP, 1);
    // A forced attack ends with the condition that forced it.
    if (InBattle() &&
        ((attackedRandomly && !AttacksRandomly()) || (attackedAllies && !AttacksAllies())))
        Action->ActionKind = akNone;
}

int32_t TZavgUnitItem::TopCondition() const {
    int32_t top = 0;
    int32_t topPriority = 0;
    for (int32_t id = 1; id <= TableCount(DbStatus); ++id) {
        if (!Holds(id)) continue;
        const int32_t priority = DbStatus->ById(id).ConditionPriority;
        // On equal priority the higher id wins: ids 3 and 7, both at 40, give 7. Starting from 0
        // also lets a condition of priority 0 be the top one. A result of 0 means none was found.
        if (priority >= topPriority) {
            top = id;
            topPriority = priority;
        }
    }
    return top;
}

std::string TZavgUnitItem::TopConditionName() const {
    const int32_t top = TopCondition();
    return top ? DbStatus->ById(top).Name : DbVocabulary->TermNormal;
}

int32_t TZavgUnitItem::TopConditionColor() const {
    const int32_t top = TopCondition();
    return top ? DbStatus->ById(top).Color : 0;
}

int32_t TZavgUnitItem::HitRateFactor() const {
    // The lowest rate counts, not the product: 50 and 80 give 50. Starting at 100, conditions can
    // lower the hit rate but not raise it.
    int32_t factor = 100;
    for (int32_t id = 1; id <= TableCount(DbStatus); ++id)
        if (Holds(id)) factor = std::min(factor, DbStatus->ById(id).HitRate);
    return factor;
}

bool TZavgUnitItem::HeldRestriction(uint8_t restriction) const {
    for (int32_t id = 1; id <= TableCount(DbStatus); ++id)
        if (Holds(id) && DbStatus->ById(id).Restriction == restriction) return true;
    return false;
}

bool TZavgUnitItem::CanAct() const {
    return !HeldRestriction(kCannotAct);
}
bool TZavgUnitItem::AttacksRandomly() const {
    return HeldRestriction(kAttacksRandomly);
}
bool TZavgUnitItem::AttacksAllies() const {
    return HeldRestriction(kAttacksAllies);
}

// Narrower than being unable to act: a condition that may wear off by chance does not count.
bool TZavgUnitItem::IsIncapacitated() const {
    for (int32_t id = 1; id <= TableCount(DbStatus); ++id) {
        if (!Holds(id)) continue;
        const TZavStatusItem& condition = DbStatus->ById(id);
        if (condition.Restriction == kCannotAct && condition.RecoveryChance == 0) return true;
    }
    return false;
}

// ---------------------------------------------------------------- battle formulas

void TZavgUnitItem::RollInitiative() {
    const int32_t agility = EffectiveAgility();
    // Agility of 40 passes 13 to Random; the added 3 keeps the argument above 0 for low agility.
    Initiative = agility + Random(agility / 4 + 3);
    // The bonus depends on the action, so it must be chosen before the roll. Only a plain attack
    // gets it, not a skill or item.
    if (ActsFirst() && Action->ActionKind == akBasic && Action->BasicActionType == baAttack)
        Initiative += 9999;
}

int32_t TZavgUnitItem::AttackDamage(const TZavgUnitItem& target) const {
    // Attack 100 against defense 80 gives 50 - 20 = 30. A strong defense stops at 0, so an attack
    // cannot heal.
    const int32_t damage = std::max(0, EffectiveAttack() / 2 - target.EffectiveDefense() / 4);
    return ApplyAttributeRates(
        damage, [this](int32_t id) { return WeaponHasAttribute(id); }, target);
}

// With a base effect of 20, attack 100 at weight 10 and spirit 80 at weight 5, the sum is 20 + 50
// + 10 = 80.
int32_t TZavgUnitItem::SkillEffect(int32_t skillId, const TZavgUnitItem& target) const {
    const TZavSkillItem& skill = DbSkill->ById(skillId);
    // Each product is divided on its own.
    int64_t amount = int64_t{skill.BaseEffect} +
                     int64_t{EffectiveAttack()} * skill.AttackWeight / 20 +
                     int64_t{EffectiveSpirit()} * skill.SpiritWeight / 40;
    // The target's stats count half as much as the user's. In that example, defense 60 and spirit
    // 40 take off 15 and 2, leaving 63. Friendly skills are not reduced.
    if (EnemyScope(skill.Scope) && !skill.IgnoreDefense)
        amount = amount - int64_t{target.EffectiveDefense()} * skill.AttackWeight / 40 -
                 int64_t{target.EffectiveSpirit()} * skill.SpiritWeight / 80;
    // Floored before the rates and the variance, so these work on a value of at least 0.
    int32_t value = Saturate(std::max<int64_t>(amount, 0));
    value = ApplyAttributeRates(
        value, [&skill](int32_t id) { return skill.AttributeFlag(id) != 0; }, target);

    if (skill.Variance >= 1) {
        // A value of 63 with variance 4 has a spread of 25. The minimum of 1 gives even small
        // values some variation.
        const int32_t spread = std::max(1, Saturate(int64_t{value} * skill.Variance / 10));
        const int32_t r = Random(Saturate(int64_t{spread} + 1));
        // Taking off half the spread centers the result on the value: with a spread of 25, an r of
        // 0 turns 63 into 51.
        value = Saturate(int64_t{value} + r - spread / 2);
    }
    return value;
}

// Asked of the target, not the user. It looks at what the skill can affect, not at amounts, so a
// healing skill counts even at full HP.
bool TZavgUnitItem::WouldBenefit(int32_t skillId) const {
    const TZavSkillItem& skill = DbSkill->ById(skillId);
    if (skill.SkillType == stSwitch) return true;
    if (skill.SkillType != stNormal) return false;
    if (EnemyScope(skill.Scope)) return IsAlive();
    // For the dead, only a skill that flags the death condition is of use, whatever else it does.
    if (!IsAlive()) return skill.ConditionFlag(DeathCondition) != 0;

    if (skill.AffectsHP || skill.AffectsSP || skill.AffectsAttack || skill.AffectsDefense ||
        skill.AffectsSpirit || skill.AffectsAgility)
        return true;
    // A friendly skill that only flags conditions helps only if one of them is held.
    for (int32_t id = 1; id <= TableCount(DbStatus); ++id)
        if (Holds(id) && skill.ConditionFlag(id)) return true;
    if (skill.AffectsResistance)
        for (int32_t id = 1; id <= TableCount(DbAttrib); ++id)
            if (skill.AttributeFlag(id)) return true;
    return false;
}

// Cost, condition limits and weapon are checked in any scene, and the scene has the last word.
// AddCondition relies on this to cancel a chosen skill.
bool TZavgUnitItem::CanUseSkill(int32_t skillId) const {
    if (skillId == 0) return false;
    const TZavSkillItem& skill = DbSkill->ById(skillId);

    // Half the cost is rounded up, so 7 becomes 4 and a cost of 1 stays 1.
    const int32_t cost = HalfSPCost() ? Saturate(int64_t{skill.SPCost} + 1) / 2 : skill.SPCost;
    if (cost > SP) return false;

    // With no limiting condition, weights up to 10 pass. Of several limits the lowest applies.
    int32_t attackLimit = 11;
    int32_t spiritLimit = 11;
    for (int32_t id = 1; id <= TableCount(DbStatus); ++id) {
        if (!Holds(id)) continue;
        const TZavStatusItem& condition = DbStatus->ById(id);
        if (condition.LimitAttackSkills)
            attackLimit = std::min(attackLimit, condition.AttackSkillLimit);
        if (condition.LimitSpiritSkills)
            spiritLimit = std::min(spiritLimit, condition.SpiritSkillLimit);
    }
    // The limit itself is already too much: a limit of 3 allows weight 2 and refuses 3.
    if (skill.AttackWeight >= attackLimit || skill.SpiritWeight >= spiritLimit) return false;

    // A skill of a weapon's kind needs a weapon of that kind.
    if (IsHero() && !skill.AffectsResistance)
        for (int32_t id = 1; id <= TableCount(DbAttrib); ++id)
            if (skill.AttributeFlag(id) && DbAttrib->ById(id).AttributeType == kPhysical &&
                !WeaponHasAttribute(id))
                return false;

    switch (ZavgSystem->SceneRequest) {
    case snMenu:
        switch (skill.SkillType) {
        case stTeleport:
            return ZavgSystem->AllowTeleport && HasTeleportDestination() && !PartyRidesVehicle();
        case stEscape:
            return ZavgSystem->AllowEscape && HasEscapeTarget() && !PartyRidesVehicle();
        case stSwitch:
            return skill.UsableOnField != 0;
        case stNormal: {
            // In the menu there are no enemies to aim at, so only scopes 2 to 4 remain.
            if (EnemyScope(skill.Scope) || skill.Scope > 4) return false;
            // A skill touching neither HP nor SP must flag at least one persistent condition to be
            // usable from the menu.
            if (skill.AffectsHP || skill.AffectsSP) return true;
            for (int32_t id = 1; id <= TableCount(DbStatus); ++id)
                if (skill.ConditionFlag(id) && DbStatus->ById(id).Persistent == 1) return true;
            return false;
        }
        default:
            return false;
        }
    case snBattle:
        // Teleport and escape skills are refused in battle. Whether a target would gain anything
        // is left to WouldBenefit.
        return skill.SkillType == stNormal ||
               (skill.SkillType == stSwitch && skill.UsableInBattle);
    default:
        return false;
    }
}
