/*
 * Draws palette sheets onto a board of 16-bit pixels and checks the result against colours worked
 * out by hand, against a second board drawn in a simpler way, or against stored golden images. The
 * fixture supplies a fresh 320x240 board and a pattern sheet, and its two lookups let a test say
 * which source pixel belongs at which board position. A draw hands the board's brightness to the
 * sheet and changes the sheet's colours with it, so both objects carry state from one call to the
 * next and the order of statements matters. The clipping arithmetic is also tested alone, on plain
 * numbers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "GoldenBoard.h"
#include "OrvaneSheet.h"
#include "PatternSheet.h"

namespace {

// The fields are not masked, so each must fit its width: 0..31 for red and blue, 0..63 for green.
// A larger value would spill into the neighbouring field. Rgb565(17, 35, 14) is 34816 + 1120 + 14
// = 0x8C6E.
uint16_t Rgb565(int r5, int g6, int b5) {
    return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5);
}

class BlitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first because the wave test calls ByteSin itself to work out its expected shifts.
        BuildTrigTables();
        board.SetSize(320, 240);
        MakePatternSheet(sheet);
    }

    // Nothing checks the range here, so x and y must lie on the board. Tests of clipped draws
    // therefore look only at positions inside 320x240.
    uint16_t At(int x, int y) const { return board.RowPointer(y)[x]; }
    // Goes through Colors as it is at the time of the call, so after a draw with another
    // brightness it gives the adjusted colour, not the neutral one.
    uint16_t SheetColor(int x, int y) const { return sheet.Colors[sheet.RowPointer(y)[x]]; }
    bool BoardIsBlack() const {
        for (int y = 0; y < board.GetHeight(); ++y)
            for (int x = 0; x < board.GetWidth(); ++x)
                if (At(x, y) != 0) return false;
        return true;
    }
    // Takes the size from a alone, so b must be at least as large. The callers compare boards of
    // the same 320x240.
    static bool SamePixels(const TOrvaneBoard& a, const TOrvaneBoard& b) {
        for (int y = 0; y < a.GetHeight(); ++y)
            if (!std::equal(a.RowPointer(y), a.RowPointer(y) + a.GetWidth(), b.RowPointer(y)))
                return false;
        return true;
    }

    TOrvaneBoard board;
    TOrvaneSheet sheet;
};

TEST_F(BlitTest, DrawAtANegativePositionShowsTheLowerRightPart) {
    // With the corner at -5, board pixel 0 shows source pixel 5, and 16 - 5 = 11 columns and rows
    // stay visible, 0..10. Position 11 is the first that must keep the background.
    board.Draw(-5, -5, sheet, {0, 0, 16, 16});
    for (int y = 0; y <= 10; ++y)
        for (int x = 0; x <= 10; ++x)
            ASSERT_EQ(At(x, y), SheetColor(x + 5, y + 5)) << x << "," << y;
    EXPECT_EQ(At(11, 0), 0);
    EXPECT_EQ(At(0, 11), 0);
}

TEST_F(BlitTest, SourceReachingPastTheSheetDrawsOnlyTheInside) {
    // The sheet is 16 wide, so of source columns 8..23 only 8..15 exist. They land on board
    // columns 10..17, which gives source column x - 2; board row 12 shows source row 2.
    board.Draw(10, 10, sheet, {8, 0, 24, 16});
    for (int x = 10; x < 18; ++x)
        EXPECT_EQ(At(x, 12), SheetColor(x - 2, 2));
    EXPECT_EQ(At(18, 12), 0);
}

TEST_F(BlitTest, TheBoardsBrightnessIsHandedToTheSheet) {
    // Copied before the first draw, because drawing at brightness 0 turns the sheet's own Colors
    // black.
    const auto neutral = sheet.Colors;
    board.Brightness = 0;
    board.Draw(0, 0, sheet, {0, 0, 16, 16});
    EXPECT_EQ(sheet.Brightness, 0);
    EXPECT_TRUE(BoardIsBlack());
    for (uint16_t c : sheet.Colors)
        ASSERT_EQ(c, 0);
    // Going from 0 back to 100 shows that the colours are worked out anew from the palette.
    // Scaling the blackened ones again could not bring the old values back.
    board.Brightness = 100;
    board.Draw(0, 0, sheet, {0, 0, 16, 16});
    EXPECT_EQ(sheet.Brightness, 100);
    EXPECT_EQ(sheet.Colors, neutral);
    EXPECT_EQ(At(5, 5), SheetColor(5, 5));
}

struct BlendCase {
    int opacity;
    int color[3]; // 5-6-5 fields of the sheet's colour
    int under[3]; // and of the board pixel
    int expected[3];
};

class BlendTest : public ::testing::TestWithParam<BlendCase> {};

// The expected values follow (colour * (opacity + 1) + under * (256 - opacity)) >> 8 for each
// field. For opacity 200, red 20 over 10 is (20 * 201 + 10 * 56) >> 8 = 4580 >> 8 = 17. Because
// the weights add to 257 and not 256, opacity 0 still gives the colour a weight of 1, which the
// shift drops for a black board pixel.
TEST_P(BlendTest, MixesEachFieldWithWeightsAddingTo257) {
    const BlendCase& c = GetParam();
    TOrvaneSheet pixel;
    pixel.SetSize(2, 1);
    // The shifts put each 5- or 6-bit field at the top of its byte, so cutting the palette entry
    // to 5-6-5 gives back exactly the numbers of the case.
    pixel.SetPaletteEntry(1, static_cast<uint8_t>(c.color[0] << 3),
                          static_cast<uint8_t>(c.color[1] << 2),
                          static_cast<uint8_t>(c.color[2] << 3));
    // Index 0 is made white so that drawing it by mistake would show on the black and coloured
    // backgrounds. Pixel 0 of the sheet is left at index 0, and Transparent is not set here: the
    // opacity below 255 alone makes the blit skip it.
    pixel.SetPaletteEntry(0, 255, 255, 255);
    pixel.RowPointer(0)[1] = 1;
    // Runs after both palette entries are set and before the draw, so that Colors holds them.
    pixel.RebuildColors();
    pixel.Opacity = c.opacity;
    TOrvaneBoard board;
    board.SetSize(2, 1);
    const uint16_t under = Rgb565(c.under[0], c.under[1], c.under[2]);
    board.RowPointer(0)[0] = board.RowPointer(0)[1] = under;
    board.Draw(0, 0, pixel, {0, 0, 2, 1});
    EXPECT_EQ(board.RowPointer(0)[0], under) << "index 0 is never drawn below opacity 255";
    EXPECT_EQ(board.RowPointer(0)[1], Rgb565(c.expected[0], c.expected[1], c.expected[2]));
}

// The third case mixes white over white at 254: 31 * 257 >> 8 = 31 and 63 * 257 >> 8 = 63, so
// blending equal colours leaves them unchanged. The first halves white over black, 31 * 129 >> 8 =
// 15.
INSTANTIATE_TEST_SUITE_P(
    Opacities, BlendTest,
    ::testing::Values(
        BlendCase{128, {31, 63, 31}, {0, 0, 0}, {31 * 129 >> 8, 63 * 129 >> 8, 31 * 129 >> 8}},
        BlendCase{0, {31, 63, 31}, {0, 0, 0}, {0, 0, 0}},
        BlendCase{254, {31, 63, 31}, {31, 63, 31}, {31, 63, 31}},
        BlendCase{200, {20, 40, 10}, {10, 20, 30}, {17, 35, 14}}));

TEST_F(BlitTest, TransparentSkipsIndexZeroAndOpaqueWritesItsColour) {
    // A background that is not black lets the test tell a skipped pixel from one drawn in black.
    board.FillRect({0, 0, 320, 240}, 0x102030);
    const uint16_t under = At(0, 0);
    sheet.Transparent = true;
    board.Draw(0, 0, sheet, {0, 0, 16, 16});
    EXPECT_EQ(At(0, 0), under);
    EXPECT_EQ(At(5, 5), SheetColor(5, 5));
    // The opaque draw goes second, over the same place. In the other order the corner would
    // already hold the colour of index 0, and the check for a skipped pixel would compare with the
    // wrong background.
    sheet.Transparent = false;
    board.Draw(0, 0, sheet, {0, 0, 16, 16});
    EXPECT_EQ(At(0, 0), sheet.Colors[0]);
}

// The plain blits take several pixels at a time; every width and offset must give
// what one pixel at a time gives.
TEST_F(BlitTest, PlainAndTransparentRowsMatchAPixelByPixelDraw) {
    TOrvaneSheet noise;
    // A width of 37 leaves a remainder for blocks of 2, 4, 8 and 16 pixels, so the tail of a row
    // is exercised as well as its blocks.
    noise.SetSize(37, 9);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 37; ++x) {
            // Runs of zeros and of colours, with scattered single pixels between.
            const bool zero = ((x / 5 + y) % 3 == 0) || random() % 7 == 0;
            // 1 + random() % 255 lies in 1..255, so a pixel meant to be coloured cannot turn into
            // index 0 by chance.
            noise.RowPointer(y)[x] = zero ? 0 : static_cast<uint8_t>(1 + random() % 255);
        }
    for (int i = 0; i < 256; ++i)
        noise.SetPaletteEntry(i, uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
    noise.RebuildColors();
    for (bool transparent : {false, true}) {
        noise.Transparent = transparent;
        for (int width = 1; width <= 37; ++width)
            for (int left = 0; left < 3; ++left) {
                // A new board for each combination keeps pixels of an earlier, wider draw from
                // hiding a missing one.
                TOrvaneBoard target;
                target.SetSize(48, 9);
                target.FillRect({0, 0, 48, 9}, 0x445566);
                const uint16_t under = target.RowPointer(0)[0];
                // The right edge is held to 37, so this test stays inside the sheet and leaves
                // clipping to the others. Left 2 with width 37 draws 35 columns.
                target.Draw(3, 0, noise, {left, 0, std::min(left + width, 37), 9});
                for (int y = 0; y < 9; ++y)
                    for (int x = 0; x < 48; ++x) {
                        // The draw starts at board column 3, so column x shows source column x - 3
                        // + left. With left 2 and width 5, columns 3..7 show source 2..6, and
                        // column 8 gives sx 7, which is past the end.
                        const int sx = x - 3 + left;
                        uint16_t expected = under;
                        if (x >= 3 && sx < std::min(left + width, 37)) {
                            const uint8_t p = noise.RowPointer(y)[sx];
                            if (p != 0 || !transparent) expected = noise.Colors[p];
                        }
                        ASSERT_EQ(target.RowPointer(y)[x], expected)
                            << "transparent " << transparent << " width " << width << " left "
                            << left << " at " << x << "," << y;
                    }
            }
    }
}

TEST_F(BlitTest, ZoomOneIsAPlainDrawAtTheCornerOfTheHalfSizes) {
    TOrvaneBoard expected;
    expected.SetSize(320, 240);
    // The zoomed draw puts source point (8, 8) at (100, 50), so the corner is at 100 - 8 = 92 and
    // 50 - 8 = 42.
    expected.Draw(92, 42, sheet, {0, 0, 16, 16});
    board.DrawZoomed(100, 50, sheet, {0, 0, 16, 16}, 8, 8, 1.0);
    EXPECT_TRUE(SamePixels(board, expected));
}

TEST_F(BlitTest, ZoomTwoCovers32By32PixelsAroundTheCentre) {
    // The centre lies 8 * 2 = 16 pixels from the corner, so the picture covers 84..115 both ways.
    // Each source pixel fills a 2x2 block: board columns 84 and 85 both show source column 0. The
    // loop goes 4 pixels further on each side to catch a picture that is too large.
    board.DrawZoomed(100, 100, sheet, {0, 0, 16, 16}, 8, 8, 2.0);
    for (int y = 80; y < 120; ++y)
        for (int x = 80; x < 120; ++x) {
            const bool inside = x >= 84 && x < 116 && y >= 84 && y < 116;
            ASSERT_EQ(At(x, y), inside ? SheetColor((x - 84) / 2, (y - 84) / 2) : 0)
                << x << "," << y;
        }
}

TEST_F(BlitTest, RotationByZeroIsAPlainDraw) {
    TOrvaneBoard expected;
    expected.SetSize(320, 240);
    // The centre is (5, 5) and not the middle, so a mix-up of the given centre with half the size
    // would move the picture.
    expected.Draw(95, 45, sheet, {0, 0, 16, 16});
    board.DrawRotated(100, 50, sheet, {0, 0, 16, 16}, 5, 5, 0, 1.0);
    EXPECT_TRUE(SamePixels(board, expected));
}

// Board offset (dx, dy) from the centre shows source offset (dy, -dx): a quarter turn
// clockwise. The box of the corners leaves out its right column, and with it the
// source row that would land there.
TEST_F(BlitTest, RotationBy64IsAQuarterTurnClockwise) {
    board.DrawRotated(100, 50, sheet, {0, 0, 16, 16}, 8, 8, 64, 1.0);
    for (int dy = -10; dy < 10; ++dy)
        for (int dx = -10; dx < 10; ++dx) {
            // The source row is 8 - dx, so dx -7..7 shows rows 15..1. At dx -8 it would be row 16,
            // which the sheet lacks, and row 0 would fall on dx 8, the column left out. The source
            // column is 8 + dy, so dy -8..7 covers all 16 columns.
            const bool drawn = dx >= -7 && dx <= 7 && dy >= -8 && dy <= 7;
            ASSERT_EQ(At(100 + dx, 50 + dy), drawn ? SheetColor(8 + dy, 8 - dx) : 0)
                << dx << "," << dy;
        }
}

TEST_F(BlitTest, WavesOfAmplitudeZeroAreTheZoomedPicture) {
    for (double zoom : {1.0, 2.0}) {
        TOrvaneBoard expected;
        expected.SetSize(320, 240);
        expected.DrawZoomed(100, 60, sheet, {0, 0, 16, 16}, 8, 8, zoom);
        // The same board serves both zooms, and what the first one drew must not count in the
        // second comparison.
        board.Clear();
        // Period 16 and start 40 are ordinary values, so the rows do turn; the amplitude of 0
        // alone must cancel the shift.
        board.DrawWaved(100, 60, sheet, {0, 0, 16, 16}, 8, 8, 0, 16, 40, zoom);
        EXPECT_TRUE(SamePixels(board, expected)) << "zoom " << zoom;
    }
}

TEST_F(BlitTest, WavesShiftEachRowBySineOfItsTurn) {
    // Amplitude 4, period 16: row j turns by j * 256 / 16 steps, i.e. 16 a row.
    board.DrawWaved(100, 60, sheet, {0, 0, 16, 16}, 8, 8, 4, 16, 0, 1.0);
    for (int j = 0; j < 16; ++j) {
        // The cast cuts toward zero on both sides. Row 3 turns by 48, where 4 times the sine is
        // about 3.69, and shifts by 3; row 13 turns by 208 and shifts by -3. Rounding down would
        // give -4 there.
        const int shift = static_cast<int>(ByteSin(static_cast<uint8_t>(j * 16)) * 4);
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(At(92 + shift + i, 52 + j), SheetColor(i, j)) << j;
    }
}

TEST_F(BlitTest, WavesOfPeriodZeroDrawNothingButTakeTheBrightness) {
    // The period of 0 ends the draw early, but the brightness must have reached the sheet before
    // that. A later reader of the sheet's colours would otherwise see a stale setting.
    board.Brightness = 50;
    board.DrawWaved(100, 60, sheet, {0, 0, 16, 16}, 8, 8, 4, 0, 0, 1.0);
    EXPECT_TRUE(BoardIsBlack());
    EXPECT_EQ(sheet.Brightness, 50);
}

// Blits never fail: what lies outside the sheet or the board, and sizes that
// would divide by zero, draw nothing.
TEST_F(BlitTest, HopelessBlitsDrawNothing) {
    // The lambdas hold references to the fixture's board and sheet and run later, in the loop
    // below, so each blit meets the board that was cleared just before it.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"stretch from outside the sheet",
         [&] {
             board.StretchDraw({0, 0, 40, 40}, sheet, {20, 0, 36, 16});
         }},
        {"stretch from above the sheet",
         [&] {
             board.StretchDraw({0, 0, 40, 40}, sheet, {0, -40, 16, -20});
         }},
        {"stretch to an empty rectangle",
         [&] {
             board.StretchDraw({10, 10, 10, 30}, sheet, {8, 0, 24, 16});
         }},
        {"stretch to a reversed rectangle",
         [&] {
             board.StretchDraw({30, 30, 10, 10}, sheet, {0, 0, 16, 16});
         }},
        {"stretch off the board",
         [&] {
             board.StretchDraw({400, 10, 440, 40}, sheet, {0, 0, 16, 16});
         }},
        {"draw far off",
         [&] {
             // Positions at the limits of 32 bits: adding the width or height of 16 to INT32_MAX
             // does not fit in an int32_t, so the clipping has to work in a wider type.
             board.Draw(INT32_MIN, INT32_MAX, sheet, {0, 0, 16, 16});
         }},
        {"zoom 0",
         [&] {
             board.DrawZoomed(50, 50, sheet, {0, 0, 16, 16}, 8, 8, 0.0);
         }},
        {"negative zoom",
         [&] {
             board.DrawZoomed(50, 50, sheet, {0, 0, 16, 16}, 8, 8, -2.0);
         }},
        {"rotated at zoom 0",
         [&] {
             board.DrawRotated(50, 50, sheet, {0, 0, 16, 16}, 8, 8, 10, 0.0);
         }},
        {"rotated from outside the sheet",
         [&] {
             board.DrawRotated(50, 50, sheet, {16, 16, 32, 32}, 8, 8, 10, 1.0);
         }},
        {"rotated at zoom NaN",
         [&] {
             // Comparisons such as zoom <= 0 are false for NaN, so a test written that way would
             // let it through. The blit must turn it away all the same.
             board.DrawRotated(50, 50, sheet, {0, 0, 16, 16}, 8, 8, 10, std::nan(""));
         }},
        {"waved one pixel wide",
         [&] {
             // The source lies inside the sheet and zoom and period are valid; the width of 1
             // alone makes the waved blit draw nothing.
             board.DrawWaved(50, 50, sheet, {3, 0, 4, 16}, 0, 8, 3, 8, 0, 1.0);
         }},
        {"waved at zoom 0",
         [&] {
             board.DrawWaved(50, 50, sheet, {0, 0, 16, 16}, 8, 8, 3, 8, 0, 0.0);
         }},
        {"waved from outside the sheet",
         [&] {
             board.DrawWaved(50, 50, sheet, {-40, 0, -24, 16}, 8, 8, 3, 8, 0, 1.0);
         }},
        {"waved below the sheet",
         [&] {
             board.DrawWaved(50, 50, sheet, {0, 16, 16, 32}, 8, 8, 3, 8, 0, 1.0);
         }},
    };
    for (const auto& [name, blit] : cases) {
        // Cleared before each case so that one that does draw fails under its own name and not
        // under those after it.
        board.Clear();
        blit();
        EXPECT_TRUE(BoardIsBlack()) << name;
    }
}

// A source rectangle reaching past the sheet draws only the pixels that exist;
// the sanitizer run checks that nothing else is read.
TEST_F(BlitTest, ScaledBlitsReadOnlyTheSheet) {
    // 28 by 28 with the 16x16 sheet in its middle: 6 missing pixels on each side. (14, 14) is the
    // middle of this rectangle.
    const TRect beyond{-6, -6, 22, 22};
    board.StretchDraw({10, 10, 66, 66}, sheet, beyond);
    // This and the next two blits have no pixel checks of their own. They land away from the
    // stretched picture, so row 30 below still shows StretchDraw's work alone.
    board.DrawZoomed(150, 40, sheet, beyond, 14, 14, 1.5);
    board.DrawRotated(100, 150, sheet, beyond, 14, 14, 30, 1.3);
    board.DrawWaved(220, 150, sheet, beyond, 14, 14, 6, 8, 0, 1.7);
    // StretchDraw maps dx to source column -6 + (dx - 10) * 28 div 56: columns 0..15
    // land on dx 22..53, and nothing is drawn left of them.
    EXPECT_EQ(At(21, 30), 0);
    // The source row is -6 + (30 - 10) * 28 div 56 = 4.
    EXPECT_EQ(At(22, 30), SheetColor(0, 4));
    EXPECT_EQ(At(53, 30), SheetColor(15, 4));
    EXPECT_EQ(At(54, 30), 0);
}

TEST_F(BlitTest, FillRectAdjustsTheColourByBrightnessThenCutsIt) {
    board.Brightness = 50;
    // Right and bottom edges are exclusive, so after clipping the fill covers columns 0..3 and
    // rows 0..2. At brightness 50 each 255 becomes 255 * 50 div 100 = 127.
    board.FillRect({-10, -10, 4, 3}, 0xFFFFFF);
    EXPECT_EQ(At(0, 0), Rgb565(127 >> 3, 127 >> 2, 127 >> 3));
    EXPECT_EQ(At(3, 2), At(0, 0));
    EXPECT_EQ(At(4, 2), 0);
    EXPECT_EQ(At(3, 3), 0);
    board.Brightness = 150;
    board.FillRect({0, 0, 1, 1}, 0x00FF80);
    // Red 0 + 255 * 50 div 100 = 127; green 255; blue 128 + 127 * 50 div 100 = 191.
    EXPECT_EQ(At(0, 0), Rgb565(127 >> 3, 255 >> 2, 191 >> 3));
}

TEST_F(BlitTest, CopyFromClipsAndMayOverlapItself) {
    board.Draw(0, 0, sheet, {0, 0, 16, 16});
    TOrvaneBoard before;
    before.SetSize(320, 240);
    // A copy taken before the board is copied onto itself, since that overwrites part of its own
    // source.
    before.CopyFrom(0, 0, board, {0, 0, 320, 240});
    EXPECT_TRUE(SamePixels(board, before));
    // Pixel (4, 3) is both the target of (0, 0) and the source of (8, 6). A copy that wrote it
    // before reading it would repeat the corner across the picture.
    board.CopyFrom(4, 3, board, {0, 0, 16, 16});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(At(x + 4, y + 3), before.RowPointer(y)[x]);
    // Off the left and the bottom: source column 2 lands on x 0, rows past 239 are dropped.
    board.CopyFrom(-2, 230, before, {0, 0, 16, 16});
    EXPECT_EQ(At(0, 230), before.RowPointer(0)[2]);
    // Row 239 is the last on the board and shows source row 239 - 230 = 9; column 13 shows source
    // column 15, the last one copied.
    EXPECT_EQ(At(13, 239), before.RowPointer(9)[15]);
}

struct ScaledClipCase {
    // pos and len are the span that is cut to 0..limit. otherPos and otherLen are the matching
    // span on the other side of a scaled blit and follow in proportion.
    int64_t pos, otherPos, len, otherLen, limit;
    int64_t wantPos, wantOtherPos, wantLen, wantOtherLen;
};

class ClipSpanScaledTest : public ::testing::TestWithParam<ScaledClipCase> {};

TEST_P(ClipSpanScaledTest, ShrinksTheOtherSideInProportion) {
    // A copy and not a reference, because ClipSpanScaled changes its first four arguments in place
    // while the wanted values must stay as given.
    ScaledClipCase c = GetParam();
    ClipSpanScaled(c.pos, c.otherPos, c.len, c.otherLen, c.limit);
    EXPECT_EQ(c.pos, c.wantPos);
    EXPECT_EQ(c.otherPos, c.wantOtherPos);
    EXPECT_EQ(c.len, c.wantLen);
    EXPECT_EQ(c.otherLen, c.wantOtherLen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSpanScaledTest,
    ::testing::Values(
        // Inside: unchanged.
        ScaledClipCase{5, 7, 10, 20, 100, 5, 7, 10, 20},
        // Start cut by 4 of 16: the other side keeps 32 * 12 div 16 = 24, moved by 4 * 24 div 12.
        ScaledClipCase{-4, 0, 16, 32, 100, 0, 8, 12, 24},
        // End cut at 100: 20 * 10 div 30 = 6.
        ScaledClipCase{90, 0, 30, 20, 100, 90, 0, 10, 6},
        // A shrunken other side of 0 becomes 1.
        ScaledClipCase{99, 0, 30, 2, 100, 99, 0, 1, 1},
        // Wholly before: the length ends at or below 0 and the position stays.
        ScaledClipCase{-20, 3, 10, 10, 100, -20, 3, -10, 10},
        // An empty span past the limit stays empty, with nothing divided by zero.
        ScaledClipCase{500, 0, 0, 8, 240, 500, 0, -260, 8}));

// --- golden images -------------------------------------------------------------

TEST_F(BlitTest, GoldenPlainBlits) {
    // The stripes make skipped and blended pixels visible in the image, which a black board would
    // hide.
    FillStripes(board);
    TOrvaneSheet big;
    MakePatternSheet(big, 48, 32);
    const TRect all{0, 0, 16, 16};
    board.Draw(16, 16, sheet, all);
    sheet.Transparent = true;
    board.Draw(40, 16, sheet, all);
    sheet.Opacity = 128;
    board.Draw(64, 16, sheet, all);
    sheet.Opacity = 40;
    board.Draw(88, 16, sheet, all);
    // Opacity goes back to 255 so that the next two draws show brightness alone. Transparent stays
    // on for the rest of the small sheet's draws.
    sheet.Opacity = 255;
    board.Brightness = 50;
    board.Draw(112, 16, sheet, all);
    board.Brightness = 160;
    board.Draw(136, 16, sheet, all);
    // The brightness must be neutral again before the edge draws and the larger sheet, since each
    // draw passes it on.
    board.Brightness = 100;
    board.Draw(-5, -5, sheet, all);
    board.Draw(312, 232, sheet, all);
    board.Draw(-8, 100, sheet, all);
    board.Draw(310, 100, sheet, all);
    board.Draw(16, 48, big, big.BoundsRect());
    big.Transparent = true;
    board.Draw(80, 48, big, big.BoundsRect());
    board.Draw(150, 48, big, {8, 8, 40, 24});
    // The sheet is 48x32, so only 16x16 pixels of this rectangle exist.
    board.Draw(200, 48, big, {32, 16, 64, 48}); // reaches past the sheet
    EXPECT_TRUE(MatchesGolden(board, "blit_plain"));
}

TEST_F(BlitTest, GoldenScaledBlits) {
    FillStripes(board);
    TOrvaneSheet big;
    MakePatternSheet(big, 48, 32);
    board.StretchDraw({16, 16, 64, 40}, sheet, {0, 0, 16, 16});
    board.StretchDraw({80, 16, 104, 32}, big, big.BoundsRect());
    board.DrawZoomed(150, 40, sheet, {0, 0, 16, 16}, 8, 8, 2.0);
    board.DrawZoomed(190, 40, sheet, {0, 0, 16, 16}, 8, 8, 0.5);
    sheet.Transparent = true;
    board.DrawZoomed(250, 60, sheet, {0, 0, 16, 16}, 8, 8, 3.0);
    big.Opacity = 160;
    board.DrawZoomed(70, 140, big, big.BoundsRect(), 24, 16, 1.5);
    // Without this the two stretches below would be blended too.
    big.Opacity = 255;
    // Cut on two sides: 20 columns fall off the left edge and 20 rows below row 239. The scale
    // must still be that of the whole 80x80 target.
    board.StretchDraw({-20, 180, 60, 260}, big, big.BoundsRect());
    board.StretchDraw({150, 120, 290, 150}, big, {4, 4, 20, 12});
    EXPECT_TRUE(MatchesGolden(board, "blit_scaled"));
}

TEST_F(BlitTest, GoldenRotatedBlits) {
    FillStripes(board);
    const uint8_t angles[] = {0, 16, 32, 48, 64, 96, 128, 200};
    // The angles count 256 steps to a full turn, so 64 is a quarter and 128 a half. The centres
    // run from 22 to 22 + 38 * 7 = 288, which keeps all eight pictures on the board.
    for (int i = 0; i < 8; ++i)
        board.DrawRotated(22 + 38 * i, 30, sheet, {0, 0, 16, 16}, 8, 8, angles[i], 1.0);
    const uint8_t bigAngles[] = {0, 20, 64};
    for (int i = 0; i < 3; ++i)
        board.DrawRotated(50 + 100 * i, 100, sheet, {0, 0, 16, 16}, 8, 8, bigAngles[i], 2.0);
    sheet.Transparent = true;
    board.DrawRotated(40, 190, sheet, {0, 0, 16, 16}, 8, 8, 40, 0.75);
    board.DrawRotated(120, 190, sheet, {0, 0, 16, 16}, 0, 0, 40, 1.5); // around the corner
    sheet.Opacity = 140;
    board.DrawRotated(220, 190, sheet, {0, 0, 16, 16}, 8, 8, 230, 2.5);
    // Only 5 pixels from the right and bottom edges, so the board cuts a picture that is both
    // rotated and blended.
    board.DrawRotated(315, 235, sheet, {0, 0, 16, 16}, 8, 8, 20, 2.0);
    EXPECT_TRUE(MatchesGolden(board, "blit_rotated"));
}

TEST_F(BlitTest, GoldenWavedBlits) {
    FillStripes(board);
    TOrvaneSheet big;
    MakePatternSheet(big, 48, 32);
    const TRect all = big.BoundsRect();
    board.DrawWaved(40, 30, big, all, 24, 16, 4, 16, 0, 1.0);
    board.DrawWaved(120, 30, big, all, 24, 16, 8, 32, 64, 1.0);
    board.DrawWaved(230, 50, big, all, 24, 16, 3, 8, 0, 2.0);
    big.Transparent = true;
    board.DrawWaved(60, 130, big, all, 24, 16, 5, 12, 100, 1.5);
    big.Opacity = 120;
    board.DrawWaved(190, 160, big, all, 24, 16, 6, 20, 0, 1.0);
    board.DrawWaved(300, 215, big, all, 24, 16, 6, 20, 30, 1.25); // partly off the board
    EXPECT_TRUE(MatchesGolden(board, "blit_waved"));
}

// Cut at the board's top or at the sheet's, the rows left keep their source
// rows, and the wave starts again from the first row drawn.
TEST_F(BlitTest, GoldenWavedBlitsCutAtTheTop) {
    FillStripes(board);
    TOrvaneSheet big;
    MakePatternSheet(big, 48, 32);
    // The top lies 16 * 1.5 = 24 rows above the centre, at 10 - 24 = -14, so the board cuts the
    // first 14 rows.
    board.DrawWaved(40, 10, big, big.BoundsRect(), 24, 16, 4, 16, 0, 1.5);
    board.DrawWaved(130, 5, big, big.BoundsRect(), 24, 16, 6, 7, 90, 0.75);
    // Here the sheet does the cutting: the source starts 20 rows above it.
    board.DrawWaved(220, 60, big, {0, -20, 48, 32}, 24, 16, 5, 12, 30, 1.25);
    big.Transparent = true;
    big.Opacity = 150;
    board.DrawWaved(90, 20, big, {0, -9, 48, 24}, 24, 30, 3, 5, 200, 2.0);
    EXPECT_TRUE(MatchesGolden(board, "blit_waved_cut"));
}

TEST_F(BlitTest, GoldenFillsAndCopies) {
    const int brightness[] = {0, 50, 100, 150, 200};
    // Each step fills columns 50 wide with a gap of 10, one pair of colours for each brightness
    // from black to 200.
    for (int i = 0; i < 5; ++i) {
        board.Brightness = brightness[i];
        board.FillRect({10 + 60 * i, 10, 60 + 60 * i, 40}, 0x3080C0);
        board.FillRect({10 + 60 * i, 40, 60 + 60 * i, 70}, 0xE04020);
    }
    board.Brightness = 100;
    board.FillRect({-20, 200, 40, 260}, 0x20C040); // clipped at the corner
    board.Draw(20, 90, sheet, {0, 0, 16, 16});
    board.CopyFrom(26, 96, board, {20, 90, 36, 106}); // overlapping, down and right
    board.Draw(80, 90, sheet, {0, 0, 16, 16});
    // The two overlapping copies go in opposite directions on purpose. A copy that ran top to
    // bottom in both cases would damage its source in one of them.
    board.CopyFrom(74, 84, board, {80, 90, 96, 106});   // overlapping, up and left
    // Reads the area that the copy to (26, 96) has partly overwritten, so the image depends on the
    // order of these calls. Only columns 310..319 are on the board.
    board.CopyFrom(310, 150, board, {20, 90, 36, 106}); // clipped at the right edge
    EXPECT_TRUE(MatchesGolden(board, "board_fill_copy"));
}

} // namespace
