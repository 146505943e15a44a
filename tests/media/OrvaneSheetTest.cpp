/*
 * Tests TOrvaneSheet, a picture of 8-bit palette indices, on its way from file to screen colours.
 * Loading picks a reader by content and fills the pixels and Palette; RebuildColors then turns
 * Palette into the 16-bit Colors through two tone and flash controls and the brightness. Palette
 * and Colors are separate state, so a new palette entry or tone has no effect on Colors until a
 * rebuild, which the tone and flash setters run on request. The last group covers pixel operations
 * on rectangles whose right and bottom edges are exclusive. Expected values are plain numbers,
 * apart from one golden image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "GoldenBoard.h"
#include "OrvanePng.h"
#include "OrvaneSheet.h"
#include "OrvaneXyz.h"
#include "PatternSheet.h"
#include "TestSupport.h"

namespace {

// Packs five bits of red, six of green and five of blue. Nothing is masked, so the arguments must
// be in range already (0..31, 0..63, 0..31); a green of 64 would spill into red.
uint16_t Rgb565(int r5, int g6, int b5) {
    return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5);
}

// --- the colour pipeline ----------------------------------------------------------

struct Tone {
    // Percentages, with 100 as neutral. Below it a channel is scaled down, 63 * 50 / 100 = 31;
    // above it the channel moves towards its maximum, so red 20 of 31 at 150 gains half the gap of
    // 11 and becomes 25. For gray, 0 removes the colour and 200 exaggerates it.
    int red = 100, green = 100, blue = 100, gray = 100;
};
struct Flash {
    // The colour parts are five-bit values, 0..31, and level is the share out of 32 that replaces
    // the colour. Red 25 with a flash of 31 at level 8 becomes (25 * 24 + 31 * 8) / 32 = 26.
    int red = 0, green = 0, blue = 0, level = 0;
};

struct PipelineCase {
    const char* name;
    uint8_t rgb[3];
    // Both controls act on the same sheet. Their percentages add up around 100, so 150 and 50
    // cancel, while 20 with 30 gives -50 and is clamped to 0.
    Tone tone1, tone2;
    Flash flash1, flash2;
    int brightness;
    uint16_t expected;
};

class PipelineTest : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(PipelineTest, MapsThePaletteEntry) {
    const PipelineCase& c = GetParam();
    TOrvaneSheet sheet;
    sheet.SetPaletteEntry(7, c.rgb[0], c.rgb[1], c.rgb[2]);
    // The final false stores the values without a rebuild, and Brightness is a plain field, so one
    // explicit RebuildColors afterwards covers them together.
    sheet.Tone1.SetAll(c.tone1.red, c.tone1.green, c.tone1.blue, c.tone1.gray, c.flash1.red,
                       c.flash1.green, c.flash1.blue, c.flash1.level, false);
    sheet.Tone2.SetAll(c.tone2.red, c.tone2.green, c.tone2.blue, c.tone2.gray, c.flash2.red,
                       c.flash2.green, c.flash2.blue, c.flash2.level, false);
    sheet.Brightness = c.brightness;
    sheet.RebuildColors();
    EXPECT_EQ(sheet.Colors[7], c.expected) << c.name;
}

const Tone kNeutral;
const Flash kNone;

// The lowest step is 8 >> 3 = 1, 4 >> 2 = 1, 8 >> 3 = 1, packed as 0x0821. White flash ends at
// 0xFFDF because the five-bit 31 doubles to 62 in the six-bit green, not 63. In the gray 150 case
// Y is 15, or 30 on the green scale, and the 45 is 25 plus twice its distance of 10 from Y.
INSTANTIATE_TEST_SUITE_P(
    Examples, PipelineTest,
    ::testing::Values(
        PipelineCase{"white", {255, 255, 255}, kNeutral, kNeutral, kNone, kNone, 100, 0xFFFF},
        PipelineCase{"lowest step", {8, 4, 8}, kNeutral, kNeutral, kNone, kNone, 100, 0x0821},
        PipelineCase{"below a step", {7, 3, 7}, kNeutral, kNeutral, kNone, kNone, 100, 0},
        // Y = (93 + 0 + 0) div 10 = 9.
        PipelineCase{"gray 0",
                     {255, 0, 0},
                     {100, 100, 100, 0},
                     kNeutral,
                     kNone,
                     kNone,
                     100,
                     Rgb565(9, 18, 9)},
        PipelineCase{"gray 200",
                     {255, 0, 0},
                     {100, 100, 100, 200},
                     kNeutral,
                     kNone,
                     kNone,
                     100,
                     Rgb565(31, 0, 0)},
        // R 25, G 25, B 6, Y 15: (50*25 + 50*45) div 100 = 35 -> 31; 20; -3 -> 0.
        PipelineCase{"gray 150",
                     {200, 100, 50},
                     {100, 100, 100, 150},
                     kNeutral,
                     kNone,
                     kNone,
                     100,
                     Rgb565(31, 20, 0)},
        PipelineCase{"gray 150 and 50 cancel",
                     {200, 100, 50},
                     {100, 100, 100, 150},
                     {100, 100, 100, 50},
                     kNone,
                     kNone,
                     100,
                     Rgb565(25, 25, 6)},
        PipelineCase{"red 150 twice is 200",
                     {128, 128, 128},
                     {150, 100, 100, 100},
                     {150, 100, 100, 100},
                     kNone,
                     kNone,
                     100,
                     Rgb565(31, 32, 16)},
        PipelineCase{"red 20 and 30 clamp to 0",
                     {255, 255, 255},
                     {20, 100, 100, 100},
                     {30, 100, 100, 100},
                     kNone,
                     kNone,
                     100,
                     Rgb565(0, 63, 31)},
        PipelineCase{"green 50",
                     {255, 255, 255},
                     {100, 50, 100, 100},
                     kNeutral,
                     kNone,
                     kNone,
                     100,
                     Rgb565(31, 31, 31)},
        PipelineCase{
            "white flash", {10, 200, 90}, kNeutral, kNeutral, {31, 31, 31, 32}, kNone, 100, 0xFFDF},
        PipelineCase{"flash level 0",
                     {10, 200, 90},
                     kNeutral,
                     kNeutral,
                     {31, 31, 31, 0},
                     kNone,
                     100,
                     Rgb565(1, 50, 11)},
        PipelineCase{"brightness 0", {255, 255, 255}, kNeutral, kNeutral, kNone, kNone, 0, 0},
        PipelineCase{"brightness 200", {0, 0, 0}, kNeutral, kNeutral, kNone, kNone, 200, 0xFFFF},
        // Every step in order: gray 50 -> (20, 27, 10); red 150 -> 25; flash 1 -> (26, 20,
        // 7); flash 2 -> (13, 41, 3); brightness 70 -> (9, 28, 2).
        PipelineCase{"all steps in order",
                     {200, 100, 50},
                     {150, 100, 100, 50},
                     kNeutral,
                     {31, 0, 0, 8},
                     {0, 31, 0, 16},
                     70,
                     Rgb565(9, 28, 2)}),
    [](const auto& info) { return testing_support::CaseName(info.param.name); });

TEST(ColorControlTest, SettersRebuildOnlyWhenAskedAndWhenSomethingChanged) {
    TOrvaneSheet sheet;
    sheet.SetPaletteEntry(1, 255, 255, 255);
    EXPECT_EQ(sheet.Colors[1], 0) << "setting a palette entry does not rebuild";
    sheet.Tone1.SetTone(100, 100, 100, 100, true);
    EXPECT_EQ(sheet.Colors[1], 0) << "the same values do nothing, even with Update";
    sheet.Tone1.SetTone(100, 100, 100, 0, false);
    EXPECT_EQ(sheet.Tone1.Gray, 0);
    EXPECT_EQ(sheet.Colors[1], 0) << "stored without a rebuild";
    sheet.Tone1.SetFlash(31, 0, 0, 16, true);
    EXPECT_NE(sheet.Colors[1], 0);
    sheet.Tone1.Reset(true);
    EXPECT_EQ(sheet.Colors[1], 0xFFFF);
}

struct HueCase {
    int degrees;
    uint8_t before[3];
    uint8_t after[3];
};

class HueShiftTest : public ::testing::TestWithParam<HueCase> {};

TEST_P(HueShiftTest, RotatesTheHue) {
    const HueCase& c = GetParam();
    TOrvaneSheet sheet;
    // Entry 0 gets a saturated red, which a rotation would visibly change. Its Colors value of
    // 0xF800, red 31 alone, shows the rebuild, since SetPaletteEntry does not run one.
    sheet.SetPaletteEntry(0, 255, 0, 0);
    sheet.SetPaletteEntry(5, c.before[0], c.before[1], c.before[2]);
    sheet.HueShift(c.degrees);
    EXPECT_EQ(sheet.Palette[5], (TPaletteEntry{c.after[0], c.after[1], c.after[2], 0}));
    EXPECT_EQ(sheet.Palette[0], (TPaletteEntry{255, 0, 0, 0})) << "entry 0 keeps its colour";
    EXPECT_EQ(sheet.Colors[0], 0xF800) << "and the colours are rebuilt";
}

// Angles wrap: blue at 240 plus 120 is 360, which is red. Gray has no saturation and stays. In the
// 30 degree case saturation is 150 * 255 / 200 = 191, chroma is 200 * 191 / 255 = 149.80, and
// green becomes 125 + 50 = 175.
INSTANTIATE_TEST_SUITE_P(
    Examples, HueShiftTest,
    ::testing::Values(HueCase{120, {255, 0, 0}, {0, 255, 0}},
                      HueCase{120, {0, 0, 255}, {255, 0, 0}},
                      HueCase{120, {90, 90, 90}, {90, 90, 90}},
                      // Saturation 191, hue 20 + 30; X = Round(5/6 * 149.80) = 125.
                      HueCase{30, {200, 100, 50}, {200, 175, 50}},
                      HueCase{0, {200, 100, 50}, {200, 100, 50}}));

TEST(TrigTablesTest, HoldTheSineAndCosineOfByteAngles) {
    // A second build must leave the tables valid. One turn is 256 steps, so 64 is a right angle
    // and 32 is 45 degrees.
    BuildTrigTables();
    BuildTrigTables();
    EXPECT_EQ(ByteSin(0), 0.0);
    EXPECT_EQ(ByteCos(0), 1.0);
    EXPECT_EQ(ByteSin(64), 1.0);
    EXPECT_EQ(ByteCos(128), -1.0);
    EXPECT_EQ(ByteSin(192), -1.0);
    // The cosine of pi / 2 taken in double precision is about 6e-17, so this bound asks for
    // entries computed more finely than that.
    EXPECT_LT(std::fabs(ByteCos(64)), 1e-18);
    EXPECT_EQ(ByteSin(32), std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(ByteSin(10), std::sin(10 * std::numbers::pi / 128));
}

// Palette colours as a wheel: hue across, saturation then value falling down.
void MakeSwatchSheet(TOrvaneSheet& sheet) {
    // 32 by 8 gives 256 pixels, and each gets its own palette entry x + 32 * y, from 0 to 255, so
    // the sheet shows the whole palette.
    sheet.SetSize(32, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x) {
            // Rows 0 to 3 lower the saturation from 1 to 0.25 at full value; rows 4 to 7 lower the
            // value from 0.8 to 0.2 at full saturation.
            const double saturation = y < 4 ? 1 - y * 0.25 : 1,
                         value = y < 4 ? 1 : 1 - (y - 3) * 0.2;
            // h is at most 31 * 6 / 32 = 5.81, so its whole part stays within the six rows of the
            // table below; f is the position inside that sixth of the wheel.
            const double h = x * 6.0 / 32, f = h - std::floor(h);
            const double p = value * (1 - saturation), q = value * (1 - saturation * f),
                         t = value * (1 - saturation * (1 - f));
            const double rgb[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                                      {p, q, value}, {t, p, value}, {value, p, q}};
            const double* c = rgb[static_cast<int>(h)];
            const auto byte = [](double v) { return static_cast<uint8_t>(std::lround(v * 255)); };
            sheet.SetPaletteEntry(x + 32 * y, byte(c[0]), byte(c[1]), byte(c[2]));
            sheet.RowPointer(y)[x] = static_cast<uint8_t>(x + 32 * y);
        }
    sheet.RebuildColors();
}

TEST(PipelineGoldenTest, EffectsOnAColourWheel) {
    TOrvaneBoard board;
    board.SetSize(320, 240);
    board.FillRect({0, 0, 320, 240}, 0x202020);
    struct Variant {
        std::function<void(TOrvaneSheet&)> apply;
        int boardBrightness = 100;
    };
    const std::vector<Variant> variants = {
        {[](TOrvaneSheet&) {}},
        {[](TOrvaneSheet& s) { s.Tone1.SetTone(100, 100, 100, 0, true); }},
        {[](TOrvaneSheet& s) { s.Tone1.SetTone(100, 100, 100, 200, true); }},
        {[](TOrvaneSheet& s) { s.Tone1.SetTone(150, 100, 50, 100, true); }},
        {[](TOrvaneSheet& s) {
            s.Tone1.SetTone(150, 100, 100, 100, true);
            s.Tone2.SetTone(150, 100, 100, 100, true);
        }},
        {[](TOrvaneSheet& s) { s.Tone1.SetFlash(31, 31, 31, 16, true); }},
        {[](TOrvaneSheet& s) { s.Tone2.SetFlash(31, 0, 0, 32, true); }},
        {[](TOrvaneSheet&) {}, 50},
        {[](TOrvaneSheet&) {}, 150},
        {[](TOrvaneSheet& s) { s.HueShift(120); }},
    };
    for (size_t i = 0; i < variants.size(); ++i) {
        TOrvaneSheet sheet;
        MakeSwatchSheet(sheet);
        variants[i].apply(sheet);
        board.Brightness = variants[i].boardBrightness;
        // Two columns and five rows at four times the sheet's size: the tenth variant spans (168,
        // 192) to (296, 224), inside the 320 by 240 board. An eleventh would start at y = 238 and
        // run off the bottom, and reordering the list moves swatches in the golden image.
        const int x = 24 + 144 * static_cast<int>(i % 2), y = 8 + 46 * static_cast<int>(i / 2);
        board.StretchDraw({x, y, x + 128, y + 32}, sheet, sheet.BoundsRect());
    }
    EXPECT_TRUE(MatchesGolden(board, "pipeline"));
}

// --- loading -------------------------------------------------------------------------

TBitmap SmallImage(int width, int height) {
    // Green and the pixel values wrap at 256: entry 200 has green 600 & 255 = 88. Pixel i holds i
    // * 7 + 1, which first becomes 0 at i = 73, so an 8 by 6 picture has no index 0, and a 0 in
    // the sheet means that nothing was copied there.
    TBitmap image;
    image.SetSize(width, height, 8);
    image.Palette.resize(256);
    for (int i = 0; i < 256; ++i)
        image.Palette[i] = {uint8_t(i), uint8_t(i * 3), uint8_t(255 - i), 0};
    for (size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = static_cast<uint8_t>(i * 7 + 1);
    return image;
}

class SheetLoadTest : public ::testing::Test {
protected:
    std::string WritePng(const std::string& name, const TBitmap& image) const {
        std::string bytes;
        ::WritePng(image, bytes);
        return dir.Write(name, bytes).string();
    }

    testing_support::TempDir dir;
    TOrvaneSheet sheet;
};

TEST_F(SheetLoadTest, RecognisesThePictureByItsContentNotItsName) {
    const TBitmap image = SmallImage(5, 3);
    const std::string png = WritePng("picture.bmp", image);
    std::string xyz;
    WriteXyz(image, xyz);
    const std::string xyzPath = dir.Write("picture.png", xyz).string();
    for (const std::string& path : {png, xyzPath}) {
        sheet.AutoSize = true;
        sheet.LoadFromFile(path, true);
        ASSERT_EQ(sheet.GetWidth(), 5) << path;
        EXPECT_EQ(sheet.GetHeight(), 3);
        EXPECT_TRUE(std::equal(image.Pixels.begin(), image.Pixels.end(), sheet.RowPointer(0)));
        EXPECT_EQ(sheet.Palette[200], image.Palette[200]);
        EXPECT_EQ(sheet.Colors[200], Rgb565(200 >> 3, (600 & 255) >> 2, 55 >> 3));
    }
}

TEST_F(SheetLoadTest, CopiesFromTheOriginIntoTheSheetsOwnSize) {
    const std::string path = WritePng("face.png", SmallImage(8, 6));
    sheet.SetSize(4, 4);
    sheet.LoadFromFileAt(path, {5, 3}, true);
    EXPECT_EQ(sheet.GetWidth(), 4);
    // Columns 5..7 of rows 3..5 arrive; what lies past the image stays 0.
    const TBitmap image = SmallImage(8, 6);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(sheet.RowPointer(y)[x], x < 3 && y < 3 ? image.Row(3 + y)[5 + x] : 0);
}

TEST_F(SheetLoadTest, AnOriginBeyondThePictureCopiesNothingButTakesThePalette) {
    const std::string path = WritePng("face.png", SmallImage(8, 6));
    sheet.SetSize(4, 4);
    // Filled with 9 so that an empty sheet after the load proves that the old pixels were cleared,
    // not just left alone.
    sheet.FillRect(sheet.BoundsRect(), 9);
    // The negative origin comes last because the checks after the loop read its result: with -3,
    // sheet pixel (3, 3) takes picture pixel (0, 0).
    for (TPoint origin : {TPoint{8, 0}, TPoint{0, 40}, TPoint{-3, -3}}) {
        sheet.LoadFromFileAt(path, origin, true);
        EXPECT_EQ(sheet.Palette[3], (TPaletteEntry{3, 9, 252, 0}));
        if (origin.X >= 0) {
            EXPECT_TRUE(sheet.IsRectEmpty(sheet.BoundsRect()));
        }
    }
    // A negative origin: the part of the sheet before the picture stays 0.
    EXPECT_EQ(sheet.RowPointer(2)[2], 0);
    EXPECT_EQ(sheet.RowPointer(3)[3], SmallImage(8, 6).Row(0)[0]);
}

struct LoadFailure {
    const char* name;
    std::string bytes; // empty: no file at all
    const char* message;
};

class SheetLoadFailureTest : public ::testing::TestWithParam<LoadFailure> {};

TEST_P(SheetLoadFailureTest, RaisesOnlyWhenAskedAndLeavesTheSheetCleared) {
    const LoadFailure& c = GetParam();
    testing_support::TempDir dir;
    const std::string path =
        c.bytes.empty() ? (dir / "missing.png").string() : dir.Write("bad.png", c.bytes).string();
    TOrvaneSheet sheet;
    MakePatternSheet(sheet);
    EXPECT_EQ(testing_support::Raised([&] {
                  sheet.LoadFromFile(path, true);
              }).substr(0, std::strlen(c.message)),
              c.message)
        << c.name;
    // The pattern is set again because the failed load above leaves the sheet cleared; otherwise
    // the checks below could pass without the second load doing anything.
    MakePatternSheet(sheet);
    sheet.LoadFromFile(path, false);
    EXPECT_EQ(sheet.GetWidth(), 16) << "the size is kept";
    EXPECT_TRUE(sheet.IsRectEmpty(sheet.BoundsRect()));
    EXPECT_EQ(sheet.Palette[3], TPaletteEntry{});
    EXPECT_EQ(sheet.Colors[3], 0);
}

std::string Png(const TBitmap& image) {
    std::string bytes;
    WritePng(image, bytes);
    return bytes;
}

std::string Xyz(const TBitmap& image) {
    std::string bytes;
    WriteXyz(image, bytes);
    return bytes;
}

TBitmap Truecolour() {
    TBitmap image;
    image.SetSize(2, 2, 24);
    return image;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetLoadFailureTest,
    ::testing::Values(LoadFailure{"missing", "", "Cannot open file"},
                      LoadFailure{"three bytes", "XYZ", "Stream read error"},
                      LoadFailure{"truecolour PNG", Png(Truecolour()), "invalid image format"},
                      LoadFailure{"empty XYZ", Xyz(SmallImage(0, 4)), "bitmap is empty"},
                      LoadFailure{"not a bitmap", "GIF89a...", "Invalid BMP Image"}));

TEST(SheetTest, LoadsBuiltInXyzPictures) {
    TOrvaneSheet sheet;
    sheet.AutoSize = true;
    sheet.LoadFromXyzResource(Xyz(SmallImage(320, 240)), true);
    EXPECT_EQ(sheet.GetWidth(), 320);
    EXPECT_EQ(sheet.RowPointer(239)[319], SmallImage(320, 240).Row(239)[319]);
    // Four bytes with no size or pixel data behind them: without the flag the sheet is cleared
    // silently, with it the same bytes raise EReadError.
    sheet.LoadFromXyzResource("XYZ1", false);
    EXPECT_TRUE(sheet.IsRectEmpty(sheet.BoundsRect()));
    EXPECT_THROW(sheet.LoadFromXyzResource("XYZ1", true), EReadError);
}

// --- pixel operations ------------------------------------------------------------------

class SheetPixelTest : public ::testing::Test {
protected:
    void SetUp() override { MakePatternSheet(sheet); }
    TOrvaneSheet sheet;
};

TEST_F(SheetPixelTest, SetSizeKeepsThePixelsOnlyWhenTheSizeIsUnchanged) {
    sheet.SetSize(16, 16);
    EXPECT_EQ(sheet.RowPointer(5)[5], 17);
    sheet.SetSize(16, 15);
    EXPECT_TRUE(sheet.IsRectEmpty(sheet.BoundsRect()));
    sheet.FreePixels();
    EXPECT_EQ(sheet.BoundsRect(), (TRect{0, 0, 0, 0}));
}

TEST_F(SheetPixelTest, FillRectIsClippedToTheSheet) {
    sheet.FillRect({-4, 12, 3, 40}, 200);
    EXPECT_TRUE(sheet.IsRectFull({0, 12, 3, 16}));
    EXPECT_EQ(sheet.RowPointer(12)[0], 200);
    EXPECT_EQ(sheet.RowPointer(15)[2], 200);
    EXPECT_NE(sheet.RowPointer(11)[2], 200);
    EXPECT_NE(sheet.RowPointer(12)[3], 200);
}

TEST_F(SheetPixelTest, CopyFromOffTheSheetShiftsTheSourceConsistently) {
    TOrvaneSheet target;
    target.SetSize(10, 10);
    target.FillRect(target.BoundsRect(), 99);
    // The three columns that fall left of the target are dropped from the source as well, so
    // target column 0 receives source column 3. Below, the target has room for rows 6 to 9 only,
    // which take source rows 0 to 3.
    target.CopyFrom(-3, 6, sheet, {0, 0, 16, 16});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(target.RowPointer(y)[x], y >= 6 ? sheet.RowPointer(y - 6)[x + 3] : 99);
    // A transparent source leaves the pixels under its index 0.
    sheet.Transparent = true;
    target.FillRect(target.BoundsRect(), 99);
    target.CopyFrom(0, 0, sheet, {0, 0, 16, 16});
    EXPECT_EQ(target.RowPointer(0)[0], 99);
    EXPECT_EQ(target.RowPointer(4)[4], 17);
}

TEST_F(SheetPixelTest, MirrorSameContentAndEmptyOrFull) {
    // Empty means that each pixel is index 0, full that none is; a rectangle without area counts
    // as both. Row 0 of the pattern is all index 0, while its inside from (1, 1) to (14, 14) has
    // none.
    EXPECT_TRUE(sheet.IsRectEmpty({0, 0, 16, 1}));
    EXPECT_FALSE(sheet.IsRectEmpty({0, 0, 16, 2}));
    EXPECT_TRUE(sheet.IsRectFull({1, 1, 15, 15}));
    EXPECT_FALSE(sheet.IsRectFull({0, 1, 15, 15}));
    EXPECT_TRUE(sheet.IsRectEmpty({5, 5, 5, 9}));
    EXPECT_TRUE(sheet.IsRectFull({5, 5, 5, 9}));
    EXPECT_TRUE(sheet.SameContent({0, 0, 16, 1}, {0, 15, 16, 16}));
    EXPECT_FALSE(sheet.SameContent({0, 0, 16, 2}, {0, 14, 16, 16}));
    EXPECT_FALSE(sheet.SameContent({0, 0, 16, 1}, {0, 15, 15, 16}));
    EXPECT_TRUE(sheet.SameContent({0, 0, 4, 0}, {9, 9, 13, 9}));
    EXPECT_FALSE(sheet.SameContent({0, 0, 16, 1}, {8, 15, 24, 16})) << "partly off the sheet";
    // Read before the call since mirroring works in place: column x goes to 15 - x, so 1 and 14
    // trade places.
    const uint8_t left = sheet.RowPointer(1)[1], right = sheet.RowPointer(1)[14];
    sheet.MirrorHorizontal();
    EXPECT_EQ(sheet.RowPointer(1)[14], left);
    EXPECT_EQ(sheet.RowPointer(1)[1], right);
}

} // namespace
