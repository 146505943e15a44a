#pragma once

// A small game world built in code for the map, character and event tests: a
// database with one chipset and one terrain, a map file written into a game
// folder of its own and loaded through the map set-up, the party, the three
// vehicles and the main interpreter, on the headless back end.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Exception.h"
#include "GameObjects.h"
#include "Headless.h"
#include "OrvanePng.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "SceneLinkDouble.h"
#include "TestSupport.h"
#include "ZD_ChipSet.h"
#include "ZD_Ground.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"

namespace map_world {

// Passage flags.
constexpr uint8_t kAll = pfDown | pfLeft | pfRight | pfUp; // 15
constexpr uint8_t kEmptyUpper = kAll | pfAbove;            // 31, the empty upper tile

// Plain tiles and their chipset table indexes.
constexpr int32_t Lower(int32_t k) {
    return 5000 + k;
}
constexpr int32_t Upper(int32_t k) {
    return 10000 + k;
}
constexpr int32_t LowerIndex(int32_t k) {
    return 18 + k;
}

// A move route packed as its commands: codes without operands only, and the
// switch commands with theirs.
inline TBytes Route(std::initializer_list<int32_t> codes) {
    TByteWriter writer;
    for (int32_t code : codes)
        WriteCompactInt(writer, code);
    return writer.Bytes();
}

// Fills a page's route with these codes.
inline void SetRoute(TZavMoveRoute& route, std::initializer_list<int32_t> codes, bool repeat = true,
                     bool skippable = false) {
    route.Reset();
    for (int32_t code : codes) {
        TZavMoveRouteItem item;
        item.Code = code;
        route.Add(item);
    }
    route.Repeat = repeat ? 1 : 0;
    route.Skippable = skippable ? 1 : 0;
}

// A script of these codes, each line at indent 0, ending with the end line.
inline TZavEventScriptList ScriptOf(std::initializer_list<int32_t> codes) {
    TZavEventScriptList script;
    for (int32_t code : codes) {
        TZavEventScriptLine line;
        line.Code = code;
        script.Add(line);
    }
    TZavEventScriptLine end;
    script.Add(end);
    return script;
}

using testing_support::Raised;

// An 8-bit image whose pixels Pixel(x, y) gives, palette entry i from Color(i).
template <class Pixel, class Color>
std::string Png(int width, int height, Pixel pixel, Color color) {
    TBitmap image;
    image.SetSize(width, height, 8);
    image.Palette.assign(256, TPaletteEntry{});
    for (int i = 0; i < 256; ++i)
        image.Palette[i] = color(i);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] = static_cast<uint8_t>(pixel(x, y));
    std::string png;
    WritePng(image, png);
    return png;
}

class MapWorld : public ::testing::Test {
protected:
    MapWorld() {
        RandSeed = 1;
        GameFolder = game.Path().string() + "/";
        chipSets.GetOrCreate(2);
        // The panorama the map tests name.
        game.Write("Panorama/Sky.png",
                   Png(16, 16, [](int, int) { return 1; }, [](int) { return TPaletteEntry{}; }));
        // The map tree knows the maps the tests write, with nothing to inherit.
        for (int32_t id = 1; id <= 3; ++id) MapTree->GetOrCreate(id).Reset();
        source.Reset();
        source.ChipSetId = 1;
        Resize(20, 15);
        SetSceneLink(&scenes);
    }
    ~MapWorld() override {
        SetSceneLink(nullptr);
        GameFolder.clear();
    }

    // --- building the map file ---

    void Resize(int32_t width, int32_t height) {
        source.Width = width;
        source.Height = height;
        source.LowerLayer.Resize(width, height);
        source.UpperLayer.Resize(width, height);
        source.LowerLayer.Fill();
        source.UpperLayer.Fill();
    }
    void SetLower(int32_t x, int32_t y, int32_t tile) {
        source.LowerLayer.SetTile(x, y, static_cast<uint16_t>(tile));
    }
    void SetUpper(int32_t x, int32_t y, int32_t tile) {
        source.UpperLayer.SetTile(x, y, static_cast<uint16_t>(tile));
    }
    TZavChipSetItem& ChipSet() { return *chipSets.FindById(1); }
    // A wall: a plain upper tile that lets nothing through, in the map file
    // and in the map loaded from it.
    void Wall(int32_t x, int32_t y) {
        ChipSet().UpperPassage[1] = 0;
        SetUpper(x, y, Upper(1));
        loaded.UpperLayer.SetTile(x, y, static_cast<uint16_t>(Upper(1)));
    }
    // An event with one page at the given cell; the page is returned.
    TZavEventPageItem& AddEvent(int32_t id, int32_t x, int32_t y) {
        TZavEventItem& event = source.Events.GetOrCreate(id);
        event.X = x;
        event.Y = y;
        return event.Pages.ById(1);
    }
    TZavEventPageItem& AddPage(int32_t eventId, int32_t pageId) {
        return source.Events.ById(eventId).Pages.GetOrCreate(pageId);
    }

    // Writes the map file as map 1, places the party there (without the map
    // tree's settings of a map change) and sets the map up.
    void Enter(int32_t partyX = 0, int32_t partyY = 0) {
        source.SaveToFile((game.Path() / "Map0001.qor").string());
        party.TZavgCharacter::SetPosition(1, partyX, partyY);
        map->SetUpMap(true);
    }
    TZavgEventItem& Event(int32_t id) { return map->Events.ById(id); }

    // --- running frames as the field does ---

    void Frame() {
        for (int32_t i = 0; i < map->CharacterCount(); ++i)
            map->CharacterAt(i)->Updated = 0;
        for (int32_t i = 0; i < map->CharacterCount(); ++i)
            map->CharacterAt(i)->Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames until the condition holds, at most `limit`; -1 when it never did.
    int FramesUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int frame = 1; frame <= limit; ++frame) {
            Frame();
            if (done()) return frame;
        }
        return -1;
    }

    testing_support::HeadlessSession session;
    testing_support::TempDir game;
    TZavgGameObjects objects;
    TZavgSystem& system = *ZavgSystem;
    TZavgScripter& scripter = *ZavgScripter;
    TZavChipSet& chipSets = *DbChipSet;
    TZavGround& grounds = *DbGround;
    TZavMap source{1};
    TZavMap& loaded = *CurrentMap;
    TZavgParty& party = *ZavgParty;
    TZavgShip& boat = *ZavgBoat;
    TZavgShip& ship = *ZavgShip;
    TZavgShip& airship = *ZavgAirship;
    TZavgMap* map = ZavgMap;
    testing_support::SceneLinkDouble scenes;
};

} // namespace map_world
