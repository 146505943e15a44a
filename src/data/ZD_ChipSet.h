#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Catalog.h"
#include "Singleton.h"

// Passage flags of a tile, one byte per tile index.
enum PassageFlags : uint8_t {
    pfDown = 0x01,
    pfLeft = 0x02,
    pfRight = 0x04,
    pfUp = 0x08,
    pfAbove = 0x10,       // drawn above the characters
    pfBorderedTop = 0x20, // lower tiles: the bordered autotile-top rule
    pfCounter = 0x40,     // upper tiles: the action key reaches across
};

// One chipset: its image and, per tile, a terrain and passage flags. The
// lower tables have one entry per lower tile index (0..2 water, 3..5 the
// animated tiles, 6..17 the autotiles, 18..161 the plain tiles), the upper
// table one per plain upper tile (0 the empty one).
class TZavChipSetItem : public TCatalogItem {
public:
    static constexpr int32_t kLowerTiles = 162;
    static constexpr int32_t kUpperTiles = 144;

    explicit TZavChipSetItem(int32_t id) : TCatalogItem(id) { Reset(); }
    static constexpr bool kConstructedAtReset = true;
    void Describe(TCatalogFields& fields) override;

    // The tile index of a map cell's tile id: lower for ids below 10000,
    // upper from 10000 on. Below 10000 the index is not limited, so it may lie
    // outside the tables; the lookups below give 0 there.
    static int32_t TileIndexOf(int32_t tileId);
    int32_t TerrainOfTile(int32_t tileId) const;
    uint8_t LowerPassageOfTile(int32_t tileId) const;
    uint8_t UpperPassageOfTile(int32_t tileId) const;

    std::string GraphicName;
    std::array<uint16_t, kLowerTiles> Terrain; // terrain ids
    std::array<uint8_t, kLowerTiles> LowerPassage;
    std::array<uint8_t, kUpperTiles> UpperPassage;
    int32_t WaterCycle; // 0 frames 0, 1, 2, 1; else 0, 1, 2
    int32_t WaterSpeed; // 0 a frame every 24 game frames; else every 12
};

class TZavChipSet : public TCatalogOf<TZavChipSetItem> {
public:
    // Raises "Invalid ChipSet" when there is no such chipset.
    TZavChipSetItem& ById(int32_t id) const;
};

extern TSingleton<TZavChipSet> DbChipSet;
