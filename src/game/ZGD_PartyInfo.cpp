#include "ZGD_PartyInfo.h"

#include <algorithm>

#include "GR_System.h"
#include "ZD_Item.h"
#include "ZD_Skill.h"
#include "ZGD_Party.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

TSingleton<TZavgPartyInfo> ZavgPartyInfo;

TZavgPartyInfo::TZavgPartyInfo() {
    for (TOrvaneSheet& sheet : FaceSheets) {
        sheet.SetSize(48, 48);
        sheet.Transparent = true;
    }
    Reset();
}

void TZavgPartyInfo::Reset() {
    Members.clear();
    Inventory.clear();
    Gold = 0;
    StepCounter = 0;
}

int32_t TZavgPartyInfo::MemberId(int32_t index) const {
    return index >= 0 && index < MemberCount() ? Members[index] : 0;
}

TZavgPlayerItem* TZavgPartyInfo::Member(int32_t index) const {
    if (index < 0 || index >= MemberCount()) return nullptr;
    return &ZavgPlayer->ById(Members[index]);
}

void TZavgPartyInfo::RebuildFaceSheet(int32_t index) {
    if (index >= MemberCount()) return;
    const TZavgPlayerItem& hero = *Member(index);
    FaceSheets[index].Clear();
    if (hero.FaceName().empty()) return;
    const int32_t face = hero.FaceIndex();
    LoadResourceImage(FaceSheets[index], hero.FaceName(), "FaceSet", {face % 4 * 48, face / 4 * 48});
}

void TZavgPartyInfo::AddMember(int32_t heroId) {
    if (MemberCount() >= 4 || HasMember(heroId)) return;
    Members.push_back(heroId);
    RebuildFaceSheet(MemberCount() - 1);
}

bool TZavgPartyInfo::HasMember(int32_t heroId) const {
    return std::find(Members.begin(), Members.end(), heroId) != Members.end();
}

int32_t TZavgPartyInfo::InventoryItemAt(int32_t index) const {
    return index >= 0 && index < InventoryCount() ? Inventory[index].ItemId : 0;
}

int32_t TZavgPartyInfo::InventoryQuantityAt(int32_t index) const {
    return index >= 0 && index < InventoryCount() ? Inventory[index].Quantity : 0;
}

void TZavgPartyInfo::AddItems(int32_t itemId, int32_t n) {
    if (itemId == 0 || n <= 0) return;
    auto at = std::find_if(Inventory.begin(), Inventory.end(),
                           [&](const Entry& e) { return e.ItemId >= itemId; });
    if (at != Inventory.end() && at->ItemId == itemId) {
        at->Quantity = std::min(99, at->Quantity + n);
        return;
    }
    Inventory.insert(at, Entry{itemId, std::min(99, n), 0});
}

void TZavgPartyInfo::RemoveItems(int32_t itemId, int32_t n) {
    auto at = std::find_if(Inventory.begin(), Inventory.end(),
                           [&](const Entry& e) { return e.ItemId == itemId; });
    if (n <= 0 || at == Inventory.end()) return;
    at->Quantity = std::max(0, at->Quantity - n);
    at->Uses = 0;
    if (at->Quantity == 0) {
        Inventory.erase(at);
    }
}

void TZavgPartyInfo::UseItem(int32_t itemId) {
    const int32_t uses = DbItem->ById(itemId).Uses;
    if (uses == 0) return;
    for (Entry& e : Inventory)
        if (e.ItemId == itemId && ++e.Uses >= uses) {
            RemoveItems(itemId, 1);
            return;
        }
}

int32_t TZavgPartyInfo::ItemQuantity(int32_t itemId) const {
    for (const Entry& e : Inventory)
        if (e.ItemId == itemId) return e.Quantity;
    return 0;
}

bool TZavgPartyInfo::ItemUsable(int32_t itemId) const {
    if (itemId == 0) return false;
    const TZavItemItem& item = DbItem->ById(itemId);
    const bool menu = ZavgSystem->SceneRequest == snMenu;
    const bool battle = ZavgSystem->SceneRequest == snBattle;
    switch (item.ItemType) {
    case 6: return menu || (battle && !item.MenuOnly);
    case 7:
    case 8: return menu;
    case 10: return (menu && item.SwitchOnField) || (battle && item.SwitchInBattle);
    case 9: break;
    default: return false;
    }
    const TZavSkillItem& skill = DbSkill->ById(item.SkillId);
    const bool flying = ZavgParty->Flying != 0;
    if (battle) return skill.SkillType == 0 || (skill.SkillType == 3 && skill.UsableInBattle);
    if (!menu) return false;
    switch (skill.SkillType) {
    case 1: return ZavgSystem->AllowTeleport && ZavgTeleport->Count() > 1 && !flying;
    case 2: return ZavgSystem->AllowEscape && ZavgTeleport->EscapeTarget().MapId > 0 && !flying;
    case 3: return skill.UsableOnField != 0;
    case 0: break;
    default: return false;
    }
    if (skill.Scope < 2 || skill.Scope > 4) return false;
    bool someoneActs = false;
    for (int32_t i = 0; i < MemberCount(); ++i)
        if (item.UsableBy(Members[i]) && Member(i)->CanAct()) someoneActs = true;
    bool effect = skill.AffectsHP || skill.AffectsSP;
    for (int32_t id = 1; id <= skill.ConditionFlags.Count; ++id)
        if (skill.ConditionFlag(id)) effect = true;
    return someoneActs && effect;
}
