/*
 * Reads and writes the tree of map nodes with its display order and start positions, and finds
 * which node decides a setting that maps inherit. The nodes come first in the stream because each
 * id in the display order is looked up among them; saving writes the parts in the same sequence.
 * Lookups by id share one binary search, which depends on the nodes being in ascending id order.
 */
#include "ZD_MapTree.h"

#include "Bitmap.h"
#include "RuntimeData.h"
#include "ZD_Map.h"

TSingleton<TZavMapTree> MapTree;

namespace {

constexpr int32_t kResetEncounterSteps = 25;

[[noreturn]] void RaiseInvalidMap() {
    throw Exception("Invalid Map");
}

} // namespace

void TZavEncountItem::Describe(TCatalogFields& fields) {
    // The default is 1, but the value left out is 0, so a troop id of 1 is still written.
    fields.Int(1, "TroopId", TroopId, 1, LeftOutWhen{0});
}

void TZavMapTreeItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.Int(2, "ParentId", ParentId, 0);
    fields.Int(3, "ReservedInt3", ReservedInt3, 0);
    fields.Fixed(4, "NodeType", NodeType);
    fields.Int(5, "ReservedInt5", ReservedInt5, 0);
    fields.Int(6, "ReservedInt6", ReservedInt6, 0);
    fields.Bool(7, "ReservedFlag7", ReservedFlag7, 0);
    fields.Fixed(11, "MusicMode", MusicMode);
    fields.Record(12, "Music", Music);
    fields.Fixed(21, "BackdropMode", BackdropMode);
    fields.String(22, "BackdropName", BackdropName, SkippedWhenEmpty);
    fields.Fixed(31, "TeleportMode", TeleportMode);
    fields.Fixed(32, "EscapeMode", EscapeMode);
    fields.Fixed(33, "SaveMode", SaveMode);
    fields.List(41, "Encounters", Encounters);
    fields.Int(44, "EncounterSteps", EncounterSteps, kResetEncounterSteps);
    fields.Fixed(51, "AreaRect", AreaRect);
}

// Clears only the map's settings; the name, parent, node type, reserved fields and area rectangle
// keep their values, so the node stays where it is in the tree.
void TZavMapTreeItem::Reset() {
    MusicMode = 0;
    Music.Reset();
    BackdropMode = 0;
    BackdropName.clear();
    TeleportMode = 0;
    EscapeMode = 0;
    SaveMode = 0;
    Encounters.Clear();
    EncounterSteps = kResetEncounterSteps;
}

bool TZavMapTreeItem::AreaContains(int32_t x, int32_t y) const {
    // Right and Bottom lie just outside the area: Left 5 and Right 8 cover columns 5, 6 and 7, and
    // equal edges contain nothing.
    return AreaRect.Left <= x && x < AreaRect.Right && AreaRect.Top <= y && y < AreaRect.Bottom;
}

void TZavMapStartPosition::Describe(TCatalogFields& fields) {
    fields.Int(1, "PartyMapId", PartyMapId, 0);
    fields.Int(2, "PartyX", PartyX, 0);
    fields.Int(3, "PartyY", PartyY, 0);
    fields.Int(11, "BoatMapId", BoatMapId, 0);
    fields.Int(12, "BoatX", BoatX, 0);
    fields.Int(13, "BoatY", BoatY, 0);
    fields.Int(21, "ShipMapId", ShipMapId, 0);
    fields.Int(22, "ShipX", ShipX, 0);
    fields.Int(23, "ShipY", ShipY, 0);
    fields.Int(31, "AirshipMapId", AirshipMapId, 0);
    fields.Int(32, "AirshipX", AirshipX, 0);
    fields.Int(33, "AirshipY", AirshipY, 0);
}

TZavMapTreeItem& TZavMapTree::ById(int32_t id) const {
    if (auto* node = FindNode(id)) return *node;
    RaiseInvalidMap();
}

TZavMapTreeItem& TZavMapTree::ByIndex(int32_t index) const {
    if (auto* node = ItemAt(index)) return *node;
    RaiseInvalidMap();
}

void TZavMapTree::Load() {
    const std::string found = ResolveGamePath(kFileName);
    LoadFromFile(found.empty() ? GameFolder + kFileName : found);
}

void TZavMapTree::LoadFromFile(const std::string& path) {
    {
        // This runs over the nodes held before the load, so it must precede the reading; an empty
        // tree deletes nothing. The map serves only to reach DeleteTempFile.
        TZavMap map(0);
        for (int32_t i = 0; i < Count(); ++i)
            map.DeleteTempFile(ItemAt(i)->Id);
    }
    const std::string image = ReadGameFile(path).Bytes;
    TByteReader reader{std::span(reinterpret_cast<const uint8_t*>(image.data()), image.size())};
    LoadFromImage(reader);
}

void TZavMapTree::LoadFromImage(TByteReader& stream) {
    if (ReadCompactString(stream) != kHeader) throw EReadError();
    LoadFromStream(stream);
    DisplayOrder.clear();
    const uint32_t count = ReadCompactCount(stream);
    // An id that names no node raises "Invalid Map" and ends the load with the order only partly
    // filled.
    for (uint32_t i = 0; i < count; ++i)
        DisplayOrder.push_back(ById(ReadCompactInt(stream)).Id);
    StoredValue = ReadCompactInt(stream);
    StartPosition.LoadFromStream(stream);
}

void TZavMapTree::SaveToImage(TByteWriter& stream) {
    WriteCompactString(stream, kHeader);
    SaveToStream(stream);
    WriteCompactInt(stream, static_cast<int32_t>(DisplayOrder.size()));
    for (int32_t id : DisplayOrder)
        WriteCompactInt(stream, id);
    WriteCompactInt(stream, StoredValue);
    StartPosition.SaveToStream(stream);
}

// A mode of 0 passes the decision to the parent. The mode is a pointer to member, so one walk
// serves any of the mode bytes: if map 7 has 0 and its parent, map 3, has 2, the result is map 3.
// An unknown mapId raises an exception, but a missing parent just ends the walk with nullptr.
const TZavMapTreeItem* TZavMapTree::InheritedFrom(int32_t mapId, uint8_t TZavMapTreeItem::*mode,
                                                  TRootNode root) const {
    const TZavMapTreeItem* node = &ById(mapId);
    // Each step goes to a node not passed before unless the links loop, so a
    // walk that has found none in as many steps as there are nodes never will.
    for (int32_t step = 0; step < Count(); ++step) {
        const bool isRoot = node->Id == 0;
        if (isRoot && root == TRootNode::Excluded) return nullptr;
        if (node->*mode != 0) return node;
        // The root ends the walk even when its own mode is 0; its ParentId is not followed.
        if (isRoot) return nullptr;
        node = FindNode(node->ParentId);
        if (!node) return nullptr;
    }
    return nullptr;
}

TZavMapTreeItem* TZavMapTree::FindNode(int32_t id) const {
    // The nodes are kept in id order, so a long display order or a walk
    // through a large tree of scattered ids costs no scan of the list a step.
    int32_t low = 0, high = Count();
    // Nodes before low have smaller ids, and nodes from high on have ids equal or larger. Looking
    // for 3 among 0, 2 and 5 stops at the node with id 5, which the final comparison rejects.
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (ItemAt(middle)->Id < id)
            low = middle + 1;
        else
            high = middle;
    }
    // When every id is smaller, low equals Count() and there is no node to look at.
    TZavMapTreeItem* node = low < Count() ? ItemAt(low) : nullptr;
    return node && node->Id == id ? node : nullptr;
}
