#pragma once

// Pictures drawn by code for the tests of the screen effects and the pictures.

#include <cmath>
#include <cstdint>

#include "../data/GraphicImages.h"
#include "OrvaneSheet.h"

namespace effects_art {

// A landscape: a sky fading toward the horizon, a sun, a cloud, two hills and
// a house with a lit window; every part its own palette entry.
inline TBitmap Landscape() {
    using namespace graphic_images;
    TBitmap image = IndexedImage(320, 240);
    for (int i = 0; i < 32; ++i)
        SetColor(image, 1 + i,
                 static_cast<uint32_t>((90 + 3 * i) << 16 | (150 + 2 * i) << 8 | (250 - i)));
    SetColor(image, 40, 0xFFDC50); // sun
    SetColor(image, 41, 0x3CA03C); // far hill
    SetColor(image, 42, 0x287828); // near hill
    SetColor(image, 43, 0xC84632); // walls
    SetColor(image, 44, 0x5A3228); // roof
    SetColor(image, 45, 0x3C281E); // door
    SetColor(image, 46, 0xFAF096); // window
    SetColor(image, 47, 0xFFFFFF); // cloud
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            uint8_t index = static_cast<uint8_t>(1 + std::min(31, y * 32 / 150));
            const double far = 140 + 14 * std::sin(x / 35.0);
            const double near = 185 + 10 * std::sin(x / 23.0 + 1);
            if ((x - 250) * (x - 250) + (y - 45) * (y - 45) <= 18 * 18) index = 40;
            if ((x - 100) * (x - 100) / 4 + (y - 40) * (y - 40) <= 14 * 14) index = 47;
            if (y >= far) index = 41;
            if (y >= near) index = 42;
            image.Row(y)[x] = index;
        }
    Fill(image, 60, 130, 60, 45, 43);
    for (int row = 0; row < 25; ++row)
        Fill(image, 90 - 2 * row - 6, 105 + row, 4 * row + 12, 1, 44);
    Fill(image, 84, 150, 12, 25, 45);
    Fill(image, 66, 140, 12, 10, 46);
    Fill(image, 102, 140, 12, 10, 46);
    return image;
}

inline void LoadSheet(TOrvaneSheet& sheet, const TBitmap& image) {
    sheet.AutoSize = true;
    sheet.LoadFromBitmap(image, {0, 0});
}

} // namespace effects_art
