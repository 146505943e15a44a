/*
 * Shows the save slots as a scrolling list and writes or loads the chosen one. The first update
 * after opening reads the slots' headers into their windows, picks the starting slot and fades in;
 * each update then moves the scroll on and takes keys once it rests. A window keeps its slot's
 * save time, which decides whether the slot can be loaded. Leaving clears Started but keeps
 * SaveMode and FromMenu, because they are still read afterwards to choose the next scene.
 */
#include "ZS_SaveFile.h"

#include <algorithm>
#include <cstdio>

#include "DataBaseObj.h"
#include "GR_System.h"
#include "GameScenes.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "ZD_Vocabulary.h"
#include "ZGD_Map.h"
#include "ZGD_System.h"

namespace {

// What an unreadable slot shows where the leader's name would stand.
constexpr const char* kUnreadableText = "(unreadable)";

std::string Formatted(const char* format, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Frame waits that draw nothing: the screen stays as it is.
void WaitUndrawnFrames(int count) {
    for (int i = 0; i < count; ++i) OrvaneDraw->WaitFrame();
}

} // namespace

// ---------------------------------------------------------------- a slot

TZavSaveFileWindow::TZavSaveFileWindow() {
    for (TOrvaneSheet& face : SlotFaces) {
        face.SetSize(kFaceSize, kFaceSize);
        face.Transparent = true;
    }
}

void TZavSaveFileWindow::SetupSlot(int32_t slot, bool saveMode) {
    const TZavVocabulary& words = *DbVocabulary;
    Setup(0, 0, 320, kHeight, false);
    ItemCount = 1;
    // The cursor covers the label only.
    CellWidth = static_cast<int32_t>(6 * words.TermFile.size() + 15);
    SlotNumber = slot;

    // One header object serves every slot and the next call refills it, so what is needed later is
    // copied and the rest drawn at once.
    ZavgSaveData->LoadSlotHeader(slot);
    const TZavgSaveHeader& header = *ZavgSaveHeader;
    SlotSaveTime = header.SaveTime;
    SlotUnreadable = SlotSaveTime <= 0 && ZavgSaveData->SlotFileExists(slot);

    DrawText(8, 8, words.TermFile + '\x01' + Formatted("%2d", slot),
             SlotSaveTime > 0 || saveMode ? 0 : 3, true);
    // Done before the early return: the windows are reused on each visit, and a slot without a
    // save must not show faces from an earlier one.
    for (TOrvaneSheet& face : SlotFaces) face.Clear();
    if (SlotUnreadable) DrawText(8, 24, kUnreadableText, 3, true);
    if (SlotSaveTime <= 0) return;

    DrawText(8, 24, header.LeaderName, 0, true);
    DrawText(8, 40, words.ShortLevel, 1, true);
    DrawText(20, 40, Formatted("%2d", header.LeaderLevel), 0, true);
    DrawText(50, 40, words.ShortHP, 1, true);
    DrawText(62, 40, Formatted("%3d", header.LeaderHP), 0, true);
    for (int32_t i = 0; i < TZavgSaveHeader::kMembers; ++i) {
        const std::string name = header.FaceName(i);
        if (name.empty()) continue;
        // Wrapping like the 32-bit original: a stored index is any number.
        const int64_t f = header.FaceIndex(i);
        // Four faces to a row: index 5 is column 1, row 1, cut from (48, 48).
        const TPoint cell{static_cast<int>(f % 4 * kFaceSize), static_cast<int>(f / 4 * kFaceSize)};
        try {
            LoadResourceImage(SlotFaces[i], name, "FaceSet", cell);
        } catch (const Exception&) {
            // A missing face leaves its place empty.
            SlotFaces[i].Clear();
        }
    }
}

void TZavSaveFileWindow::Draw() {
    TZavWindow::Draw();
    if (!IsShown()) return;
    // Faces of 48 pixels with 8 between them start at 96, 152, 208 and 264; the last ends at 312,
    // 8 short of the window's edge.
    for (int32_t i = 0; i < TZavgSaveHeader::kMembers; ++i)
        OrvaneDraw->Board->Draw(WindowX + 96 + 56 * i, WindowY + 8, SlotFaces[i],
                                SlotFaces[i].BoundsRect());
}

// ---------------------------------------------------------------- the scene

TZavSaveFileScene::TZavSaveFileScene() { Reset(); }

void TZavSaveFileScene::Reset() {
    TZavScene::Reset();
    Started = 0;
    HelpWindow.Hide();
    SaveMode = kLoad;
    FromMenu = 0;
    TopSlot = 1;
    SelectedSlot = 1;
    ArrowBlink = 0;
    SlotScroll = 0;
}

void TZavSaveFileScene::Start() {
    OrvaneDraw->Board->Clear();
    OrvaneDraw->Present();
    Started = 1;
    const TZavVocabulary& words = *DbVocabulary;
    HelpWindow.Setup(0, 0, 320, 32, false);
    HelpWindow.SetText(SaveMode == kSave ? words.SavePrompt : words.LoadPrompt);
    // Has to come before the search for the newest save, which compares the times read here.
    for (int32_t slot = 1; slot <= kSlots; ++slot) Slot(slot).SetupSlot(slot, SaveMode == kSave);

    if (SaveMode == kSave) {
        // A save made elsewhere may name a slot this screen does not have.
        SelectedSlot = std::clamp(ZavgSystem->LastSaveSlot, 1, kSlots);
    } else {
        // The newest save; of equal times the lower slot.
        SelectedSlot = 1;
        double newest = 0;
        for (int32_t slot = 1; slot <= kSlots; ++slot) {
            // With newest starting at 0, slots without a save are passed over, and slot 1 stays
            // selected if there is none at all.
            if (Slot(slot).SlotSaveTime <= newest) continue;
            newest = Slot(slot).SlotSaveTime;
            SelectedSlot = slot;
        }
    }
    // Puts the selected slot lowest of the three where it can: 7 gives 5, 15 gives 13, while 1 and
    // 2 give 1.
    TopSlot = std::max(1, SelectedSlot - 2);
    Slot(SelectedSlot).SetActive(true);
    ArrowBlink = 0;
    FadeIn(20);
}

void TZavSaveFileScene::Update() {
    if (!Started) Start();
    HelpWindow.Update();
    for (TZavSaveFileWindow& window : SlotWindows) window.Update();
    ArrowBlink += 1;
    // Moves toward 0 from either side without passing it; 64 pixels take eight updates, and the
    // eighth reads keys again.
    SlotScroll = SlotScroll < 0 ? std::min(0, SlotScroll + kScrollStep)
                                : std::max(0, SlotScroll - kScrollStep);
    // No key is read while the list scrolls.
    if (SlotScroll != 0) return;

    const uint16_t repeated = MultiInput->Repeated;
    if ((repeated & ibDown) && SelectedSlot < kSlots) {
        MoveCursor(1);
        // From slot 3 to 4 with TopSlot 1, 4 - 3 >= 1 holds: TopSlot becomes 2 and SlotScroll -64.
        // Draw then puts slot 4 at 64 * 2 + 40 + 64 = 232, where it already stood, and it glides
        // up to 168.
        if (SelectedSlot - 3 >= TopSlot) {
            TopSlot += 1;
            SlotScroll = -kSlotHeight;
        }
    }
    if ((repeated & ibUp) && SelectedSlot > 1) {
        MoveCursor(-1);
        if (SelectedSlot < TopSlot) {
            TopSlot -= 1;
            SlotScroll = kSlotHeight;
        }
    }

    if (MultiInput->Pressed & ibDecision) Choose();
    // Read again: leaving fades out, and a fade drops what was pressed.
    if (MultiInput->Pressed & ibCancel) {
        ZavgSystem->PlaySound(ZavgSystem->CancelSound());
        Leave();
        ZavgSystem->SceneRequest = SaveMode != kSave ? snTitle : FromMenu ? snMenu : snField;
    }
}

// The caller checks the ends of the list first, as Slot() indexes the array without a range check.
void TZavSaveFileScene::MoveCursor(int32_t step) {
    ZavgSystem->PlaySound(ZavgSystem->CursorSound());
    Slot(SelectedSlot).SetCursorVisible(false);
    SelectedSlot += step;
    Slot(SelectedSlot).SetActive(true);
}

void TZavSaveFileScene::Choose() {
    TZavgSystem& system = *ZavgSystem;
    if (SaveMode == kSave) {
        system.PlaySound(system.DecisionSound());
        // The counters are part of the save.
        const int32_t lastSlot = system.LastSaveSlot, saveCount = system.GameSaveCount;
        // Set before saving so that the file holds the new values; the old ones are kept for a
        // failed save.
        system.LastSaveSlot = SelectedSlot;
        system.GameSaveCount += 1;
        if (!ZavgSaveData->SaveSlot(SelectedSlot)) {
            // Not saved, so not counted; the failure has been said.
            system.LastSaveSlot = lastSlot;
            system.GameSaveCount = saveCount;
        }
        Leave();
        system.SceneRequest = FromMenu ? snMenu : snField;
        return;
    }
    if (Slot(SelectedSlot).SlotSaveTime <= 0) {
        system.PlaySound(system.BuzzerSound());
        return;
    }
    system.PlaySound(system.DecisionSound());
    system.FadeOutMusic(800);
    Leave();
    // The music fade gets these frames on the cleared screen before the stop cuts it off.
    WaitUndrawnFrames(48);
    system.StopMusic();
    WaitUndrawnFrames(16);
    ZavgSaveData->LoadSlot(SelectedSlot);
    system.SceneRequest = snField;
    // The saved music goes on at once.
    system.CurrentMusic.FadeIn = 0;
    system.PlayMusic(system.CurrentMusic, true);
    ZavgMap->Events.RefreshPages();
    ZavFieldScene->FadeIn(3);
}

void TZavSaveFileScene::Leave() {
    FadeOut(20);
    OrvaneDraw->Board->Clear();
    OrvaneDraw->Present();
    Started = 0;
    HelpWindow.Hide();
    ArrowBlink = 0;
    SlotScroll = 0;
}

void TZavSaveFileScene::Draw() {
    if (!Started) return;
    for (int32_t slot = 1; slot <= kSlots; ++slot) {
        TZavSaveFileWindow& window = Slot(slot);
        window.WindowY = kSlotHeight * (slot - TopSlot) + 40 - SlotScroll;
        window.Draw();
    }
    HelpWindow.Draw();
    TOrvaneBoard& board = *OrvaneDraw->Board;
    const uint32_t background = SystemGraphic->BackgroundColor();
    // Painted after the slots, which reach past 40 and 232 while scrolling. The help window covers
    // the top 32 pixels, these bands the strips beside the list, and the arrows go on top.
    board.FillRect({0, 32, 320, 40}, background);
    board.FillRect({0, 232, 320, 240}, background);
    // Counts 20 to 39 give 1 and hide the arrows; at 40 they return.
    if (ArrowBlink / 20 % 2 != 0) return;
    if (TopSlot > 1) SystemGraphic->DrawUpArrow(152, 32);
    if (TopSlot < kLastTopSlot) SystemGraphic->DrawDownArrow(152, 232);
}
