// Reads the input as the field's part of a save file: chunks of id, length
// and body, where 104 is the party character, 109 the party record and 111
// the map state (the other ids are skipped), over a small map with a wall, a tile event, a
// walker and a parallel event. Then runs field frames, update and draw, as
// the main loop does. Bad input may only end in one of the program's own
// errors, never a crash or a hang.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "Application.h"
#include "GameContext.h"
#include "GameScenes.h"
#include "HeadlessPlatform.h"
#include "OrvaneDraw.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "ZD_ChipSet.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_System.h"

namespace {

constexpr int kFrames = 6;

// The game world, made once: a 20 by 15 map file looping sideways in an
// empty game folder (a charset or picture the input names is not found). The
// application pumps the platform's events, as in the player: without it a
// scene's fade (a teleport, a scene request) would wait for a clock that
// never moves.
struct TWorld {
    platform::HeadlessPlatform platform{platform::HeadlessOptions{}};
    TApplication application;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    std::unique_ptr<TZavGameContext> context;

    TWorld() {
        platform::Install(&platform);
        platform.SetEventSink(&application);
        Application = &application;
        BuildTrigTables();
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / "talmor_fuzz_field";
        std::filesystem::create_directories(folder);
        GameFolder = folder.string() + "/";
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
        context = std::make_unique<TZavGameContext>();
        DbChipSet->GetOrCreate(1).UpperPassage[1] = 0;
        MapTree->GetOrCreate(0).Reset();
        MapTree->GetOrCreate(1).Reset();
        TZavMap map(1);
        map.Reset();
        map.ChipSetId = 1;
        map.SetScrollType(2);
        map.UpperLayer.SetTile(4, 4, 10001);
        for (int32_t id = 1; id <= 3; ++id) {
            TZavEventItem& event = map.Events.GetOrCreate(id);
            event.X = 2 * id;
            TZavEventPageItem& page = event.Pages.ById(1);
            page.Priority = static_cast<uint8_t>(id - 1);
            page.MoveType = static_cast<uint8_t>(id == 2 ? 1 : 0);
            page.MoveFrequency = 8;
        }
        map.Events.ById(3).Pages.ById(1).Trigger = 4;
        map.SaveToFile((folder / "Map0001.qor").string());
    }
};

// One chunk's body as a reader of its own, or false at the end of the input.
bool NextChunk(TByteReader& input, int32_t& id, TByteReader& body) {
    if (input.Remaining() == 0) return false;
    id = ReadCompactInt(input);
    const uint32_t length = static_cast<uint32_t>(ReadCompactInt(input));
    body = input.ReadSection(length);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TWorld world;
    ZavgSaveData->ResetAll();
    ZavFieldScene->Reset();
    ZavFieldScene->Started = 1;
    OrvaneDraw->Board->Brightness = 100;
    try {
        ZavgParty->SetPosition(1, 5, 5);
        TByteReader input(std::span<const uint8_t>(data, size));
        int32_t id = 0;
        TByteReader body(std::span<const uint8_t>{});
        while (NextChunk(input, id, body)) {
            if (id == 104) ZavgParty->LoadFromStream(body);
            else if (id == 109) ZavgPartyInfo->LoadFromStream(body);
            else if (id == 111) ZavgMap->LoadFromStream(body);
        }
        for (int frame = 0; frame < kFrames && ZavgSystem->SceneRequest == snField; ++frame) {
            ZavFieldScene->Update();
            ZavFieldScene->Draw();
        }
    } catch (const Exception&) {
    }
    return 0;
}
