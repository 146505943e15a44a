// The party character: walking by input, touches and the decision key, the
// menu request, encounters, vehicles, the camera and its pan, map changes and
// the stored form.

#include "ZGD_Party.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapWorld.h"
#include "MultiInput.h"
#include "Records.h"
#include "ZD_CmnEvent.h"
#include "ZD_MonGroup.h"
#include "ZD_Player.h"
#include "ZD_Status.h"
#include "ZD_System.h"
#include "ZGD_CmnEvent.h"
#include "ZGD_Event.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Screen.h"

using namespace map_world;

namespace {

constexpr int32_t kWater = 0; // lower tile id of water kind 0, table index 0

// The scenes as the party reaches them: test play and the message window can
// be set; the battle parameters and starts are kept.
class PartyScenes : public testing_support::SceneLinkDouble {
public:
    bool TestPlay() const override { return testPlay; }
    bool IsShown() const override { return shown; }
    void SetBattleParameters(int32_t troopId, const std::string& backdrop, bool escapeAllowed,
                             bool defeatContinues, bool, const TZavgBranchByte&) override {
        // The bool before the branch record is unnamed and dropped, so no test can check it; the
        // other four values stay readable until the next battle overwrites them.
        troop = troopId;
        this->backdrop = backdrop;
        escape = escapeAllowed;
        defeatGoesOn = defeatContinues;
    }
    // Starts are counted instead of flagged, so a test can tell one battle per encounter from a
    // repeated or a missing one.
    void BattleStart() override { ++battles; }

    bool testPlay = false;
    bool shown = false;
    int32_t troop = 0;
    std::string backdrop;
    bool escape = false;
    // This begins as true and escape as false, the opposite of what an encounter is expected to
    // pass, so a call that never came cannot look like a correct one.
    bool defeatGoesOn = true;
    int battles = 0;
};

// Base fixture of all the tests here. The derived fixtures add their lake, troops, members or
// larger map on top of what this constructor lays out. Tests shape the source map and its events
// before Enter, because the running map is loaded from the file written then.
class Party : public MapWorld {
protected:
    Party() {
        // The member is already constructed when this body runs, so the link never points at an
        // unbuilt object.
        SetSceneLink(&partyScenes);
        // Water that only vehicles pass: terrain 2 by the boat and the ship.
        ChipSet().Terrain[0] = 2;
        // With no direction open, a party on foot cannot enter the water; only the terrain's
        // vehicle flags below let the boat and the ship through.
        ChipSet().LowerPassage[0] = 0;
        TZavGroundItem& sea = grounds.GetOrCreate(2);
        sea.BoatPassable = 1;
        sea.ShipPassable = 1;
        sea.AirshipLanding = 0;
        Land();
        // The input object is reached through a global pointer and outlives a single test, so keys
        // left from an earlier one are cleared here.
        input.Direction = 0;
        input.Pressed = 0;
        input.Held = 0;
    }

    // Every cell plain ground (tile 5000) of terrain 1.
    void Land() {
        // The bounds come from the source map itself, so a fixture that resizes it can call this
        // again to cover the new cells.
        for (int32_t y = 0; y < source.Height; ++y)
            for (int32_t x = 0; x < source.Width; ++x) SetLower(x, y, Lower(0));
    }
    // One frame with this input: the direction 2, 4, 6 or 8 held, buttons newly pressed.
    void FrameWith(int direction, uint16_t pressed = 0, uint16_t held = 0) {
        input.Direction = direction;
        input.Pressed = pressed;
        // A newly pressed button also counts as held, as on a real keyboard, so code reading
        // either field sees it.
        input.Held = static_cast<uint16_t>(held | pressed);
        Frame();
        // Releasing everything after the frame lets later plain Frame calls finish a step without
        // starting another one.
        input.Direction = 0;
        input.Pressed = 0;
        input.Held = 0;
    }
    // A walk of one tile at the party's speed 4: the input's frame and 7 more.
    void Walk(int direction) {
        // A tile is 256 units and speed 4 covers 32 of them a frame, so a step takes 256 / 32 = 8
        // frames, the first of which is the one with the input.
        FrameWith(direction);
        Frames(7);
    }
    void Decide() { FrameWith(0, ibDecision); }

    // An event with a page of this trigger and priority and a script to run.
    TZavEventPageItem& Starter(int32_t id, int32_t x, int32_t y, uint8_t trigger, uint8_t priority) {
        TZavEventPageItem& page = AddEvent(id, x, y);
        page.Trigger = trigger;
        page.Priority = priority;
        // A single command is enough of a script, since the tests look at the start request and
        // not at what the script does.
        page.SetScript(ScriptOf({ecWait}));
        return page;
    }

    TMultiInput& input = *MultiInput;
    PartyScenes partyScenes;
};

// Whether a chunk list holds a chunk of this id.
bool HasChunk(const TBytes& bytes, int32_t wanted) {
    TByteReader reader(bytes);
    while (reader.Remaining() > 0) {
        const int32_t id = ReadCompactInt(reader);
        // An id of zero closes the list, so a chunk behind it is not looked for.
        if (id == 0) return false;
        const int32_t length = ReadCompactInt(reader);
        if (id == wanted) return true;
        // The content must be skipped by its stored length; otherwise the next id would be read
        // from the middle of this chunk.
        reader.ReadSection(static_cast<uint64_t>(length));
    }
    return false;
}

// ---------------------------------------------------------------- walking

struct WalkCase {
    const char* name;
    // The keys and the facing use different numbers: 2, 4, 6 and 8 are down, left, right and up,
    // while a facing is 0 up, 1 right, 2 down and 3 left.
    int direction;
    bool testPlay;
    bool ctrl;
    int32_t x, y;    // where the party ends
    uint8_t facing;  // where it looks
};

class PartyWalk : public Party, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(PartyWalk, TheDirectionKeysStepOrTurnAgainstWalls) {
    const WalkCase& c = GetParam();
    Wall(6, 5); // right of the party
    Enter(5, 5);
    partyScenes.testPlay = c.testPlay;
    // Ctrl is held only in the frame in which the step starts, which is when passability is
    // decided.
    FrameWith(c.direction, 0, c.ctrl ? ibCtrl : 0);
    // Eight more frames are enough for the step to end, and with no direction held no second one
    // begins.
    Frames(8);
    EXPECT_EQ(party.X, c.x);
    EXPECT_EQ(party.Y, c.y);
    EXPECT_EQ(party.Facing, c.facing);
    EXPECT_EQ(party.Through, 0); // walking through lasts only for the step's start
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartyWalk,
    ::testing::ValuesIn(std::vector<WalkCase>{
        {"down", 2, false, false, 5, 6, 2},
        {"left", 4, false, false, 4, 5, 3},
        {"up", 8, false, false, 5, 4, 0},
        {"into_the_wall_turns", 6, false, false, 5, 5, 1},
        {"test_play_with_ctrl_walks_through", 6, true, true, 6, 5, 1},
        {"ctrl_outside_test_play_does_not", 6, false, true, 5, 5, 1},
        {"no_direction", 0, true, true, 5, 5, 2},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Party, EachStartedStepCountsAndTheNextStartsWhenItEnds) {
    Enter(5, 5);
    FrameWith(6);
    // The counter rises as the step starts, not as it ends: seven of its eight frames are still to
    // come.
    EXPECT_EQ(ZavgPartyInfo->StepCounter, 1);
    // Held on: no new step while the first one runs, 8 frames at speed 4.
    for (int i = 0; i < 7; ++i) FrameWith(6);
    EXPECT_EQ(party.X, 6);
    EXPECT_EQ(ZavgPartyInfo->StepCounter, 1);
    // This is the ninth frame. The first step has ended, so the held key starts the second one,
    // and X already shows its target although the movement has only begun.
    FrameWith(6);
    EXPECT_EQ(party.X, 7);
    EXPECT_EQ(ZavgPartyInfo->StepCounter, 2);
}

TEST_F(Party, NeitherWalksNorAsksForTheMenuWhileTheMessageWindowIsShown) {
    Enter(5, 5);
    partyScenes.shown = true;
    FrameWith(6, ibCancel);
    // A second frame gives a menu request or a step held over from the first one the chance to
    // show.
    FrameWith(6);
    EXPECT_EQ(party.X, 5);
    EXPECT_EQ(party.MenuRequested, 0);
    partyScenes.shown = false;
    // The same direction now walks, which proves that the window alone had held the party back and
    // not a wall.
    FrameWith(6);
    EXPECT_EQ(party.X, 6);
}

TEST_F(Party, ThePendingStartOfAnEventHoldsThePartyBack) {
    Starter(1, 9, 9, 0, 1).Trigger = 3; // auto start
    Enter(5, 5);
    Frame();
    // The request has to be pending before the key is tried, or the party standing still would
    // prove nothing.
    ASSERT_EQ(Event(1).StartRequested, 1);
    FrameWith(6);
    EXPECT_EQ(party.X, 5);
}

TEST_F(Party, CancelAsksForTheMenuWhichOpensAtTheNextMovementUpdate) {
    Enter(5, 5);
    FrameWith(0, ibCancel);
    EXPECT_EQ(party.MenuRequested, 1);
    // The key only sets the party's own request; the scene stays the field until the following
    // update turns that request into the menu.
    EXPECT_EQ(system.SceneRequest, snField);
    Frame();
    EXPECT_EQ(party.MenuRequested, 0);
    EXPECT_EQ(system.SceneRequest, snMenu);
    // Forbidden, the key asks for nothing.
    system.SceneRequest = snField;
    // The scene is back on the field at this point, so the menu opened above does not disturb the
    // second half.
    system.AllowMenu = 0;
    FrameWith(0, ibCancel);
    EXPECT_EQ(party.MenuRequested, 0);
}

// ---------------------------------------------------------------- touches

TEST_F(Party, BumpingATouchEventStartsItAgainWhileTheDirectionIsHeld) {
    Starter(1, 6, 5, 1, 1); // the party's touch, on its layer, to the right
    Enter(5, 5);
    FrameWith(6);
    EXPECT_EQ(party.X, 5);
    EXPECT_EQ(Event(1).StartRequested, 1);
    // This flag separates the two ways of starting: a touch leaves it 0, the decision key sets it
    // to 1.
    EXPECT_EQ(Event(1).ActionKeyStart, 0);
    // Its script ran; held again, the bump starts it again.
    Event(1).StartRequested = 0;
    // Both fields are cleared by hand in place of a script that has run. A start still pending
    // would hold the party back and there would be no second bump.
    Event(1).ScriptRunning = 0;
    FrameWith(6);
    EXPECT_EQ(Event(1).StartRequested, 1);
}

TEST_F(Party, SteppingOntoATouchEventBelowThePartyStartsItWhenTheStepEnds) {
    // Priority 0 puts the event below the party, so it does not block the cell as an event of
    // priority 1 does.
    Starter(1, 6, 5, 1, 0);
    Enter(5, 5);
    FrameWith(6);
    // The party's X has already changed in this first frame, but the touch waits until the seven
    // remaining frames have brought it there.
    EXPECT_EQ(Event(1).StartRequested, 0);
    Frames(7);
    EXPECT_EQ(party.X, 6);
    EXPECT_EQ(Event(1).StartRequested, 1);
}

struct DecisionCase {
    const char* name;
    int32_t eventX, eventY;
    uint8_t priority;
    // The reach is three counters. With 3 they fill x 6 to 8 and the event at 9 answers; with 4
    // they fill 6 to 9 and the one at 10 does not.
    int counters; // counter tiles between the party and the event, to the right
    bool starts;
};

class PartyDecision : public Party, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(PartyDecision, TheDecisionKeyReachesTheEventInFrontOrUnderneath) {
    const DecisionCase& c = GetParam();
    ChipSet().UpperPassage[2] = pfCounter;
    for (int i = 0; i < c.counters; ++i) SetUpper(6 + i, 5, Upper(2));
    Starter(1, c.eventX, c.eventY, 0, c.priority);
    Enter(5, 5);
    // After Enter the party looks down, so it is turned to the right by hand. Movement direction
    // and facing are separate fields, and both are set to keep them in agreement.
    party.MoveDirection = 1;
    party.Facing = 1;
    Decide();
    EXPECT_EQ(Event(1).StartRequested, c.starts ? 1 : 0);
    if (c.starts) {
        EXPECT_EQ(Event(1).ActionKeyStart, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartyDecision,
    ::testing::ValuesIn(std::vector<DecisionCase>{
        {"in_front", 6, 5, 1, 0, true},
        {"in_front_below_the_party", 6, 5, 0, 0, false},
        {"underneath_below_the_party", 5, 5, 0, 0, true},
        {"underneath_on_its_layer", 5, 5, 1, 0, false},
        {"two_cells_away", 7, 5, 1, 0, false},
        {"across_one_counter", 7, 5, 1, 1, true},
        {"across_three_counters", 9, 5, 1, 3, true},
        {"across_four_counters", 10, 5, 1, 4, false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Party, ADiagonalMoveDirectionTurnsIntoTheFacingForTheDecisionKey) {
    Starter(1, 6, 6, 0, 1); // on the diagonal
    Starter(2, 6, 5, 0, 1); // in the facing
    Enter(5, 5);
    party.MoveDirection = 5; // down-right, from a move route
    party.Facing = 1;
    Decide();
    // The movement direction was replaced by the facing before the search, so the cell to the
    // right is tried and the event on the diagonal stays untouched.
    EXPECT_EQ(party.MoveDirection, 1);
    EXPECT_EQ(Event(1).StartRequested, 0);
    EXPECT_EQ(Event(2).StartRequested, 1);
}

TEST_F(Party, ABumpLooksAlongTheDiagonalOfAMoveRoutesDirection) {
    Starter(1, 6, 6, 1, 1);
    Enter(5, 5);
    party.MoveDirection = 5;
    // The check is called directly because the direction keys cannot give a diagonal. From (5, 5)
    // direction 5 leads to (6, 6), although the facing is not set to match.
    EXPECT_TRUE(party.CheckTouchFront(1, false));
    EXPECT_EQ(Event(1).StartRequested, 1);
}

TEST_F(Party, ADecisionAfterAStartDoesNotWalkAndTheEventFacesTheParty) {
    TZavEventPageItem& page = Starter(1, 6, 5, 0, 1);
    // The event begins looking down, so ending at 3, left toward the party, can only come from a
    // turn.
    page.Facing = 2;
    Enter(5, 5);
    party.MoveDirection = 1;
    Decide();
    EXPECT_EQ(Event(1).Facing, 3);
}

// ---------------------------------------------------------------- encounters

// A seed whose next draw below 1000 lies in [low, high).
uint32_t SeedDrawing(int low, int high) {
    // Seeds are tried in order until one fits, so the result is the same on each run. The range
    // has to overlap 0 to 999, or the loop never ends.
    for (uint32_t seed = 1;; ++seed) {
        RandSeed = seed;
        const int draw = Random(1000);
        if (draw >= low && draw < high) return seed;
    }
}

struct EncounterCase {
    const char* name;
    int32_t steps;   // the map's encounter steps r
    // The counter grows by 100 a step, and the step being checked is added before the band is
    // chosen. At r = 25 a counter of 1200 becomes 1300, past 50r = 1250, and so falls into the
    // band below 100r.
    int32_t counter; // before the step
    // A battle is due when the draw lies below p x 1000. For r = 25 the bands give 20, 26.7, 33.3,
    // 48 and 60, so each range is placed just under its own limit and above that of the band
    // before, or just over the limit for a miss.
    int drawLow, drawHigh;
    bool due;
};

class PartyEncounter : public Party, public ::testing::WithParamInterface<EncounterCase> {};

// With rate 100, p x 1000 is 1000 times the factor: 1/r/2 below 20r, 1/r/1.5
// below 50r, 1/r/1.2 below 100r, 1.2/r below 200r, 1.5/r from there.
TEST_P(PartyEncounter, ABattleIsDueByTheCounterBandsFactor) {
    const EncounterCase& c = GetParam();
    Enter(5, 5);
    map->SetEncounterSteps(c.steps);
    party.EncounterCounter = c.counter;
    // The search has used up draws, so its result is written back to the seed; the first draw of
    // the check then repeats the value that was found.
    RandSeed = SeedDrawing(c.drawLow, c.drawHigh);
    party.CheckEncounter();
    EXPECT_EQ(party.EncounterPending, c.due ? 1 : 0);
    // A battle starts the count again from zero, while a miss keeps the counter and so moves
    // toward the likelier bands.
    EXPECT_EQ(party.EncounterCounter, c.due ? 0 : c.counter + 100);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartyEncounter,
    ::testing::ValuesIn(std::vector<EncounterCase>{
        // r = 25: 20 in 1000 for the first four steps (the counter below 500).
        {"first_steps_1_in_50__hit", 25, 0, 0, 20, true},
        {"first_steps_1_in_50__miss", 25, 300, 20, 27, false},
        {"below_50r", 25, 500, 20, 26, true},
        {"below_50r__miss", 25, 500, 27, 33, false},
        {"below_100r", 25, 1200, 27, 33, true},
        {"below_200r", 25, 2500, 34, 48, true},
        {"from_200r", 25, 5000, 48, 60, true},
        {"from_200r__miss", 25, 5000, 60, 1000, false},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Party, NoEncountersWithoutStepsWhileFlyingOrWithCtrlInTestPlay) {
    Enter(5, 5);
    map->SetEncounterSteps(0);
    party.CheckEncounter();
    // The counter staying at zero shows that the step was not counted at all, which is more than a
    // draw that happened to miss.
    EXPECT_EQ(party.EncounterCounter, 0);
    map->SetEncounterSteps(1);
    party.Flying = 1;
    party.CheckEncounter();
    EXPECT_EQ(party.EncounterCounter, 0);
    party.Flying = 0;
    partyScenes.testPlay = true;
    input.Held = ibCtrl;
    party.CheckEncounter();
    EXPECT_EQ(party.EncounterCounter, 0);
    input.Held = 0;
    party.CheckEncounter(); // one step, 100 against r = 1: always due
    // The counter is now 100, which is not below 100r = 100 but below 200r, so p x 1000 is 1.2 x
    // 1000 = 1200 and exceeds any draw under 1000.
    EXPECT_EQ(party.EncounterPending, 1);
}

class PartyTroops : public Party {
protected:
    PartyTroops() {
        for (int32_t id = 1; id <= 3; ++id) DbMonGroup->GetOrCreate(id);
        // Troop 3 is never met on terrain 1.
        DbMonGroup->ById(3).Terrains.Resize(1);
        // The table is indexed by terrain id minus one and a zero excludes that terrain. Troops 1
        // and 2 have no such entry and are allowed.
        DbMonGroup->ById(3).Terrains.Bytes[0] = 0;
        TZavMapTreeItem& here = MapTree->ById(1);
        here.Encounters.Append().TroopId = 1;
        TZavMapTreeItem& area = MapTree->GetOrCreate(4);
        area.Reset();
        // The area hangs below map 1, so its troops join those of the map while the party stands
        // inside it.
        area.ParentId = 1;
        area.NodeType = TZavMapTreeItem::kArea;
        // The right and lower bounds are outside the area: x 5 is still in it, x 6 no longer.
        area.AreaRect = Rect(2, 2, 6, 6);
        area.Encounters.Append().TroopId = 2;
        area.Encounters.Append().TroopId = 3;
        grounds.FindById(1)->Backdrop = "Meadow";
    }
};

TEST_F(PartyTroops, AnEncounterChoosesATroopOfTheMapOrAreaThatAllowsTheTerrain) {
    std::vector<int32_t> met;
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{6, 5}}) {
        Enter(x, y);
        // Each position gets 40 fixed seeds, so the first 40 entries of the list belong to the
        // area and the last 40 to the cell outside it.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            RandSeed = seed;
            // The encounter is set as due by hand, which leaves the counter and its draw out and
            // tests only the choice of the troop.
            party.EncounterPending = 1;
            Frame();
            EXPECT_EQ(party.EncounterPending, 0);
            met.push_back(partyScenes.troop);
        }
    }
    // In the area: troops 1 and 2, never 3; outside (x 6): troop 1 alone.
    EXPECT_NE(std::find(met.begin(), met.begin() + 40, 1), met.begin() + 40);
    EXPECT_NE(std::find(met.begin(), met.begin() + 40, 2), met.begin() + 40);
    EXPECT_EQ(std::count(met.begin(), met.end(), 3), 0);
    EXPECT_EQ(std::count(met.begin() + 40, met.end(), 1), 40);
    EXPECT_EQ(partyScenes.backdrop, "Meadow");
    EXPECT_TRUE(partyScenes.escape);
    EXPECT_FALSE(partyScenes.defeatGoesOn);
    EXPECT_EQ(partyScenes.battles, 80);
}

TEST_F(PartyTroops, TheMapsBattleBackgroundWinsOverTheTerrainsAndNoTroopDropsTheEncounter) {
    Enter(6, 5);
    // This is set after Enter because taking a position on another map can write the background of
    // the map tree here.
    system.EncounterBackdrop = "Castle";
    party.EncounterPending = 1;
    Frame();
    EXPECT_EQ(partyScenes.backdrop, "Castle");
    // No troop here allows the terrain: nothing happens and the party walks on.
    DbMonGroup->ById(1).Terrains.Resize(1);
    DbMonGroup->ById(1).Terrains.Bytes[0] = 0;
    party.EncounterPending = 1;
    // The direction is given in the same frame, so the step shows that a dropped encounter does
    // not cost the party its movement.
    FrameWith(2);
    EXPECT_EQ(partyScenes.battles, 1);
    EXPECT_EQ(party.EncounterPending, 0);
    EXPECT_EQ(party.Y, 6);
}

// ---------------------------------------------------------------- damage floors

TEST_F(Party, AStepOntoADamageFloorFlashesTheScreenButNotFromTheAirship) {
    grounds.FindById(1)->Damage = 3;
    Enter(5, 5);
    FrameWith(6);
    EXPECT_EQ(ZavgScreen->FlashRed, 31);
    EXPECT_EQ(ZavgScreen->FlashGreen, 10);
    EXPECT_EQ(ZavgScreen->FlashBlue, 6);
    EXPECT_EQ(ZavgScreen->FlashFrames, 10);
    // The flash of the first step is wiped out, so the last check can only see one caused by the
    // move in the airship.
    ZavgScreen->SetFlash(0, 0, 0, 0, 0);
    Frames(7);
    // Riding is simply declared here; the damage check needs the vehicle's number, not a full
    // boarding.
    party.RiddenVehicle = 3;
    party.Move(1);
    EXPECT_EQ(ZavgScreen->FlashFrames, 0);
}

// Two heroes of 60 HP in the party; the first walks as "Walker" 3, translucent.
class PartyMembers : public Party {
protected:
    PartyMembers() {
        game.Write("CharSet/Walker.png",
                   Png(288, 256, [](int, int) { return 1; }, [](int) { return TPaletteEntry{}; }));
        DbStatus->GetOrCreate(1).Name = "Dead";
        for (int32_t id = 1; id <= 2; ++id) {
            TZavPlayerItem& hero = DbPlayer->GetOrCreate(id);
            hero.SetCurve(0, 1, 60);
            hero.CharSetName = "Walker";
            hero.CharSetIndex = 3;
            hero.Transparent = 1;
        }
        // The starting party is emptied before the resets, so the two members added below make up
        // the whole party.
        DbSystem->PartyCount = 0;
        ZavgPlayer->Reset();
        ZavgPartyInfo->Reset();
        for (int32_t id = 1; id <= 2; ++id) ZavgPartyInfo->AddMember(id);
    }
    TZavgPlayerItem& Member(int32_t index) { return *ZavgPartyInfo->Member(index); }
};

TEST_F(PartyMembers, ADamageFloorHurtsEveryMemberWithoutKillingAndAHealingOneHeals) {
    grounds.FindById(1)->Damage = 3;
    Enter(5, 5);
    // The two values cover both sides of the rule: 60 - 3 = 57, while 2 - 3 would fall below zero
    // and is kept at 1.
    Member(0).HP = 60;
    Member(1).HP = 2;
    FrameWith(6);
    EXPECT_EQ(Member(0).HP, 57);
    EXPECT_EQ(Member(1).HP, 1);
    Frames(7);
    // Negative damage heals. The first member would reach 57 + 5 = 62 and stops at the maximum of
    // 60; the second goes from 1 to 6.
    grounds.FindById(1)->Damage = -5;
    FrameWith(6);
    EXPECT_EQ(Member(0).HP, 60);
    EXPECT_EQ(Member(1).HP, 6);
}

TEST_F(PartyMembers, ThePartyWalksAsItsLeader) {
    Enter(5, 5);
    EXPECT_EQ(party.CharSetName, "Walker");
    EXPECT_EQ(party.CharSetIndex, 3);
    EXPECT_EQ(party.Transparency, 3);
    // Members are removed by hero id, unlike the lookup in Member, which takes a place in the
    // party starting at 0.
    ZavgPartyInfo->RemoveMember(1);
    ZavgPartyInfo->RemoveMember(2);
    party.RefreshGraphic();
    EXPECT_TRUE(party.CharSetName.empty());
    EXPECT_EQ(party.CharSetIndex, 0);
    EXPECT_EQ(party.Transparency, 0);
}

// ---------------------------------------------------------------- vehicles

class PartyVehicles : public Party {
protected:
    PartyVehicles() {
        // A lake at x 8..11.
        for (int32_t y = 0; y < 15; ++y)
            for (int32_t x = 8; x < 12; ++x) SetLower(x, y, kWater);
    }
    void Park(TZavgShip& vehicle, int32_t x, int32_t y) { vehicle.SetPosition(1, x, y); }
};

TEST_F(PartyVehicles, TheBoatIsBoardedFromBesideItRiddenOnWaterAndLeftOntoLand) {
    Enter(7, 5);
    Park(boat, 8, 5);
    party.MoveDirection = 1;
    party.Facing = 1;
    // A speed other than the usual 4 makes it visible that the party's own value is kept while
    // riding and returns afterwards.
    party.MoveSpeed = 3;
    Decide();
    EXPECT_EQ(party.Boarding, 1);
    // The vehicles are numbered 1 for the boat, 2 for the ship and 3 for the airship; 0 means that
    // none is ridden.
    EXPECT_EQ(party.RiddenVehicle, 1);
    EXPECT_EQ(party.X, 8);
    EXPECT_EQ(party.SpeedBeforeVehicle, 3);
    FramesUntil([&] { return party.StepProgress == 0; });
    // Boarding is completed by the update after the step has ended, so one more frame is needed
    // before the party counts as inside.
    Frame();
    EXPECT_EQ(party.InVehicle, 1);
    EXPECT_EQ(party.Boarding, 0);
    EXPECT_EQ(party.MoveSpeed, boat.MoveSpeed);
    // On the water the boat goes along; onto land it does not.
    Walk(6);
    EXPECT_EQ(party.X, 9);
    EXPECT_EQ(boat.X, 9);
    Walk(6);
    Walk(6);
    Walk(6);
    // Three walks from x 9 lead only to 11: the last one meets the land at 12 and the boat does
    // not go there.
    EXPECT_EQ(party.X, 11);
    // The decision key leaves it toward the land in front.
    party.MoveDirection = 1;
    party.Facing = 1;
    Decide();
    EXPECT_EQ(party.Leaving, 1);
    // Riding ends at once, while the step ashore is still running and Leaving stays set until it
    // is over.
    EXPECT_EQ(party.InVehicle, 0);
    EXPECT_EQ(party.RiddenVehicle, 0);
    EXPECT_EQ(party.X, 12);
    EXPECT_EQ(party.MoveSpeed, 3);
    EXPECT_EQ(boat.X, 11);
    EXPECT_EQ(boat.Facing, 3);
    FramesUntil([&] { return party.StepProgress == 0; });
    Frame();
    EXPECT_EQ(party.Leaving, 0);
}

TEST_F(PartyVehicles, BoardingNeedsTheVehicleInFrontAndAPassableSideTowardIt) {
    Enter(7, 5);
    Park(boat, 8, 6);
    party.MoveDirection = 1;
    party.Facing = 1;
    EXPECT_FALSE(party.BoardOrLeave()); // the boat is not in front
    Park(boat, 8, 5);
    // The change applies to the whole plain ground, as all land cells share this table entry; it
    // is reopened below for the last case.
    ChipSet().LowerPassage[18] = pfDown | pfLeft | pfUp; // the party's cell closed to the right
    EXPECT_FALSE(party.BoardOrLeave());
    ChipSet().LowerPassage[18] = pfDown | pfLeft | pfRight | pfUp;
    Park(ship, 8, 5);
    EXPECT_TRUE(party.BoardOrLeave());
    EXPECT_EQ(party.RiddenVehicle, 2); // the ship wins when both stand there
}

TEST_F(PartyVehicles, TheBoatPassesWaterUnderWhatIsDrawnAboveItAndNotPastACharacter) {
    Enter(3, 3);
    boat.SetPosition(1, 9, 5);
    EXPECT_TRUE(boat.Passable(9, 5, 10, 5));
    EXPECT_FALSE(boat.Passable(9, 5, 12, 5)); // land
    ChipSet().UpperPassage[3] = 15;           // an upper tile not drawn above
    SetUpper(10, 5, Upper(3));
    // The map is already loaded at this point, so the tile is also put into the running copy;
    // changing the source alone comes too late.
    loaded.UpperLayer.SetTile(10, 5, static_cast<uint16_t>(Upper(3)));
    EXPECT_FALSE(boat.Passable(9, 5, 10, 5));
    ship.SetPosition(1, 9, 6);
    EXPECT_FALSE(boat.Passable(9, 5, 9, 6)); // the ship stands there, on the same layer
    // Only the target cell counts for the airship: the start at (0, 0) is nowhere near it.
    EXPECT_TRUE(airship.Passable(0, 0, 12, 5)); // over land, through characters
    EXPECT_TRUE(airship.Passable(0, 0, 9, 6));
    EXPECT_FALSE(airship.Passable(0, 0, 20, 5)); // outside the map
}

TEST_F(PartyVehicles, TheAirshipRisesFliesAndLandsOnlyWhereTheTerrainAllows) {
    Enter(5, 5);
    // The airship is boarded from the party's own cell, whereas the boat and the ship have to
    // stand in front of it.
    Park(airship, 5, 5);
    party.MoveSpeed = 3;
    Decide();
    EXPECT_EQ(party.RiddenVehicle, 3);
    EXPECT_EQ(party.Flying, 1);
    EXPECT_EQ(airship.Flying, 1);
    // The counter runs down from 256 to 0 in 32 frames, which is 8 a frame; the descent below uses
    // the same values.
    EXPECT_EQ(airship.AscentCounter, 256);
    // 32 frames of rising, in which the party does not walk.
    int frames = FramesUntil([&] { return airship.AscentCounter <= 0; });
    EXPECT_EQ(frames, 32);
    FrameWith(6);
    EXPECT_EQ(party.X, 6);
    EXPECT_EQ(party.MoveSpeed, 5);
    FramesUntil([&] { return party.StepProgress == 0; });
    // Over the lake it comes down and rises again.
    for (int i = 0; i < 3; ++i) {
        FrameWith(6);
        FramesUntil([&] { return party.StepProgress == 0; });
    }
    // Three steps from x 6 end at 9, inside the lake at 8 to 11, where landing is forbidden.
    ASSERT_EQ(party.X, 9);
    Decide();
    EXPECT_EQ(airship.DescentCounter, 256);
    frames = FramesUntil([&] { return airship.DescentCounter <= 0; });
    EXPECT_EQ(frames, 32);
    // The terrain is judged at the end of the descent: as it refuses the landing, the ascent
    // starts anew and the party is still flying.
    EXPECT_EQ(airship.AscentCounter, 256);
    EXPECT_EQ(party.Flying, 1);
    FramesUntil([&] { return airship.AscentCounter <= 0; });
    // On land it lands; the party walks on at its own speed.
    for (int i = 0; i < 3; ++i) {
        FrameWith(6);
        FramesUntil([&] { return party.StepProgress == 0; });
    }
    ASSERT_EQ(party.X, 12);
    Decide();
    // Here the terrain allows the landing, so the end of the descent clears the flight and the
    // ride together.
    FramesUntil([&] { return party.Flying == 0; });
    EXPECT_EQ(party.InVehicle, 0);
    EXPECT_EQ(party.RiddenVehicle, 0);
    EXPECT_EQ(party.Facing, 2);
    EXPECT_EQ(party.MoveSpeed, 3);
    EXPECT_EQ(airship.Flying, 0);
    EXPECT_EQ(airship.X, 12);
    EXPECT_EQ(airship.Facing, 3);
}

TEST_F(PartyVehicles, ARiddenVehicleIsParkedOnThePartyAndItsRouteCancelled) {
    Enter(7, 5);
    Park(ship, 8, 5);
    party.MoveDirection = 1;
    party.Facing = 1;
    ASSERT_TRUE(party.BoardOrLeave());
    FramesUntil([&] { return party.InVehicle == 1; });
    const TBytes route = Route({mcMoveDown});
    ship.StartMoveRoute(route, 8, true, false);
    Frame();
    EXPECT_EQ(ship.RouteActive, 0);
    EXPECT_EQ(ship.X, party.X);
    EXPECT_EQ(ship.Y, party.Y);
}

TEST_F(PartyVehicles, ForcedOffAVehicleThePartyStandsWhereItIs) {
    Enter(5, 5);
    Park(airship, 5, 5);
    Decide();
    // The airship has only begun to rise. Leaving by force skips the descent and the terrain
    // check, and ends the flight of both at once.
    party.ForceLeaveVehicle();
    EXPECT_EQ(party.InVehicle, 0);
    EXPECT_EQ(party.RiddenVehicle, 0);
    EXPECT_EQ(party.Flying, 0);
    EXPECT_EQ(airship.Flying, 0);
    EXPECT_EQ(airship.Facing, 3);
}

TEST_F(PartyVehicles, AVehicleOnAnotherMapIsNotAmongTheMapsCharacters) {
    Enter(5, 5);
    boat.SetPosition(2, 8, 5);
    // The ship on the party's own map is the counterpart: finding it proves that the list holds
    // vehicles at all.
    Park(ship, 9, 5);
    bool boatListed = false, shipListed = false;
    for (int32_t i = 0; i < map->CharacterCount(); ++i) {
        boatListed |= map->CharacterAt(i) == &boat;
        shipListed |= map->CharacterAt(i) == &ship;
    }
    EXPECT_FALSE(boatListed);
    EXPECT_TRUE(shipListed);
    EXPECT_FALSE(boat.IsOnScreen());
}

TEST_F(Party, AVehicleGraphicLikeTheDatabasesClearsTheOverride) {
    for (const char* name : {"CharSet/Vessels.png", "CharSet/Rafts.png"})
        game.Write(name, Png(288, 256, [](int, int) { return 1; }, [](int) { return TPaletteEntry{}; }));
    DbSystem->BoatGraphicName = "Vessels";
    DbSystem->BoatGraphicIndex = 2;
    boat.SetVehicleGraphic("Rafts", 1);
    boat.ApplyGraphic();
    EXPECT_EQ(boat.CharSetName, "Rafts");
    EXPECT_EQ(boat.CharSetIndex, 1);
    boat.SetVehicleGraphic("Vessels", 2);
    // Name and index both equal the database's, so the override is dropped instead of stored as a
    // copy, and the vehicle follows the database again.
    EXPECT_TRUE(boat.GraphicOverrideName.empty());
    TByteWriter stored;
    boat.SaveToStream(stored);
    EXPECT_FALSE(HasChunk(stored.Bytes(), 111));
    boat.ApplyGraphic();
    EXPECT_EQ(boat.CharSetName, "Vessels");
    EXPECT_EQ(boat.CharSetIndex, 2);
}

// ---------------------------------------------------------------- the camera

class PartyCamera : public Party {
protected:
    PartyCamera() {
        // The size is set before the ground is laid, so that the new cells are covered. The map
        // must be larger than the view, or the view could not move.
        Resize(60, 40);
        Land();
    }
};

TEST_F(PartyCamera, TheViewFollowsTheStepsOnceThePartyLeavesItsPlace) {
    Enter(20, 20);
    // Positions are in units of 256 a tile. The party stands 2304 / 256 = 9 tiles from the left
    // edge and 1792 / 256 = 7 from the top, so the view starts at tile 11 here.
    EXPECT_EQ(map->ViewX, 20 * 256 - 2304);
    Walk(6);
    EXPECT_EQ(map->ViewX, 21 * 256 - 2304);
    party.CameraFollows = 0;
    Walk(6);
    EXPECT_EQ(map->ViewX, 21 * 256 - 2304);
    // Following again, the view moves only with a step's own axis and by the
    // step's distance: it does not catch up at once.
    party.CameraFollows = 1;
    Walk(8);
    EXPECT_EQ(map->ViewX, 21 * 256 - 2304);
    EXPECT_EQ(map->ViewY, 19 * 256 - 1792);
    Walk(6);
    // The party is now at x 23 but the view belongs to x 22: the tile walked while it did not
    // follow stays missing.
    EXPECT_EQ(map->ViewX, 22 * 256 - 2304);
}

TEST_F(PartyCamera, APanMovesTheViewAtItsSpeedAndStopsAtTheMapsEdge) {
    Enter(20, 20);
    party.StartPan(1, 2, 4); // right 2 tiles at 32 a frame
    // The offset is the party's distance from the view's left edge, so a pan to the right makes it
    // smaller: 2304 - 512 = 1792.
    EXPECT_EQ(party.PanTargetX, 2304 - 512);
    // Two tiles are 512 units, and 512 / 32 gives 16 frames.
    EXPECT_EQ(party.PanFrames(), 16);
    const int32_t view = map->ViewX;
    Frames(16);
    EXPECT_EQ(map->ViewX, view + 512);
    EXPECT_EQ(party.CameraOffsetX, 2304 - 512);
    EXPECT_EQ(party.PanFrames(), 0);
    party.ReturnPan(6);
    // Speed 6 covers 128 units a frame, so the way back of 512 takes 4 frames.
    EXPECT_EQ(party.PanFrames(), 4);
    Frames(4);
    EXPECT_EQ(map->ViewX, view);
    // Up past the top: the view stops at 0 and the offset where the view stopped.
    party.StartPan(0, 30, 6);
    Frames(60);
    EXPECT_EQ(map->ViewY, 0);
    // The view begins at 20 x 256 - 1792 = 3328, less than the 7680 asked for. Once it stops at 0,
    // the offset equals the party's own distance from the top, 5120.
    EXPECT_EQ(party.CameraOffsetY, 20 * 256);
}

// ---------------------------------------------------------------- map changes

class PartyMaps : public Party {
protected:
    PartyMaps() {
        // The second map needs a file of its own, because taking a position there loads it.
        source.SaveToFile((game.Path() / "Map0002.qor").string());
        TZavMapTreeItem& root = MapTree->GetOrCreate(0);
        root.Reset();
        root.MusicMode = 2;
        root.Music.FileName = "World";
        TZavMapTreeItem& second = MapTree->ById(2);
        // The expectations show the modes: 2 forbids and 1 allows. Escape gets no mode on any
        // node, so its former value has to survive.
        second.TeleportMode = 2;
        second.SaveMode = 1;
        second.BackdropMode = 2;
        second.BackdropName = "Cave";
    }
};

TEST_F(PartyMaps, AnotherMapTakesTheMapTreesMusicPermissionsAndBackground) {
    Enter(5, 5);
    // The value is the opposite of what the map sets, so the change to 1 is visible.
    system.AllowSave = 0;
    system.AllowEscape = 0;
    party.SetPosition(2, 3, 4);
    EXPECT_EQ(party.MapId, 2);
    EXPECT_EQ(system.CurrentMusic.FileName, "World"); // inherited from the root
    EXPECT_EQ(system.AllowTeleport, 0);
    EXPECT_EQ(system.AllowSave, 1);
    EXPECT_EQ(system.AllowEscape, 0); // every node inherits: it stays
    EXPECT_EQ(system.EncounterBackdrop, "Cave");
    EXPECT_EQ(party.EncounterCounter, 0);
}

TEST_F(PartyMaps, WhileRidingTheNewMapsMusicWaitsForThePartyToLeave) {
    Enter(5, 5);
    boat.SetPosition(1, 5, 5);
    party.RiddenVehicle = 1;
    party.InVehicle = 1;
    system.CurrentMusic.FileName = "Sailing";
    party.SetPosition(2, 3, 4);
    EXPECT_EQ(system.CurrentMusic.FileName, "Sailing");
    // The music of the new map is put aside in the field for the time after the ride, so the
    // vehicle's own keeps playing.
    EXPECT_EQ(system.MusicBeforeVehicle.FileName, "World");
    // The ridden boat is taken along to the party's new map and cell.
    EXPECT_EQ(boat.MapId, 2);
    EXPECT_EQ(boat.X, 3);
}

TEST_F(PartyMaps, TheSameMapReCentresTheViewAndKeepsItsEventStates) {
    Resize(60, 40);
    Land();
    AddEvent(1, 2, 2);
    Enter(20, 20);
    // The moved event serves as a mark: setting up the map anew would put it back at x 2.
    Event(1).X = 9;
    // The view is pushed away first, so that it must be centred again and cannot be right by
    // chance.
    map->SetViewX(0);
    party.SetPosition(1, 30, 22);
    EXPECT_EQ(map->ViewX, 30 * 256 - 2304);
    EXPECT_EQ(map->ViewY, 22 * 256 - 1792);
    EXPECT_EQ(Event(1).X, 9);
}

// ---------------------------------------------------------------- stored form

TEST_F(Party, TheStoredFormKeepsTheStampsOfTheMapFileAndTheDataBase) {
    source.SaveCount = 7; // the map file is saved once more as it is written
    DbSystem->SaveCount = 11;
    Enter(4, 3);
    ASSERT_EQ(loaded.SaveCount, 8);
    // Both fields get values other than those of a fresh party, so after the reset they can only
    // come from the stored bytes.
    party.CameraFollows = 0;
    party.RiddenVehicle = 2;
    TByteWriter stored;
    party.SaveToStream(stored);
    // Saving takes the stamps from the loaded map and the database into the party itself, before
    // anything is read back.
    EXPECT_EQ(party.MapStamp, 8);
    EXPECT_EQ(party.DataBaseStamp, 11);
    party.Reset();
    TByteReader reader(stored.Bytes());
    party.LoadFromStream(reader);
    EXPECT_EQ(party.MapStamp, 8);
    EXPECT_EQ(party.DataBaseStamp, 11);
    EXPECT_EQ(party.CameraFollows, 0);
    EXPECT_EQ(party.RiddenVehicle, 2);
    EXPECT_EQ(party.X, 4);
    EXPECT_EQ(CurrentMap->Id, 1); // the map of the position is set up
}

TEST_F(Party, CommonEventStatesLoadOnlyWithTheDataBaseThePartySavedWith) {
    DbSystem->SaveCount = 3;
    DbCommonEvent->GetOrCreate(1);
    ZavgCommonEvent->Reset();
    ZavgCommonEvent->ByIndex(0).Interpreter.WaitCounter = 9;
    TByteWriter stored;
    ZavgCommonEvent->SaveToStream(stored);
    const auto load = [&] {
        // The reset before each load makes the result clear: 9 comes from the stream, 0 means that
        // the states were left out.
        ZavgCommonEvent->Reset();
        TByteReader reader(stored.Bytes());
        ZavgCommonEvent->LoadFromStream(reader);
        return ZavgCommonEvent->ByIndex(0).Interpreter.WaitCounter;
    };
    party.DataBaseStamp = 3;
    EXPECT_EQ(load(), 9);
    // The stamp no longer equals the database's save count of 3, so the same bytes are not
    // applied.
    party.DataBaseStamp = 2;
    EXPECT_EQ(load(), 0);
}

} // namespace
