// A list window as the menu shows the inventory: 320 by 208, two columns of
// item names, 40 items (20 rows, 12 shown). One frame of an open window at
// rest (update and draw), one frame of a scroll (averaged over scrolling down
// the list and back), and setting the window up with all its texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "GR_System.h"
#include "GameObjects.h"
#include "GameWindows.h"
#include "HeadlessPlatform.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "ZGD_System.h"

namespace {

class InventoryWindow : public TZavWindow {
public:
    void DrawItem(int32_t x, int32_t y, int32_t index) override {
        DrawText(x, y, "Potion No." + std::to_string(index + 1), 0, false);
        DrawText(x + 120, y, ": 12", 0, false);
    }
};

struct Fixture {
    platform::HeadlessPlatform platform{platform::HeadlessOptions{}};
    std::optional<TZavgGameObjects> objects;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    InventoryWindow window;

    Fixture() {
        platform::Install(&platform);
        objects.emplace();
        TOrvaneSheet& skin = SystemGraphic->Sheet;
        skin.SetSize(TZavSystemGraphic::kWidth, TZavSystemGraphic::kHeight);
        for (int y = 0; y < skin.GetHeight(); ++y)
            for (int x = 0; x < skin.GetWidth(); ++x)
                skin.RowPointer(y)[x] = static_cast<uint8_t>(1 + (x ^ y) % 200);
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
        Open();
    }
    ~Fixture() {
        objects.reset();
        platform::Install(nullptr);
    }
    void Open() {
        window.Columns = 2;
        window.Setup(0, 32, 320, 208, false);
        window.ItemCount = 40;
        window.SetActive(true);
        window.Refresh();
    }
};

void BM_ListWindowFrameAtRest(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.window.Update();
        f.window.Draw();
    }
}
BENCHMARK(BM_ListWindowFrameAtRest);

void BM_ListWindowFrameScrolling(benchmark::State& state) {
    Fixture f;
    TZavWindow& w = f.window;
    // Whenever a scroll ends the cursor is put on the edge row and the next one
    // begins, down to the end of the list and up to its start.
    bool down = true;
    for (auto _ : state) {
        if (w.ScrollOffset == 0) {
            if (w.TopRow == 0) down = true;
            if ((w.TopRow + w.VisibleRows) * w.Columns >= w.ItemCount) down = false;
            w.ItemIndex = (down ? w.TopRow + w.VisibleRows - 1 : w.TopRow) * w.Columns;
            MultiInput->Repeated = down ? ibDown : ibUp;
        }
        w.Update();
        w.Draw();
    }
}
BENCHMARK(BM_ListWindowFrameScrolling);

void BM_ListWindowSetupAndRefresh(benchmark::State& state) {
    Fixture f;
    for (auto _ : state)
        f.Open();
}
BENCHMARK(BM_ListWindowSetupAndRefresh);

} // namespace

BENCHMARK_MAIN();
