#include "GR_ChipSet.h"

#include <algorithm>

#include "Exception.h"
#include "RuntimeData.h"
#include "ZD_ChipSet.h"

namespace {

// A quarter tile's place in 8-pixel units; four make a cell, in the order
// top-left, top-right, bottom-left, bottom-right.
struct TQuarter {
    int X = 0;
    int Y = 0;
};
using TQuarterSet = std::array<TQuarter, 4>;

constexpr int kPatterns = 50;
constexpr int kThumbnail = 49;

// The top-left corner of each special tile's area, by lower tile index: the
// three water kinds, the three animated tiles, the twelve autotiles.
// clang-format off
constexpr std::array<TQuarter, 18> kBlockPosition = {{
    {0, 0}, {0, 0}, {0, 0},                                              // water
    {6, 8}, {8, 8}, {10, 8},                                             // animated tiles
    {0, 16}, {6, 16}, {0, 24}, {6, 24}, {12, 0}, {18, 0},                // autotiles 0..5
    {12, 8}, {18, 8}, {12, 16}, {18, 16}, {12, 24}, {18, 24},            // autotiles 6..11
}};
// clang-format on
constexpr int kFirstAnimatedIndex = 3;
constexpr int kAnimatedTiles = 3;
constexpr int kFirstAutotileIndex = 6;
constexpr int kAutotiles = 12;
constexpr int kFirstPlainIndex = 18;

// An autotile block is 6 by 8 quarters: its thumbnail at the top left, the
// four inner corners at the top right, the 3 by 3 border set below them.
// By neighbour pattern: 0..15 the centre with an inner corner for each set bit
// (1 top-left, 2 top-right, 4 bottom-right, 8 bottom-left), 16..31 one border
// (left, top, right, bottom) with up to two inner corners, 32 and 33 two
// opposite borders, 34..41 the outer corners, 42..46 three or four borders,
// 47 and 48 as 0, 49 the thumbnail.
constexpr std::array<TQuarterSet, kPatterns> kAutotileQuarters = {{
    {{{2, 4}, {3, 4}, {2, 5}, {3, 5}}}, // 0
    {{{4, 0}, {3, 4}, {2, 5}, {3, 5}}}, // 1
    {{{2, 4}, {5, 0}, {2, 5}, {3, 5}}}, // 2
    {{{4, 0}, {5, 0}, {2, 5}, {3, 5}}}, // 3
    {{{2, 4}, {3, 4}, {2, 5}, {5, 1}}}, // 4
    {{{4, 0}, {3, 4}, {2, 5}, {5, 1}}}, // 5
    {{{2, 4}, {5, 0}, {2, 5}, {5, 1}}}, // 6
    {{{4, 0}, {5, 0}, {2, 5}, {5, 1}}}, // 7
    {{{2, 4}, {3, 4}, {4, 1}, {3, 5}}}, // 8
    {{{4, 0}, {3, 4}, {4, 1}, {3, 5}}}, // 9
    {{{2, 4}, {5, 0}, {4, 1}, {3, 5}}}, // 10
    {{{4, 0}, {5, 0}, {4, 1}, {3, 5}}}, // 11
    {{{2, 4}, {3, 4}, {4, 1}, {5, 1}}}, // 12
    {{{4, 0}, {3, 4}, {4, 1}, {5, 1}}}, // 13
    {{{2, 4}, {5, 0}, {4, 1}, {5, 1}}}, // 14
    {{{4, 0}, {5, 0}, {4, 1}, {5, 1}}}, // 15
    {{{0, 4}, {1, 4}, {0, 5}, {1, 5}}}, // 16
    {{{0, 4}, {5, 0}, {0, 5}, {1, 5}}}, // 17
    {{{0, 4}, {1, 4}, {0, 5}, {5, 1}}}, // 18
    {{{0, 4}, {5, 0}, {0, 5}, {5, 1}}}, // 19
    {{{2, 2}, {3, 2}, {2, 3}, {3, 3}}}, // 20
    {{{2, 2}, {3, 2}, {2, 3}, {5, 1}}}, // 21
    {{{2, 2}, {3, 2}, {4, 1}, {3, 3}}}, // 22
    {{{2, 2}, {3, 2}, {4, 1}, {5, 1}}}, // 23
    {{{4, 4}, {5, 4}, {4, 5}, {5, 5}}}, // 24
    {{{4, 4}, {5, 4}, {4, 1}, {5, 5}}}, // 25
    {{{4, 0}, {5, 4}, {4, 5}, {5, 5}}}, // 26
    {{{4, 0}, {5, 4}, {4, 1}, {5, 5}}}, // 27
    {{{2, 6}, {3, 6}, {2, 7}, {3, 7}}}, // 28
    {{{4, 0}, {3, 6}, {2, 7}, {3, 7}}}, // 29
    {{{2, 6}, {5, 0}, {2, 7}, {3, 7}}}, // 30
    {{{4, 0}, {5, 0}, {2, 7}, {3, 7}}}, // 31
    {{{0, 4}, {5, 4}, {0, 5}, {5, 5}}}, // 32
    {{{2, 2}, {3, 2}, {2, 7}, {3, 7}}}, // 33
    {{{0, 2}, {1, 2}, {0, 3}, {1, 3}}}, // 34
    {{{0, 2}, {1, 2}, {0, 3}, {5, 1}}}, // 35
    {{{4, 2}, {5, 2}, {4, 3}, {5, 3}}}, // 36
    {{{4, 2}, {5, 2}, {4, 1}, {5, 3}}}, // 37
    {{{4, 6}, {5, 6}, {4, 7}, {5, 7}}}, // 38
    {{{4, 0}, {5, 6}, {4, 7}, {5, 7}}}, // 39
    {{{0, 6}, {1, 6}, {0, 7}, {1, 7}}}, // 40
    {{{0, 6}, {5, 0}, {0, 7}, {1, 7}}}, // 41
    {{{0, 2}, {5, 2}, {0, 3}, {5, 3}}}, // 42
    {{{0, 2}, {1, 2}, {0, 7}, {1, 7}}}, // 43
    {{{0, 6}, {5, 6}, {0, 7}, {5, 7}}}, // 44
    {{{4, 2}, {5, 2}, {4, 7}, {5, 7}}}, // 45
    {{{0, 2}, {5, 2}, {0, 7}, {5, 7}}}, // 46
    {{{2, 4}, {3, 4}, {2, 5}, {3, 5}}}, // 47
    {{{2, 4}, {3, 4}, {2, 5}, {3, 5}}}, // 48
    {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}, // 49
}};

// An autotile quarter as a water quarter: the inner corners and the border set
// packed into two columns, the plain middle at rows 8 and 9.
constexpr TQuarter WaterQuarterOf(TQuarter q) {
    if (q.Y < 2) return {q.X - 4, q.Y + 6}; // (4,0) (5,0) (4,1) (5,1): the inner corners
    const int column = q.X == 0 ? 0 : q.X == 5 ? 1 : -1;
    const bool top = q.Y == 2, bottom = q.Y == 7;
    if (column >= 0) {
        if (top) return {column, 0};
        if (bottom) return {column, 1};
        return {column, 2 + q.Y % 2};
    }
    if (top) return {q.X % 2, 4};
    if (bottom) return {q.X % 2, 5};
    return {q.X % 2, 8 + q.Y % 2};
}

// Kind 0 converted from the autotile table; kind 1 takes its borders from the
// columns six quarters to the right, kind 2 its middle from six rows lower.
constexpr auto kWaterQuarters = [] {
    std::array<std::array<TQuarterSet, kPatterns>, 3> table{};
    for (int p = 0; p < kPatterns; ++p)
        for (int i = 0; i < 4; ++i) {
            const TQuarter q =
                p == kThumbnail ? TQuarter{i % 2, i / 2} : WaterQuarterOf(kAutotileQuarters[p][i]);
            table[0][p][i] = q;
            table[1][p][i] = q.Y < 8 ? TQuarter{q.X + 6, q.Y} : q;
            table[2][p][i] = q.Y >= 8 ? TQuarter{q.X, q.Y + 6} : q;
        }
    table[2][kThumbnail] = {{{0, 12}, {1, 12}, {0, 13}, {1, 13}}};
    return table;
}();

// The quarters that replace a water cell's corners by its corner flags.
constexpr std::array<TQuarterSet, 3> kWaterCorners = {{
    {{{0, 10}, {1, 10}, {0, 11}, {1, 11}}},
    {{{0, 10}, {1, 10}, {0, 11}, {1, 11}}},
    {{{0, 12}, {1, 12}, {0, 13}, {1, 13}}},
}};

uint16_t PackSheetPos(int pixelX, int pixelY) {
    return static_cast<uint16_t>((pixelX / 8) | ((pixelY / 8) << 8));
}

// Plain lower tile K (index 18 + K) and plain upper tile I, as pixels.
TPoint PlainLowerTilePixel(int k) {
    return {192 + 96 * (k / 96) + 16 * (k % 6), 16 * ((k % 96) / 6)};
}
TPoint UpperTilePixel(int i) {
    const int m = i + 48;
    return {288 + 96 * (m / 96) + 16 * (i % 6), 16 * ((m % 96) / 6)};
}

// Four quarters relative to Block into the four Half by Half squares at (X, Y);
// four that form one aligned 16 by 16 piece go as that piece, in one blit.
void DrawQuarters(TOrvaneBoard& board, TOrvaneSheet& sheet, int x, int y, int half, TQuarter block,
                  const TQuarterSet& q) {
    const int left = (block.X + q[0].X) * 8, top = (block.Y + q[0].Y) * 8;
    if (q[1].X == q[0].X + 1 && q[1].Y == q[0].Y && q[2].X == q[0].X && q[2].Y == q[0].Y + 1 &&
        q[3].X == q[0].X + 1 && q[3].Y == q[0].Y + 1) {
        board.StretchDraw(Bounds(x, y, 2 * half, 2 * half), sheet, Bounds(left, top, 16, 16));
        return;
    }
    for (int i = 0; i < 4; ++i)
        board.StretchDraw(Bounds(x + half * (i % 2), y + half * (i / 2), half, half), sheet,
                          Bounds((block.X + q[i].X) * 8, (block.Y + q[i].Y) * 8, 8, 8));
}

} // namespace

TZavChipSetGraphic::TZavChipSetGraphic() {
    Sheet.SetSize(kWidth, kHeight);
}

void TZavChipSetGraphic::SetChipSet(const TZavChipSetItem* item) {
    ChipSet = item;
    LoadGraphic(item ? item->GraphicName : std::string());
}

void TZavChipSetGraphic::LoadGraphic(const std::string& name) {
    if (name == GraphicName) return;
    GraphicName = name;
    Sheet.Clear();
    // The sheet keeps its size: a larger image is cut, a smaller one leaves
    // the rest at index 0.
    Sheet.LoadFromFile(FindResourceFile(name, "ChipSet", ImageExtensions), true);
    Analyse();
}

void TZavChipSetGraphic::Analyse() {
    const auto full = [this](int x, int y, int w, int h) {
        return Sheet.IsRectFull(Bounds(x, y, w, h));
    };
    const bool waterOpaque = full(0, 0, 96, 64) && full(0, 64, 48, 64);
    for (int i = 0; i < kFirstAnimatedIndex; ++i)
        LowerTiles[i].Opaque = waterOpaque;
    for (int i = kFirstAnimatedIndex; i < kFirstAutotileIndex; ++i)
        LowerTiles[i].Opaque = full(kBlockPosition[i].X * 8, kBlockPosition[i].Y * 8, 16, 64);
    for (int i = kFirstAutotileIndex; i < kFirstPlainIndex; ++i) {
        const int x = kBlockPosition[i].X * 8, y = kBlockPosition[i].Y * 8;
        LowerTiles[i].SheetPos = PackSheetPos(x, y);
        LowerTiles[i].Opaque = full(x, y, 48, 64);
    }
    for (int i = kFirstPlainIndex; i < kLowerTiles; ++i) {
        const TPoint p = PlainLowerTilePixel(i - kFirstPlainIndex);
        LowerTiles[i].SheetPos = PackSheetPos(p.X, p.Y);
        LowerTiles[i].Empty = Sheet.IsRectEmpty(Bounds(p.X, p.Y, 16, 16));
        LowerTiles[i].Opaque = full(p.X, p.Y, 16, 16);
    }
    for (int i = 0; i < kUpperTiles; ++i) {
        const TPoint p = UpperTilePixel(i);
        UpperTiles[i].SheetPos = PackSheetPos(p.X, p.Y);
        UpperTiles[i].Empty = Sheet.IsRectEmpty(Bounds(p.X, p.Y, 16, 16));
    }
}

void TZavChipSetGraphic::SetTransparent(bool flag) {
    Sheet.Transparent = flag;
}

void TZavChipSetGraphic::SetTranslucency(int level) {
    // A level from outside 0..7 (a hand-edited save) would give no opacity at all.
    Sheet.Opacity = 255 - 30 * std::clamp(level, 0, 7);
}

bool TZavChipSetGraphic::IsLowerTileOpaque(int32_t tileId) const {
    if (tileId < 0 || tileId > 99999) return false;
    // Animated tiles and autotiles past the image's last block read the entry
    // their index reaches (3150 autotile 0's, 4999 plain tile 5007's), as the
    // chipset's own tables do; every such index lies inside the table.
    if (tileId < 5000) return LowerTiles[TZavChipSetItem::TileIndexOf(tileId)].Opaque;
    const int32_t index = tileId - 4982;
    ASSERT_TRUE_OR_FAIL(index < kLowerTiles);
    return LowerTiles[index].Opaque;
}

void TZavChipSetGraphic::DrawPiece(TOrvaneBoard& board, int x, int y, int size, int srcX,
                                   int srcY) {
    board.StretchDraw(Bounds(x, y, size, size), Sheet, Bounds(srcX, srcY, 16, 16));
}

void TZavChipSetGraphic::DrawPieceAt(TOrvaneBoard& board, int x, int y, int size,
                                     uint16_t sheetPos) {
    DrawPiece(board, x, y, size, (sheetPos & 0xFF) * 8, (sheetPos >> 8) * 8);
}

void TZavChipSetGraphic::DrawCell(TOrvaneBoard& board, int x, int y, int size, int32_t tileId,
                                  int32_t counter) {
    ASSERT_TRUE_OR_FAIL(tileId >= 0);
    ASSERT_TRUE_OR_FAIL(ChipSet != nullptr);
    if (tileId < 3000) {
        const int kind = tileId / 1000, corners = (tileId % 1000) / 50, pattern = tileId % 50;
        TQuarterSet q = kWaterQuarters[kind][pattern];
        // Bit 4 of the corner flags (values 16..19) has no corner to replace.
        for (int i = 0; i < 4; ++i)
            if (corners & (1 << i)) q[i] = kWaterCorners[kind][i];
        const int step = counter / (ChipSet->WaterSpeed == 0 ? 24 : 12);
        int frame = ChipSet->WaterCycle == 0 ? step % 4 : step % 3;
        if (frame == 3) frame = 1;
        for (TQuarter& quarter : q)
            quarter.X += 2 * frame;
        DrawQuarters(board, Sheet, x, y, size / 2, kBlockPosition[kind], q);
    } else if (tileId < 4000) {
        const int tile = (tileId - 3000) / 50;
        if (tile >= kAnimatedTiles) return;
        const TQuarter block = kBlockPosition[kFirstAnimatedIndex + tile];
        DrawPiece(board, x, y, size, block.X * 8, block.Y * 8 + (counter / 6) % 4 * 16);
    } else if (tileId < 5000) {
        const int tile = (tileId - 4000) / 50;
        if (tile >= kAutotiles) return;
        DrawQuarters(board, Sheet, x, y, size / 2, kBlockPosition[kFirstAutotileIndex + tile],
                     kAutotileQuarters[tileId % 50]);
    } else if (tileId < 10000) {
        const int32_t index = tileId - 4982;
        ASSERT_TRUE_OR_FAIL(index < kLowerTiles);
        if (LowerTiles[index].Empty && Sheet.Transparent) return;
        DrawPieceAt(board, x, y, size, LowerTiles[index].SheetPos);
    } else if (tileId < 20000) {
        const TZavUpperTileInfo& tile = UpperTiles[std::clamp(tileId - 10000, 0, kUpperTiles - 1)];
        if (tile.Empty && Sheet.Transparent) return;
        DrawPieceAt(board, x, y, size, tile.SheetPos);
    }
}
