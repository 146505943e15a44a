// Draws character cells of the charset graphic as the input gives them, from
// an image of the wrong size (30 by 300). The input: the board's width and
// height (a byte each, 0 allowed), then cells of 23 bytes: the character,
// facing, pattern and mode (32 bits each), x and y (16 bits each), the
// translucency level (a signed byte), transparency and grayscale (a byte each).
// Nothing may be read or written outside the board or the sheet, and no cell
// of the cached image may raise.

#include <cstdint>

#include "CellDrawing.h"
#include "GR_CharSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TZavCharSetGraphic cache;
    static const int position = [] {
        cell_drawing::MakeGameFolder("talmor_fuzz_charset_graphic", "CharSet/Odd.png", 30, 300);
        return cache.Acquire("Odd");
    }();
    cell_drawing::TFields input(data, size);
    if (!input.Has(2)) return 0;
    const int width = input.Take<uint8_t>();
    const int height = input.Take<uint8_t>();
    TOrvaneBoard board;
    board.SetSize(width, height);
    while (input.Has(23)) {
        const auto character = input.Take<int32_t>();
        const auto facing = input.Take<int32_t>();
        const auto pattern = input.Take<int32_t>();
        const auto mode = input.Take<int32_t>();
        const auto x = input.Take<int16_t>();
        const auto y = input.Take<int16_t>();
        cache.Translucency = input.Take<int8_t>();
        cache.Transparent = input.Take<uint8_t>();
        cache.Grayscale = input.Take<uint8_t>();
        cache.Draw(board, x, y, position, character, facing, pattern, mode);
    }
    return 0;
}
