/*
 * Tests TZavSystemGraphic, which draws windows, cursors, text, timers, arrows, equipment marks and
 * shadows from one skin sheet. Two kinds of check are used: whole pictures compared with golden
 * images, and single pixels compared with a probe skin whose pieces are filled with known numbers.
 * Windows, cursors and text go to a sheet passed by the caller, while the timer, arrows, marks and
 * shadow take no target and appear on the board a Screen sets up. Fixtures paint the skin in their
 * constructors, so a test may alter skin pixels before it draws. The loading tests work in a
 * temporary game folder instead. The text tests need the screen fonts to be installed.
 */
#include "GR_System.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtraFont.h"
#include "GoldenBoard.h"
#include "Headless.h"
#include "OrvaneDraw.h"
#include "OrvanePng.h"
#include "RuntimeData.h"
#include "SystemSkin.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

// x and y are not checked here, so callers must stay inside a sheet that has already been given
// its size.
void Put(TOrvaneSheet& s, int x, int y, uint8_t index) {
    s.RowPointer(y)[x] = index;
}

// ---------------------------------------------------------------- a skin of numbered pieces

// Every 8 by 8 piece of the frame and cursor blocks is filled with a number of
// its own, so a drawn window tells which piece landed where.
int PieceId(int srcX, int srcY) {
    // Twelve columns (x 32 to 127) by four rows give 1 to 48, so no piece is 0, the index that
    // leaves the target untouched. For example, the piece at (56, 24) is 1 + 3 + 36 = 40.
    return 1 + (srcX - 32) / 8 + 12 * (srcY / 8);
}
// The window background: a number for each 4 by 4 square.
uint8_t BackgroundId(int i, int r) {
    // Eight squares across and eight down give 64 to 127, clear of the piece numbers. Source pixel
    // (5, 10) gives 64 + 1 + 8 * 2 = 81. Two source positions inside the same 4 by 4 square can't
    // be told apart.
    return static_cast<uint8_t>(64 + i / 4 + 8 * (r / 4));
}
// These ranges must not meet each other or the numbers above: digits take 200 to 209, just below
// the colon, and MarkId takes 150 to 165. An overlap would let a test pass with the wrong piece on
// show.
constexpr uint8_t kDigitFirst = 200, kColon = 210, kShadowLower = 220, kShadowUpper = 221,
                  kProbeBackdrop = 230, kProbeShadow = 231;
// Four marks to a row: row 2, column 3 gives 150 + 3 + 8 = 161.
uint8_t MarkId(int row, int column) {
    return static_cast<uint8_t>(150 + column + 4 * row);
}

// Paints the whole skin layout with flat numbers. The size comes first because Put writes straight
// into the rows, and Clear leaves index 0 wherever nothing is painted, which the shadow test
// relies on around the upper layer.
void PaintProbeSkin(TOrvaneSheet& s) {
    s.SetSize(TZavSystemGraphic::kWidth, TZavSystemGraphic::kHeight);
    s.Clear();
    // Distinct 5-6-5 colours for every index.
    for (int k = 0; k < 256; ++k)
        s.SetPaletteEntry(k, static_cast<uint8_t>((k & 31) << 3),
                          static_cast<uint8_t>((k >> 5) << 2), 0x80);
    // Replaces the computed colour of this one entry with three different bytes, so a swapped
    // channel would show when BackgroundColor is compared with 0x123456.
    s.SetPaletteEntry(kProbeBackdrop, 0x12, 0x34, 0x56);
    for (int r = 0; r < 32; ++r)
        for (int i = 0; i < 32; ++i)
            Put(s, i, r, BackgroundId(i, r));
    // Masking with ~7 rounds each pixel down to its piece's corner, so all 64 pixels of a piece
    // get the same number.
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 128; ++x)
            Put(s, x, y, static_cast<uint8_t>(PieceId(x & ~7, y & ~7)));
    for (int y = 0; y < 32; ++y)
        for (int x = 128; x < 160; ++x)
            Put(s, x, y, MarkId(y / 8, (x - 128) / 8));
    // The skin's single pixels at (0, 32) and (16, 32) choose the background colour and the text
    // shadow index.
    Put(s, 0, 32, kProbeBackdrop);
    Put(s, 16, 32, kProbeShadow);
    // Digits are 8 wide and 16 high, so digit d starts at x = 32 + 8 * d and has index 200 + d;
    // the colon follows at 112. The lower shadow layer is a full 16 by 16 square.
    for (int y = 32; y < 48; ++y) {
        for (int x = 32; x < 112; ++x)
            Put(s, x, y, static_cast<uint8_t>(kDigitFirst + (x - 32) / 8));
        for (int x = 112; x < 120; ++x)
            Put(s, x, y, kColon);
        for (int x = 128; x < 144; ++x)
            Put(s, x, y, kShadowLower);
    }
    // Only the middle 8 by 8 pixels of the upper layer are painted. The 4 pixel margin stays 0, so
    // the lower layer remains visible there and both layers can be sampled after one draw.
    for (int y = 36; y < 44; ++y)
        for (int x = 148; x < 156; ++x)
            Put(s, x, y, kShadowUpper);
    s.RebuildColors();
}

// An 8-bit window sheet with the skin's palette, every pixel Fill.
void MakeWindowSheet(TOrvaneSheet& sheet, const TZavSystemGraphic& graphic, int width, int height,
                     uint8_t fill = 0) {
    // Sharing the skin's palette makes an index mean the same colour in both sheets, so pixels can
    // be compared as indexes and the sheet shows the right colours on the board.
    sheet.SetSize(width, height);
    sheet.FillRect(sheet.BoundsRect(), fill);
    sheet.Palette = graphic.Sheet.Palette;
    sheet.RebuildColors();
}

uint8_t At(const TOrvaneSheet& sheet, int x, int y) {
    return sheet.RowPointer(y)[x];
}

// A headless screen component with its 320 by 240 board, for the pieces drawn
// onto the screen.
struct Screen {
    // Members are built in this order and destroyed in reverse, so the session outlives the draw
    // component that is created after it.
    HeadlessSession session;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    Screen() {
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
    }
    TOrvaneBoard& Board() { return *draw->Board; }
};

// ---------------------------------------------------------------- pictures

class SystemPictures : public ::testing::Test {
protected:
    // Uses the skin from PaintSkin, not the numbered probe skin, because the results are compared
    // as pictures.
    SystemPictures() { PaintSkin(graphic.Sheet); }
    void Show(TOrvaneSheet& sheet, int x, int y) {
        screen.Board().Draw(x, y, sheet, sheet.BoundsRect());
    }
    Screen screen;
    TZavSystemGraphic graphic;
};

// One picture covers both window styles, both cursor kinds, odd window sizes and the pieces drawn
// straight onto the screen, so a change to any of them alters the same golden image.
TEST_F(SystemPictures, WindowsOfBothStylesWithTheirCursorsAndTheScreenPieces) {
    TOrvaneBoard& board = screen.Board();
    board.FillRect({0, 0, 320, 240}, graphic.BackgroundColor());

    TOrvaneSheet stretched, tiled;
    MakeWindowSheet(stretched, graphic, 150, 100);
    graphic.WindowStyle = 0;
    graphic.DrawWindow(stretched, 0, 0, 150, 100);
    graphic.DrawText(stretched, 8, 6, "Stretched", 1);
    graphic.DrawCursor(stretched, {8, 28, 142, 44}, 0);
    graphic.DrawText(stretched, 12, 28, "Potion", 0);
    graphic.DrawText(stretched, 12, 44, "Ether", 0);
    graphic.DrawText(stretched, 12, 60, "Elixir", 3);
    Show(stretched, 6, 6);

    MakeWindowSheet(tiled, graphic, 150, 100);
    graphic.WindowStyle = 1;
    graphic.DrawWindow(tiled, 0, 0, 150, 100);
    graphic.DrawText(tiled, 8, 6, "Tiled", 1);
    graphic.DrawCursor(tiled, {8, 28, 100, 60}, 1);
    graphic.DrawText(tiled, 12, 36, "Two rows high", 0);
    Show(tiled, 164, 6);

    // Sizes that are no multiple of 8: the last edge pieces overlap the corners.
    const std::pair<int, int> sizes[] = {{44, 28}, {28, 44}, {13, 13}, {7, 20}};
    // x moves on by the width plus a gap of 6. The four widths add up to 92, so each style takes
    // 92 + 24 = 116 pixels and both fit in one row of the 320 wide board.
    int x = 6;
    for (int style : {0, 1})
        for (auto [w, h] : sizes) {
            TOrvaneSheet small;
            MakeWindowSheet(small, graphic, w, h);
            graphic.WindowStyle = style;
            graphic.DrawWindow(small, 0, 0, w, h);
            Show(small, x, 112);
            x += w + 6;
        }

    graphic.DrawUpArrow(10, 170);
    graphic.DrawDownArrow(10, 182);
    graphic.DrawTimer(40, 170, 3599); // 00:59 with the colon
    graphic.DrawTimer(40, 190, 3600); // 01:00 without it
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            graphic.DrawEquipIndicator(100 + 10 * c, 170 + 10 * r, r, c);
    // The alpha is divided by four: 1020 gives full opacity 255 and 512 gives 128, so one shadow
    // is solid and the other blended.
    graphic.DrawShadow(160, 170, 1020);
    graphic.DrawShadow(190, 170, 512);
    EXPECT_TRUE(MatchesGolden(board, "data", "system_windows"));
}

TEST_F(SystemPictures, TextOfMixedWidthsColoursFontsAndExtraGlyphsWithItsShadow) {
    TOrvaneSheet sheet;
    MakeWindowSheet(sheet, graphic, 320, 112);
    graphic.DrawWindow(sheet, 0, 0, 320, 112);
    // "Potion", then the same in katakana, three extra glyphs and an escaped dollar.
    graphic.DrawText(sheet, 8, 6, "Potion \x83\x7c\x81\x5b\x83\x56\x83\x87\x83\x93 $A$B$F $$9", 0);
    // Colours one after another on a line; the hero word has a trail byte of 0x45 ("E").
    int pen = 8;
    for (auto [text, colour] : {std::pair<std::string_view, int>{"Gold", 1},
                                {" 1234", 0},
                                {" \x83\x53\x81\x5b\x83\x8b\x83\x68", 2},
                                {" Lost", 3},
                                {" \x97\x45\x8e\xd2", 4},
                                {" Hurt", 5}}) {
        // Each run starts where the last one ended. Six pixels per byte holds for these strings
        // because a single byte advances 6 and a double-byte pair 12; it would be wrong for byte 1
        // or for "$" codes.
        graphic.DrawText(sheet, pen, 22, text, colour);
        pen += 6 * static_cast<int>(text.size());
    }
    // The mincho-style font, then the gothic-style one.
    graphic.SelectFont(1);
    graphic.DrawText(sheet, 8, 38, "\x89\xf1\x95\x9c\x96\xf2 \x8c\x95 \x8f\x82 Mincho", 0);
    graphic.SelectFont(0);
    graphic.DrawText(sheet, 8, 54, "\x89\xf1\x95\x9c\x96\xf2 \x8c\x95 \x8f\x82 Gothic", 0);
    // Extra glyphs in the second row of colours.
    const std::string_view letters = "acegkmqswz";
    for (int k = 0; k < 10; ++k)
        graphic.DrawText(sheet, 8 + 14 * k, 70, std::string("$") + letters[k], 10 + k);
    // Byte 1 is a narrow space; "$" before anything but a letter draws itself.
    graphic.DrawText(sheet, 8, 86,
                     "A\x01"
                     "B\x01"
                     "C x\x01\x01y $5 end$",
                     6);

    TOrvaneBoard& board = screen.Board();
    // The board is cut to the sheet's size so that the golden image holds nothing but the text
    // window.
    board.SetSize(320, 112);
    Show(sheet, 0, 0);
    EXPECT_TRUE(MatchesGolden(board, "data", "system_text"));
}

// A character is drawn only if its pen is below the sheet width minus its advance minus 6. For a
// 100 wide sheet that is 88 for single bytes and 82 for pairs. Closing double-byte punctuation may
// also stand exactly at 82.
TEST_F(SystemPictures, TextStopsBeforeTheRightEdgeButForClosingPunctuation) {
    TOrvaneSheet sheet;
    MakeWindowSheet(sheet, graphic, 100, 72);
    graphic.DrawWindow(sheet, 0, 0, 100, 72);
    // Pens 4, 10, .. 82 are drawn; 88 is not (88 = 100 - 6 - 6).
    graphic.DrawText(sheet, 4, 2, "ABCDEFGHIJKLMNOPQR", 0);
    // Pens 3 .. 87 are drawn.
    graphic.DrawText(sheet, 3, 18, "ABCDEFGHIJKLMNOPQR", 1);
    // Six kana at 10 .. 70, then at 82 (= 100 - 12 - 6) a full stop is drawn ...
    graphic.DrawText(sheet, 10, 34, "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x81\x42", 0);
    // ... and any other double-byte character is not.
    graphic.DrawText(sheet, 10, 50, "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8\x82\xa9\x82\xab", 2);

    TOrvaneBoard& board = screen.Board();
    board.SetSize(120, 72);
    board.FillRect({0, 0, 120, 72}, graphic.BackgroundColor());
    Show(sheet, 10, 0);
    EXPECT_TRUE(MatchesGolden(board, "data", "system_text_edge"));
}

// ---------------------------------------------------------------- text

class TextTest : public ::testing::Test {
protected:
    TextTest() { PaintSkin(graphic.Sheet); }
    // The text drawn at (X, 0) of a fresh 160 by 16 sheet.
    TOrvaneSheet& Drawn(std::string_view text, int x = 0, int colour = 0) {
        // The sheet is remade on each call and returned by reference, so a second Drawn overwrites
        // the first result. Tests that compare two drawings copy the first with Pixels.
        MakeWindowSheet(sheet, graphic, 160, 16);
        graphic.DrawText(sheet, x, 0, text, colour);
        return sheet;
    }
    static std::vector<uint8_t> Pixels(const TOrvaneSheet& s) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < s.GetHeight(); ++y)
            pixels.insert(pixels.end(), s.RowPointer(y), s.RowPointer(y) + s.GetWidth());
        return pixels;
    }
    static bool Empty(const TOrvaneSheet& s) {
        for (uint8_t p : Pixels(s))
            if (p != 0) return false;
        return true;
    }
    // Whether (x, y) holds a glyph pixel: a texture index, never the shadow.
    static bool Ink(const TOrvaneSheet& s, int x, int y) {
        // Twenty colours with two texture indexes each make up the 40 values. Colour 0, for
        // example, uses kTextFirst and kTextFirst + 1.
        return At(s, x, y) >= kTextFirst && At(s, x, y) < kTextFirst + 40;
    }
    TZavSystemGraphic graphic;
    TOrvaneSheet sheet;
};

struct Piece {
    int pen;
    std::string_view text;
};
struct SameAsCase {
    const char* name;
    std::string_view text;
    // Each piece carries its own pen, so the expected advances are written out as numbers and not
    // worked out by the code under test.
    std::vector<Piece> pieces; // drawn one by one, the same picture
};

class TextPiecesTest : public TextTest, public ::testing::WithParamInterface<SameAsCase> {};

// Draws the text in one call, then its pieces separately at fixed pens on a fresh sheet, and
// expects equal pixels. A wrong advance or a wrongly split byte pair moves at least one glyph and
// breaks the match.
TEST_P(TextPiecesTest, EachPieceLandsAtItsPen) {
    const SameAsCase& c = GetParam();
    const std::vector<uint8_t> whole = Pixels(Drawn(c.text));
    // Without this check two blank sheets would compare equal, and the cases would pass with no
    // font present. Drawn left its result in the shared sheet, so that is what is examined here.
    ASSERT_FALSE(Empty(sheet)) << "no glyphs: are the screen fonts installed?";
    MakeWindowSheet(sheet, graphic, 160, 16);
    for (const Piece& piece : c.pieces)
        graphic.DrawText(sheet, piece.pen, 0, piece.text, 0);
    EXPECT_EQ(whole, Pixels(sheet));
}

// Literals are split after a hex escape because the escape would otherwise swallow a following hex
// digit: "\x01B" is the single byte 0x1B, not byte 1 and then "B". In the byte 1 case the "B"
// lands at 6 + 3 = 9.
INSTANTIATE_TEST_SUITE_P(
    Examples, TextPiecesTest,
    ::testing::Values(SameAsCase{"SingleBytesAdvanceSix", "AB", {{0, "A"}, {6, "B"}}},
                      SameAsCase{"DoubleBytesAdvanceTwelve",
                                 "\x82\xa0"
                                 "A",
                                 {{0, "\x82\xa0"}, {12, "A"}}},
                      SameAsCase{"ATrailByteLikeALetterStaysInItsPair",
                                 "\x97\x45"
                                 "E",
                                 {{0, "\x97\x45"}, {12, "E"}}},
                      SameAsCase{"ByteOneAdvancesThree",
                                 "A\x01"
                                 "B",
                                 {{0, "A"}, {9, "B"}}},
                      SameAsCase{"ExtraGlyphsAdvanceTwelve", "$AB", {{0, "$A"}, {12, "B"}}},
                      SameAsCase{"TwoDollarsDrawOne", "$$B", {{0, "$"}, {6, "B"}}},
                      SameAsCase{"ADollarBeforeADigitDrawsItself", "$5", {{0, "$"}, {6, "5"}}},
                      SameAsCase{"ADollarAtTheEndDrawsItself", "A$", {{0, "A"}, {6, "$"}}},
                      SameAsCase{"ALeadByteAtTheEndIsASpace", "A\x82", {{0, "A"}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TextTest, ExtraGlyphsAreTheBuiltInCellsOfTheirLetters) {
    // Capitals take cells 0 to 25 and small letters follow from 26, so 'n' is 26 + 13 = 39 and 'z'
    // is 26 + 25 = 51.
    for (auto [letter, glyph] : {std::pair{'A', 0}, {'n', 39}, {'z', 51}}) {
        Drawn(std::string("$") + letter, 20);
        // The glyph cell is 12 by 12 and starts two rows below the text's y, hence 2 + r. Ink
        // ignores shadow pixels, so only the shape itself is compared with the art.
        for (int r = 0; r < 12; ++r)
            for (int j = 0; j < 12; ++j)
                EXPECT_EQ(Ink(sheet, 20 + j, 2 + r), kExtraGlyphArt[glyph][r][j] == '#')
                    << letter << " at " << j << "," << r;
    }
}

// Gives every pixel of one colour cell its own index, so a drawn pixel reveals exactly which
// texture pixel it came from.
TEST_F(TextTest, GlyphPixelsTakeTheColourTextureAndTheShadowLiesOnePixelDownRight) {
    // Colour 13's cell is at (48, 64); its glyph area starts at (50, 68).
    for (int y = 64; y < 80; ++y)
        for (int x = 48; x < 64; ++x)
            Put(graphic.Sheet, x, y, static_cast<uint8_t>((x - 48) + 16 * (y - 64)));
    Drawn("W", 0, 13);
    int ink = 0;
    for (int r = 0; r < 12; ++r)
        for (int j = 0; j < 12; ++j) {
            // Glyph pixel (j, r) takes texture pixel (50 + j, 68 + r), whose value is 66 + j + 16
            // * r under the pattern above: 66 for the first and 253 for the last, so no value
            // wraps around.
            const uint8_t texture = At(graphic.Sheet, 50 + j, 68 + r);
            const uint8_t pixel = At(sheet, j, 2 + r);
            if (pixel == texture) {
                ++ink;
                // Its shadow, unless a glyph pixel covers it.
                const uint8_t below = At(sheet, j + 1, 3 + r);
                // The neighbour down and to the right may itself be a glyph pixel, and then shows
                // its own texture. In the last row or column that neighbour lies outside the 12 by
                // 12 cell, so only the shadow is accepted there.
                const uint8_t cover = At(graphic.Sheet, 51 + j, 69 + r);
                EXPECT_TRUE(below == kShadowIndex || (r < 11 && j < 11 && below == cover));
            } else {
                EXPECT_TRUE(pixel == 0 || pixel == kShadowIndex) << j << "," << r;
            }
        }
    // Guards against a pass in which no pixel matched the texture and the branch above was hardly
    // used.
    EXPECT_GT(ink, 10);
}

TEST_F(TextTest, ColoursRepeatAfterTwenty) {
    const std::vector<uint8_t> three = Pixels(Drawn("Aj", 0, 3));
    EXPECT_EQ(Pixels(Drawn("Aj", 0, 23)), three);
    // Colour 13 is in the second row of ten colours. It must differ from 3, which shows that the
    // cycle is 20 long and not 10.
    EXPECT_NE(Pixels(Drawn("Aj", 0, 13)), three);
}

TEST_F(TextTest, WithoutAShadowIndexOnlyGlyphPixelsAreWritten) {
    // Index 0 in the skin's shadow pixel turns the shadow off. The sheet is filled with 99 so that
    // any write, even of 0, can be noticed.
    Put(graphic.Sheet, 16, 32, 0);
    MakeWindowSheet(sheet, graphic, 40, 16, 99);
    graphic.DrawText(sheet, 0, 0, "Ag", 0);
    int untouched = 0;
    for (uint8_t p : Pixels(sheet)) {
        EXPECT_TRUE(p == 99 || (p >= kTextFirst && p < kTextFirst + 2));
        untouched += p == 99;
    }
    EXPECT_LT(untouched, 40 * 16);
}

TEST_F(TextTest, PixelsOutsideTheSheetAreNotWritten) {
    MakeWindowSheet(sheet, graphic, 20, 10);
    // The limit on this 20 wide sheet is 20 - 12 - 6 = 2, so only the first kana, at pen -8, is
    // drawn, cut off at the left and top. The next call starts at y 5, so its glyph rows run past
    // the bottom of the 10 high sheet.
    graphic.DrawText(sheet, -8, -6, "\x82\xa0\x82\xa0\x82\xa0", 0);
    graphic.DrawText(sheet, 4, 5, "ABC", 0);
    EXPECT_FALSE(Empty(sheet));
}

struct EdgeCase {
    const char* name;
    int pen;
    std::string_view text;
    bool drawn;
};

class TextEdgeTest : public TextTest, public ::testing::WithParamInterface<EdgeCase> {};

// The cases sit on either side of each limit: 87 and 88 for single bytes, 81 and 82 for pairs and
// extra glyphs. A single-byte comma gets no exception, and punctuation one pixel further, at 83,
// is refused too.
TEST_P(TextEdgeTest, DrawsOnlyBeforeTheLastPen) {
    const EdgeCase& c = GetParam();
    MakeWindowSheet(sheet, graphic, 100, 16);
    graphic.DrawText(sheet, c.pen, 0, c.text, 0);
    EXPECT_EQ(!Empty(sheet), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(InASheet100Wide, TextEdgeTest,
                         ::testing::Values(EdgeCase{"SingleByteAt87", 87, "A", true},
                                           EdgeCase{"SingleByteAt88", 88, "A", false},
                                           EdgeCase{"SingleByteCommaAt88", 88, ",", false},
                                           EdgeCase{"DoubleByteAt81", 81, "\x82\xa0", true},
                                           EdgeCase{"DoubleByteAt82", 82, "\x82\xa0", false},
                                           EdgeCase{"IdeographicCommaAt82", 82, "\x81\x41", true},
                                           EdgeCase{"IdeographicFullStopAt82", 82, "\x81\x42",
                                                    true},
                                           EdgeCase{"FullWidthCommaAt82", 82, "\x81\x43", true},
                                           EdgeCase{"FullWidthFullStopAt82", 82, "\x81\x44", true},
                                           EdgeCase{"FullStopAt83", 83, "\x81\x42", false},
                                           EdgeCase{"ExtraGlyphAt81", 81, "$c", true},
                                           EdgeCase{"ExtraGlyphAt82", 82, "$c", false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TextTest, TheFontFlagChoosesTheFont) {
    graphic.SelectFont(2);
    EXPECT_EQ(graphic.GlyphFontName, "Pimlor");
    // FontChoice keeps the number as passed, here 2, while the font name depends on which font
    // that number selects.
    EXPECT_EQ(graphic.FontChoice, 2);
    const std::vector<uint8_t> mincho = Pixels(Drawn("\x89\xf1"));
    graphic.SelectFont(0);
    EXPECT_EQ(graphic.GlyphFontName, "Quendra");
    EXPECT_NE(Pixels(Drawn("\x89\xf1")), mincho);
}

// ---------------------------------------------------------------- windows and cursors

class PieceTest : public ::testing::Test {
protected:
    PieceTest() { PaintProbeSkin(graphic.Sheet); }
    // The number of the piece whose pixels fill the 8 by 8 square at (X, Y).
    int PieceAt(int x, int y) const { return At(sheet, x + 4, y + 4); }
    TZavSystemGraphic graphic;
    TOrvaneSheet sheet;
};

struct WindowCase {
    const char* name;
    int width, height;
    // These hold the edges between the corners only. An empty list means that the corners already
    // meet in that direction.
    std::vector<int> topPieces;  // source x of the top edge pieces at x + 8, x + 16, ...
    std::vector<int> leftPieces; // source y of the left edge pieces at y + 8, y + 16, ...
};

class WindowFrameTest : public PieceTest, public ::testing::WithParamInterface<WindowCase> {};

// Edge pieces alternate between source 48 and 40 along the top and bottom, and between 16 and 8
// down the sides, starting with the higher one. The window stands at (4, 4) in a larger sheet, so
// a position counted from the sheet's corner would be caught.
TEST_P(WindowFrameTest, EdgesAlternateBetweenTheCorners) {
    const WindowCase& c = GetParam();
    MakeWindowSheet(sheet, graphic, c.width + 8, c.height + 8);
    graphic.DrawWindow(sheet, 4, 4, c.width, c.height);
    const int right = 4 + c.width - 8, bottom = 4 + c.height - 8;
    EXPECT_EQ(PieceAt(4, 4), PieceId(32, 0));
    EXPECT_EQ(PieceAt(right, 4), PieceId(56, 0));
    EXPECT_EQ(PieceAt(4, bottom), PieceId(32, 24));
    EXPECT_EQ(PieceAt(right, bottom), PieceId(56, 24));
    for (size_t k = 0; k < c.topPieces.size(); ++k) {
        // For width 44 the right corner starts at x = 40 and the fourth edge piece at 36, so only
        // pixels 36 to 39 of that piece survive. Reading at x itself stays on the visible part.
        const int x = 4 + 8 * static_cast<int>(k + 1);
        // Corners come last: an edge piece under the right corner shows only its left part.
        EXPECT_EQ(At(sheet, x, 4), PieceId(c.topPieces[k], 0)) << k;
        EXPECT_EQ(At(sheet, x, bottom), PieceId(c.topPieces[k], 24)) << k;
    }
    for (size_t k = 0; k < c.leftPieces.size(); ++k) {
        const int y = 4 + 8 * static_cast<int>(k + 1);
        EXPECT_EQ(At(sheet, 4, y), PieceId(32, c.leftPieces[k])) << k;
        EXPECT_EQ(At(sheet, right, y), PieceId(56, c.leftPieces[k])) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, WindowFrameTest,
    ::testing::Values(WindowCase{"Width24", 24, 24, {48}, {16}},
                      WindowCase{"Width40", 40, 16, {48, 40, 48}, {}},
                      WindowCase{"Width44OverlapsTheCorner", 44, 36, {48, 40, 48, 40}, {16, 8, 16}},
                      WindowCase{"Width16HasOnlyCorners", 16, 16, {}, {}}),
    [](const auto& info) { return info.param.name; });

// The height of 20 would have room for corners, but a width of 7 is enough to drop the whole
// frame. The background is still stretched over the full window.
TEST_F(PieceTest, WindowsSmallerThan8HaveNoFrame) {
    MakeWindowSheet(sheet, graphic, 7, 20);
    graphic.DrawWindow(sheet, 0, 0, 7, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(At(sheet, x, y), BackgroundId(x * 32 / 7, y * 32 / 20));
}

TEST_F(PieceTest, TheBackgroundIsStretchedOrTiledAndCopiedRaw) {
    // Makes one background pixel colour 0. It is read back at (24, 24) when the background is
    // stretched to double size and at (44, 44) when it is tiled, since 44 - 32 = 12.
    Put(graphic.Sheet, 12, 12, 0);
    MakeWindowSheet(sheet, graphic, 64, 64, 99);
    graphic.DrawWindow(sheet, 0, 0, 64, 64);
    EXPECT_EQ(At(sheet, 10, 20), BackgroundId(5, 10));
    EXPECT_EQ(At(sheet, 41, 50), BackgroundId(20, 25));
    EXPECT_EQ(At(sheet, 24, 24), 0); // colour 0 of the background is copied too

    // Style 5 tiles just as style 1 does. Target (41, 50) then reads source (9, 18), the
    // remainders after dividing by 32, where stretching read (20, 25).
    graphic.WindowStyle = 5;
    MakeWindowSheet(sheet, graphic, 64, 64, 99);
    graphic.DrawWindow(sheet, 0, 0, 64, 64);
    EXPECT_EQ(At(sheet, 10, 20), BackgroundId(10, 20));
    EXPECT_EQ(At(sheet, 41, 50), BackgroundId(9, 18));
    EXPECT_EQ(At(sheet, 44, 44), 0);
}

TEST_F(PieceTest, FramePixelsOfColour0LeaveTheBackground) {
    // Source (34, 2) is pixel (2, 2) of the top-left corner piece. With a 32 by 32 window the
    // background is copied one to one, so the pixel showing through is easy to name.
    Put(graphic.Sheet, 34, 2, 0);
    MakeWindowSheet(sheet, graphic, 32, 32);
    graphic.DrawWindow(sheet, 0, 0, 32, 32);
    EXPECT_EQ(At(sheet, 2, 2), BackgroundId(2, 2));
    EXPECT_EQ(At(sheet, 3, 2), PieceId(32, 0));
}

TEST_F(PieceTest, WindowsPartlyOutsideTheSheetAreClipped) {
    MakeWindowSheet(sheet, graphic, 20, 20);
    // The window covers -30 to 13 in both directions. Sheet pixel (0, 0) is therefore 30 pixels
    // into it and reads source 30 * 32 / 44 = 21. Scaling only the visible part would read source
    // 0 instead.
    graphic.DrawWindow(sheet, -30, -30, 44, 44);
    // The background keeps to the whole window; its corner lands at (6, 6).
    EXPECT_EQ(At(sheet, 0, 0), BackgroundId(30 * 32 / 44, 30 * 32 / 44));
    EXPECT_EQ(At(sheet, 7, 7), PieceId(56, 24));
    EXPECT_EQ(At(sheet, 19, 19), 0);
}

TEST_F(PieceTest, TheCursorFillsItsRectangleWithInteriorEdgeAndCornerPieces) {
    MakeWindowSheet(sheet, graphic, 60, 40);
    // The rectangle is given as left, top, right, bottom, with the right and bottom edges left
    // out: the right-hand pieces start at 45 - 8 = 37 and the lower ones at 27 - 8 = 19.
    graphic.DrawCursor(sheet, {5, 3, 45, 27}, 0); // 40 by 24
    // Source x of the first cursor's block; the second kind, used further down, starts at 96. As
    // in the window frame, the pieces between the corners alternate, here b + 16, b + 8, b + 16.
    const int b = 64;
    // Interior: one row of three.
    EXPECT_EQ(PieceAt(13, 11), PieceId(b + 16, 16));
    EXPECT_EQ(PieceAt(21, 11), PieceId(b + 8, 16));
    EXPECT_EQ(PieceAt(29, 11), PieceId(b + 16, 16));
    // Top and bottom edges.
    EXPECT_EQ(PieceAt(13, 3), PieceId(b + 16, 0));
    EXPECT_EQ(PieceAt(21, 3), PieceId(b + 8, 0));
    EXPECT_EQ(PieceAt(21, 19), PieceId(b + 8, 24));
    // Left and right edges.
    EXPECT_EQ(PieceAt(5, 11), PieceId(b, 16));
    EXPECT_EQ(PieceAt(37, 11), PieceId(b + 24, 16));
    // Corners.
    EXPECT_EQ(PieceAt(5, 3), PieceId(b, 0));
    EXPECT_EQ(PieceAt(37, 3), PieceId(b + 24, 0));
    EXPECT_EQ(PieceAt(5, 19), PieceId(b, 24));
    EXPECT_EQ(PieceAt(37, 19), PieceId(b + 24, 24));
    EXPECT_EQ(At(sheet, 4, 3), 0);
    EXPECT_EQ(At(sheet, 45, 3), 0);

    // A 16 by 16 cursor consists of its four corners alone. It is drawn over part of the first
    // cursor, so the pieces read here must have replaced what was there.
    graphic.DrawCursor(sheet, {0, 0, 16, 16}, 1);
    EXPECT_EQ(PieceAt(0, 0), PieceId(96, 0));
    EXPECT_EQ(PieceAt(8, 8), PieceId(96 + 24, 24));
}

TEST_F(PieceTest, ACursorUnder8PixelsHighOrWideDrawsNothing) {
    MakeWindowSheet(sheet, graphic, 40, 40);
    graphic.DrawCursor(sheet, {0, 0, 30, 7}, 0);
    graphic.DrawCursor(sheet, {0, 0, 7, 30}, 0);
    // ASSERT ends the test at the first stray pixel, where EXPECT could report up to 1600
    // failures.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(At(sheet, x, y), 0);
}

// ---------------------------------------------------------------- onto the screen

class ScreenPieceTest : public PieceTest {
protected:
    // Whether the board shows the skin's colour Index at (X, Y).
    bool Shows(int x, int y, uint8_t index) {
        // The board holds 16-bit colours, not indexes, so the index is looked up in the skin's
        // colour table first. This works because the probe palette gives each index a different
        // colour.
        return screen.Board().RowPointer(y)[x] == graphic.Sheet.Colors[index];
    }
    bool Blank(int x, int y) { return screen.Board().RowPointer(y)[x] == 0; }
    Screen screen;
};

struct TimerCase {
    int32_t frames;
    const char* shown;
    bool colon;
};

class TimerTest : public ScreenPieceTest, public ::testing::WithParamInterface<TimerCase> {};

// Frames are counted at 60 a second, and the colon shows during the second half of each second. So
// 3599 is 59 seconds with 59 frames left over, giving 00:59 with the colon, and 3600 is 01:00
// without it.
TEST_P(TimerTest, ShowsMinutesAndSecondsWithABlinkingColon) {
    const TimerCase& c = GetParam();
    graphic.DrawTimer(10, 20, c.frames);
    for (int position : {0, 1, 3, 4})
        EXPECT_TRUE(Shows(10 + 8 * position + 4, 28, kDigitFirst + (c.shown[position] - '0')))
            << position;
    // The colon is the third of five 8 pixel cells. When hidden it leaves the board untouched, so
    // the spot is checked for the blank colour as well.
    EXPECT_EQ(Shows(10 + 16 + 4, 28, kColon), c.colon);
    EXPECT_EQ(Blank(10 + 16 + 4, 28), !c.colon);
    EXPECT_TRUE(Blank(9, 28));
    EXPECT_TRUE(Blank(10 + 40, 28));
}

INSTANTIATE_TEST_SUITE_P(Examples, TimerTest,
                         ::testing::Values(TimerCase{3599, "00:59", true},
                                           TimerCase{3600, "01:00", false},
                                           TimerCase{29, "00:00", false},
                                           TimerCase{30, "00:00", true},
                                           TimerCase{359999, "99:59", true}));

// Each arrow is two pieces side by side, 16 by 8 pixels in all, from source row 8 for up and row
// 16 for down. An equipment mark is a single 8 by 8 piece.
TEST_F(ScreenPieceTest, ArrowsAndEquipmentMarksAreTheirPieces) {
    graphic.DrawUpArrow(0, 0);
    graphic.DrawDownArrow(0, 10);
    graphic.DrawEquipIndicator(30, 0, 2, 3);
    EXPECT_TRUE(Shows(2, 2, PieceId(40, 8)));
    EXPECT_TRUE(Shows(12, 2, PieceId(48, 8)));
    EXPECT_TRUE(Shows(2, 12, PieceId(40, 16)));
    EXPECT_TRUE(Shows(12, 12, PieceId(48, 16)));
    EXPECT_TRUE(Blank(16, 2));
    EXPECT_TRUE(Shows(33, 3, MarkId(2, 3)));
    EXPECT_TRUE(Blank(38, 3));
}

TEST_F(ScreenPieceTest, ColourZeroIsNotDrawnOntoTheScreen) {
    // Source (41, 9) is pixel (1, 1) of the up arrow, whose left piece starts at (40, 8). The
    // board is made white first, so a pixel that was skipped differs from one drawn as colour 0.
    Put(graphic.Sheet, 41, 9, 0);
    screen.Board().FillRect({0, 0, 20, 20}, 0xFFFFFF);
    graphic.DrawUpArrow(0, 0);
    EXPECT_EQ(screen.Board().RowPointer(1)[1], 0xFFFF);
    EXPECT_TRUE(Shows(2, 1, PieceId(40, 8)));
}

TEST_F(ScreenPieceTest, TheShadowLaysItsUpperLayerOverTheLowerAtAQuarterOfTheAlpha) {
    // Pixel (2, 2) lies in the upper layer's unpainted margin and shows the lower layer, while (8,
    // 8) is covered by the upper one.
    graphic.DrawShadow(0, 0, 1023); // opacity 255
    EXPECT_TRUE(Shows(2, 2, kShadowLower));
    EXPECT_TRUE(Shows(8, 8, kShadowUpper));
    EXPECT_EQ(graphic.Sheet.Opacity, 255);

    // Refills the board with white before each draw, since a blended result depends on what lies
    // beneath. It also checks that drawing put the sheet's opacity back to 255, which later draws
    // from the same skin depend on.
    const auto blended = [&](int alpha) {
        screen.Board().FillRect({0, 0, 16, 16}, 0xFFFFFF);
        graphic.DrawShadow(0, 0, alpha);
        EXPECT_EQ(graphic.Sheet.Opacity, 255);
        return screen.Board().RowPointer(2)[2];
    };
    const uint16_t half = blended(512);
    EXPECT_FALSE(Shows(2, 2, kShadowLower));
    // 512 and 515 both give opacity 128 in whole-number division, so the pixels must be equal. In
    // the same way 3 gives 0 and leaves the board white, while 4 gives 1 and just changes it.
    EXPECT_EQ(blended(515), half);
    EXPECT_EQ(blended(3), 0xFFFF); // opacity 0
    EXPECT_NE(blended(4), 0xFFFF); // opacity 1
}

// This fixture has no Screen, so there is no board to draw on, and the calls must return without
// raising.
TEST_F(PieceTest, WithoutAScreenNothingIsDrawn) {
    EXPECT_NO_THROW({
        graphic.DrawTimer(0, 0, 100);
        graphic.DrawShadow(0, 0, 1020);
    });
}

TEST_F(PieceTest, TheBackgroundColourIsThePaletteEntryOfPixel0_32) {
    EXPECT_EQ(graphic.BackgroundColor(), 0x123456u);
}

// ---------------------------------------------------------------- loading

class LoadTest : public ::testing::Test {
protected:
    // Members exist before the constructor body runs, so the temporary folder is ready to be named
    // here. GameFolder is shared by the whole program, which is why the destructor empties it
    // again for the tests that follow.
    LoadTest() { GameFolder = game.Path().string() + "/"; }
    ~LoadTest() override { GameFolder.clear(); }
    // An 8-bit PNG of the given size whose pixels count up from 1.
    std::string Png(int width, int height) {
        TBitmap image;
        image.SetSize(width, height, 8);
        image.Palette.resize(256);
        for (int i = 0; i < 256; ++i)
            image.Palette[i] = {static_cast<uint8_t>(i), 0, 0, 0};
        // Counting from 1 keeps the top-left pixel non-zero, so a cleared sheet can be told from a
        // loaded one. At 160 by 80 the largest value is 1 + 159 + 79 = 239, which still fits a
        // byte.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.Row(y)[x] = static_cast<uint8_t>(1 + x + y);
        std::string png;
        WritePng(image, png);
        return png;
    }
    TempDir game;
    TZavSystemGraphic graphic;
};

TEST_F(LoadTest, TheImageIsFoundInTheSystemFolderAndCopiedIntoTheSheet) {
    game.Write("System/Skin.png", Png(160, 80));
    // The name has neither extension nor folder and differs in case from the file, so the lookup
    // has to supply all three.
    graphic.LoadGraphic("skin");
    EXPECT_EQ(graphic.Sheet.GetWidth(), 160);
    EXPECT_EQ(graphic.Sheet.GetHeight(), 80);
    EXPECT_EQ(At(graphic.Sheet, 0, 0), 1);
    EXPECT_EQ(At(graphic.Sheet, 159, 79), static_cast<uint8_t>(1 + 159 + 79));
    EXPECT_EQ(graphic.Sheet.Palette[7].Red, 7);

    // Not scaled: a smaller image fills the top-left corner and leaves the rest 0.
    game.Write("System/Small.png", Png(20, 10));
    // The sheet still holds the larger image at this point. A 0 at (20, 9) shows that loading
    // clears the old pixels before it copies the new ones.
    graphic.LoadGraphic("Small");
    EXPECT_EQ(graphic.Sheet.GetWidth(), 160);
    EXPECT_EQ(At(graphic.Sheet, 19, 9), 1 + 19 + 9);
    EXPECT_EQ(At(graphic.Sheet, 20, 9), 0);
}

TEST_F(LoadTest, AMissingImageRaisesAndAnEmptyNameClears) {
    game.Write("System/Skin.png", Png(160, 80));
    graphic.LoadGraphic("Skin");
    EXPECT_THROW(graphic.LoadGraphic("Nowhere"), Exception);
    // A failed load doesn't keep the previous skin: the sheet is already blank when the exception
    // reaches the caller.
    EXPECT_EQ(At(graphic.Sheet, 0, 0), 0);
    // Loads the image again so that the pixel is 1 before the empty name is tried; otherwise the
    // last check would pass on a sheet that was already clear.
    graphic.LoadGraphic("Skin");
    graphic.LoadGraphic("");
    EXPECT_EQ(At(graphic.Sheet, 0, 0), 0);
}

TEST_F(LoadTest, ANameOutsideTheGameFolderIsNotOpened) {
    TempDir elsewhere;
    // The file does exist, so the error comes from where it lies and not from its absence. The
    // message quotes the name just as it was passed, without the game folder in front.
    const std::string outside = elsewhere.Write("Skin.png", Png(160, 80)).string();
    EXPECT_EQ(Raised([&] { graphic.LoadGraphic(outside); }),
              "Cannot open file \"" + outside + "\"");
}

} // namespace
