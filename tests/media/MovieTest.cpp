/*
 * Plays movies through TOrvaneDraw and checks which calls the movie player gets, where the picture
 * is placed, and what is left behind after the end or an error. The fixture tests use a fake
 * player that writes its calls to a log owned by the fake platform and reports the end after a set
 * number of waits. The remaining tests check how result codes become names and exceptions, and
 * play a real file on the headless platform, whose clock is virtual.
 */
#include <cstdlib>
#include <gtest/gtest.h>

#include "DirectShow.h"
#include "Headless.h"
#include "OrvaneDraw.h"
#include "TestSupport.h"

namespace {

// A movie player that notes what it is asked and ends after a number of waits.
struct FakeMovie : platform::MoviePlayer {
    // Points to the platform's list, because the player belongs to the caller and may be gone by
    // the time a test reads the log.
    std::vector<std::string>* log;
    int waitsLeft;
    uint32_t Open(const std::string& path) override {
        log->push_back("open " + path);
        return path == "missing.avi" ? platform::kMovieNotFound : platform::kMovieOk;
    }
    void SetRect(const TRect& r) override {
        log->push_back("rect " + std::to_string(r.Left) + "," + std::to_string(r.Top) + " " +
                       std::to_string(r.Width()) + "x" + std::to_string(r.Height()));
    }
    void Run() override { log->push_back("run"); }
    void Pause() override { log->push_back("pause"); }
    void Stop() override { log->push_back("stop"); }
    // Counts down before comparing: 3 gives two waits without an event and then the end, and 0 or
    // 1 ends at the first wait.
    int WaitForEvent(int) override { return --waitsLeft <= 0 ? platform::kMovieComplete : platform::kMovieNoEvent; }
};

class FakeMoviePlatform : public platform::HeadlessPlatform {
public:
    FakeMoviePlatform() : HeadlessPlatform({}) {}
    std::unique_ptr<platform::MoviePlayer> CreateMoviePlayer() override {
        auto m = std::make_unique<FakeMovie>();
        m->log = &log;
        // Read when the player is made, so a test must set waits before it calls PlayMovie.
        m->waitsLeft = waits;
        return m;
    }
    std::vector<std::string> log;
    int waits = 3;
};

struct MovieFixture : ::testing::Test {
    // Declared first and so destroyed last, after the application, the form and the draw object.
    FakeMoviePlatform platform_;
    TApplication app;
    TForm form;
    std::unique_ptr<TOrvaneDraw> draw;
    MovieFixture() {
        // The platform and Application must be in place before TOrvaneDraw is created and
        // initialized.
        platform::Install(&platform_);
        Application = &app;
        platform_.SetEventSink(&app);
        draw = std::make_unique<TOrvaneDraw>(&form);
        draw->SetScreenMode(smWindow);
        draw->SetScreenZoom(true);
        draw->Initialize();
    }
    ~MovieFixture() override {
        // The reverse of the constructor: the draw object goes while Application and the platform
        // are still set, and only then are the two global pointers cleared, before the members
        // they point to are destroyed.
        draw.reset();
        Application = nullptr;
        platform::Install(nullptr);
    }
};

} // namespace

TEST_F(MovieFixture, PlaysInTheDoubledRectangleAndCleansUp) {
    // Drops what the setup may have logged, so the list holds PlayMovie's calls alone.
    platform_.log.clear();
    draw->PlayMovie("intro.avi", 10, 20, 160, 120);
    // Screen zoom doubles position and size: 10,20 160x120 becomes 20,40 320x240. The empty
    // rectangle comes after the stop.
    EXPECT_EQ(platform_.log, (std::vector<std::string>{"open intro.avi", "rect 20,40 320x240", "run", "stop",
                                                       "rect 0,0 0x0"}));
    EXPECT_FALSE(draw->MoviePlaying);
    EXPECT_EQ(draw->MovieRect, TRect{});
    EXPECT_EQ(draw->BaseTime(), draw->Elapsed()); // the clock restarts after a movie
}

TEST_F(MovieFixture, UnscaledFullScreenPlacesTheMovieInTheMiddle) {
    draw->SetLowResolution(false);
    draw->SetScreenZoom(false);
    draw->SetScreenMode(smFullScreen);
    platform_.log.clear();
    draw->PlayMovie("intro.avi", 10, 20, 160, 120);
    // Entry 1 is the rectangle, after the open. The 320x240 picture sits in the middle of 640x480,
    // so x is (640 - 320) / 2 + 10 = 170 and y is (480 - 240) / 2 + 20 = 140.
    EXPECT_EQ(platform_.log.at(1), "rect 170,140 160x120");
}

TEST_F(MovieFixture, AMissingFileRaisesTheFrameworksErrorAfterCleaningUp) {
    try {
        draw->PlayMovie("missing.avi", 0, 0, 320, 240);
        // Reached only if PlayMovie returns normally; without it a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (const EDirectShowError& e) {
        EXPECT_EQ(e.Message, "DirectShow Error(VFW_E_NOT_FOUND)");
        EXPECT_EQ(e.ErrorCode, 0x80040216u);
    }
    EXPECT_FALSE(draw->MoviePlaying);
    // The rectangle is reset on the way out of the failure too, so an error leaves the same state
    // as a normal end.
    EXPECT_EQ(platform_.log.back(), "rect 0,0 0x0");
}

TEST_F(MovieFixture, LosingTheFocusPausesTheMovieUntilItComesBack) {
    platform_.waits = 2;
    platform_.log.clear();
    platform_.SetActive(false);
    // Declared before StartTimer because the callback needs the number that StartTimer returns.
    // The callback runs later, while PlayMovie waits, when the number is set; it stops its own
    // timer and so fires once.
    int timer = 0;
    timer = platform_.StartTimer(50, [&] {
        platform_.SetActive(true);
        platform_.StopTimer(timer);
    });
    draw->PlayMovie("intro.avi", 0, 0, 320, 240);
    // The movie is started first and then paused for the missing focus. The second run comes from
    // the timer, which gives the focus back.
    EXPECT_EQ(platform_.log, (std::vector<std::string>{"open intro.avi", "rect 0,0 640x480", "run", "pause", "run",
                                                       "stop", "rect 0,0 0x0"}));
}

TEST_F(MovieFixture, WithoutMoviesTheCallReturnsAtOnce) {
    draw->SetUseMovie(false);
    platform_.log.clear();
    draw->PlayMovie("intro.avi", 0, 0, 320, 240);
    EXPECT_TRUE(platform_.log.empty());
}

TEST(MovieNames, KnownCodesAreNamedOthersGiveTheGeneralText) {
    EXPECT_EQ(DirectShowResultName(0x80040240), "VFW_E_UNKNOWN_FILE_TYPE");
    EXPECT_EQ(DirectShowResultName(0x80040255), "VFW_E_NO_DECOMPRESSOR");
    EXPECT_EQ(DirectShowResultName(0x80041234), "Unspecified error");
    // 0 and 1 are both success codes, as the top bit of a result marks failure. A check for
    // anything but 0 would wrongly throw on 1.
    EXPECT_NO_THROW(CheckDirectShow(0));
    EXPECT_NO_THROW(CheckDirectShow(1));
    // 0x8007000E is the system's out-of-memory code and becomes the standard exception, not
    // EDirectShowError.
    EXPECT_THROW(CheckDirectShow(0x8007000E), std::bad_alloc);
}

TEST(HeadlessMovie, AMovieFilePlaysForItsOwnLengthOnTheVirtualClock) {
    // The clip is made with ffmpeg, so the test is skipped where that is not installed.
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg missing";
    testing_support::TempDir dir;
    const std::string movie = (dir / "clip.avi").string();
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -f lavfi -i testsrc=duration=0.5:size=64x48:rate=10 "
                           "-c:v mjpeg '" + movie + "'")
                              .c_str()),
              0);
    testing_support::HeadlessSession session;
    TForm form;
    TOrvaneDraw draw(&form);
    draw.Initialize();
    const uint64_t start = session.Platform().Milliseconds();
    draw.PlayMovie(movie, 0, 0, 64, 48);
    const uint64_t played = session.Platform().Milliseconds() - start;
    // The clip lasts 0.5 seconds, so at least 500 ms must pass on the session's clock. The room up
    // to 700 allows for the steps in which the player waits.
    EXPECT_GE(played, 500u);
    EXPECT_LT(played, 700u);
    EXPECT_EQ(session.Platform().TraceLines().back().rfind("movie 1 ", 0), 0u);
    EXPECT_THROW(draw.PlayMovie((dir / "none.avi").string(), 0, 0, 64, 48), EDirectShowError);
    const std::string text = (dir / "note.avi").string();
    // The name ends in .avi like the real clip, so the content has to decide. The error is the
    // unknown file type, not the one for a missing file.
    dir.Write("note.avi", "not a movie at all");
    EXPECT_EQ(
        testing_support::Raised<EDirectShowError>([&] { draw.PlayMovie(text, 0, 0, 64, 48); }),
        "DirectShow Error(VFW_E_UNKNOWN_FILE_TYPE)");
}
