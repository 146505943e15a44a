#pragma once

#include <array>
#include <cstdint>

#include "GameWindows.h"
#include "OrvaneSheet.h"
#include "SaveData.h"
#include "ZS_Base.h"

// One save slot of the save screen, 320 by 64: its label and, from the slot's
// save header, the leader's name, level and HP and the faces of the party.
// A slot whose file gives no save says so: empty, or unreadable when a file is
// there.
class TZavSaveFileWindow : public TZavWindow {
public:
    static constexpr int32_t kHeight = 64;
    static constexpr int kFaceSize = 48;

    TZavSaveFileWindow();

    // Reads the slot's header and draws the slot; an empty slot's label is
    // disabled for loading.
    void SetupSlot(int32_t slot, bool saveMode);
    // With the four faces.
    void Draw() override;

    int32_t SlotNumber = 0;
    // The faces of party members 1 to 4; transparent.
    std::array<TOrvaneSheet, TZavgSaveHeader::kMembers> SlotFaces;
    // The header's SaveTime; 0 for an empty or unreadable slot.
    double SlotSaveTime = 0;
    // A file is there but gives no save.
    bool SlotUnreadable = false;
};

// Scene 5: the fifteen save slots, three at a time, scrolling smoothly. In save
// mode the chosen slot is written; in load mode a filled slot is read and the
// game goes on in the field. The openers set SaveMode and FromMenu, then
// request the scene.
class TZavSaveFileScene : public TZavScene {
public:
    static constexpr uint8_t kLoad = 0;
    static constexpr uint8_t kSave = 1;
    static constexpr int32_t kSlots = TZavgSaveData::kSlotCount;
    // A slot window is this high; the list scrolls by 8 pixels a frame.
    static constexpr int32_t kSlotHeight = TZavSaveFileWindow::kHeight;
    static constexpr int32_t kScrollStep = 8;
    // The last first visible slot: slots 13 to 15 on screen.
    static constexpr int32_t kLastTopSlot = kSlots - 2;

    TZavSaveFileScene();
    void Reset() override;
    void Update() override;
    void Draw() override;

    uint8_t Started = 0;
    TZavHelpWindow HelpWindow;
    // Slot windows 1 to 15 at indexes 0 to 14.
    std::array<TZavSaveFileWindow, kSlots> SlotWindows;
    // Written by the openers: kSave or kLoad, and whether a save returns to the menu.
    uint8_t SaveMode = kLoad;
    uint8_t FromMenu = 0;
    // The first of the three visible slots (1 to 13) and the slot under the cursor.
    int32_t TopSlot = 1;
    int32_t SelectedSlot = 1;
    // Updates since the start: the scroll arrows show 20 and hide 20.
    int32_t ArrowBlink = 0;
    // Pixels the list has still to scroll, -64 to 64.
    int32_t SlotScroll = 0;

    TZavSaveFileWindow& Slot(int32_t slot) { return SlotWindows[slot - 1]; }

private:
    void Start();
    void Leave();
    void MoveCursor(int32_t step);
    void Choose();
};
