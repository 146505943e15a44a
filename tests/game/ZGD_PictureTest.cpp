/*
 * Checks how numbered pictures are shown, moved, drawn, erased and stored. The fixture writes
 * three small generated images into a test folder; a test shows one by name, gives it a move,
 * steps it frame by frame with updates and then compares its public fields, the pixels of a small
 * board, a golden image or the saved bytes. A move sets targets, and the current values follow in
 * later updates, so tests that read a value straight after a move see the old state on purpose.
 * Pictures also take flash and shake from the shared screen object, which the drawing tests set
 * beforehand.
 */
#include "ZGD_Picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EffectsArt.h"
#include "GameObjects.h"
#include "GoldenBoard.h"
#include "Records.h"
#include "RunTime.h"
#include "ZGD_Screen.h"

using namespace effects_art;
using namespace graphic_images;
using namespace testing_support;

namespace {

// An arrow pointing up on index 0, so that a turn shows.
TBitmap Arrow() {
    TBitmap image = IndexedImage(40, 64);
    SetColor(image, 1, 0xE03020);
    SetColor(image, 2, 0xFFFFFF);
    // Rows are centred on column 20 and grow by two pixels: row 0 is 1 wide at y 4, row 5 is 11
    // wide at y 9. The first two rows are white, which marks the tip.
    for (int row = 0; row < 24; ++row)
        Fill(image, 20 - row, 4 + row, 2 * row + 1, 1, row < 2 ? 2 : 1);
    Fill(image, 12, 28, 17, 32, 1);
    // The white foot fills rows 58 and 59, so the drawn part runs from row 4 to row 59, 56 rows of
    // the 64. The quarter turn test relies on that number.
    Fill(image, 12, 58, 17, 2, 2);
    return image;
}

// Vertical stripes in a frame, without index 0: a wave bends them.
TBitmap Banner() {
    TBitmap image = IndexedImage(96, 48);
    SetColor(image, 1, 0x2050C0);
    SetColor(image, 2, 0xF0E0A0);
    SetColor(image, 3, 0x402010);
    // Twelve stripes of 8 pixels cover the full width, even ones in index 2 and odd ones in index
    // 1, so no pixel is left at index 0.
    for (int x = 0; x < 96; x += 8)
        Fill(image, x, 0, 8, 48, (x / 8) % 2 ? 1 : 2);
    Outline(image, 0, 0, 96, 48, {true, true, true, true}, 3, 3);
    return image;
}

// A disc with its index 0 corners.
TBitmap Badge() {
    TBitmap image = IndexedImage(48, 48);
    SetColor(image, 1, 0x30B040);
    SetColor(image, 2, 0x103010);
    // The radius is 22 around (24, 24), so the disc stops short of the image's edges and the
    // corners keep index 0, the index that the colour key hides.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if ((x - 24) * (x - 24) + (y - 24) * (y - 24) <= 22 * 22) image.Row(y)[x] = 1;
    Digits(image, 20, 21, 42, 2);
    return image;
}

// Holds the image folder, the game objects, a picture list and a 320 by 240 board for one test.
// Members are initialised in the order they are declared, so the folder and the game objects exist
// before the screen reference and the pictures, and are destroyed after them.
class PictureTest : public ::testing::Test {
protected:
    PictureTest() {
        BuildTrigTables();
        // The tests show these by bare name: "Arrow" stands for Picture/Arrow.png.
        folder.WriteImage("Picture/Arrow.png", Arrow());
        folder.WriteImage("Picture/Banner.png", Banner());
        folder.WriteImage("Picture/Badge.png", Badge());
        board.SetSize(320, 240);
    }

    // Shown with every setting neutral.
    TZavgPictureItem& ShowPlain(int32_t id, const std::string& name, int32_t x, int32_t y,
                                int32_t effect = 0, int32_t power = 0, bool scroll = false) {
        // The neutral values are zoom 100, transparency 0, the colour key on, and 100 for red,
        // green, blue and saturation. A test that needs another value calls Show itself or follows
        // up with a move.
        TZavgPictureItem& picture = pictures.ById(id);
        picture.Show(name, x, y, scroll, 100, 0, true, 100, 100, 100, 100, effect, power);
        return picture;
    }
    // Changes position and effect while zoom, transparency and tone stay neutral, so that a test's
    // expectations depend on the arguments given here alone.
    void MoveTo(TZavgPictureItem& picture, int32_t x, int32_t y, int32_t effect, int32_t power,
                int32_t frames) {
        picture.Move(x, y, 100, 0, 100, 100, 100, 100, effect, power, frames);
    }
    static void Updates(TZavgPictureItem& picture, int count) {
        for (int i = 0; i < count; ++i)
            picture.Update();
    }

    TGameFolder folder;
    TZavgGameObjects objects;
    // Taken from the global pointer during construction. Tint, flash and shake set through it
    // reach the pictures when they are drawn.
    TZavgScreen& screen = *ZavgScreen;
    TZavgPicture pictures;
    TOrvaneBoard board;
};

// ---------------------------------------------------------------- moving

TEST_F(PictureTest, AMoveEasesEveryValueLinearlyAndArrivesOnItsLastFrame) {
    TZavgPictureItem& picture = ShowPlain(1, "Arrow", 100, 100);
    // The arguments after the position are zoom, transparency, red, green, blue, saturation,
    // effect, power and frames. An update closes the remaining distance divided by the frames
    // left: x gains (200 - 100) / 10 = 10 at first, then (200 - 110) / 9 = 10, and the last frame
    // divides by 1 and lands exactly.
    picture.Move(200, 40, 200, 60, 0, 150, 50, 0, 0, 0, 10);
    std::vector<double> xs;
    for (int i = 0; i < 10; ++i) {
        picture.Update();
        xs.push_back(picture.CurrentX);
    }
    EXPECT_EQ(xs, (std::vector<double>{110, 120, 130, 140, 150, 160, 170, 180, 190, 200}));
    EXPECT_EQ(picture.CurrentY, 40.0);
    EXPECT_EQ(picture.CurrentZoom, 200.0);
    EXPECT_EQ(picture.CurrentTransparency, 60.0);
    EXPECT_EQ(picture.CurrentRed, 0.0);
    EXPECT_EQ(picture.CurrentGreen, 150.0);
    EXPECT_EQ(picture.CurrentBlue, 50.0);
    EXPECT_EQ(picture.CurrentSaturation, 0.0);
    EXPECT_EQ(picture.MoveFrames, 0);
}

TEST_F(PictureTest, AMoveOfNoFramesArrivesOnTheNextUpdate) {
    TZavgPictureItem& picture = ShowPlain(1, "Arrow", 100, 100);
    picture.Move(10, 20, 50, 100, 0, 0, 0, 0, 0, 0, 0);
    // The call to Move leaves the current values alone even with 0 frames; the jump happens in the
    // update.
    EXPECT_EQ(picture.CurrentX, 100.0);
    picture.Update();
    EXPECT_EQ(picture.CurrentX, 10.0);
    EXPECT_EQ(picture.CurrentY, 20.0);
    EXPECT_EQ(picture.CurrentZoom, 50.0);
    EXPECT_EQ(picture.CurrentTransparency, 100.0);
}

TEST_F(PictureTest, APictureTiedToTheMapScrollsWithItAndItsMovesCarryTheScroll) {
    TZavgPictureItem& tied = ShowPlain(1, "Arrow", 100, 100, 0, 0, true);
    TZavgPictureItem& still = ShowPlain(2, "Arrow", 100, 100);
    // Scroll distances are in sixteenths of a pixel: 32 moves the tied picture 2 pixels left. Its
    // target shifts along with it, since otherwise the next update would pull it back.
    pictures.ScrollRight(32);
    EXPECT_EQ(tied.CurrentX, 98.0);
    EXPECT_EQ(tied.TargetX, 98.0);
    EXPECT_EQ(still.CurrentX, 100.0);

    MoveTo(tied, 150, 60, 0, 0, 0);
    tied.Update();
    // The target given is 150, and the 2 pixels scrolled since the picture was shown are taken off
    // it.
    EXPECT_EQ(tied.CurrentX, 148.0);
    EXPECT_EQ(tied.CurrentY, 60.0);
    // A second move lands by the scrolling alone, not the first move's distance.
    MoveTo(tied, 120, 60, 0, 0, 0);
    tied.Update();
    EXPECT_EQ(tied.CurrentX, 118.0);

    pictures.ScrollLeft(8);
    pictures.ScrollDown(24);
    pictures.ScrollUp(8);
    // Scrolling left by 8 gives back half a pixel, 118 + 0.5. Vertically, 24 down and 8 up leave
    // 16, one pixel, so y goes from 60 to 59.
    EXPECT_EQ(tied.CurrentX, 118.5);
    EXPECT_EQ(tied.CurrentY, 59.0);
    EXPECT_EQ(tied.TargetY, 59.0);
    MoveTo(tied, 100, 100, 0, 0, 0);
    tied.Update();
    // The scroll now totals 1.5 pixels in x and 1 in y, and a move to (100, 100) lands that much
    // short.
    EXPECT_EQ(tied.CurrentX, 98.5);
    EXPECT_EQ(tied.CurrentY, 99.0);
}

// ---------------------------------------------------------------- effects

TEST_F(PictureTest, AStoppedRotationCompletesItsTurnAndStopsUpright) {
    TZavgPictureItem& picture = ShowPlain(1, "Arrow", 100, 100, 1, 8);
    Updates(picture, 10);
    // Power 8 turns the picture 8 units per update, and 256 units make a full turn.
    EXPECT_EQ(picture.RotationAngle, 80.0);
    MoveTo(picture, 100, 100, 0, 0, 5);
    // The effect is cleared at once, but the power stays, which is what carries the turn to its
    // end: 80 + 21 * 8 = 248, and the next step reaches 256 and becomes 0. The move's 5 frames are
    // long over by then.
    EXPECT_EQ(picture.Effect, 0);
    Updates(picture, 21);
    EXPECT_EQ(picture.RotationAngle, 248.0);
    picture.Update();
    EXPECT_EQ(picture.RotationAngle, 0.0);
    Updates(picture, 10);
    EXPECT_EQ(picture.RotationAngle, 0.0);
}

TEST_F(PictureTest, AStoppedRotationTurnsOnWhileAMoveLastsLongerThanATurn) {
    TZavgPictureItem& picture = ShowPlain(1, "Arrow", 100, 100, 1, 8);
    MoveTo(picture, 100, 100, 0, 0, 100);
    // A turn takes 256 div 8 = 32 frames: while more frames of the move are
    // left, the angle runs on past a full turn and starts the next.
    Updates(picture, 32);
    EXPECT_EQ(picture.RotationAngle, 256.0);
    picture.Update();
    EXPECT_EQ(picture.RotationAngle, 8.0);
    Updates(picture, 62);
    // 8 + 62 * 8 = 504, less one full turn of 256, is 248. The next update is the 96th of the
    // move's 100, too few frames are left for another turn of 32, and so the rotation ends there.
    EXPECT_EQ(picture.RotationAngle, 248.0);
    picture.Update();
    EXPECT_EQ(picture.RotationAngle, 0.0);
    Updates(picture, 30);
    EXPECT_EQ(picture.RotationAngle, 0.0);
}

TEST_F(PictureTest, ARotationSlowerThanOneFreezesWhereItIsAndIsDrawnThere) {
    TZavgPictureItem& picture = ShowPlain(1, "Arrow", 160, 120);
    // The fields are set directly because showing a picture without an effect drops the power.
    // With 0.6 the angle neither advances nor returns to upright.
    picture.CurrentEffectPower = 0.6;
    picture.RotationAngle = 64;
    Updates(picture, 5);
    EXPECT_EQ(picture.RotationAngle, 64.0);

    // Drawn turned a quarter: the arrow, 40 wide and 64 high, lies on its side.
    picture.Draw(board);
    // The bounds start inverted, so the first pixel that is not 0 sets all four. Right and bottom
    // lie one past the last pixel, which makes the differences plain sizes.
    int left = 320, right = 0, top = 240, bottom = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (board.RowPointer(y)[x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    // The 56 drawn rows of the arrow have become its width. The height can't pass the 40 columns
    // of the image.
    EXPECT_EQ(right - left, 56);
    EXPECT_LE(bottom - top, 40);
}

// One move between two effects, where 0 is none, 1 a rotation and 2 a wave. The shown and moved
// pairs are the input; the last three fields are the state expected right after the move, before
// an update eases anything.
struct TEffectMoveCase {
    const char* Name;
    int32_t ShownEffect, ShownPower, MovedEffect, MovedPower;
    int32_t Effect;
    double CurrentPower;
    int32_t TargetPower;
};

// GoogleTest prints the parameter with this operator when a case fails, so the report shows the
// name instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const TEffectMoveCase& c) {
    return out << c.Name;
}

// Keeping the effect eases the power from the old value to the new one. Stopping a wave aims its
// power at 0 and ignores the 5 passed in, while a stopped rotation keeps 8. Switching between two
// running effects takes the new power at once, and a picture shown without an effect stays without
// one.
const TEffectMoveCase kEffectMoveCases[] = {
    {"TheSameEffectTakesANewPower", 1, 8, 1, 3, 1, 8, 3},
    {"AWaveStoppedFadesOut", 2, 10, 0, 5, 2, 10, 0},
    {"ARotationStoppedWindsDown", 1, 8, 0, 5, 0, 8, 8},
    {"RotationToWaveSwitchesAtOnce", 1, 8, 2, 5, 2, 5, 5},
    {"WaveToRotationSwitchesAtOnce", 2, 10, 1, 4, 1, 4, 4},
    {"AMoveCannotStartARotation", 0, 0, 1, 6, 0, 0, 0},
    {"AMoveCannotStartAWave", 0, 0, 2, 6, 0, 0, 0},
};

class EffectMoves : public PictureTest, public ::testing::WithParamInterface<TEffectMoveCase> {};

TEST_P(EffectMoves, ChangeTheEffectByTheFirstRuleThatApplies) {
    const TEffectMoveCase& c = GetParam();
    TZavgPictureItem& picture = ShowPlain(1, "Banner", 100, 100, c.ShownEffect, c.ShownPower);
    MoveTo(picture, 100, 100, c.MovedEffect, c.MovedPower, 10);
    EXPECT_EQ(picture.Effect, c.Effect);
    EXPECT_EQ(picture.CurrentEffectPower, c.CurrentPower);
    EXPECT_EQ(picture.TargetEffectPower, c.TargetPower);
}

// The case name becomes part of the test name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Picture, EffectMoves, ::testing::ValuesIn(kEffectMoveCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PictureTest, AStoppedWaveShrinksToNothingWhileItsPhaseRunsOn) {
    TZavgPictureItem& picture = ShowPlain(1, "Banner", 100, 100, 2, 10);
    picture.Update();
    EXPECT_EQ(picture.WavePhase, 8);
    MoveTo(picture, 100, 100, 0, 0, 20);
    picture.Update();
    // 10 - 10 / 20 = 9.5: the power shrinks over the 20 frames of the move, while the phase keeps
    // its pace of 8 per update.
    EXPECT_EQ(picture.CurrentEffectPower, 9.5);
    EXPECT_EQ(picture.WavePhase, 16);
    Updates(picture, 19);
    EXPECT_EQ(picture.CurrentEffectPower, 0.0);
    EXPECT_EQ(picture.WavePhase, 8 * 21);
    // Unlike a stopped rotation, a faded wave keeps its effect number; a power of 0 is what
    // flattens it.
    EXPECT_EQ(picture.Effect, 2);
}

TEST_F(PictureTest, ShowingWithoutAnEffectTakesNoPower) {
    TZavgPictureItem& picture = ShowPlain(1, "Banner", 100, 100, 0, 9);
    EXPECT_EQ(picture.CurrentEffectPower, 0.0);
    EXPECT_EQ(picture.TargetEffectPower, 0);
}

// ---------------------------------------------------------------- drawing

TEST_F(PictureTest, TransparencyFiftyDrawsAtOpacity128) {
    TZavgPictureItem& picture = ShowPlain(1, "Badge", 100, 100);
    picture.Move(100, 100, 100, 50, 100, 100, 100, 100, 0, 0, 0);
    // A move of no frames needs this one update before the drawing sees the new transparency.
    picture.Update();
    picture.Draw(board);
    EXPECT_EQ(picture.Sheet.Opacity, 128); // 127.5 rounds to the even 128
}

TEST_F(PictureTest, PicturesAreDrawnInIdOrderWithTheScreensFlashAndShakeButNotItsTint) {
    // Picture 20 is shown before picture 1, so an order by time of showing would put the banner on
    // top. Both cover the pixel checked below.
    ShowPlain(20, "Badge", 100, 100);
    ShowPlain(1, "Banner", 100, 100);
    screen.SetTint(0, 0, 0, 0, 0);
    screen.ShakeOffsetX = 10;
    pictures.DrawAll(board);
    // Picture 20 lies on top, 10 pixels right of its place: its disc 10 below its centre.
    EXPECT_EQ(board.RowPointer(110)[110], pictures.ById(20).Sheet.Colors[1]);
    // The red of 100 is the picture's own from Show; the screen's tint of 0 has not replaced it.
    EXPECT_EQ(pictures.ById(20).Sheet.Tone2.Red, 100);

    screen.SetFlash(31, 0, 0, 16, 5);
    pictures.DrawAll(board);
    EXPECT_EQ(pictures.ById(20).Sheet.Tone2.FlashLevel, 16);
    EXPECT_EQ(pictures.ById(20).Sheet.Tone2.FlashRed, 31);
}

TEST_F(PictureTest, PicturesRotatedWavedAndTranslucent) {
    TOrvaneSheet landscape;
    LoadSheet(landscape, Landscape());
    // The landscape goes down first so that translucent and keyed pixels have something to show
    // through to.
    board.Draw(0, 0, landscape, landscape.BoundsRect());

    TZavgPictureItem& turning = ShowPlain(1, "Arrow", 60, 70, 1, 5);
    Updates(turning, 6); // 30 units, about 42 degrees
    TZavgPictureItem& waving = ShowPlain(2, "Banner", 200, 70, 2, 3);
    Updates(waving, 4);
    pictures.ById(3).Show("Badge", 110, 170, false, 150, 50, true, 100, 100, 100, 100, 0, 0);
    // Without its colour key, index 0 shows as the palette's black, turned with the picture.
    pictures.ById(4).Show("Arrow", 250, 175, false, 75, 0, false, 100, 100, 100, 0, 1, 0);
    // Power 0 leaves the angle where it is put: 160 of 256 units is 225 degrees.
    pictures.ById(4).RotationAngle = 160;
    screen.SetFlash(31, 31, 20, 6, 0);
    screen.ShakeOffsetY = 2;
    pictures.DrawAll(board);
    EXPECT_TRUE(MatchesGolden(board, "game", "Pictures"));
}

// ---------------------------------------------------------------- showing and erasing

TEST_F(PictureTest, ShowingLoadsTheImageWithItsColourKeyAndErasingHidesIt) {
    TZavgPictureItem& picture = ShowPlain(1, "Badge", 100, 100);
    EXPECT_EQ(picture.Sheet.GetWidth(), 48);
    EXPECT_TRUE(picture.Sheet.Transparent);
    // The same name is shown again with the colour key off, and the sheet must follow the new flag
    // although the image is unchanged.
    picture.Show("Badge", 100, 100, false, 100, 0, false, 100, 100, 100, 100, 0, 0);
    EXPECT_FALSE(picture.Sheet.Transparent);

    picture.Erase();
    EXPECT_EQ(picture.Name, "");
    EXPECT_EQ(picture.Sheet.GetWidth(), 0);
    // Erasing clears the name and the sheet but leaves the position.
    EXPECT_EQ(picture.CurrentX, 100.0);
    picture.Draw(board);
    EXPECT_EQ(board.RowPointer(100)[100], 0);

    EXPECT_THROW(ShowPlain(2, "Nowhere", 0, 0), Exception);
}

TEST_F(PictureTest, IdsOutsideOneToTwentyAreAssertionFailures) {
    for (const int32_t id : {0, 21, -1}) {
        try {
            pictures.ById(id);
            ADD_FAILURE() << id;
        } catch (const Exception& e) {
            // Searching from position 0 tests for a prefix, so the line number in the message may
            // change freely.
            EXPECT_EQ(e.Message.rfind("Assertion failure (ZGD_Picture.cpp, line ", 0), 0u);
        }
    }
}

// Reset and EraseAll differ: a reset leaves shown pictures in place. The loop also covers pictures
// that were not shown, which have an empty sheet too.
TEST_F(PictureTest, TheGameResetKeepsShownPicturesAndEraseAllHidesEveryOne) {
    ShowPlain(3, "Badge", 10, 20);
    pictures.Reset();
    EXPECT_EQ(pictures.Count(), 20);
    EXPECT_EQ(pictures.ById(3).Name, "Badge");
    ShowPlain(20, "Arrow", 10, 20);
    pictures.EraseAll();
    for (int32_t id = 1; id <= 20; ++id)
        EXPECT_EQ(pictures.ById(id).Sheet.GetWidth(), 0);
}

// ---------------------------------------------------------------- saving

TEST_F(PictureTest, TwentyUnshownPicturesStoreTwentyEmptyRecords) {
    // Fields at their defaults are left out, so an unshown picture is an empty record, but its id
    // is still written.
    CatalogList list;
    for (int32_t id = 1; id <= 20; ++id)
        list.Item(id, ChunkList());
    EXPECT_BYTES(Saved(pictures), list);
}

TEST_F(PictureTest, AShownPictureStoresItsChangedFieldsAndLoadsItsImageAgain) {
    TZavgPictureItem& picture = pictures.ById(2);
    picture.Show("Badge", 160, 120, true, 150, 30, true, 100, 80, 120, 50, 2, 6);
    picture.Update();
    picture.Move(40, 120, 150, 30, 100, 80, 120, 50, 2, 6, 8);
    picture.Update();
    // Taken one frame into a move of eight: x is 160 - 120 / 8 = 145, 7 frames remain in chunk 51,
    // and the phase in chunk 53 is 16 after two updates. Red stays at 100, its default, so it has
    // no chunk, while green, blue and saturation do.
    const ChunkList stored = ChunkList()
                                 .String(1, "Badge")
                                 .Double(2, 40)
                                 .Double(3, 120)
                                 .Double(4, 160 + (40 - 160) / 8.0)
                                 .Double(5, 120)
                                 .Byte(6, 1)
                                 .Double(7, 150)
                                 .Double(8, 30)
                                 .Byte(9, 1)
                                 .Double(12, 80)
                                 .Double(13, 120)
                                 .Double(14, 50)
                                 .Int(15, 2)
                                 .Double(16, 6)
                                 .Double(31, 40)
                                 .Double(32, 120)
                                 .Int(33, 150)
                                 .Int(34, 30)
                                 .Int(42, 80)
                                 .Int(43, 120)
                                 .Int(44, 50)
                                 .Int(46, 6)
                                 .Int(51, 7)
                                 .Int(53, 16);
    EXPECT_BYTES(Saved(picture), stored);

    TZavgPicture loaded;
    // The record holds the name and the colour key but no pixels, so loading fetches the image
    // again. Ids the save lacks are filled up to 20 with empty pictures.
    Load(loaded, CatalogList().Item(2, stored));
    EXPECT_EQ(loaded.Count(), 20);
    TZavgPictureItem& again = loaded.ById(2);
    EXPECT_EQ(again.Sheet.GetWidth(), 48);
    EXPECT_TRUE(again.Sheet.Transparent);
    // The move goes on where it was.
    again.Update();
    // The remaining distance is spread over the 7 stored frames: 145 + (40 - 145) / 7 = 130, the
    // same step of 15 as before saving.
    EXPECT_EQ(again.CurrentX, 160 + (40 - 160) / 8.0 + (40 - (160 + (40 - 160) / 8.0)) / 7);
    EXPECT_EQ(loaded.ById(1).Name, "");
}

TEST_F(PictureTest, ASaveWithOtherIdsKeepsThemWithoutLoadingTheirImages) {
    const Bytes stored = CatalogList()
                             .Item(5, ChunkList().String(1, "Arrow"))
                             .Item(25, ChunkList().String(1, "Nowhere"))
                             .Item(0, ChunkList().String(1, "Arrow"));
    // Id 25 names an image that does not exist, yet loading succeeds, because images are fetched
    // for ids 1 to 20 alone. Id 0 shows the same with an image that does exist: its sheet stays
    // empty.
    EXPECT_NO_THROW(Load(pictures, stored));
    EXPECT_EQ(pictures.ById(5).Sheet.GetWidth(), 40);
    // FindById is used here since ById rejects these ids with an assertion failure.
    EXPECT_EQ(pictures.FindById(25)->Sheet.GetWidth(), 0);
    EXPECT_EQ(pictures.FindById(0)->Sheet.GetWidth(), 0);
    // The 20 regular pictures plus the two kept records, 0 and 25.
    EXPECT_EQ(pictures.Count(), 22);
    EXPECT_THROW(Load(pictures, CatalogList().Item(5, ChunkList().String(1, "Nowhere"))),
                 Exception);
}

} // namespace
