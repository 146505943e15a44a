#pragma once

#include <cstdint>
#include <string>

#include "GameWindows.h"
#include "OrvaneSheet.h"
#include "ZS_Base.h"

// The name being entered: six cells of one double-byte character each.
class TZavNameViewWindow : public TZavWindow {
public:
    static constexpr size_t kMaxBytes = 12;

    void SetupView();
    void Refresh() override;
    TRect CursorRect(int32_t index) const override { return cursor_; }
    TRect ItemRect(int32_t index) const override { return cursor_; }
    // Keeps whole double-byte characters from the start only; a longer name
    // from the database stays as it is.
    void SetName(const std::string& name);

    std::string Name;

private:
    TRect cursor_{48, 8, 60, 24};
};

// The character table: two pages (hiragana, katakana) of 9 rows by 10 columns.
class TZavNameInputWindow : public TZavWindow {
public:
    static constexpr int32_t kColumns = 10;
    static constexpr int32_t kRows = 9;

    void SetupInput();
    void SetPage(int32_t page);
    // The cursor to a cell; its blink restarts.
    void SetCursor(int32_t column, int32_t row);
    TRect CursorRect(int32_t index) const override;
    TRect ItemRect(int32_t index) const override { return CursorRect(index); }
    // The cells are drawn straight into the window, not as list items.
    void Refresh() override;
    void MoveCursor() override;

    int32_t Column() const { return ItemIndex % kColumns; }
    int32_t Row() const { return ItemIndex / kColumns; }
    int32_t Page = 0;
};

// The two-byte string of a table cell ("" for an empty one, a label for the
// page switch and accept cells).
const std::string& NameTableCell(int32_t page, int32_t column, int32_t row);

// Scene 4: the player types a hero's name from the character table.
class TZavNameScene : public TZavScene {
public:
    TZavNameScene();
    void Reset() override;
    void Draw() override;
    void Update() override;

    // Set by the name-entry command before it opens the scene.
    int32_t HeroId = 0;
    int32_t Page = 0;
    uint8_t ShowCurrentName = 0;

    uint8_t Started = 0;
    TZavWindow FaceWindow;
    TZavNameViewWindow ViewWindow;
    TZavNameInputWindow InputWindow;
    TOrvaneSheet FaceSheet;

private:
    void Start();
    void Leave();
};
