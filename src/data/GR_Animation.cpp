/*
 * Turns an animation record into the drawing, flashes and sounds of a requested frame.
 * SetAnimation comes first: it keeps a pointer to the record, which must outlive its use here,
 * loads the image and works out both flash tables ahead of play. DrawFrame then hands visible
 * cells to DrawCell, which sets up the shared Sheet anew for each blit. Timings count frames from
 * 1 while callers pass frames from 0, hence the shifts by one.
 */
#include "GR_Animation.h"

#include <algorithm>

#include "Canzovo.h"
#include "Int32.h"
#include "RuntimeData.h"

namespace {

constexpr const char* kOff = "(OFF)";
constexpr int32_t kLastTimingFrame = 20;

} // namespace

TZavAnimationGraphic::TZavAnimationGraphic() {
    Sheet.AutoSize = true;
    Sheet.Transparent = true;
}

void TZavAnimationGraphic::SetAnimation(const TZavAnimationItem* animation, bool noFlash) {
    Animation = animation;
    // A null record gives an empty name, which clears any loaded image.
    LoadGraphic(animation ? animation->ImageName : std::string());
    BuildFlashTables(noFlash);
}

void TZavAnimationGraphic::LoadGraphic(const std::string& name) {
    if (name == ImageName) return;
    ImageName = name;
    // The loader clears the sheet first: an empty name leaves it cleared.
    Sheet.LoadFromFile(FindResourceFile(name, "Battle", ImageExtensions), true);
}

void TZavAnimationGraphic::Unload() {
    // The name must go too, or LoadGraphic would take the same name as already loaded and leave
    // the sheet empty.
    ImageName.clear();
    Sheet.Clear();
}

void TZavAnimationGraphic::BuildFlashTables(bool noFlash) {
    if (!Animation) return;
    const size_t size = static_cast<size_t>(Animation->FrameCount()) + kFlashTail;
    // Both tables are refilled before the noFlash test, so noFlash leaves them full of zero
    // entries. A record of 8 frames gets 18.
    TargetFlashTable.assign(size, FlashEntry{});
    ScreenFlashTable.assign(size, FlashEntry{});
    if (noFlash) return;
    for (int32_t i = 0; i < Animation->Timings.Count(); ++i) {
        const TZavAnimationTimingItem& timing = *Animation->Timings.ItemAt(i);
        std::vector<FlashEntry>* table = timing.FlashScope == 1   ? &TargetFlashTable
                                         : timing.FlashScope == 2 ? &ScreenFlashTable
                                                                  : nullptr;
        // Other scopes cast no flash, but PlayTimingSounds still plays their sound.
        if (!table) continue;
        const int64_t f = timing.Frame;
        // The first index, f - 1, is also the frame at which the timing's sound plays. With Frame
        // 5 and intensity 24, indices 4 to 9 get levels 28, 24, 20, 16, 12 and 8; intensity 31
        // would give 36 at index 4, so it is capped at 31.
        for (int64_t j = std::max<int64_t>(f - 1, 0);
             j <= f + 4 && j < static_cast<int64_t>(table->size()); ++j) {
            const int64_t level =
                std::min<int64_t>(31, int64_t{timing.FlashIntensity} * (f - j + 6) / 6);
            (*table)[static_cast<size_t>(j)] = {timing.FlashRed, timing.FlashGreen,
                                                timing.FlashBlue, static_cast<int32_t>(level)};
        }
    }
}

FlashEntry TZavAnimationGraphic::Entry(const std::vector<FlashEntry>& table, int32_t frame) {
    if (frame < 0 || static_cast<size_t>(frame) >= table.size()) return {};
    return table[static_cast<size_t>(frame)];
}

FlashEntry TZavAnimationGraphic::TargetFlash(int32_t frame) const {
    return Entry(TargetFlashTable, frame);
}

FlashEntry TZavAnimationGraphic::ScreenFlash(int32_t frame) const {
    return Entry(ScreenFlashTable, frame);
}

void TZavAnimationGraphic::DrawFrame(TOrvaneBoard& board, int x, int y, int32_t frame) {
    if (!Animation || frame < 0) return;
    const TZavAnimationPatternItem* pattern = Animation->Frames.ItemAt(frame);
    if (!pattern) return;
    for (int32_t i = 0; i < pattern->Cells.Count(); ++i)
        if (pattern->Cells.ItemAt(i)->Visible) DrawCell(board, x, y, frame, i, true);
}

// Doesn't test Visible, which DrawFrame does, so a direct call draws a hidden cell as well.
void TZavAnimationGraphic::DrawCell(TOrvaneBoard& board, int x, int y, int32_t frame,
                                    int32_t cellPosition, bool withFlash) {
    if (!Animation || frame < 0 || cellPosition < 0) return;
    const TZavAnimationPatternItem* pattern = Animation->Frames.ItemAt(frame);
    const TZavAnimationCellItem* cell = pattern ? pattern->Cells.ItemAt(cellPosition) : nullptr;
    if (!cell) return;

    const int64_t index = cell->CellIndex;
    // Cell 7 is column 2 of row 1, so its source starts at (192, 96).
    const TRect source = Bounds(Wrap32(kCellSize * (index % kCellsPerRow)),
                                Wrap32(kCellSize * (index / kCellsPerRow)), kCellSize, kCellSize);
    const FlashEntry flash = withFlash ? ScreenFlash(frame) : FlashEntry{};
    // Set even without a flash, because the sheet keeps its tones and would carry over those of
    // the previous cell.
    Sheet.Tone2.SetAll(100, 100, 100, 100, flash.Red, flash.Green, flash.Blue, flash.Level, true);
    Sheet.Tone1.SetTone(cell->Red, cell->Green, cell->Blue, cell->Saturation, true);
    // A transparency outside 0..100 (an edited database) stays within the blit's opacities.
    Sheet.Opacity = static_cast<int>(
        std::clamp<int64_t>((100 - int64_t{cell->Transparency}) * 255 / 100, 0, 255));
    board.DrawZoomed(Wrap32(int64_t{x} + cell->X), Wrap32(int64_t{y} + cell->Y), Sheet, source,
                     kCellSize / 2, kCellSize / 2, cell->Zoom / 100.0);
}

void TZavAnimationGraphic::PlayTimingSounds(int32_t frame) const {
    if (!Animation) return;
    for (int32_t i = 0; i < Animation->Timings.Count(); ++i) {
        const TZavAnimationTimingItem& timing = *Animation->Timings.ItemAt(i);
        // Widened to 64 bits so that adding 1 can't overflow at the largest frame.
        if (int64_t{timing.Frame} != int64_t{frame} + 1 || timing.Sound.FileName == kOff) continue;
        CanzovoPlaySoundEx(FindResourceFile(timing.Sound.FileName, "Sound", SoundExtensions),
                           timing.Sound.Volume, timing.Sound.Tempo, timing.Sound.Balance);
    }
}

int32_t TZavAnimationGraphic::TimingEnd() const {
    if (!Animation || Animation->Timings.Count() == 0) return 0;
    // Takes the last entry, not the highest frame: timings at 12 then 5 give 5, and 12 then 30
    // give 20.
    const int32_t last = Animation->Timings.ItemAt(Animation->Timings.Count() - 1)->Frame;
    return std::min(last, kLastTimingFrame);
}
