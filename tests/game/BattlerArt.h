#pragma once

// Battler images drawn by code for the enemies' tests.

#include <cmath>
#include <cstdint>

#include "../data/GraphicImages.h"

namespace battler_art {

// A green slime, 48 by 40: a dome with a darker rim, a shine and two eyes.
// Index 0 around it is not drawn.
inline TBitmap Slime() {
    using namespace graphic_images;
    TBitmap image = IndexedImage(48, 40);
    SetColor(image, 1, 0x1E6E28); // rim
    SetColor(image, 2, 0x46BE46); // body
    SetColor(image, 3, 0xC8FFC8); // shine
    SetColor(image, 4, 0x141414); // eyes
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x) {
            const double dx = (x - 23.5) / 23.5, dy = (y - 39.0) / 38.0;
            const double d = dx * dx + dy * dy;
            if (d > 1) continue;
            image.Row(y)[x] = d > 0.8 ? 1 : 2;
        }
    Fill(image, 12, 10, 6, 4, 3);
    Fill(image, 16, 20, 4, 6, 4);
    Fill(image, 28, 20, 4, 6, 4);
    return image;
}

// A bat, 64 by 32: a round body between two pointed wings, red eyes.
inline TBitmap Bat() {
    using namespace graphic_images;
    TBitmap image = IndexedImage(64, 32);
    SetColor(image, 1, 0x5A2878); // wings
    SetColor(image, 2, 0x8C50B4); // body
    SetColor(image, 3, 0xFF3232); // eyes
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const int fromCentre = std::abs(x - 32);
            // Each wing rises from the body to its tip at the image's side.
            if (fromCentre >= 8 && y >= 4 + fromCentre / 4 && y <= 10 + fromCentre / 2)
                image.Row(y)[x] = 1;
            const double dx = (x - 31.5) / 10, dy = (y - 16.0) / 12;
            if (dx * dx + dy * dy <= 1) image.Row(y)[x] = 2;
        }
    Fill(image, 27, 12, 3, 3, 3);
    Fill(image, 34, 12, 3, 3, 3);
    return image;
}

} // namespace battler_art
