#pragma once

#include <cstdint>

#include "OrvaneSheet.h"

namespace testing_support {

// Palette indices of the skin.
enum SkinIndex : uint8_t {
    kEdge = 1, // window frame
    kEdgeShade,
    kCursorEdge, // cursor frame 0
    kCursorShade,
    kCursorFill,
    kCursorEdge1, // cursor frame 1
    kCursorShade1,
    kCursorFill1,
    kShadowIndex,
    kBackdrop,
    kDigit,
    kArrow,
    kMarkFirst, // one colour a column of equipment marks
    kVehicleOuter = kMarkFirst + 4,
    kVehicleInner,
    kTextFirst = 20,    // a light and a dark entry for each of the twenty text colours
    kWindowFirst = 100, // the 32 rows of the window background's gradient
    kWindowLine = 140,
};

// A 160 by 80 system image drawn by code, with every part of the layout drawn
// so that it can be told apart from its neighbours: the window background and
// frame, the scroll arrows, both cursor frames, the equipment marks, the timer
// digits, the vehicle shadow and the twenty text colours.
void PaintSkin(TOrvaneSheet& sheet);

} // namespace testing_support
