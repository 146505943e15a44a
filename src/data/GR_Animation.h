#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "OrvaneSheet.h"
#include "ZD_Animation.h"

// The colour flash a battle animation casts in one frame: a colour and its
// level, each 0..31.
struct FlashEntry {
    int32_t Red = 0;
    int32_t Green = 0;
    int32_t Blue = 0;
    int32_t Level = 0;
    friend bool operator==(const FlashEntry&, const FlashEntry&) = default;
};

// Plays one battle animation record: its image from "Battle" cut into 96 by 96
// cells, five a row; per frame the flash it casts on its target and on the
// screen; the cells of a frame; the sounds timed for a frame. Its owners
// advance one animation frame every two game frames. Frames are 0-based.
class TZavAnimationGraphic {
public:
    static constexpr int kCellSize = 96;
    static constexpr int kCellsPerRow = 5;
    // The flash tables reach this far past the last frame.
    static constexpr int kFlashTail = 10;

    TZavAnimationGraphic();
    TZavAnimationGraphic(const TZavAnimationGraphic&) = delete;
    TZavAnimationGraphic& operator=(const TZavAnimationGraphic&) = delete;

    // Null plays nothing: no image, and the flash tables stay as they were.
    void SetAnimation(const TZavAnimationItem* animation, bool noFlash);
    // Nothing when the name is the loaded one (compared exactly); else the
    // image is loaded with errors raised, after the name is taken.
    void LoadGraphic(const std::string& name);
    void Unload();
    // Each timing flashes its target or the screen from one frame before its
    // own to four after, fading; a later timing overwrites an earlier one.
    void BuildFlashTables(bool noFlash);
    // No flash for a frame outside the table.
    FlashEntry TargetFlash(int32_t frame) const;
    FlashEntry ScreenFlash(int32_t frame) const;

    // The visible cells of the frame in list order, centred on (X, Y) plus each
    // cell's offset, with the frame's screen flash. Nothing for a frame the
    // record lacks.
    void DrawFrame(TOrvaneBoard& board, int x, int y, int32_t frame);
    void DrawCell(TOrvaneBoard& board, int x, int y, int32_t frame, int32_t cellPosition,
                  bool withFlash);
    // The sounds of the timings of 1-based frame Frame + 1, in list order.
    void PlayTimingSounds(int32_t frame) const;
    // The frame of the last timing in list order, at most 20; 0 without timings.
    int32_t TimingEnd() const;

    const TZavAnimationItem* Animation = nullptr; // not owned
    std::string ImageName;
    TOrvaneSheet Sheet; // index 0 is not drawn
    std::vector<FlashEntry> TargetFlashTable;
    std::vector<FlashEntry> ScreenFlashTable;

private:
    static FlashEntry Entry(const std::vector<FlashEntry>& table, int32_t frame);
};
