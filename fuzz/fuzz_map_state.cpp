// Reads the input as the map state of a save file (save chunk 111: the view,
// the overrides, the tile substitutions and every event's state with its
// character fields, move route and parallel interpreter) over a small map
// with three events, then runs frames and draws as the field would. Bad input
// may only end in one of the program's own errors (a stream read error, a
// missing event, terrain or charset file, a line past the end of a script),
// never a crash or a hang; what loads must save in a form that settles at once.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>

#include "OrvaneDraw.h"
#include "RuntimeData.h"
#include "ZD_ChipSet.h"
#include "ZD_Ground.h"
#include "ZD_Map.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_Scripter.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"

namespace {

TBytes Saved(TCatalogBaseItem& record) {
    TByteWriter writer;
    record.SaveToStream(writer);
    return writer.Bytes();
}

// The game world, made once: a 20 by 15 map looping sideways with a wall, a
// tile event, a walker and a parallel event.
struct TWorld {
    TZavgSystem system;
    TZavgScripter scripter;
    TZavChipSet chipSets;
    TZavGround grounds;
    TZavMap map{1};
    TZavgParty party{0};
    TZavgShip boat{1}, ship{2}, airship{3};
    TOrvaneDraw draw{nullptr};

    TWorld() {
        // An empty game folder: a charset named by the input is not found.
        GameFolder = (std::filesystem::temp_directory_path() / "talmor_fuzz_map_state/").string();
        ZavgSystem = &system;
        ZavgScripter = &scripter;
        chipSets.GetOrCreate(1).UpperPassage[1] = 0;
        DbChipSet = &chipSets;
        grounds.GetOrCreate(1);
        DbGround = &grounds;
        map.Reset();
        map.ChipSetId = 1;
        map.SetScrollType(2);
        map.UpperLayer.SetTile(4, 4, 10001);
        for (int32_t id = 1; id <= 3; ++id) {
            TZavEventPageItem& page = map.Events.GetOrCreate(id).Pages.ById(1);
            map.Events.ById(id).X = 2 * id;
            page.Priority = static_cast<uint8_t>(id - 1);
            page.MoveType = static_cast<uint8_t>(id == 2 ? 1 : 0);
            page.MoveFrequency = 8;
        }
        map.Events.ById(3).Pages.ById(1).Trigger = 4;
        map.ChipSetGraphic.SetChipSet(&chipSets.ById(1));
        CurrentMap = &map;
        ZavgParty = &party;
        ZavgBoat = &boat;
        ZavgShip = &ship;
        ZavgAirship = &airship;
        party.SetPosition(1, 5, 5);
        draw.Board = std::make_unique<TOrvaneBoard>();
        draw.Board->SetSize(320, 240);
        OrvaneDraw = &draw;
    }
};

void RunFrames(TZavgMap& state) {
    for (int frame = 0; frame < 4; ++frame) {
        for (int32_t i = 0; i < state.CharacterCount(); ++i)
            state.CharacterAt(i)->Updated = 0;
        for (int32_t i = 0; i < state.CharacterCount(); ++i)
            state.CharacterAt(i)->Update();
    }
    for (int32_t i = 0; i < state.CharacterCount(); ++i)
        state.CharacterAt(i)->Draw();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TWorld world;
    world.party.MapStamp = world.map.SaveCount;
    world.party.SetPosition(1, 5, 5);
    world.party.CancelMoveRoute();
    world.system.ResizeSwitches(0);
    world.system.ResizeVariables(0);
    // Made first, so that the state loaded below is the interpreters' world.
    TZavgMap again;
    TZavgMap state;
    ZavgMap = &state;
    TByteReader reader(std::span<const uint8_t>(data, size));
    try {
        state.LoadFromStream(reader);
    } catch (const Exception&) {
        ZavgMap = nullptr;
        return 0;
    }
    const TBytes first = Saved(state);
    ZavgMap = &again;
    TByteReader stored(first);
    again.LoadFromStream(stored);
    if (Saved(again) != first) std::abort();
    ZavgMap = &state;
    try {
        RunFrames(state);
    } catch (const Exception&) {
    }
    ZavgMap = nullptr;
    return 0;
}
