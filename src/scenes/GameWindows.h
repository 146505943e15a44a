#pragma once

#include <cstdint>
#include <string_view>

#include "Geometry.h"
#include "OrvaneSheet.h"

// ---------------------------------------------------------------- the window base

// The base of every game window: a rectangle drawn with the skin of the system
// graphic, holding items in one or more columns with a blinking cursor,
// scrolling by whole rows, and opening and closing with a vertical squeeze.
// Subclasses supply the items (DrawItem). Windows draw into their own 8-bit
// sheets; only Draw touches the screen board.
//
// The owner calls Update in its update and Draw in its draw, sets the window up
// with Setup or SetupAndRefresh (Columns before, ItemCount after), reads
// ItemIndex on a decision and ends the window with Close or Hide.
class TZavWindow {
public:
    // Update steps of the close animation: Closing runs 1 .. 8, then the window is hidden.
    static constexpr int kCloseEnd = 8;
    // OpenState 1 .. 7 is opening, 8 open.
    static constexpr int kOpen = 8;

    TZavWindow();
    virtual ~TZavWindow() = default;
    TZavWindow(const TZavWindow&) = delete;
    TZavWindow& operator=(const TZavWindow&) = delete;

    // --- virtual operations ---

    // The cell of item Index on the window.
    virtual TRect CursorRect(int32_t index) const;
    // The place of item Index in the ring of rows of ContentsSheet.
    virtual TRect ItemRect(int32_t index) const;
    // Draws item Index's text at (X, Y) of ContentsSheet; the base has no items.
    virtual void DrawItem(int32_t x, int32_t y, int32_t index) {}
    // Draws the row entering at the bottom (top) into the ring's spare slot and
    // starts a scroll of one row.
    virtual void ScrollDown();
    virtual void ScrollUp();
    // Moves ItemIndex by this frame's repeated buttons, so that held keys
    // repeat, and scrolls when it leaves the visible rows.
    virtual void MoveCursor();
    // ComposedSheet from the background and the ring, from the top row's slot,
    // shifted by ScrollOffset.
    virtual void ComposeScrolled();
    // The background, then every visible item drawn again.
    virtual void Refresh();
    // At once, from any state: the sheets' pixels are freed.
    virtual void Hide();
    // Animated: the window vanishes after 7 updates. Nothing when hidden.
    virtual void Close();
    virtual void Update();
    virtual void Draw();
    // Text into ContentsSheet in text colour Colour (0..19); Immediate also puts
    // it on the window at once while the list is not scrolled.
    virtual void DrawText(int32_t x, int32_t y, std::string_view text, int32_t colour,
                          bool immediate);

    // --- set-up and state ---

    void Setup(int32_t x, int32_t y, int32_t width, int32_t height, bool animate);
    void SetupAndRefresh(int32_t x, int32_t y, int32_t width, int32_t height, bool animate);
    // ComposedSheet has pixels.
    bool IsShown() const;
    // Shown and neither opening nor closing.
    bool IsOpen() const;
    // Open and ComposedSheet not transparent: nothing behind the window shows.
    bool IsOpenOpaque() const;
    // Item Index's cell rebuilt on the window: background, the cursor when asked
    // and visible, the item's text above it.
    void DrawCell(int32_t index, bool withCursor);
    // Puts the cursor on Index (kept to the items) and scrolls it into view.
    void SetIndex(int32_t index);
    void SetTopRow(int32_t row);
    // Hiding the cursor also deactivates it.
    void SetCursorVisible(bool value);
    // Activating the cursor also shows it.
    void SetActive(bool value);

    // --- fields ---

    // Item columns; set by subclasses before Setup.
    int32_t Columns = 1;
    // The window as shown: skin, cursor, cell contents.
    TOrvaneSheet ComposedSheet;
    // The bare skin, WindowWidth by WindowHeight.
    TOrvaneSheet BackgroundSheet;
    // Item texts, transparent: WindowWidth by WindowHeight + RowHeight, a ring of
    // VisibleRows + 1 rows from y = ContentTop.
    TOrvaneSheet ContentsSheet;
    // Screen position of the top-left corner and size in pixels.
    int32_t WindowX = 0;
    int32_t WindowY = 0;
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    int32_t ColumnWidth = 0;
    int32_t RowHeight = 0;
    int32_t VisibleRows = 0;
    int32_t ContentLeft = 0;
    int32_t ContentTop = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    // VisibleRows after Setup; subclasses set it.
    int32_t ItemCount = 0;
    // The item under the cursor.
    int32_t ItemIndex = 0;
    // The first visible item row.
    int32_t TopRow = 0;
    // Pixels still to scroll, -16 to 16.
    int32_t ScrollOffset = 0;
    bool CursorVisible = false;
    // The window takes cursor keys; its cursor blinks.
    bool CursorActive = false;
    // Frames since the cursor cell was redrawn.
    int32_t CursorBlink = 0;
    // 0 hidden or closing, 1 to 7 opening, 8 open.
    int32_t OpenState = 0;
    // 0, or 1 to 8 during the close animation.
    int32_t Closing = 0;
    // Counts updates; the scroll arrows show 20 frames and hide 20.
    int32_t ArrowBlink = 0;

private:
    bool HasItem(int32_t index) const { return index >= 0 && index < ItemCount; }
    // Item rows exist below the visible ones.
    bool RowsBelow() const { return (TopRow + VisibleRows) * Columns < ItemCount; }
    // DrawItem at item Index's ring place, for items that exist.
    void DrawItemInRing(int32_t index);
    // The part of the window's height taken off at the top and again at the bottom.
    double Squeeze() const;
};
