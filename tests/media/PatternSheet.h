#pragma once

#include <algorithm>

#include "OrvaneSheet.h"

// A picture whose orientation shows at a glance: a frame of index 0 (drawn in
// magenta when the sheet is opaque) around a 4 by 4 grid of coloured cells, a
// white diagonal from the top-left corner and a black notch at the top right.
inline void MakePatternSheet(TOrvaneSheet& sheet, int width = 16, int height = 16) {
    static const uint8_t kColors[19][3] = {
        {255, 0, 255},  {224, 32, 32},  {240, 144, 32},  {240, 224, 48}, {144, 224, 48},
        {32, 176, 64},  {32, 176, 160}, {48, 208, 240},  {48, 128, 240}, {48, 48, 224},
        {128, 48, 224}, {208, 48, 208}, {240, 128, 176}, {144, 96, 48},  {128, 128, 128},
        {128, 128, 32}, {32, 48, 112},  {255, 255, 255}, {16, 16, 16}};
    sheet.SetSize(width, height);
    sheet.Clear();
    for (int i = 0; i < 19; ++i)
        sheet.SetPaletteEntry(i, kColors[i][0], kColors[i][1], kColors[i][2]);
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x)
            sheet.RowPointer(y)[x] = static_cast<uint8_t>(1 + (x - 1) * 4 / (width - 2) +
                                                          4 * ((y - 1) * 4 / (height - 2)));
    for (int i = 1; i < std::min(width, height) - 1; ++i)
        sheet.RowPointer(i)[i] = 17;
    sheet.RowPointer(1)[width - 2] = 18;
    sheet.RowPointer(1)[width - 3] = 18;
    sheet.RowPointer(2)[width - 2] = 18;
    sheet.RebuildColors();
}

// Grey stripes 8 pixels wide, so skipped and blended pixels show.
inline void FillStripes(TOrvaneBoard& board) {
    for (int x = 0; x < board.GetWidth(); x += 8)
        board.FillRect({x, 0, x + 8, board.GetHeight()}, (x / 8) % 2 ? 0x303848 : 0x606870);
}
