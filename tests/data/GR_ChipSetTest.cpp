/*
 * Checks a graphic that loads a 480 by 256 chipset image, analyses its tiles and draws map cells
 * by tile id and animation counter. Ids fall into ranges: water from 0, animated tiles from 3000,
 * autotiles from 4000, plain lower tiles from 5000 and upper tiles from 10000. A table names the
 * image parts expected for a cell, and the same parts are blitted to a second board for
 * comparison. Other tests cover analysis, loading and refusals, and the last ones compare whole
 * boards with stored pictures.
 */
#include "GR_ChipSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "GoldenBoard.h"
#include "GraphicImages.h"
#include "ZD_ChipSet.h"

using namespace graphic_images;
using testing_support::Raised;

namespace {

// --- a chipset drawn by code, every part recognisable on sight ---

enum : uint8_t {
    kKey = 0,
    kWhite = 1,
    kDark = 2,
    kSand = 3,
    kShallow = 4,
    kDeep = 5,
    kTeal = 6,
    kFoam = 7,
    kMarker = 8,
    kDeepEdge = 9,
    // The runs of indices must not meet: 10..21, 22..33, 34..36, 40..63 and 64..87.
    kAutoFill = 10,  // 12 of them
    kAutoEdge = 22,  // 12
    kAnimated = 34,  // 3
    kLowerRamp = 40, // 24
    kUpperRamp = 64, // 24
};

// Top-left corners of the 48 by 64 blocks. Blocks 0 to 3 lie below the water and animated parts, 4
// to 11 fill x = 96 to 191, and the plain tiles start at 192. As no part overlaps another, the
// painters can run in any order.
const TPoint kAutotileBlocks[12] = {{0, 128},  {48, 128},  {0, 192},  {48, 192},
                                    {96, 0},   {144, 0},   {96, 64},  {144, 64},
                                    {96, 128}, {144, 128}, {96, 192}, {144, 192}};

// Tiles run six to a row and sixteen rows to a 96-pixel column. Tile 95 is at (192 + 80, 240), the
// end of the first column, and tile 96 starts the next at (288, 0).
TPoint PlainLowerPixel(int k) {
    return {192 + 96 * (k / 96) + 16 * (k % 6), 16 * ((k % 96) / 6)};
}
// The upper tiles carry on halfway down the column where the lower ones end, hence the 48. Tile 0
// is at (288, 128), and tile 48 has m = 96 and so starts a new column at (384, 0).
TPoint UpperPixel(int i) {
    const int m = i + 48;
    return {288 + 96 * (m / 96) + 16 * (i % 6), 16 * ((m % 96) / 6)};
}

// The dots lie inside the square. With kKey as the index they cut transparent corners out of a
// tile already painted.
void CornerDots(TBitmap& image, int x, int y, int size, int dot, uint8_t index) {
    Fill(image, x, y, dot, dot, index);
    Fill(image, x + size - dot, y, dot, dot, index);
    Fill(image, x, y + size - dot, dot, dot, index);
    Fill(image, x + size - dot, y + size - dot, dot, dot, index);
}

// The water parts: shallow water with a sandy shore (kind 0's borders), deep
// water's borders, the plain middle, the corner pieces (orange marks) and the
// third kind's teal middle. Each frame n sits 16 pixels right of the last; the
// foam mark in every quarter grows and sinks a pixel a frame.
void PaintWater(TBitmap& image) {
    for (int n = 0; n < 3; ++n) {
        for (int kind = 0; kind < 2; ++kind) {
            const int x = 48 * kind + 16 * n;
            const uint8_t edge = kind == 0 ? kSand : kDeepEdge;
            Fill(image, x, 0, 16, 64, kind == 0 ? kShallow : kDeep);
            // This square is both the thumbnail and the source of outer corners: water 34 takes
            // its top-left quarter from (0, 0). The square at row 16 supplies side borders, the
            // one at 32 top and bottom borders, and the one at 48 inner corners.
            Outline(image, x, 0, 16, 16, {true, true, true, true}, 2, edge);
            Outline(image, x, 16, 16, 16, {true, false, true, false}, 2, edge);
            Outline(image, x, 32, 16, 16, {false, true, false, true}, 2, edge);
            CornerDots(image, x, 48, 16, 2, edge);
        }
        const int x = 16 * n;
        Fill(image, x, 64, 16, 32, kShallow);
        CornerDots(image, x, 80, 16, 3, kMarker);
        Fill(image, x, 96, 16, 32, kTeal);
        CornerDots(image, x, 96, 16, 3, kMarker);
    }
    // Goes by quarters of 8 pixels. The upper 64 rows hold two kinds of three frames, 12 quarters
    // across; below that water takes 6, as the animated tiles begin at x = 48. Quarter 9 belongs
    // to frame (9 / 2) % 3 = 1, so its mark is one row lower and 3 pixels wide. This has to follow
    // the fills, which would cover the marks.
    for (int qy = 0; qy < 16; ++qy)
        for (int qx = 0; qx < (qy < 8 ? 12 : 6); ++qx) {
            const int n = (qx / 2) % 3;
            Fill(image, qx * 8 + 2, qy * 8 + 3 + n, 2 + n, 1, kFoam);
        }
}

void PaintAnimated(TBitmap& image) {
    for (int a = 0; a < 3; ++a)
        for (int frame = 0; frame < 4; ++frame) {
            // A tile has its own column and its frames run downwards, unlike water, whose frames
            // run to the right. Tile 1 in frame 1 is at (64, 80), which the table expects for 3050
            // at counter 6.
            const int x = 48 + 16 * a, y = 64 + 16 * frame;
            Fill(image, x, y, 16, 16, static_cast<uint8_t>(kAnimated + a));
            Outline(image, x, y, 16, 16, {true, true, true, true}, 1, kDark);
            Digits(image, x + 7, y + 5, frame, kWhite);
        }
}

// An autotile block: the numbered thumbnail, a dark unused piece, the inner
// corners, and the 3 by 3 border set as one outlined square.
void PaintAutotiles(TBitmap& image) {
    for (int a = 0; a < 12; ++a) {
        const int x = kAutotileBlocks[a].X, y = kAutotileBlocks[a].Y;
        const auto fill = static_cast<uint8_t>(kAutoFill + a);
        const auto edge = static_cast<uint8_t>(kAutoEdge + a);
        Fill(image, x, y, 48, 64, fill);
        Outline(image, x, y, 16, 16, {true, true, true, true}, 2, edge);
        Digits(image, x + (16 - DigitsWidth(a)) / 2, y + 5, a, kWhite);
        Fill(image, x + 16, y, 16, 16, kDark);
        CornerDots(image, x + 32, y, 16, 2, edge);
        // The outline leaves the middle piece, at (x + 16, y + 32), without an edge. For autotile
        // 0 that is (16, 160), the source of a cell with no borders.
        Outline(image, x, y + 16, 48, 48, {true, true, true, true}, 2, edge);
    }
}

// Numbered squares; tile k 140 is empty, and every k ending in 9 has
// transparent corners.
void PaintPlainLower(TBitmap& image) {
    for (int k = 0; k < 144; ++k) {
        const TPoint p = PlainLowerPixel(k);
        // Leaving the whole square at index 0 is what makes the analysis call this tile empty.
        if (k == 140) continue;
        Fill(image, p.X, p.Y, 16, 16, static_cast<uint8_t>(kLowerRamp + k % 24));
        Outline(image, p.X, p.Y, 16, 16, {false, false, true, true}, 1, kDark);
        Digits(image, p.X + (16 - DigitsWidth(k)) / 2, p.Y + 5, k, kWhite);
        // The corners are cut last, after the fill and outline that would cover them. Such a tile
        // is neither empty nor opaque.
        if (k % 10 == 9) CornerDots(image, p.X, p.Y, 16, 3, kKey);
    }
}

// Numbered diamonds on index 0; upper tile 0 is the empty one.
void PaintUpper(TBitmap& image) {
    // Starts at 1 so that tile 0 stays at index 0.
    for (int i = 1; i < 144; ++i) {
        const TPoint p = UpperPixel(i);
        // Doubling keeps the centre between pixels 7 and 8 in whole numbers. Row 0 gives 15 for y
        // and leaves 2 for x, thus columns 7 and 8; row 7 gives 1 and leaves 16, thus all sixteen
        // columns.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (std::abs(2 * x - 15) + std::abs(2 * y - 15) <= 17)
                    Fill(image, p.X + x, p.Y + y, 1, 1, static_cast<uint8_t>(kUpperRamp + i % 24));
        Digits(image, p.X + (16 - DigitsWidth(i)) / 2, p.Y + 5, i, kWhite);
    }
}

TBitmap ChipSetArt() {
    TBitmap image = IndexedImage(480, 256);
    SetColor(image, kKey, 0x000000);
    SetColor(image, kWhite, 0xFFFFFF);
    SetColor(image, kDark, 0x202020);
    SetColor(image, kSand, 0xD8C078);
    SetColor(image, kShallow, 0x58A8E8);
    SetColor(image, kDeep, 0x2050B0);
    SetColor(image, kTeal, 0x30A898);
    SetColor(image, kFoam, 0xE8F8FF);
    SetColor(image, kMarker, 0xF08020);
    SetColor(image, kDeepEdge, 0x102860);
    for (int a = 0; a < 12; ++a) {
        SetColor(image, kAutoFill + a, Hue(a, 12, 200));
        SetColor(image, kAutoEdge + a, Hue(a, 12, 90));
    }
    for (int a = 0; a < 3; ++a)
        SetColor(image, kAnimated + a, Hue(a * 4 + 1, 12, 170));
    for (int i = 0; i < 24; ++i) {
        SetColor(image, kLowerRamp + i, Hue(i, 24, 120));
        SetColor(image, kUpperRamp + i, Hue(i, 24, 230));
    }
    PaintWater(image);
    PaintAnimated(image);
    PaintAutotiles(image);
    PaintPlainLower(image);
    PaintUpper(image);
    return image;
}

// --- fixtures ---

class ChipSetGraphicTest : public ::testing::Test {
protected:
    // Loading goes by name, and a name equal to the current one is not read again. A test that
    // loads a second image therefore has to pass another name.
    void Load(const TBitmap& image, const std::string& name = "Chips") {
        folder.WriteImage("ChipSet/" + name + ".png", image);
        item.GraphicName = name;
        graphic.SetChipSet(&item);
    }

    TGameFolder folder;
    // Declared before the graphic, which holds a pointer to it, so that it is destroyed after the
    // graphic.
    TZavChipSetItem item{1};
    TZavChipSetGraphic graphic;
};

// Walks the rows and columns of a, so b must not be smaller.
bool SameBoards(const TOrvaneBoard& a, const TOrvaneBoard& b) {
    for (int y = 0; y < a.GetHeight(); ++y)
        if (!std::equal(a.RowPointer(y), a.RowPointer(y) + a.GetWidth(), b.RowPointer(y)))
            return false;
    return true;
}

void Checker(TOrvaneBoard& board) {
    for (int y = 0; y < board.GetHeight(); y += 4)
        for (int x = 0; x < board.GetWidth(); x += 4)
            board.FillRect(Bounds(x, y, 4, 4), (x / 4 + y / 4) % 2 ? 0x707070 : 0x909090);
}

// --- which parts of the image a cell is made of ---

// One expected blit: a source rectangle into a square at an offset of the cell.
struct TBlit {
    TRect Source;
    TRect Dest;
};
using TBlits = std::vector<TBlit>;

// A whole 16 by 16 piece stretched to the cell size, for tiles drawn in one blit.
TBlits Piece(int x, int y, int size) {
    return {{Bounds(x, y, 16, 16), Bounds(0, 0, size, size)}};
}
// The quarters go top left, top right, bottom left, bottom right: quarter 2 lands at (0, half).
// This is not the order of the inner-corner bits in NeighbourPattern, where bottom right comes
// before bottom left.
TBlits Quarters(TPoint q0, TPoint q1, TPoint q2, TPoint q3, int half) {
    const TPoint q[4] = {q0, q1, q2, q3};
    TBlits blits;
    for (int i = 0; i < 4; ++i)
        blits.push_back(
            {Bounds(q[i].X, q[i].Y, 8, 8), Bounds(half * (i % 2), half * (i / 2), half, half)});
    return blits;
}

struct TCellCase {
    const char* Name;
    // A water id is 1000 * kind + 50 * corner flags + pattern: 1050 is kind 1, flag 1, pattern 0,
    // and 750 is kind 0 with all four flags. Animated tiles and autotiles take 50 ids to a block,
    // so 4201 is block 4, pattern 1.
    int32_t TileId;
    int32_t Counter;
    int32_t WaterCycle;
    int32_t WaterSpeed;
    int Size;
    TBlits Expected; // empty: nothing drawn
};

std::ostream& operator<<(std::ostream& out, const TCellCase& c) {
    return out << c.Name;
}

// A water frame lasts 24 counts, or 12 at speed 1. Cycle 0 shows frames 0, 1, 2, 1 and cycle 1
// shows 0, 1, 2, so counter 72 gives frame 1 in the first and 0 in the second. Cells made of
// quarters cover twice size div 2, even where the quarters join into one piece: size 15 fills 14
// pixels, while a plain tile fills all 15.
const TCellCase kCellCases[] = {
    // Water: the middle piece moves 16 pixels a frame.
    {"WaterAtFrame0", 0, 0, 0, 0, 16, Piece(0, 64, 16)},
    {"WaterStillAtCounter23", 0, 23, 0, 0, 16, Piece(0, 64, 16)},
    {"WaterFrame1AtCounter24", 0, 24, 0, 0, 16, Piece(16, 64, 16)},
    {"WaterFrame2AtCounter48", 0, 48, 0, 0, 16, Piece(32, 64, 16)},
    {"WaterFrame3ShowsFrame1", 0, 72, 0, 0, 16, Piece(16, 64, 16)},
    {"WaterCycle1WrapsAfterFrame2", 0, 72, 1, 0, 16, Piece(0, 64, 16)},
    {"WaterCycle0WrapsAfterFrame3", 0, 96, 0, 0, 16, Piece(0, 64, 16)},
    {"FastWaterFrame1AtCounter12", 0, 12, 0, 1, 16, Piece(16, 64, 16)},
    {"FastWaterFrame3ShowsFrame1", 0, 36, 0, 1, 16, Piece(16, 64, 16)},
    // Borders, inner corners and corner flags.
    {"Water1InnerCornerTopLeft", 1, 0, 0, 0, 16, Quarters({0, 48}, {8, 64}, {0, 72}, {8, 72}, 8)},
    {"Water50CornerFlagTopLeft", 50, 0, 0, 0, 16, Quarters({0, 80}, {8, 64}, {0, 72}, {8, 72}, 8)},
    {"Water750AllFourCornersAlignAsOnePiece", 750, 0, 0, 0, 16, Piece(0, 80, 16)},
    {"Water800CornerBit4ChangesNothing", 800, 0, 0, 0, 16, Piece(0, 64, 16)},
    {"Water34OuterCornerTopLeft", 34, 0, 0, 0, 16, Quarters({0, 0}, {8, 32}, {0, 24}, {8, 72}, 8)},
    {"Water34AtFrame1MovesEveryQuarter", 34, 24, 0, 0, 16,
     Quarters({16, 0}, {24, 32}, {16, 24}, {24, 72}, 8)},
    {"Water49Thumbnail", 49, 0, 0, 0, 16, Piece(0, 0, 16)},
    {"Water1000DeepDrawsLikeWater0", 1000, 0, 0, 0, 16, Piece(0, 64, 16)},
    {"Water1016DeepLeftBorder", 1016, 0, 0, 0, 16,
     Quarters({48, 16}, {8, 64}, {48, 24}, {8, 72}, 8)},
    {"Water1049DeepThumbnail", 1049, 0, 0, 0, 16, Piece(48, 0, 16)},
    {"Water1050DeepCornerFlag", 1050, 0, 0, 0, 16, Quarters({0, 80}, {8, 64}, {0, 72}, {8, 72}, 8)},
    {"Water2000ThirdKindMiddle", 2000, 0, 0, 0, 16, Piece(0, 112, 16)},
    {"Water2049ThirdKindThumbnail", 2049, 0, 0, 0, 16, Piece(0, 96, 16)},
    {"Water2050ThirdKindCornerFlag", 2050, 0, 0, 0, 16,
     Quarters({0, 96}, {8, 112}, {0, 120}, {8, 120}, 8)},
    {"Water2016ThirdKindKeepsShallowBorders", 2016, 0, 0, 0, 16,
     Quarters({0, 16}, {8, 112}, {0, 24}, {8, 120}, 8)},
    // The animated tiles: four frames, six game frames each.
    {"Animated3050AtCounter0", 3050, 0, 0, 0, 16, Piece(64, 64, 16)},
    {"Animated3050AtCounter5", 3050, 5, 0, 0, 16, Piece(64, 64, 16)},
    {"Animated3050AtCounter6", 3050, 6, 0, 0, 16, Piece(64, 80, 16)},
    {"Animated3050AtCounter24", 3050, 24, 0, 0, 16, Piece(64, 64, 16)},
    {"Animated3000AtCounter18", 3000, 18, 0, 0, 16, Piece(48, 112, 16)},
    {"Animated3149AtCounter12", 3149, 12, 0, 0, 16, Piece(80, 96, 16)},
    {"Animated3150HasNoBlock", 3150, 0, 0, 0, 16, {}},
    {"Animated3999HasNoBlock", 3999, 0, 0, 0, 16, {}},
    // Autotiles.
    {"Autotile4049Thumbnail", 4049, 0, 0, 0, 16, Piece(0, 128, 16)},
    {"Autotile4000CentreAsOneBlit", 4000, 0, 0, 0, 16, Piece(16, 160, 16)},
    {"Autotile4047DrawsAsPattern0", 4047, 0, 0, 0, 16, Piece(16, 160, 16)},
    {"Autotile4201InnerCorner", 4201, 0, 0, 0, 16,
     Quarters({128, 0}, {120, 32}, {112, 40}, {120, 40}, 8)},
    {"Autotile4596FourBorders", 4596, 0, 0, 0, 16,
     Quarters({144, 208}, {184, 208}, {144, 248}, {184, 248}, 8)},
    {"AutotilesIgnoreTheCounter", 4201, 24, 0, 0, 16,
     Quarters({128, 0}, {120, 32}, {112, 40}, {120, 40}, 8)},
    {"Autotile4600HasNoBlock", 4600, 0, 0, 0, 16, {}},
    // Plain tiles.
    {"Lower5000", 5000, 0, 0, 0, 16, Piece(192, 0, 16)},
    {"Lower5006", 5006, 0, 0, 0, 16, Piece(192, 16, 16)},
    {"Lower5095", 5095, 0, 0, 0, 16, Piece(272, 240, 16)},
    {"Lower5096", 5096, 0, 0, 0, 16, Piece(288, 0, 16)},
    {"Lower5143", 5143, 0, 0, 0, 16, Piece(368, 112, 16)},
    {"Upper10000", 10000, 0, 0, 0, 16, Piece(288, 128, 16)},
    {"Upper10001", 10001, 0, 0, 0, 16, Piece(304, 128, 16)},
    {"Upper10048", 10048, 0, 0, 0, 16, Piece(384, 0, 16)},
    {"Upper10143", 10143, 0, 0, 0, 16, Piece(464, 240, 16)},
    {"Upper19999ClampsTo143", 19999, 0, 0, 0, 16, Piece(464, 240, 16)},
    {"Nothing20000", 20000, 0, 0, 0, 16, {}},
    {"Nothing25000", 25000, 0, 0, 0, 16, {}},
    {"Nothing65535", 65535, 0, 0, 0, 16, {}},
    // Sizes: quarters take size div 2.
    {"Size32Piece", 0, 0, 0, 0, 32, Piece(0, 64, 32)},
    {"Size32Quarters", 1, 0, 0, 0, 32, Quarters({0, 48}, {8, 64}, {0, 72}, {8, 72}, 16)},
    {"Size15AlignedIs14", 4000, 0, 0, 0, 15, Piece(16, 160, 14)},
    {"Size15QuartersAre7", 1, 0, 0, 0, 15, Quarters({0, 48}, {8, 64}, {0, 72}, {8, 72}, 7)},
    {"Size15PlainTileIs15", 5000, 0, 0, 0, 15, Piece(192, 0, 15)},
    {"Size8AnimatedTile", 3050, 6, 0, 0, 8, Piece(64, 80, 8)},
};

class CellSources : public ::testing::TestWithParam<TCellCase> {
protected:
    // The noise image is the same for all cases, so it is written once before the first and the
    // folder is deleted after the last. Each case still has its own item and graphic.
    static void SetUpTestSuite() {
        folder = new TGameFolder;
        folder->WriteImage("ChipSet/Noise.png", NoiseImage(480, 256, 7));
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static TGameFolder* folder;
};
TGameFolder* CellSources::folder = nullptr;

TEST_P(CellSources, AreTheImagePartsTheTableNames) {
    const TCellCase& c = GetParam();
    TZavChipSetItem item(1);
    item.GraphicName = "Noise";
    item.WaterCycle = c.WaterCycle;
    item.WaterSpeed = c.WaterSpeed;
    TZavChipSetGraphic graphic;
    graphic.SetChipSet(&item);
    TOrvaneBoard drawn, expected;
    drawn.SetSize(40, 40);
    expected.SetSize(40, 40);
    // The cell starts at (4, 4) on a board of 40, which leaves a margin of 4 even at size 32.
    // Pixels drawn outside the cell then show up in the comparison too.
    graphic.DrawCell(drawn, 4, 4, c.Size, c.TileId, c.Counter);
    for (const TBlit& blit : c.Expected) {
        const TRect dest{blit.Dest.Left + 4, blit.Dest.Top + 4, blit.Dest.Right + 4,
                         blit.Dest.Bottom + 4};
        expected.StretchDraw(dest, graphic.Sheet, blit.Source);
    }
    EXPECT_TRUE(SameBoards(drawn, expected));
}

INSTANTIATE_TEST_SUITE_P(ChipSet, CellSources, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- image analysis ---

TEST_F(ChipSetGraphicTest, AnalysisFindsPlacesEmptyAndOpaqueTiles) {
    Load(ChipSetArt());
    // SheetPos counts in units of 8 pixels, with x in the low byte and y in the next: (368, 112)
    // gives 46 | 14 << 8. Autotiles take entries 6 to 17 and plain tiles start at 18, so plain
    // tile 143 is entry 161.
    EXPECT_EQ(graphic.LowerTiles[6].SheetPos, 0 | 16 << 8);    // autotile 0 at (0, 128)
    EXPECT_EQ(graphic.LowerTiles[10].SheetPos, 12 | 0 << 8);   // autotile 4 at (96, 0)
    EXPECT_EQ(graphic.LowerTiles[18].SheetPos, 24 | 0 << 8);   // (192, 0)
    EXPECT_EQ(graphic.LowerTiles[161].SheetPos, 46 | 14 << 8); // (368, 112)
    EXPECT_EQ(graphic.UpperTiles[0].SheetPos, 36 | 16 << 8);   // (288, 128)
    EXPECT_EQ(graphic.UpperTiles[143].SheetPos, 58 | 30 << 8); // (464, 240)
    EXPECT_TRUE(graphic.LowerTiles[18 + 140].Empty);
    // Tile 139 has cut corners, so a few transparent pixels do not make a tile empty.
    EXPECT_FALSE(graphic.LowerTiles[18 + 139].Empty);
    EXPECT_TRUE(graphic.UpperTiles[0].Empty);
    EXPECT_FALSE(graphic.UpperTiles[1].Empty);
    for (int i = 0; i < 18; ++i)
        EXPECT_FALSE(graphic.LowerTiles[i].Empty) << i;

    // The index is 3 + (id - 3000) / 50 for ids from 3000 and 6 + (id - 4000) / 50 for ids from
    // 4000. Thus 3999 gives 3 + 19 = 22, plain tile 4, and 4999 gives 6 + 19 = 25, plain tile 7.
    const struct {
        int32_t tileId;
        bool opaque;
    } cases[] = {{0, true},     {1549, true}, {2999, true},   {3000, true},  {3149, true},
                 {4000, true},  {4599, true}, {5000, true},   {5009, false}, {5139, false},
                 {5140, false}, {5143, true}, {-1, false},    {100000, false},
                 // Past the image's blocks the index reaches on into the table:
                 // 3150 and 4600 are autotile 0 and 5000, 3999 and 4999 5004 and 5007.
                 {3150, true},  {3999, true}, {4600, true},   {4999, true}};
    for (const auto& c : cases)
        EXPECT_EQ(graphic.IsLowerTileOpaque(c.tileId), c.opaque) << c.tileId;
}

TEST_F(ChipSetGraphicTest, OneTransparentPixelMakesItsAreaNotOpaque) {
    // The holes sit on the rim of their areas, where a scan one pixel short would miss them. Both
    // water areas count for all three kinds. The other ids listed show that neighbours are
    // unaffected, and ids past the blocks follow the tile they reach: 4950 is entry 6 + 19 = 25
    // and so shares the hole in 5007.
    const struct {
        const char* where;
        int x, y;
        std::vector<int32_t> notOpaque, opaque;
    } cases[] = {
        {"upper water area", 95, 63, {0, 1000, 2000}, {3000, 4000}},
        {"lower water area", 47, 127, {0, 1000, 2000}, {3000}},
        {"animated column 1", 64, 127, {3050}, {0, 3000, 3100}},
        {"autotile 11's corner", 191, 255, {4550}, {4500, 3100}},
        {"autotile 0's corner", 47, 191, {4000, 3150}, {4050, 3100}},
        {"plain tile 5007", 223, 31, {5007, 4950, 4999}, {5006, 4900}},
        {"plain tile 5096", 303, 15, {5096}, {5095, 5097}},
    };
    for (const auto& c : cases) {
        // Painted anew for each case, so the holes do not add up.
        TBitmap image = ChipSetArt();
        image.Row(c.y)[c.x] = kKey;
        // The name has to differ from the one before, or the new image would not be read. Hole47
        // comes up twice, but with Hole64 and Hole191 in between; cases next to each other must
        // not share an x.
        Load(image, std::string("Hole") + std::to_string(c.x));
        for (int32_t id : c.notOpaque)
            EXPECT_FALSE(graphic.IsLowerTileOpaque(id)) << c.where << ": " << id;
        for (int32_t id : c.opaque)
            EXPECT_TRUE(graphic.IsLowerTileOpaque(id)) << c.where << ": " << id;
    }
}

TEST_F(ChipSetGraphicTest, ImagesOfTheWrongSizeAreCutOrLeaveIndex0) {
    TBitmap small = NoiseImage(200, 20, 3);
    Load(small, "Small");
    EXPECT_EQ(graphic.Sheet.GetWidth(), 480);
    EXPECT_EQ(graphic.Sheet.GetHeight(), 256);
    EXPECT_EQ(graphic.Sheet.RowPointer(19)[199], small.Row(19)[199]);
    EXPECT_EQ(graphic.Sheet.RowPointer(20)[0], 0);
    EXPECT_EQ(graphic.Sheet.RowPointer(0)[200], 0);
    EXPECT_FALSE(graphic.LowerTiles[18].Empty); // (192, 0) holds 8 columns and 16 rows of it
    // Tile 1 starts at x = 208, past the image's 200 columns. Tile 0 starts at 192 and is partly
    // covered, so it is neither empty nor opaque.
    EXPECT_TRUE(graphic.LowerTiles[19].Empty);
    EXPECT_FALSE(graphic.IsLowerTileOpaque(5000));

    TBitmap large = NoiseImage(600, 300, 4);
    Load(large, "Large");
    EXPECT_EQ(graphic.Sheet.GetWidth(), 480);
    EXPECT_EQ(graphic.Sheet.GetHeight(), 256);
    EXPECT_EQ(graphic.Sheet.RowPointer(255)[479], large.Row(255)[479]);
    EXPECT_TRUE(graphic.IsLowerTileOpaque(5143));
}

// --- loading ---

TEST_F(ChipSetGraphicTest, TheSameNameLoadsOnceAndNamesCompareExactly) {
    Load(NoiseImage(480, 256, 1));
    const uint8_t first = graphic.Sheet.RowPointer(0)[0];
    // The file is now blank. The pixel keeping its value shows that loading the same name again
    // did not read it, and index 0 after the second spelling shows that this one did.
    folder.WriteImage("ChipSet/Chips.png", IndexedImage(480, 256));
    graphic.LoadGraphic("Chips");
    EXPECT_EQ(graphic.Sheet.RowPointer(0)[0], first);
    // Another spelling is another name, though it finds the same file.
    graphic.LoadGraphic("CHIPS");
    EXPECT_EQ(graphic.GraphicName, "CHIPS");
    EXPECT_EQ(graphic.Sheet.RowPointer(0)[0], 0);
}

TEST_F(ChipSetGraphicTest, AFailedLoadKeepsTheNameAndAClearedSheet) {
    Load(ChipSetArt());
    EXPECT_THROW(graphic.LoadGraphic("Missing"), Exception);
    EXPECT_EQ(graphic.GraphicName, "Missing");
    EXPECT_TRUE(graphic.Sheet.IsRectEmpty(graphic.Sheet.BoundsRect()));
    EXPECT_EQ(graphic.Sheet.Palette[kWhite], TPaletteEntry{});
    // The failed name is now the current one, so asking for it again returns without trying the
    // file.
    EXPECT_NO_THROW(graphic.LoadGraphic("Missing"));

    // The size is right and the depth is 24 bits, so the refusal is about the format.
    TBitmap truecolour;
    truecolour.SetSize(480, 256, 24);
    folder.WriteImage("ChipSet/Deep.png", truecolour);
    EXPECT_EQ(Raised<EInvalidGraphic>([&] { graphic.LoadGraphic("Deep"); }),
              "invalid image format");
}

TEST_F(ChipSetGraphicTest, NoChipSetOrAnEmptyNameLeavesTheSheetClearedAndAnalysed) {
    Load(ChipSetArt());
    graphic.SetChipSet(nullptr);
    EXPECT_EQ(graphic.ChipSet, nullptr);
    EXPECT_EQ(graphic.GraphicName, "");
    EXPECT_TRUE(graphic.Sheet.IsRectEmpty(graphic.Sheet.BoundsRect()));
    // The analysis has run again on the cleared sheet: the tile that was painted before is now
    // empty, and water is no longer opaque.
    EXPECT_TRUE(graphic.LowerTiles[18].Empty);
    EXPECT_FALSE(graphic.IsLowerTileOpaque(0));
}

// --- drawing settings and refusals ---

TEST_F(ChipSetGraphicTest, TranslucencyLevelsGiveOpacities) {
    // Each level takes 30 off 255, after the level is held to 0..7. Level 3 gives 255 - 90 = 165.
    // No chipset is set here, so the settings work before a load.
    const std::pair<int, int> cases[] = {{0, 255},
                                         {1, 225},
                                         {3, 165},
                                         {7, 45},
                                         // Levels no game sets are held to 0..7.
                                         {8, 45},
                                         {1000000000, 45},
                                         {-1, 255}};
    for (auto [level, opacity] : cases) {
        graphic.SetTranslucency(level);
        EXPECT_EQ(graphic.Sheet.Opacity, opacity) << level;
    }
    graphic.SetTransparent(true);
    EXPECT_TRUE(graphic.Sheet.Transparent);
}

TEST_F(ChipSetGraphicTest, EmptyPlainTilesAreSkippedOnlyWithTransparency) {
    Load(ChipSetArt());
    TOrvaneBoard board, grey;
    board.SetSize(16, 16);
    board.FillRect(Bounds(0, 0, 16, 16), 0x808080);
    grey.SetSize(16, 16);
    grey.FillRect(Bounds(0, 0, 16, 16), 0x808080);
    graphic.SetTransparent(true);
    // These are the two tiles ChipSetArt leaves blank, lower 140 and upper 0.
    for (int32_t id : {5140, 10000}) {
        graphic.DrawCell(board, 0, 0, 16, id, 0);
        EXPECT_TRUE(SameBoards(board, grey)) << id;
    }
    graphic.SetTransparent(false);
    graphic.DrawCell(board, 0, 0, 16, 10000, 0);
    EXPECT_EQ(board.RowPointer(8)[8], 0); // index 0 drawn black
}

TEST_F(ChipSetGraphicTest, RefusedCellsAreAssertionFailures) {
    TOrvaneBoard board;
    board.SetSize(16, 16);
    const auto failsInThisUnit = [](const std::function<void()>& call) {
        // With a start position of 0, rfind can match at the beginning only, so this is a prefix
        // test. The line number is left open, and the checks may move within the unit.
        return Raised(call).rfind("Assertion failure (GR_ChipSet.cpp, line ", 0) == 0;
    };
    // Has to come before Load, while the graphic has no chipset.
    EXPECT_TRUE(failsInThisUnit([&] { graphic.DrawCell(board, 0, 0, 16, 0, 0); })); // no chipset
    Load(ChipSetArt());
    EXPECT_TRUE(failsInThisUnit([&] { graphic.DrawCell(board, 0, 0, 16, -1, 0); }));
    // 5143 is the last plain lower tile, so 5144 and 9999 are the two ends of the gap before the
    // upper tiles.
    EXPECT_TRUE(failsInThisUnit([&] { graphic.DrawCell(board, 0, 0, 16, 5144, 0); }));
    EXPECT_TRUE(failsInThisUnit([&] { graphic.DrawCell(board, 0, 0, 16, 9999, 0); }));
    EXPECT_TRUE(failsInThisUnit([&] { graphic.IsLowerTileOpaque(5144); }));
    EXPECT_TRUE(failsInThisUnit([&] { graphic.IsLowerTileOpaque(10000); }));
    // The last refused id: 100000 is answered with false, as the analysis test shows.
    EXPECT_TRUE(failsInThisUnit([&] { graphic.IsLowerTileOpaque(99999); }));
}

// --- pictures ---

// Neighbour pattern of a cell in a shape: its borders where a side neighbour is
// outside the shape, else its inner corners where a diagonal one is.
int NeighbourPattern(const std::vector<std::string>& shape, int x, int y) {
    const auto in = [&](int dx, int dy) {
        const int cx = x + dx, cy = y + dy;
        // Each row is measured by its own length, so rows may differ. Whatever lies beyond the
        // text counts as outside, which gives a shape borders along its rim.
        if (cy < 0 || cy >= static_cast<int>(shape.size()) || cx < 0 ||
            cx >= static_cast<int>(shape[cy].size()))
            return false;
        return shape[cy][cx] != '.';
    };
    // These are true where the neighbour is missing, the reverse of what in returns.
    const bool l = !in(-1, 0), t = !in(0, -1), r = !in(1, 0), b = !in(0, 1);
    const bool nw = !in(-1, -1), ne = !in(1, -1), sw = !in(-1, 1), se = !in(1, 1);
    // The order of the tests below depends on this count. Cells with three or four borders are
    // dealt with first, so l && r further down means those two and no others.
    const int borders = l + t + r + b;
    // The table's inner-corner bits: 1 top-left, 2 top-right, 4 bottom-right, 8 bottom-left.
    if (borders == 0) return nw | ne << 1 | se << 2 | sw << 3;
    if (borders == 4) return 46;
    // With three borders the pattern goes by the one open side.
    if (borders == 3) return !b ? 42 : !r ? 43 : !t ? 44 : 45;
    if (l && r) return 32;
    if (t && b) return 33;
    // Two borders that meet leave one inner corner to look at, the one diagonally opposite. In the
    // pond, the top-left cell has its south-east neighbour and gets 34; in a ring that neighbour
    // is missing and it gets 35.
    if (t && l) return 34 + se;
    if (t && r) return 36 + sw;
    if (b && r) return 38 + nw;
    if (b && l) return 40 + ne;
    // A single border leaves the two corners on the far side. They are taken clockwise, the first
    // worth 1 and the second 2: left has north-east and south-east, top has south-east and
    // south-west.
    if (l) return 16 + ne + 2 * se;
    if (t) return 20 + se + 2 * sw;
    if (r) return 24 + sw + 2 * nw;
    return 28 + nw + 2 * ne;
}

// The position is in board pixels, and base is the first id of a block, to which the pattern is
// added. Cells marked with a dot are skipped, so what was drawn there before stays visible.
void DrawShape(TZavChipSetGraphic& graphic, TOrvaneBoard& board, int x, int y, int32_t base,
               const std::vector<std::string>& shape, int32_t counter = 0) {
    for (int row = 0; row < static_cast<int>(shape.size()); ++row)
        for (int column = 0; column < static_cast<int>(shape[row].size()); ++column)
            if (shape[row][column] != '.')
                graphic.DrawCell(board, x + 16 * column, y + 16 * row, 16,
                                 base + NeighbourPattern(shape, column, row), counter);
}

TEST_F(ChipSetGraphicTest, WaterPatternsAndCornerFlagsOfEachKind) {
    Load(ChipSetArt());
    TOrvaneBoard board;
    board.SetSize(452, 170);
    board.FillRect(Bounds(0, 0, 452, 170), 0x303030);
    for (int kind = 0; kind < 3; ++kind) {
        // Each kind takes three rows of 18 pixels, two of patterns and one of flags, and 2 pixels
        // of space: 3 * 18 + 2 = 56.
        const int top = 2 + kind * 56;
        for (int p = 0; p < 50; ++p)
            graphic.DrawCell(board, 2 + 18 * (p % 25), top + 18 * (p / 25), 16, 1000 * kind + p, 0);
        for (int f = 0; f < 16; ++f)
            graphic.DrawCell(board, 2 + 18 * f, top + 36, 16, 1000 * kind + 50 * f, 0);
        // Flags on an outer corner and on a border: the flagged quarters take
        // the corner pieces.
        graphic.DrawCell(board, 2 + 18 * 17, top + 36, 16, 1000 * kind + 34 + 50 * 15, 0);
        // 50 * 3 sets flags 1 and 2, the two top corners, on pattern 20, the top border.
        graphic.DrawCell(board, 2 + 18 * 18, top + 36, 16, 1000 * kind + 20 + 50 * 3, 0);
    }
    EXPECT_TRUE(MatchesGolden(board, "data", "chipset_water"));
}

TEST_F(ChipSetGraphicTest, WaterAndAnimatedTilesThroughTheirFrames) {
    Load(ChipSetArt());
    TOrvaneBoard board;
    board.SetSize(218, 200);
    board.FillRect(Bounds(0, 0, 218, 200), 0x303030);
    const std::vector<std::string> pond = {"###", "###"};
    // Rows: cycle 0 slow, cycle 1 slow, cycle 0 fast, cycle 1 fast; columns
    // every 12 game frames.
    for (int row = 0; row < 4; ++row) {
        // Changed on the item after Load, without another SetChipSet, as the graphic still points
        // at it. A slow frame fills two columns of 12 counts, a fast one a single column.
        item.WaterCycle = row % 2;
        item.WaterSpeed = row / 2;
        for (int column = 0; column < 12; ++column)
            graphic.DrawCell(board, 2 + 18 * column, 2 + 18 * row, 16, 34, 12 * column);
    }
    // Put back to slow water with cycle 0, so the pond's counters of 24 a step show frames 0, 1, 2
    // and 1.
    item.WaterCycle = 0;
    item.WaterSpeed = 0;
    // A pond at counters 0, 24, 48 and 72.
    for (int frame = 0; frame < 4; ++frame)
        DrawShape(graphic, board, 2 + 54 * frame, 76, 0, pond, 24 * frame);
    // The animated tiles every 3 game frames; then ids past the last block.
    for (int a = 0; a < 3; ++a)
        for (int column = 0; column < 12; ++column)
            graphic.DrawCell(board, 2 + 18 * column, 114 + 18 * a, 16, 3000 + 50 * a, 3 * column);
    // Both ids draw nothing, so these two squares must stay in the background colour.
    graphic.DrawCell(board, 2, 168, 16, 3150, 0);
    graphic.DrawCell(board, 20, 168, 16, 4600, 0);
    EXPECT_TRUE(MatchesGolden(board, "data", "chipset_animation"));
}

TEST_F(ChipSetGraphicTest, AutotilePatternsAndShapes) {
    Load(ChipSetArt());
    TOrvaneBoard board;
    board.SetSize(416, 312);
    board.FillRect(Bounds(0, 0, 416, 312), 0x303030);
    for (int p = 0; p < 50; ++p)
        graphic.DrawCell(board, 2 + 18 * (p % 25), 2 + 18 * (p / 25), 16, 4000 + p, 0);
    // The notch at the top right and the hole in the fourth row give inner corners as well as
    // borders. The cell at column 3 of the third row has all four sides but lacks north-east and
    // south-west, so its pattern is 2 + 8 = 10.
    const std::vector<std::string> shape = {"####..", "####..", "######", "##.###", "######"};
    for (int a = 0; a < 12; ++a)
        DrawShape(graphic, board, 4 + 104 * (a % 4), 44 + 88 * (a / 4), 4000 + 50 * a, shape);
    EXPECT_TRUE(MatchesGolden(board, "data", "chipset_autotiles"));
}

TEST_F(ChipSetGraphicTest, PlainTilesSizesAndTranslucency) {
    Load(ChipSetArt());
    graphic.SetTransparent(true);
    TOrvaneBoard board;
    board.SetSize(434, 288);
    Checker(board);
    for (int k = 0; k < 144; ++k) {
        graphic.DrawCell(board, 2 + 18 * (k % 24), 2 + 18 * (k / 24), 16, 5000 + k, 0);
        graphic.DrawCell(board, 2 + 18 * (k % 24), 114 + 18 * (k / 24), 16, 10000 + k, 0);
    }
    int x = 2;
    // At each size one tile of every sort is drawn: plain, upper, water with an inner corner,
    // autotile with an outer corner, and animated. Size 15 leaves the quartered ones a pixel
    // short.
    for (int size : {8, 15, 16, 32}) {
        for (int32_t id : {5001, 10005, 1, 4034, 3050}) {
            graphic.DrawCell(board, x, 226, size, id, 0);
            x += size + 2;
        }
        x += 6;
    }
    // The level stays on the graphic, so this row comes last, after the tiles that have to be
    // opaque.
    for (int level = 0; level < 8; ++level) {
        graphic.SetTranslucency(level);
        graphic.DrawCell(board, 2 + 18 * level, 266, 16, 10005, 0);
        graphic.DrawCell(board, 150 + 18 * level, 266, 16, 5001, 0);
    }
    EXPECT_TRUE(MatchesGolden(board, "data", "chipset_plain"));
}

// A screen of map: grass, a pond, an island, a cliff with inner corners,
// the animated tiles, a row of plain tiles and upper tiles over them.
TEST_F(ChipSetGraphicTest, AScreenOfMap) {
    Load(ChipSetArt());
    graphic.SetTransparent(true);
    TOrvaneBoard board;
    board.SetSize(320, 240);
    const std::vector<std::string> lake = {".####...", "######..", "#######.",
                                           "########", ".######.", "..####.."};
    const std::vector<std::string> island = {".###.", "#####", "#####", ".###."};
    const std::vector<std::string> cliff = {"###...", "###...", "######", "######"};
    // The ground has to be laid first, since the shapes skip their dotted cells and the upper
    // tiles have transparent surroundings.
    for (int row = 0; row < 15; ++row)
        for (int column = 0; column < 20; ++column)
            graphic.DrawCell(board, 16 * column, 16 * row, 16, 5012, 0);
    // Counter 24 shows the lake in frame 1.
    DrawShape(graphic, board, 16, 16, 0, lake, 24);
    DrawShape(graphic, board, 240, 128, 4200, island);
    DrawShape(graphic, board, 176, 16, 4100, cliff);
    // A ring: its corner cells lack the diagonal neighbour and get 35, and the middle cells of the
    // top row have neither upper nor lower neighbour and get 33.
    DrawShape(graphic, board, 176, 112, 4450, {"####", "#..#", "####"});
    // Counters 0, 6 and 12 put the three tiles in frames 0, 1 and 2.
    for (int a = 0; a < 3; ++a)
        graphic.DrawCell(board, 32 + 16 * a, 144, 16, 3000 + 50 * a, 6 * a);
    for (int k = 0; k < 12; ++k)
        graphic.DrawCell(board, 16 + 16 * k, 192, 16, 5030 + k, 0);
    // Odd tiles drop to y = 192, so those at x = 48, 112 and 176 lie over the row of plain tiles
    // just drawn.
    for (int i = 0; i < 8; ++i)
        graphic.DrawCell(board, 16 + 32 * i, 176 + 16 * (i % 2), 16, 10001 + 7 * i, 0);
    // Lies over the lake, at column 4 of its fourth row.
    graphic.DrawCell(board, 80, 64, 16, 10050, 0);
    EXPECT_TRUE(MatchesGolden(board, "data", "chipset_map"));
}

} // namespace
