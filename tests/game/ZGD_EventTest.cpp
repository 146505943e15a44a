// Map events at run time: page choice by conditions, the page's settings, the
// trigger starts, the movement types, parallel scripts and the stored form.

#include "ZGD_Event.h"

#include <gtest/gtest.h>

#include <set>

#include "Bytes.h"
#include "MapWorld.h"
#include "Records.h"
#include "ZD_Player.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"

using namespace map_world;
using namespace testing_support;

namespace {

// ---------------------------------------------------------------- pages

struct ConditionCase {
    // Free text; the name function at the end of the table turns it into a valid test name.
    const char* what;
    uint8_t flags;
    // Sets the values of the condition on page 2, while flags decides which of them are looked at.
    std::function<void(TZavEventCondition&)> condition;
    // Runs before the map is entered, so the first choice of pages already sees this state.
    std::function<void(TZavgSystem&, TZavgPartyInfo&)> state;
    bool holds;
};

class ConditionTest : public MapWorld, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, APageHoldsWhenEveryFlaggedPartHolds) {
    const ConditionCase& c = GetParam();
    // Heroes 1 to 6 for the party to take.
    for (int32_t id = 1; id <= 6; ++id)
        DbPlayer->GetOrCreate(id);
    // The heroes were just added to the database, and the reset gives them their run-time state,
    // which some cases change.
    ZavgPlayer->Reset();
    // Page 1 has no condition and serves as the fallback. Page 2 carries the condition under test,
    // and the later page wins when it holds.
    AddEvent(1, 3, 3);
    TZavEventPageItem& page = AddPage(1, 2);
    page.Condition.Flags = c.flags;
    c.condition(page.Condition);
    c.state(system, *ZavgPartyInfo);
    Enter();
    EXPECT_EQ(Event(1).PageId(), c.holds ? 2 : 1);
}

using Cond = TZavEventCondition;
using Sys = TZavgSystem;
using Party = TZavgPartyInfo;
// Both sides of each limit are covered: a variable holds from its value upward, so 6 fails and 7
// passes against 7, while the timer holds at or below its limit, so 10 passes and 11 fails against
// 10. With two switches flagged, one that is on does not suffice.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConditionTest,
    ::testing::ValuesIn(std::vector<ConditionCase>{
        {"no flags", 0, [](Cond&) {}, [](Sys&, Party&) {}, true},
        {"switch A off", Cond::kSwitchA, [](Cond& c) { c.SwitchA = 4; }, [](Sys&, Party&) {},
         false},
        {"switch A on", Cond::kSwitchA, [](Cond& c) { c.SwitchA = 4; },
         [](Sys& s, Party&) { s.SetSwitch(4, true); }, true},
        {"switch B off", Cond::kSwitchA | Cond::kSwitchB,
         [](Cond& c) { c.SwitchA = 4, c.SwitchB = 5; },
         [](Sys& s, Party&) { s.SetSwitch(4, true); }, false},
        {"variable below", Cond::kVariable, [](Cond& c) { c.VariableId = 2, c.VariableValue = 7; },
         [](Sys& s, Party&) { s.SetVariable(2, 6); }, false},
        {"variable at the value", Cond::kVariable,
         [](Cond& c) { c.VariableId = 2, c.VariableValue = 7; },
         [](Sys& s, Party&) { s.SetVariable(2, 7); }, true},
        {"item not owned", Cond::kItem, [](Cond& c) { c.ItemId = 3; },
         [](Sys&, Party& p) { p.AddItems(2, 1); }, false},
        {"item carried", Cond::kItem, [](Cond& c) { c.ItemId = 3; },
         [](Sys&, Party& p) { p.AddItems(3, 1); }, true},
        {"item equipped", Cond::kItem, [](Cond& c) { c.ItemId = 3; },
         [](Sys&, Party& p) {
             // Hero 6 has to be a member: the next case puts the same item on him outside the
             // party, and there it does not count as owned.
             p.AddMember(6);
             ZavgPlayer->ById(6).EquipmentSlots[2] = 3;
         },
         true},
        {"item equipped by a hero out of the party", Cond::kItem, [](Cond& c) { c.ItemId = 3; },
         [](Sys&, Party&) { ZavgPlayer->ById(6).EquipmentSlots[2] = 3; }, false},
        {"hero away", Cond::kHero, [](Cond& c) { c.HeroId = 6; }, [](Sys&, Party&) {}, false},
        {"hero in the party", Cond::kHero, [](Cond& c) { c.HeroId = 6; },
         [](Sys&, Party& p) { p.AddMember(6); }, true},
        {"timer at the limit", Cond::kTimer, [](Cond& c) { c.TimerLimit = 10; },
         [](Sys&, Party& p) { p.SetTimer(10); }, true},
        {"timer past the limit", Cond::kTimer, [](Cond& c) { c.TimerLimit = 10; },
         [](Sys&, Party& p) { p.SetTimer(11); }, false},
    }),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores, so "switch A off" becomes
        // "switch_A_off". The cast matters because isalnum is undefined for a negative char.
        std::string name = info.param.what;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(MapWorld, ThePagesAreChosenAgainEachTimeTheTimersSecondsDrop) {
    AddEvent(1, 3, 3);
    TZavEventPageItem& page = AddPage(1, 2);
    page.Condition.Flags = TZavEventCondition::kTimer;
    page.Condition.TimerLimit = 9;
    TZavgPartyInfo& party = *ZavgPartyInfo;
    party.SetTimer(10);
    party.StartTimer(true, false);
    Enter();
    int ticks = 0;
    // The limit of 100 ends the loop with a failed check if the page never changes.
    while (Event(1).PageId() == 1 && ticks < 100) {
        party.TickTimer();
        ++ticks;
    }
    // 10 x 60 + 59 frames: the tenth second ends with the 60th tick.
    EXPECT_EQ(ticks, 60);
    // 659 frames less 60 are 599, which is 9 whole seconds, and that meets the page's limit of 9.
    // No other call asks for the pages here, so the timer's own tick must do it.
    EXPECT_EQ(party.TimerSeconds(), 9);
}

TEST_F(MapWorld, WithNoPageTheEventVanishesAndComesBackWithThePagesDirection) {
    TZavEventPageItem& page = AddEvent(1, 3, 3);
    page.Condition.Flags = TZavEventCondition::kSwitchA;
    page.Condition.SwitchA = 1;
    page.Facing = 3;
    page.SetScript(ScriptOf({ecComment}));
    Enter();
    TZavgEventItem& event = Event(1);
    // Page 0 means that no page holds. The event stays in the list and its reference stays usable,
    // but it has no trigger and others can walk through it.
    EXPECT_EQ(event.PageId(), 0);
    EXPECT_EQ(event.Trigger(), TZavgEventItem::kNoTrigger);
    EXPECT_EQ(event.Through, 1);
    // The page has a script, but it is not the current one, so the request is refused.
    event.RequestStart();
    EXPECT_EQ(event.StartRequested, 0);

    system.SetSwitch(1, true);
    // Chooses the pages again now that the switch is on; the event becomes solid and takes both
    // directions from the page.
    map->Events.RefreshPages();
    EXPECT_EQ(event.PageId(), 1);
    EXPECT_EQ(event.Through, 0);
    EXPECT_EQ(event.MoveDirection, 3);
    EXPECT_EQ(event.Facing, 3);
}

TEST_F(MapWorld, ThePageCopiesItsLooksAndMovement) {
    TZavEventPageItem& page = AddEvent(1, 3, 3);
    page.CharSetIndex = 5;
    page.Transparent = 1;
    page.MoveFrequency = 5;
    page.Priority = 2;
    page.ForbidOverlap = 1;
    // Type 4 is one of those that fix the facing, which FixedFacing shows below.
    page.AnimationType = 4;
    page.Pattern = 0;
    page.MoveSpeed = 6;
    page.MoveType = 6;
    page.Facing = 1;
    Enter();
    const TZavgEventItem& event = Event(1);
    EXPECT_EQ(event.CharSetIndex, 5);
    // The page has only a yes or no, which becomes level 3 on the event.
    EXPECT_EQ(event.Transparency, 3);
    EXPECT_EQ(event.MoveFrequency, 5);
    EXPECT_EQ(event.Priority, 2);
    EXPECT_EQ(event.ForbidOverlap, 1);
    EXPECT_EQ(event.MoveSpeed, 6);
    EXPECT_EQ(event.FixedFacing, 1);
    EXPECT_EQ(event.Facing, 1);
    EXPECT_EQ(event.AnimationPattern, 0);
    // Frequency 5 stands for 16 frames, and move type 6 is the custom route, so the wait is 8.
    EXPECT_EQ(event.MoveInterval, 16 / 2); // a custom route waits half

    // A random walker waits 3 to 6 fifths of its interval.
    page.MoveType = 1;
    page.AnimationType = 0;
    // The interval is random, so it is drawn 20 times. In whole numbers the bounds are 48 / 5 = 9
    // and 96 / 5 = 19. Entering the map again applies the changed page record.
    for (int i = 0; i < 20; ++i) {
        Enter();
        EXPECT_GE(Event(1).MoveInterval, 3 * 16 / 5);
        EXPECT_LE(Event(1).MoveInterval, 6 * 16 / 5);
        EXPECT_EQ(Event(1).FixedFacing, 0);
        // The page still says pattern 0, but with animation type 0 the event starts from pattern 1
        // instead.
        EXPECT_EQ(Event(1).AnimationPattern, 1);
    }
}

TEST_F(MapWorld, APageChangeKeepsTheDirectionWhileWalkingOrWhenThePagesLookAlike) {
    AddEvent(1, 3, 3).Facing = 2;
    TZavEventPageItem& same = AddPage(1, 2);
    same.Condition.Flags = TZavEventCondition::kSwitchA;
    same.Condition.SwitchA = 1;
    // Looks the same as page 1, which also faces 2, so changing to it is no reason to turn the
    // event.
    same.Facing = 2;
    TZavEventPageItem& other = AddPage(1, 3);
    other.Condition.Flags = TZavEventCondition::kSwitchA;
    other.Condition.SwitchA = 2;
    other.Facing = 0;
    Enter();
    TZavgEventItem& event = Event(1);
    event.MoveDirection = event.Facing = 1; // turned to the right since
    system.SetSwitch(1, true);
    map->Events.RefreshPages();
    EXPECT_EQ(event.PageId(), 2);
    // The page says 2, but the direction taken since then is kept.
    EXPECT_EQ(event.Facing, 1);

    // Progress other than 0 means that the event is between two tiles. Page 3 looks different, yet
    // the event must not turn in the middle of a step.
    event.StepProgress = 100; // walking
    system.SetSwitch(2, true);
    map->Events.RefreshPages();
    EXPECT_EQ(event.PageId(), 3);
    EXPECT_EQ(event.Facing, 1);
    // Switch 1 is still on, so this goes back to page 2. Changing to page 3 once more, now
    // standing, makes the difference in looks count.
    system.SetSwitch(2, false);
    event.StepProgress = 0;
    map->Events.RefreshPages();
    system.SetSwitch(2, true);
    map->Events.RefreshPages();
    EXPECT_EQ(event.Facing, 0);
}

TEST_F(MapWorld, ACustomRouteGoesOnAcrossPagesWithTheSameCommands) {
    TZavEventPageItem& first = AddEvent(1, 3, 3);
    first.MoveType = 6;
    SetRoute(first.MoveRoute, {mcTurnLeft, mcTurnRight});
    TZavEventPageItem& second = AddPage(1, 2);
    second.Condition.Flags = TZavEventCondition::kSwitchA;
    second.Condition.SwitchA = 1;
    second.MoveType = 6;
    SetRoute(second.MoveRoute, {mcTurnLeft, mcTurnRight});
    TZavEventPageItem& third = AddPage(1, 3);
    third.Condition.Flags = TZavEventCondition::kSwitchA;
    third.Condition.SwitchA = 2;
    third.MoveType = 6;
    // The second command differs from that of the other pages, so the position in the old route
    // means nothing here.
    SetRoute(third.MoveRoute, {mcTurnLeft, mcTurnLeft});
    Enter();
    // Stands for a route that has done its first command.
    Event(1).CustomRoutePosition = 1;
    system.SetSwitch(1, true);
    map->Events.RefreshPages();
    EXPECT_EQ(Event(1).CustomRoutePosition, 1);
    // Both switches are on now, and the later page 3 wins over page 2.
    system.SetSwitch(2, true);
    map->Events.RefreshPages();
    // The new route begins from its first command.
    EXPECT_EQ(Event(1).CustomRoutePosition, 0);
}

TEST_F(MapWorld, ASwitchSetByAPagesRouteStopsTheRouteWhenThePageChanges) {
    TZavEventPageItem& first = AddEvent(1, 3, 3);
    first.MoveType = 6;
    first.MoveFrequency = 8;
    TZavMoveRouteItem on;
    on.Code = mcSwitchOn;
    on.SwitchId = 5;
    // The route turns on the very switch that page 2 waits for, and a move follows it in the list.
    first.MoveRoute.Add(on);
    TZavMoveRouteItem right;
    right.Code = mcMoveRight;
    first.MoveRoute.Add(right);
    TZavEventPageItem& second = AddPage(1, 2);
    second.Condition.Flags = TZavEventCondition::kSwitchA;
    second.Condition.SwitchA = 5;
    Enter();
    Frame();
    EXPECT_EQ(system.GetSwitch(5), 1);
    EXPECT_EQ(Event(1).PageId(), 2);
    // The move to the right belongs to the page that was just left. Going on with it would bring
    // the event to x 4.
    EXPECT_EQ(Event(1).X, 3);
    EXPECT_EQ(Event(1).CustomRoutePosition, 0);
}

TEST_F(MapWorld, ReleasingTheFacingLeavesItFixedOnAPageThatFixesIt) {
    // Animation types 2, 3 and 4 fix the facing; 5 spins and 0 walks.
    const uint8_t types[] = {2, 3, 4, 5, 0};
    for (int32_t id = 1; id <= 5; ++id)
        AddEvent(id, 2 * id, 3).AnimationType = types[id - 1];
    Enter();
    // Releasing undoes the fixing of the first command, but not the one that comes from the page's
    // animation type.
    for (int32_t id = 1; id <= 5; ++id)
        Event(id).StartMoveRoute(Route({mcFixFacing, mcReleaseFacing}), 8, false, false);
    Frame();
    // Ids 1 to 3 have the types 2 to 4 and stay fixed. The unary plus turns the uint8_t into an
    // int, so that a failure prints the type as a number and not as a character.
    for (int32_t id = 1; id <= 5; ++id)
        EXPECT_EQ(Event(id).FixedFacing, id <= 3 ? 1 : 0) << "animation type " << +types[id - 1];
}

TEST_F(MapWorld, AForcedRouteThatTurnsOffItsOwnPageEndsTheEventsMovementThere) {
    TZavEventPageItem& page = AddEvent(1, 3, 3);
    page.Condition.Flags = TZavEventCondition::kSwitchA;
    page.Condition.SwitchA = 5;
    page.Trigger = 3; // auto start: it would ask to start after its route
    // A random walker, so carrying on with the page's movement after the route could move the
    // event.
    page.MoveType = 1;
    page.SetScript(ScriptOf({ecComment}));
    // On before the map is entered, so the event starts with its page and the route has something
    // to turn off.
    system.SetSwitch(5, true);
    Enter();
    Event(1).StartMoveRoute(Route({mcSwitchOff, 5}), 8, false, false);
    Frame();
    // The page goes within the frame, while the event is being updated. Neither the auto start nor
    // the random walk may then follow from the old page.
    EXPECT_EQ(Event(1).PageId(), 0);
    EXPECT_EQ(Event(1).StartRequested, 0);
    EXPECT_EQ(Event(1).X, 3);
}

// ---------------------------------------------------------------- starts

TEST_F(MapWorld, AStartTurnsTheEventTowardThePartyUnlessItsFacingIsFixed) {
    TZavEventPageItem& page = AddEvent(1, 5, 5);
    page.SetScript(ScriptOf({ecComment}));
    // Puts the party to the left of the event, in the same row, so that facing it means direction
    // 3.
    Enter(2, 5);
    TZavgEventItem& event = Event(1);
    event.RequestStart();
    EXPECT_EQ(event.StartRequested, 1);
    EXPECT_EQ(event.ScriptRunning, 1);
    EXPECT_EQ(event.Facing, 3);
    // Only the facing turns. The direction of movement stays at 2, and the event can turn back to
    // it when its script ends.
    EXPECT_EQ(event.MoveDirection, 2);

    page.AnimationType = 2;
    Enter(2, 5);
    Event(1).RequestStart();
    EXPECT_EQ(Event(1).Facing, 2);
    page.AnimationType = 0;
    // The facing is no longer fixed, but an auto start is not caused by the party, so the event
    // does not turn to it either.
    page.Trigger = 3;
    Enter(2, 5);
    Event(1).RequestStart();
    EXPECT_EQ(Event(1).Facing, 2);
}

TEST_F(MapWorld, AnAutoStartPageStartsEveryFrameButNeverWithAnEmptyScript) {
    // Has the trigger but no script, so nothing would run if it started.
    AddEvent(1, 5, 5).Trigger = 3;
    TZavEventPageItem& full = AddEvent(2, 6, 5);
    full.Trigger = 3;
    full.SetScript(ScriptOf({ecComment}));
    Enter();
    Frame();
    EXPECT_EQ(Event(1).StartRequested, 0);
    EXPECT_EQ(Event(2).StartRequested, 1);
    // Takes the request away by hand, as the main interpreter would, to see that the next frame
    // makes a new one.
    Event(2).StartRequested = 0;
    Frame();
    EXPECT_EQ(Event(2).StartRequested, 1);
}

TEST_F(MapWorld, EventTouchStartsWhenThePartyStandsOnItOrItWalksIntoTheParty) {
    TZavEventPageItem& under = AddEvent(1, 5, 5);
    under.Trigger = 2;
    // Priority 0 puts the event below the party, which can therefore stand on it. The walker below
    // has priority 1 and shares the party's level.
    under.Priority = 0;
    under.SetScript(ScriptOf({ecComment}));
    TZavEventPageItem& walker = AddEvent(2, 8, 5);
    walker.Trigger = 2;
    walker.Priority = 1;
    walker.SetScript(ScriptOf({ecComment}));
    Enter(5, 5);
    Frame();
    EXPECT_EQ(Event(1).StartRequested, 1);
    EXPECT_EQ(Event(2).StartRequested, 0);

    // The party now stands on the tile just left of the walker, whose route leads into it.
    party.SetPosition(1, 7, 5);
    Event(2).StartMoveRoute(Route({mcMoveLeft}), 8, false, false);
    Frame();
    // The step is blocked by the party, and the attempt itself is what starts the script.
    EXPECT_EQ(Event(2).X, 8);
    EXPECT_EQ(Event(2).StartRequested, 1);
    EXPECT_EQ(Event(2).MoveCounter, 1); // set to 0, then counted

    // Not on the party's level, not while the party walks a forced route, not
    // while the interpreter runs.
    Event(1).StartRequested = 0;
    party.SetPosition(1, 5, 5);
    party.StartMoveRoute(Route({mcPause}), 3, true, false);
    Frame();
    EXPECT_EQ(Event(1).StartRequested, 0);
    // Each obstacle is removed before the next one is tried, so that every check has a single
    // reason to fail the start.
    party.CancelMoveRoute();
    // An empty script is enough to make the main interpreter count as running.
    scripter.StartScript(0, ScriptOf({}));
    Frame();
    EXPECT_EQ(Event(1).StartRequested, 0);
    scripter.Reset();
    Event(1).Priority = 1;
    Frame();
    EXPECT_EQ(Event(1).StartRequested, 0);
}

TEST_F(MapWorld, TheMainInterpreterRunsARequestedEventAndTurnsItBack) {
    TZavEventPageItem& page = AddEvent(1, 5, 5);
    page.SetScript(ScriptOf({ecComment}));
    page.Facing = 2;
    Enter(2, 5);
    Event(1).RequestStart();
    Event(1).ActionKeyStart = 1;
    // The script has a single comment line, so one update runs it to its end. That clears the
    // request and the running mark, and turns the event from 3, toward the party, back to 2.
    scripter.UpdateMapInterpreter();
    EXPECT_FALSE(scripter.IsRunning());
    EXPECT_EQ(Event(1).StartRequested, 0);
    EXPECT_EQ(Event(1).ScriptRunning, 0);
    EXPECT_EQ(Event(1).Facing, 2);
}

// ---------------------------------------------------------------- movement types

TEST_F(MapWorld, AnUpAndDownWalkerBlockedBelowTurnsAfterTwentyFramesMore) {
    TZavEventPageItem& page = AddEvent(1, 5, 5);
    page.MoveType = 2;
    page.MoveFrequency = 3; // 64
    page.Priority = 1;
    // Closes the tile below, which is the first way the walker tries.
    Wall(5, 6);
    Enter(0, 0);
    // It waits the 64 frames of its interval, tries downward for 20 more, and steps up in the
    // frame after that, the 85th.
    EXPECT_EQ(FramesUntil([&] { return Event(1).Y == 4; }), 64 + 20 + 1);
    EXPECT_EQ(Event(1).MoveInterval, 64);
    EXPECT_EQ(Event(1).Facing, 0);
}

TEST_F(MapWorld, ABlockedWalkerTriesEachFrameAndWaitsAWholeIntervalAfterSixtyMore) {
    TZavEventPageItem& page = AddEvent(1, 5, 5);
    page.MoveType = 3;      // left and right
    page.MoveFrequency = 5; // 16
    Wall(4, 5);
    Wall(6, 5);
    Enter(0, 0);
    TZavgEventItem& event = Event(1);
    std::vector<int32_t> counters;
    // 80 frames go a little beyond the 16 + 60 after which the wait starts over.
    for (int i = 0; i < 80; ++i) {
        Frame();
        counters.push_back(event.MoveCounter);
    }
    EXPECT_EQ(event.X, 5);
    // It counts up to T + 60 and starts again from 0.
    EXPECT_EQ(counters[75], 76);
    EXPECT_EQ(counters[76], 1);
    // The last try's direction stays once the wait starts over: right, turned
    // around to the left.
    EXPECT_EQ(event.MoveDirection, 3);
}

TEST_F(MapWorld, ARandomWalkerBlockedOnAllSidesNeverLeavesAndStartsItsWaitAgain) {
    TZavEventPageItem& page = AddEvent(1, 5, 5);
    page.MoveType = 1;
    page.MoveFrequency = 5;
    // The four neighbours of (5, 5), so that no direction the walk may draw is open.
    for (auto [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}})
        Wall(x, y);
    Enter(0, 0);
    TZavgEventItem& event = Event(1);
    int restarts = 0;
    for (int i = 0; i < 2000; ++i) {
        const int32_t before = event.MoveCounter;
        Frame();
        EXPECT_LE(event.MoveCounter, 16 + 60 + 1);
        // A counter lower than in the frame before shows that the wait began again.
        if (event.MoveCounter < before) ++restarts;
    }
    EXPECT_EQ(event.X, 5);
    EXPECT_EQ(event.Y, 5);
    // A wait lasts at most about 77 frames, so 2000 frames hold some 25 of them. Asking for more
    // than 10 leaves ample room for the random choices.
    EXPECT_GT(restarts, 10);
}

TEST_F(MapWorld, ATowardThePartyWalkerOffScreenMovesAtRandom) {
    // The map must be larger than the screen for the event at (80, 80) to be out of sight of the
    // party at (0, 0).
    Resize(100, 100);
    TZavEventPageItem& page = AddEvent(1, 80, 80);
    page.MoveType = 4;
    page.MoveFrequency = 8;
    page.MoveSpeed = 6;
    Enter(0, 0);
    TZavgEventItem& event = Event(1);
    std::set<int> directions;
    for (int i = 0; i < 200; ++i) {
        Frame();
        // X and Y change in the frame that leaves the progress at 128 here, so this test takes one
        // sample for each step.
        if (event.StepProgress == 128) directions.insert(event.MoveDirection);
    }
    // Walking toward (0, 0) from here would need only up and left, so seeing four directions
    // proves the random walk.
    EXPECT_EQ(directions.size(), 4u);

    // On screen it walks toward the party, mostly.
    event.SetPosition(0, 10, 5);
    // Only steps to the left count as toward the party. Steps up also bring the event nearer but
    // are left out, so the share found is on the low side.
    int toward = 0, steps = 0;
    for (int i = 0; i < 40; ++i) {
        const int32_t before = event.X;
        Frame();
        if (event.StepProgress == 128) {
            ++steps;
            if (event.X < before) ++toward;
        }
        // Stops near the party's column, where going left would no longer be the way to it.
        if (event.X <= 2) break;
    }
    // More than half is asked for, not the whole number, because some steps are still taken at
    // random.
    EXPECT_GT(toward, steps / 2);
}

// ---------------------------------------------------------------- parallel scripts

constexpr int32_t kCount = 90001;
// The command's lambda captures nothing, so it counts in this variable. A test sets it to 0 before
// use.
int counted = 0;

// Builds the table at the first call and keeps it for the whole run, so an interpreter may go on
// referring to it.
const TZavgCommandTable& CountingCommands() {
    static const TZavgCommandTable table = [] {
        TZavgCommandTable commands;
        // Adds the regular commands first, and kCount then comes on top of them.
        RegisterScripterCommands(commands);
        commands.Set(kCount, [](TZavgBaseScripter&, TZavgScriptData&, const TZavEventScriptLine&) {
            ++counted;
        });
        return commands;
    }();
    return table;
}

TEST_F(MapWorld, AParallelPageRunsItsScriptOnceAFrameEvenWhenUpdatedEarly) {
    counted = 0;
    AddEvent(1, 5, 5).Priority = 1;
    TZavEventPageItem& parallel = AddEvent(2, 6, 5);
    parallel.Trigger = 4;
    parallel.Priority = 1;
    parallel.SetScript(ScriptOf({kCount, ecComment}));
    Enter(0, 0);
    // Replaces the event's own interpreter after the map is entered, because only this table knows
    // the counting command.
    Event(2).ParallelInterpreter = std::make_unique<TZavgRegularScripter>(CountingCommands());
    Frames(3);
    EXPECT_EQ(counted, 3);
    // Event 1 walks into event 2, which its passability test updates first.
    Event(1).StartMoveRoute(Route({mcMoveRight}), 8, false, false);
    Frame();
    // Event 2 is reached twice in this frame, once through event 1 and once in its own turn. A
    // count of 5 would mean that the script ran both times.
    EXPECT_EQ(counted, 4);
    EXPECT_TRUE(Event(2).ParallelInterpreter->IsRunning());
    // The script's frame names the event it belongs to.
    EXPECT_EQ(Event(2).ParallelInterpreter->TopFrame().EventId, 2);
}

// ---------------------------------------------------------------- stored form

TEST_F(MapWorld, AnEventStoresTheCharacterChunksThenItsOwn) {
    AddEvent(1, 3, 4).Priority = 0;
    Enter();
    TZavgEventItem& event = Event(1);
    // A freshly made event, with X in chunk 12 and Y in chunk 13. Fields that are still at their
    // default are left out, so a new field that is written without need would break this
    // comparison.
    const Bytes fresh = ChunkList()
                            .Int(11, 0)
                            .Int(12, 3)
                            .Int(13, 4)
                            .Raw(21, Hex("02"))
                            .Raw(22, Hex("02"))
                            .Int(32, 3)
                            .Raw(33, Hex("00"))
                            .Raw(35, Hex("00"))
                            .Int(37, 3)
                            .Record(41, ChunkList().Raw(12, {}))
                            .Int(54, 64)
                            .Record(108, ChunkList().Raw(1, Hex("00")));
    EXPECT_BYTES(Saved(event), fresh);

    // Each of these four fields is now off its default and adds a chunk: the flash level 84, the
    // route position 102, and the two marks 101 and 103.
    event.StartRequested = 1;
    event.CustomRoutePosition = 2;
    event.ActionKeyStart = 1;
    event.FlashLevel = 0.5;
    // The chunks are ordered by their number, not by when the fields were set, so 84 stands before
    // the 101 to 103 that belong to the event itself.
    EXPECT_BYTES(Saved(event), ChunkList()
                                   .Int(11, 0)
                                   .Int(12, 3)
                                   .Int(13, 4)
                                   .Raw(21, Hex("02"))
                                   .Raw(22, Hex("02"))
                                   .Int(32, 3)
                                   .Raw(33, Hex("00"))
                                   .Raw(35, Hex("00"))
                                   .Int(37, 3)
                                   .Record(41, ChunkList().Raw(12, {}))
                                   .Int(54, 64)
                                   .Double(84, 0.5)
                                   .Byte(101, 1)
                                   .Int(102, 2)
                                   .Byte(103, 1)
                                   .Record(108, ChunkList().Raw(1, Hex("00"))));
}

TEST_F(MapWorld, SavedEventStatesReturnOnlyToTheMapFileTheyWereSavedWith) {
    TZavEventPageItem& page = AddEvent(1, 3, 4);
    page.Trigger = 4;
    page.SetScript(ScriptOf({ecComment}));
    Enter();
    // A position that differs from the map file's 3, to tell a restored state from a fresh one.
    Event(1).X = 9;
    Frame(); // the parallel interpreter starts
    const Bytes stored = Saved(map->Events);

    Enter(); // saved again in the editor: the counter moved on
    // The party's stamp says which save of the map file the states belong to. One step behind the
    // loaded file is enough for them to be ignored, so the stamp has to be set before the states
    // are loaded.
    party.MapStamp = loaded.SaveCount - 1;
    TByteReader reader(stored);
    map->Events.LoadFromStream(reader);
    // The event stays as the map file places it, and its parallel script has not started.
    EXPECT_EQ(Event(1).X, 3);
    EXPECT_FALSE(Event(1).ParallelInterpreter->IsRunning());

    // Now the stamp matches, and the same bytes are accepted.
    party.MapStamp = loaded.SaveCount;
    Load(map->Events, stored);
    EXPECT_EQ(Event(1).X, 9);
    EXPECT_EQ(Event(1).PageId(), 1);
    EXPECT_TRUE(Event(1).ParallelInterpreter->IsRunning());
    // Saving again gives the same bytes, so the load lost nothing that is stored.
    EXPECT_BYTES(Saved(map->Events), stored);
}

TEST_F(MapWorld, TheListRaisesForAMissingEvent) {
    AddEvent(2, 3, 4);
    Enter();
    // Index 0 is the first event in the list, whatever its id, here 2. ById goes by the id
    // instead, so asking it for 1 raises.
    EXPECT_EQ(&map->Events.ByIndex(0), &Event(2));
    EXPECT_EQ(Raised([&] { map->Events.ByIndex(1); }), "Invalid Event!");
    EXPECT_EQ(Raised([&] { map->Events.ByIndex(-1); }), "Invalid Event!");
    EXPECT_EQ(Raised([&] { map->Events.ById(1); }), "Invalid Event!");
    // A state for an event the map file lacks cannot be made.
    EXPECT_EQ(Raised([&] { map->Events.GetOrCreate(5); }), "Invalid Event!");
}

} // namespace
