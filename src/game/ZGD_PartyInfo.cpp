#include "ZGD_PartyInfo.h"

#include <algorithm>

#include "ZGD_Player.h"

TSingleton<TZavgPartyInfo> ZavgPartyInfo;

void TZavgPartyInfo::Reset() {
    *this = TZavgPartyInfo{};
}

int32_t TZavgPartyInfo::MemberId(int32_t index) const {
    return index >= 0 && index < MemberCount() ? members_[static_cast<size_t>(index)] : 0;
}

TZavgPlayerItem* TZavgPartyInfo::Member(int32_t index) const {
    if (index < 0 || index >= MemberCount()) return nullptr;
    return &ZavgPlayer->ById(MemberId(index));
}

void TZavgPartyInfo::AddMember(int32_t heroId) {
    if (MemberCount() >= MaxPartyMembers || HasMember(heroId)) return;
    ZavgPlayer->ById(heroId);
    members_.push_back(heroId);
}

void TZavgPartyInfo::RemoveMember(int32_t heroId) {
    const auto found = std::find(members_.begin(), members_.end(), heroId);
    if (found != members_.end()) members_.erase(found);
}

bool TZavgPartyInfo::HasMember(int32_t heroId) const {
    return std::find(members_.begin(), members_.end(), heroId) != members_.end();
}

void TZavgPartyInfo::AddItems(int32_t itemId, int32_t n) {
    if (itemId == 0 || n <= 0) return;
    int32_t& quantity = inventory_[itemId];
    quantity = static_cast<int32_t>(std::min<int64_t>(MaxItemQuantity, int64_t{quantity} + n));
}

void TZavgPartyInfo::RemoveItems(int32_t itemId, int32_t n) {
    const auto found = inventory_.find(itemId);
    if (n <= 0 || found == inventory_.end()) return;
    found->second = static_cast<int32_t>(std::max<int64_t>(0, int64_t{found->second} - n));
    if (found->second == 0) inventory_.erase(found);
}

int32_t TZavgPartyInfo::ItemQuantity(int32_t itemId) const {
    const auto found = inventory_.find(itemId);
    return found != inventory_.end() ? found->second : 0;
}

int32_t TZavgPartyInfo::EquippedCount(int32_t itemId) const {
    int32_t count = 0;
    for (int32_t i = 0; i < MemberCount(); ++i)
        for (uint16_t slot : Member(i)->EquipmentSlots)
            if (slot == itemId) ++count;
    return count;
}

void TZavgPartyInfo::AddGold(int32_t n) {
    Gold = static_cast<int32_t>(std::min<int64_t>(MaxGold, int64_t{Gold} + n));
}

void TZavgPartyInfo::RemoveGold(int32_t n) {
    Gold = static_cast<int32_t>(std::max<int64_t>(0, int64_t{Gold} - n));
}

void TZavgPartyInfo::SetTimer(int32_t seconds) {
    PartyTimer.Frames = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{seconds} * 60 + 59, 0, MaxTimerFrames));
}

void TZavgPartyInfo::StartTimer(bool visible, bool inBattle) {
    PartyTimer.Running = 1;
    PartyTimer.Visible = visible ? 1 : 0;
    PartyTimer.InBattle = inBattle ? 1 : 0;
}

void TZavgPartyInfo::StopTimer() {
    PartyTimer.Running = PartyTimer.Visible = PartyTimer.InBattle = 0;
}
