/*
 * Checks how a TZavgPanorama loads the map's background image, positions it behind the view and
 * draws it square by square. The panorama reads the map through a link shared by all instances, so
 * a test changes the fake map's fields and then calls the panorama. Reloading both fetches the
 * image and places it, which means map size and view have to be set before the load when the
 * resulting offset matters. Offsets count 1/32 pixel and wrap at the image size times 32; view
 * positions count 1/16 pixel.
 */
#include "ZGD_Panorama.h"

#include <gtest/gtest.h>

#include <string>

#include "../data/GraphicImages.h"
#include "Records.h"

using namespace graphic_images;
using namespace testing_support;

namespace {

// The getters return plain public fields, so a test can change the map between two calls on the
// panorama. The defaults describe a 40 by 30 map that neither loops nor scrolls its panorama,
// which leaves both axes following the view until a test says otherwise.
class FakeMap : public TZavgPanoramaMapLink {
public:
    int32_t ViewX() const override { return viewX; }
    int32_t ViewY() const override { return viewY; }
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }
    bool LoopsX() const override { return loopsX; }
    bool LoopsY() const override { return loopsY; }
    bool HasPanorama() const override { return hasPanorama; }
    std::string PanoramaName() const override { return name; }
    bool PanoramaScrollX() const override { return scrollX; }
    bool PanoramaScrollY() const override { return scrollY; }
    bool PanoramaAutoScrollX() const override { return autoX; }
    int32_t PanoramaSpeedX() const override { return speedX; }
    bool PanoramaAutoScrollY() const override { return autoY; }
    int32_t PanoramaSpeedY() const override { return speedY; }

    int32_t viewX = 0, viewY = 0;
    int32_t width = 40, height = 30;
    bool loopsX = false, loopsY = false;
    bool hasPanorama = true;
    std::string name = "Sky";
    bool scrollX = false, scrollY = false;
    bool autoX = false, autoY = false;
    int32_t speedX = 0, speedY = 0;
};

class PanoramaTest : public ::testing::Test {
protected:
    // The link holds the address of the map member, which is already constructed when this body
    // runs. The destructor clears the link before the members are destroyed, so it does not
    // outlive the map.
    PanoramaTest() { SetPanoramaMapLink(&map); }
    ~PanoramaTest() override { SetPanoramaMapLink(nullptr); }

    // A noise image as the map's panorama, loaded.
    TBitmap LoadSky(int width, int height) {
        // The file has to be written before Reload, which looks it up by the map's panorama name,
        // "Sky" by default. The image is returned so that tests can compare pixels with the
        // source.
        TBitmap image = NoiseImage(width, height, 7);
        folder.WriteImage("Panorama/Sky.png", image);
        panorama.Reload();
        return image;
    }
    // The board shows the 16 by 16 piece of the image from (SX, SY) at (X, Y),
    // wrapping around the image.
    ::testing::AssertionResult ShowsPiece(const TBitmap& image, int x, int y, int sx, int sy) {
        // The source pixel is a palette index, while the board holds final colours, so the index
        // goes through the sheet's colour table before comparing. SX and SY must not be negative,
        // because % would then give a negative row or column. The first mismatch ends the search
        // and is reported with both positions.
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const uint8_t index = image.Row((sy + j) % image.Height)[(sx + i) % image.Width];
                if (board.RowPointer(y + j)[x + i] != panorama.Sheet.Colors[index])
                    return ::testing::AssertionFailure()
                           << "board (" << x + i << ", " << y + j << ") is not image ("
                           << (sx + i) % image.Width << ", " << (sy + j) % image.Height << ")";
            }
        return ::testing::AssertionSuccess();
    }

    FakeMap map;
    TGameFolder folder;
    TZavgPanorama panorama;
    TOrvaneBoard board;
};

// ---------------------------------------------------------------- following the view

struct TParallaxCase {
    const char* Name;
    int ImageWidth, ImageHeight;
    // Map sizes are in squares of 16 pixels and view positions in 1/16 pixel, so 5120 is 320
    // pixels or 20 squares.
    int32_t MapWidth, MapHeight, ViewX, ViewY;
    // Expected offsets are in 1/32 pixel, twice as fine as the view, which is where the factor 2
    // in the table's sums comes from.
    int32_t OffsetX, OffsetY;
};

// Lets GoogleTest print the case's name in a failure message instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const TParallaxCase& c) {
    return out << c.Name;
}

// On each axis a is the map's size less the screen's in pixels, b the image's size less the
// screen's, and c the smaller of the two. The offset is view x c x 2 div a, wrapped into the
// image. It stays 0 when a is 0, where the division would be impossible, and when the image does
// not exceed the screen.
const TParallaxCase kParallaxCases[] = {
    // a = 320, b = 320: the view at 320 pixels shows the image 320 pixels in;
    // vertically a = 240, b = 240.
    {"ImageOf640On40By30Map", 640, 480, 40, 30, 5120, 3840, 10240, 7680},
    // a = 640, b = 80, c = 80: (5120 x 80 x 2) div 640 = 1280, 40 pixels.
    {"ImageOf400On60TileMap", 400, 240, 60, 15, 5120, 0, 1280, 0},
    {"ATwentyTileMapCannotMoveTheView", 640, 480, 20, 15, 100, 100, 0, 0},
    {"AnImageNoLargerThanTheScreenStays", 320, 240, 40, 30, 5120, 3840, 0, 0},
    // a = 160 < b = 680: the image moves with the view pixel for pixel.
    {"AnImageWiderThanTheMapMovesOneToOne", 1000, 240, 30, 15, 2560, 0, 5120, 0},
    // a = -80 and c = a: twice the view, -2560, wrapped into 640 x 32.
    {"AMapNarrowerThanTheScreen", 640, 240, 15, 15, -1280, 0, 17920, 0},
};

class Parallax : public PanoramaTest, public ::testing::WithParamInterface<TParallaxCase> {};

TEST_P(Parallax, ShowsTheImagesEdgesAtTheMapsEdges) {
    const TParallaxCase& c = GetParam();
    map.width = c.MapWidth;
    map.height = c.MapHeight;
    map.viewX = c.ViewX;
    map.viewY = c.ViewY;
    // Loading comes last because it places the image from the size and view set above;
    // PlaceParallax is not called separately.
    LoadSky(c.ImageWidth, c.ImageHeight);
    EXPECT_EQ(panorama.OffsetX, c.OffsetX);
    EXPECT_EQ(panorama.OffsetY, c.OffsetY);
}

// The generator turns the case name into part of the test name, so names must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Panorama, Parallax, ::testing::ValuesIn(kParallaxCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PanoramaTest, AnAxisThatScrollsOrLoopsKeepsItsOffset) {
    LoadSky(640, 480);
    panorama.OffsetX = 96;
    panorama.OffsetY = 64;
    map.viewX = 5120;
    map.viewY = 3840;
    // One axis scrolls and the other loops, so a single call checks both reasons for leaving an
    // offset alone.
    map.scrollX = true;
    map.loopsY = true;
    panorama.PlaceParallax();
    EXPECT_EQ(panorama.OffsetX, 96);
    EXPECT_EQ(panorama.OffsetY, 64);
    // With scrolling off again the horizontal axis is computed from the view: 5120 x 2 = 10240.
    map.scrollX = false;
    panorama.PlaceParallax();
    EXPECT_EQ(panorama.OffsetX, 10240);
}

TEST_F(PanoramaTest, ScrollingTheViewMovesAScrollingAxisHalfAsFarAndPlacesTheOther) {
    LoadSky(100, 80);
    map.scrollX = true;
    panorama.ScrollRight(16); // one pixel of the view: half a pixel of the panorama
    EXPECT_EQ(panorama.OffsetX, 16);
    // 16 - 48 = -32, which wraps to 3200 - 32 = 3168 in an image 100 pixels wide.
    panorama.ScrollLeft(48);
    EXPECT_EQ(panorama.OffsetX, 100 * 32 - 32);

    // The vertical axis does not scroll: it follows the view.
    map.viewY = 1920;
    panorama.ScrollDown(256);
    EXPECT_EQ(panorama.OffsetY, 0); // the image is lower than the screen
    map.scrollY = true;
    // Now that the axis scrolls, half of each distance counts in pixels: 40 - 8 = 32 units, one
    // pixel. The horizontal offset must not change along with it.
    panorama.ScrollDown(40);
    panorama.ScrollUp(8);
    EXPECT_EQ(panorama.OffsetY, 32);
    EXPECT_EQ(panorama.OffsetX, 100 * 32 - 32);
}

TEST_F(PanoramaTest, OffsetsWrapIntoTheImageAndAreZeroWithoutOne) {
    LoadSky(100, 80);
    // The period is 100 x 32 = 3200, so 3207 becomes 7 and -5 becomes 3195.
    panorama.SetOffsetX(3200 + 7);
    EXPECT_EQ(panorama.OffsetX, 7);
    panorama.SetOffsetX(-5);
    EXPECT_EQ(panorama.OffsetX, 3195);
    // More than one period below zero wraps fully into the image too.
    panorama.SetOffsetX(-3 * 3200 - 5);
    EXPECT_EQ(panorama.OffsetX, 3195);
    panorama.SetOffsetY(-1);
    EXPECT_EQ(panorama.OffsetY, 80 * 32 - 1);

    // Without an image the period is 0 and a remainder cannot be taken, so the setters have to
    // give 0 whatever they are passed.
    map.hasPanorama = false;
    panorama.Reload();
    panorama.SetOffsetX(77);
    panorama.SetOffsetY(77);
    EXPECT_EQ(panorama.OffsetX, 0);
    EXPECT_EQ(panorama.OffsetY, 0);
}

// ---------------------------------------------------------------- automatic scrolling

struct TAutoScrollCase {
    const char* Name;
    bool Scroll, Auto;
    int32_t Speed;
    // The size of the step is 2 to the power of the speed's absolute value, and a positive speed
    // lowers the offset: speed 3 gives -8, speed -1 gives 2. Speed 0 is an exception and gives 0,
    // not 1.
    int32_t Step; // change of the offset each frame, in 1/32 pixel
};

std::ostream& operator<<(std::ostream& out, const TAutoScrollCase& c) {
    return out << c.Name;
}

const TAutoScrollCase kAutoScrollCases[] = {
    {"Speed3MovesLeft8", true, true, 3, -8},
    {"SpeedMinus1MovesRight2", true, true, -1, 2},
    {"Speed8MovesLeft8Pixels", true, true, 8, -256},
    {"SpeedMinus8MovesRight8Pixels", true, true, -8, 256},
    {"Speed0StandsStill", true, true, 0, 0},
    {"WithoutAutoScrollNothing", true, false, 3, 0},
    {"WithoutScrollNothing", false, true, 3, 0},
};

class AutoScroll : public PanoramaTest, public ::testing::WithParamInterface<TAutoScrollCase> {};

TEST_P(AutoScroll, StepsAPowerOfTwoEachFrameAndWraps) {
    const TAutoScrollCase& c = GetParam();
    LoadSky(640, 480);
    for (const bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        // Assigning a fresh map clears what the previous axis set but keeps the object's address,
        // so the link stays valid.
        map = FakeMap{};
        (vertical ? map.scrollY : map.scrollX) = c.Scroll;
        (vertical ? map.autoY : map.autoX) = c.Auto;
        (vertical ? map.speedY : map.speedX) = c.Speed;
        panorama.SetOffsetX(0);
        panorama.SetOffsetY(0);
        const int32_t period = 32 * (vertical ? 480 : 640);
        panorama.AutoScroll();
        // Adding one period keeps the expected value from going negative: -8 in a period of 20480
        // gives 20472, then 20464 after the second frame.
        EXPECT_EQ(vertical ? panorama.OffsetY : panorama.OffsetX, (c.Step + period) % period);
        panorama.AutoScroll();
        EXPECT_EQ(vertical ? panorama.OffsetY : panorama.OffsetX, (2 * c.Step + period) % period);
        EXPECT_EQ(vertical ? panorama.OffsetX : panorama.OffsetY, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Panorama, AutoScroll, ::testing::ValuesIn(kAutoScrollCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Two to the power of such a speed fits no integer, so only the range of the result is fixed here,
// not the exact step.
TEST_F(PanoramaTest, AStoredSpeedFarBeyondEightStillStepsWithinTheImage) {
    LoadSky(640, 480);
    map.scrollX = map.autoX = true;
    map.speedX = 2000000000;
    panorama.AutoScroll();
    EXPECT_GE(panorama.OffsetX, 0);
    EXPECT_LT(panorama.OffsetX, 640 * 32);
}

// ---------------------------------------------------------------- the image

TEST_F(PanoramaTest, TheImageGetsStripsOfItsLeftColumnsAndTopRows) {
    const TBitmap image = LoadSky(100, 80);
    EXPECT_EQ(panorama.ImageWidth, 100);
    EXPECT_EQ(panorama.ImageHeight, 80);
    // The sheet is 16 pixels larger each way, 100 + 16 and 80 + 16, so a square starting at the
    // last column or row can be copied in one piece. The sizes are asserted first because the loop
    // below reads rows up to them.
    ASSERT_EQ(panorama.Sheet.GetWidth(), 116);
    ASSERT_EQ(panorama.Sheet.GetHeight(), 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 116; ++x)
            ASSERT_EQ(panorama.Sheet.RowPointer(y)[x], image.Row(y % 80)[x % 100])
                << "(" << x << ", " << y << ")";
    EXPECT_FALSE(panorama.Sheet.Transparent);
}

TEST_F(PanoramaTest, AnImageSmallerThanTheStripRepeatsAcrossIt) {
    const TBitmap image = LoadSky(5, 3);
    // 5 + 16 = 21 and 3 + 16 = 19. The strip is wider than the image here, so its columns must
    // come from x % 5 and not from one copy of 16 columns.
    ASSERT_EQ(panorama.Sheet.GetWidth(), 21);
    ASSERT_EQ(panorama.Sheet.GetHeight(), 19);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 21; ++x)
            ASSERT_EQ(panorama.Sheet.RowPointer(y)[x], image.Row(y % 3)[x % 5])
                << "(" << x << ", " << y << ")";
}

TEST_F(PanoramaTest, WithoutAPanoramaNothingIsLoadedOrDrawn) {
    // An image is loaded first so that the reload has something to drop.
    LoadSky(100, 80);
    map.hasPanorama = false;
    panorama.Reload();
    EXPECT_EQ(panorama.ImageWidth, 0);
    EXPECT_EQ(panorama.ImageHeight, 0);
    EXPECT_EQ(panorama.Sheet.GetWidth(), 0);
    board.SetSize(320, 240);
    board.FillRect(Bounds(0, 0, 320, 240), 0xFFFFFF);
    panorama.DrawCell(board, 0, 0, 0, 0);
    EXPECT_EQ(board.RowPointer(0)[0], 0xFFFF);
}

TEST_F(PanoramaTest, APanoramaWithoutANameDrawsBlackSquares) {
    map.name = "";
    panorama.Reload();
    EXPECT_EQ(panorama.ImageWidth, 16);
    EXPECT_EQ(panorama.ImageHeight, 16);
    EXPECT_EQ(panorama.Sheet.GetWidth(), 32);
    EXPECT_EQ(panorama.Sheet.GetHeight(), 32);
    board.SetSize(320, 240);
    board.FillRect(Bounds(0, 0, 320, 240), 0xFFFFFF);
    // The square covers columns 32 to 47 and rows 16 to 31. The shake of 5 must not move it on the
    // board, so the pixel at column 48 keeps its white.
    panorama.DrawCell(board, 32, 16, 5, 0);
    for (int y = 16; y < 32; ++y)
        for (int x = 32; x < 48; ++x)
            ASSERT_EQ(board.RowPointer(y)[x], 0);
    EXPECT_EQ(board.RowPointer(16)[48], 0xFFFF);
}

TEST_F(PanoramaTest, AMissingOrUnusableImageRaisesTheLoadersError) {
    map.name = "Nowhere";
    EXPECT_THROW(panorama.Reload(), Exception);
    TBitmap colour;
    // The file exists, so the error comes from its 24-bit depth and not from a failed lookup.
    colour.SetSize(20, 20, 24);
    folder.WriteImage("Panorama/Deep.png", colour);
    map.name = "Deep";
    EXPECT_THROW(panorama.Reload(), Exception);
}

// ---------------------------------------------------------------- drawing

TEST_F(PanoramaTest, ASquareShowsThePieceBehindItAndTheShakeKeepsItStill) {
    const TBitmap image = LoadSky(100, 80);
    board.SetSize(320, 240);
    panorama.DrawCell(board, 0, 0, 0, 0);
    EXPECT_TRUE(ShowsPiece(image, 0, 0, 0, 0));
    // The map shakes 3 pixels right: the piece comes from 3 pixels left, the
    // strip giving the wrapped columns.
    panorama.DrawCell(board, 0, 16, 3, 0);
    EXPECT_TRUE(ShowsPiece(image, 0, 16, 97, 16));
    // Offsets of 40 and 10 pixels, the square at (160, 112) and a shake up.
    panorama.SetOffsetX(40 * 32 + 31);
    panorama.SetOffsetY(10 * 32);
    panorama.DrawCell(board, 160, 112, 0, -2);
    EXPECT_TRUE(ShowsPiece(image, 160, 112, (40 + 160) % 100, (10 + 112 + 2) % 80));
    // A square left of the image's period (40 + 100 + 16 - 200 = -44) still
    // shows a piece from inside it.
    panorama.DrawCell(board, 16, 64, 200, 0);
    EXPECT_TRUE(ShowsPiece(image, 16, 64, 56, (10 + 64) % 80));
}

// ---------------------------------------------------------------- saving

TEST_F(PanoramaTest, ItStoresNothingAndLoadingReloadsAndPlacesTheImage) {
    LoadSky(640, 480);
    panorama.SetOffsetX(1234);
    // An offset of 1234 leaves no trace in the saved bytes, so loading has to work the position
    // out again.
    EXPECT_BYTES(Saved(panorama), "00");

    map.viewX = 5120;
    map.name = "Sky";
    // A second panorama reads the same linked map, so the view and name set above decide what it
    // loads.
    TZavgPanorama loaded;
    Load(loaded, Hex("00"));
    EXPECT_EQ(loaded.ImageWidth, 640);
    EXPECT_EQ(loaded.OffsetX, 10240);
    // A scrolling axis starts again at 0.
    map.scrollX = true;
    // The offset was 10240 before this load. PlaceParallax leaves a scrolling axis alone, so the
    // load itself has to clear the old value.
    Load(loaded, Hex("00"));
    EXPECT_EQ(loaded.OffsetX, 0);
}

TEST_F(PanoramaTest, ResetClearsOffsetsAndSizesButKeepsThePixels) {
    LoadSky(100, 80);
    panorama.SetOffsetX(100);
    panorama.Reset();
    EXPECT_EQ(panorama.OffsetX, 0);
    EXPECT_EQ(panorama.ImageWidth, 0);
    // The sheet still has its 100 + 16 columns although the image size now reads 0, so the sheet's
    // width does not tell whether an image is set.
    EXPECT_EQ(panorama.Sheet.GetWidth(), 116);
}

} // namespace
