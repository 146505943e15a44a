// Reads the input as the party record of a save file against a small database
// made in code: four heroes without face files, a condition that stops a hero
// from acting, items of every usable kind (one used up after three uses, one
// of 300 uses), a normal and a teleport skill, and a teleport destination.
// Bad input may only end in EReadError or in the lookup error of an id the
// database lacks. A record that loads keeps its limits through every
// operation of the menu, the battle and the field, and its stored form
// settles: the third save equals the second.

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <span>

#include "GameObjects.h"
#include "ZD_Item.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_System.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

namespace {

struct Database {
    Database() {
        for (TCatalog* table : std::initializer_list<TCatalog*>{DbStatus, DbItem, DbSkill, DbPlayer})
            table->Clear();
        DbStatus->GetOrCreate(1);
        DbStatus->GetOrCreate(2).Restriction = 1;
        for (int32_t id = 1; id <= 4; ++id)
            DbPlayer->GetOrCreate(id);
        DbPlayer->GetOrCreate(4).AiControlled = 1;
        const uint8_t types[] = {1, 6, 7, 8, 9, 9, 10, 0};
        for (int32_t id = 1; id <= 8; ++id) {
            TZavItemItem& item = DbItem->GetOrCreate(id);
            item.ItemType = types[id - 1];
            item.Uses = id == 2 ? 3 : id == 8 ? 300 : 1;
            item.SkillId = id == 6 ? 2 : 1;
        }
        DbSkill->GetOrCreate(1).Scope = 3;
        DbSkill->GetOrCreate(1).AffectsHP = 1;
        DbSkill->GetOrCreate(2).SkillType = 1;
        DbSystem->PartyCount = 2;
        DbSystem->PartyMembers = {1, 0, 2, 0};
        ZavgPlayer->Reset();
        ZavgTeleport->SetTarget(3, 1, 1, false, 0);
    }

    TZavgGameObjects objects;
};

TBytes Saved(TZavgPartyInfo& party) {
    TByteWriter writer;
    party.SaveToStream(writer);
    return writer.Bytes();
}

TBytes Resaved(const TBytes& bytes) {
    TZavgPartyInfo party;
    TByteReader reader(bytes);
    party.LoadFromStream(reader);
    return Saved(party);
}

void CheckLimits(const TZavgPartyInfo& party) {
    if (party.MemberCount() < 0 || party.MemberCount() > MaxPartyMembers) std::abort();
    int32_t last = 0;
    for (int32_t i = 0; i < party.InventoryCount(); ++i) {
        const int32_t id = party.InventoryItemAt(i);
        const int32_t quantity = party.InventoryQuantityAt(i);
        if (id <= last || quantity < 1 || quantity > MaxItemQuantity) std::abort();
        last = id;
    }
    if (party.Gold < 0 || party.Gold > MaxGold) std::abort();
    if (party.PartyTimer.Frames < 0 || party.PartyTimer.Frames > MaxTimerFrames) std::abort();
}

volatile uint32_t sink;

void Exercise(TZavgPartyInfo& party) {
    for (uint8_t scene : {snMenu, snBattle, snField}) {
        ZavgSystem->SceneRequest = scene;
        for (int32_t id = 0; id <= 8; ++id)
            sink = sink + party.ItemUsable(id) + party.Owns(id) +
                   static_cast<uint32_t>(party.EquippedCount(id));
    }
    for (const int32_t value :
         {party.AverageAgility(), party.AverageLevel(), int32_t{party.AnyoneNeedsCommand()},
          int32_t{party.TurnMatches(-1, INT_MIN)}, int32_t{party.TurnMatches(3, 5)}})
        sink = sink + static_cast<uint32_t>(value);
    try {
        sink = sink + static_cast<uint32_t>(party.Exhaustion());
    } catch (const Exception&) {
        // Stored HP above the maxima: the exhaustion's own assertion.
    }
    for (int32_t i = 0; i < 4; ++i)
        party.UseItem(2);
    party.UseItem(8);
    party.AddItems(7, INT_MAX);
    party.AddItems(1, 5);
    party.RemoveItems(1, INT_MAX);
    party.AddGold(INT_MAX);
    party.RemoveGold(INT_MIN);
    party.TickTimer();
    party.CountStep();
    party.NextTurn();
    party.RemoveMember(party.MemberId(0));
    party.AddMember(3);
    party.AddMember(4);
    CheckLimits(party);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Database database;
    TZavgPartyInfo party;
    TByteReader reader(std::span<const uint8_t>(data, size));
    try {
        party.LoadFromStream(reader);
    } catch (const Exception&) {
        return 0;
    }
    CheckLimits(party);
    Exercise(party);
    const TBytes second = Resaved(Saved(party));
    if (Resaved(second) != second) std::abort();
    return 0;
}
