#pragma once

// A battle-animation image drawn by code, and records that play it, for the
// animation graphic's tests and the screen effects' map animation.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "GraphicImages.h"
#include "ZD_Animation.h"

namespace animation_art {

constexpr uint8_t kRim = 1;
constexpr uint8_t kInk = 2;
constexpr uint8_t kCellColor = 10; // one for each of the ten cells

constexpr int kCells = 10;

// Ten 96 by 96 cells, five a row. Cell c is a diamond of its own colour with a
// white rim and its number in the middle; cell 5 instead fills its whole
// square. Index 0 around the diamonds is not drawn.
inline TBitmap AnimationImage() {
    using namespace graphic_images;
    TBitmap image = IndexedImage(480, 192);
    SetColor(image, kRim, 0xFFFFFF);
    SetColor(image, kInk, 0x101010);
    const uint32_t colors[kCells] = {0xE04020, 0x20A0E0, 0x40C040, 0xE0C020, 0xA040E0,
                                     0x808080, 0xE06090, 0x20C0A0, 0xC08040, 0x6060E0};
    for (int c = 0; c < kCells; ++c) {
        SetColor(image, kCellColor + c, colors[c]);
        const int left = 96 * (c % 5), top = 96 * (c / 5);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                const int d = std::abs(x - 48) + std::abs(y - 48);
                if (c == 5 || d <= 40)
                    image.Row(top + y)[left + x] =
                        c != 5 && d > 36 ? kRim : static_cast<uint8_t>(kCellColor + c);
            }
        Digits(image, left + 47, top + 46, c, kInk);
    }
    return image;
}

// Record Id of the table with Frames empty frames on image Name; a record
// the table lacks is made first.
inline TZavAnimationItem& Animation(TZavAnimation& table, int32_t id, const std::string& name,
                                    int32_t frames) {
    TZavAnimationItem& animation = table.GetOrCreate(id);
    animation.ImageName = name;
    animation.Frames.Clear();
    for (int32_t f = 1; f <= frames; ++f)
        animation.Frames.GetOrCreate(f);
    return animation;
}

inline TZavAnimationCellItem& AddCell(TZavAnimationItem& animation, int32_t frame,
                                      int32_t cellIndex, int32_t x, int32_t y) {
    TZavAnimationCell& cells = animation.Frames.GetOrCreate(frame).Cells;
    TZavAnimationCellItem& cell = cells.Append();
    cell.CellIndex = cellIndex;
    cell.X = x;
    cell.Y = y;
    return cell;
}

// A timing at 1-based Frame with no sound unless one is named.
inline TZavAnimationTimingItem& AddTiming(TZavAnimationItem& animation, int32_t frame,
                                          uint8_t scope, int32_t intensity,
                                          const std::string& sound = "(OFF)") {
    TZavAnimationTimingItem& timing = animation.Timings.Append();
    timing.Frame = frame;
    timing.FlashScope = scope;
    timing.FlashIntensity = intensity;
    timing.Sound.FileName = sound;
    return timing;
}

} // namespace animation_art
