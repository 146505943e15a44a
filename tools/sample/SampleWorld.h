#pragma once

// The sample game's world: the chipset and its terrains, the map tree with
// the start positions, and three maps. The village (map 1) is where a new
// game starts: the guide stands, the wanderer walks, the innkeeper waits
// behind a counter, a door leads into the house (map 3) and the east gate
// onto the plains (map 2). The plains loop both ways: a forest area with its
// own encounters, a river with the boat and the ship, the airship on the
// grass, and a swamp that hurts.
//
// Other features put their events on the free cells of a map with one call
// from that map's writer below (for example `AddTalkEvents(map);` in
// WriteVillage, defined in a file of their own under tools/sample/). The free
// cells, each on walkable ground away from every route:
//   village (map 1): (16, 10)
// ((8, 12) and (11, 3) hold the trainer and Cora of SampleHeroes.h; (17, 6),
// (2, 12), (11, 12) and (16, 12) the talkers of SampleTalk.h.)
//   plains (map 2):  (3, 16), (8, 15), (14, 2), (26, 6), (26, 8)
//   house (map 3):   none left
// ((2, 2) and (7, 2) hold the potion seller and the registrar of SampleShop.h,
// (2, 5) the knight of SampleBattle.h.)

#include <filesystem>
#include <string>

#include "DataBaseObj.h"
#include "SampleBattle.h"
#include "SampleHeroes.h"
#include "SampleSave.h"
#include "SampleScript.h"
#include "SampleTalk.h"
#include "SampleShop.h"
#include "ZD_ChipSet.h"
#include "ZD_Ground.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"

namespace sample {

// Tile ids of the sample chipset (see SampleChipSet).
constexpr uint16_t kWaterTile = 0;
constexpr uint16_t kForestTile = 5000; // forest terrain
constexpr uint16_t kWallTile = 5001;   // passable from no side
constexpr uint16_t kGrassTile = 5002;  // grassland terrain
constexpr uint16_t kSwampTile = 5003;  // swamp terrain: hurts at each step
constexpr uint16_t kFloorTile = 5004;
constexpr uint16_t kPathTile = 5005;
constexpr uint16_t kTreeTopTile = 10001; // drawn above the characters
constexpr uint16_t kCounterTile = 10002; // the action key reaches across it
constexpr uint16_t kFenceTile = 10003;
constexpr uint16_t kRoofTile = 10004;

// Terrain ids.
constexpr uint16_t kGrassland = 1;
constexpr uint16_t kForest = 2;
constexpr uint16_t kSea = 3;
constexpr uint16_t kSwamp = 4;

// What a night at the innkeeper's costs.
constexpr int32_t kInnPrice = 20;

// Map ids.
constexpr int32_t kVillage = 1;
constexpr int32_t kPlains = 2;
constexpr int32_t kHouse = 3;

inline void AddChipSets() {
    TZavDataBase::ResetTable(*DbChipSet, 1);
    TZavChipSetItem& world = DbChipSet->ById(1);
    world.Name = "World";
    world.GraphicName = "World";
    for (int32_t kind = 0; kind < 3; ++kind) {
        world.Terrain[kind] = kSea;
        world.LowerPassage[kind] = 0; // no walking on water
    }
    world.Terrain[18] = kForest;
    world.LowerPassage[19] = 0; // a wall
    world.Terrain[21] = kSwamp;
    world.UpperPassage[1] = pfAbove;   // a tree top: drawn above, never entered
    world.UpperPassage[2] = pfCounter; // the counter
    world.UpperPassage[3] = 0;         // a fence
    world.UpperPassage[4] = pfAbove;   // the roof: drawn above, never entered
    world.UpperPassage[5] = 0;         // the signpost's tile
    world.WaterCycle = 1;
}

inline void AddTerrains() {
    TZavDataBase::ResetTable(*DbGround, 4);
    TZavGroundItem& grass = DbGround->ById(kGrassland);
    grass.Name = "Grassland";
    grass.Backdrop = "Grassland";
    TZavGroundItem& forest = DbGround->ById(kForest);
    forest.Name = "Forest";
    forest.Backdrop = "Forest";
    forest.EncounterRate = 150;
    forest.CharacterDisplay = 1;
    TZavGroundItem& sea = DbGround->ById(kSea);
    sea.Name = "Sea";
    sea.BoatPassable = 1;
    sea.ShipPassable = 1;
    sea.AirshipLanding = 0;
    TZavGroundItem& swamp = DbGround->ById(kSwamp);
    swamp.Name = "Swamp";
    swamp.Backdrop = "Grassland";
    swamp.Damage = 1;
}

// Both layers take the map's size: the lower one all grass, the upper one empty.
inline void SetSize(TZavMap& map, int32_t width, int32_t height) {
    map.Width = width;
    map.Height = height;
    for (TZavMapLayer* layer : {&map.LowerLayer, &map.UpperLayer}) {
        layer->Resize(width, height);
        layer->Fill();
    }
    FillRect(map.LowerLayer, Rect(0, 0, width, height), kGrassTile);
}

inline void WallAround(TZavMap& map) {
    FillRect(map.LowerLayer, Rect(0, 0, map.Width, 1), kWallTile);
    FillRect(map.LowerLayer, Rect(0, map.Height - 1, map.Width, map.Height), kWallTile);
    FillRect(map.LowerLayer, Rect(0, 0, 1, map.Height), kWallTile);
    FillRect(map.LowerLayer, Rect(map.Width - 1, 0, map.Width, map.Height), kWallTile);
}

// A cell that sends the party to another map when it steps on it.
inline void AddDoorway(TZavMap& map, const std::string& name, int32_t x, int32_t y, int32_t toMap,
                       int32_t toX, int32_t toY) {
    TZavEventPageItem& page = AddEvent(map, name, x, y).Pages.ById(1);
    page.Trigger = kPartyTouch;
    page.Priority = 0;
    page.SetScript(Script({TeleportLine(toMap, toX, toY)}));
}

inline void SaveMap(TZavMap& map, const std::filesystem::path& folder) {
    map.SaveToFile((folder / TZavBaseMapUnit::FileNameOf(map.Id)).string());
}

inline void WriteVillage(const std::filesystem::path& folder) {
    TZavMap map(kVillage);
    map.Reset();
    map.ChipSetId = 1;
    SetSize(map, 20, 15);
    WallAround(map);
    FillRect(map.LowerLayer, Rect(13, 2, 17, 5), kWaterTile);
    FillRect(map.UpperLayer, Rect(2, 1, 6, 2), kTreeTopTile);
    FillRect(map.LowerLayer, Rect(10, 7, 19, 8), kPathTile);
    FillRect(map.LowerLayer, Rect(19, 7, 20, 8), kPathTile); // the east gate
    // The house front: a roof over a wall with the door at (4, 5).
    FillRect(map.UpperLayer, Rect(2, 3, 7, 4), kRoofTile);
    FillRect(map.LowerLayer, Rect(2, 4, 7, 5), kWallTile);
    FillRect(map.LowerLayer, Rect(4, 4, 5, 5), kFloorTile);
    // The inn: the keeper behind a counter, with a fence to each side.
    FillRect(map.LowerLayer, Rect(3, 8, 8, 10), kFloorTile);
    FillRect(map.UpperLayer, Rect(3, 10, 8, 11), kFenceTile);
    map.UpperLayer.SetTile(5, 10, kCounterTile);

    TZavEventPageItem& guide = AddEvent(map, "Guide", 9, 6).Pages.ById(1);
    guide.CharSetName = "People";
    guide.SetScript(Script({Line(kShowMessage, 0, "Welcome to the village!"),
                            Line(kMessageLine, 0, "The house lies to the west.")}));

    TZavEventItem& wanderer = AddEvent(map, "Wanderer", 14, 9);
    TZavEventPageItem& walking = wanderer.Pages.ById(1);
    // The same image as the guide's in other letters: the cache holds it once.
    walking.CharSetName = "people";
    walking.CharSetIndex = 3;
    walking.MoveType = 6;
    SetRoute(walking.MoveRoute, {kMoveLeft, kMoveLeft, kPause, kMoveRight, kMoveRight, kPause});
    TZavEventPageItem& waiting = wanderer.Pages.GetOrCreate(2);
    waiting.Condition.Flags = TZavEventCondition::kSwitchA;
    waiting.CharSetName = "People";
    waiting.CharSetIndex = 4;
    waiting.Facing = 1;
    waiting.SetScript(Script({Line(kShowMessage, 0, "The king is waiting for you.")}));

    AddDoorway(map, "Door", 4, 4, kHouse, 5, 6);
    AddDoorway(map, "East gate", 19, 7, kPlains, 1, 10);

    TZavEventPageItem& innkeeper = AddEvent(map, "Innkeeper", 5, 9).Pages.ById(1);
    innkeeper.CharSetName = "People";
    innkeeper.CharSetIndex = 1;
    innkeeper.Priority = 1; // on the party's level: the decision key reaches it across the counter
    // p0 the inn's words, p1 the price of a night.
    innkeeper.SetScript(Script({Line(kInn, 0, "", {0, kInnPrice})}));

    AddTalkEvents(map);
    AddSavePoint(map);
    AddHeroEvents(map);
    SaveMap(map, folder);
}

inline void WritePlains(const std::filesystem::path& folder) {
    TZavMap map(kPlains);
    map.Reset();
    map.ChipSetId = 1;
    SetSize(map, 30, 20);
    map.ScrollType = 3; // wraps both ways
    map.PanoramaEnabled = 1;
    map.PanoramaName = "Sky";
    map.PanoramaHScroll = 1;
    map.PanoramaHAuto = 1;
    map.PanoramaHSpeed = -2;
    FillRect(map.LowerLayer, Rect(5, 4, 13, 11), kForestTile);
    FillRect(map.LowerLayer, Rect(18, 0, 21, 20), kWaterTile);
    FillRect(map.UpperLayer, Rect(5, 4, 13, 5), kTreeTopTile);
    FillRect(map.LowerLayer, Rect(23, 13, 27, 17), kSwampTile);
    FillRect(map.LowerLayer, Rect(0, 10, 5, 11), kPathTile);
    TZavEventPageItem& signpost = AddEvent(map, "Signpost", 2, 2).Pages.ById(1);
    signpost.CharSetIndex = 5; // shown as upper tile 10005
    signpost.SetScript(Script({Line(kShowMessage, 0, "West: the village.")}));
    AddDoorway(map, "West gate", 0, 10, kVillage, 18, 7);
    SaveMap(map, folder);
}

inline void WriteHouse(const std::filesystem::path& folder) {
    TZavMap map(kHouse);
    map.Reset();
    map.ChipSetId = 1;
    SetSize(map, 10, 8);
    FillRect(map.LowerLayer, Rect(0, 0, 10, 8), kFloorTile);
    WallAround(map);
    FillRect(map.LowerLayer, Rect(5, 7, 6, 8), kFloorTile);
    TZavEventPageItem& chest = AddEvent(map, "Chest", 5, 2).Pages.ById(1);
    chest.CharSetName = "Objects";
    chest.SetScript(Script({Line(kShowMessage, 0, "The chest is empty.")}));
    AddDoorway(map, "Way out", 5, 7, kVillage, 4, 5);
    AddShopEvents(map);
    AddSparringKnight(map);
    SaveMap(map, folder);
}

inline TZavMapTreeItem& AddNode(TZavMapTree& tree, int32_t id, const std::string& name,
                                int32_t parentId) {
    TZavMapTreeItem& node = tree.GetOrCreate(id);
    node.Reset();
    node.Name = name;
    node.ParentId = parentId;
    return node;
}

inline void WriteMapTree(const std::filesystem::path& folder) {
    TZavMapTree tree;
    TZavMapTreeItem& root = AddNode(tree, 0, "Sample Quest", 0);
    root.MusicMode = 2;
    root.Music.FileName = "Field";
    TZavMapTreeItem& village = AddNode(tree, kVillage, "Village", 0);
    village.MusicMode = 2;
    village.Music.FileName = "Village";
    village.Music.Volume = 80;
    village.BackdropMode = 1;
    village.TeleportMode = 1;
    village.EscapeMode = 2; // forbidden
    village.SaveMode = 1;
    TZavMapTreeItem& plains = AddNode(tree, kPlains, "Plains", 0);
    plains.BackdropMode = 2;
    plains.BackdropName = "Grassland";
    plains.TeleportMode = 1;
    plains.EscapeMode = 1;
    plains.SaveMode = 1;
    plains.Encounters.Append().TroopId = 1;
    plains.EncounterSteps = 30;
    TZavMapTreeItem& house = AddNode(tree, kHouse, "House", kVillage);
    house.MusicMode = 1; // the village's music goes on
    TZavMapTreeItem& forest = AddNode(tree, 4, "Forest", kPlains);
    forest.NodeType = TZavMapTreeItem::kArea;
    forest.AreaRect = Rect(5, 4, 13, 11);
    forest.BackdropMode = 2;
    forest.BackdropName = "Forest";
    forest.Encounters.Append().TroopId = 1;
    forest.Encounters.Append().TroopId = 2;
    forest.EncounterSteps = 20;
    tree.DisplayOrder = {0, 1, 3, 2, 4};
    tree.StoredValue = 1;
    TZavMapStartPosition& start = tree.StartPosition;
    start.PartyMapId = kVillage;
    start.PartyX = 9;
    start.PartyY = 8;
    start.BoatMapId = kPlains;
    start.BoatX = 18;
    start.BoatY = 3;
    start.ShipMapId = kPlains;
    start.ShipX = 19;
    start.ShipY = 12;
    start.AirshipMapId = kPlains;
    start.AirshipX = 15;
    start.AirshipY = 15;
    TByteWriter image;
    tree.SaveToImage(image);
    WriteFile(folder / TZavMapTree::kFileName,
              std::string(image.Bytes().begin(), image.Bytes().end()));
}

inline void WriteMaps(const std::filesystem::path& folder) {
    WriteMapTree(folder);
    WriteVillage(folder);
    WritePlains(folder);
    WriteHouse(folder);
}

} // namespace sample
