/*
 * Exercises TOrvaneDraw against a headless platform: the frame clock, the handlers that the
 * application calls, and the mapping between board, screen and mouse. ApplicationIdle runs OnMain
 * and then WaitFrame; the wait pumps messages, so a key handler can run, and throw, in the middle
 * of a frame. Two exceptions steer control: a reset ends the current run of OnMain, an abort ends
 * the program. Time is virtual and moves through AdvanceClock and the waits themselves, so
 * expected times can be given as sums or bounds. A board needs a form as owner; the clock tests do
 * without one.
 */
#include "OrvaneDraw.h"

#include <gtest/gtest.h>

#include "Headless.h"

using testing_support::HeadlessSession;

namespace {

// A screen component on the virtual clock, its clock just reset at Elapsed = 1000.
struct ClockFixture : ::testing::Test {
    HeadlessSession session;
    TOrvaneDraw draw{nullptr};

    // The clock is moved before the reset so that BaseTime is 1000 rather than 0. At 60 frames a
    // second the ticks then fall at 1000 + n * 16.67, counted from n = 0.
    ClockFixture() {
        draw.SetFrameRate(60);
        session.Platform().AdvanceClock(1000);
        draw.ResetClock();
    }
};

// Events that run code inside the frame wait's message pump.
struct CallbackSink : platform::EventSink {
    std::function<void(int)> onKey;
    void KeyDown(int key, bool) override {
        if (onKey) onKey(key);
    }
};

} // namespace

TEST(OrvaneDrawProperties, DefaultsAndSetters) {
    HeadlessSession session;
    TOrvaneDraw draw(nullptr);
    EXPECT_EQ(draw.FrameRate(), 20);
    EXPECT_EQ(draw.FramePeriod(), 50.0);
    EXPECT_EQ(draw.MaxLag(), 4);
    EXPECT_EQ(draw.ScreenMode(), smFullScreen);
    EXPECT_TRUE(draw.LowResolution());
    EXPECT_TRUE(draw.UseMovie());
    EXPECT_FALSE(draw.ScreenZoom());
    EXPECT_EQ(draw.Board, nullptr); // only a form owner gets a board

    for (int ignored : {0, -5}) {
        draw.SetFrameRate(ignored);
        EXPECT_EQ(draw.FrameRate(), 20);
        EXPECT_EQ(draw.FramePeriod(), 50.0);
    }
    draw.SetFrameRate(60);
    EXPECT_DOUBLE_EQ(draw.FramePeriod(), 1000.0 / 60);

    for (auto [value, stored] : {std::pair{1, 1}, {0, 1}, {-5, 1}, {2, 2}, {20, 20}}) {
        draw.SetMaxLag(value);
        EXPECT_EQ(draw.MaxLag(), stored) << value;
    }
}

TEST_F(ClockFixture, WaitsMeetTheTicksAndReanchorEachSecond) {
    EXPECT_EQ(draw.BaseTime(), 1000);
    draw.WaitFrame();
    EXPECT_GE(draw.Elapsed(), 1001);
    EXPECT_EQ(draw.FramesThisSecond(), 1);
    draw.WaitFrame();
    // The second tick is 1016.67: reached only when the clock passes it.
    EXPECT_GE(draw.Elapsed(), 1017);
    // Two waits are done, and i = 2..58 adds 57, which makes 59. The next one completes the
    // second: the base moves on by exactly 1000 ms instead of to the current time, so fractions of
    // a period do not add up to a drift.
    for (int i = 2; i < 59; ++i) draw.WaitFrame();
    EXPECT_EQ(draw.FramesThisSecond(), 59);
    EXPECT_EQ(draw.BaseTime(), 1000);
    draw.WaitFrame();
    EXPECT_EQ(draw.BaseTime(), 2000);
    EXPECT_EQ(draw.FramesThisSecond(), 0);
    EXPECT_EQ(session.Platform().Frame(), 60);
    // On time, the lag is -1 or 0 right after a wait.
    EXPECT_GE(draw.FramesBehind(), -1);
    EXPECT_LE(draw.FramesBehind(), 0);
}

// No frame is waited for here, so the due tick stays at the base and the lag is elapsed / 20,
// rounded: 30 ms is 1.5 and gives 2, 50 ms is 2.5 and also gives 2.
TEST(OrvaneDrawClock, FramesBehindRoundsHalvesToEven) {
    HeadlessSession session;
    TOrvaneDraw draw(nullptr);
    draw.SetFrameRate(50); // 20 ms periods: offsets of 10 ms are exact halves
    draw.ResetClock();
    const std::pair<int, int> cases[] = {{0, 0},  {9, 0},  {10, 0}, {11, 1}, {30, 2},
                                         {50, 2}, {70, 4}, {90, 4}, {110, 6}};
    int64_t at = 0;
    for (auto [elapsed, behind] : cases) {
        // The table holds totals while the clock takes steps, so 10 after 9 advances by 1 ms. The
        // totals must not decrease, or the cast to unsigned would turn the difference into a huge
        // step.
        session.Platform().AdvanceClock(static_cast<uint64_t>(elapsed - at));
        at = elapsed;
        EXPECT_EQ(draw.FramesBehind(), behind) << "after " << elapsed << " ms";
    }
}

TEST_F(ClockFixture, FallingBehindMoreThanMaxLagRestartsTheClock) {
    draw.SetMaxLag(4);
    draw.WaitFrame();
    // Five periods late: the next wait drops the lost frames instead of rushing them.
    session.Platform().AdvanceClock(6 * 17);
    ASSERT_EQ(draw.FramesBehind(), 5);
    const int64_t before = draw.Elapsed();
    draw.WaitFrame();
    // The restart comes before the frame is counted, so the count is 1, not 0.
    EXPECT_EQ(draw.FramesThisSecond(), 1);
    EXPECT_EQ(draw.BaseTime(), before + 1); // reset right after the wait's 1 ms sleep
    EXPECT_LE(draw.FramesBehind(), 0);
}

TEST_F(ClockFixture, LaggingWithinMaxLagCatchesUpWithoutReset) {
    draw.SetMaxLag(20);
    session.Platform().AdvanceClock(170); // ten periods late
    draw.WaitFrame();
    EXPECT_EQ(draw.BaseTime(), 1000);
    EXPECT_EQ(draw.FramesThisSecond(), 1);
    // The due tick is now 1016.67 and the clock at least 1171, so 154 / 16.67 = 9.3 rounds to 9:
    // the wait has made up one frame and kept the base.
    EXPECT_GE(draw.FramesBehind(), 9);
}

TEST_F(ClockFixture, AWaitLongerThanTwoPeriodsRestartsTheClock) {
    CallbackSink sink;
    session.App().EventTarget = &sink;
    // The callback moves the clock 100 ms, six periods, while the wait is running. This restart
    // comes after the frame was counted, so the count ends at 0, unlike the lag case, which ends
    // at 1.
    sink.onKey = [&](int) { session.Platform().AdvanceClock(100); };
    session.Platform().PressKey(vk::Space); // handled inside the wait's pump
    draw.WaitFrame();
    EXPECT_EQ(draw.FramesThisSecond(), 0);
    EXPECT_EQ(draw.BaseTime(), draw.Elapsed());
}

TEST_F(ClockFixture, AnInactiveApplicationBlocksAndRestartsTheClock) {
    session.Platform().SetActive(false);
    int timer = 0;
    timer = session.Platform().StartTimer(50, [&] {
        session.Platform().SetActive(true);
        session.Platform().StopTimer(timer);
    });
    draw.WaitFrame();
    EXPECT_TRUE(session.Platform().IsActive());
    EXPECT_EQ(draw.FramesThisSecond(), 1);
    EXPECT_GE(draw.BaseTime(), 1050); // restarted after the blocked wait
}

TEST_F(ClockFixture, TerminatingApplicationAbortsTheWait) {
    session.App().Terminate();
    EXPECT_THROW(draw.WaitFrame(), EOrvaneDrawAbort);
}

TEST(OrvaneDrawHandlers, IdleHandlerRunsMainThenWaitsAndSwallowsOnlyResets) {
    HeadlessSession session;
    TOrvaneDraw draw(nullptr);
    draw.SetFrameRate(60);
    bool inMainDuringMain = false;
    draw.OnMain = [&] {
        inMainDuringMain = draw.InMain();
        // Reset leaves OnMain by an exception, which ApplicationIdle catches. The frame wait is
        // skipped, but InMain is cleared and done set to false all the same.
        draw.Reset();
    };
    bool done = true;
    draw.ApplicationIdle(done);
    EXPECT_TRUE(inMainDuringMain);
    EXPECT_FALSE(done);
    EXPECT_FALSE(draw.InMain());
    EXPECT_EQ(session.Platform().Frame(), 0); // the reset skipped the frame wait
    EXPECT_EQ(session.Platform().TraceLines().back(), "reset 1");

    draw.OnMain = [] { throw Exception("boom"); };
    done = true;
    EXPECT_THROW(draw.ApplicationIdle(done), Exception);
    EXPECT_FALSE(done);
    EXPECT_FALSE(draw.InMain());

    draw.OnMain = nullptr;
    draw.ApplicationIdle(done);
    EXPECT_EQ(session.Platform().Frame(), 1);
}

TEST(OrvaneDrawHandlers, HotKeysActOnlyInsideTheGameLoop) {
    HeadlessSession session;
    TForm form;
    TOrvaneDraw draw(&form);
    // Full screen is the default, so starting in a window lets the first "window" entry show that
    // F4 with its flag set changes nothing. Return with the flag and F4 without it do switch the
    // mode.
    draw.SetScreenMode(smWindow);
    EXPECT_NO_THROW(draw.KeyDown(vk::F12, false));
    draw.KeyDown(vk::F5, false);
    EXPECT_FALSE(draw.ScreenZoom());

    std::vector<std::string> seen;
    draw.OnMain = [&] {
        draw.KeyDown(vk::F4, true);
        seen.push_back(draw.ScreenMode() == smWindow ? "window" : "full");
        draw.KeyDown(vk::Return, true);
        seen.push_back(draw.ScreenMode() == smWindow ? "window" : "full");
        draw.KeyDown(vk::F4, false);
        seen.push_back(draw.ScreenMode() == smWindow ? "window" : "full");
        draw.KeyDown(vk::F5, false);
        seen.push_back(draw.ScreenZoom() ? "zoom" : "plain");
        draw.KeyDown(vk::F12, false);
        seen.push_back("not reached");
    };
    bool done = true;
    draw.ApplicationIdle(done);
    EXPECT_EQ(seen, (std::vector<std::string>{"window", "full", "window", "zoom"}));
}

TEST(OrvaneDrawHandlers, F12FromAWindowMessageReachesTheGameLoop) {
    HeadlessSession session;
    TForm form;
    TOrvaneDraw draw(&form);
    draw.Initialize();
    draw.SetFrameRate(60);
    int waits = 0;
    draw.OnMain = [&] {
        // The key is only queued here; the first wait pumps it, and the reset it throws is the
        // sole way out of the endless loop. That wait does not return normally, so waits stays 0.
        session.Platform().PressKey(vk::F12);
        for (;; ++waits) draw.WaitFrame();
    };
    bool done = true;
    draw.ApplicationIdle(done); // the reset unwinds the loop and is swallowed here
    EXPECT_EQ(waits, 0);
    EXPECT_EQ(session.Platform().TraceLines().back(), "reset 1");
}

TEST(OrvaneDrawHandlers, ExceptionHandlerLeavesFullScreenBeforeItsMessage) {
    HeadlessSession session;
    session.App().Title = "My Game";
    TForm form;
    TOrvaneDraw draw(&form);
    draw.Initialize();
    ASSERT_EQ(draw.ScreenMode(), smFullScreen);
    ASSERT_TRUE(session.Platform().FullScreen());

    draw.ApplicationException(std::make_exception_ptr(Exception("Invalid Item")));
    EXPECT_EQ(draw.ScreenMode(), smWindow);
    EXPECT_FALSE(session.Platform().FullScreen());
    EXPECT_EQ(session.Platform().TraceLines().back(), "message My Game | Invalid Item");
    EXPECT_TRUE(session.App().Terminated());
    EXPECT_EQ(session.App().ExitCode, 1);
}

TEST(OrvaneDrawHandlers, ExceptionHandlerIsSilentForAbortsAndPassesResetsOn) {
    HeadlessSession session;
    TOrvaneDraw draw(nullptr);
    const size_t lines = session.Platform().TraceLines().size();
    draw.ApplicationException(std::make_exception_ptr(EOrvaneDrawAbort()));
    EXPECT_EQ(session.Platform().TraceLines().size(), lines);
    EXPECT_EQ(session.App().ExitCode, 0);
    EXPECT_TRUE(session.App().Terminated());

    EXPECT_THROW(draw.ApplicationException(std::make_exception_ptr(EOrvaneDrawReset())),
                 EOrvaneDrawReset);
}

TEST(OrvaneDrawHandlers, ClosingRestoresTheScreenSaverAndFreesTheBoard) {
    HeadlessSession session;
    TForm form;
    bool formAsked = false;
    // Set before the draw object exists; closing must still call this handler as well as do the
    // draw object's own clean-up.
    form.OnCloseQuery = [&](bool&) { formAsked = true; };
    TOrvaneDraw draw(&form);
    draw.Initialize();
    // The call returns the previous state, so it doubles as a query: false after Initialize, true
    // once the form has closed.
    EXPECT_TRUE(session.Platform().SetScreenSaverEnabled(false) == false); // switched off
    form.Close();
    EXPECT_TRUE(formAsked);
    EXPECT_EQ(draw.Board, nullptr);
    EXPECT_TRUE(session.Platform().SetScreenSaverEnabled(true)); // as found at start-up
    EXPECT_NO_THROW(draw.Present());
}

TEST(OrvaneDrawDisplay, ScreenRectFollowsModeZoomAndResolution) {
    HeadlessSession session;
    TForm form;
    TOrvaneDraw draw(&form);
    draw.SetScreenMode(smWindow);
    draw.Initialize();
    EXPECT_EQ(draw.ScreenRect, Rect(0, 0, 320, 240));
    draw.SetScreenZoom(true);
    EXPECT_EQ(draw.ScreenRect, Rect(0, 0, 640, 480));
    EXPECT_EQ(session.Platform().ScreenSize(), (TPoint{640, 480}));
    draw.SetScreenMode(smFullScreen);
    EXPECT_EQ(draw.ScreenRect, Rect(0, 0, 320, 240)); // low resolution ignores the zoom
    draw.SetLowResolution(false);
    EXPECT_EQ(draw.ScreenRect, Rect(0, 0, 640, 480));
    draw.SetScreenZoom(false);
    // The unscaled board is centred in 640 by 480: (640 - 320) / 2 = 160 and (480 - 240) / 2 =
    // 120.
    EXPECT_EQ(draw.ScreenRect, Rect(160, 120, 480, 360));
    EXPECT_EQ(session.Platform().ScreenSize(), (TPoint{640, 480}));
}

TEST(OrvaneDrawDisplay, ModeChangesKeepTheGameMousePositionAndRestartTheClock) {
    HeadlessSession session;
    TForm form;
    TOrvaneDraw draw(&form);
    int modeChanges = 0;
    draw.OnModeChange = [&] { ++modeChanges; };
    draw.SetLowResolution(false);
    draw.SetScreenZoom(false);
    EXPECT_EQ(modeChanges, 1); // heard even before the window exists
    draw.Initialize();         // full screen at 640 by 480, the board unscaled in the middle
    EXPECT_EQ(modeChanges, 2);
    modeChanges = 0;
    // The centred board starts at (160, 120), so the screen point (200, 150) is game position (40,
    // 30).
    session.Platform().SetMousePos({200, 150});
    EXPECT_EQ(draw.GetGameMousePos(), (TPoint{40, 30}));

    session.Platform().AdvanceClock(500);
    const size_t lines = session.Platform().TraceLines().size();
    draw.SetScreenMode(smWindow);
    EXPECT_EQ(modeChanges, 1);
    // Leaving full screen shows the board three times first.
    EXPECT_EQ(session.Platform().TraceLines().size(), lines + 3);
    EXPECT_EQ(session.Platform().GetMousePos(), (TPoint{40, 30})); // client coordinates
    EXPECT_EQ(draw.BaseTime(), draw.Elapsed());

    draw.SetScreenMode(smWindow); // unchanged: nothing happens
    EXPECT_EQ(modeChanges, 1);

    draw.SetScreenZoom(true);
    draw.SetScreenMode(smFullScreen);
    EXPECT_EQ(draw.ScreenRect, Rect(0, 0, 640, 480));
    EXPECT_EQ(session.Platform().GetMousePos(), (TPoint{80, 60})); // doubled
    EXPECT_EQ(draw.GetGameMousePos(), (TPoint{40, 30}));
}

TEST(OrvaneDrawDisplay, ZoomInLowResolutionFullScreenChangesNothingVisible) {
    HeadlessSession session;
    TForm form;
    TOrvaneDraw draw(&form);
    draw.Initialize();
    ASSERT_TRUE(draw.LowResolution());
    draw.SetScreenZoom(true);
    EXPECT_EQ(draw.ScreenRect, Rect(0, 0, 320, 240));
    EXPECT_EQ(session.Platform().ScreenSize(), (TPoint{320, 240}));
    // Screen and game coordinates must match one to one although the zoom is on; halving would
    // turn 17 into 8.
    session.Platform().SetMousePos({17, 23});
    EXPECT_EQ(draw.GetGameMousePos(), (TPoint{17, 23}));
}
