#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Catalog.h"
#include "Geometry.h"
#include "ZD_System.h"
#include "Singleton.h"

// One troop that random encounters may choose.
class TZavEncountItem : public TCatalogItem {
public:
    explicit TZavEncountItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    int32_t TroopId;
};

class TZavEncount : public TCatalogOf<TZavEncountItem> {};

// A node of the map tree: a map, or an area (a rectangle of its parent map
// with encounters of its own), with the settings its descendants inherit.
// Mode bytes of 0 take the parent's setting.
class TZavMapTreeItem : public TCatalogItem {
public:
    static constexpr uint8_t kArea = 2;

    // Every field 0, the encounter steps too, until Reset or a load.
    explicit TZavMapTreeItem(int32_t id) : TCatalogItem(id) {}
    void Describe(TCatalogFields& fields) override;
    // The modes, the music, the backdrop name, the encounters and their steps;
    // the name, the parent, the node type, the area and the reserved fields
    // keep their values.
    void Reset() override;

    // Left and top inside, right and bottom outside.
    bool AreaContains(int32_t x, int32_t y) const;

    int32_t ParentId = 0; // 0: a top map, under the root node (id 0)
    int32_t ReservedInt3 = 0;
    uint8_t NodeType = 0; // kArea, else a map
    int32_t ReservedInt5 = 0;
    int32_t ReservedInt6 = 0;
    uint8_t ReservedFlag7 = 0;
    uint8_t MusicMode = 0; // 1 leave the music playing, 2 play Music
    TZavMusic Music;
    uint8_t BackdropMode = 0; // 1 the terrain's battle background, 2 BackdropName
    std::string BackdropName;
    uint8_t TeleportMode = 0; // 1 allowed, other values forbidden
    uint8_t EscapeMode = 0;
    uint8_t SaveMode = 0;
    TZavEncount Encounters;
    int32_t EncounterSteps = 0; // the average between two encounters
    TRect AreaRect;             // in tiles of the parent map
};

// Where the party and the three vehicles start a new game (map 0: not set).
class TZavMapStartPosition : public TCatalogBaseItem {
public:
    TZavMapStartPosition() { Reset(); }
    void Describe(TCatalogFields& fields) override;

    int32_t PartyMapId, PartyX, PartyY;
    int32_t BoatMapId, BoatX, BoatY;
    int32_t ShipMapId, ShipX, ShipY;
    int32_t AirshipMapId, AirshipX, AirshipY;
};

// Whether the walk of an inherited setting asks the root node (id 0) too.
enum class TRootNode : bool { Excluded, Included };

// Every map of the game as a tree, read from Talmor.zmt in the game folder,
// with the start positions of a new game. The player only reads the file;
// the sample-game builder writes one.
class TZavMapTree : public TCatalogOf<TZavMapTreeItem> {
public:
    static constexpr const char* kHeader = "ZavMapTree";
    static constexpr const char* kFileName = "Talmor.zmt";

    // Raise "Invalid Map" when there is no such node.
    TZavMapTreeItem& ById(int32_t id) const;
    TZavMapTreeItem& ByIndex(int32_t index) const;

    // Deletes the temporary copies of the maps in the tree, then reads the
    // game folder's Talmor.zmt, found whatever its letter case.
    void Load();
    // The same with this file. One that cannot be opened raises Exception.
    void LoadFromFile(const std::string& path);
    // The file's contents: the header, the nodes, the display order, the
    // kept integer and the start positions; whatever follows is not read. A
    // wrong header raises EReadError, a display-order id with no node
    // "Invalid Map".
    void LoadFromImage(TByteReader& stream);
    void SaveToImage(TByteWriter& stream);

    // The node that decides an inherited setting of the map: the first whose
    // mode byte is not 0, from the map's own node up through the parents.
    // None when the walk reaches the root node (asked only when included), a
    // parent id with no node, or a node it has passed before: parent links
    // that loop end the walk too. A map with no node raises "Invalid Map".
    const TZavMapTreeItem* InheritedFrom(int32_t mapId, uint8_t TZavMapTreeItem::*mode,
                                         TRootNode root) const;

    std::vector<int32_t> DisplayOrder; // node ids, in file order
    int32_t StoredValue = 0;           // kept; nothing uses it
    TZavMapStartPosition StartPosition;

private:
    // FindById, by halves.
    TZavMapTreeItem* FindNode(int32_t id) const;
};

// The game's map tree; the main form creates it, loads it and frees it.
extern TSingleton<TZavMapTree> MapTree;
