#include "ZGD_Teleport.h"

#include "Exception.h"
#include "ZD_MapTree.h"
#include "ZGD_Party.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_System.h"

TSingleton<TZavgTeleport> ZavgTeleport;

void TZavgTeleportItem::Describe(TCatalogFields& fields) {
    fields.Int(1, "MapId", MapId, 0);
    fields.Int(2, "X", X, 0);
    fields.Int(3, "Y", Y, 0);
    fields.Bool(4, "SwitchOnArrival", SwitchOnArrival, 0);
    fields.Int(5, "SwitchId", SwitchId, 0);
}

void TZavgTeleportItem::TravelTo() const {
    TZavgParty& party = *ZavgParty;
    // A ridden vehicle stays where it is.
    party.ForceLeaveVehicle();
    const TZavMapTreeItem& node = MapTree->ById(MapId);
    // An area sends the party to the map it lies on; a new map is loaded.
    const int32_t map = node.NodeType == TZavMapTreeItem::kArea ? node.ParentId : MapId;
    party.SetPosition(map, X, Y);
    party.MoveDirection = 2;
    party.Facing = 2;
    if (SwitchOnArrival) ZavgSystem->SetSwitch(SwitchId, true);
    WorldLink().RefreshPages();
}

void TZavgTeleport::Reset() {
    Clear();
    GetOrCreate(0);
}

void TZavgTeleport::LoadFromStream(TByteReader& stream) {
    TCatalog::LoadFromStream(stream);
    GetOrCreate(0);
}

TZavgTeleportItem& TZavgTeleport::ByIndex(int32_t index) const {
    TZavgTeleportItem* item = index >= 0 ? ItemAt(index) : nullptr;
    ASSERT_TRUE_OR_FAIL(item != nullptr);
    return *item;
}

TZavgTeleportItem& TZavgTeleport::ById(int32_t id) const {
    TZavgTeleportItem* item = FindById(id);
    ASSERT_TRUE_OR_FAIL(item != nullptr);
    return *item;
}

void TZavgTeleport::SetTarget(int32_t mapId, int32_t x, int32_t y, bool switchOnArrival,
                              int32_t switchId) {
    TZavgTeleportItem& item = GetOrCreate(mapId);
    item.MapId = mapId;
    item.X = x;
    item.Y = y;
    item.SwitchOnArrival = switchOnArrival ? 1 : 0;
    item.SwitchId = switchId;
}

void TZavgTeleport::DeleteTarget(int32_t mapId) {
    // Removed by its id; the other destinations keep theirs, so each still
    // equals its map id (the catalog's own delete would renumber them).
    RemoveById(mapId);
}
