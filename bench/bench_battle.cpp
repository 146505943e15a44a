// A battle turn of eight fighters: four heroes whose weapons play an animation
// on their target and four enemies that bite back, each blow with its messages
// and waits, every frame updated and drawn (backdrop, battlers, animation,
// windows). Beside it the baseline: as many frames of the same battle at rest,
// updated and drawn, so that the turn's own cost is the difference.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Application.h"
#include "Bitmap.h"
#include "GR_System.h"
#include "GameContext.h"
#include "HeadlessPlatform.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "OrvanePng.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "ZD_Animation.h"
#include "ZD_Item.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZD_Player.h"
#include "ZD_Status.h"
#include "ZD_System.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"

namespace {

namespace fs = std::filesystem;

std::string Png(int width, int height, int colours) {
    TBitmap b;
    b.SetSize(width, height, 8);
    b.Palette.assign(256, {});
    for (int i = 1; i < 256; ++i)
        b.Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 128, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.Pixels[y * width + x] = static_cast<uint8_t>(1 + (x / 4 + y / 4) % colours);
    std::string png;
    WritePng(b, png);
    return png;
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

struct Battle {
    platform::HeadlessPlatform platform{platform::HeadlessOptions{}};
    TApplication application;
    fs::path folder = fs::temp_directory_path() / "talmor-bench-battle";
    std::optional<TZavGameContext> context;
    TForm form;
    std::optional<TOwned<TOrvaneDraw>> draw;

    Battle() {
        platform::Install(&platform);
        Application = &application;
        platform.SetEventSink(&application);
        Write(folder / "Backdrop" / "Field.png", Png(320, 160, 40));
        Write(folder / "Monster" / "Blob.png", Png(64, 48, 20));
        Write(folder / "Battle" / "Burst.png", Png(480, 96, 30));
        GameFolder = folder.string() + "/";
        context.emplace();
        draw.emplace(OrvaneDraw, &form);
        OrvaneDraw->Initialize();
        TOrvaneSheet& skin = SystemGraphic->Sheet;
        skin.SetSize(TZavSystemGraphic::kWidth, TZavSystemGraphic::kHeight);
        for (int y = 0; y < skin.GetHeight(); ++y)
            for (int x = 0; x < skin.GetWidth(); ++x)
                skin.RowPointer(y)[x] = static_cast<uint8_t>(1 + (x ^ y) % 200);
        FillDataBase();
        ZavgPlayer->Reset();
        for (int32_t id = 1; id <= 4; ++id)
            ZavgPartyInfo->AddMember(id);
        ZavgSystem->SceneRequest = snBattle;
        TZavBattleScene& scene = *ZavBattleScene;
        scene.TroopId = 1;
        scene.BackdropName = "Field";
        RandSeed = 3;
        scene.Update(); // the opening
    }
    ~Battle() {
        context.reset();
        draw.reset();
        Application = nullptr;
        platform::Install(nullptr);
        GameFolder.clear();
        fs::remove_all(folder);
    }

    static void FillDataBase() {
        DbStatus->Clear();
        DbStatus->GetOrCreate(1).Restriction = 1;
        DbAnimation->Clear();
        TZavAnimationItem& burst = DbAnimation->GetOrCreate(1);
        burst.ImageName = "Burst";
        burst.Frames.Clear();
        for (int32_t frame = 1; frame <= 8; ++frame) {
            TZavAnimationCellItem& cell = burst.Frames.GetOrCreate(frame).Cells.GetOrCreate(1);
            cell.CellIndex = frame % 3;
            cell.Zoom = 60 + 10 * frame;
        }
        DbItem->Clear();
        TZavItemItem& sword = DbItem->GetOrCreate(1);
        sword.ItemType = 1;
        sword.AttackAnimation = 1;
        DbPlayer->Clear();
        for (int32_t id = 1; id <= 4; ++id) {
            TZavPlayerItem& hero = DbPlayer->GetOrCreate(id);
            hero.Name = "Hero" + std::to_string(id);
            hero.InitialLevel = 1;
            for (int32_t p = 0; p < 6; ++p)
                hero.SetCurve(p, 1, p == 0 ? 999 : 20 + id);
            hero.InitialEquipment[0] = 1;
        }
        DbMonster->Clear();
        TZavMonsterItem& blob = DbMonster->GetOrCreate(1);
        blob.Name = "Blob";
        blob.GraphicName = "Blob";
        blob.MaxHP = 9999;
        blob.Attack = 30;
        blob.Defense = 10;
        blob.Agility = 22;
        blob.Actions.Append().Rating = 5;
        DbMonGroup->Clear();
        TZavMonGroupItem& troop = DbMonGroup->GetOrCreate(1);
        for (int32_t i = 1; i <= 4; ++i) {
            TZavMonGroupMonsterItem& member = troop.Members.GetOrCreate(i);
            member.MonsterId = 1;
            member.X = 40 + 70 * (i - 1);
            member.Y = 90;
        }
    }

    // The frames the platform has waited so far.
    int Frames() const { return platform.Frame(); }
};

// One turn: the auto command, then every fighter's action with its
// animation, messages and waits, up to the next party command.
void BM_BattleTurnOfEightFighters(benchmark::State& state) {
    Battle battle;
    TZavBattleScene& scene = *ZavBattleScene;
    int frames = 0;
    for (auto _ : state) {
        const int before = battle.Frames();
        scene.PartyCommandWindow.SetIndex(1);
        MultiInput->Pressed = ibDecision;
        scene.Update();
        MultiInput->Pressed = 0;
        while (scene.BattlePhase == 2)
            scene.Update();
        frames += battle.Frames() - before;
        // Nobody falls: every hero is healed between turns.
        for (int32_t i = 0; i < 4; ++i)
            ZavgPartyInfo->Member(i)->FullRecovery();
    }
    state.counters["frames/turn"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BattleTurnOfEightFighters)->Unit(benchmark::kMillisecond);

// The baseline: as many frames as the turn takes (896), of the same battle
// waiting at its party command, each updated and drawn.
void BM_BattleFramesAtRest(benchmark::State& state) {
    constexpr int32_t kTurnFrames = 896;
    Battle battle;
    TZavBattleScene& scene = *ZavBattleScene;
    for (auto _ : state)
        scene.Wait(kTurnFrames, kTurnFrames);
    state.counters["frames/turn"] = kTurnFrames;
}
BENCHMARK(BM_BattleFramesAtRest)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
