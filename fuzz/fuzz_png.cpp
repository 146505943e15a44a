// PNG pictures from outside: reading must end in the reader's own errors, and a
// picture that loads must write back unchanged and, at 8 bits, draw.
#include <cstdint>
#include <string_view>

#include "OrvanePng.h"
#include "OrvaneSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BuildTrigTables();
    TBitmap bitmap;
    try {
        TImageReader stream(std::string_view(reinterpret_cast<const char*>(data), size));
        ReadPng(bitmap, stream);
    } catch (const Exception&) {
        return 0;
    }
    // The round trip is limited to 1,048,576 pixel bytes, so a larger picture skips it but may
    // still be drawn below. The second read stands outside the try: an error from reading back
    // what WritePng wrote escapes and ends the run as a failure.
    if (bitmap.Pixels.size() <= (1u << 20)) {
        std::string again;
        WritePng(bitmap, again);
        TBitmap back;
        TImageReader stream(again);
        ReadPng(back, stream);
        if (back.Pixels != bitmap.Pixels || back.Width != bitmap.Width) __builtin_trap();
    }
    if (bitmap.BitsPerPixel != 8) return 0;
    TOrvaneSheet sheet;
    sheet.AutoSize = true;
    sheet.Transparent = true;
    sheet.LoadFromBitmap(bitmap, {0, 0});
    TOrvaneBoard board;
    board.SetSize(64, 48);
    const TRect all = sheet.BoundsRect();
    board.Draw(-3, -2, sheet, all);
    // The rectangles overrun on purpose: the target starts left of the 64 by 48 board and ends at
    // 60, below it, and the source reaches two pixels past the sheet on each side.
    board.StretchDraw({-5, 5, 40, 60}, sheet, {-2, -2, all.Right + 2, all.Bottom + 2});
    board.DrawZoomed(30, 20, sheet, all, all.Right / 2, all.Bottom / 2, 2.5);
    board.DrawRotated(30, 20, sheet, all, all.Right / 2, all.Bottom / 2, 200, 0.5);
    board.DrawWaved(30, 20, sheet, all, all.Right / 2, all.Bottom / 2, 4, 16, 0, 1.0);
    return 0;
}
