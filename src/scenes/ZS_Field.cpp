#include "ZS_Field.h"

#include "Canzovo.h"
#include "GameWindows.h"
#include "OrvaneDraw.h"
#include "ZGD_CmnEvent.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Picture.h"
#include "ZGD_Screen.h"
#include "ZGD_System.h"

namespace {

// An erase of this number keeps the picture on screen while the party moves.
constexpr uint8_t kKeepPicture = 20;
// The inn waits this many frames at most for its tune to end.
constexpr int kInnMusicFrames = 600;

bool ScreenLit() {
    return OrvaneDraw->Board->Brightness > 0;
}

} // namespace

void TZavFieldScene::Reset() {
    TZavScene::Reset();
    Started = 0;
    TeleportPending = 0;
    TeleportMap = 0;
    TeleportX = 0;
    TeleportY = 0;
    ForceDraw = 0;
}

void TZavFieldScene::SetTeleport(int32_t mapId, int32_t x, int32_t y) {
    TeleportPending = 1;
    TeleportMap = mapId;
    TeleportX = x;
    TeleportY = y;
}

void TZavFieldScene::DoTeleport() {
    // Stepping off a vehicle finishes first; the teleport stays noted.
    if (!TeleportPending || ZavgParty->Leaving) return;
    ZavMessageWindow->Close();
    const bool lit = ScreenLit();
    const uint8_t erase = ZavgSystem->TeleportEraseTransition();
    if (lit && erase != kKeepPicture) {
        ZavgParty->ResetAnimation();
        EraseScreen(erase);
    }
    while (TeleportPending) {
        TeleportPending = 0;
        const bool otherMap = TeleportMap != ZavgParty->MapId;
        ZavgParty->SetPosition(TeleportMap, TeleportX, TeleportY);
        if (otherMap) {
            ZavgScreen->SetFlash(0, 0, 0, 0, 0);
            ZavgPicture->EraseAll();
            ZavgScreen->AnimationRunning = 0;
        }
        if (!ScreenLit()) ZavgParty->ResetAnimation();
        RefreshEvents();
        OrvaneDraw->ProcessMessages();
    }
    if (lit) ShowScreen(ZavgSystem->TeleportShowTransition());
}

void TZavFieldScene::RefreshEvents() {
    TZavgEvent& events = ZavgMap->Events;
    for (int32_t i = 0; i < events.Count(); ++i)
        events.ByIndex(i).Updated = 0;
    for (int32_t i = 0; i < ZavgCommonEvent->Count(); ++i)
        ZavgCommonEvent->ByIndex(i).RunParallel();
    for (int32_t i = 0; i < events.Count(); ++i)
        events.ByIndex(i).Update();
}

void TZavFieldScene::Inn() {
    TZavMusic kept;
    kept.Assign(ZavgSystem->CurrentMusic);
    ZavgSystem->FadeOutMusic(800);
    ZavMessageWindow->Close();
    ZavgParty->ResetAnimation();
    FadeOut(3);
    ZavgSystem->PlayMusic(ZavgSystem->InnMusic(), false);
    // The party record's members recover here; it holds none yet.
    for (int frame = 0; frame < kInnMusicFrames; ++frame) {
        OrvaneDraw->Present();
        OrvaneDraw->WaitFrame();
        if (!CanzovoGetMusicPlaying() || CanzovoGetMusicLooping()) break;
    }
    ZavgSystem->PlayMusic(kept, false);
    FadeIn(3);
}

void TZavFieldScene::AllDeadCheck() {
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    if (party.MemberCount() == 0) return;
    for (int32_t i = 0; i < party.MemberCount(); ++i)
        if (party.Member(i)->IsAlive()) return;
    if (ZavgSystem->SceneRequest == snField) {
        // The close plays out; the field's own update runs here once it exists.
        ZavMessageWindow->Close();
        while (ZavMessageWindow->IsShown()) {
            ZavMessageWindow->Update();
            WaitFrame();
        }
    }
    ZavgSystem->PlayMusic(ZavgSystem->GameOverMusic(), false);
    ZavgSystem->SceneRequest = snGameOver;
    FadeOut(3);
}
