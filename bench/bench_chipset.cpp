// A screen of map per frame: 20 by 15 cells of the lower layer and the upper
// layer over them, as the field scene draws them, from a chipset image drawn
// here. The mixed screen is a third water, a third autotiles (both mostly
// borders and corners, four quarter blits a cell) and a third plain tiles,
// under a quarter of upper tiles; the worst screen is quarters everywhere with
// an upper tile on every cell.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "Bitmap.h"
#include "GR_ChipSet.h"
#include "OrvanePng.h"
#include "RuntimeData.h"
#include "ZD_ChipSet.h"

namespace {

constexpr int kColumns = 20, kRows = 15;

// Lower parts noisy and full; upper tiles discs on index 0.
TBitmap ChipSetImage() {
    TBitmap image;
    image.SetSize(TZavChipSetGraphic::kWidth, TZavChipSetGraphic::kHeight, 8);
    image.Palette.resize(256);
    for (int i = 0; i < 256; ++i)
        image.Palette[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                            static_cast<uint8_t>(i * 3), 0};
    std::mt19937 random(3);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            const bool upper = x >= 384 || (x >= 288 && y >= 128);
            const int dx = x % 16 - 8, dy = y % 16 - 8;
            const bool disc = dx * dx + dy * dy < 40;
            image.Row(y)[x] = upper && !disc ? 0 : static_cast<uint8_t>(1 + random() % 255);
        }
    return image;
}

struct TScreen {
    int32_t Lower[kRows][kColumns];
    int32_t Upper[kRows][kColumns];
};

TScreen MixedScreen() {
    TScreen screen{};
    std::mt19937 random(5);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const int kind = (x / 4 + y / 5) % 3, pattern = 1 + random() % 46;
            screen.Lower[y][x] = kind == 0   ? 1000 * (random() % 3) + pattern
                                 : kind == 1 ? 4000 + 50 * (random() % 12) + pattern
                                             : 5000 + static_cast<int32_t>(random() % 144);
            screen.Upper[y][x] =
                random() % 4 == 0 ? 10001 + static_cast<int32_t>(random() % 143) : 10000;
        }
    return screen;
}

TScreen WorstScreen() {
    TScreen screen{};
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            screen.Lower[y][x] = (x + y) % 2 ? 34 + 50 * ((x + y) % 15) : 4000 + 50 * (x % 12) + 42;
            screen.Upper[y][x] = 10001 + (x * kRows + y) % 143;
        }
    return screen;
}

class ChipSetFixture {
public:
    ChipSetFixture() {
        folder_ = std::filesystem::temp_directory_path() / "talmor_bench_chipset";
        std::filesystem::create_directories(folder_ / "ChipSet");
        std::string png;
        WritePng(ChipSetImage(), png);
        {
            std::FILE* out = std::fopen((folder_ / "ChipSet" / "Bench.png").c_str(), "wb");
            std::fwrite(png.data(), 1, png.size(), out);
            std::fclose(out);
        }
        GameFolder = folder_.string() + "/";
        item_.GraphicName = "Bench";
        graphic.SetChipSet(&item_);
        graphic.SetTransparent(true);
        board.SetSize(320, 240);
    }
    ~ChipSetFixture() {
        GameFolder.clear();
        std::filesystem::remove_all(folder_);
    }

    TZavChipSetGraphic graphic;
    TOrvaneBoard board;

private:
    std::filesystem::path folder_;
    TZavChipSetItem item_{1};
};

void DrawScreens(benchmark::State& state, const TScreen& screen) {
    ChipSetFixture fixture;
    int32_t counter = 0;
    for (auto _ : state) {
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                fixture.graphic.DrawCell(fixture.board, 16 * x, 16 * y, 16, screen.Lower[y][x],
                                         counter);
                fixture.graphic.DrawCell(fixture.board, 16 * x, 16 * y, 16, screen.Upper[y][x],
                                         counter);
            }
        ++counter;
        benchmark::DoNotOptimize(fixture.board.FirstRowPointer());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows * 2);
}

void BM_ChipSetScreenMixed(benchmark::State& state) {
    DrawScreens(state, MixedScreen());
}
void BM_ChipSetScreenWorst(benchmark::State& state) {
    DrawScreens(state, WorstScreen());
}

BENCHMARK(BM_ChipSetScreenMixed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChipSetScreenWorst)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
