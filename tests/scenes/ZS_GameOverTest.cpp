/*
 * Runs the game over scene headless from black to the full picture and back, in a fixture that
 * writes the picture into a temporary game folder. A hook on the platform notes the board's
 * brightness at each present, so the fades can be checked frame by frame. The hook reads the
 * board, so it is set once the draw object is initialised.
 */
#include "ZS_GameOver.h"

#include <gtest/gtest.h>
#include <optional>

#include "Bitmap.h"
#include "GameObjects.h"
#include "Headless.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "OrvanePng.h"
#include "RuntimeData.h"
#include "TestSupport.h"
#include "ZD_System.h"

namespace {

// A 320 by 240 picture of one grey.
std::string GreyPicture() {
    TBitmap b;
    b.SetSize(320, 240, 8);
    b.Palette.assign(2, {});
    b.Palette[1] = {128, 128, 128, 0};
    std::fill(b.Pixels.begin(), b.Pixels.end(), uint8_t{1});
    std::string png;
    WritePng(b, png);
    return png;
}

struct GameOverFixture : ::testing::Test {
    testing_support::HeadlessSession session;
    testing_support::TempDir game;
    TForm form;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, &form};
    std::optional<TZavgGameObjects> objects;
    std::vector<int> brightness;

    GameOverFixture() {
        GameFolder = game.Path().string() + "/";
        game.Write("GameOver/End.png", GreyPicture());
        // Created only once GameFolder and the picture are in place; the destructor drops it
        // before the folder name is cleared.
        objects.emplace();
        DbSystem->GameOverGraphicName = "End";
        draw->SetScreenMode(smWindow);
        draw->Initialize();
        session.Platform().OnPresent = [this] { brightness.push_back(draw->Board->Brightness); };
    }
    ~GameOverFixture() override {
        objects.reset();
        GameFolder.clear();
    }
};

} // namespace

TEST_F(GameOverFixture, FadesInForAHundredFramesAndAKeyFadesBackToTheTitle) {
    TZavGameOverScene scene;
    draw->Board->Brightness = 0;
    scene.Update();
    EXPECT_EQ(session.Platform().Frame(), 100);
    EXPECT_EQ(brightness.front(), 1);
    EXPECT_EQ(draw->Board->Brightness, 100);
    // The picture is grey where it is drawn.
    EXPECT_EQ(session.Platform().LastPresented()[120 * 320 + 160], (16 << 11) | (32 << 5) | 16);

    MultiInput->Update();
    scene.Update(); // no key: nothing happens
    EXPECT_EQ(session.Platform().Frame(), 100);

    session.Platform().PressKey(vk::Escape);
    session.Platform().AdvanceClock(20);
    MultiInput->Update();
    // The whole fade out runs inside this one call, before the exception: 100 more frames take the
    // count to 200 and the brightness from 100 to 0.
    EXPECT_THROW(scene.Update(), EOrvaneDrawReset);
    EXPECT_EQ(session.Platform().Frame(), 200);
    EXPECT_EQ(draw->Board->Brightness, 0);
    EXPECT_FALSE(scene.Started);
}
