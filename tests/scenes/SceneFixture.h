#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Canzovo.h"
#include "GR_System.h"
#include "GameContext.h"
#include "Headless.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "RuntimeData.h"
#include "SystemSkin.h"
#include "TestSupport.h"
#include "ZD_System.h"
#include "ZGD_System.h"

namespace testing_support {

// A scene run as the main loop runs it: the headless back end with the sound
// library, a game folder with the four interface sounds, the game context
// with the skin drawn by code, the input, and a screen board that presents
// (scenes fade). The scene number is the caller's.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture() {
        LoadCanzovo(TALMOR_BUILD_DIR);
        GameFolder = game.Path().string() + "/";
        for (const char* sound : {"Cursor", "Decision", "Cancel", "Buzzer"})
            game.Write(std::string("Sound/") + sound + ".wav", "");
        context.emplace();
        TZavSystem& db = *DbSystem;
        db.CursorSound.FileName = "Cursor";
        db.DecisionSound.FileName = "Decision";
        db.CancelSound.FileName = "Cancel";
        db.BuzzerSound.FileName = "Buzzer";
        system = ZavgSystem;
        PaintSkin(SystemGraphic->Sheet);
        input = MultiInput;
        draw->SetScreenMode(smWindow);
        draw->Initialize();
    }
    ~SceneFixture() override {
        context.reset();
        GameFolder.clear();
        UnloadCanzovo();
    }

    // One update of the scene with these buttons newly pressed, repeated and held.
    void Press(TZavScene& scene, uint16_t buttons) {
        input->Pressed = input->Repeated = input->Held = buttons;
        scene.Update();
        input->Pressed = input->Repeated = input->Held = 0;
    }
    void PressTimes(TZavScene& scene, uint16_t buttons, int times) {
        for (int i = 0; i < times; ++i)
            Press(scene, buttons);
    }
    // The interface sounds played since the last call, by name.
    std::vector<std::string> Sounds() { return session.SoundsPlayed(); }

    HeadlessSession session;
    TempDir game;
    std::optional<TZavGameContext> context;
    TZavgSystem* system = nullptr;
    TMultiInput* input = nullptr;
    TForm form;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, &form};
};

} // namespace testing_support
