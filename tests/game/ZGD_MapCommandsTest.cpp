// The map, screen, picture and movement commands, run as scripts through the
// main and a parallel interpreter on a small world.

#include "SceneLinkDouble.h"
#include "ZGD_MapCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapWorld.h"
#include "OrvaneDraw.h"
#include "ZD_Animation.h"
#include "ZGD_Picture.h"
#include "ZGD_Screen.h"
#include "ZGD_Teleport.h"

using namespace map_world;

namespace {

constexpr int32_t kMark = 90001; // logs "mark": the script got this far

// An aggregate with defaults for all but the code, so a script can be written as nested braces:
// {kMark} is a line without parameters or text.
struct L {
    int32_t Code;
    std::vector<int32_t> Params = {};
    std::string Text = {};
};

// The lines in order at indent 0, then the end line.
TZavEventScriptList Script(const std::vector<L>& lines) {
    TZavEventScriptList script;
    for (const L& l : lines) {
        TZavEventScriptLine line;
        line.Code = l.Code;
        line.Text = l.Text;
        line.SetParamCount(static_cast<int32_t>(l.Params.size()));
        for (size_t i = 0; i < l.Params.size(); ++i)
            line.SetParam(static_cast<int32_t>(i), l.Params[i]);
        script.Add(line);
    }
    // A default-constructed line serves as the end of the script, so a list of two lines yields
    // three.
    script.Add(TZavEventScriptLine{});
    return script;
}

// Shared by the mark command and the fake field, so the order of entries shows how script progress
// and scene calls interleave. The fixture empties it before each test.
std::vector<std::string> Log;

// Copies the real command table and adds the mark, leaving the shared table untouched. It is built
// once and lives on as a static, so the interpreter can be given a reference. The handler captures
// nothing and therefore writes to the global Log.
const TZavgCommandTable& TestCommands() {
    static const TZavgCommandTable table = [] {
        TZavgCommandTable commands = EventCommandTable();
        commands.Set(kMark, [](TZavgBaseScripter&, TZavgScriptData&, const TZavEventScriptLine&) {
            Log.push_back("mark");
        });
        return commands;
    }();
    return table;
}

// The field scene as the commands reach it: it logs each call, and a teleport
// moves the party and sets a new map up as the field does.
class FakeField : public testing_support::SceneLinkDouble {
public:
    void Hide() override { Log.push_back("hide"); }
    void SetTeleport(int32_t mapId, int32_t x, int32_t y) override {
        Log.push_back("set " + std::to_string(mapId) + " " + std::to_string(x) + " " +
                      std::to_string(y));
        pending_ = true;
        mapId_ = mapId, x_ = x, y_ = y;
    }
    // Logs the call even when no teleport is pending, so a superfluous call would show in the log.
    // The pending flag is cleared before the party moves, and a second call moves nobody.
    void DoTeleport() override {
        Log.push_back("do");
        if (!pending_) return;
        pending_ = false;
        ZavgParty->SetPosition(mapId_, x_, y_);
    }
    void EraseScreen(uint8_t type) override { Log.push_back("erase " + std::to_string(type)); }
    void ShowScreen(uint8_t type) override { Log.push_back("show " + std::to_string(type)); }

private:
    bool pending_ = false;
    int32_t mapId_ = 0, x_ = 0, y_ = 0;
};

class MapCommands : public MapWorld {
protected:
    MapCommands() {
        Log.clear();
        SetSceneLink(&field);
        // Map 2: the same ground without events.
        source.SaveToFile((game.Path() / "Map0002.qor").string());
    }
    // Unlinks the scene in the destructor's body, while the field member it points to is still
    // alive.
    ~MapCommands() override {
        SetSceneLink(nullptr);
    }

    // One frame of the main interpreter on a script of the given event.
    void Run(const std::vector<L>& lines, int32_t eventId = 0) {
        main.StartScript(eventId, Script(lines));
        main.UpdateMapInterpreter();
    }
    // The frames the script waited before reaching the mark after its lines.
    int Waited(std::vector<L> lines) {
        lines.push_back({kMark});
        main.StartScript(0, Script(lines));
        for (int frame = 0; frame < 1000; ++frame) {
            main.UpdateMapInterpreter();
            if (!Log.empty() && Log.back() == "mark") return frame;
        }
        return -1;
    }
    // A screen board at this brightness.
    void Screen(int brightness) {
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->Brightness = brightness;
    }
    // An animation record of this many frames.
    void Animation(int32_t id, int32_t frames) {
        TZavAnimationItem& animation = animations.GetOrCreate(id);
        animation.Frames.Clear();
        for (int32_t i = 1; i <= frames; ++i)
            animation.Frames.GetOrCreate(i);
    }
    int32_t Variable(int32_t id) const { return system.GetVariable(id); }

    TZavgScripter main{TestCommands()};
    TZavgScreen& screen = *ZavgScreen;
    TZavgPicture& pictures = *ZavgPicture;
    TZavgTeleport& places = *ZavgTeleport;
    TZavAnimation& animations = *DbAnimation;
    FakeField field;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
};

// ---------------------------------------------------------------- teleports

TEST_F(MapCommands, ATeleportToAnotherMapGoesOnWithFramesThatBelongToNoEvent) {
    AddEvent(1, 3, 3);
    Enter(2, 2);
    // Stores map, x and y into variables 1 to 3 once the frame above has finished. That makes it
    // the proof that the caller went on after the teleport.
    main.StartScript(1, Script({{ecStorePosition, {1, 2, 3}}}));
    // A caller below, of the same event.
    TZavgScriptData& called = main.PushFrame();
    called.Script.Assign(Script({{ecTeleport, {2, 5, 6}}, {ecStorePosition, {4, 5, 6}}}));
    called.EventId = 1;
    main.UpdateMapInterpreter();

    EXPECT_EQ(Log, (std::vector<std::string>{"set 2 5 6", "do"}));
    // Both frames ran to their ends in the same frame, on the new map, where
    // event 1 is not: neither end asked for it.
    EXPECT_FALSE(main.IsRunning());
    // Map 2 was saved without events, so an end that looked up event 1 there would have failed.
    EXPECT_EQ(map->Events.Count(), 0);
    EXPECT_EQ((std::vector{Variable(4), Variable(5), Variable(6)}), (std::vector{2, 5, 6}));
    EXPECT_EQ((std::vector{Variable(1), Variable(2), Variable(3)}), (std::vector{2, 5, 6}));
}

// The counterpart to the change of map: event 1 still exists, so the frame keeps its id and hands
// the event back at the end.
TEST_F(MapCommands, ATeleportOnTheSameMapKeepsTheFramesEvent) {
    AddEvent(1, 3, 3);
    Enter(2, 2);
    Event(1).ScriptRunning = 1;
    // The wait of one tenth, 6 frames, keeps the script alive after the first update. Otherwise
    // there would be no top frame to inspect, and the event would already have been released.
    main.StartScript(1, Script({{ecTeleport, {1, 7, 8}}, {kMark}, {ecWait, {1}}}));
    main.UpdateMapInterpreter();
    EXPECT_EQ(main.TopFrame().EventId, 1);
    EXPECT_EQ(party.X, 7);
    EXPECT_EQ(party.Y, 8);
    for (int i = 0; i < 6; ++i)
        main.UpdateMapInterpreter();
    EXPECT_EQ(Event(1).ScriptRunning, 0); // its end gave the event back
}

// Only "set" is logged, without the "do" that the main interpreter adds. The next line runs in the
// same update and still stores the old place: map 1, cell 2, 2.
TEST_F(MapCommands, AParallelScriptOnlyAsksForTheTeleportAndGoesOn) {
    Enter(2, 2);
    TZavgRegularScripter parallel;
    parallel.StartScript(0, Script({{ecTeleport, {2, 5, 6}}, {ecStorePosition, {1, 2, 3}}}));
    parallel.RunParallel();
    EXPECT_EQ(Log, (std::vector<std::string>{"set 2 5 6"}));
    EXPECT_EQ((std::vector{Variable(1), Variable(2), Variable(3)}), (std::vector{1, 2, 2}));
}

TEST_F(MapCommands, ATeleportByVariablesReadsMapAndCellFromThem) {
    Enter(2, 2);
    system.SetVariable(10, 2);
    system.SetVariable(11, 4);
    system.SetVariable(12, 9);
    Run({{ecTeleportByVariables, {10, 11, 12}}});
    EXPECT_EQ(Log, (std::vector<std::string>{"set 2 4 9", "do"}));
    EXPECT_EQ(party.MapId, 2);
}

// ---------------------------------------------------------------- positions

TEST_F(MapCommands, AVehicleIsPlacedByValuesOrVariablesAndAnUnknownOneNotAtAll) {
    Enter(2, 2);
    system.SetVariable(1, 3);
    system.SetVariable(2, 4);
    system.SetVariable(3, 5);
    // The parameters are the vehicle, the mode, then map, x and y. In the second line the mode is
    // 1, so 1, 2, 3 are variable ids and give map 3, cell 4, 5. Vehicles 3 and -1 lie outside 0 to
    // 2 and are passed over without an error.
    Run({{ecSetVehiclePosition, {0, 0, 1, 6, 7}},
         {ecSetVehiclePosition, {2, 1, 1, 2, 3}},
         {ecSetVehiclePosition, {3, 0, 1, 9, 9}},
         {ecSetVehiclePosition, {-1, 0, 1, 9, 9}}});
    EXPECT_EQ((std::vector{boat.MapId, boat.X, boat.Y}), (std::vector{1, 6, 7}));
    EXPECT_EQ((std::vector{airship.MapId, airship.X, airship.Y}), (std::vector{3, 4, 5}));
    EXPECT_EQ((std::vector{ship.MapId, ship.X, ship.Y}), (std::vector{0, 0, 0}));
    EXPECT_EQ((std::vector{party.MapId, party.X, party.Y}), (std::vector{1, 2, 2}));
}

TEST_F(MapCommands, TheRiddenVehicleGoesWithThePartyAndTheRideCommandBoards) {
    Enter(2, 2);
    // The airship must stand on the party's own cell for the ride command to board it.
    airship.SetPosition(1, 2, 2);
    Run({{ecRideVehicle, {}}});
    // The ridden vehicle is counted from 1, since the party needs a value for riding none. The
    // airship is therefore 3 here but 2 in the position command.
    EXPECT_EQ(party.RiddenVehicle, 3);
    EXPECT_EQ(party.InVehicle, 1);
    airship.AscentCounter = 0; // up: the interpreter no longer waits for the rise
    Run({{ecSetVehiclePosition, {2, 0, 1, 7, 8}}});
    EXPECT_EQ((std::vector{party.MapId, party.X, party.Y}), (std::vector{1, 7, 8}));
    EXPECT_EQ((std::vector{airship.MapId, airship.X, airship.Y}), (std::vector{1, 7, 8}));
}

TEST_F(MapCommands, EventsArePlacedAndSwappedOnTheCurrentMap) {
    AddEvent(1, 3, 3);
    AddEvent(2, 6, 7);
    Enter(0, 0);
    system.SetVariable(1, 10);
    system.SetVariable(2, 11);
    // 10005 means the script's own event, here 1. The mode is 1, so its cell comes from variables
    // 1 and 2: 10, 11.
    Run({{ecSetEventPosition, {10005, 1, 1, 2}}}, 1);
    EXPECT_EQ((std::vector{Event(1).MapId, Event(1).X, Event(1).Y}), (std::vector{0, 10, 11}));
    // Exchanges the two cells: event 1 takes 6, 7 and event 2 takes 10, 11, the place event 1 was
    // just given.
    Run({{ecSwapEvents, {2, 10005}}}, 1);
    EXPECT_EQ((std::vector{Event(1).X, Event(1).Y}), (std::vector{6, 7}));
    EXPECT_EQ((std::vector{Event(2).X, Event(2).Y}), (std::vector{10, 11}));
    Run({{ecSetEventPosition, {2, 0, 4, 5}}});
    EXPECT_EQ((std::vector{Event(2).X, Event(2).Y}), (std::vector{4, 5}));
}

TEST_F(MapCommands, AMissingEventOrNoOwnEventIsAnInvalidEvent) {
    AddEvent(1, 3, 3);
    Enter(0, 0);
    // The animation has to exist, so that the last script fails on its target event and not on its
    // animation.
    Animation(1, 10);
    for (const std::vector<L>& lines : std::vector<std::vector<L>>{
             {{ecSetEventPosition, {4, 0, 1, 1}}},
             {{ecSetEventPosition, {10005, 0, 1, 1}}},
             {{ecSwapEvents, {1, 10005}}},
             {{ecFlashCharacter, {10005, 31, 31, 31, 31, 1}}},
             {{ecSetMoveRoute, {7, 2, 0, 0, mcMoveDown}}},
             {{ecShowAnimation, {1, 10005}}},
         }) {
        // These scripts run without an event of their own, so 10005 finds nothing, just like the
        // missing ids 4 and 7. The code of the first line tells which script failed.
        EXPECT_EQ(Raised([&] { Run(lines); }), "Invalid Event!") << lines.front().Code;
    }
}

TEST_F(MapCommands, TheTerrainIdIsThatOfTheLowerTileAfterSubstitution) {
    ChipSet().Terrain[0] = 9; // the terrain of tile 0, which no cell off the map has
    ChipSet().Terrain[LowerIndex(3)] = 7;
    ChipSet().Terrain[LowerIndex(4)] = 8;
    // Both cells hold tile 3 with terrain 7. The substitution then shows tile 4 in its place, so
    // the expected terrain is 8; a 7 would mean the command read the map's unchanged tile.
    SetLower(4, 5, Lower(3));
    SetLower(6, 5, Lower(3));
    Enter(0, 0);
    map->SubstituteTile(0, 3, 4);
    system.SetVariable(1, 4);
    system.SetVariable(2, 5);
    Run({{ecGetTerrainId, {0, 6, 5, 10}},
         {ecGetTerrainId, {1, 1, 2, 11}},
         {ecGetTerrainId, {0, -1, 0, 12}},
         {ecGetTerrainId, {0, 0, 15, 13}}});
    EXPECT_EQ(Variable(10), 8);
    EXPECT_EQ(Variable(11), 8);
    // A column of -1 and a row of 15 are off the map. They give 0, not the 9 that falling back to
    // tile 0 would give.
    EXPECT_EQ(Variable(12), 0);
    EXPECT_EQ(Variable(13), 0);
}

// Events 1 and 2 share cell 3, 3 and the later one wins. Variables 1 and 2 point at 5, 3, where
// event 3 stands, and an empty cell stores 0.
TEST_F(MapCommands, TheEventIdAtACellIsTheLastEventStandingThere) {
    AddEvent(1, 3, 3);
    AddEvent(2, 3, 3);
    AddEvent(3, 5, 3);
    Enter(0, 0);
    system.SetVariable(1, 5);
    system.SetVariable(2, 3);
    Run({{ecGetEventId, {0, 3, 3, 10}},
         {ecGetEventId, {1, 1, 2, 11}},
         {ecGetEventId, {0, 4, 3, 12}}});
    EXPECT_EQ(Variable(10), 2);
    EXPECT_EQ(Variable(11), 3);
    EXPECT_EQ(Variable(12), 0);
}

// ---------------------------------------------------------------- screen

TEST_F(MapCommands, EraseAndShowHideTheWindowAndTakeTheTeleportTransitionsForNegativeTypes) {
    Enter(0, 0);
    system.SetTeleportEraseTransition(7);
    system.SetTeleportShowTransition(12);
    // The board must be lit for an erase to go through. The fake field only logs and never darkens
    // it, so the second erase still finds brightness 100.
    Screen(100);
    // Negative types are replaced by the system's teleport transitions: -1 on erase becomes 7 and
    // -2 on show becomes 12. Other types pass through as given.
    Run({{ecEraseScreen, {5}}, {ecEraseScreen, {-1}}, {ecShowScreen, {3}}, {ecShowScreen, {-2}}});
    EXPECT_EQ(Log, (std::vector<std::string>{"hide", "erase 5", "hide", "erase 7", "hide", "show 3",
                                             "hide", "show 12"}));
}

// A black screen skips the transition of an erase but not the hiding of the window. Showing is
// unaffected and still passes type 5 on.
TEST_F(MapCommands, ErasingABlackScreenOnlyHidesTheWindow) {
    Enter(0, 0);
    Screen(0);
    Run({{ecEraseScreen, {5}}, {ecShowScreen, {5}}});
    EXPECT_EQ(Log, (std::vector<std::string>{"hide", "hide", "show 5"}));
}

TEST_F(MapCommands, TheScreenEffectsTakeTheirValuesAndTimesInTenths) {
    Enter(0, 0);
    // A tenth of a second is 6 frames: the times 5, 2 and 3 become 30, 12 and 18 frames. The other
    // values differ from each other where it matters, so swapped parameters would show.
    Run({{ecTintScreen, {50, 60, 70, 80, 5}},
         {ecFlashScreen, {31, 20, 10, 16, 2}},
         {ecShakeScreen, {4, 5, 3}},
         {ecWeather, {2, 1}}});
    EXPECT_EQ((std::vector{screen.TintTargetRed, screen.TintTargetGreen, screen.TintTargetBlue,
                           screen.TintTargetGray, screen.TintFrames}),
              (std::vector{50, 60, 70, 80, 30}));
    EXPECT_EQ(
        (std::vector{screen.FlashRed, screen.FlashGreen, screen.FlashBlue, screen.FlashFrames}),
        (std::vector{31, 20, 10, 12}));
    EXPECT_EQ(screen.FlashLevel, 16);
    EXPECT_EQ((std::vector{screen.ShakeStrength, screen.ShakeSpeed, screen.ShakeFrames}),
              (std::vector{4, 5, 18}));
    EXPECT_EQ((std::vector{screen.WeatherType, screen.WeatherStrength}), (std::vector{2, 1}));
}

// ---------------------------------------------------------------- waits

struct WaitCase {
    const char* Name;
    L Line;
    // Counted as Waited counts them: 0 means that the next line runs in the same update.
    int Frames;
};

class WaitTest : public MapCommands, public ::testing::WithParamInterface<WaitCase> {};

// Prepares what all the cases might need: event 1 to flash, picture 1 to move, an animation of 10
// frames and one of none. The picture's file is written first, because showing it loads the image.
TEST_P(WaitTest, TheScriptWaitsItsFrames) {
    AddEvent(1, 3, 3);
    Enter(0, 0);
    game.Write("Picture/Dot.png",
               Png(
                   8, 8, [](int, int) { return 1; }, [](int) { return TPaletteEntry{}; }));
    pictures.ById(1).Show("Dot", 0, 0, false, 100, 0, false, 100, 100, 100, 100, 0, 0);
    Animation(1, 10);
    Animation(2, 0);
    EXPECT_EQ(Waited({GetParam().Line}), GetParam().Frames);
}

// Times in tenths become six frames each, so 5 waits 30 and a picture move of 4 waits 24. A time
// of 0 still waits one frame where a wait is asked for. The wait flag counts only by its low byte,
// so 256 is no wait. An animation takes two frames for each of its own: 10 give 20, and none gives
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitTest,
    ::testing::ValuesIn(std::vector<WaitCase>{
        {"Tint", {ecTintScreen, {100, 100, 100, 100, 5, 1}}, 30},
        {"TintOfNoTimeWaitsOneFrame", {ecTintScreen, {100, 100, 100, 100, 0, 1}}, 1},
        {"TintWithoutWait", {ecTintScreen, {100, 100, 100, 100, 5, 0}}, 0},
        {"WaitFlagTestedOnItsLowByte", {ecTintScreen, {100, 100, 100, 100, 5, 256}}, 0},
        {"Flash", {ecFlashScreen, {31, 31, 31, 31, 2, 1}}, 12},
        {"Shake", {ecShakeScreen, {3, 3, 3, 1}}, 18},
        {"FlashCharacter", {ecFlashCharacter, {1, 31, 31, 31, 31, 1, 1}}, 6},
        {"MovePicture",
         {ecMovePicture, {1, 0, 0, 0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 4, 1}},
         24},
        {"MovePictureWithoutWait",
         {ecMovePicture, {1, 0, 0, 0, 0, 100, 0, 0, 100, 100, 100, 100, 0, 0, 4, 0}},
         0},
        {"Wait", {ecWait, {3}}, 18},
        {"WaitOfNoTime", {ecWait, {0}}, 1},
        {"LockingTheCameraDoesNotWait", {ecPanScreen, {0, 0, 0, 0, 1}}, 0},
        {"APanWaitsItsFrames", {ecPanScreen, {2, 1, 2, 4, 1}}, 16},
        {"APanWithoutWait", {ecPanScreen, {2, 1, 2, 4, 0}}, 0},
        {"ReturningFromNoPanWaitsNothing", {ecPanScreen, {3, 0, 0, 6, 1}}, 0},
        {"AnimationTwoFramesEach", {ecShowAnimation, {1, 10001, 1, 0}}, 20},
        {"AnimationWithoutFramesNoMinimum", {ecShowAnimation, {2, 10001, 1, 0}}, 0},
        {"AnimationWithoutWait", {ecShowAnimation, {1, 10001, 0, 0}}, 0},
    }),
    [](const auto& info) { return info.param.Name; });

// ---------------------------------------------------------------- pictures

TEST_F(MapCommands, PicturesAreShownMovedAndErasedWithEveryParameterInPlace) {
    Enter(0, 0);
    game.Write("Picture/Dot.png",
               Png(
                   8, 8, [](int, int) { return 1; }, [](int) { return TPaletteEntry{}; }));
    // The show command below has mode 1, so its 1 and 2 are variable ids and the picture appears
    // at 40, 50.
    system.SetVariable(1, 40);
    system.SetVariable(2, 50);
    Run({{ecShowPicture, {3, 1, 1, 2, 1, 150, 30, 1, 90, 80, 70, 60, 2, 5}, "Dot"}});
    // The reference is taken once and read again after the move and the erase, so it must keep
    // naming the same record through all three commands.
    const TZavgPictureItem& p = pictures.ById(3);
    EXPECT_EQ(p.Name, "Dot");
    EXPECT_EQ((std::vector<double>{p.CurrentX, p.CurrentY, p.CurrentZoom, p.CurrentTransparency,
                                   p.CurrentRed, p.CurrentGreen, p.CurrentBlue, p.CurrentSaturation,
                                   p.CurrentEffectPower}),
              (std::vector<double>{40, 50, 150, 30, 90, 80, 70, 60, 5}));
    EXPECT_EQ(p.ScrollWithMap, 1);
    EXPECT_EQ(p.UseTransparentColor, 1);
    EXPECT_EQ(p.Effect, 2);

    // The scroll flag and the colour key of a move are not read.
    Run({{ecMovePicture, {3, 0, 100, 110, 0, 50, 20, 0, 10, 20, 30, 40, 2, 3, 2, 0}}});
    // A move sets the targets and leaves the current values to change over its frames. Its time of
    // 2 tenths gives the 12 frames checked below.
    EXPECT_EQ((std::vector<double>{p.TargetX, p.TargetY}), (std::vector<double>{100, 110}));
    EXPECT_EQ((std::vector{p.TargetZoom, p.TargetTransparency, p.TargetRed, p.TargetGreen,
                           p.TargetBlue, p.TargetSaturation, p.TargetEffectPower, p.MoveFrames}),
              (std::vector{50, 20, 10, 20, 30, 40, 3, 12}));
    EXPECT_EQ(p.ScrollWithMap, 1);
    EXPECT_EQ(p.UseTransparentColor, 1);

    Run({{ecErasePicture, {3}}});
    EXPECT_EQ(p.Name, "");
}

// ---------------------------------------------------------------- characters

TEST_F(MapCommands, AnAnimationOnTheFramesOwnEventPlaysOnThatEventsId) {
    AddEvent(4, 3, 3);
    Enter(0, 0);
    Animation(1, 10);
    // 10005 is resolved before it reaches the screen, so the target is the plain id 4, the event
    // this script runs for.
    Run({{ecShowAnimation, {1, 10005, 0, 1}}}, 4);
    EXPECT_EQ(screen.AnimationTarget, 4);
    EXPECT_EQ(screen.AnimationWholeScreen, 1);
    // The code 10003 is handed on unchanged. The whole-screen flag 256 has a low byte of 0 and
    // counts as off.
    Run({{ecShowAnimation, {1, 10003, 0, 256}}});
    EXPECT_EQ(screen.AnimationTarget, 10003);
    EXPECT_EQ(screen.AnimationWholeScreen, 0);
    EXPECT_EQ(Raised([&] {
                  Run({{ecShowAnimation, {5, 10001}}});
              }),
              "Invalid Name Of Battle Animation");
}

TEST_F(MapCommands, ThePartyHidesOnlyForZero) {
    Enter(0, 0);
    Run({{ecPartyVisibility, {0}}});
    EXPECT_EQ(party.Hidden, 1);
    // 2 is neither of the usual flag values: whatever is not 0 shows the party again.
    Run({{ecPartyVisibility, {2}}});
    EXPECT_EQ(party.Hidden, 0);
}

TEST_F(MapCommands, ACharacterFlashesForItsTimeInTenths) {
    AddEvent(1, 3, 3);
    Enter(0, 0);
    // 10005 means the script's own event, 1. The power 25 goes into the level, and 3 tenths become
    // 18 frames.
    Run({{ecFlashCharacter, {10005, 31, 20, 10, 25, 3}}}, 1);
    const TZavgEventItem& e = Event(1);
    EXPECT_EQ((std::vector{e.FlashRed, e.FlashGreen, e.FlashBlue, e.FlashFrames}),
              (std::vector{31, 20, 10, 18}));
    EXPECT_EQ(e.FlashLevel, 25);
}

TEST_F(MapCommands, AMoveRouteIsTheLowBytesOfItsParametersAndNoBytesCancelIt) {
    AddEvent(1, 3, 3);
    Enter(5, 5);
    // Switch 200 on: its id is the compact integer 0x81 0x48.
    Run({{ecSetMoveRoute, {10001, 5, 1, 257, 0x100 | mcMoveDown, mcSwitchOn, 0x7F81, 0x48}}});
    // Stops the test if the count is wrong, because the next lines index the commands.
    ASSERT_EQ(party.MoveRoute.Count(), 2);
    EXPECT_EQ(party.MoveRoute.Command(0).Code, mcMoveDown);
    EXPECT_EQ(party.MoveRoute.Command(1).Code, mcSwitchOn);
    EXPECT_EQ(party.MoveRoute.Command(1).SwitchId, 200);
    EXPECT_EQ((std::vector<int32_t>{party.RouteActive, party.MoveFrequency, party.MoveRoute.Repeat,
                                    party.MoveRoute.Skippable}),
              (std::vector<int32_t>{1, 5, 1, 1}));
    // No bytes follow the four leading parameters, so the running route ends and nothing new
    // starts, in spite of the frequency 5 given here.
    Run({{ecSetMoveRoute, {10001, 5, 1, 0}}});
    EXPECT_EQ(party.RouteActive, 0);
    EXPECT_EQ(party.MoveFrequency, 2); // the frequency from before the route
}

TEST_F(MapCommands, WaitingForMovesHoldsTheScriptUntilTheForcedRoutesAreDone) {
    AddEvent(1, 3, 3);
    Enter(5, 5);
    main.StartScript(0, Script({{ecSetMoveRoute, {1, 8, 0, 0, mcMoveDown, mcMoveDown}},
                                {ecWaitForMoves},
                                {kMark}}));
    main.UpdateMapInterpreter();
    // Makes sure the route has started. Without it the loop below would be skipped and the waiting
    // never tested.
    ASSERT_EQ(Event(1).RouteActive, 1);
    // In the field's order: the characters, then the interpreter.
    while (Event(1).RouteActive) {
        EXPECT_TRUE(Log.empty());
        Frame();
        // On the last pass the characters' frame ends the route and this update then reaches the
        // mark, so the script goes on in the same frame.
        main.UpdateMapInterpreter();
    }
    // Two steps down from row 3.
    EXPECT_EQ(Event(1).Y, 5);
    EXPECT_EQ(Log, (std::vector<std::string>{"mark"}));
}

TEST_F(MapCommands, CancellingMovesEndsTheRoutesOfEveryCharacterOnTheMap) {
    AddEvent(1, 3, 3);
    AddEvent(2, 8, 3);
    Enter(5, 5);
    // The boat is put on the party's map 1 while the ship is left off it; this is the only
    // difference between the two that the command acts on.
    boat.SetPosition(1, 9, 9);
    const TBytes route = Route({mcMoveDown, mcMoveUp});
    for (TZavgCharacter* c :
         std::vector<TZavgCharacter*>{&Event(1), &Event(2), &party, &boat, &ship})
        c->StartMoveRoute(route, 4, true, false);
    Run({{ecCancelMoves}});
    for (TZavgCharacter* c : std::vector<TZavgCharacter*>{&Event(1), &Event(2), &party, &boat})
        EXPECT_EQ(c->RouteActive, 0);
    EXPECT_EQ(ship.RouteActive, 1); // on no map of the party's
}

// ---------------------------------------------------------------- map settings

TEST_F(MapCommands, TheMapsChipSetEncounterRateTilesAndPanoramaChange) {
    ChipSet().Terrain[LowerIndex(1)] = 3;
    Enter(0, 0);
    Run({{ecChangeChipSet, {2}},
         {ecChangeEncounterSteps, {40}},
         {ecSubstituteTile, {1, 2, 6}},
         {ecChangePanorama, {1, 0, 1, -3, 1, 4}, "Sky"}});
    EXPECT_EQ(map->ChipSetId(), 2);
    // The record must follow the id. If only the id changed, the map would go on using the old
    // chip set's data.
    EXPECT_EQ(map->ChipSetRecord, chipSets.FindById(2));
    EXPECT_EQ(map->EncounterSteps, 40);
    // The first parameter picks the layer and 1 is the upper one. Tile 2 of the lower layer still
    // maps to itself.
    EXPECT_EQ(map->UpperSubstitution[2], 6);
    EXPECT_EQ(map->LowerSubstitution[2], 2);
    EXPECT_EQ(map->PanoramaName(), "Sky");
    EXPECT_EQ((std::vector<int32_t>{map->PanoramaScrollX(), map->PanoramaScrollY(),
                                    map->PanoramaAutoScrollX(), map->PanoramaSpeedX(),
                                    map->PanoramaAutoScrollY(), map->PanoramaSpeedY()}),
              (std::vector<int32_t>{1, 0, 1, -3, 1, 4}));
    EXPECT_EQ(Raised([&] { Run({{ecChangeChipSet, {3}}}); }), "Invalid ChipSet");
}

TEST_F(MapCommands, TeleportPlacesComeAndGoAndTheEscapePlaceIsAlwaysThere) {
    Enter(0, 0);
    // Mode 0 adds and 1 removes. Map 3 is added twice and the second cell replaces the first, map
    // 7 is added and removed, and removing 9, which is not listed, changes nothing. Removing 0
    // does not touch the escape place.
    Run({{ecChangeTeleportList, {0, 7, 1, 2, 1, 30}},
         {ecChangeTeleportList, {0, 3, 4, 5, 0, 0}},
         {ecChangeTeleportList, {0, 3, 6, 7, 0, 0}},
         {ecChangeTeleportList, {1, 7}},
         {ecChangeTeleportList, {1, 9}},
         {ecChangeTeleportList, {1, 0}},
         {ecSetEscapeTarget, {2, 8, 9, 1, 44}}});
    // Place 3 and the escape place, which is counted with the others.
    ASSERT_EQ(places.Count(), 2);
    const TZavgTeleportItem& three = places.ById(3);
    EXPECT_EQ((std::vector{three.MapId, three.X, three.Y}), (std::vector{3, 6, 7}));
    const TZavgTeleportItem& escape = places.EscapeTarget();
    EXPECT_EQ(escape.Id, 0);
    EXPECT_EQ((std::vector{escape.MapId, escape.X, escape.Y, escape.SwitchId}),
              (std::vector{2, 8, 9, 44}));
    EXPECT_EQ(escape.SwitchOnArrival, 1);
}

TEST_F(MapCommands, APlaceAddedForMap0IsTheEscapePlace) {
    Enter(0, 0);
    // Places are kept by map id and the escape place has id 0. Adding map 0 therefore overwrites
    // the target set just before, and the count stays at 1.
    Run({{ecSetEscapeTarget, {2, 8, 9, 0, 0}}, {ecChangeTeleportList, {0, 0, 3, 4, 1, 5}}});
    ASSERT_EQ(places.Count(), 1);
    const TZavgTeleportItem& escape = places.EscapeTarget();
    EXPECT_EQ((std::vector{escape.MapId, escape.X, escape.Y, escape.SwitchId}),
              (std::vector{0, 3, 4, 5}));
}

// 256 has a low byte of 0 and forbids, although the full number is not zero; 257 has a low byte of
// 1 and is stored as 1.
TEST_F(MapCommands, ThePermissionsTakeTheLowByte) {
    Enter(0, 0);
    Run({{ecAllowTeleport, {256}}, {ecAllowEscape, {0}}});
    EXPECT_EQ(system.AllowTeleport, 0);
    EXPECT_EQ(system.AllowEscape, 0);
    Run({{ecAllowTeleport, {1}}, {ecAllowEscape, {257}}});
    EXPECT_EQ(system.AllowTeleport, 1);
    EXPECT_EQ(system.AllowEscape, 1);
}

} // namespace
