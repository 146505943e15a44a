// Reads the input as a save file of a small game (a 20 by 15 map with three
// events, a hero and a parallel common event), as the load screen does: every
// singleton reset, then the chunks. Bad input may only end in one of the
// program's own errors, never a crash or a hang. What loads must save in a form
// that settles by the second save: a file may hold its chunks in any order and
// is read in that order, where the player writes them in ascending order (the
// party's graphic read before the heroes it shows comes out otherwise), and an
// always-written field holding the largest integer reads back at its reset
// value. Then it runs frames of the field as a loaded game would: the map
// characters, the parallel common events and the main interpreter, whose
// failures may only be the program's own errors.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "GameContext.h"
#include "OrvaneDraw.h"
#include "RuntimeData.h"
#include "SaveData.h"
#include "ZD_ChipSet.h"
#include "ZD_CmnEvent.h"
#include "ZD_Map.h"
#include "ZD_Player.h"

namespace {

TBytes Saved() {
    TByteWriter writer;
    ZavgSaveData->WriteSave(writer);
    return writer.Bytes();
}

void Load(std::span<const uint8_t> bytes) {
    ZavgSaveData->ResetAll();
    TByteReader reader(bytes);
    ZavgSaveData->ReadSave(reader);
}

// The game, made once: its map file in a game folder of its own, which holds
// no other file, so a picture or charset the input names is not found.
struct TGame {
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    TZavGameContext context;

    TGame() {
        const auto folder = std::filesystem::temp_directory_path() / "talmor_fuzz_save_files";
        std::filesystem::create_directories(folder);
        GameFolder = folder.string() + "/";
        DbChipSet->GetOrCreate(1);
        DbPlayer->GetOrCreate(1).Name = "Alex";
        DbCommonEvent->GetOrCreate(1).Trigger = TZavCommonEventItem::kParallel;
        TZavMap map(1);
        map.Reset();
        for (int32_t id = 1; id <= 3; ++id) {
            TZavEventItem& event = map.Events.GetOrCreate(id);
            event.X = 3 * id;
            event.Pages.ById(1).MoveType = static_cast<uint8_t>(id == 2 ? 1 : 0);
        }
        map.SaveToFile(GameFolder + "Map0001.qor");
        CurrentMap->LoadById(1);
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
    }
};

void RunFrames() {
    TZavgMap& map = *ZavgMap;
    for (int frame = 0; frame < 4; ++frame) {
        for (int32_t i = 0; i < map.CharacterCount(); ++i) map.CharacterAt(i)->Updated = 0;
        for (int32_t i = 0; i < ZavgCommonEvent->Count(); ++i) ZavgCommonEvent->ByIndex(i).RunParallel();
        for (int32_t i = 0; i < map.CharacterCount(); ++i) map.CharacterAt(i)->Update();
        ZavgScripter->UpdateMapInterpreter();
    }
    for (int32_t i = 0; i < map.CharacterCount(); ++i) map.CharacterAt(i)->Draw();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TGame game;
    try {
        Load(std::span<const uint8_t>(data, size));
    } catch (const Exception&) {
        return 0;
    }
    TBytes second;
    try {
        Load(Saved());
        second = Saved();
        Load(second);
    } catch (const Exception&) {
        // Written in ascending chunk order, a state may name a file its game
        // lacks that the input's own order never loaded (a panorama the map
        // state overrides, read after the panorama): the program's own error.
        return 0;
    }
    if (Saved() != second) std::abort();

    try {
        RunFrames();
    } catch (const Exception&) {
    }
    return 0;
}
