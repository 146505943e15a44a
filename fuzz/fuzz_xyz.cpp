// XYZ pictures from outside: reading must end in the reader's own errors, and a
// picture that loads must draw and write back unchanged.
#include <cstdint>
#include <string_view>

#include "OrvaneSheet.h"
#include "OrvaneXyz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BuildTrigTables();
    TBitmap bitmap;
    try {
        ReadXyz(bitmap, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
        return 0;
    }
    if (bitmap.Pixels.size() <= (1u << 20)) {
        std::string again;
        WriteXyz(bitmap, again);
        TBitmap back;
        ReadXyz(back, again);
        if (back.Pixels != bitmap.Pixels || back.Palette != bitmap.Palette) __builtin_trap();
    }
    TOrvaneSheet sheet;
    sheet.AutoSize = true;
    sheet.LoadFromBitmap(bitmap, {0, 0});
    TOrvaneBoard board;
    board.SetSize(64, 48);
    const TRect all = sheet.BoundsRect();
    board.Draw(-3, -2, sheet, all);
    board.StretchDraw({5, 5, 40, 30}, sheet, all);
    board.DrawRotated(30, 20, sheet, all, all.Right / 2, all.Bottom / 2, 37, 1.5);
    board.DrawWaved(30, 20, sheet, all, all.Right / 2, all.Bottom / 2, 3, 8, 5, 0.75);
    return 0;
}
