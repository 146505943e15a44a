#pragma once

// The sample game's face set, drawn by code: a 192 by 192 8-bit image of
// 48 by 48 cells, four a row. Cell 0 is Alex, a swordsman with short brown
// hair and a headband; cell 1 is Brianna, a mage with long red hair under a
// pointed blue hat. Index 0 is the see-through background.

#include <cstdint>

#include "Bitmap.h"

namespace sample {

namespace faces {

constexpr int kCell = 48;

enum : uint8_t {
    kClear = 0,
    kOutline,
    kSkin,
    kSkinShade,
    kBrownHair,
    kRedHair,
    kHatBlue,
    kHatBand,
    kHeadband,
    kEye,
    kMouth,
    kCollar,
};

inline void Put(TBitmap& b, int x, int y, uint8_t index) {
    if (x >= 0 && y >= 0 && x < b.Width && y < b.Height) b.Row(y)[x] = index;
}

// Fills the ellipse of centre (cx, cy) and radii (rx, ry) inside the cell at (ox, oy).
inline void Ellipse(TBitmap& b, int ox, int oy, double cx, double cy, double rx, double ry,
                    uint8_t index) {
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const double dx = (x + 0.5 - cx) / rx;
            const double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Put(b, ox + x, oy + y, index);
        }
}

inline void Rect(TBitmap& b, int ox, int oy, int x, int y, int w, int h, uint8_t index) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            Put(b, ox + x + i, oy + y + j, index);
}

// Eyes, nose shade and mouth on a face centred at column 24.
inline void Features(TBitmap& b, int ox, int oy) {
    Rect(b, ox, oy, 17, 24, 3, 4, kEye);
    Rect(b, ox, oy, 28, 24, 3, 4, kEye);
    Rect(b, ox, oy, 24, 28, 1, 4, kSkinShade);
    Rect(b, ox, oy, 21, 35, 6, 1, kMouth);
}

inline void Alex(TBitmap& b, int ox, int oy) {
    Rect(b, ox, oy, 12, 42, 24, 6, kCollar);
    Ellipse(b, ox, oy, 24, 25, 14, 17, kOutline);
    Ellipse(b, ox, oy, 24, 25, 13, 16, kSkin);
    // Short hair over the brow, a headband below it.
    Ellipse(b, ox, oy, 24, 15, 15, 10, kBrownHair);
    Rect(b, ox, oy, 10, 18, 28, 3, kHeadband);
    Rect(b, ox, oy, 9, 18, 3, 9, kBrownHair);
    Rect(b, ox, oy, 36, 18, 3, 9, kBrownHair);
    Features(b, ox, oy);
}

inline void Brianna(TBitmap& b, int ox, int oy) {
    // Long hair falls behind the face to the shoulders.
    Ellipse(b, ox, oy, 24, 32, 17, 17, kRedHair);
    Rect(b, ox, oy, 14, 44, 20, 4, kCollar);
    Ellipse(b, ox, oy, 24, 27, 12, 15, kOutline);
    Ellipse(b, ox, oy, 24, 27, 11, 14, kSkin);
    Ellipse(b, ox, oy, 24, 17, 13, 6, kRedHair);
    // The hat: a wide brim and a cone leaning to the right.
    Rect(b, ox, oy, 4, 14, 40, 3, kHatBlue);
    Rect(b, ox, oy, 8, 12, 32, 2, kHatBand);
    for (int y = 0; y < 12; ++y) {
        const int half = (12 - y) * 10 / 12;
        Rect(b, ox, oy, 24 - half + (12 - y) / 3, y, 2 * half + 1, 1, kHatBlue);
    }
    Features(b, ox, oy);
}

} // namespace faces

inline TBitmap SampleFaces() {
    using namespace faces;
    TBitmap b;
    b.SetSize(4 * kCell, 4 * kCell, 8);
    b.Palette.assign(256, TPaletteEntry{});
    const auto colour = [&b](int index, uint8_t r, uint8_t g, uint8_t bl) {
        b.Palette[static_cast<size_t>(index)] = {r, g, bl, 0};
    };
    colour(kOutline, 40, 24, 16);
    colour(kSkin, 248, 208, 168);
    colour(kSkinShade, 216, 160, 120);
    colour(kBrownHair, 112, 64, 32);
    colour(kRedHair, 192, 48, 32);
    colour(kHatBlue, 48, 64, 160);
    colour(kHatBand, 232, 200, 64);
    colour(kHeadband, 208, 32, 32);
    colour(kEye, 32, 32, 64);
    colour(kMouth, 160, 64, 64);
    colour(kCollar, 96, 96, 112);
    Alex(b, 0, 0);
    Brianna(b, kCell, 0);
    return b;
}

} // namespace sample
