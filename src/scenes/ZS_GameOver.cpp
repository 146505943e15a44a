/*
 * Shows a still picture over a black screen: the first update loads it and fades it in, and a
 * decision or cancel press fades it out and resets the drawing.
 */
#include "ZS_GameOver.h"

#include "DataBaseObj.h"
#include "GR_System.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "ZD_System.h"

namespace {
constexpr TRect kScreen{0, 0, 320, 240};
}

TZavGameOverScene::TZavGameOverScene() { Reset(); }

void TZavGameOverScene::Reset() {
    TZavScene::Reset();
    Started = 0;
    GameOverPicture.FreePixels();
}

void TZavGameOverScene::Start() {
    GameOverPicture.SetSize(320, 240);
    LoadResourceImage(GameOverPicture, DbSystem->GameOverGraphicName, "GameOver");
    Started = 1;
    FadeIn(1); // 100 frames from black
}

void TZavGameOverScene::Update() {
    if (!Started) Start();
    if (MultiInput->Pressed & (ibDecision | ibCancel)) Leave();
}

void TZavGameOverScene::Leave() {
    // Fades before Reset, which frees the picture and stops Draw from painting by clearing
    // Started.
    FadeOut(1);
    Reset();
    OrvaneDraw->Reset();
}

void TZavGameOverScene::Draw() {
    if (!Started) return;
    TOrvaneBoard& board = *OrvaneDraw->Board;
    board.FillRect(kScreen, 0);
    board.Draw(0, 0, GameOverPicture, kScreen);
}
