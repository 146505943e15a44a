/*
 * Runs a screen that lists switches or variables by page and edits them in place. The scene
 * updates its three windows, then hands the input to the one whose cursor is active: the page
 * list, the entries or the value editor. Decision moves inward and cancel moves back out, leaving
 * the scene from the page list. Both lists read the mode and page from the scene when they draw,
 * so code that changes either must refresh the windows that show it.
 */
#include "ZS_Debug.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "GR_System.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "ZD_Switch.h"
#include "ZD_Variable.h"
#include "ZGD_Map.h"
#include "ZGD_Monster.h"
#include "ZGD_System.h"

namespace {

constexpr TRect kScreen{0, 0, 320, 240};
constexpr int32_t kSwitchMode = 0, kVariableMode = 1;
// Ten pages of ten ids in a block of the left list.
constexpr int32_t kBlockIds = 100;
// The narrow space of the text renderer.
constexpr char kNarrowSpace = '\x01';

// Text past 63 characters is cut off, so patterns must stay short; names are appended outside.
template <class... Args> std::string Format(const char* pattern, Args... args) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// The last block of a mode with this many ids (block 0 for none).
int32_t LastBlock(int32_t count) { return (count - 1) / kBlockIds; }

TZavgSystem& System() { return *ZavgSystem; }

} // namespace

// ---------------------------------------------------------------- the page list

void TZavDebugLeftWindow::SetupPages() {
    Setup(0, 32, 96, 176, false);
    SetActive(true);
    // The page number holds both block and row: page 37 is row 7 of block 3.
    ItemIndex = scene_.CurrentPage() % TZavDebugScene::kPageSize;
    Refresh();
}

void TZavDebugLeftWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
    const int32_t block = scene_.CurrentPage() / TZavDebugScene::kPageSize;
    // Pages count from 0 and ids from 1: block 3, row 7 is page 37 and starts at id 371.
    const int32_t first = TZavDebugScene::kPageSize * (block * 10 + index) + 1;
    const std::string label = std::string(scene_.DebugListMode == kSwitchMode ? "S" : "V") +
                              kNarrowSpace + "[" + kNarrowSpace +
                              Format("%.4d-%.4d", first, first + 9) + kNarrowSpace + "]";
    DrawText(x, y, label, 0, false);
}

// ---------------------------------------------------------------- the entries

void TZavDebugRightWindow::SetupEntries() {
    Setup(96, 32, 224, 176, false);
    ItemIndex = std::clamp(scene_.DebugRightCursor, 0, ItemCount - 1);
    Refresh();
}

void TZavDebugRightWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
    const uint8_t mode = scene_.DebugListMode;
    const int32_t id = TZavDebugScene::kPageSize * scene_.CurrentPage() + index + 1;
    // The last page may be only partly filled; its rows past the count stay blank.
    if (id > scene_.Count(mode)) return;
    const TCatalogItem* entry = mode == kSwitchMode ? DbSwitch->TCatalog::FindById(id)
                                                    : DbVariable->TCatalog::FindById(id);
    DrawText(x, y, Format("%.4d:", id) + (entry ? entry->Name : ""), 0, false);
    if (mode == kSwitchMode) {
        // Both labels are 36 pixels wide.
        const std::string on = "[ ON ]", off = std::string("[") + kNarrowSpace + "OFF" + kNarrowSpace + "]";
        DrawText(x + 172, y, System().GetSwitch(id) ? on : off, 0, false);
    } else {
        DrawText(x + 160, y, Format("%8d", System().GetVariable(id)), 0, false);
    }
}

// ---------------------------------------------------------------- the value editor

void TZavDebugValueWindow::SetupValue(int32_t value) {
    Value = value;
    Columns = kCells;
    Setup(120, 104, 94, 32, false);
    ItemCount = kCells;
    // The cursor starts on the sixth digit, which is the units digit unless the value has more
    // than six.
    ItemIndex = kCells - 1;
    SetActive(true);
    Refresh();
}

TRect TZavDebugValueWindow::CursorRect(int32_t index) const {
    // Cells are 12 pixels apart and 12 wide, so they touch: cell 0 spans 4 to 16, cell 1 spans 16
    // to 28.
    const int32_t x = 8 + 12 * index;
    return {x - 4, 8, x + 8, 24};
}

std::string TZavDebugValueWindow::Text() const {
    // Widened first, because the absolute value of the lowest 32-bit number does not fit in 32
    // bits. A value of -42 reads "-000042".
    const int64_t value = Value;
    return (value < 0 ? "-" : "+") + Format("%.6lld", static_cast<long long>(value < 0 ? -value : value));
}

void TZavDebugValueWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
    const std::string text = Text();
    if (index < static_cast<int32_t>(text.size())) DrawText(x, y, text.substr(index, 1), 0, false);
}

void TZavDebugValueWindow::Update() {
    TZavWindow::Update();
    if (!IsShown()) return;
    const uint16_t keys = MultiInput->Repeated;
    if (!(keys & (ibUp | ibDown))) return;
    int64_t edited;
    if (ItemIndex == 0) {
        // Zero has no sign to flip and still shows a plus, so a digit must be set before the value
        // can turn negative.
        edited = -int64_t{Value};
    } else {
        std::string text = Text();
        const int digit = text[ItemIndex] - '0';
        // Adding 9 modulo 10 steps down without going below zero. Each digit wraps by itself with
        // no carry: up on the 9 of 000019 gives 000010. Down wins if both keys are set.
        text[ItemIndex] = static_cast<char>('0' + (keys & ibDown ? digit + 9 : digit + 1) % 10);
        // Digits past the sixth stay part of the value.
        edited = std::stoll(text.substr(1));
        // Taking -000001 down to zero loses the minus sign, since only the number is stored.
        if (text[0] == '-') edited = -edited;
    }
    // A stored value may lie anywhere in 32 bits; the edit stays there.
    Value = static_cast<int32_t>(std::clamp<int64_t>(edited, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
    System().PlaySound(System().CursorSound());
    Refresh();
    DrawCell(ItemIndex, true);
}

// ---------------------------------------------------------------- the scene

TZavDebugScene::TZavDebugScene() { Reset(); }

// The mode, the pages and the right cursor are left alone, which is what lets Start reopen at the
// same place. With Started at 0, Draw shows nothing until the next Update.
void TZavDebugScene::Reset() {
    TZavScene::Reset();
    Started = 0;
    LeftWindow.Hide();
    RightWindow.Hide();
}

int32_t TZavDebugScene::Count(int32_t mode) const {
    return mode == kSwitchMode ? DbSwitch->Count() : DbVariable->Count();
}

void TZavDebugScene::Start() {
    Started = 1;
    LeftWindow.SetupPages();
    RightWindow.SetupEntries();
}

void TZavDebugScene::Update() {
    if (!Started) Start();
    // The windows go first, so the handlers below read this frame's cursor rows.
    LeftWindow.Update();
    RightWindow.Update();
    ValueWindow.Update();
    // One handler at most runs in a frame, so the key press that opens a window is not taken again
    // by that window's handler.
    if (LeftWindow.CursorActive) UpdatePages();
    else if (RightWindow.CursorActive) UpdateEntries();
    else if (ValueWindow.CursorActive) UpdateValue();
}

void TZavDebugScene::UpdatePages() {
    TZavgSystem& system = System();
    const int32_t row = LeftWindow.ItemIndex;
    // This stays bound to the mode at entry. NextBlock and PreviousBlock may switch the mode, so
    // it must not stand for the current page after them.
    int32_t& page = DebugPage[DebugListMode];
    if (row != page % kPageSize) {
        // Keeps the block and replaces the row: page 37 with the cursor on row 2 becomes page 32.
        page = page / kPageSize * kPageSize + row;
        RightWindow.Refresh();
    }
    const uint16_t repeated = MultiInput->Repeated, pressed = MultiInput->Pressed;
    if (repeated & ibRight) {
        system.PlaySound(system.CursorSound());
        NextBlock();
    }
    if (repeated & ibLeft) {
        system.PlaySound(system.CursorSound());
        PreviousBlock();
    }
    if (pressed & ibDecision) {
        system.PlaySound(system.DecisionSound());
        LeftWindow.SetActive(false);
        RightWindow.SetActive(true);
    } else if (pressed & ibCancel) {
        system.PlaySound(system.CancelSound());
        Leave();
    }
}

void TZavDebugScene::NextBlock() {
    const int32_t row = LeftWindow.ItemIndex;
    int32_t& page = DebugPage[DebugListMode];
    // With 250 ids the last block is 2, so pages 0 to 19 step on within the mode and pages 20 to
    // 29 cross to the other one.
    if (page / kPageSize < LastBlock(Count(DebugListMode))) {
        page += kPageSize;
    } else {
        DebugListMode ^= 1;
        // Indexed anew because the reference above still points at the old mode's page. The other
        // mode opens in its first block on the same row.
        DebugPage[DebugListMode] = row;
    }
    LeftWindow.Refresh();
    RightWindow.Refresh();
}

void TZavDebugScene::PreviousBlock() {
    const int32_t row = LeftWindow.ItemIndex;
    int32_t& page = DebugPage[DebugListMode];
    if (page / kPageSize > 0) {
        page -= kPageSize;
    } else {
        DebugListMode ^= 1;
        // The row is kept even if the last block is shorter. With 250 ids and row 7 this is page
        // 27, ids 271 to 280, whose entries are blank and cannot be chosen.
        DebugPage[DebugListMode] = LastBlock(Count(DebugListMode)) * kPageSize + row;
    }
    LeftWindow.Refresh();
    RightWindow.Refresh();
}

void TZavDebugScene::UpdateEntries() {
    TZavgSystem& system = System();
    const int32_t id = kPageSize * CurrentPage() + RightWindow.ItemIndex + 1;
    const uint16_t pressed = MultiInput->Pressed;
    // Decision on a blank row does nothing, which keeps ids beyond the name table from being
    // written.
    if ((pressed & ibDecision) && id <= Count(DebugListMode)) {
        system.PlaySound(system.DecisionSound());
        if (DebugListMode == kSwitchMode) {
            system.SetSwitch(id, system.GetSwitch(id) == 0);
            RightWindow.Refresh();
        } else {
            RightWindow.SetActive(false);
            // The editor works on a copy; the variable changes only when UpdateValue takes the
            // decision key.
            ValueWindow.SetupValue(system.GetVariable(id));
        }
    } else if (pressed & ibCancel) {
        system.PlaySound(system.CancelSound());
        LeftWindow.SetActive(true);
        RightWindow.SetCursorVisible(false);
    }
}

void TZavDebugScene::UpdateValue() {
    TZavgSystem& system = System();
    const uint16_t pressed = MultiInput->Pressed;
    if (pressed & ibDecision) {
        system.PlaySound(system.DecisionSound());
        ValueWindow.Hide();
        // The editor opens only in variable mode and neither list moves while it is active, so
        // page and row still name the variable it was opened for.
        system.SetVariable(kPageSize * DebugPage[kVariableMode] + RightWindow.ItemIndex + 1,
                           ValueWindow.Value);
        RightWindow.Refresh();
        RightWindow.SetActive(true);
    } else if (pressed & ibCancel) {
        system.PlaySound(system.CancelSound());
        ValueWindow.Hide();
        RightWindow.SetActive(true);
    }
}

void TZavDebugScene::Leave() {
    // SetupEntries puts the cursor back on this row at the next visit.
    DebugRightCursor = RightWindow.ItemIndex;
    Reset();
    // A battle holds its enemies until it ends.
    ZavgSystem->SceneRequest = ZavgMonster->Count() > 0 ? snBattle : snField;
    // Switches and variables may have changed here, so the map's events choose their pages anew.
    ZavgMap->Events.RefreshPages();
}

void TZavDebugScene::Draw() {
    if (!Started) return;
    // The two lists fill only the band from y 32 to 208, so the rest needs a background. The
    // editor overlaps the entries and is drawn after them.
    OrvaneDraw->Board->FillRect(kScreen, SystemGraphic->BackgroundColor());
    LeftWindow.Draw();
    RightWindow.Draw();
    ValueWindow.Draw();
}
