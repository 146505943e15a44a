/*
 * Keeps the party record of a running game: members, inventory, gold, timer and counters, with
 * additions and removals held to the party's limits. The inventory lives in three parallel tables,
 * so entries enter and leave through one insert and one erase helper that touch all three. Loading
 * reads the raw fields first, then settles members and inventory, and only then draws the faces,
 * which depend on the settled members. Heroes are held by id alone and looked up in ZavgPlayer
 * whenever their values are needed. Whether an item is usable is worked out from the item and
 * skill databases together with the current scene.
 */
#include "ZGD_PartyInfo.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Exception.h"
#include "GR_System.h"
#include "ZD_Item.h"
#include "ZD_Skill.h"
#include "ZD_System.h"
#include "ZGD_Party.h"
#include "ZGD_Player.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

TSingleton<TZavgPartyInfo> ZavgPartyInfo;

namespace {

// Item types that may be used.
constexpr uint8_t kMedicine = 6;
constexpr uint8_t kSkillBook = 7;
constexpr uint8_t kSeed = 8;
constexpr uint8_t kSkillItem = 9;
constexpr uint8_t kSwitchItem = 10;

// Skill types.
constexpr uint8_t kNormalSkill = 0;
constexpr uint8_t kTeleportSkill = 1;
constexpr uint8_t kEscapeSkill = 2;
constexpr uint8_t kSwitchSkill = 3;

// Skill scopes on the party's side: the user, one hero, all heroes.
bool AllyScope(uint8_t scope) {
    return scope >= 2 && scope <= 4;
}

// Takes 64 bits so that callers can add or subtract two 32-bit values before the limits apply:
// 999999 + 2147483647 would overflow an int32_t.
int32_t ClampTo(int64_t value, int32_t min, int32_t max) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, min, max));
}

// A stored counter wraps like the 32-bit value it is.
void Increment(int32_t& counter) {
    // The detour through unsigned avoids signed overflow, which is undefined: 2147483647 becomes
    // -2147483648.
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1);
}

// Some byte of the per-condition table is set, within the bytes it holds.
bool AnyConditionSet(const TIdByteTable& table) {
    // A negative Count reads as 0 and one larger than the block is cut to its size, so the end
    // iterator below stays inside Bytes.
    const size_t entries =
        std::min<size_t>(static_cast<size_t>(std::max(table.Count, 0)), table.Bytes.size());
    return std::any_of(table.Bytes.begin(), table.Bytes.begin() + static_cast<ptrdiff_t>(entries),
                       [](uint8_t flag) { return flag != 0; });
}

bool PartyFlies() {
    return ZavgParty->Flying != 0;
}

// A skill item in the menu, by its skill.
bool SkillItemUsableInMenu(const TZavgPartyInfo& party, const TZavItemItem& item) {
    const TZavSkillItem& skill = DbSkill->ById(item.SkillId);
    switch (skill.SkillType) {
    case kTeleportSkill:
        // A destination besides the escape target, which is entry 0.
        return ZavgSystem->AllowTeleport != 0 && ZavgTeleport->Count() > 1 && !PartyFlies();
    case kEscapeSkill:
        // A map id of 0 or less means there is no escape target.
        return ZavgSystem->AllowEscape != 0 && ZavgTeleport->EscapeTarget().MapId > 0 &&
               !PartyFlies();
    case kSwitchSkill:
        return skill.UsableOnField != 0;
    case kNormalSkill: {
        if (!AllyScope(skill.Scope)) return false;
        // One and the same hero must be allowed to use the item and be able to act; two heroes who
        // each meet one half do not count. An empty party leaves this false.
        bool someoneActs = false;
        for (int32_t i = 0; i < party.MemberCount() && !someoneActs; ++i) {
            const TZavgPlayerItem& hero = *party.Member(i);
            someoneActs = item.UsableBy(hero.Id) != 0 && hero.CanAct();
        }
        // A skill that touches no condition, HP or SP would change nothing from the menu, so it is
        // refused even when someone could act.
        return someoneActs &&
               (AnyConditionSet(skill.ConditionFlags) || skill.AffectsHP || skill.AffectsSP);
    }
    default:
        return false;
    }
}

bool UsableInMenu(const TZavgPartyInfo& party, const TZavItemItem& item) {
    switch (item.ItemType) {
    case kMedicine:
    case kSkillBook:
    case kSeed:
        return true;
    case kSwitchItem:
        return item.SwitchOnField != 0;
    case kSkillItem:
        return SkillItemUsableInMenu(party, item);
    default:
        return false;
    }
}

// Skill books and seeds fall through to the default here, although the menu accepts them without
// further checks.
bool UsableInBattle(const TZavItemItem& item) {
    switch (item.ItemType) {
    case kMedicine:
        return item.MenuOnly == 0;
    case kSwitchItem:
        return item.SwitchInBattle != 0;
    case kSkillItem: {
        const TZavSkillItem& skill = DbSkill->ById(item.SkillId);
        // A normal skill passes whatever its scope, unlike in the menu, while teleport and escape
        // skills are refused.
        return skill.SkillType == kNormalSkill ||
               (skill.SkillType == kSwitchSkill && skill.UsableInBattle != 0);
    }
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------- the record

TZavgPartyInfo::TZavgPartyInfo() {
    // The sheets get their size before Reset, because Reset adds the initial members and AddMember
    // draws their faces at once. Reset also reads DbSystem and ZavgPlayer, so both must exist
    // before this record is created.
    for (TOrvaneSheet& sheet : faceSheets_) {
        sheet.SetSize(kFaceSize, kFaceSize);
        sheet.Transparent = true;
    }
    Reset();
}

void TZavgPartyInfo::Describe(TCatalogFields& fields) {
    members_.Describe(fields, 1, "MemberCount", "Members", AlwaysWritten);
    inventoryIds_.Describe(fields, 11, "InventoryCount", "Inventory.ItemIds", AlwaysWritten);
    // The two byte blocks carry no count of their own but share that of the ids, which is one
    // reason the three tables must stay equally long.
    fields.Block(13, "Inventory.Quantities", inventoryQuantities_, inventoryIds_.Count);
    fields.Block(14, "Inventory.UseCounters", inventoryUses_, inventoryIds_.Count);
    fields.Int(21, "Gold", Gold, 0);
    fields.Int(23, "PartyTimer.Frames", PartyTimer.Frames, 0);
    fields.Bool(24, "PartyTimer.Running", PartyTimer.Running, 0);
    fields.Bool(25, "PartyTimer.Visible", PartyTimer.Visible, 0);
    fields.Bool(26, "PartyTimer.InBattle", PartyTimer.InBattle, 0);
    fields.Int(32, "BattleStatistics.Battles", BattleStatistics.Battles, 0);
    fields.Int(33, "BattleStatistics.Defeats", BattleStatistics.Defeats, 0);
    fields.Int(34, "BattleStatistics.Escapes", BattleStatistics.Escapes, 0);
    fields.Int(41, "TurnCounter", TurnCounter, 0);
    fields.Int(42, "StepCounter", StepCounter, 0);
}

void TZavgPartyInfo::Reset() {
    TCatalogBaseItem::Reset();
    // Victories is absent from Describe, so it has to be cleared by hand.
    BattleStatistics.Victories = 0;
    // An id takes two bytes, and the smaller of count and block wins: a count of 4 over 6 bytes
    // gives 3 entries.
    const TZavSystem& db = *DbSystem;
    // Past the stored entries every position reads 0, and past four members
    // nobody more is taken: either ends the walk.
    const int64_t stored = std::min<int64_t>(db.PartyCount, db.PartyMembers.size() / 2);
    const int32_t heroes = ZavgPlayer->Count();
    // The limit is on members taken, not entries read, because skipped and repeated ids use up no
    // place: with enough heroes, 1, 1, 2, 3, 5 gives the party 1, 2, 3, 5.
    for (int32_t i = 0; i < stored && MemberCount() < MaxPartyMembers; ++i) {
        const int32_t id = db.PartyMember(i);
        // Ids past the last hero are left out here because AddMember would fail on them.
        if (id <= heroes) AddMember(id);
    }
}

void TZavgPartyInfo::LoadFromStream(TByteReader& stream) {
    TCatalogBaseItem::LoadFromStream(stream);
    SettleMembers();
    SettleInventory();
    Gold = std::clamp(Gold, 0, MaxGold);
    PartyTimer.Frames = std::clamp(PartyTimer.Frames, 0, MaxTimerFrames);
    // All four places are visited; RebuildFaceSheet returns at once for those without a member.
    for (int32_t index = 0; index < MaxPartyMembers; ++index)
        RebuildFaceSheet(index);
    // The party character shows the loaded leader.
    ZavgParty->RefreshGraphic();
}

void TZavgPartyInfo::SettleMembers() {
    // The first occurrence of an id decides its place: 3, 3, 7, 1, 9, 2 settles to 3, 7, 1, 9.
    std::vector<uint16_t> kept;
    for (int32_t i = 0; i < members_.Entries() && kept.size() < size_t{MaxPartyMembers}; ++i) {
        const uint16_t id = members_.At(i);
        if (std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(id);
    }
    // Emptying and refilling the table makes its count and its block agree again.
    members_ = {};
    for (const uint16_t id : kept)
        members_.Insert(members_.Count, id);
}

void TZavgPartyInfo::SettleInventory() {
    // The shortest of the three tables sets the bound, so each index read below exists in all of
    // them.
    const size_t stored = std::min({static_cast<size_t>(inventoryIds_.Entries()),
                                    inventoryQuantities_.size(), inventoryUses_.size()});
    std::vector<TInventoryEntry> entries;
    entries.reserve(stored);
    for (size_t i = 0; i < stored; ++i) {
        const TInventoryEntry entry{inventoryIds_.At(static_cast<int32_t>(i)),
                                    inventoryQuantities_[i], inventoryUses_[i]};
        // Dropped before the merge, so that an entry of quantity 0 cannot come first among equal
        // ids and pass on its use counter.
        if (entry.ItemId != 0 && entry.Quantity != 0) entries.push_back(entry);
    }
    // The sort must be stable: among equal ids the entry stored first has to stay in front, as its
    // use counter is the one that survives.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.ItemId < b.ItemId; });
    std::vector<TInventoryEntry> settled;
    for (const TInventoryEntry& entry : entries) {
        if (!settled.empty() && settled.back().ItemId == entry.ItemId) {
            uint8_t& quantity = settled.back().Quantity;
            // The sum is formed as int, since a byte could wrap: 60 + 50 gives 110 and is stored
            // as 99.
            quantity = static_cast<uint8_t>(std::min(MaxItemQuantity, quantity + entry.Quantity));
            continue;
        }
        // A stored byte can hold up to 255, so the first entry of an id needs the limit as well.
        settled.push_back(entry);
        settled.back().Quantity =
            static_cast<uint8_t>(std::min<int32_t>(entry.Quantity, MaxItemQuantity));
    }
    inventoryIds_ = {};
    inventoryQuantities_.clear();
    inventoryUses_.clear();
    // The settled entries are already ascending, so appending each at the end keeps the order
    // AddItems relies on.
    for (const TInventoryEntry& entry : settled)
        InsertEntry(InventoryCount(), entry);
}

// ---------------------------------------------------------------- members

int32_t TZavgPartyInfo::MemberId(int32_t index) const {
    return members_.At(index);
}

// The pointer leads to the hero's record inside ZavgPlayer; the caller does not own it.
TZavgPlayerItem* TZavgPartyInfo::Member(int32_t index) const {
    if (index < 0 || index >= MemberCount()) return nullptr;
    return &ZavgPlayer->ById(MemberId(index));
}

TOrvaneSheet& TZavgPartyInfo::FaceSheet(int32_t index) {
    ASSERT_TRUE_OR_FAIL(index >= 0 && index < MaxPartyMembers);
    return faceSheets_[static_cast<size_t>(index)];
}

void TZavgPartyInfo::RebuildFaceSheet(int32_t index) {
    const TZavgPlayerItem* hero = Member(index);
    if (!hero) return;
    const int64_t face = hero->FaceIndex();
    // A cell beyond the image, also one a huge index points to, stays blank.
    const auto coordinate = [](int64_t cells) {
        // Half the 32-bit range leaves room to add the cell size to a coordinate without overflow.
        return ClampTo(cells * kFaceSize, INT32_MIN / 2, INT32_MAX / 2);
    };
    // The image holds four faces to a row: face 6 is column 2, row 1, so its cell starts at 96,
    // 48.
    LoadResourceImage(faceSheets_[static_cast<size_t>(index)], hero->FaceName(), "FaceSet",
                      {coordinate(face % 4), coordinate(face / 4)});
}

void TZavgPartyInfo::AddMember(int32_t heroId) {
    if (MemberCount() >= MaxPartyMembers || HasMember(heroId)) return;
    ZavgPlayer->ById(heroId); // "Invalid Hero" before the party changes
    members_.Insert(MemberCount(), static_cast<uint16_t>(heroId));
    // Only the new last place needs a face, as nobody else moved.
    RebuildFaceSheet(MemberCount() - 1);
}

void TZavgPartyInfo::RemoveMember(int32_t heroId) {
    const int32_t count = MemberCount();
    int32_t index = 0;
    while (index < count && MemberId(index) != heroId)
        ++index;
    if (index == count) return;
    // With members 1, 4, 6, 2, removing 4 leaves 1, 6, 2 and redraws places 1 and 2. Each id is
    // moved before its face is rebuilt, because RebuildFaceSheet looks the hero up by place.
    for (; index + 1 < count; ++index) {
        members_.Set(index, members_.At(index + 1));
        RebuildFaceSheet(index);
    }
    members_.Resize(count - 1, 0);
}

bool TZavgPartyInfo::HasMember(int32_t heroId) const {
    for (int32_t i = 0; i < MemberCount(); ++i)
        if (MemberId(i) == heroId) return true;
    return false;
}

// Sums in 64 bits, so four 32-bit answers cannot overflow. An empty party gives 0, so callers that
// divide by the count or by a sum must deal with that case first.
template <class Answer> int64_t TZavgPartyInfo::SumOverMembers(Answer answer) const {
    int64_t sum = 0;
    for (int32_t i = 0; i < MemberCount(); ++i)
        sum += answer(*Member(i));
    return sum;
}

// ---------------------------------------------------------------- inventory

int32_t TZavgPartyInfo::InventoryItemAt(int32_t index) const {
    return inventoryIds_.At(index);
}

int32_t TZavgPartyInfo::InventoryQuantityAt(int32_t index) const {
    // The byte blocks are indexed without a check of their own, so the range is tested here.
    if (index < 0 || index >= InventoryCount()) return 0;
    return inventoryQuantities_[static_cast<size_t>(index)];
}

int32_t TZavgPartyInfo::InventoryUsesAt(int32_t index) const {
    if (index < 0 || index >= InventoryCount()) return 0;
    return inventoryUses_[static_cast<size_t>(index)];
}

int32_t TZavgPartyInfo::InventoryIndexOf(int32_t itemId) const {
    for (int32_t i = 0; i < InventoryCount(); ++i)
        if (InventoryItemAt(i) == itemId) return i;
    return -1;
}

// Does not look for the right place: the caller must pass an index from 0 to the count that keeps
// the ids ascending.
void TZavgPartyInfo::InsertEntry(int32_t index, const TInventoryEntry& entry) {
    inventoryIds_.Insert(index, entry.ItemId);
    inventoryQuantities_.insert(inventoryQuantities_.begin() + index, entry.Quantity);
    inventoryUses_.insert(inventoryUses_.begin() + index, entry.Uses);
}

// The index must name an existing entry. The ids are moved up one by one and the last is cut off,
// matching what erase does to the two byte blocks.
void TZavgPartyInfo::EraseEntry(int32_t index) {
    const int32_t count = InventoryCount();
    for (int32_t i = index; i + 1 < count; ++i)
        inventoryIds_.Set(i, inventoryIds_.At(i + 1));
    inventoryIds_.Resize(count - 1, 0);
    inventoryQuantities_.erase(inventoryQuantities_.begin() + index);
    inventoryUses_.erase(inventoryUses_.begin() + index);
}

void TZavgPartyInfo::AddItems(int32_t itemId, int32_t n) {
    if (itemId == 0 || n <= 0) return;
    // Stops at the first id not below the new one, which is either the item itself or the place to
    // insert it: with 3, 7, 9 carried, item 5 goes in at index 1.
    int32_t index = 0;
    while (index < InventoryCount() && InventoryItemAt(index) < itemId)
        ++index;
    if (index < InventoryCount() && InventoryItemAt(index) == itemId) {
        uint8_t& quantity = inventoryQuantities_[static_cast<size_t>(index)];
        quantity = static_cast<uint8_t>(ClampTo(int64_t{quantity} + n, 0, MaxItemQuantity));
        return;
    }
    InsertEntry(index, {static_cast<uint16_t>(itemId),
                        static_cast<uint8_t>(std::min(n, MaxItemQuantity)), 0});
}

void TZavgPartyInfo::RemoveItems(int32_t itemId, int32_t n) {
    const int32_t index = InventoryIndexOf(itemId);
    if (n <= 0 || index < 0) return;
    uint8_t& quantity = inventoryQuantities_[static_cast<size_t>(index)];
    quantity = static_cast<uint8_t>(std::max(0, quantity - std::min(n, MaxItemQuantity)));
    // Must happen before the erase, after which this index would name the following item.
    inventoryUses_[static_cast<size_t>(index)] = 0;
    // Comes last because erasing also invalidates the reference to the quantity.
    if (quantity == 0) EraseEntry(index);
}

void TZavgPartyInfo::UseItem(int32_t itemId) {
    const int32_t uses = DbItem->ById(itemId).Uses;
    const int32_t index = InventoryIndexOf(itemId);
    if (uses == 0 || index < 0) return;
    // One byte: past 255 it wraps to 0, so an item of more uses never goes.
    uint8_t& counter = inventoryUses_[static_cast<size_t>(index)];
    ++counter;
    // RemoveItems sets the counter back to 0, so the next item of the stack starts afresh: with 3
    // uses, the third call takes one item away.
    if (counter >= uses) RemoveItems(itemId, 1);
}

int32_t TZavgPartyInfo::ItemQuantity(int32_t itemId) const {
    // For an item not carried, the index is -1, which lies outside the range and reads as 0.
    return InventoryQuantityAt(InventoryIndexOf(itemId));
}

int32_t TZavgPartyInfo::EquippedCount(int32_t itemId) const {
    // An empty slot holds 0, which is no item.
    if (itemId == 0) return 0;
    return static_cast<int32_t>(SumOverMembers([itemId](const TZavgPlayerItem& hero) {
        // Counts slots rather than heroes: one hero with the item in two slots adds 2.
        return std::count(hero.EquipmentSlots.begin(), hero.EquipmentSlots.end(), itemId);
    }));
}

bool TZavgPartyInfo::Owns(int32_t itemId) const {
    return ItemQuantity(itemId) > 0 || EquippedCount(itemId) > 0;
}

bool TZavgPartyInfo::ItemUsable(int32_t itemId) const {
    if (itemId == 0) return false;
    const TZavItemItem& item = DbItem->ById(itemId);
    switch (ZavgSystem->SceneRequest) {
    case snMenu:
        return UsableInMenu(*this, item);
    case snBattle:
        return UsableInBattle(item);
    default:
        return false;
    }
}

// ---------------------------------------------------------------- gold and the timer

void TZavgPartyInfo::AddGold(int32_t n) {
    // A negative n takes gold away: -50 with 30 gold leaves 0.
    Gold = ClampTo(int64_t{Gold} + n, 0, MaxGold);
}

void TZavgPartyInfo::RemoveGold(int32_t n) {
    // Subtracts directly instead of calling AddGold(-n), because negating the smallest integer
    // would overflow.
    Gold = ClampTo(int64_t{Gold} - n, 0, MaxGold);
}

void TZavgPartyInfo::SetTimer(int32_t seconds) {
    // The extra 59 frames let the first second show in full: 10 seconds become 659 frames, and
    // TimerSeconds stays at 10 down to frame 600. The longest time, 5999 seconds, gives exactly
    // 359999.
    PartyTimer.Frames = ClampTo(int64_t{seconds} * 60 + 59, 0, MaxTimerFrames);
}

void TZavgPartyInfo::StartTimer(bool visible, bool inBattle) {
    PartyTimer.Running = 1;
    PartyTimer.Visible = visible ? 1 : 0;
    PartyTimer.InBattle = inBattle ? 1 : 0;
}

void TZavgPartyInfo::StopTimer() {
    PartyTimer.Running = 0;
    PartyTimer.Visible = 0;
    PartyTimer.InBattle = 0;
}

void TZavgPartyInfo::TickTimer() {
    if (!PartyTimer.Running || PartyTimer.Frames <= 0) return;
    --PartyTimer.Frames;
    // Pages may depend on the shown seconds, which have just dropped by one.
    if (PartyTimer.Frames % 60 == 59) WorldLink().RefreshPages();
    // This is reached at 59 frames, when the shown seconds become 0, not when the frames run out.
    // In that tick the page refresh above runs before the flags go off.
    if (TimerSeconds() == 0) StopTimer();
}

// ---------------------------------------------------------------- counters

void TZavgPartyInfo::CountBattle() {
    Increment(BattleStatistics.Battles);
}
void TZavgPartyInfo::CountVictory() {
    Increment(BattleStatistics.Victories);
}
void TZavgPartyInfo::CountDefeat() {
    Increment(BattleStatistics.Defeats);
}
void TZavgPartyInfo::CountEscape() {
    Increment(BattleStatistics.Escapes);
}
void TZavgPartyInfo::NextTurn() {
    Increment(TurnCounter);
}
void TZavgPartyInfo::CountStep() {
    Increment(StepCounter);
}

// ---------------------------------------------------------------- battle queries

bool TZavgPartyInfo::TurnMatches(int32_t period, int32_t start) const {
    // Handled apart because a remainder by 0 is undefined. With period 3 and start 2, the turns 2,
    // 5, 8 match, as each leaves the remainder 2.
    if (period == 0) return TurnCounter == start;
    // In 64 bits: the smallest integer mod -1 does not overflow.
    return TurnCounter >= start && int64_t{TurnCounter} % period == int64_t{start} % period;
}

int32_t TZavgPartyInfo::AverageAgility() const {
    if (MemberCount() == 0) return 1;
    // The division drops the fraction: 10, 11 and 13 sum to 34 and give 11. A mean of 0 is raised
    // to 1, so the result can serve as a divisor.
    const int64_t mean =
        SumOverMembers([](const TZavgPlayerItem& hero) { return hero.EffectiveAgility(); }) /
        MemberCount();
    return mean == 0 ? 1 : static_cast<int32_t>(mean);
}

int32_t TZavgPartyInfo::AverageLevel() const {
    if (MemberCount() == 0) return 1;
    const int64_t mean =
        SumOverMembers([](const TZavgPlayerItem& hero) { return hero.Level; }) / MemberCount();
    return mean == 0 ? 1 : static_cast<int32_t>(mean);
}

int32_t TZavgPartyInfo::Exhaustion() const {
    // Without members there is nothing left to measure.
    if (MemberCount() == 0) return 100;
    // Turns each sum into a floating value, so the ratios below keep their fractions.
    const auto total = [this](auto value) {
        return static_cast<long double>(SumOverMembers(value));
    };
    const long double hp = total([](const TZavgPlayerItem& hero) { return hero.HP; });
    const long double maxHP = total([](const TZavgPlayerItem& hero) { return hero.MaxHP(); });
    const long double sp = total([](const TZavgPlayerItem& hero) { return hero.SP; });
    long double maxSP = total([](const TZavgPlayerItem& hero) { return hero.MaxSP(); });
    // Avoids dividing by 0 when no member has any SP. The SP share then counts as 0, so such a
    // party at full HP gets 66 below and an exhaustion of 34.
    if (maxSP == 0) maxSP = 1;
    // Half HP and half SP give (1 + 0.5) * 100 / 3 = 50. Truncating what is left rounds the
    // exhaustion up: 66.7 left becomes 66, so 34.
    const long double t = std::trunc((hp / maxHP * 2 + sp / maxSP) * 100 / 3);
    // Tested before the cast, because converting a value outside the range of int32_t is
    // undefined. HP above the maximum can push t past 100, and a maximum HP total of 0 gives no
    // value that passes.
    ASSERT_TRUE_OR_FAIL(t >= 0 && t <= 100);
    return 100 - static_cast<int32_t>(t);
}

// An empty party answers false.
bool TZavgPartyInfo::AnyoneNeedsCommand() const {
    for (int32_t i = 0; i < MemberCount(); ++i) {
        if (Member(i)->NeedsCommand()) return true;
    }
    return false;
}
