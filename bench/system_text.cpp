// Text and windows as the message window draws them: a full line of mixed
// half-width and full-width text into a 320 by 80 window sheet, and the
// window itself, stretched and tiled.
#include <benchmark/benchmark.h>

#include "GR_System.h"

namespace {

// A line of the message window: 18 kana and kanji, Latin text, an extra glyph.
constexpr const char* kLine = "\x82\xa0\x82\xa2\x82\xa4\x82\xa6\x82\xa8 Potion x3 $A "
                              "\x89\xf1\x95\x9c\x96\xf2\x82\xf0\x8e\xe8\x82\xc9\x93\xfc"
                              "\x82\xea\x82\xbd\x81\x42";

struct Fixture {
    TZavSystemGraphic graphic;
    TOrvaneSheet sheet;
    Fixture() {
        for (int y = 0; y < TZavSystemGraphic::kHeight; ++y)
            for (int x = 0; x < TZavSystemGraphic::kWidth; ++x)
                graphic.Sheet.RowPointer(y)[x] = static_cast<uint8_t>(1 + (x ^ y) % 200);
        sheet.SetSize(320, 80);
    }
};

void BM_DrawTextLine(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.graphic.DrawText(f.sheet, 8, 8, kLine, 0);
        benchmark::DoNotOptimize(f.sheet.RowPointer(10));
    }
}
BENCHMARK(BM_DrawTextLine);

void BM_DrawWindow(benchmark::State& state) {
    Fixture f;
    f.graphic.WindowStyle = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        f.graphic.DrawWindow(f.sheet, 0, 0, 320, 80);
        benchmark::DoNotOptimize(f.sheet.RowPointer(40));
    }
}
BENCHMARK(BM_DrawWindow)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
