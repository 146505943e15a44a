#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "GameWindows.h"
#include "ZS_Base.h"

class TZavDebugScene;

// The pages of the current block of ten: "S [0001-0010]" and so on.
class TZavDebugLeftWindow : public TZavWindow {
public:
    explicit TZavDebugLeftWindow(const TZavDebugScene& scene) : scene_(scene) {}
    // Active, on the row of the mode's page.
    void SetupPages();
    void DrawItem(int32_t x, int32_t y, int32_t index) override;

private:
    const TZavDebugScene& scene_;
};

// The ten switches or variables of the page, with their names and values.
class TZavDebugRightWindow : public TZavWindow {
public:
    explicit TZavDebugRightWindow(const TZavDebugScene& scene) : scene_(scene) {}
    // On the row remembered from the last visit, inactive.
    void SetupEntries();
    void DrawItem(int32_t x, int32_t y, int32_t index) override;

private:
    const TZavDebugScene& scene_;
};

// The editor of one variable's value: a sign and six digits, one a cell.
class TZavDebugValueWindow : public TZavWindow {
public:
    static constexpr int32_t kCells = 7;

    // Active, on the last digit.
    void SetupValue(int32_t value);
    TRect CursorRect(int32_t index) const override;
    TRect ItemRect(int32_t index) const override { return CursorRect(index); }
    void DrawItem(int32_t x, int32_t y, int32_t index) override;
    // Up and down change the sign or the digit under the cursor.
    void Update() override;

    // The sign, then the absolute value with six digits at least.
    std::string Text() const;

    int32_t Value = 0;
};

// Scene 8, in test play only: switches and variables in pages of ten, turned
// on and off and typed in; it goes back to the battle or the field.
class TZavDebugScene : public TZavScene {
public:
    // Ten ids a page, ten pages a block in the left list.
    static constexpr int32_t kPageSize = 10;

    TZavDebugScene();
    void Reset() override;
    void Update() override;
    void Draw() override;

    // The switches' or the variables' number: the database's name tables.
    int32_t Count(int32_t mode) const;
    // The page of the current mode.
    int32_t CurrentPage() const { return DebugPage[DebugListMode]; }

    // Kept for the whole run, so that the debugger reopens where it was left.
    uint8_t DebugListMode = 0; // 0 switches, 1 variables
    std::array<int32_t, 2> DebugPage{};
    int32_t DebugRightCursor = 0;

    uint8_t Started = 0;
    TZavDebugLeftWindow LeftWindow{*this};
    TZavDebugRightWindow RightWindow{*this};
    TZavDebugValueWindow ValueWindow;

private:
    void Start();
    void Leave();
    void UpdatePages();
    void UpdateEntries();
    void UpdateValue();
    // Past the last block of the mode, or before the first, to the other mode.
    void NextBlock();
    void PreviousBlock();
};
