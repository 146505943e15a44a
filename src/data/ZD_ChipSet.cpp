#include "ZD_ChipSet.h"

#include <algorithm>

TSingleton<TZavChipSet> DbChipSet;

namespace {

template <class T, size_t N> constexpr std::array<T, N> Filled(T value) {
    std::array<T, N> table{};
    table.fill(value);
    return table;
}

constexpr auto kTerrainReset = Filled<uint16_t, TZavChipSetItem::kLowerTiles>(1);
// Every tile passable in every direction.
constexpr auto kLowerPassageReset =
    Filled<uint8_t, TZavChipSetItem::kLowerTiles>(pfDown | pfLeft | pfRight | pfUp);
// The empty upper tile is passable and hands the decision to the lower tile.
constexpr auto kUpperPassageReset = [] {
    auto table = Filled<uint8_t, TZavChipSetItem::kUpperTiles>(pfDown | pfLeft | pfRight | pfUp);
    table[0] |= pfAbove;
    return table;
}();

} // namespace

void TZavChipSetItem::Describe(TCatalogFields& fields) {
    // A table still at its defaults is left out; the upper table's entry 0 is
    // not looked at for that, so a changed entry 0 alone is not stored.
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.String(2, "GraphicName", GraphicName, SkippedWhenEmpty);
    fields.Fixed(3, "Terrain", Terrain, kTerrainReset, LeftOutIf{Terrain == kTerrainReset});
    fields.Fixed(4, "LowerPassage", LowerPassage, kLowerPassageReset,
                 LeftOutIf{LowerPassage == kLowerPassageReset});
    fields.Fixed(5, "UpperPassage", UpperPassage, kUpperPassageReset,
                 LeftOutIf{std::equal(UpperPassage.begin() + 1, UpperPassage.end(),
                                      kUpperPassageReset.begin() + 1)});
    fields.Int(11, "WaterCycle", WaterCycle, 0);
    fields.Int(12, "WaterSpeed", WaterSpeed, 0);
}

int32_t TZavChipSetItem::TileIndexOf(int32_t tileId) {
    if (tileId < 3000) return tileId / 1000;
    if (tileId < 4000) return (tileId - 3000) / 50 + 3;
    if (tileId < 5000) return (tileId - 4000) / 50 + 6;
    if (tileId < 10000) return tileId - 4982;
    return std::clamp(tileId - 10000, 0, kUpperTiles - 1);
}

int32_t TZavChipSetItem::TerrainOfTile(int32_t tileId) const {
    const int32_t index = TileIndexOf(tileId);
    return index >= 0 && index < kLowerTiles ? Terrain[index] : 0;
}

uint8_t TZavChipSetItem::LowerPassageOfTile(int32_t tileId) const {
    const int32_t index = TileIndexOf(tileId);
    return index >= 0 && index < kLowerTiles ? LowerPassage[index] : 0;
}

uint8_t TZavChipSetItem::UpperPassageOfTile(int32_t tileId) const {
    const int32_t index = TileIndexOf(tileId);
    return index >= 0 && index < kUpperTiles ? UpperPassage[index] : 0;
}

TZavChipSetItem& TZavChipSet::ById(int32_t id) const {
    if (auto* item = FindById(id)) return *item;
    throw Exception("Invalid ChipSet");
}
