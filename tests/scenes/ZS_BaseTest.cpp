/*
 * Checks a scene's fades, flash and screen transitions by the frames they present, the brightness
 * at each present and the frames they wait. The fixture runs a scene with a known picture on a
 * virtual clock, and a present hook copies the board into a list the tests read afterwards. Tests
 * of a change between two pictures paint the old one on the board first, then call the scene. Long
 * runs are compared with stored golden pictures through a montage of four frames. The last test
 * stands apart from the fixture and follows single blocks through the block transitions.
 */
#include "ZS_Base.h"

#include <gtest/gtest.h>
#include <vector>

#include "GameObjects.h"
#include "GoldenBoard.h"
#include "Headless.h"
#include "OrvaneDraw.h"
#include "RunTime.h"

namespace {

constexpr int kW = 320, kH = 240;

// The picture going away: a red and blue gradient with a white cross.
void PaintBefore(TOrvaneBoard& board) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The white bars are five pixels wide: x from 158 to 162 and y from 118 to 122.
            const bool cross = std::abs(x - 160) < 3 || std::abs(y - 120) < 3;
            // Red sits in the top five bits and grows with x, blue in the low five and grows with
            // y. Both stop at 30, as 319 * 31 / 320 and 239 * 31 / 240 truncate, so a gradient
            // pixel never equals the white of the cross.
            board.RowPointer(y)[x] =
                cross ? 0xFFFF : static_cast<uint16_t>((x * 31 / kW) << 11 | (y * 31 / kH));
        }
}

// A scene whose picture is an 8-colour checkerboard sheet with a yellow frame,
// drawn through the sheet so the screen brightness shows in its pixels.
class PictureScene : public TZavScene {
public:
    PictureScene() {
        sheet_.SetSize(kW, kH);
        // Entries 0 to 7 colour the cells and entry 8 is the yellow of the frame.
        const uint8_t colours[9][3] = {{0, 0, 0},     {0, 160, 0},   {0, 0, 200},   {200, 0, 0},
                                       {0, 160, 160}, {160, 0, 160}, {200, 120, 0}, {120, 120, 120},
                                       {255, 255, 0}};
        for (int i = 0; i < 9; ++i) sheet_.SetPaletteEntry(i, colours[i][0], colours[i][1], colours[i][2]);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool frame = x < 8 || y < 8 || x >= kW - 8 || y >= kH - 8;
                // Cells are 40 pixels wide and high, and the index rises by one to the right and
                // downwards, wrapping after 7: the cell at x 200, y 120 gets (5 + 3) % 8 = 0.
                sheet_.RowPointer(y)[x] = frame ? 8 : static_cast<uint8_t>((x / 40 + y / 40) % 8);
            }
        sheet_.RebuildColors();
    }
    void Update() override {}
    void Draw() override { OrvaneDraw->Board->Draw(0, 0, sheet_, Rect(0, 0, kW, kH)); }
    // Lets the parameterized test choose between showing and erasing with a flag from its case.
    void Transit(bool show, uint8_t type) {
        if (show) ShowScreen(type);
        else EraseScreen(type);
    }

private:
    TOrvaneSheet sheet_;
};

// The screen component on the virtual clock, and every presented frame.
struct SceneFixture : ::testing::Test {
    // Members are destroyed in reverse order, so the scene and the game objects go before the
    // drawing component, and the session goes last.
    testing_support::HeadlessSession session;
    TForm form;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, &form};
    TZavgGameObjects objects;
    PictureScene scene;
    // Full copies, so drawing on the board after a run doesn't change what was recorded. The
    // brightness list below is filled by the same hook and has the same indexes.
    std::vector<std::vector<uint16_t>> frames;
    std::vector<int> brightness;

    SceneFixture() {
        BuildTrigTables();
        // A fixed seed makes random draws repeat from run to run, without which a random order
        // could not be compared with a golden picture.
        RandSeed = 1234;
        // Away from the field, where the zoom closes in on the middle.
        ZavgSystem->SceneRequest = snTitle;
        draw->SetFrameRate(60);
        draw->SetMaxLag(20);
        draw->SetScreenMode(smWindow);
        draw->Initialize();
        // Set after Initialize, so the lists hold nothing that was presented while the screen was
        // being set up.
        session.Platform().OnPresent = [this] {
            frames.push_back(session.Platform().LastPresented());
            brightness.push_back(draw->Board->Brightness);
        };
    }

    // A running total that the tests never reset: after a second run it holds the frames of both,
    // as in 34 + 41.
    int Waits() { return session.Platform().Frame(); }
    // Paints on a board of its own, so the expected picture can be made without touching the
    // screen.
    std::vector<uint16_t> Picture(void (*paint)(TOrvaneBoard&)) {
        TOrvaneBoard b;
        b.SetSize(kW, kH);
        paint(b);
        return {b.FirstRowPointer(), b.FirstRowPointer() + kW * kH};
    }
    // Draws on the real board and leaves the scene's picture there, so call it only when the
    // board's content is no longer needed. The brightness is put back because tests check it after
    // this call.
    std::vector<uint16_t> ScenePicture() {
        const int saved = draw->Board->Brightness;
        draw->Board->Brightness = 100;
        scene.Draw();
        std::vector<uint16_t> p(draw->Board->FirstRowPointer(), draw->Board->FirstRowPointer() + kW * kH);
        draw->Board->Brightness = saved;
        return p;
    }
    // Four frames of the run, each at half size in one quarter of a board.
    TOrvaneBoard Montage(std::initializer_list<int> picks) {
        TOrvaneBoard m;
        m.SetSize(kW, kH);
        int q = 0;
        for (int f : picks) {
            // The checked access throws when a run presented fewer frames than the pick asks for,
            // so the test fails instead of reading outside the list.
            const auto& frame = frames.at(static_cast<size_t>(f));
            for (int y = 0; y < kH / 2; ++y)
                for (int x = 0; x < kW / 2; ++x)
                    m.RowPointer((q / 2) * kH / 2 + y)[(q % 2) * kW / 2 + x] = frame[(2 * y) * kW + 2 * x];
            ++q;
        }
        return m;
    }
};

// The name is both the golden picture's name and the test's suffix, so it must be unique and hold
// only letters, digits and underscores, as GoogleTest requires.
struct TransitionCase {
    const char* name;
    uint8_t type;
    bool show;
};

class Transitions : public SceneFixture, public ::testing::WithParamInterface<TransitionCase> {};

} // namespace

TEST_F(SceneFixture, FadesStepTheBrightnessFrameByFrameAndDropPresses) {
    draw->Board->Brightness = 0;
    scene.FadeIn(3);
    std::vector<int> expected;
    // Steps of 3 reach 99 after 33 frames, and the next one is cut to 100. The closing present
    // adds an entry but no wait, hence 35 entries and 34 waits.
    for (int b = 3; b < 100; b += 3) expected.push_back(b);
    expected.push_back(100); // the 34th frame
    expected.push_back(100); // the closing present
    EXPECT_EQ(brightness, expected);
    EXPECT_EQ(Waits(), 34);
    // A pixel of the sheet follows the brightness: dark in the first frame, full at the end.
    const size_t at = 100 * kW + 60; // a blue cell
    EXPECT_LT(frames.front()[at] & 31, 3);
    EXPECT_EQ(frames.back(), ScenePicture());

    brightness.clear();
    frames.clear();
    // Five steps from 100 down to 0 add five waits to the 34 before, and the closing present
    // repeats the 0.
    scene.FadeOut(20);
    EXPECT_EQ(brightness, (std::vector<int>{80, 60, 40, 20, 0, 0}));
    EXPECT_EQ(frames.back(), std::vector<uint16_t>(kW * kH, 0));
    EXPECT_EQ(Waits(), 39);

    // A fade that starts at its end runs no frame.
    brightness.clear();
    scene.FadeOut(5);
    // Only the closing present is left, and the wait count stays as it was.
    EXPECT_EQ(brightness, std::vector<int>{0});
    EXPECT_EQ(Waits(), 39);
}

TEST_F(SceneFixture, FlashRunsTwentyFramesFromWhiteBack) {
    scene.Flash();
    std::vector<int> expected;
    // Each of the two passes runs from 200 down to 110, so the second starts with a jump back to
    // 200. The closing 100 is presented without a wait.
    for (int twice = 0; twice < 2; ++twice)
        for (int k = 0; k < 10; ++k) expected.push_back(200 - 10 * k);
    expected.push_back(100);
    EXPECT_EQ(brightness, expected);
    EXPECT_EQ(Waits(), 20);
}

TEST_F(SceneFixture, FadeTransitionFadesInOnADarkScreenAndCrossFadesOnALitOne) {
    draw->Board->Brightness = 0;
    scene.ShowScreen(ttFade);
    EXPECT_EQ(Waits(), 34);
    EXPECT_EQ(frames.back(), ScenePicture());

    // The first call left the screen fully lit, so the same type now takes the cross-fade path and
    // blends from what is on the board.
    PaintBefore(*draw->Board);
    frames.clear();
    scene.ShowScreen(ttFade);
    EXPECT_EQ(Waits(), 34 + 41);
    // Stops the test on a wrong count, as the front, the back and the montage's picks below need
    // these frames.
    ASSERT_EQ(frames.size(), 41u);
    EXPECT_EQ(frames.front(), Picture(PaintBefore)); // frame 0 is the old picture exactly
    EXPECT_EQ(frames.back(), ScenePicture());          // frame 40 the new one
    EXPECT_TRUE(MatchesGolden(Montage({5, 15, 25, 35}), "scenes", "crossfade"));
}

TEST_F(SceneFixture, InstantAndEmptyTransitions) {
    scene.EraseScreen(ttInstant);
    EXPECT_EQ(Waits(), 0);
    // An instant erase still presents once, but waits for no frame.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames.back(), std::vector<uint16_t>(kW * kH, 0));
    EXPECT_EQ(draw->Board->Brightness, 0);

    // 20 and above: 41 frames of the unchanged picture, then black.
    draw->Board->Brightness = 100;
    frames.clear();
    scene.EraseScreen(20);
    EXPECT_EQ(Waits(), 41);
    ASSERT_EQ(frames.size(), 41u);
    EXPECT_EQ(frames.back(), ScenePicture());
    // Only the brightness goes to 0 after the run; the last presented frame was still the lit
    // picture.
    EXPECT_EQ(draw->Board->Brightness, 0);

    // Showing with such a type shows the old picture for 41 frames.
    PaintBefore(*draw->Board);
    frames.clear();
    scene.ShowScreen(25);
    EXPECT_EQ(frames.back(), Picture(PaintBefore));
    EXPECT_EQ(draw->Board->Brightness, 100);
}

TEST_F(SceneFixture, LaggingFramesOfBuildingTransitionsStillCopyTheirPieces) {
    PaintBefore(*draw->Board);
    // 300 ms lost during the transition: the frames behind present nothing, yet
    // the picture still ends complete.
    int presentsBefore = -1;
    // Replaces the fixture's hook, so the brightness list stays empty here. At the tenth present
    // the clock jumps 300 ms, which is 18 frame times at 60 frames a second.
    session.Platform().OnPresent = [&] {
        frames.push_back(session.Platform().LastPresented());
        if (frames.size() == 10 && presentsBefore < 0) {
            presentsBefore = Waits();
            session.Platform().AdvanceClock(300);
        }
    };
    scene.ShowScreen(ttRandomBlocks);
    // Skipped presents still count as frames of the transition, so the waits stay at 41 while
    // fewer pictures are recorded.
    EXPECT_EQ(Waits(), 41);
    EXPECT_LT(frames.size(), 41u);
    EXPECT_EQ(frames.back(), ScenePicture());
}

TEST_P(Transitions, RunFortyOneFramesAndEndOnTheirPicture) {
    const TransitionCase& c = GetParam();
    PaintBefore(*draw->Board);
    scene.Transit(c.show, c.type);
    EXPECT_EQ(Waits(), 41);
    ASSERT_EQ(frames.size(), 41u);
    const auto last = c.show ? ScenePicture() : std::vector<uint16_t>(kW * kH, 0);
    // The range relies on these constants being numbered in a row. For the other types the last
    // frame is not compared; their count, final brightness and montage are.
    if (c.type >= ttRandomBlocks && c.type <= ttCentreToBorder) {
        EXPECT_EQ(frames.back(), last); // building transitions complete the picture
    }
    EXPECT_EQ(draw->Board->Brightness, c.show ? 100 : 0);
    EXPECT_TRUE(MatchesGolden(Montage({8, 16, 24, 32}), "scenes", c.name));
}

INSTANTIATE_TEST_SUITE_P(
    SceneBase, Transitions,
    ::testing::Values(TransitionCase{"show_random_blocks", ttRandomBlocks, true},
                      TransitionCase{"show_blocks_down", ttBlocksDown, true},
                      TransitionCase{"erase_blocks_up", ttBlocksUp, false},
                      TransitionCase{"show_blinds", ttBlinds, true},
                      TransitionCase{"erase_blinds", ttBlinds, false},
                      TransitionCase{"show_horizontal_strips", ttHorizontalStrips, true},
                      TransitionCase{"show_vertical_strips", ttVerticalStrips, true},
                      TransitionCase{"show_border_to_centre", ttBorderToCentre, true},
                      TransitionCase{"show_centre_to_border", ttCentreToBorder, true},
                      TransitionCase{"show_scroll_up", ttScrollUp, true},
                      TransitionCase{"show_scroll_down", ttScrollDown, true},
                      TransitionCase{"erase_scroll_left", ttScrollLeft, false},
                      TransitionCase{"show_scroll_right", ttScrollRight, true},
                      TransitionCase{"show_vertical_split", ttVerticalSplit, true},
                      TransitionCase{"erase_vertical_split", ttVerticalSplit, false},
                      TransitionCase{"show_horizontal_split", ttHorizontalSplit, true},
                      TransitionCase{"erase_horizontal_split", ttHorizontalSplit, false},
                      TransitionCase{"show_quarter_split", ttQuarterSplit, true},
                      TransitionCase{"erase_quarter_split", ttQuarterSplit, false},
                      TransitionCase{"show_zoom", ttZoom, true},
                      TransitionCase{"erase_zoom", ttZoom, false},
                      TransitionCase{"show_mosaic", ttMosaic, true},
                      TransitionCase{"erase_mosaic", ttMosaic, false},
                      TransitionCase{"show_wave", ttWave, true},
                      TransitionCase{"erase_wave", ttWave, false}),
    [](const ::testing::TestParamInfo<TransitionCase>& info) { return std::string(info.param.name); });

// The screen is 80 by 60 blocks of 4 pixels, 4800 in all, and block n is filled with n + 1. No
// block is 0, so on a cleared board a pixel other than 0 means that its block has arrived.
TEST(SceneBlocks, EveryBlockIsCopiedExactlyOnce) {
    // Block transitions onto a screen whose After picture numbers each block:
    // counting the copies shows the order is a permutation.
    testing_support::HeadlessSession session;
    TForm form;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, &form};
    TZavgGameObjects objects;
    draw->SetScreenMode(smWindow);
    draw->Initialize();
    for (uint8_t type : {ttRandomBlocks, ttBlocksDown, ttBlocksUp}) {
        struct NumberedScene : TZavScene {
            void Update() override {}
            void Draw() override {
                for (int y = 0; y < 240; ++y)
                    for (int x = 0; x < 320; ++x)
                        OrvaneDraw->Board->RowPointer(y)[x] = static_cast<uint16_t>(1 + (y / 4) * 80 + x / 4);
            }
        } scene;
        draw->Board->Clear();
        std::vector<int> firstSeen(4800, -1);
        int frame = 0;
        session.Platform().OnPresent = [&] {
            const auto& p = session.Platform().LastPresented();
            // One pixel stands for a block, its top left: block 81 is in row 1, column 1, so the
            // index is 4 * 320 + 4 = 1284. Only the first frame that shows it is kept.
            for (int n = 0; n < 4800; ++n)
                if (firstSeen[n] < 0 && p[(4 * (n / 80)) * 320 + 4 * (n % 80)] != 0) firstSeen[n] = frame;
            ++frame;
        };
        scene.ShowScreen(type);
        std::vector<int> perFrame(41, 0);
        for (int n = 0; n < 4800; ++n) {
            // Must stop here on a missing block, since its -1 would index before the start of
            // perFrame.
            ASSERT_GE(firstSeen[n], 0) << "block " << n << " never copied, type " << int(type);
            ++perFrame[firstSeen[n]];
        }
        // 40 frames of 120 blocks make up all 4800, so the 41st frame brings nothing new.
        for (int f = 0; f < 40; ++f) EXPECT_EQ(perFrame[f], 120) << "frame " << f;
        // Top-down and bottom-up keep their direction: the first row comes early.
        if (type == ttBlocksDown) {
            EXPECT_LT(firstSeen[0], 20);
        }
        if (type == ttBlocksUp) {
            // Block 4799 is the bottom right one, which a run from below has to reach in its first
            // half.
            EXPECT_LT(firstSeen[4799], 20);
        }
    }
}
