// The map state: the view, tile substitution, passability, the character
// list, the map set-up and the stored form.

#include "ZGD_Map.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "MapWorld.h"
#include "Records.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Screen.h"

using namespace map_world;
using namespace testing_support;

namespace {

// ---------------------------------------------------------------- the view

struct ViewCase {
    // Doubles as the test's name once the generator below has turned it into an identifier, so two
    // cases must not end up with the same text.
    const char* what;
    int32_t width, height;
    uint8_t scrollType; // 0 none, 1 vertical, 2 horizontal, 3 both
    bool horizontal;
    // The position passed to SetViewX or SetViewY, in 1/256 of a tile. The screen is 5120 by 3840
    // of these units, or 20 by 15 tiles.
    int32_t v;
    int32_t expected;
};

class ViewTest : public MapWorld, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewTest, ClampsToTheMapOrWrapsOnALoopingAxis) {
    const ViewCase& c = GetParam();
    Resize(c.width, c.height);
    source.ScrollType = c.scrollType;
    Enter();
    if (c.horizontal)
        map->SetViewX(c.v);
    else
        map->SetViewY(c.v);
    EXPECT_EQ(c.horizontal ? map->ViewX : map->ViewY, c.expected);
}

// On an axis that does not loop, the view stops at 0 and at the map size less the screen size: 30
// * 256 - 5120 = 2560. A map smaller than the screen gets a fixed negative position, 15 * 256 -
// 5120 = -1280. A looping axis corrects by one map length and does not take a full remainder: -256
// + 7680 = 7424, but -10000 + 7680 = -2320 is left negative.
INSTANTIATE_TEST_SUITE_P(Cases, ViewTest,
                         ::testing::ValuesIn(std::vector<ViewCase>{
                             {"past the right edge", 30, 20, 0, true, 10000, 30 * 256 - 5120},
                             {"before the left edge", 30, 20, 0, true, -5, 0},
                             {"inside", 30, 20, 0, true, 1000, 1000},
                             {"a horizontal loop wraps", 30, 20, 2, true, -256, 7424},
                             {"far before a loop stays negative", 30, 20, 2, true, -10000, -2320},
                             {"a vertical loop does not wrap x", 30, 20, 1, true, -256, 0},
                             {"narrower than the screen", 15, 20, 0, true, 0, -1280},
                             {"past the bottom edge", 30, 20, 0, false, 10000, 20 * 256 - 3840},
                             {"lower than the screen", 30, 14, 0, false, 0, -256},
                             {"a vertical loop wraps", 30, 20, 1, false, 20 * 256 + 3, 3},
                             {"both loop", 30, 20, 3, false, -1, 20 * 256 - 1},
                         }),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. The cast is needed because isalnum is undefined for a
                             // negative char.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(MapWorld, ScrollingAtTheEdgeSaysSoAndLeavesTheView) {
    Resize(30, 20);
    Enter();
    // 2560 is the rightmost position on this map, 7680 - 5120, so the next scroll to the right has
    // nowhere to go and must return false.
    map->SetViewX(2560);
    EXPECT_FALSE(map->ScrollRight(64));
    EXPECT_EQ(map->ViewX, 2560);
    EXPECT_TRUE(map->ScrollLeft(64));
    EXPECT_EQ(map->ViewX, 2496);
    EXPECT_TRUE(map->ScrollDown(16));
    EXPECT_TRUE(map->ScrollUp(32)); // clamped, but it moved
    EXPECT_EQ(map->ViewY, 0);
    // The view is already at 0 here, so even one unit up moves nothing. The scroll above asked for
    // 32 with 16 left and still counted as a move.
    EXPECT_FALSE(map->ScrollUp(1));
}

// ---------------------------------------------------------------- tiles

TEST_F(MapWorld, SubstitutionReadsThePlainTilesThroughTheTablesByValue) {
    // One cell for each way through the lookup: a plain lower tile inside the table, a lower tile
    // numbered below the plain ones, and two numbers beyond the end of their tables. All but the
    // first must come back unchanged whatever is substituted.
    SetLower(0, 0, Lower(3));
    SetLower(1, 0, 4050);
    SetLower(2, 0, 5144); // past the table
    SetUpper(3, 0, 10200);
    Enter();
    map->SubstituteTile(0, 3, 7);
    EXPECT_EQ(map->LowerTileAt(0, 0), Lower(7));
    EXPECT_EQ(map->LowerTileAt(1, 0), 4050);
    EXPECT_EQ(map->LowerTileAt(2, 0), 5144);
    // Values are compared, not positions: 7 by 9 also changes entry 3.
    map->SubstituteTile(0, 7, 9);
    // After the first call entries 3 and 7 both hold 7, so replacing 7 by 9 changes both. A cell
    // drawn with tile 3 therefore follows 3 to 7 to 9.
    EXPECT_EQ(map->LowerTileAt(0, 0), Lower(9));
    EXPECT_EQ(map->LowerSubstitution[7], 9);

    // Layer 1 is the upper table. Cells that were not set hold upper tile 0, so replacing 0 shows
    // up all over the map.
    map->SubstituteTile(1, 0, 5);
    EXPECT_EQ(map->UpperTileAt(5, 5), Upper(5)); // every empty upper cell
    EXPECT_EQ(map->UpperTileAt(3, 0), 10200);
    // A layer other than 0 or 1 is ignored: neither table changes and nothing is raised.
    map->SubstituteTile(2, 0, 6);
    EXPECT_EQ(map->UpperTileAt(5, 5), Upper(5));
    // A position off the map gives -1, which cannot be mistaken for a tile number.
    EXPECT_EQ(map->LowerTileAt(-1, 0), -1);
}

TEST_F(MapWorld, BoundsAndWrappingFollowTheLoopingAxes) {
    Resize(20, 15);
    source.ScrollType = 2;
    Enter();
    // Scroll type 2 loops horizontally, so x is not checked at all, while y must still lie in 0 to
    // 14.
    EXPECT_TRUE(map->InBounds(-100, 3));
    EXPECT_FALSE(map->InBounds(3, 15));
    EXPECT_EQ(map->WrapX(-1), 19);
    // Unlike the view, a cell coordinate takes the full remainder: 45 is two widths of 20 past 5.
    // On the axis that does not loop, the value comes back as it was, even when it is off the map.
    EXPECT_EQ(map->WrapX(45), 5);
    EXPECT_EQ(map->WrapY(-1), -1);
}

// ---------------------------------------------------------------- passability

struct PassCase {
    const char* what;
    int32_t lowerTile;
    uint8_t lowerFlags;
    uint8_t upperFlags;
    // 0 down, 1 left, 2 right, 3 up, 4 any of these four. Other values are tested as a plain bit
    // number, and those outside 0 to 7 are never passable.
    int32_t direction;
    bool expected;
};

class PassableTest : public MapWorld, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PassableTest, TheUpperTileDecidesOrHandsTheDecisionToTheLowerOne) {
    const PassCase& c = GetParam();
    SetLower(0, 0, c.lowerTile);
    SetUpper(0, 0, Upper(2));
    // The flags are indexed by tile index and not by the tile number stored in the map, so the
    // lower number is converted first. The upper flags use index 2 directly because the cell was
    // given Upper(2).
    ChipSet().LowerPassage[TZavChipSetItem::TileIndexOf(c.lowerTile)] = c.lowerFlags;
    ChipSet().UpperPassage[2] = c.upperFlags;
    Enter(5, 5);
    EXPECT_EQ(map->Passable(0, 0, c.direction, 0), c.expected);
}

// Direction d tests bit 1 << d, so flags 14 lack down and 15 have it. A plain upper tile settles
// the matter even when the lower flags are 0; an empty one passes the question to the lower tile.
// There pfBorderedTop opens patterns such as 4020 and 4046 although 14 lacks the down bit, but not
// 4019. Direction 4 is not read as bit 4: pfAbove alone does not satisfy it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PassableTest,
    ::testing::ValuesIn(std::vector<PassCase>{
        {"empty upper, lower lacks the bit", Lower(0), 14, kEmptyUpper, 0, false},
        {"empty upper, lower has it", Lower(0), 15, kEmptyUpper, 0, true},
        {"bordered top on a border pattern", 4020, 14 | pfBorderedTop, kEmptyUpper, 0, true},
        {"bordered top on pattern 46", 4046, 14 | pfBorderedTop, kEmptyUpper, 0, true},
        {"bordered top on another pattern", 4019, 14 | pfBorderedTop, kEmptyUpper, 0, false},
        {"plain upper decides alone, down", Lower(0), 0, kAll, 0, true},
        {"plain upper decides alone, left", Lower(0), 0, kAll, 1, true},
        {"plain upper decides alone, right", Lower(0), 0, kAll, 2, true},
        {"plain upper decides alone, up", Lower(0), 0, kAll, 3, true},
        {"plain upper decides alone, any", Lower(0), 0, kAll, 4, true},
        {"upper lacks the bit", Lower(0), 15, kAll & ~pfDown, 0, false},
        {"above upper lacks the bit", Lower(0), 15, pfAbove | pfLeft, 0, false},
        {"any: upper without directions", Lower(0), 15, pfAbove, 4, false},
        {"any: empty upper, no lower direction", Lower(0), 0, kEmptyUpper, 4, false},
        {"any: empty upper, one lower direction", Lower(0), pfUp, kEmptyUpper, 4, true},
        {"any: empty upper, bordered top", 4046, pfBorderedTop, kEmptyUpper, 4, true},
        {"bit 5 is tested as a bit", Lower(0), 0, kAll | 0x20, 5, true},
        {"bit 5 missing", Lower(0), 0, kAll, 5, false},
        {"past bit 7", Lower(0), 15, 0xFF, 8, false},
        {"a negative direction", Lower(0), 15, 0xFF, -1, false},
    }),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(MapWorld, ATileEventBelowThePartyActsAsTheCellsUpperTile) {
    TZavEventPageItem& page = AddEvent(1, 2, 2);
    // Three things make an event act as a tile: priority 0, no character set name, and Through
    // off. CharSetIndex is then the upper tile number, here 3. The checks further down break these
    // conditions one at a time.
    page.Priority = 0;
    page.CharSetIndex = 3;
    ChipSet().UpperPassage[3] = 0;
    Enter(5, 5);
    for (int32_t d = 0; d <= 4; ++d) {
        EXPECT_FALSE(map->Passable(2, 2, d, 0)) << d;
        // The last argument is the id of an event to leave out of the search. Without it a moving
        // tile event would be blocked by its own tile.
        EXPECT_TRUE(map->Passable(2, 2, d, 1)) << d; // the event itself
    }
    EXPECT_EQ(map->EventTileAt(2, 2, 0), Upper(3));
    EXPECT_EQ(map->EventIdAt(2, 2), 1);

    // One drawn above the characters does not count.
    ChipSet().UpperPassage[3] = pfAbove;
    EXPECT_TRUE(map->Passable(2, 2, 0, 0));
    ChipSet().UpperPassage[3] = 0;
    Event(1).Through = 1;
    EXPECT_TRUE(map->Passable(2, 2, 0, 0));
    Event(1).Through = 0;
    Event(1).Priority = 1;
    EXPECT_EQ(map->EventTileAt(2, 2, 0), 0);
    Event(1).Priority = 0;
    Event(1).CharSetName = "Walker";
    EXPECT_EQ(map->EventTileAt(2, 2, 0), 0);
}

// The search keeps the highest placed match in the list. On cell (4, 4) that is event 2, whose
// tile index is still 0, hence Upper(0). Leaving event 2 out uncovers event 1, but its priority of
// 1 keeps it from acting as a tile, so the result is 0.
TEST_F(MapWorld, TheLastEventOnACellIsTheOneFound) {
    AddEvent(1, 4, 4).Priority = 1;
    AddEvent(2, 4, 4).Priority = 0;
    AddEvent(3, 6, 6).Priority = 0;
    Enter();
    EXPECT_EQ(map->EventIdAt(4, 4), 2);
    EXPECT_EQ(map->EventIdAt(6, 6), 3);
    EXPECT_EQ(map->EventIdAt(0, 1), 0);
    EXPECT_EQ(map->EventTileAt(4, 4, 0), Upper(0));
    EXPECT_EQ(map->EventTileAt(4, 4, 2), 0); // event 1 is on the party's level
}

// ---------------------------------------------------------------- characters

TEST_F(MapWorld, CharactersAreTheEventsThePartyAndTheVehiclesOnThePartysMap) {
    AddEvent(1, 1, 1);
    AddEvent(2, 2, 1);
    Enter();
    // The boat is on another map and is skipped without leaving a gap, so the ship moves up to
    // index 3. An index is therefore valid only while no vehicle changes map. Indexes outside the
    // list give null.
    boat.MapId = 5;
    ship.MapId = 1;
    airship.MapId = 1;
    ASSERT_EQ(map->CharacterCount(), 5);
    EXPECT_EQ(map->CharacterAt(0), &Event(1));
    EXPECT_EQ(map->CharacterAt(1), &Event(2));
    EXPECT_EQ(map->CharacterAt(2), &party);
    EXPECT_EQ(map->CharacterAt(3), &ship);
    EXPECT_EQ(map->CharacterAt(4), &airship);
    EXPECT_EQ(map->CharacterAt(5), nullptr);
    EXPECT_EQ(map->CharacterAt(-1), nullptr);
}

// ---------------------------------------------------------------- overrides

TEST_F(MapWorld, EncounterStepsComeFromTheMapTreeUnlessOverridden) {
    TZavMapTree& tree = *MapTree;
    tree.GetOrCreate(1).EncounterSteps = 25;
    Enter();
    EXPECT_EQ(map->EffectiveEncounterSteps(), 25);
    // 0 is a real override, and -1 is the value that means none. Testing the field for zero would
    // bring the map tree's 25 back here.
    map->SetEncounterSteps(0);
    EXPECT_EQ(map->EffectiveEncounterSteps(), 0);
    map->SetEncounterSteps(-1);
    // With no override the party's current map is looked up in the tree on every call, so a map
    // that the tree lacks raises.
    party.MapId = 9;
    EXPECT_EQ(Raised([&] { map->EffectiveEncounterSteps(); }), "Invalid Map");
}

TEST_F(MapWorld, AChipSetOverrideIsDrawnAndPassedByAndZeroGivesTheMapsBack) {
    ChipSet().UpperPassage[0] = 0;
    Enter();
    EXPECT_FALSE(map->Passable(3, 3, 0, 0));
    map->SetChipSet(2);
    EXPECT_EQ(map->ChipSetId(), 2);
    EXPECT_EQ(map->ChipSetRecord, chipSets.FindById(2));
    EXPECT_EQ(loaded.ChipSetGraphic.ChipSet, chipSets.FindById(2));
    EXPECT_TRUE(map->Passable(3, 3, 0, 0));
    // 0 means no override, so the record goes back to the chip set named by the map file. An id
    // with no record raises.
    map->SetChipSet(0);
    EXPECT_EQ(map->ChipSetRecord, chipSets.FindById(1));
    EXPECT_EQ(Raised([&] { map->SetChipSet(7); }), "Invalid ChipSet");
}

TEST_F(MapWorld, PanoramaSettingsAreTheOverridesOnlyWhileAnOverrideNameIsSet) {
    source.PanoramaEnabled = 0;
    source.PanoramaName = "Hills";
    source.PanoramaHSpeed = 3;
    Enter();
    EXPECT_FALSE(map->HasPanorama());
    EXPECT_EQ(map->PanoramaName(), "Hills");
    // These values are kept although no override name is set yet. The getters go on answering from
    // the map file, with speed 3, until SetPanoramaName switches all the settings over together
    // and -2 appears.
    map->SetPanoramaSpeedX(-2);
    map->SetPanoramaAutoScrollY(true);
    EXPECT_EQ(map->PanoramaSpeedX(), 3);
    EXPECT_FALSE(map->PanoramaAutoScrollY());
    map->SetPanoramaName("Sky");
    EXPECT_TRUE(map->HasPanorama());
    EXPECT_EQ(map->PanoramaName(), "Sky");
    EXPECT_EQ(map->PanoramaSpeedX(), -2);
    EXPECT_TRUE(map->PanoramaAutoScrollY());
    EXPECT_FALSE(map->PanoramaScrollX());
}

// ---------------------------------------------------------------- set-up

TEST_F(MapWorld, SettingUpCentresThePartyAndMakesFreshEventStates) {
    Resize(40, 30);
    AddEvent(3, 1, 2);
    AddEvent(1, 7, 8);
    // Events are added in the order 3, 1, 2 to show that the list built from them is ordered by
    // id.
    source.Events.GetOrCreate(2).X = 9;
    // A leftover camera offset that the set-up must replace; otherwise the view would not be
    // centred on the party.
    party.SetCameraOffsetX(100);
    Enter(12, 9);
    // 2304 is 9 tiles and 1792 is 7, which puts the party near the middle of a screen of 20 by 15
    // tiles. The view starts at 3072 - 2304 = 768 and 2304 - 1792 = 512, well inside this map, so
    // no clamping hides a wrong offset.
    EXPECT_EQ(party.CameraOffsetX, 2304);
    EXPECT_EQ(party.PanTargetY, 1792);
    EXPECT_EQ(map->ViewX, 12 * 256 - 2304);
    EXPECT_EQ(map->ViewY, 9 * 256 - 1792);
    ASSERT_EQ(map->Events.Count(), 3);
    EXPECT_EQ(map->Events.ByIndex(0).Id, 1);
    EXPECT_EQ(map->Events.ByIndex(2).Id, 3);
    EXPECT_EQ(Event(1).X, 7);
    EXPECT_EQ(Event(1).Y, 8);
    EXPECT_EQ(Event(2).X, 9);
    EXPECT_EQ(loaded.CharSetGraphic.Transparent, 1);
    EXPECT_TRUE(loaded.ChipSetGraphic.Sheet.Transparent);

    // With reset, the overrides go; without, they stay and the events are new.
    map->SetChipSet(2);
    map->SubstituteTile(0, 1, 2);
    // A change to the running state only. Both kinds of set-up build the events again from the map
    // file, so X returns to 7 even without reset.
    Event(1).X = 30;
    map->SetUpMap(false);
    EXPECT_EQ(map->ChipSetRecord, chipSets.FindById(2));
    EXPECT_EQ(Event(1).X, 7);
    map->SetUpMap(true);
    EXPECT_EQ(map->ChipSetRecord, chipSets.FindById(1));
    EXPECT_EQ(map->LowerSubstitution[1], 1);
}

TEST_F(MapWorld, SettingUpFailsOnMapZeroAndPassesTheMapFilesErrorsOn) {
    party.MapId = 0;
    EXPECT_EQ(Raised([&] { map->SetUpMap(true); }), "Invalid Map");
    // There is no file for map 4 in the game folder. The loader's own message must arrive
    // unchanged, with the id padded to four digits.
    party.MapId = 4;
    EXPECT_EQ(Raised([&] { map->SetUpMap(true); }),
              "Cannot open file \"" + GameFolder + "Map0004.qor\"");
}

// ---------------------------------------------------------------- stored form

TEST_F(MapWorld, StoresTheViewOverridesSubstitutionsAndEvents) {
    AddEvent(1, 3, 4).Priority = 0;
    source.ChipSetId = 1;
    Enter();
    // Assigned directly and not through the setters, so the values are stored as given, without
    // clamping.
    map->ViewX = 768;
    map->ViewY = -16;
    map->SetChipSet(2);
    map->SubstituteTile(0, 0, 200);
    map->SetPanoramaName("Sky");
    map->SetPanoramaScrollY(true);
    map->SetPanoramaSpeedY(-3);

    // Each table is stored as 144 bytes and starts out with every entry holding its own index, so
    // only entry 0 of the lower one differs.
    Bytes lower(144), upper(144);
    for (int i = 0; i < 144; ++i)
        lower[i] = upper[i] = static_cast<uint8_t>(i);
    lower[0] = 200;
    const Bytes stored = Saved(*map);
    // Fields still at their default are left out: there is no chunk for the encounter steps or the
    // horizontal panorama settings, and the load below finds -1 for the steps again.
    EXPECT_BYTES(stored, ChunkList()
                             .Int(1, 768)
                             .Int(2, -16)
                             .Int(5, 2)
                             .Raw(11, Saved(map->Events))
                             .Raw(21, lower)
                             .Raw(22, upper)
                             .String(32, "Sky")
                             .Byte(34, 1)
                             .Int(38, -3));

    // A load: the events only with the party's stamp, the chipset in force again.
    TZavgMap restored;
    Event(1).X = 0; // what the stamp protects
    Load(restored, stored);
    EXPECT_EQ(restored.ViewX, 768);
    EXPECT_EQ(restored.EncounterSteps, -1);
    EXPECT_EQ(restored.LowerSubstitution[0], 200);
    // Only the id is stored, so loading has to look up the record and hand it to the chip set
    // graphic again.
    EXPECT_EQ(restored.ChipSetRecord, chipSets.FindById(2));
    EXPECT_EQ(loaded.ChipSetGraphic.ChipSet, chipSets.FindById(2));
    EXPECT_EQ(restored.Events.Count(), 0); // a new map state has none, and the stamp is 0
    // Stored events are taken only if the party's stamp equals the map file's save count.
    // Otherwise they may belong to another state of the map and are skipped, while the other
    // fields are still read.
    party.MapStamp = loaded.SaveCount;
    Load(restored, stored);
    ASSERT_EQ(restored.Events.Count(), 1);
    EXPECT_EQ(restored.Events.ById(1).X, 3);
}

TEST_F(MapWorld, ResetLeavesTheEventsAndTheChipSetRecord) {
    AddEvent(1, 3, 4);
    Enter();
    map->SetEncounterSteps(9);
    // Puts the overrides back to none but does not rebuild the map: the event list stays filled
    // and the record still points at chip set 1.
    map->Reset();
    EXPECT_EQ(map->EncounterSteps, -1);
    EXPECT_EQ(map->Events.Count(), 1);
    EXPECT_EQ(map->ChipSetRecord, chipSets.FindById(1));
}

TEST_F(MapWorld, TheMapStateIsTheInterpretersWorldWhileItExists) {
    AddEvent(1, 3, 4).SetScript(ScriptOf({ecComment}));
    Enter();
    TZavgWorldLink& world = WorldLink();
    EXPECT_EQ(world.CharacterCount(), 2);
    EXPECT_EQ(&world.Party(), &party);
    // EventById takes an event id and EventAt a position in the list, so event 1 is at position 0.
    // Both raise when nothing is found.
    EXPECT_EQ(&world.EventById(1).Character(), &Event(1));
    EXPECT_EQ(world.EventAt(0).PageId(), 1);
    EXPECT_EQ(Raised([&] { world.EventById(2); }), "Invalid Event!");
    EXPECT_EQ(Raised([&] { world.EventAt(1); }), "Invalid Event!");
    EXPECT_EQ(&world.MapFileEvents(), &loaded.Events);
    EXPECT_EQ(world.MapSaveCount(), loaded.SaveCount);
    party.MapStamp = 77;
    EXPECT_EQ(world.MapStamp(), 77);
    airship.AscentCounter = 8;
    EXPECT_EQ(world.AirshipAscentCounter(), 8);
    party.Leaving = 1;
    EXPECT_TRUE(world.PartyLeaving());

    Event(1).StartMoveRoute(Route({mcMoveDown}), 3, true, false);
    EXPECT_TRUE(world.ForcedRouteRunning(0));
    // A finished route no longer counts as running, although the route itself has not been
    // cancelled.
    Event(1).RouteDone = 1;
    EXPECT_FALSE(world.ForcedRouteRunning(0));
    party.StartMoveRoute(Route({mcMoveDown}), 3, false, false);
    world.CancelPartyMoveRoute();
    EXPECT_FALSE(party.RouteActive);
    // The inn's price comes off the party's gold, which stays at 0 or above.
    ZavgPartyInfo->Gold = 100;
    world.RemoveGold(30);
    EXPECT_EQ(ZavgPartyInfo->Gold, 70);
    world.RemoveGold(500);
    EXPECT_EQ(ZavgPartyInfo->Gold, 0);

    // A map state that goes takes its world with it.
    {
        TZavgMap other;
        // The newest map state takes over the link. When it goes, the link is left empty, with no
        // characters, and does not return to the older state, which still exists.
        EXPECT_NE(&WorldLink(), &world);
    }
    EXPECT_EQ(WorldLink().CharacterCount(), 0);
}

} // namespace

TEST_F(MapWorld, AScrollThatMovedTheViewMovesTheWeatherWithIt) {
    Resize(30, 20);
    Enter();
    TZavgScreen& screen = *ZavgScreen;
    map->SetViewX(2560);
    // Read after SetViewX, so that only the two scrolls below can account for a difference.
    const int32_t before = screen.OverlayScrollX;
    EXPECT_FALSE(map->ScrollRight(64)); // at the edge: nothing else moves either
    EXPECT_EQ(screen.OverlayScrollX, before);
    EXPECT_TRUE(map->ScrollLeft(64));
    EXPECT_NE(screen.OverlayScrollX, before);
}
