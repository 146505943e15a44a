/*
 * Exercises the animation graphic with records built in memory and images written to a temporary
 * game folder. SetAnimation comes first in the tests, since it loads the image and fills the flash
 * tables from the record's timings; drawing, flash lookups, sounds and TimingEnd then work from
 * that state. Records number their frames from 1, while the drawing and sound calls count from 0.
 * Results are read from the tables, from the sheet's settings after a draw, from the pixels on a
 * board, or from the platform's trace of sound calls.
 */
#include "GR_Animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AnimationArt.h"
#include "Canzovo.h"
#include "GoldenBoard.h"
#include "Headless.h"

using namespace animation_art;
using namespace graphic_images;

namespace {

// Gives the board a background that is not black, so that what shows through a half transparent
// cell is part of the golden picture.
void Stripes(TOrvaneBoard& board) {
    for (int x = 0; x < board.GetWidth(); x += 8)
        board.FillRect(Bounds(x, 0, 8, board.GetHeight()), (x / 8) % 2 ? 0x303848 : 0x606870);
}

// The box of the pixels that are not black; empty when all are.
TRect InkBox(const TOrvaneBoard& board) {
    // Starts inside out, so the first inked pixel sets all four sides and a black board leaves a
    // box that counts as empty. Right and Bottom lie one past the ink: a single pixel at (5, 7)
    // gives 5, 7, 6, 8.
    TRect box{board.GetWidth(), board.GetHeight(), 0, 0};
    for (int y = 0; y < board.GetHeight(); ++y)
        for (int x = 0; x < board.GetWidth(); ++x)
            if (board.RowPointer(y)[x] != 0) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

// Drops the colours, so that a whole table can be compared with a plain list of numbers.
std::vector<int32_t> Levels(const std::vector<FlashEntry>& table) {
    std::vector<int32_t> levels;
    for (const FlashEntry& entry : table)
        levels.push_back(entry.Level);
    return levels;
}

// The image is on disk before a test body runs, so a record naming "Burst" can be set at once. The
// folder is the first member and is therefore destroyed after the graphic that reads from it.
class AnimationGraphicTest : public ::testing::Test {
protected:
    AnimationGraphicTest() { folder.WriteImage("Battle/Burst.png", AnimationImage()); }

    TGameFolder folder;
    TZavAnimation table;
    TZavAnimationGraphic graphic;
};

// ---------------------------------------------------------------- flash tables

struct TTiming {
    // Counted from 1; the flash begins at table entry Frame - 1.
    int32_t Frame;
    // 1 fills the target's table, 2 the screen's, and 0 neither.
    uint8_t Scope;
    int32_t Intensity;
};

// One row of the flash table test: the timings in list order and the levels they should produce.
struct TFlashCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* Name;
    int32_t Frames;
    std::vector<TTiming> Timings;
    // The levels of the first entries; the rest of each table is 0.
    std::vector<int32_t> Target;
    std::vector<int32_t> Screen;
};

// Lets a failing case print its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const TFlashCase& c) {
    return out << c.Name;
}

const TFlashCase kFlashCases[] = {
    {"Frame3OnTheScreenAt30", 10, {{3, 2, 30}}, {}, {0, 0, 31, 30, 25, 20, 15, 10}},
    {"Frame1OnTheTargetAt12", 10, {{1, 1, 12}}, {14, 12, 10, 8, 6, 4}, {}},
    {"Frame0SkipsTheEntryBeforeIt", 10, {{0, 2, 12}}, {}, {12, 10, 8, 6, 4}},
    {"ALaterTimingOverwritesTheEntriesItShares",
     10,
     {{1, 2, 12}, {3, 2, 30}},
     {},
     {14, 12, 31, 30, 25, 20, 15, 10}},
    {"EachScopeItsOwnTable",
     10,
     {{1, 1, 12}, {3, 2, 30}},
     {14, 12, 10, 8, 6, 4},
     {0, 0, 31, 30, 25, 20, 15, 10}},
    {"ScopeZeroFlashesNothing", 10, {{3, 0, 30}}, {}, {}},
    // Two frames give a table of 12 entries: entries 12..14 fall outside.
    {"PastTheTableIsSkipped", 2, {{10, 2, 6}}, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 6, 5}},
};

class FlashTables : public AnimationGraphicTest,
                    public ::testing::WithParamInterface<TFlashCase> {};

// Timings are added in the order listed, which matters where two of them share entries: the later
// one wins.
TEST_P(FlashTables, FadeOverSixFramesFromOneBeforeTheTiming) {
    const TFlashCase& c = GetParam();
    TZavAnimationItem& animation = Animation(table, 1, "Burst", c.Frames);
    for (const TTiming& t : c.Timings)
        AddTiming(animation, t.Frame, t.Scope, t.Intensity);
    graphic.SetAnimation(&animation, false);

    // A table has ten entries more than the record has frames, so a flash can fade out after the
    // last frame. The resize below pads the expected levels with zeros to that length.
    const size_t size = static_cast<size_t>(c.Frames) + 10;
    std::vector<int32_t> target = c.Target, screen = c.Screen;
    target.resize(size);
    screen.resize(size);
    EXPECT_EQ(Levels(graphic.TargetFlashTable), target);
    EXPECT_EQ(Levels(graphic.ScreenFlashTable), screen);
}

INSTANTIATE_TEST_SUITE_P(AnimationGraphic, FlashTables, ::testing::ValuesIn(kFlashCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AnimationGraphicTest, AFlashEntryCarriesItsTimingsColour) {
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 4);
    TZavAnimationTimingItem& timing = AddTiming(animation, 2, 1, 31);
    timing.FlashRed = 31;
    timing.FlashGreen = 10;
    timing.FlashBlue = 6;
    graphic.SetAnimation(&animation, false);
    // From one frame before the timing's own (0-based frame 1): 31 x 7 / 6 is capped at 31.
    EXPECT_EQ(graphic.TargetFlash(0), FlashEntry{});
    EXPECT_EQ(graphic.TargetFlash(1), (FlashEntry{31, 10, 6, 31}));
    // Levels are cut to whole numbers: 31 x 5 / 6 is 25.8 and gives 25, and 31 x 2 / 6 gives 10 in
    // the last entry.
    EXPECT_EQ(graphic.TargetFlash(3), (FlashEntry{31, 10, 6, 25}));
    EXPECT_EQ(graphic.TargetFlash(6), (FlashEntry{31, 10, 6, 10}));
    EXPECT_EQ(graphic.TargetFlash(7), FlashEntry{});
    // Outside the table there is no flash.
    EXPECT_EQ(graphic.TargetFlash(-1), FlashEntry{});
    EXPECT_EQ(graphic.ScreenFlash(14), FlashEntry{});
}

// The second argument of SetAnimation turns the flashes off. With them on, both timings would put
// 20 x 7 / 6 = 23 into entry 0, the very frame drawn here.
TEST_F(AnimationGraphicTest, WithoutFlashesBothTablesStayZeroAndFramesDrawUnflashed) {
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 4);
    AddTiming(animation, 1, 1, 20);
    AddTiming(animation, 1, 2, 20);
    AddCell(animation, 1, 0, 0, 0);
    graphic.SetAnimation(&animation, true);
    EXPECT_EQ(Levels(graphic.TargetFlashTable), std::vector<int32_t>(14, 0));
    EXPECT_EQ(Levels(graphic.ScreenFlashTable), std::vector<int32_t>(14, 0));

    TOrvaneBoard board;
    board.SetSize(320, 240);
    graphic.DrawFrame(board, 160, 120, 0);
    EXPECT_EQ(graphic.Sheet.Tone2.FlashLevel, 0);
}

TEST_F(AnimationGraphicTest, NoRecordLoadsNoImageAndKeepsTheTables) {
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 4);
    AddTiming(animation, 1, 2, 12);
    graphic.SetAnimation(&animation, false);
    // Setting no record clears the image name but leaves the tables of the record before, so entry
    // 0 still holds 12 x 7 / 6 = 14.
    graphic.SetAnimation(nullptr, false);
    EXPECT_EQ(graphic.ImageName, "");
    EXPECT_EQ(graphic.ScreenFlash(0).Level, 14);

    TOrvaneBoard board;
    board.SetSize(320, 240);
    // With no record set, drawing, sounds and TimingEnd have to do nothing rather than reach for
    // one.
    graphic.DrawFrame(board, 160, 120, 0);
    graphic.PlayTimingSounds(0);
    EXPECT_EQ(graphic.TimingEnd(), 0);
    EXPECT_TRUE(InkBox(board).IsEmpty());
}

// ---------------------------------------------------------------- the image

TEST_F(AnimationGraphicTest, RecordsSharingAnImageLoadItOnce) {
    TZavAnimationItem& first = Animation(table, 1, "Burst", 1);
    TZavAnimationItem& second = Animation(table, 2, "Burst", 1);
    // The sheet's width tells which picture is held: 480 for the fixture's image, 96 for the one
    // written over it later.
    graphic.SetAnimation(&first, false);
    EXPECT_EQ(graphic.Sheet.GetWidth(), 480);
    EXPECT_TRUE(graphic.Sheet.Transparent);

    // Another picture under the same name is not read while the name is loaded.
    folder.WriteImage("Battle/Burst.png", IndexedImage(96, 96));
    graphic.SetAnimation(&second, false);
    EXPECT_EQ(graphic.Sheet.GetWidth(), 480);

    // Forgetting the name is what makes the next SetAnimation read the file again. The sheet can
    // still be addressed afterwards, but its pixels are black.
    graphic.Unload();
    EXPECT_EQ(graphic.ImageName, "");
    EXPECT_EQ(graphic.Sheet.RowPointer(48)[48], 0);
    graphic.SetAnimation(&second, false);
    EXPECT_EQ(graphic.Sheet.GetWidth(), 96);
}

TEST_F(AnimationGraphicTest, AMissingImageRaisesTheLoadersErrorAndKeepsItsName) {
    TZavAnimationItem& animation = Animation(table, 1, "Nothing", 1);
    // The name stays set although the load threw, so a missing image raises its error once and not
    // again when the same name is requested.
    EXPECT_THROW(graphic.SetAnimation(&animation, false), Exception);
    EXPECT_EQ(graphic.ImageName, "Nothing");
    // Asked again, the name is the loaded one: nothing is read.
    EXPECT_NO_THROW(graphic.LoadGraphic("Nothing"));
    // An empty name clears the sheet without an error.
    EXPECT_NO_THROW(graphic.LoadGraphic(""));
}

// ---------------------------------------------------------------- drawing

TEST_F(AnimationGraphicTest, ACellsTransparencyAndZoom) {
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 1);
    TZavAnimationCellItem& cell = AddCell(animation, 1, 5, 10, -20);
    cell.Transparency = 30;
    cell.Zoom = 200;
    graphic.SetAnimation(&animation, false);

    TOrvaneBoard board;
    board.SetSize(320, 240);
    // A transparency of 30 leaves 70 percent of 255, which is 178.5 and cut to 178. The zoomed
    // cell spans x 64 to 256 and y 24 to 216, so the board's edges clip none of it.
    graphic.DrawFrame(board, 150, 140, 0);
    EXPECT_EQ(graphic.Sheet.Opacity, 178);
    // Cell 5 fills its square: 192 by 192 centred on (150 + 10, 140 - 20).
    EXPECT_EQ(InkBox(board), Bounds(160 - 96, 120 - 96, 192, 192));
}

// Mixes position, zoom, tone, transparency, a hidden cell and overlap in one frame, so a change in
// any of them shows in the golden picture.
TEST_F(AnimationGraphicTest, AFrameDrawsItsVisibleCellsInOrderWithTheScreenFlash) {
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 3);
    AddCell(animation, 2, 0, -70, -40);
    TZavAnimationCellItem& big = AddCell(animation, 2, 7, 40, -30);
    big.Zoom = 150;
    big.Red = 150;
    big.Saturation = 50;
    AddCell(animation, 2, 9, 0, 0).Visible = 0;
    AddCell(animation, 2, 3, -40, 50).Transparency = 30;
    TZavAnimationCellItem& small = AddCell(animation, 2, 4, 70, 60);
    small.Zoom = 50;
    small.Blue = 0;
    // Cell 1, last in the list, lies over cell 7.
    AddCell(animation, 2, 1, 10, -10);
    // Red and green without blue make the flash yellow, which sets it apart from a plain
    // brightening.
    TZavAnimationTimingItem& flash = AddTiming(animation, 2, 2, 12);
    flash.FlashRed = 31;
    flash.FlashGreen = 31;
    flash.FlashBlue = 0;
    graphic.SetAnimation(&animation, false);

    TOrvaneBoard board;
    board.SetSize(320, 240);
    Stripes(board);
    // Frame 1 is one before the timing's frame 2 (1-based): 12 x 7 / 6.
    graphic.DrawFrame(board, 160, 110, 1);
    EXPECT_EQ(graphic.Sheet.Tone2.FlashLevel, 14);
    EXPECT_TRUE(MatchesGolden(board, "data", "AnimationFrame"));
}

TEST_F(AnimationGraphicTest, FramesAndCellsTheRecordLacksDrawNothing) {
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 1);
    AddCell(animation, 1, 5, 0, 0);
    graphic.SetAnimation(&animation, false);
    TOrvaneBoard board;
    board.SetSize(320, 240);
    // The record has frame 0 with cell 0 only, so these four calls each miss by one, above or
    // below.
    graphic.DrawFrame(board, 160, 120, 1);
    graphic.DrawFrame(board, 160, 120, -1);
    graphic.DrawCell(board, 160, 120, 0, 1, true);
    graphic.DrawCell(board, 160, 120, 0, -1, true);
    EXPECT_TRUE(InkBox(board).IsEmpty());
    // The one cell that exists does draw, which shows that the empty board above came from the bad
    // indexes and not from a missing image.
    graphic.DrawCell(board, 160, 120, 0, 0, false);
    EXPECT_FALSE(InkBox(board).IsEmpty());
}

// ---------------------------------------------------------------- timings

class AnimationSounds : public AnimationGraphicTest {
protected:
    // The session is a member, so it is already running when the sound library is loaded here, and
    // it outlives the unloading in the destructor. The three files hold only a few bytes, since
    // the tests look at the calls and not at the sound.
    AnimationSounds() {
        LoadCanzovo(TALMOR_BUILD_DIR);
        for (const char* name : {"Hit", "Ring", "Boom"})
            folder.dir.Write(std::string("Sound/") + name + ".wav", "RIFF");
    }
    ~AnimationSounds() override { UnloadCanzovo(); }

    // Canonical resolves links, so the result can be compared with the path in the trace; it
    // throws if the file does not exist.
    std::string PathOf(const std::string& relative) const {
        return std::filesystem::canonical(folder.dir.Path() / relative).string();
    }
    // The sound library calls since the last look, without their frame numbers.
    std::vector<std::string> SoundCalls() {
        std::vector<std::string> calls;
        const auto& lines = session.Platform().TraceLines();
        // Moves past lines of other kinds too, so no line is looked at twice. The search from
        // position 6 finds the space behind the frame number: "sound 12 CanzovoPlaySoundEx ..." is
        // kept from the call's name on.
        for (; seen_ < lines.size(); ++seen_)
            if (lines[seen_].rfind("sound ", 0) == 0)
                calls.push_back(lines[seen_].substr(lines[seen_].find(' ', 6) + 1));
        return calls;
    }

    testing_support::HeadlessSession session;

private:
    // Index of the first trace line that SoundCalls has not looked at yet.
    size_t seen_ = 0;
};

TEST_F(AnimationSounds, AFramePlaysTheTimingsOfTheNextFrameNumberInListOrder) {
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 4);
    AddTiming(animation, 2, 0, 0, "Boom");
    TZavAnimationTimingItem& ring = AddTiming(animation, 1, 0, 0, "Ring");
    ring.Sound.Volume = 70;
    ring.Sound.Tempo = 120;
    ring.Sound.Balance = 30;
    // This name stands for no sound, so no call is expected between Ring and Hit.
    AddTiming(animation, 1, 0, 0, "(OFF)");
    AddTiming(animation, 1, 0, 0, "Hit");
    graphic.SetAnimation(&animation, false);
    // Discards what was traced during the setup, so the next look holds only the calls of
    // PlayTimingSounds.
    SoundCalls();

    // Frame 0 plays the timings numbered 1. Boom comes first in the list but is numbered 2, so it
    // waits for the next call.
    graphic.PlayTimingSounds(0);
    EXPECT_EQ(SoundCalls(), (std::vector<std::string>{
                                "CanzovoPlaySoundEx " + PathOf("Sound/Ring.wav") + " 70 120 30",
                                "CanzovoPlaySoundEx " + PathOf("Sound/Hit.wav") + " 100 100 50"}));
    graphic.PlayTimingSounds(1);
    EXPECT_EQ(SoundCalls(), std::vector<std::string>{"CanzovoPlaySoundEx " +
                                                     PathOf("Sound/Boom.wav") + " 100 100 50"});
    graphic.PlayTimingSounds(2);
    EXPECT_EQ(SoundCalls(), std::vector<std::string>{});
}

struct TTimingEndCase {
    const char* Name;
    std::vector<int32_t> Frames;
    int32_t End;
};

std::ostream& operator<<(std::ostream& out, const TTimingEndCase& c) {
    return out << c.Name;
}

// The last timing in the list decides, not the highest frame: 5 then 2 gives 2. A last frame of 25
// is capped at 20.
const TTimingEndCase kTimingEndCases[] = {
    {"NoTimings", {}, 0},
    {"TheLastInListOrder", {5, 2}, 2},
    {"AtMost20", {3, 25}, 20},
};

class TimingEnd : public AnimationGraphicTest,
                  public ::testing::WithParamInterface<TTimingEndCase> {};

TEST_P(TimingEnd, IsTheFrameOfTheLastTiming) {
    // Thirty frames keep frame 25 inside the record, so the 20 expected there comes from the cap
    // and not from the record's length.
    TZavAnimationItem& animation = Animation(table, 1, "Burst", 30);
    for (const int32_t frame : GetParam().Frames)
        AddTiming(animation, frame, 0, 0);
    graphic.SetAnimation(&animation, false);
    EXPECT_EQ(graphic.TimingEnd(), GetParam().End);
}

INSTANTIATE_TEST_SUITE_P(AnimationGraphic, TimingEnd, ::testing::ValuesIn(kTimingEndCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
