// Windows bitmaps from outside: reading must end in the reader's own errors, and a
// picture that loads must draw.
#include <cstdint>
#include <string_view>

#include "Bitmap.h"
#include "OrvaneSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BuildTrigTables();
    TBitmap bitmap;
    try {
        ReadBmp(bitmap, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
        return 0;
    }
    if (bitmap.Pixels.size() != bitmap.RowBytes() * static_cast<size_t>(bitmap.Height))
        __builtin_trap();
    TOrvaneSheet sheet;
    sheet.SetSize(40, 30);
    sheet.Opacity = 100;
    sheet.LoadFromBitmap(bitmap, {3, 2});
    TOrvaneBoard board;
    board.SetSize(64, 48);
    board.Draw(-3, -2, sheet, sheet.BoundsRect());
    board.DrawRotated(30, 20, sheet, {-4, -4, 50, 50}, 20, 15, 90, 1.25);
    return 0;
}
