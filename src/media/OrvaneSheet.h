#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Geometry.h"

// A 16-bit RGB565 drawing surface (red bits 11..15, green 5..10, blue 0..4).
// The game screen is one 320 by 240 board; scenes keep more as off-screen copies.
class TOrvaneBoard {
public:
    TOrvaneBoard() = default;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // Resizes (or only clears, when the size is unchanged).
    void SetSize(int width, int height);
    void Clear();

    // Bytes from one row to the next; 0 below two rows.
    int Pitch() const { return height_ < 2 ? 0 : width_ * 2; }
    uint16_t* FirstRowPointer() { return pixels_.data(); }
    const uint16_t* FirstRowPointer() const { return pixels_.data(); }
    uint16_t* RowPointer(int y) { return pixels_.data() + static_cast<ptrdiff_t>(y) * width_; }
    const uint16_t* RowPointer(int y) const {
        return pixels_.data() + static_cast<ptrdiff_t>(y) * width_;
    }

    // Shows the whole board, scaled by nearest pixel, in Dest of the screen.
    void StretchTo(const TRect& dest) const;

    // Percentage: 0 black, 100 unchanged, up to 200 toward white.
    int Brightness = 100;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint16_t> pixels_;
};
