// Draws map cells of the chipset graphic as the input gives them, on an image
// of the wrong size (50 by 300: part of the sheet stays empty). The input: the
// board's width and height (a byte each, 0 allowed), the water's cycle and
// speed (a byte), then cells of 14 bytes: the tile id, the frame counter
// (32 bits each), x and y (16 bits each), the square's size (a byte) and the
// settings (a byte: bit 0 transparent, the rest the translucency level).
// Nothing may be read or written outside the board or the sheet, and only the
// ids the graphic refuses may raise, with its assertion failure: below 0 or
// from 5144 to 9999 for drawing, from 5144 to 99999 for the opacity.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "CellDrawing.h"
#include "Exception.h"
#include "GR_ChipSet.h"
#include "ZD_ChipSet.h"

namespace {

// Runs Call, which must raise the graphic's assertion failure when Refused
// and nothing otherwise; anything else escapes and ends the run.
template <class Call> void RefusedOnly(bool refused, Call call) {
    try {
        call();
    } catch (const Exception& error) {
        if (refused && error.Message.rfind("Assertion failure (GR_ChipSet.cpp, line ", 0) == 0)
            return;
        throw;
    }
    if (refused) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TZavChipSetItem item{1};
    static TZavChipSetGraphic graphic;
    static const bool ready = [] {
        cell_drawing::MakeGameFolder("talmor_fuzz_chipset_graphic", "ChipSet/Odd.png", 50, 300);
        item.GraphicName = "Odd";
        graphic.SetChipSet(&item);
        return true;
    }();
    (void)ready;
    cell_drawing::TFields input(data, size);
    if (!input.Has(3)) return 0;
    const int width = input.Take<uint8_t>();
    const int height = input.Take<uint8_t>();
    TOrvaneBoard board;
    board.SetSize(width, height);
    const uint8_t water = input.Take<uint8_t>();
    item.WaterCycle = water & 1;
    item.WaterSpeed = water >> 1 & 1;
    while (input.Has(14)) {
        const auto id = input.Take<int32_t>();
        const auto counter = input.Take<int32_t>();
        const auto x = input.Take<int16_t>();
        const auto y = input.Take<int16_t>();
        const auto side = input.Take<uint8_t>();
        const auto settings = input.Take<uint8_t>();
        graphic.SetTransparent(settings & 1);
        graphic.SetTranslucency(settings >> 1);
        RefusedOnly(id < 0 || (id >= 5144 && id < 10000),
                    [&] { graphic.DrawCell(board, x, y, side, id, counter); });
        RefusedOnly(id >= 5144 && id <= 99999, [&] { graphic.IsLowerTileOpaque(id); });
    }
    return 0;
}
