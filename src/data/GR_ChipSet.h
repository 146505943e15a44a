#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "OrvaneSheet.h"

class TZavChipSetItem;

// What the image analysis found for one lower tile index. SheetPos holds x in
// the low byte and y in the high byte, both in 8-pixel units.
struct TZavLowerTileInfo {
    uint16_t SheetPos = 0;
    bool Empty = false;  // every pixel of the 16 by 16 tile is index 0
    bool Opaque = false; // no pixel of the tile's whole area is index 0
};

struct TZavUpperTileInfo {
    uint16_t SheetPos = 0;
    bool Empty = false;
};

// The current map's chipset image, cut into map cells. Water and autotiles are
// put together from four 8 by 8 quarters picked by the cell's neighbour
// pattern; water and the three animated tiles move with the frame counter.
class TZavChipSetGraphic {
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 256;
    static constexpr int kLowerTiles = 162;
    static constexpr int kUpperTiles = 144;

    TZavChipSetGraphic();
    TZavChipSetGraphic(const TZavChipSetGraphic&) = delete;
    TZavChipSetGraphic& operator=(const TZavChipSetGraphic&) = delete;

    // Takes the item's image (none for no item); the item is not owned.
    void SetChipSet(const TZavChipSetItem* item);
    // Loads and analyses the named image, unless it is the one loaded (the
    // names compared exactly). A failed load leaves the sheet cleared, keeps
    // the name, and raises the loader's error.
    void LoadGraphic(const std::string& name);
    void SetTransparent(bool flag);
    // Level 0..7: opacity 255 - 30 x level.
    void SetTranslucency(int level);
    // Whether the lower tile covers the background behind it completely.
    bool IsLowerTileOpaque(int32_t tileId) const;
    // Draws the cell of TileId into the Size by Size square at (X, Y);
    // Counter is the game's frame counter.
    void DrawCell(TOrvaneBoard& board, int x, int y, int size, int32_t tileId, int32_t counter);

    const TZavChipSetItem* ChipSet = nullptr;
    std::string GraphicName;
    TOrvaneSheet Sheet;
    std::array<TZavLowerTileInfo, kLowerTiles> LowerTiles{};
    std::array<TZavUpperTileInfo, kUpperTiles> UpperTiles{};

private:
    void Analyse();
    // The 16 by 16 piece with its top-left corner at pixel (SrcX, SrcY).
    void DrawPiece(TOrvaneBoard& board, int x, int y, int size, int srcX, int srcY);
    void DrawPieceAt(TOrvaneBoard& board, int x, int y, int size, uint16_t sheetPos);
};
