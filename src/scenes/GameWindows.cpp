#include "GameWindows.h"

#include <algorithm>
#include <cstring>

#include "GR_System.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "ZGD_System.h"

namespace {

// Item rows are 16 pixels high and the ring's rows start 8 pixels down.
constexpr int32_t kRowHeight = 16;
constexpr int32_t kRingTop = 8;
// A scroll moves 4 pixels an update: a row takes 4 updates.
constexpr int32_t kScrollStep = 4;
// The cursor's picture changes every 10 frames, the arrows' every 20.
constexpr int32_t kCursorPhaseFrames = 10;
constexpr int32_t kArrowPhaseFrames = 20;

// Every pixel of a sheet of the same size, index 0 included.
void CopyPixels(TOrvaneSheet& target, const TOrvaneSheet& source) {
    for (int y = 0; y < source.GetHeight(); ++y)
        std::memcpy(target.RowPointer(y), source.RowPointer(y),
                    static_cast<size_t>(source.GetWidth()));
}

} // namespace

// ---------------------------------------------------------------- the window base

TZavWindow::TZavWindow() = default;

TRect TZavWindow::CursorRect(int32_t index) const {
    const int32_t row = index / Columns, column = index % Columns;
    const int32_t left = column * ColumnWidth + ContentLeft - 4;
    const int32_t top = (row - TopRow) * RowHeight + ContentTop;
    return {left, top, left + CellWidth + 8, top + CellHeight};
}

TRect TZavWindow::ItemRect(int32_t index) const {
    const int32_t row = index / Columns, column = index % Columns;
    const int32_t left = column * ColumnWidth + ContentLeft - 4;
    const int32_t top = row % (VisibleRows + 1) * RowHeight + ContentTop;
    return {left, top, left + CellWidth + 8, top + CellHeight};
}

void TZavWindow::DrawItemInRing(int32_t index) {
    if (!HasItem(index)) return;
    const TRect place = ItemRect(index);
    DrawItem(place.Left + 4, place.Top, index);
}

void TZavWindow::ScrollDown() {
    for (int32_t c = 0; c < Columns; ++c) {
        const int32_t index = (TopRow + VisibleRows) * Columns + c;
        ContentsSheet.FillRect(ItemRect(index), 0);
        DrawItemInRing(index);
    }
    TopRow += 1;
    ScrollOffset = -kRowHeight;
}

void TZavWindow::ScrollUp() {
    for (int32_t c = 0; c < Columns; ++c) {
        const int32_t index = (TopRow - 1) * Columns + c;
        ContentsSheet.FillRect(ItemRect(index), 0);
        DrawItemInRing(index);
    }
    TopRow -= 1;
    ScrollOffset = kRowHeight;
}

void TZavWindow::MoveCursor() {
    // An empty list has nothing to move over (and nothing to wrap by).
    if (ItemCount <= 0) return;
    const uint16_t keys = MultiInput->Repeated;
    if (Columns == 1) {
        if (ItemCount <= VisibleRows) {
            // All items fit: the cursor wraps.
            if (keys & ibDown) ItemIndex = (ItemIndex + 1) % ItemCount;
            if (keys & ibUp) ItemIndex = (ItemIndex + ItemCount - 1) % ItemCount;
        } else {
            if (keys & ibDown) ItemIndex = std::min(ItemCount - 1, ItemIndex + 1);
            if (keys & ibUp) ItemIndex = std::max(0, ItemIndex - 1);
        }
    } else {
        if ((keys & ibDown) && (ItemIndex < ItemCount - Columns || RowsBelow()))
            ItemIndex = std::min(ItemCount - 1, ItemIndex + Columns);
        if ((keys & ibUp) && ItemIndex >= Columns) ItemIndex = std::max(0, ItemIndex - Columns);
        if (keys & ibRight) ItemIndex = std::min(ItemCount - 1, ItemIndex + 1);
        if (keys & ibLeft) ItemIndex = std::max(0, ItemIndex - 1);
    }
    if (ItemIndex < 0) ItemIndex = 0;
    if (ItemIndex < TopRow * Columns) ScrollUp();
    if (ItemIndex >= (TopRow + VisibleRows) * Columns) ScrollDown();
}

void TZavWindow::ComposeScrolled() {
    CopyPixels(ComposedSheet, BackgroundSheet);
    const int32_t ringHeight = (VisibleRows + 1) * kRowHeight;
    const int32_t shown = VisibleRows * kRowHeight;
    // Where the view begins in the ring. When a scroll down brings the top row
    // to the ring's first slot, the row leaving above it lies in the last slot.
    int32_t start = TopRow % (VisibleRows + 1) * kRowHeight + ScrollOffset;
    if (start < 0) start += ringHeight;
    const int32_t first = std::min(ringHeight - start, shown);
    ComposedSheet.CopyFrom(0, kRingTop, ContentsSheet,
                           Bounds(0, kRingTop + start, WindowWidth, first));
    // The rest of the view wraps to the ring's start.
    ComposedSheet.CopyFrom(0, kRingTop + first, ContentsSheet,
                           Bounds(0, kRingTop, WindowWidth, shown - first));
}

void TZavWindow::Refresh() {
    CopyPixels(ComposedSheet, BackgroundSheet);
    ContentsSheet.FillRect(ContentsSheet.BoundsRect(), 0);
    ContentsSheet.Transparent = true;
    for (int32_t k = 0; k < VisibleRows * Columns; ++k) {
        const int32_t index = TopRow * Columns + k;
        DrawItemInRing(index);
        DrawCell(index, false);
    }
}

void TZavWindow::Hide() {
    SetCursorVisible(false);
    OpenState = 0;
    Closing = 0;
    ComposedSheet.FreePixels();
    BackgroundSheet.FreePixels();
    ContentsSheet.FreePixels();
}

void TZavWindow::Close() {
    if (!IsShown()) return;
    Refresh();
    SetCursorVisible(false);
    OpenState = 0;
    Closing = 1;
}

void TZavWindow::Update() {
    ArrowBlink += 1;
    if (Closing >= 1 && Closing <= kCloseEnd)
        Closing += 1;
    else if (OpenState >= 1 && OpenState < kOpen)
        OpenState += 1;
    if (Closing == kCloseEnd) {
        // A window set up again while it closed goes on opening instead.
        if (OpenState == 0) Hide();
        Closing = 0;
    }
    if (!IsOpen() || !CursorVisible) return;

    if (ScrollOffset == 0) {
        if (CursorActive) {
            const int32_t before = ItemIndex;
            MoveCursor();
            if (ItemIndex != before) {
                ZavgSystem->PlaySound(ZavgSystem->CursorSound());
                DrawCell(before, false);
                CursorBlink = 0;
            }
        }
        if (CursorBlink % kCursorPhaseFrames == 0) DrawCell(ItemIndex, true);
        CursorBlink += 1;
    }
    // A scroll begun just now moves at once; no key is read until it ends.
    if (ScrollOffset != 0) {
        ScrollOffset = ScrollOffset < 0 ? std::min(0, ScrollOffset + kScrollStep)
                                        : std::max(0, ScrollOffset - kScrollStep);
        if (ScrollOffset == 0) {
            ComposeScrolled();
            CursorBlink = 0;
            // The next update draws the cursor.
            DrawCell(ItemIndex, false);
        }
    }
}

double TZavWindow::Squeeze() const {
    if (Closing == kCloseEnd) return 0.5;
    if (Closing >= 1 && Closing < kCloseEnd) return Closing / 7.0 / 2.0;
    if (OpenState >= 1) return (1.0 - (OpenState - 1) / 7.0) / 2.0;
    return 0.5;
}

void TZavWindow::Draw() {
    if (!IsShown()) return;
    if (ScrollOffset != 0) ComposeScrolled();
    // In double precision the cut is the exact quotient for every height.
    const auto cut = static_cast<int32_t>(WindowHeight * Squeeze());
    OrvaneDraw->Board->StretchDraw(
        Rect(WindowX, WindowY + cut, WindowX + WindowWidth, WindowY + WindowHeight - cut),
        ComposedSheet, ComposedSheet.BoundsRect());

    if (ArrowBlink / kArrowPhaseFrames % 2 != 0) return;
    const int32_t arrowX = WindowX + WindowWidth / 2 - 8;
    if (TopRow > 0) SystemGraphic->DrawUpArrow(arrowX, WindowY);
    if (RowsBelow()) SystemGraphic->DrawDownArrow(arrowX, WindowY + WindowHeight - 8);
}

void TZavWindow::DrawText(int32_t x, int32_t y, std::string_view text, int32_t colour,
                          bool immediate) {
    SystemGraphic->DrawText(ContentsSheet, x, y, text, colour);
    if (!immediate || TopRow != 0) return;
    // 6 pixels a byte and one of shadow; what lies past the sheet's edge is cut
    // anyway, so a long text cannot make the width overflow.
    const int64_t width = std::min<int64_t>(6 * static_cast<int64_t>(text.size()) + 1,
                                            int64_t{ContentsSheet.GetWidth()} - x);
    ComposedSheet.CopyFrom(x, y + 2, ContentsSheet,
                           Bounds(x, y + 2, static_cast<int32_t>(width), 13));
}

void TZavWindow::Setup(int32_t x, int32_t y, int32_t width, int32_t height, bool animate) {
    WindowX = x;
    WindowY = y;
    WindowWidth = width;
    WindowHeight = height;
    ColumnWidth = width / Columns;
    RowHeight = kRowHeight;
    VisibleRows = (height - 16) / 16;
    ContentLeft = 8;
    ContentTop = 8;
    CellWidth = ColumnWidth - 16;
    CellHeight = 16;
    ItemCount = VisibleRows;
    ItemIndex = 0;
    TopRow = 0;
    // A scroll left over from before would shift the new list.
    ScrollOffset = 0;
    CursorBlink = 0;
    ArrowBlink = 0;
    CursorVisible = false;
    CursorActive = false;

    ComposedSheet.SetSize(width, height);
    BackgroundSheet.SetSize(width, height);
    ContentsSheet.SetSize(width, height + kRowHeight);

    ComposedSheet.Palette = SystemGraphic->Sheet.Palette;
    ComposedSheet.RebuildColors();
    SystemGraphic->DrawWindow(ComposedSheet, 0, 0, width, height);
    CopyPixels(BackgroundSheet, ComposedSheet);

    ContentsSheet.FillRect(ContentsSheet.BoundsRect(), 0);
    ContentsSheet.Transparent = true;

    OpenState = animate ? 1 : kOpen;
    // A close begun in this very frame is called off; an older one runs out first.
    if (Closing == 1) Closing = 0;
}

void TZavWindow::SetupAndRefresh(int32_t x, int32_t y, int32_t width, int32_t height,
                                 bool animate) {
    Setup(x, y, width, height, animate);
    Refresh();
}

bool TZavWindow::IsShown() const {
    return ComposedSheet.GetWidth() > 0 && ComposedSheet.GetHeight() > 0;
}

bool TZavWindow::IsOpen() const {
    return IsShown() && Closing == 0 && OpenState == kOpen;
}

bool TZavWindow::IsOpenOpaque() const {
    return IsOpen() && !ComposedSheet.Transparent;
}

void TZavWindow::DrawCell(int32_t index, bool withCursor) {
    const TRect cell = CursorRect(index);
    ComposedSheet.CopyFrom(cell.Left, cell.Top, BackgroundSheet, cell);
    if (CursorVisible && withCursor) {
        const int phase = CursorActive ? CursorBlink / kCursorPhaseFrames % 2 : 1;
        SystemGraphic->DrawCursor(ComposedSheet, cell, phase);
    }
    // ContentsSheet is transparent: the text lies above the cursor.
    ComposedSheet.CopyFrom(cell.Left, cell.Top, ContentsSheet, ItemRect(index));
}

void TZavWindow::SetIndex(int32_t index) {
    DrawCell(ItemIndex, false);
    // Kept to the items, and never below the first: a negative index would put
    // the top row above the list.
    ItemIndex = std::max(0, std::min(index, ItemCount - 1));
    const int32_t row = ItemIndex / Columns;
    if (row < TopRow)
        SetTopRow(row);
    else if (row >= TopRow + VisibleRows)
        SetTopRow(row - VisibleRows + 1);
}

void TZavWindow::SetTopRow(int32_t row) {
    TopRow = row;
    Refresh();
}

void TZavWindow::SetCursorVisible(bool value) {
    CursorVisible = value;
    if (!value) CursorActive = false;
    CursorBlink = 0;
    DrawCell(ItemIndex, true);
}

void TZavWindow::SetActive(bool value) {
    CursorActive = value;
    if (value) CursorVisible = true;
    CursorBlink = 0;
    DrawCell(ItemIndex, true);
}
