/*
 * Runs the map screen. Update moves everything on the map forward by one frame, carries out a
 * teleport noted by SetTeleport, and then reacts to a request for another scene. Draw collects the
 * visible tiles into a grid and paints them in two passes, with characters between the ground and
 * the star tiles that cover them. The battle start, the inn and the game over are sequences that
 * do their own fading or waiting before they return. Started marks whether the field has faded in
 * since it was last entered.
 */
#include "ZS_Field.h"

#include <algorithm>
#include <vector>

#include "Canzovo.h"
#include "GR_ChipSet.h"
#include "GR_System.h"
#include "GameDataUnit.h"
#include "GameScenes.h"
#include "GameWindows.h"
#include "Keys.h"
#include "OrvaneDraw.h"
#include "Platform.h"
#include "ZD_ChipSet.h"
#include "ZD_Map.h"
#include "ZGD_CmnEvent.h"
#include "ZGD_Map.h"
#include "ZGD_Panorama.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Picture.h"
#include "ZGD_Player.h"
#include "ZGD_Screen.h"
#include "ZGD_Scripter.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"

namespace {

// An erase of this number keeps the picture on screen while the party moves.
constexpr uint8_t kKeepPicture = 20;
// The inn waits this many frames at most for its tune to end.
constexpr int kInnMusicFrames = 600;
// The field fades by 10 a frame, the inn's darkness by 3.
constexpr double kFieldFade = 10;
// AllDeadCheck uses this slower fade as well, on the way to the game over scene.
constexpr double kInnFade = 3;
// The message window's last closing frame.
constexpr int32_t kLastClosingFrame = 7;
// Teleports that the events of the new maps ask for on the way, performed in
// one call at most: a map whose event sends the party back at once would
// otherwise hold the game in the loop; the rest waits for the next frame.
constexpr int kTeleportPasses = 64;

bool ScreenLit() {
    return OrvaneDraw->Board->Brightness > 0;
}

// Every character of the map: the events, the party, then the vehicles on its map.
template <class Each> void ForEachCharacter(Each each) {
    const TZavgMap& map = *ZavgMap;
    // The count is asked again each time: an update may change the map.
    for (int32_t i = 0; i < map.CharacterCount(); ++i)
        if (TZavgCharacter* character = map.CharacterAt(i)) each(*character);
}

void RunParallelCommonEvents() {
    TZavgCommonEvent& common = *ZavgCommonEvent;
    for (int32_t i = 0; i < common.Count(); ++i) common.ByIndex(i).RunParallel();
}

// An empty party also gives false, so AllDeadCheck tests for that case separately.
bool AnyMemberAlive() {
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    for (int32_t i = 0; i < party.MemberCount(); ++i)
        if (const TZavgPlayerItem* member = party.Member(i); member && member->IsAlive()) return true;
    return false;
}

// Rows that an open opaque message window hides are not drawn in the ground pass.
bool RowHidden(int y, int32_t position) {
    // Each position covers a band 80 pixels high, and y is the top of a 16-pixel row. A row is
    // left out only if it lies wholly inside the band on screen: for position 0, a top of 64 ends
    // at 80 and is hidden, while one of 70 is still drawn.
    switch (position) {
    case 0: return y <= 64;
    case 1: return y >= 80 && y <= 144;
    case 2: return y >= 160;
    default: return false;
    }
}

} // namespace

// A teleport that was noted but not yet performed is dropped, and the next Update fades in again.
void TZavFieldScene::Reset() {
    TZavScene::Reset();
    Started = 0;
    TeleportPending = 0;
    TeleportMap = 0;
    TeleportX = 0;
    TeleportY = 0;
    ForceDraw = 0;
}

// ---------------------------------------------------------------- a frame

void TZavFieldScene::Update() {
    if (!Started) {
        FadeIn(kFieldFade);
        Started = 1;
    }
    TZavMessageWindow& window = *ZavMessageWindow;
    if (window.Closing > 0) window.WindowWasOpen = false;
    // The flags are cleared in a pass of their own, so one that is set while the events and
    // characters run is not wiped by a later turn of the same loop.
    ForEachCharacter([](TZavgCharacter& character) { character.Updated = 0; });
    RunParallelCommonEvents();
    ForEachCharacter([](TZavgCharacter& character) { character.Update(); });
    window.Update();
    ZavgPartyInfo->TickTimer();
    ZavgScreen->Update();
    ZavgPicture->UpdateAll();
    ZavgScripter->UpdateMapInterpreter();
    ZavgPanorama->AutoScroll();
    // Comes after the events and scripts, so a teleport they note is performed in the same frame,
    // before the scene request is looked at.
    DoTeleport();
    if (window.Closing == kLastClosingFrame) ForceDraw = 1;
    if (ZavgSystem->SceneRequest != snField) {
        // Clearing Started along with the fade makes the field fade in when it is entered again.
        FadeOut(kFieldFade);
        Started = 0;
    } else if (IsTestPlay && platform::Get().KeyHeld(vk::F9)) {
        // Reached only while no other scene is requested, so the debugger cannot replace a battle
        // or another pending scene. This path leaves Started set and does not fade.
        ZavgSystem->SceneRequest = snDebug;
    }
}

// Characters that sort lower are drawn first and end up underneath. On the same priority and
// screen line the party comes last and so stands on top of the others; the remaining ties go from
// left to right.
int TZavFieldScene::CompareDrawOrder(const TZavgCharacter& a, const TZavgCharacter& b) {
    if (a.Priority != b.Priority) return a.Priority < b.Priority ? -1 : 1;
    const int32_t ay = a.ScreenY(), by = b.ScreenY();
    if (ay != by) return ay < by ? -1 : 1;
    const bool aParty = &a == static_cast<const TZavgCharacter*>(ZavgParty);
    const bool bParty = &b == static_cast<const TZavgCharacter*>(ZavgParty);
    if (aParty != bParty) return aParty ? 1 : -1;
    const int32_t ax = a.ScreenX(), bx = b.ScreenX();
    if (ax != bx) return ax < bx ? -1 : 1;
    return 0;
}

// ---------------------------------------------------------------- drawing

void TZavFieldScene::Draw() {
    ForceDraw = 0;
    TZavgMap& map = *ZavgMap;
    TZavgScreen& screen = *ZavgScreen;
    TOrvaneBoard& board = *OrvaneDraw->Board;

    // One list for each layer. An event with any priority other than 0, 1 or 2 joins none and is
    // not drawn.
    std::vector<TZavgCharacter*> below, same, above;
    for (int32_t i = 0; i < map.Events.Count(); ++i) {
        TZavgEventItem& event = map.Events.ByIndex(i);
        if (!event.IsOnScreen()) continue;
        if (event.Priority == 0) below.push_back(&event);
        else if (event.Priority == 1) same.push_back(&event);
        else if (event.Priority == 2) above.push_back(&event);
    }
    same.push_back(ZavgParty);
    for (TZavgShip* vehicle : {ZavgBoat.operator TZavgShip*(), ZavgShip.operator TZavgShip*()})
        if (vehicle->IsOnScreen()) same.push_back(vehicle);
    TZavgShip& airship = *ZavgAirship;
    const bool airshipShown = airship.IsOnScreen();
    // A landed airship is sorted among the characters on the ground; a flying one is drawn later,
    // above even the top layer.
    if (airshipShown && !airship.Flying) same.push_back(&airship);
    const auto byDrawOrder = [](const TZavgCharacter* a, const TZavgCharacter* b) {
        return CompareDrawOrder(*a, *b) < 0;
    };
    for (auto* list : {&below, &same, &above}) std::sort(list->begin(), list->end(), byDrawOrder);

    board.Clear();

    // The view, shaken; divisions truncate toward zero and remainders keep the
    // dividend's sign, so a slightly negative view shifts the tiles right.
    const int32_t a = map.ViewX - 16 * screen.ShakeOffsetX;
    const int32_t b = map.ViewY - 16 * screen.ShakeOffsetY;
    // The view counts 16 units to a pixel and 256 to a tile. A view of 1000 is tile 3 with an
    // offset of 14 pixels, since 3 * 16 + 14 = 62 = 1000 / 16.
    const int32_t tx = a / 256, ty = b / 256;
    const int ox = (a / 16) % 16, oy = (b / 16) % 16;
    const TZavChipSetItem* chipSet = map.ChipSetRecord;
    for (int i = 0; i < kGridRows; ++i)
        for (int j = 0; j < kGridColumns; ++j) {
            TCell& cell = grid_[static_cast<size_t>(i * kGridColumns + j)];
            // The grid begins one tile left of and above the view. With an offset of -5, column 0
            // is drawn at x -11 and fills the gap that the shift to the right opens. DrawGround
            // and DrawStars subtract the same 1.
            cell.Lower = map.LowerTileAt(tx + j - 1, ty + i - 1);
            cell.Upper = map.UpperTileAt(tx + j - 1, ty + i - 1);
            // Without a chip set record no tile counts as a star, so all tiles go to the ground
            // pass.
            cell.StarLower = cell.Lower >= 0 && chipSet &&
                             (chipSet->LowerPassageOfTile(cell.Lower) & pfAbove);
            cell.StarUpper = cell.Lower >= 0 && cell.Upper >= 0 && chipSet &&
                             (chipSet->UpperPassageOfTile(cell.Upper) & pfAbove);
        }

    TZavChipSetGraphic& chips = map.ChipSetGraphic();
    const int tintRed = screen.TintRed(), tintGreen = screen.TintGreen(),
              tintBlue = screen.TintBlue(), tintGray = screen.TintGray();
    // Both sheets get the tint and flash before the first cell of this frame is drawn.
    screen.ApplyToneAndFlash(chips.Sheet.Tone2, tintRed, tintGreen, tintBlue, tintGray);
    screen.ApplyToneAndFlash(ZavgPanorama->Sheet.Tone2, tintRed, tintGreen, tintBlue, tintGray);

    DrawGround(ox, oy);
    for (TZavgCharacter* character : below) character->Draw();
    for (int i = -1; i <= 16; ++i) {
        const int top = 16 * i - oy;
        for (TZavgCharacter* character : same) {
            const int32_t y = character->ScreenY();
            if (top < y && y <= top + 16) character->Draw();
        }
    }
    DrawStars(ox, oy);
    for (TZavgCharacter* character : above) character->Draw();
    if (airshipShown && airship.Flying) airship.Draw();

    // From here on, each thing drawn covers the earlier ones: weather, animation, pictures, the
    // message window and last the timer.
    screen.DrawWeather(board);
    screen.DrawAnimation(board);
    ZavgPicture->DrawAll(board);
    TZavMessageWindow& window = *ZavMessageWindow;
    window.Draw();
    const auto& timer = ZavgPartyInfo->PartyTimer;
    if (timer.Visible) {
        // Position 0 puts the message window at the top, so the timer moves to the bottom. The
        // position counts even while no window is open.
        if (window.MessagePosition == 0) SystemGraphic->DrawTimer(4, 220, timer.Frames);
        else SystemGraphic->DrawTimer(4, 4, timer.Frames);
    }
}

void TZavFieldScene::DrawGround(int ox, int oy) {
    const TZavMessageWindow& window = *ZavMessageWindow;
    const bool windowHides = window.IsOpenOpaque();
    TZavChipSetGraphic& chips = ZavgMap->ChipSetGraphic();
    TZavgPanorama& panorama = *ZavgPanorama;
    const TZavgScreen& screen = *ZavgScreen;
    TOrvaneBoard& board = *OrvaneDraw->Board;
    const int32_t counter = ZavgSystem->FrameCounter;
    for (int i = 0; i < kGridRows; ++i) {
        const int y = 16 * (i - 1) - oy;
        if (windowHides && RowHidden(y, window.MessagePosition)) continue;
        for (int j = 0; j < kGridColumns; ++j) {
            const TCell& cell = grid_[static_cast<size_t>(i * kGridColumns + j)];
            // A negative lower tile leaves the whole cell empty, its upper tile included;
            // DrawStars skips it in the same way.
            if (cell.Lower < 0) continue;
            const int x = 16 * (j - 1) - ox;
            // The panorama is drawn only where it can show through. Under an opaque lower tile
            // that is also a star, neither is drawn here, and DrawStars fills the cell later.
            if (!chips.IsLowerTileOpaque(cell.Lower))
                panorama.DrawCell(board, x, y, screen.ShakeOffsetX, screen.ShakeOffsetY);
            if (!cell.StarLower) chips.DrawCell(board, x, y, 16, cell.Lower, counter);
            if (cell.Upper >= 0 && !cell.StarUpper) chips.DrawCell(board, x, y, 16, cell.Upper, counter);
        }
    }
}

// Paints the tiles that DrawGround left out, at the same positions, so the two formulas for x and
// y must stay alike. Rows behind the message window are not skipped here.
void TZavFieldScene::DrawStars(int ox, int oy) {
    TZavChipSetGraphic& chips = ZavgMap->ChipSetGraphic();
    TOrvaneBoard& board = *OrvaneDraw->Board;
    const int32_t counter = ZavgSystem->FrameCounter;
    for (int i = 0; i < kGridRows; ++i)
        for (int j = 0; j < kGridColumns; ++j) {
            const TCell& cell = grid_[static_cast<size_t>(i * kGridColumns + j)];
            if (cell.Lower < 0) continue;
            const int x = 16 * (j - 1) - ox, y = 16 * (i - 1) - oy;
            if (cell.StarLower) chips.DrawCell(board, x, y, 16, cell.Lower, counter);
            if (cell.Upper >= 0 && cell.StarUpper) chips.DrawCell(board, x, y, 16, cell.Upper, counter);
        }
}

// ---------------------------------------------------------------- sequences

void TZavFieldScene::BattleStart() {
    TZavgSystem& system = *ZavgSystem;
    ZavMessageWindow->Close();
    if (system.TeleportEraseTransition() != kKeepPicture) ZavgParty->ResetAnimation();
    WaitFrame();
    // Must come before the battle music starts, or the field's tune would no longer be the current
    // one.
    system.MusicBeforeBattle.Assign(system.CurrentMusic);
    CanzovoStopSound();
    system.PlaySound(system.BattleStartSound());
    system.PlayMusic(system.BattleMusic(), false);
    system.FaceSettings.FileName.clear();
    system.RebuildFaceSheet();
    // Read before the erase below, which may itself darken the screen. On a screen that is already
    // black the flash is left out, and the battle scene is told so.
    const bool black = !ScreenLit();
    ZavBattleScene->StartedOnBlackScreen = black ? 1 : 0;
    if (!black) Flash();
    EraseScreen(system.BattleStartEraseTransition());
    system.SceneRequest = snBattle;
}

void TZavFieldScene::Inn() {
    TZavgSystem& system = *ZavgSystem;
    TZavMusic kept;
    // A copy of the field's music, taken before the fade and the inn's tune replace it, so that it
    // can be played again at the end.
    kept.Assign(system.CurrentMusic);
    system.FadeOutMusic(800);
    ZavMessageWindow->Close();
    ZavgParty->ResetAnimation();
    FadeOut(kInnFade);
    system.PlayMusic(system.InnMusic(), false);
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    // The party is healed while the screen is dark; empty member slots are skipped.
    for (int32_t i = 0; i < party.MemberCount(); ++i)
        if (TZavgPlayerItem* member = party.Member(i)) member->FullRecovery();
    // Only presents frames, so the map stands still meanwhile. The test comes after the wait, so
    // at least one frame passes, and a tune reported as looping is not waited for, since it would
    // not end by itself.
    for (int frame = 0; frame < kInnMusicFrames; ++frame) {
        OrvaneDraw->Present();
        OrvaneDraw->WaitFrame();
        if (!CanzovoGetMusicPlaying() || CanzovoGetMusicLooping()) break;
    }
    system.PlayMusic(kept, false);
    FadeIn(kInnFade);
}

void TZavFieldScene::AllDeadCheck() {
    // A party with no members is not a defeat.
    if (ZavgPartyInfo->MemberCount() == 0 || AnyMemberAlive()) return;
    TZavgSystem& system = *ZavgSystem;
    // If another scene is already requested, the window is not waited for and the game over simply
    // replaces that request.
    if (system.SceneRequest == snField) {
        TZavMessageWindow& window = *ZavMessageWindow;
        window.Close();
        // The close animation plays out with the map alive.
        while (window.IsShown()) {
            // These are full field updates, so events go on running. The game over is requested
            // only after the loop; if it were set before, each Update here would fade the screen
            // out and clear Started.
            Update();
            WaitFrame();
        }
    }
    system.PlayMusic(system.GameOverMusic(), false);
    system.SceneRequest = snGameOver;
    FadeOut(kInnFade);
}

// Only notes the target, so that the caller can finish its frame on the old map. A second call
// before DoTeleport replaces the first.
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
    // Remembers whether the screen was lit before the erase. If it was already dark, it stays dark
    // after the teleport and no show transition runs.
    const bool lit = ScreenLit();
    const uint8_t erase = ZavgSystem->TeleportEraseTransition();
    if (lit && erase != kKeepPicture) {
        ZavgParty->ResetAnimation();
        EraseScreen(erase);
    }
    for (int pass = 0; TeleportPending && pass < kTeleportPasses; ++pass) {
        // Cleared before the move, so that a teleport asked for by the new map's events sets it
        // again and gets a pass of its own. Clearing it afterwards would lose that request.
        TeleportPending = 0;
        // Compared before SetPosition moves the party. The flash, the pictures and a running
        // animation are dropped only on a change of map; a jump within the same map keeps them.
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
    // Shown once, after the last pass, so maps that were only passed through get no transition. A
    // request left over after 64 passes is still noted for the next call.
    if (lit) ShowScreen(ZavgSystem->TeleportShowTransition());
}

// A smaller version of the frame for a map just entered: only common events and map events run,
// while the party, vehicles, timer and message window stand still. What runs here may call for
// another teleport, which the loop in DoTeleport then picks up.
void TZavFieldScene::RefreshEvents() {
    TZavgEvent& events = ZavgMap->Events;
    for (int32_t i = 0; i < events.Count(); ++i) events.ByIndex(i).Updated = 0;
    RunParallelCommonEvents();
    for (int32_t i = 0; i < events.Count(); ++i) events.ByIndex(i).Update();
}
