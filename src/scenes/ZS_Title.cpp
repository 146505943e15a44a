/*
 * Shows the logos and the title picture, then waits for one of three commands. Start does the slow
 * work on the first Update, including the logos in their own blocking loop, and Leave undoes it,
 * so each return to the title runs Start again. FreshStart tells a first showing from a return and
 * decides on logos, fades and the cursor's first row.
 */
#include "ZS_Title.h"

#include <algorithm>

#include "Application.h"
#include "DataBaseObj.h"
#include "GR_System.h"
#include "GameDataUnit.h"
#include "GameScenes.h"
#include "Logos.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "SaveData.h"
#include "ZD_System.h"
#include "ZD_Vocabulary.h"
#include "ZGD_System.h"

namespace {
constexpr TRect kScreen{0, 0, 320, 240};

// Frame waits that draw nothing: the screen stays as it is.
void WaitUndrawnFrames(int count) {
    for (int i = 0; i < count; ++i) OrvaneDraw->WaitFrame();
}
} // namespace

TZavTitleScene::TZavTitleScene() { Reset(); }

void TZavTitleScene::Reset() {
    TZavScene::Reset();
    Started = 0;
    FreshStart = 1;
    TitlePicture.FreePixels();
    CommandWindow.Hide();
}

void TZavTitleScene::Start() {
    Started = 1;
    TitlePicture.SetSize(320, 240);
    // ShowLogos is cleared after the third logo, so a later Start does not show them again.
    if (FreshStart && ShowLogos) {
        for (int i = 0; i < 10; ++i) WaitFrame();
        for (int logo = 1; logo <= 3; ++logo) {
            TitlePicture.LoadFromXyzResource(LogoResource(logo), true);
            ShowLogo();
        }
        ShowLogos = 0;
    }
    HasSave = 0;
    // Stops at the first slot whose header has a save time; one save is enough to enable
    // "continue".
    for (int32_t slot = 1; slot <= TZavgSaveData::kSlotCount && !HasSave; ++slot) {
        ZavgSaveData->LoadSlotHeader(slot);
        HasSave = ZavgSaveHeader->SaveTime > 0;
    }
    LoadResourceImage(TitlePicture, DbSystem->TitleGraphicName, "Title");
    if (ShowTitle) ZavgSystem->PlayMusic(ZavgSystem->TitleMusic(), false);

    const TZavVocabulary& words = *DbVocabulary;
    const size_t longest =
        std::max({words.CmdNewGame.size(), words.CmdContinue.size(), words.CmdShutdown.size()});
    // Six pixels a byte plus a margin of 8 on both sides: a longest command of 8 bytes gives a
    // width of 64, placed at x 128.
    const int w = static_cast<int>(6 * longest + 16);
    if (ShowTitle && FreshStart) FadeIn(3);
    if (ShowTitle) CommandWindow.Setup(160 - w / 2, 148, w, 64, FreshStart != 0);
    else CommandWindow.Setup(160 - w / 2, 88, w, 64, false);
    CommandWindow.DrawText(8, 8, words.CmdNewGame, 0, true);
    // Colour 3 only greys the row; the cursor can still reach it, and Update answers with the
    // buzzer.
    CommandWindow.DrawText(8, 24, words.CmdContinue, HasSave ? 0 : 3, true);
    CommandWindow.DrawText(8, 40, words.CmdShutdown, 0, true);
    CommandWindow.SetActive(true);
    if (!FreshStart) CommandWindow.SetIndex(1);
    FadeIn(20);
}

void TZavTitleScene::ShowLogo() {
    FadeIn(10);
    OrvaneDraw->ResetClock();
    for (int i = 0; i < 20; ++i) WaitFrame();
    // The first 20 frames cannot be skipped; the next 60 end early while the decision key is held.
    for (int i = 0; i < 60; ++i) {
        // The main loop is not running: this loop reads the input itself.
        MultiInput->Update();
        if (MultiInput->Held & ibDecision) break;
        WaitFrame();
    }
    MultiInput->Flush();
    FadeOut(10);
}

void TZavTitleScene::Update() {
    if (!Started) Start();
    CommandWindow.Update();
    // Decisions are ignored until the window reports that it is open.
    if (!CommandWindow.IsOpen() || !(MultiInput->Pressed & ibDecision)) return;
    switch (CommandWindow.ItemIndex) {
    case 0: // new game
        ZavgSystem->PlaySound(ZavgSystem->DecisionSound());
        ZavgSystem->FadeOutMusic(800);
        // Leave clears Started, so Draw does nothing during the waits that follow and the screen
        // stays cleared.
        Leave();
        WaitUndrawnFrames(48);
        ZavgSystem->StopMusic();
        WaitUndrawnFrames(16);
        ZavgSystem->SceneRequest = snField;
        ZavgSaveData->NewGame();
        ZavFieldScene->FadeIn(3);
        break;
    case 1: // continue
        if (HasSave) {
            ZavgSystem->PlaySound(ZavgSystem->DecisionSound());
            Leave();
            ZavgSystem->SceneRequest = snSaveFile;
            ZavSaveFileScene->SaveMode = TZavSaveFileScene::kLoad;
        } else {
            ZavgSystem->PlaySound(ZavgSystem->BuzzerSound());
        }
        break;
    case 2: // shutdown
        ZavgSystem->PlaySound(ZavgSystem->DecisionSound());
        ZavgSystem->FadeOutMusic(400);
        FadeOut(4);
        if (Application && Application->MainForm()) Application->MainForm()->Close();
        break;
    default: break;
    }
}

void TZavTitleScene::Leave() {
    FadeOut(20);
    OrvaneDraw->Board->Clear();
    OrvaneDraw->Present();
    // Reset sets FreshStart to 1, so it has to be cleared after this call.
    Reset();
    // Coming back from the load screen shows the title at once, on "continue".
    FreshStart = 0;
}

void TZavTitleScene::Draw() {
    if (!Started) return;
    TOrvaneBoard& board = *OrvaneDraw->Board;
    board.FillRect(kScreen, SystemGraphic->BackgroundColor());
    // TitlePicture also holds the current logo, so it is drawn while logos run even when the title
    // is switched off.
    if (ShowLogos || ShowTitle) board.Draw(0, 0, TitlePicture, kScreen);
    CommandWindow.Draw();
}
