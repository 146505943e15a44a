// One frame of the field scene, update and draw, on one thread. The busy map
// uses all four layers (the panorama behind the water, lower tiles with
// animated water, upper tiles and star tiles over the characters), has 50
// events walking at random, 20 pictures of 64 by 64 (half of them
// translucent, four turning), a message window typing and rain.
// Its baseline is the same frame on the same map with nothing but the party.
// The counter per_60Hz_frame says how many such frames fit in 1/60 second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "../tools/sample/SampleWorldArt.h"
#include "DataBaseObj.h"
#include "GameContext.h"
#include "GameScenes.h"
#include "GameWindows.h"
#include "HeadlessPlatform.h"
#include "OrvaneDraw.h"
#include "OrvanePng.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "ZD_ChipSet.h"
#include "ZD_Ground.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"
#include "ZD_System.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_Picture.h"
#include "ZGD_Screen.h"
#include "ZGD_System.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kWalkers = 50;
constexpr int32_t kPictures = 20;

void WritePngFile(const fs::path& path, const TBitmap& picture) {
    std::string bytes;
    WritePng(picture, bytes);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 64 by 64 picture: a disc with a ring, the corners clear.
TBitmap Badge() {
    TBitmap b = sample::art::Blank(64, 64);
    sample::art::WorldPalette(b);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            if (d < 900) b.Row(y)[x] = d > 700 ? sample::art::kGold : sample::art::kRoof + 1;
        }
    return b;
}

struct FieldFixture {
    explicit FieldFixture(bool busy) {
        platform::Install(&platform);
        BuildTrigTables();
        RandSeed = 1;
        folder = fs::temp_directory_path() / ("talmor_bench_field_" + std::to_string(busy));
        fs::create_directories(folder);
        GameFolder = folder.string() + "/";
        WritePngFile(folder / "ChipSet" / "World.png", sample::SampleChipSet());
        WritePngFile(folder / "CharSet" / "People.png", sample::SamplePeopleCharSet());
        WritePngFile(folder / "Panorama" / "Sky.png", sample::SampleSkyPanorama());
        WritePngFile(folder / "Picture" / "Badge.png", Badge());
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
        context.emplace();
        TZavChipSetItem& chips = DbChipSet->GetOrCreate(1);
        chips.GraphicName = "World";
        chips.UpperPassage[1] = pfAbove;
        chips.UpperPassage[3] = 0;
        MapTree->GetOrCreate(0).Reset();
        MapTree->GetOrCreate(1).Reset();
        for (int y = 0; y < SystemGraphic->Sheet.GetHeight(); ++y)
            for (int x = 0; x < SystemGraphic->Sheet.GetWidth(); ++x)
                SystemGraphic->Sheet.RowPointer(y)[x] = static_cast<uint8_t>(1 + (x ^ y) % 200);

        // A 40 by 30 map: grass and forest, a lake with the sky behind it,
        // fences and tree tops.
        TZavMap map(1);
        map.Reset();
        map.ChipSetId = 1;
        map.Width = 40;
        map.Height = 30;
        map.LowerLayer.Resize(40, 30);
        map.UpperLayer.Resize(40, 30);
        map.UpperLayer.Fill();
        map.PanoramaEnabled = 1;
        map.PanoramaName = "Sky";
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const bool lake = x >= 14 && x < 24 && y >= 10 && y < 18;
                map.LowerLayer.SetTile(x, y, lake ? 0 : (x + y) % 7 == 0 ? 5000 : 5002);
                if ((x * 3 + y) % 11 == 0 && !lake) map.UpperLayer.SetTile(x, y, 10001);
                if (y == 5 && x % 2 == 0) map.UpperLayer.SetTile(x, y, 10003);
            }
        if (busy)
            for (int32_t id = 1; id <= kWalkers; ++id) {
                TZavEventItem& event = map.Events.GetOrCreate(id);
                event.X = 6 + id % 12 * 2;
                event.Y = 3 + id / 12 * 4;
                TZavEventPageItem& page = event.Pages.ById(1);
                page.CharSetName = "People";
                page.CharSetIndex = id % 5;
                page.MoveType = 1;
                page.MoveFrequency = 8;
                page.MoveSpeed = 4;
                page.Priority = static_cast<uint8_t>(id % 10 == 0 ? 0 : id % 10 == 1 ? 2 : 1);
            }
        map.SaveToFile((folder / "Map0001.qor").string());
        ZavgParty->SetPosition(1, 20, 15);
        ZavFieldScene->Started = 1;
        if (!busy) return;
        for (int32_t id = 1; id <= kPictures; ++id)
            ZavgPicture->ById(id).Show("Badge", 16 * id, 10 * id, id % 2 == 0, 100,
                                       id % 2 == 0 ? 30 : 0, true, 100, 100, 100, 100,
                                       id % 5 == 0 ? 1 : 0, 4);
        ZavgScreen->SetWeather(1, 2); // rain, strong
        Type();
    }
    ~FieldFixture() {
        context.reset();
        GameFolder.clear();
        platform::Install(nullptr);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A message of four long lines typed one character every frame.
    void Type() {
        TZavMessageWindow& window = *ZavMessageWindow;
        window.BeginMessage();
        for (int line = 0; line < 4; ++line)
            window.AddLine("The rain falls on the village, and the people walk about.");
    }
    void Frame() {
        ZavFieldScene->Update();
        ZavFieldScene->Draw();
        TZavMessageWindow& window = *ZavMessageWindow;
        if (window.LineIndex >= window.LineCount() && ZavgScreen->WeatherType != 0) Type();
    }

    platform::HeadlessPlatform platform{platform::HeadlessOptions{}};
    fs::path folder;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    std::optional<TZavGameContext> context;
};

void RunField(benchmark::State& state, bool busy) {
    FieldFixture field(busy);
    for (auto _ : state) field.Frame();
    state.counters["per_60Hz_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60, benchmark::Counter::kIsRate);
}

void BM_FieldFrameQuietBaseline(benchmark::State& state) {
    RunField(state, false);
}
BENCHMARK(BM_FieldFrameQuietBaseline)->Unit(benchmark::kMicrosecond);

void BM_FieldFrameBusy(benchmark::State& state) {
    RunField(state, true);
}
BENCHMARK(BM_FieldFrameBusy)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
