// Runs only with a display (the end-to-end tests start it under a virtual one).
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "ScreenShot.h"
#include "SdlPlatform.h"

TEST(SdlPresent, TheBoardIsScaledByNearestPixelWithoutSmoothing) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    platform::SdlPlatform sdl;
    sdl.CreateMainWindow();
    sdl.SetWindowed(640, 480);
    // A one-pixel checkerboard of white and black, with a red column every 8 pixels:
    // any smoothing would grey it.
    std::vector<uint16_t> board(320 * 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            board[y * 320 + x] = x % 8 == 0 ? 0xF800 : ((x + y) & 1) ? 0xFFFF : 0x0000;
    for (int i = 0; i < 20; ++i) {
        sdl.PumpEvents();
        sdl.Present(board.data(), 320, 240, 640, Rect(0, 0, 640, 480));
        sdl.Sleep(20);
    }
    const std::string pixels = ScreenPixels();
    ASSERT_EQ(pixels.size(), 640u * 480u * 3u);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint16_t source = board[(y / 2) * 320 + x / 2];
            const uint8_t expected[3] = {static_cast<uint8_t>(source & 0xF800 ? 255 : 0),
                                         static_cast<uint8_t>(source & 0x07E0 ? 255 : 0),
                                         static_cast<uint8_t>(source & 0x001F ? 255 : 0)};
            // The renderer widens 5 and 6 bits its own way (63 may become 254);
            // smoothing would give greys far from either end.
            for (int c = 0; c < 3; ++c)
                wrong += std::abs(static_cast<uint8_t>(pixels[(y * 640 + x) * 3 + c]) - expected[c]) > 3;
        }
    EXPECT_EQ(wrong, 0);
}
