// Reads the input as the map state of a save file (save chunk 111: the view,
// the overrides, the tile substitutions and every event's state with its
// character fields, move route and parallel interpreter) over a small map
// with three events, then runs frames and draws as the field would. Bad input
// may only end in one of the program's own errors (a stream read error, a
// missing event, terrain or charset file, a line past the end of a script),
// never a crash or a hang; what loads must save in a form that settles at once,
// but for the one value an always-written field leaves out: a character whose
// map, column, row or speed is the largest integer reads that field back at
// its reset value by design.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "GameContext.h"
#include "OrvaneDraw.h"
#include "RuntimeData.h"
#include "ZD_Map.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"

namespace {

TBytes Saved(TCatalogBaseItem& record) {
    TByteWriter writer;
    record.SaveToStream(writer);
    return writer.Bytes();
}

// The game world, made once: a 20 by 15 map looping sideways with a wall, a
// tile event, a walker and a parallel event.
struct TWorld {
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    TZavGameContext context;
    TZavMap& map = *CurrentMap;

    TWorld() {
        // An empty game folder: a charset named by the input is not found.
        GameFolder = (std::filesystem::temp_directory_path() / "talmor_fuzz_map_state/").string();
        DbChipSet->ById(1).UpperPassage[1] = 0;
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
        map.ChipSetGraphic.SetChipSet(&DbChipSet->ById(1));
        ZavgParty->TZavgCharacter::SetPosition(1, 5, 5);
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
    }
};

bool HoldsALeftOutValue(TZavgMap& state) {
    for (int32_t i = 0; i < state.CharacterCount(); ++i) {
        const TZavgCharacter& c = *state.CharacterAt(i);
        for (const int32_t value : {c.MapId, c.X, c.Y, c.MoveSpeed})
            if (value == INT32_MAX) return true;
    }
    return false;
}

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
    ZavgParty->MapStamp = world.map.SaveCount;
    ZavgParty->TZavgCharacter::SetPosition(1, 5, 5);
    ZavgParty->CancelMoveRoute();
    ZavgSystem->ResizeSwitches(0);
    ZavgSystem->ResizeVariables(0);
    TBytes first;
    bool settles = true;
    {
        // A fresh map state for each input, the interpreters' world while it lives.
        TOwned<TZavgMap> state{ZavgMap};
        TByteReader reader(std::span<const uint8_t>(data, size));
        try {
            state->LoadFromStream(reader);
        } catch (const Exception&) {
            return 0;
        }
        settles = !HoldsALeftOutValue(*state);
        first = Saved(*state);
        try {
            RunFrames(*state);
        } catch (const Exception&) {
        }
    }
    TOwned<TZavgMap> again{ZavgMap};
    TByteReader stored(first);
    again->LoadFromStream(stored);
    if (settles && Saved(*again) != first) std::abort();
    return 0;
}
