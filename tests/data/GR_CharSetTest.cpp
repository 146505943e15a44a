/*
 * Checks a cache of 288 by 256 character sheets and how it draws one cell of a sheet onto a board.
 * Images made by code are written into a test folder, Acquire turns a name into a cache position,
 * and SheetAt and Draw work from that position. Drawing is checked by replaying expected blits
 * from the same sheet on a second board, or against stored pictures. The cache tests rely on a
 * failed Acquire leaving its name behind, which fills the cache without image files.
 */
#include "GR_CharSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GoldenBoard.h"
#include "GraphicImages.h"

using namespace graphic_images;
using testing_support::Raised;

namespace {

// --- a charset drawn by code: each cell shows its character and pattern
// numbers on the body, its facing by the eyes, and its pattern by the legs ---

enum : uint8_t {
    kKey = 0,
    kWhite = 1,
    kDark = 2,
    kSkin = 3,
    kBody = 10, // 8 of them
    kLegs = 18, // 8
};

// A character takes 3 patterns by 4 facings of 24 by 32 pixels, a block of 72 by 128, with four
// characters to a row. Character 5, pattern 2, facing 3 starts at x = 72 + 48 = 120, y = 128 + 96
// = 224, the source kDrawCases expects for it.
void PaintCell(TBitmap& image, int c, int p, int d) {
    const int x = 72 * (c % 4) + 24 * p, y = 128 * (c / 4) + 32 * d;
    const auto legs = static_cast<uint8_t>(kLegs + c);
    Fill(image, x + 7, y + 2, 10, 8, kSkin);
    if (d == 0) Fill(image, x + 7, y + 2, 10, 4, legs); // the back of the head
    if (d == 1) Fill(image, x + 14, y + 5, 2, 2, kDark);
    if (d == 2) {
        Fill(image, x + 9, y + 5, 2, 2, kDark);
        Fill(image, x + 13, y + 5, 2, 2, kDark);
    }
    if (d == 3) Fill(image, x + 8, y + 5, 2, 2, kDark);
    Fill(image, x + 5, y + 10, 14, 11, static_cast<uint8_t>(kBody + c));
    Digits(image, x + 7, y + 13, c, kWhite);
    Digits(image, x + 13, y + 13, p, kWhite);
    // A leg of 11 rows from y + 21 ends on the cell's last row. Pattern 0 has the left leg long,
    // pattern 2 the right one, and pattern 1 has both at 10.
    const int left = p == 0 ? 11 : p == 1 ? 10 : 8, right = p == 2 ? 11 : p == 1 ? 10 : 8;
    Fill(image, x + 6, y + 21, 4, left, legs);
    Fill(image, x + 14, y + 21, 4, right, legs);
}

TBitmap CharSetArt() {
    TBitmap image = IndexedImage(288, 256);
    SetColor(image, kWhite, 0xFFFFFF);
    SetColor(image, kDark, 0x202020);
    SetColor(image, kSkin, 0xF0C8A0);
    for (int c = 0; c < 8; ++c) {
        SetColor(image, kBody + c, Hue(c, 8, 210));
        SetColor(image, kLegs + c, Hue(c, 8, 110));
    }
    for (int c = 0; c < 8; ++c)
        for (int p = 0; p < 3; ++p)
            for (int d = 0; d < 4; ++d)
                PaintCell(image, c, p, d);
    return image;
}

// What shows through a blended or transparent pixel changes from stripe to stripe, which a plain
// background would hide.
void Stripes(TOrvaneBoard& board) {
    for (int x = 0; x < board.GetWidth(); x += 8)
        board.FillRect(Bounds(x, 0, 8, board.GetHeight()), (x / 8) % 2 ? 0x303848 : 0x606870);
}

// Takes the size from a alone, so b has to be at least as wide and as high.
bool SameBoards(const TOrvaneBoard& a, const TOrvaneBoard& b) {
    for (int y = 0; y < a.GetHeight(); ++y)
        if (!std::equal(a.RowPointer(y), a.RowPointer(y) + a.GetWidth(), b.RowPointer(y)))
            return false;
    return true;
}

class CharSetGraphicTest : public ::testing::Test {
protected:
    // Acquires names "C0" .. that name no file: each stays cached with a cleared sheet.
    void AcquireMissing(int count) {
        // On an empty cache the name C plus i ends up at position i, which the sweep cases build
        // on.
        for (int i = 0; i < count; ++i)
            EXPECT_THROW(cache.Acquire("C" + std::to_string(i)), Exception);
    }

    // Members are destroyed in reverse order, so the folder outlives the cache.
    TGameFolder folder;
    TZavCharSetGraphic cache;
};

// --- the cells and how they are drawn ---

struct TExpectedBlit {
    TRect Source;
    TPoint Dest;
    // Each translucency level takes 30 off 255, and a half-strength part gets that value div 2:
    // level 7 gives 255 - 210 = 45, and its lower rows in mode 1 get 22.
    int Opacity;
};

// The numbers go to Draw as they stand. Pattern 3 shows pattern 1 again and a facing just outside
// 0..3 falls back to 0, but a character, pattern or mode just outside its range draws nothing.
struct TDrawCase {
    const char* Name;
    int Character, Facing, Pattern, Mode, Translucency;
    std::vector<TExpectedBlit> Expected; // empty: nothing drawn
};

std::ostream& operator<<(std::ostream& out, const TDrawCase& c) {
    return out << c.Name;
}

// Drawn at (100, 80): the cell's top-left corner lands on (88, 48).
const TDrawCase kDrawCases[] = {
    {"Character5Pattern2Facing3", 5, 3, 2, 0, 0, {{Bounds(120, 224, 24, 32), {88, 48}, 255}}},
    {"Character3Pattern3ShowsPattern1", 3, 0, 3, 0, 0, {{Bounds(240, 0, 24, 32), {88, 48}, 255}}},
    {"Character0", 0, 0, 0, 0, 0, {{Bounds(0, 0, 24, 32), {88, 48}, 255}}},
    {"Character4Facing2", 4, 2, 1, 0, 0, {{Bounds(24, 192, 24, 32), {88, 48}, 255}}},
    {"Character7Facing3", 7, 3, 2, 0, 0, {{Bounds(264, 224, 24, 32), {88, 48}, 255}}},
    {"Facing4ShowsFacing0", 6, 4, 0, 0, 0, {{Bounds(144, 128, 24, 32), {88, 48}, 255}}},
    {"FacingMinus1ShowsFacing0", 6, -1, 0, 0, 0, {{Bounds(144, 128, 24, 32), {88, 48}, 255}}},
    {"Mode1LowerElevenRowsAtHalf",
     1,
     2,
     0,
     1,
     0,
     {{Bounds(72, 64, 24, 21), {88, 48}, 255}, {Bounds(72, 85, 24, 11), {88, 69}, 127}}},
    {"Mode2LowerSixteenRowsAtHalf",
     1,
     2,
     0,
     2,
     0,
     {{Bounds(72, 64, 24, 16), {88, 48}, 255}, {Bounds(72, 80, 24, 16), {88, 64}, 127}}},
    {"Mode3AllAtHalf", 1, 2, 0, 3, 0, {{Bounds(72, 64, 24, 32), {88, 48}, 127}}},
    {"Translucency3", 1, 2, 0, 0, 3, {{Bounds(72, 64, 24, 32), {88, 48}, 165}}},
    {"Translucency7", 1, 2, 0, 0, 7, {{Bounds(72, 64, 24, 32), {88, 48}, 45}}},
    {"Translucency7Mode1",
     1,
     2,
     0,
     1,
     7,
     {{Bounds(72, 64, 24, 21), {88, 48}, 45}, {Bounds(72, 85, 24, 11), {88, 69}, 22}}},
    {"Translucency7Mode3", 1, 2, 0, 3, 7, {{Bounds(72, 64, 24, 32), {88, 48}, 22}}},
    {"TranslucencyPast7IsHeldAt7", 1, 2, 0, 0, 100, {{Bounds(72, 64, 24, 32), {88, 48}, 45}}},
    {"NegativeTranslucencyIsOpaque", 1, 2, 0, 0, -5, {{Bounds(72, 64, 24, 32), {88, 48}, 255}}},
    {"Mode4DrawsNothing", 1, 2, 0, 4, 0, {}},
    {"ModeMinus1DrawsNothing", 1, 2, 0, -1, 0, {}},
    {"Character8HasNoCell", 8, 2, 0, 0, 0, {}},
    {"CharacterMinus1HasNoCell", -1, 2, 0, 0, 0, {}},
    {"Pattern4HasNoCell", 1, 2, 4, 0, 0, {}},
    {"PatternMinus1HasNoCell", 1, 2, -1, 0, 0, {}},
};

class CharSetCells : public ::testing::TestWithParam<TDrawCase> {};

TEST_P(CharSetCells, DrawTheTableParts) {
    const TDrawCase& c = GetParam();
    TGameFolder folder;
    folder.WriteImage("CharSet/Noise.png", NoiseImage(288, 256, 5));
    TZavCharSetGraphic cache;
    const int position = cache.Acquire("Noise");
    cache.Translucency = c.Translucency;
    TOrvaneBoard drawn, expected;
    drawn.SetSize(200, 160);
    expected.SetSize(200, 160);
    Stripes(drawn);
    Stripes(expected);
    cache.Draw(drawn, 100, 80, position, c.Character, c.Facing, c.Pattern, c.Mode);
    // Fetched after Draw, so the expected blits use the transparency and colours that Draw left on
    // the sheet; only Opacity is replaced, blit by blit. The first board is finished by then.
    TOrvaneSheet& sheet = cache.SheetAt(position);
    for (const TExpectedBlit& blit : c.Expected) {
        sheet.Opacity = blit.Opacity;
        expected.Draw(blit.Dest.X, blit.Dest.Y, sheet, blit.Source);
    }
    EXPECT_TRUE(SameBoards(drawn, expected));
}

INSTANTIATE_TEST_SUITE_P(CharSet, CharSetCells, ::testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CharSetGraphicTest, DrawingSetsTheSheetsTransparencySaturationAndLastOpacity) {
    folder.WriteImage("CharSet/Hero.png", CharSetArt());
    const int position = cache.Acquire("Hero");
    TOrvaneSheet& sheet = cache.SheetAt(position);
    const auto neutral = sheet.Colors;
    TOrvaneBoard board;
    board.SetSize(64, 64);
    cache.Transparent = 1;
    cache.Grayscale = 1;
    cache.Translucency = 7;
    cache.Draw(board, 32, 40, position, 1, 2, 0, 1);
    EXPECT_TRUE(sheet.Transparent);
    EXPECT_EQ(sheet.Tone1.Gray, 0);
    EXPECT_NE(sheet.Colors, neutral);
    // Mode 1 draws the upper 21 rows at 45 and then the lower 11 at half, so 22 is what the second
    // blit leaves behind. Mode 0 further down makes a single blit and leaves 255.
    EXPECT_EQ(sheet.Opacity, 22);
    cache.Grayscale = 0;
    cache.Transparent = 0;
    cache.Translucency = 0;
    cache.Draw(board, 32, 40, position, 1, 2, 0, 0);
    EXPECT_FALSE(sheet.Transparent);
    EXPECT_EQ(sheet.Tone1.Gray, 100);
    EXPECT_EQ(sheet.Colors, neutral);
    EXPECT_EQ(sheet.Opacity, 255);
}

TEST_F(CharSetGraphicTest, PositionsOutsideTheCacheAreListIndexErrors) {
    AcquireMissing(2);
    TOrvaneBoard board;
    board.SetSize(32, 32);
    // Two entries make 0 and 1 valid, so these are the nearest positions on either side. The cell
    // numbers passed to Draw are valid, which leaves the position as the cause of the error.
    for (int position : {-1, 2}) {
        const std::string message = "List index out of bounds (" + std::to_string(position) + ")";
        EXPECT_EQ(Raised([&] { cache.SheetAt(position); }), message);
        EXPECT_EQ(Raised([&] { cache.Draw(board, 16, 32, position, 0, 0, 0, 0); }), message);
    }
}

// --- the cache ---

TEST_F(CharSetGraphicTest, NamesMatchWithoutRegardToLetterCaseAndLoadOnce) {
    folder.WriteImage("CharSet/Hero.png", CharSetArt());
    EXPECT_EQ(cache.IndexOf("Hero"), -1);
    const int position = cache.Acquire("Hero");
    EXPECT_EQ(position, 0);
    // This pixel lies in character 0, pattern 0, facing 2, whose cell starts at (0, 64): the head
    // spans rows 66 to 73, and row 68 is just above the eyes.
    const uint8_t skin = cache.SheetAt(0).RowPointer(68)[10];
    EXPECT_EQ(skin, kSkin);
    // The file turns blank under the same name, so a second load would change the skin pixel.
    // Clearing the marks as well shows that Acquire marks an entry it finds, not just one it adds.
    folder.WriteImage("CharSet/Hero.png", IndexedImage(288, 256));
    cache.ClearInUseMarks();
    EXPECT_EQ(cache.Acquire("HERO"), 0);
    EXPECT_EQ(cache.InUse[0], 1);
    EXPECT_EQ(cache.IndexOf("hero"), 0);
    EXPECT_EQ(cache.Names.size(), 1u);
    EXPECT_EQ(cache.SheetAt(0).RowPointer(68)[10], skin);
}

TEST_F(CharSetGraphicTest, DoubleByteCharactersCompareExactly) {
    // 0x83 0x41 and 0x83 0x61 are two different katakana, not two cases of a letter.
    EXPECT_THROW(cache.Acquire("ab\x83\x41"), Exception);
    // The Acquire above raised for want of a file but left its name at position 0. The letters
    // match in either case, and the two bytes after them are the same.
    EXPECT_EQ(cache.IndexOf("AB\x83\x41"), 0);
    EXPECT_EQ(cache.IndexOf("ab\x83\x61"), -1);
    EXPECT_EQ(cache.IndexOf("ab\x83"), -1);
}

TEST_F(CharSetGraphicTest, AFailedLoadKeepsTheNameWithAClearedSheet) {
    EXPECT_THROW(cache.Acquire("Missing"), Exception);
    ASSERT_EQ(cache.IndexOf("Missing"), 0);
    EXPECT_EQ(cache.InUse[0], 1);
    TOrvaneSheet& sheet = cache.SheetAt(0);
    EXPECT_EQ(sheet.GetWidth(), 288);
    EXPECT_EQ(sheet.GetHeight(), 256);
    EXPECT_TRUE(sheet.IsRectEmpty(sheet.BoundsRect()));
    // The kept name is found, so this call returns its position and raises nothing.
    EXPECT_EQ(cache.Acquire("Missing"), 0);
}

TEST_F(CharSetGraphicTest, ImagesOfTheWrongSizeAreCutOrLeaveIndex0) {
    const TBitmap small = NoiseImage(100, 40, 8), large = NoiseImage(400, 300, 9);
    folder.WriteImage("CharSet/Small.png", small);
    folder.WriteImage("CharSet/Large.png", large);
    TOrvaneSheet& a = cache.SheetAt(cache.Acquire("Small"));
    EXPECT_EQ(a.GetWidth(), 288);
    EXPECT_EQ(a.GetHeight(), 256);
    // The 100 by 40 image lands at the top left: (99, 39) is its last pixel, and the next column
    // and row are index 0. The 400 by 300 one loses what lies past column 287 and row 255.
    EXPECT_EQ(a.RowPointer(39)[99], small.Row(39)[99]);
    EXPECT_EQ(a.RowPointer(39)[100], 0);
    EXPECT_EQ(a.RowPointer(40)[0], 0);
    TOrvaneSheet& b = cache.SheetAt(cache.Acquire("Large"));
    EXPECT_EQ(b.GetWidth(), 288);
    EXPECT_EQ(b.GetHeight(), 256);
    EXPECT_EQ(b.RowPointer(255)[287], large.Row(255)[287]);
}

struct TSweepCase {
    const char* Name;
    int Count;
    std::vector<int> Marked;
    std::vector<int> Kept; // positions before the sweep, in order
};

std::ostream& operator<<(std::ostream& out, const TSweepCase& c) {
    return out << c.Name;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i)
        r.push_back(i);
    return r;
}

std::vector<int> Joined(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sweep goes from the front, frees unmarked entries while 20 or more are cached, and spares the
// last entry. With 22 entries and 0 and 5 marked, it steps over 0 and frees 1, 2 and 3; that
// leaves 19, so 4 to 21 stay. With 20 entries and 0 to 18 marked, the one unmarked entry is the
// last, and the count stays at 20.
const TSweepCase kSweepCases[] = {
    {"NineteenUnmarkedStay", 19, {}, Range(0, 18)},
    {"TwentyFiveWithTheLastThreeMarkedShrinkTo19", 25, {22, 23, 24}, Range(6, 24)},
    {"TwentyOneUnmarkedShrinkTo19", 21, {}, Range(2, 20)},
    {"TheLastEntrySurvivesUnmarked", 20, Range(0, 18), Range(0, 19)},
    {"MarkedEntriesAreSteppedOver", 22, {0, 5}, Joined({0}, Range(4, 21))},
    {"AllMarkedStay", 24, Range(0, 23), Range(0, 23)},
    {"EmptyCache", 0, {}, {}},
};

class CharSetSweep : public CharSetGraphicTest, public ::testing::WithParamInterface<TSweepCase> {};

TEST_P(CharSetSweep, FreesUnmarkedEntriesWhileTwentyOrMoreAreCached) {
    const TSweepCase& c = GetParam();
    AcquireMissing(c.Count);
    // AcquireMissing has marked each entry, so the marks are dropped before the chosen ones are
    // set. The lower-case names find the existing entries, so these calls neither raise nor add.
    cache.ClearInUseMarks();
    for (int i : c.Marked)
        cache.Acquire("c" + std::to_string(i));
    // The address is taken before positions shift. With 25 entries, entry 6 moves to position 0,
    // and it must still be the same sheet object there, so a reference to a kept sheet outlasts
    // the sweep.
    TOrvaneSheet* const firstKept = c.Kept.empty() ? nullptr : &cache.SheetAt(c.Kept[0]);
    cache.Sweep();
    std::vector<std::string> expected;
    for (int i : c.Kept)
        expected.push_back("C" + std::to_string(i));
    EXPECT_EQ(cache.Names, expected);
    EXPECT_EQ(cache.Sheets.size(), expected.size());
    EXPECT_EQ(cache.InUse.size(), expected.size());
    if (firstKept) {
        EXPECT_EQ(&cache.SheetAt(0), firstKept);
    }
}

INSTANTIATE_TEST_SUITE_P(CharSet, CharSetSweep, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CharSetGraphicTest, ClearEmptiesTheCacheAndResetsTheSettings) {
    AcquireMissing(3);
    cache.Transparent = 1;
    cache.Translucency = 4;
    cache.Grayscale = 1;
    cache.Clear();
    EXPECT_TRUE(cache.Names.empty());
    EXPECT_TRUE(cache.Sheets.empty());
    EXPECT_TRUE(cache.InUse.empty());
    EXPECT_EQ(cache.Transparent, 0);
    EXPECT_EQ(cache.Translucency, 0);
    EXPECT_EQ(cache.Grayscale, 0);
    EXPECT_EQ(cache.IndexOf("C0"), -1);
}

// --- pictures ---

TEST_F(CharSetGraphicTest, EveryCellOfACharset) {
    folder.WriteImage("CharSet/Hero.png", CharSetArt());
    const int position = cache.Acquire("Hero");
    cache.Transparent = 1;
    TOrvaneBoard board;
    board.SetSize(326, 278);
    Stripes(board);
    for (int c = 0; c < 8; ++c)
        for (int d = 0; d < 4; ++d)
            for (int p = 0; p < 3; ++p) {
                // Cells are 2 pixels apart and characters 4 more. Character 5, pattern 2, facing 3
                // gets left = 2 + 26 * 5 + 4 = 136 and top = 2 + 34 * 7 + 4 = 244. Draw takes the
                // bottom centre of the cell, hence the 12 and 32 added below.
                const int left = 2 + 26 * (3 * (c % 4) + p) + 4 * (c % 4);
                const int top = 2 + 34 * (4 * (c / 4) + d) + 4 * (c / 4);
                cache.Draw(board, left + 12, top + 32, position, c, d, p, 0);
            }
    EXPECT_TRUE(MatchesGolden(board, "data", "charset_cells"));
}

// Rows: the walking cycle 0..3 and facings past 3; the four modes and one
// past them; translucency 0..7; grey; without transparency.
TEST_F(CharSetGraphicTest, ModesTranslucencyAndGrey) {
    folder.WriteImage("CharSet/Hero.png", CharSetArt());
    const int position = cache.Acquire("Hero");
    cache.Transparent = 1;
    TOrvaneBoard board;
    board.SetSize(232, 144);
    Stripes(board);
    // Gives the centre of a 24-pixel cell in columns 28 apart. The rows are anchored at their
    // feet, 36 apart: 34, 70, 106 and 142.
    const auto at = [](int column) { return 14 + 28 * column; };
    for (int p = 0; p < 4; ++p)
        cache.Draw(board, at(p), 34, position, 2, 2, p, 0);
    cache.Draw(board, at(5), 34, position, 2, 4, 0, 0);
    cache.Draw(board, at(6), 34, position, 2, -1, 0, 0);
    for (int mode = 0; mode < 5; ++mode)
        cache.Draw(board, at(mode), 70, position, 5, 1, 0, mode);
    for (int level = 0; level < 8; ++level) {
        cache.Translucency = level;
        cache.Draw(board, at(level), 106, position, 6, 3, 1, 0);
    }
    // Settings stay on the cache, so level 7 from the loop would otherwise carry over into the
    // grey row.
    cache.Translucency = 0;
    cache.Grayscale = 1;
    for (int c = 0; c < 4; ++c)
        cache.Draw(board, at(c), 142, position, c, 2, 1, 0);
    cache.Grayscale = 0;
    // Without transparency index 0 is drawn as well, so these four cells cover the stripes around
    // their figures.
    cache.Transparent = 0;
    for (int c = 4; c < 8; ++c)
        cache.Draw(board, at(c), 142, position, c, 2, 1, 0);
    EXPECT_TRUE(MatchesGolden(board, "data", "charset_modes"));
}

} // namespace
