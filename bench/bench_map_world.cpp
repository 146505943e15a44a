// A frame of the map world as the field runs it: every character's updated
// flag cleared, then every character updated, with 100 events walking at
// random. Spread over a 40 by 30 map they mostly walk freely; crowded onto a
// 12 by 12 one they mostly block each other, so that each step's passability
// test updates the characters in its way.
#include <benchmark/benchmark.h>

#include "GameContext.h"
#include "RunTime.h"
#include "ZD_ChipSet.h"
#include "ZD_Ground.h"
#include "ZD_Map.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_Scripter.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"

namespace {

constexpr int32_t kEvents = 100;

// The map file and the game state around it, built in code.
class TWalkers {
public:
    TWalkers(int32_t width, int32_t height) {
        RandSeed = 1;
        TZavMap& map_ = *CurrentMap;
        map_.Reset();
        map_.ChipSetId = 1;
        map_.Width = width;
        map_.Height = height;
        map_.LowerLayer.Resize(width, height);
        map_.UpperLayer.Resize(width, height);
        for (int32_t id = 1; id <= kEvents; ++id) {
            TZavEventItem& event = map_.Events.GetOrCreate(id);
            event.X = (id - 1) % width;
            event.Y = (id - 1) / width % height;
            TZavEventPageItem& page = event.Pages.ById(1);
            page.MoveType = 1;
            page.MoveFrequency = 8;
            page.MoveSpeed = 4;
            page.Priority = 1;
        }
        ZavgParty->TZavgCharacter::SetPosition(1, width - 1, height - 1);
        ZavgMap->ChipSetRecord = &DbChipSet->ById(1);
        for (int32_t i = 0; i < map_.Events.Count(); ++i)
            ZavgMap->Events.GetOrCreate(map_.Events.ItemAt(i)->Id);
    }

    void Frame() {
        TZavgMap& map = *ZavgMap;
        for (int32_t i = 0; i < map.CharacterCount(); ++i)
            map.CharacterAt(i)->Updated = 0;
        for (int32_t i = 0; i < map.CharacterCount(); ++i)
            map.CharacterAt(i)->Update();
    }

private:
    // The whole context: the party asks the scenes link whether a message is shown.
    TZavGameContext context_;
};

void RunWalkers(benchmark::State& state, int32_t width, int32_t height) {
    TWalkers walkers(width, height);
    for (auto _ : state)
        walkers.Frame();
    state.SetItemsProcessed(state.iterations() * kEvents);
}

void BM_FrameOf100WalkersSpread(benchmark::State& state) {
    RunWalkers(state, 40, 30);
}
BENCHMARK(BM_FrameOf100WalkersSpread)->Unit(benchmark::kMicrosecond);

void BM_FrameOf100WalkersCrowded(benchmark::State& state) {
    RunWalkers(state, 12, 12);
}
BENCHMARK(BM_FrameOf100WalkersCrowded)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
