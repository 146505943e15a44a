// Runs only with a display (the end-to-end tests start it under a virtual one).
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "ScreenShot.h"
#include "SdlPlatform.h"
#include "TestSupport.h"

TEST(SdlMovie, PlaysOverThePictureInItsRectangleUntilItEnds) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    testing_support::TempDir dir;
    const std::string movie = (dir / "red.avi").string();
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -f lavfi -i color=c=red:size=64x48:rate=10:duration=0.8 "
                           "-f lavfi -i sine=frequency=440:duration=0.8 -c:v mjpeg -c:a pcm_s16le '" +
                           movie + "'")
                              .c_str()),
              0);
    platform::SdlPlatform sdl;
    sdl.CreateMainWindow();
    sdl.SetWindowed(640, 480);
    std::vector<uint16_t> board(320 * 240, 0x001F); // blue
    for (int i = 0; i < 10; ++i) {
        sdl.PumpEvents();
        // A row is 640 bytes long: 320 pixels of 2 bytes.
        sdl.Present(board.data(), 320, 240, 640, Rect(0, 0, 640, 480));
    }
    auto player = sdl.CreateMoviePlayer();
    ASSERT_EQ(player->Open(movie), platform::kMovieOk);
    // Covers x 100 to 227 and y 100 to 195, so the probe at (160, 140) falls on the movie and the
    // one at (20, 20) outside it.
    player->SetRect(Bounds(100, 100, 128, 96));
    player->Run();
    EXPECT_EQ(player->WaitForEvent(300), platform::kMovieNoEvent);
    const std::string pixels = ScreenPixels();
    // A failed capture gives an empty string, so the test has to stop here before the bytes are
    // indexed.
    ASSERT_EQ(pixels.size(), 640u * 480u * 3u);
    const auto at = [&](int x, int y, int c) { return static_cast<uint8_t>(pixels[(y * 640 + x) * 3 + c]); };
    EXPECT_GT(at(160, 140, 0), 200); // the movie, red
    EXPECT_LT(at(160, 140, 2), 60);
    EXPECT_GT(at(20, 20, 2), 200); // the picture around it, blue
    int event = platform::kMovieNoEvent;
    // Ends at the first event of whatever kind or after 30 waits, so a movie that never reports
    // its end fails the check instead of looping on.
    for (int i = 0; i < 30 && event == platform::kMovieNoEvent; ++i) event = player->WaitForEvent(100);
    EXPECT_EQ(event, platform::kMovieComplete);
    player->Stop();
}
