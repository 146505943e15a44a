// What the screen effects, the pictures and the panorama cost a field frame,
// from images drawn here: the heaviest weather (rain of strength 2, every
// particle twelve times), twenty 64 by 64 pictures at 150 % (ten turning,
// ten waving), a full screen of panorama squares (22 by 17, as the field
// scene asks for them when no lower tile is opaque), a tiled map animation
// of four cells (twelve copies), and the pictures' updates.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "Bitmap.h"
#include "GameObjects.h"
#include "OrvanePng.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "ZD_Animation.h"
#include "ZGD_Panorama.h"
#include "ZGD_Picture.h"
#include "ZGD_Screen.h"

namespace {

// The fixed seed gives the same pixels in each run, so timings stay comparable. With keyed set,
// one pixel in five along a row has index 0, an index the noise itself cannot produce, as it
// ranges from 1 to 255.
TBitmap NoiseImage(int width, int height, bool keyed) {
    TBitmap image;
    image.SetSize(width, height, 8);
    image.Palette.resize(256);
    // The casts wrap modulo 256: entry 100 becomes 188, 155, 44, 0.
    for (int i = 0; i < 256; ++i)
        image.Palette[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                            static_cast<uint8_t>(i * 3), 0};
    std::mt19937 random(11);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] =
                keyed && (x + y) % 5 == 0 ? 0 : static_cast<uint8_t>(1 + random() % 255);
    return image;
}

// A game folder with a picture, a panorama and a battle-animation image.
class EffectsFixture {
public:
    EffectsFixture() {
        BuildTrigTables();
        folder_ = std::filesystem::temp_directory_path() / "talmor_bench_effects";
        // Write joins its argument to folder_, so folder_ must be set before these calls.
        Write("Picture/Bench.png", NoiseImage(64, 64, true));
        Write("Panorama/Bench.png", NoiseImage(640, 480, false));
        Write("Battle/Bench.png", NoiseImage(480, 192, true));
        GameFolder = folder_.string() + "/";
        board.SetSize(320, 240);
    }
    ~EffectsFixture() {
        GameFolder.clear();
        std::filesystem::remove_all(folder_);
    }

    // Must stay above screen: members are constructed in declaration order, and screen
    // dereferences the global ZavgScreen as it is bound.
    TZavgGameObjects objects;
    TZavgScreen& screen = *ZavgScreen;
    TOrvaneBoard board;

private:
    void Write(const std::string& relative, const TBitmap& image) {
        std::filesystem::create_directories((folder_ / relative).parent_path());
        std::string png;
        WritePng(image, png);
        std::FILE* out = std::fopen((folder_ / relative).c_str(), "wb");
        std::fwrite(png.data(), 1, png.size(), out);
        std::fclose(out);
    }

    std::filesystem::path folder_;
};

void BM_RainStrength2(benchmark::State& state) {
    EffectsFixture fixture;
    fixture.screen.SetWeather(TZavgScreen::wtRain, 2);
    // These untimed updates advance the weather before measuring; the timed loop draws without
    // updating.
    for (int i = 0; i < 40; ++i)
        fixture.screen.Update();
    for (auto _ : state) {
        fixture.screen.DrawWeather(fixture.board);
        // This and the clobber below make the compiler treat the board's pixels as read, so the
        // drawing cannot be dropped as unused work.
        benchmark::DoNotOptimize(fixture.board.FirstRowPointer());
        benchmark::ClobberMemory();
    }
}

// Odd ids get effect 1 and even ids effect 2, with x running from 16 to 320. At 150 % a 64-pixel
// picture is 96 wide, so neighbours 16 apart on the same y overlap heavily.
void ShowTwenty(TZavgPicture& pictures) {
    for (int32_t id = 1; id <= TZavgPicture::kPictureCount; ++id)
        pictures.ById(id).Show("Bench", 16 * id, 120, false, 150, 20, true, 100, 100, 100, 100,
                               id % 2 ? 1 : 2, 6);
}

void BM_TwentyPicturesDraw(benchmark::State& state) {
    EffectsFixture fixture;
    TZavgPicture pictures;
    ShowTwenty(pictures);
    for (auto _ : state) {
        // The update is timed with the drawing; BM_TwentyPicturesUpdate times it alone, so the
        // difference approximates the drawing.
        pictures.UpdateAll();
        pictures.DrawAll(fixture.board);
        benchmark::DoNotOptimize(fixture.board.FirstRowPointer());
        benchmark::ClobberMemory();
    }
}

// The turning (effect 1) or the waving (effect 2) ten alone, to see each kernel's share.
void BM_TenPicturesDraw(benchmark::State& state) {
    EffectsFixture fixture;
    TZavgPicture pictures;
    ShowTwenty(pictures);
    // Erases the pictures of the other effect: with argument 1 the even ids go and ids 1, 3, up to
    // 19 stay.
    for (int32_t id = 1; id <= TZavgPicture::kPictureCount; ++id)
        if ((id % 2 ? 1 : 2) != state.range(0)) pictures.ById(id).Erase();
    for (auto _ : state) {
        pictures.UpdateAll();
        pictures.DrawAll(fixture.board);
        benchmark::DoNotOptimize(fixture.board.FirstRowPointer());
        benchmark::ClobberMemory();
    }
}

void BM_TwentyPicturesUpdate(benchmark::State& state) {
    EffectsFixture fixture;
    TZavgPicture pictures;
    ShowTwenty(pictures);
    for (auto _ : state) {
        pictures.UpdateAll();
        benchmark::DoNotOptimize(pictures.ById(20).CurrentX);
    }
}

class BenchMap : public TZavgPanoramaMapLink {
public:
    bool HasPanorama() const override { return true; }
    std::string PanoramaName() const override { return "Bench"; }
    bool PanoramaScrollX() const override { return true; }
};

void BM_PanoramaScreen(benchmark::State& state) {
    EffectsFixture fixture;
    BenchMap map;
    // The link is set before Reload, so that the panorama can ask the map for its image. It is a
    // global pointer to a local object, hence the reset to null before map goes out of scope.
    SetPanoramaMapLink(&map);
    TZavgPanorama panorama;
    panorama.Reload();
    panorama.SetOffsetX(1000);
    for (auto _ : state) {
        // 17 rows of 22 squares, 374 an iteration. x runs from -21 to 315 and y from -19 to 237,
        // so the first row and column lie wholly off the 320 by 240 board and the last ones cross
        // its edge.
        for (int i = -1; i <= 15; ++i)
            for (int j = -1; j <= 20; ++j)
                panorama.DrawCell(fixture.board, 16 * j - 5, 16 * i - 3, 2, 0);
        benchmark::DoNotOptimize(fixture.board.FirstRowPointer());
        benchmark::ClobberMemory();
    }
    SetPanoramaMapLink(nullptr);
}

void BM_TiledMapAnimation(benchmark::State& state) {
    EffectsFixture fixture;
    TZavAnimationItem& animation = DbAnimation->GetOrCreate(1);
    animation.ImageName = "Bench";
    // The cells differ so that one draw covers several cases: X is -60, -20, 20 and 60, Zoom 100,
    // 125, 150 and 175, Transparency 0, 20, 40 and 60.
    for (int32_t c = 0; c < 4; ++c) {
        TZavAnimationCellItem& cell = animation.Frames.GetOrCreate(1).Cells.Append();
        cell.CellIndex = c;
        cell.X = 40 * c - 60;
        cell.Zoom = 100 + 25 * c;
        cell.Transparency = 20 * c;
    }
    fixture.screen.StartAnimation(1, 10001, true);
    // No update runs in the loop, so the cost measured is that of drawing, without advancing the
    // animation.
    for (auto _ : state) {
        fixture.screen.DrawAnimation(fixture.board);
        benchmark::DoNotOptimize(fixture.board.FirstRowPointer());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_RainStrength2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyPicturesDraw)->Unit(benchmark::kMicrosecond);
// Each Arg registers a separate run, and the benchmark reads it as state.range(0) to choose the
// effect that stays.
BENCHMARK(BM_TenPicturesDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyPicturesUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanoramaScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TiledMapAnimation)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
