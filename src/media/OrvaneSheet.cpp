#include "OrvaneSheet.h"

#include <algorithm>

#include "Exception.h"
#include "Platform.h"

void TOrvaneBoard::SetSize(int width, int height) {
    if (width != width_ || height != height_) {
        width_ = std::max(width, 0);
        height_ = std::max(height, 0);
        pixels_.assign(static_cast<size_t>(width_) * height_, 0);
    }
    Clear();
}

void TOrvaneBoard::Clear() { std::fill(pixels_.begin(), pixels_.end(), uint16_t{0}); }

void TOrvaneBoard::StretchTo(const TRect& dest) const {
    ASSERT_TRUE_OR_FAIL(width_ > 0 && height_ > 0);
    platform::Get().Present(pixels_.data(), width_, height_, width_ * 2, dest);
}
