// Map characters: steps at every speed, passability and collision, jumps,
// directions, animation, the screen position, move routes with their waits
// and repeats, and drawing.

#include "ZGD_Character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "Canzovo.h"
#include "GoldenBoard.h"
#include "MapWorld.h"
#include "OrvaneDraw.h"
#include "Records.h"

using namespace map_world;

namespace {

// Turns a readable description into something GoogleTest accepts as part of a test's name, where
// spaces and commas are not allowed. Two descriptions that differ only in punctuation would
// collide.
std::string CaseName(std::string name) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char may
    // hold.
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// ---------------------------------------------------------------- steps and jumps

struct SpeedCase {
    // A step counts 256 units down to 0. The walking frames double that rate with each speed up to
    // 6: 256 / 64 = 4 units a frame at speed 1, 256 / 8 = 32 at speed 4 and 256 / 2 = 128 at speed
    // 6.
    int32_t speed;
    int walkFrames;
    // Not each of these divides 256: at speed 2 the 22 frames need about 12 units each, and 22 *
    // 12 = 264 passes the end. The last frame is therefore cut short, and the test asks for a
    // progress of exactly 0.
    int jumpFrames;
};

class SpeedTest : public MapWorld, public ::testing::WithParamInterface<SpeedCase> {};

// The party's cell changes at the start of the movement and StepProgress counts the way still to
// be drawn. X is therefore checked before a frame has run, and the duration is measured by the
// progress for the step and by the Jumping flag for the jump.
TEST_P(SpeedTest, AStepAndAJumpTakeTheirFrames) {
    const SpeedCase& c = GetParam();
    Enter(5, 5);
    party.MoveSpeed = c.speed;
    party.Move(1);
    EXPECT_EQ(party.X, 6);
    EXPECT_EQ(party.StepProgress, 256);
    EXPECT_EQ(FramesUntil([&] { return party.StepProgress == 0; }), c.walkFrames);
    party.JumpTo(8, 5);
    EXPECT_EQ(party.X, 8);
    EXPECT_EQ(FramesUntil([&] { return party.Jumping == 0; }), c.jumpFrames);
    EXPECT_EQ(party.StepProgress, 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTest,
                         ::testing::ValuesIn(std::vector<SpeedCase>{
                             {1, 64, 32},
                             {2, 32, 22},
                             {3, 16, 16},
                             {4, 8, 11},
                             {5, 4, 8},
                             {6, 2, 4},
                             {9, 2, 4}, // a stored speed past the table reads its last entry
                         }));

struct FrequencyCase {
    int32_t frequency;
    // The first step begins in frame 1 and fills frames 1 to 8, so without a wait the second
    // begins in frame 9. At frequency 3 the interval of 64 comes in between, which makes it frame
    // 73.
    int secondStepFrame; // a step at speed 4 takes 8 frames, then the wait
};

class FrequencyTest : public MapWorld, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(FrequencyTest, ARouteWaitsItsIntervalBetweenSteps) {
    const FrequencyCase& c = GetParam();
    Enter(5, 5);
    party.MoveSpeed = 4;
    party.StartMoveRoute(Route({mcMoveRight, mcMoveRight}), c.frequency, false, false);
    // The cell changes in the frame in which the step begins. One of the step's eight frames is
    // then already used, which leaves the seven expected below.
    EXPECT_EQ(FramesUntil([&] { return party.X == 7; }), c.secondStepFrame);
    // The step that ends the route ends it and gives the frequency back.
    EXPECT_EQ(FramesUntil([&] { return party.StepProgress == 0; }), 7);
    EXPECT_FALSE(party.RouteActive);
    // The route ran at its own frequency. When it ends, the party's 2 and the interval of 128
    // belonging to it are put back.
    EXPECT_EQ(party.MoveFrequency, 2);
    EXPECT_EQ(party.MoveInterval, 128);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, FrequencyTest,
                         ::testing::ValuesIn(std::vector<FrequencyCase>{
                             {1, 9 + 256},
                             {2, 9 + 128},
                             {3, 9 + 64},
                             {4, 9 + 32},
                             {5, 9 + 16},
                             {6, 9 + 8},
                             {7, 9 + 4},
                             {8, 9},
                         }));

// A failed step still turns the character, but it leaves the cell, the progress and the move
// counter alone. If the counter of 7 were cleared, the failure would cost a full waiting interval.
TEST_F(MapWorld, ABlockedStepStillTurnsAndAForcedRouteTriesItEveryFrame) {
    Wall(6, 5);
    Enter(5, 5);
    party.MoveCounter = 7;
    party.Move(1);
    EXPECT_EQ(party.X, 5);
    EXPECT_EQ(party.StepProgress, 0);
    EXPECT_EQ(party.MoveDirection, 1);
    EXPECT_EQ(party.Facing, 1);
    EXPECT_EQ(party.MoveCounter, 7);

    // At frequency 3 the interval is 64 frames, yet the step succeeds in the first frame after the
    // wall opens. The route stays at position 0 while it is blocked, so the attempt is repeated
    // frame by frame.
    party.StartMoveRoute(Route({mcMoveRight}), 3, false, false);
    Frames(5);
    EXPECT_EQ(party.RoutePosition, 0);
    ChipSet().UpperPassage[1] = kAll; // the wall opens
    Frame();
    EXPECT_EQ(party.X, 6);
}

// From (5,5) up-right to (6,4) the way leads through (5,4) or through (6,5), and one open way is
// enough. With both closed the character stays but still turns: of the two directions in the
// diagonal it takes the one opposite to its old facing, so down becomes up and left becomes right.
TEST_F(MapWorld, ADiagonalStepNeedsOneOfItsTwoPaths) {
    Wall(6, 5);
    Wall(5, 4);
    Enter(5, 5);
    party.Move(4); // up-right, both ways round blocked
    EXPECT_EQ(party.X, 5);
    EXPECT_EQ(party.StepProgress, 0);
    EXPECT_EQ(party.Facing, 0); // facing down, up-right turns it up
    party.Facing = 3;
    party.Move(4);
    EXPECT_EQ(party.Facing, 1); // and left into right

    loaded.UpperLayer.SetTile(5, 4, 10000); // the vertical path opens
    party.Move(4);
    EXPECT_EQ(party.X, 6);
    EXPECT_EQ(party.Y, 4);
    EXPECT_EQ(party.StepProgress, 256);
}

TEST_F(MapWorld, ADiagonalStepTriesTheVerticalPathFirst) {
    // Events below the party on the middle cell of each path: only the cells a
    // test reaches have their characters updated.
    AddEvent(1, 6, 5).Priority = 0;
    // A priority of 0 puts the events on a layer where they do not stop the party. They serve as
    // markers of which cells the test looked at.
    AddEvent(2, 5, 4).Priority = 0;
    Enter(5, 5);
    const auto clearUpdates = [&] {
        for (int32_t i = 0; i < map->CharacterCount(); ++i)
            map->CharacterAt(i)->Updated = 0;
    };
    // Entering the map may already have marked the events as updated, so the marks are cleared
    // right before the step that is examined.
    clearUpdates();
    party.Move(4);
    // The way over (5,4) worked, so event 2 was reached and the cell of event 1 at (6,5) was not
    // looked at.
    EXPECT_EQ(party.X, 6);
    EXPECT_EQ(Event(2).Updated, 1);
    EXPECT_EQ(Event(1).Updated, 0);

    // Closes the target cell itself. Both ways now fail at their second leg, so both middle cells
    // are visited and both events are marked.
    Wall(6, 4);
    party.SetPosition(1, 5, 5);
    clearUpdates();
    party.Move(4); // the vertical path fails at its second leg, then the other is tried
    EXPECT_EQ(party.StepProgress, 0);
    EXPECT_EQ(Event(2).Updated, 1);
    EXPECT_EQ(Event(1).Updated, 1);
}

// A step leaves its cell by the side it moves out of and enters the target by
// the opposite side: plain upper tiles with one side closed.
struct SideCase {
    const char* what;
    // Passage bits of the upper tiles under the start and under the target at (6,5). Bits that
    // stay set mark open sides.
    uint8_t origin, target;
    int32_t fromX, fromY, direction;
    bool moves;
};

class SideTest : public MapWorld, public ::testing::WithParamInterface<SideCase> {};

// A step right from (5,5) needs the start's right side and the target's left side. A step down
// from (6,4) needs the target's top instead. The cases that still move close a side which the step
// does not cross, so a test that simply asked for fully open tiles would fail them.
TEST_P(SideTest, AStepLeavesAndEntersByTheSidesItCrosses) {
    const SideCase& c = GetParam();
    ChipSet().UpperPassage[2] = c.origin;
    ChipSet().UpperPassage[3] = c.target;
    SetUpper(c.fromX, c.fromY, Upper(2));
    SetUpper(6, 5, Upper(3));
    Enter(c.fromX, c.fromY);
    party.Move(c.direction);
    EXPECT_EQ(party.StepProgress > 0, c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SideTest,
    ::testing::ValuesIn(std::vector<SideCase>{
        {"origin closed on the right", kAll & ~pfRight, kAll, 5, 5, 1, false},
        {"origin closed below", kAll & ~pfDown, kAll, 5, 5, 1, true},
        {"target closed on the left", kAll, kAll & ~pfLeft, 5, 5, 1, false},
        {"target closed on the right", kAll, kAll & ~pfRight, 5, 5, 1, true},
        {"target closed on top, entered from above", kAll, kAll & ~pfUp, 6, 4, 2, false},
        {"target closed on the left, entered from above", kAll, kAll & ~pfLeft, 6, 4, 2, true},
    }),
    [](const auto& info) { return CaseName(info.param.what); });

// Event 1 has the lower id and wants the cell on which event 2 still stands. Its step succeeds
// only if event 2 is brought up to date first, which frees the cell.
TEST_F(MapWorld, TheOneInFrontIsUpdatedFirstSoAFollowerKeepsUp) {
    AddEvent(1, 5, 5).Priority = 1;
    AddEvent(2, 6, 5).Priority = 1;
    Enter(0, 0);
    Event(1).StartMoveRoute(Route({mcMoveRight}), 8, false, false);
    Event(2).StartMoveRoute(Route({mcMoveRight}), 8, false, false);
    Frame();
    EXPECT_EQ(Event(1).X, 6);
    EXPECT_EQ(Event(2).X, 7);
    // Both have advanced by a single frame. A second update of event 2 in its own turn would leave
    // it at 256 - 32.
    EXPECT_EQ(Event(1).StepProgress, 256 - 16); // speed 3, one frame each
    EXPECT_EQ(Event(2).StepProgress, 256 - 16);
}

// Here each one is in front of the other, so bringing the one ahead up to date first must not go
// round in circles. Neither cell becomes free, and both only turn toward the neighbour.
TEST_F(MapWorld, TwoWalkingTowardEachOtherBlockEachOther) {
    AddEvent(1, 5, 5).Priority = 1;
    AddEvent(2, 6, 5).Priority = 1;
    Enter(0, 0);
    Event(1).StartMoveRoute(Route({mcMoveRight}), 8, false, false);
    Event(2).StartMoveRoute(Route({mcMoveLeft}), 8, false, false);
    Frames(3);
    EXPECT_EQ(Event(1).X, 5);
    EXPECT_EQ(Event(2).X, 6);
    EXPECT_EQ(Event(1).Facing, 1);
    EXPECT_EQ(Event(2).Facing, 3);
}

// The event has no charset name, so its index 3 stands for upper tile 3 and that tile's passage
// bits apply to the event. With the right side closed it cannot leave toward the party. Once the
// side is open it moves onto the party's cell, because its priority of 0 keeps the two from
// colliding.
TEST_F(MapWorld, ATileEventBelowThePartyMeetsItOnlyWhereItsTileIsClosed) {
    TZavEventPageItem& page = AddEvent(1, 5, 5);
    page.Priority = 0;
    page.CharSetIndex = 3;
    ChipSet().UpperPassage[3] = kAll & ~pfRight;
    Enter(6, 5);
    Event(1).Move(1);
    EXPECT_EQ(Event(1).X, 5);
    ChipSet().UpperPassage[3] = kAll;
    Event(1).Move(1);
    EXPECT_EQ(Event(1).X, 6); // under the party
}

struct CollisionCase {
    // More than a label: a text containing "party" makes the test use the party as the second
    // character instead of event 2. Rewording a case can therefore change what it checks.
    const char* what;
    std::function<void(TZavgCharacter& a, TZavgCharacter& b)> arrange;
    // Passed on to CollidesWith. With it set, the first character is treated as if it stood on the
    // party's layer, so a priority of 0 still collides with a second character of priority 1.
    bool partyLayer;
    bool expected;
};

class CollisionTest : public MapWorld, public ::testing::WithParamInterface<CollisionCase> {};

TEST_P(CollisionTest, FollowsTheLayersAndTheFlags) {
    const CollisionCase& c = GetParam();
    AddEvent(1, 1, 1);
    AddEvent(2, 2, 1);
    Enter();
    TZavgCharacter& a = Event(1);
    TZavgCharacter& b = std::string(c.what).find("party") != std::string::npos
                            ? static_cast<TZavgCharacter&>(party)
                            : Event(2);
    // Both start on the same layer, where they collide. A case's function then changes only what
    // it is about, and it runs last so that its values stay.
    a.Priority = 1;
    b.Priority = 1;
    c.arrange(a, b);
    EXPECT_EQ(a.CollidesWith(b, c.partyLayer), c.expected);
}

using C = TZavgCharacter;
// The last two cases share their setup and differ in the second character: forbidding overlap
// makes two events collide across layers but has no such effect between an event and the party.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollisionTest,
    ::testing::ValuesIn(std::vector<CollisionCase>{
        {"same layer", [](C&, C&) {}, false, true},
        {"other layer", [](C&, C& b) { b.Priority = 2; }, false, false},
        {"party layer asked for", [](C& a, C&) { a.Priority = 0; }, true, true},
        {"party layer asked for, other above", [](C& a, C& b) { a.Priority = 0, b.Priority = 2; },
         true, false},
        {"inactive", [](C&, C& b) { b.Active = 0; }, false, false},
        {"itself inactive", [](C& a, C&) { a.Active = 0; }, false, false},
        {"flying", [](C&, C& b) { b.Flying = 1; }, false, false},
        {"through", [](C& a, C&) { a.Through = 1; }, false, false},
        {"two events, one forbids overlap", [](C& a, C& b) { b.Priority = 2, a.ForbidOverlap = 1; },
         false, true},
        {"an event forbidding overlap and the party",
         [](C& a, C& b) { b.Priority = 2, a.ForbidOverlap = 1; }, false, false},
    }),
    [](const auto& info) { return CaseName(info.param.what); });

// The wall on the party's own cell does not matter, because a jump in place neither leaves nor
// enters a cell.
TEST_F(MapWorld, AJumpOntoTheOwnCellRisesAndLandsInPlace) {
    Wall(5, 5);
    Enter(5, 5);
    party.MoveSpeed = 5; // 32 a frame
    party.JumpTo(5, 5);
    EXPECT_EQ(party.Jumping, 1);
    EXPECT_EQ(party.JumpHeight(), 0);
    std::vector<int32_t> heights;
    for (int i = 0; i < 8; ++i) {
        Frame();
        heights.push_back(party.JumpHeight());
    }
    // With p as the remaining progress, the values fit p * (256 - p) / 1024. After one frame p is
    // 224 and 224 * 32 / 1024 = 7. In the middle p is 128, which gives the peak of 16, and at p =
    // 0 the character is back on the ground.
    EXPECT_EQ(heights, (std::vector<int32_t>{7, 12, 15, 16, 15, 12, 7, 0}));
    EXPECT_EQ(party.X, 5);
    EXPECT_EQ(party.Jumping, 0);
}

// A jump is refused as a whole, with no partial movement, but the character already faces the
// landing cell: right for (7,5) and down for (5,20).
TEST_F(MapWorld, AJumpFailsWhereTheLandingCellCannotBeEnteredButTurns) {
    Wall(7, 5);
    Enter(5, 5);
    party.JumpTo(7, 5);
    EXPECT_EQ(party.Jumping, 0);
    EXPECT_EQ(party.X, 5);
    EXPECT_EQ(party.Facing, 1);
    party.JumpTo(5, 20); // outside the map
    EXPECT_EQ(party.Jumping, 0);
    EXPECT_EQ(party.Facing, 2);
}

// The landing column 20 wraps to 0 on the map of 20 columns. The starting column is moved by the
// same width, 19 - 20 = -1, so that the jump covers one cell to the right and not 19 to the left.
TEST_F(MapWorld, OnALoopingMapAJumpAcrossTheSeamIsDrawnMovingRight) {
    source.ScrollType = 2;
    Enter(19, 5);
    map->ViewX = 0;
    party.MoveSpeed = 5;
    party.JumpTo(20, 5);
    EXPECT_EQ(party.X, 0);
    EXPECT_EQ(party.JumpStartX, -1);
    std::vector<int32_t> xs{party.ScreenX()};
    while (party.Jumping) {
        Frame();
        xs.push_back(party.ScreenX());
    }
    // A column's screen position is its number * 16 + 8, so the jump goes from -8 to 8. Speed 5
    // needs eight frames for these 16 pixels, which makes two pixels a frame.
    EXPECT_EQ(xs, (std::vector<int32_t>{-8, -6, -4, -2, 0, 2, 4, 6, 8}));
    // A walk back across the seam starts at the left edge too.
    party.Move(3);
    EXPECT_EQ(party.X, 19);
    EXPECT_EQ(party.ScreenX(), 8);
}

// ---------------------------------------------------------------- screen position

struct ScreenCase {
    uint8_t direction;
    // Counted in sixteenths of a pixel, so 256 is a whole tile of 16 pixels. The character is
    // drawn this far behind its cell, against the direction of movement.
    int32_t progress;
    int32_t x, y;
};

class ScreenTest : public MapWorld, public ::testing::WithParamInterface<ScreenCase> {};

// At rest, cell (5,5) has its anchor at 5 * 16 + 8 - 2 = 86 and 5 * 16 + 16 = 96. Moving
// down-right with a progress of 17 puts it 1.0625 pixels back on both axes, at 84.9 and 94.9, and
// rounding down gives 84 and 94.
TEST_P(ScreenTest, AStepIsDrawnAtTheFloorOfItsExactPosition) {
    const ScreenCase& c = GetParam();
    Enter(5, 5);
    map->ViewX = 32; // 2 pixels
    map->ViewY = 0;
    party.MoveDirection = c.direction;
    party.StepProgress = c.progress;
    EXPECT_EQ(party.ScreenX(), c.x);
    EXPECT_EQ(party.ScreenY(), c.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenTest,
                         ::testing::ValuesIn(std::vector<ScreenCase>{
                             {2, 0, 86, 96},
                             {1, 8, 85, 96},   // 87.5 - 2 -> 85
                             {1, 256, 70, 96}, // a whole tile behind
                             {3, 8, 86, 96},
                             {3, 24, 87, 96},
                             {0, 24, 86, 97},
                             {2, 24, 86, 94},
                             {5, 17, 84, 94},
                             {7, 17, 87, 97},
                         }));

// The anchor is y * 16 + 16 minus the view in pixels, taken modulo the map's height of 15 * 16 =
// 240. Row 13 gives 224 and stays, while row 14 gives 240 and becomes 0.
TEST_F(MapWorld, OnAVerticallyLoopingMapScreenYStaysWithinTheMapsHeight) {
    source.ScrollType = 1;
    Enter(5, 5);
    const auto screenY = [&](int32_t viewY, int32_t y) {
        map->ViewY = viewY;
        party.Y = y;
        return party.ScreenY();
    };
    EXPECT_EQ(screenY(0, 13), 224);
    EXPECT_EQ(screenY(0, 14), 0);         // 240 wraps to the top
    EXPECT_EQ(screenY(256, 0), 0);
    EXPECT_EQ(screenY(256 + 16, 0), 239); // -1 wraps to the bottom
}

TEST_F(MapWorld, IsOnScreenWithinAMarginOfTwoTiles) {
    // The map is made larger than the screen so that the cells tested just beyond its edges still
    // lie on the map.
    Resize(60, 40);
    Enter(5, 5);
    map->ViewX = 0;
    map->ViewY = 0;
    // The limit on the right is 320 + 32 = 352, so 344 is still inside and 360 is not. Below it is
    // 240 + 32 = 272, which row 16 hits exactly, so the limit itself counts as on the screen.
    party.X = 21; // 344
    EXPECT_TRUE(party.IsOnScreen());
    party.X = 22; // 360
    EXPECT_FALSE(party.IsOnScreen());
    party.X = 0;
    party.Y = 16; // 272
    EXPECT_TRUE(party.IsOnScreen());
    party.Y = 17;
    EXPECT_FALSE(party.IsOnScreen());
}

// ---------------------------------------------------------------- directions

TEST_F(MapWorld, TheTurnsFollowTheirTables) {
    Enter();
    TZavgParty& walker = party;
    // Takes the turn as a pointer to a member function, so that one helper serves the three turns.
    // MoveDirection is set anew for each call, so one result does not carry over into the next.
    const auto turned = [&walker](void (TZavgCharacter::*turn)(), uint8_t from) {
        walker.MoveDirection = from;
        (walker.*turn)();
        return static_cast<int>(walker.MoveDirection);
    };
    const std::vector<int> right = {turned(&C::TurnRight, 0), turned(&C::TurnRight, 1),
                                    turned(&C::TurnRight, 2), turned(&C::TurnRight, 3),
                                    turned(&C::TurnRight, 5)};
    // The four straight directions go round in the order up, right, down, left, numbered 0 to 3.
    // The last entry of each list starts from a diagonal and ends at 2, facing down.
    EXPECT_EQ(right, (std::vector<int>{1, 2, 3, 0, 2}));
    const std::vector<int> left = {turned(&C::TurnLeft, 0), turned(&C::TurnLeft, 1),
                                   turned(&C::TurnLeft, 2), turned(&C::TurnLeft, 3),
                                   turned(&C::TurnLeft, 4)};
    EXPECT_EQ(left, (std::vector<int>{3, 0, 1, 2, 2}));
    const std::vector<int> around = {turned(&C::TurnAround, 0), turned(&C::TurnAround, 1),
                                     turned(&C::TurnAround, 2), turned(&C::TurnAround, 3),
                                     turned(&C::TurnAround, 6)};
    EXPECT_EQ(around, (std::vector<int>{2, 3, 0, 1, 2}));
}

// A facing that is part of the diagonal is kept, and one that points against it is reversed. For
// direction 4, up-right, the facings up and right stay, down becomes up and left becomes right.
TEST_F(MapWorld, UpdateFacingKeepsAPartOfADiagonal) {
    Enter();
    // By MoveDirection 4..7, the facing each facing 0..3 becomes.
    const int expected[4][4] = {{0, 1, 0, 1}, {2, 1, 2, 1}, {2, 3, 2, 3}, {0, 3, 0, 3}};
    for (uint8_t direction = 4; direction < 8; ++direction)
        for (uint8_t facing = 0; facing < 4; ++facing) {
            party.MoveDirection = direction;
            party.Facing = facing;
            party.UpdateFacing();
            EXPECT_EQ(party.Facing, expected[direction - 4][facing]) << +direction << +facing;
        }
    // The loop ended with facing 3. With the facing fixed, the new direction 1 changes nothing, so
    // 3 is still there.
    party.FixedFacing = 1;
    party.MoveDirection = 1;
    party.UpdateFacing();
    EXPECT_EQ(party.Facing, 3);
}

// The map is 20 columns wide. From column 5, column 18 is 13 to the right but 7 to the left across
// the seam, so the character faces left. From column 1 to 19 the short way is 2 to the left, which
// still outweighs the one row down.
TEST_F(MapWorld, FaceTowardPrefersTheLongerAxisAndTheNearerCopyOnALoop) {
    source.ScrollType = 2;
    Enter(5, 5);
    const auto toward = [&](int32_t x, int32_t y) {
        party.FaceToward(x, y);
        return static_cast<int>(party.MoveDirection);
    };
    EXPECT_EQ(toward(5, 5), 2); // the own cell: down
    EXPECT_EQ(toward(9, 6), 1);
    EXPECT_EQ(toward(2, 4), 3);
    EXPECT_EQ(toward(6, 1), 0);
    EXPECT_EQ(toward(7, 7), 2);  // a tie goes vertical
    EXPECT_EQ(toward(18, 5), 3); // across the seam
    party.X = 1;
    EXPECT_EQ(toward(19, 6), 3);
}

TEST_F(MapWorld, FaceRandomAndTurnRandomSideFollowTheirDraws) {
    Enter();
    // Random (4): 0 up, 1 right, 2 left, 3 down; Random (2): 0 left, 1 right.
    const uint8_t faced[4] = {0, 1, 3, 2};
    std::set<int> draws;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // The draw is taken first to know what to expect. Setting the same seed again then gives
        // the method under test the identical draw.
        RandSeed = seed;
        const int draw = Random(4);
        draws.insert(draw);
        RandSeed = seed;
        party.FaceRandom();
        EXPECT_EQ(party.MoveDirection, faced[draw]) << seed;

        RandSeed = seed;
        const bool right = Random(2) != 0;
        RandSeed = seed;
        party.MoveDirection = 0;
        party.TurnRandomSide();
        EXPECT_EQ(party.MoveDirection, right ? 1 : 3) << seed;
    }
    // Makes sure that the 40 seeds produced all four results of Random(4). Otherwise an entry of
    // the table could go unchecked.
    EXPECT_EQ(draws.size(), 4u);
}

// These numbers are passage bits and not move directions: 0 is down, 1 left, 2 right and 3 up. The
// same cell and a diagonal neighbour both give 4, for no shared side. Opposite edges of the map
// count as neighbours, so from column 19 to column 0 is a step right.
TEST_F(MapWorld, DirectionBetweenGivesThePassageBitAcrossTheSeamToo) {
    Enter();
    EXPECT_EQ(C::DirectionBetween(5, 5, 6, 5), 2);
    EXPECT_EQ(C::DirectionBetween(5, 5, 4, 5), 1);
    EXPECT_EQ(C::DirectionBetween(5, 5, 5, 4), 3);
    EXPECT_EQ(C::DirectionBetween(5, 5, 5, 6), 0);
    EXPECT_EQ(C::DirectionBetween(5, 5, 5, 5), 4);
    EXPECT_EQ(C::DirectionBetween(5, 5, 6, 6), 4);
    EXPECT_EQ(C::DirectionBetween(19, 5, 0, 5), 2);
    EXPECT_EQ(C::DirectionBetween(0, 0, 0, 14), 3);
}

// ---------------------------------------------------------------- animation and flash

TEST_F(MapWorld, AWalkerShowsTheNextPatternAtOnceAndStandsAgainAfterItsIdleTime) {
    Enter(5, 5);
    party.MoveSpeed = 5; // 4 frames a step, 5 a pattern while stepping, 7 standing
    Frame();
    // At 4 the counter is one short of the 5 that a stepping character needs, so the first frame
    // of the step already changes the pattern.
    EXPECT_EQ(party.AnimationCounter, 4); // a standing pose waits one short
    party.Move(1);
    std::vector<int32_t> patterns;
    for (int i = 0; i < 9; ++i) {
        Frame();
        patterns.push_back(party.AnimationPattern);
    }
    // The step lasts four frames, too short for another change at 5, so pattern 2 then waits for
    // the standing limit of 7 and gives way to 3 in the eighth frame. The counter rests at 4
    // again, ready for the next step.
    EXPECT_EQ(patterns, (std::vector<int32_t>{2, 2, 2, 2, 2, 2, 2, 3, 3}));
    EXPECT_EQ(party.AnimationCounter, 4);

    party.AnimationStopped = 1;
    Frame();
    // Stopping the animation puts the pattern at 1 in the next frame, whatever it was before.
    EXPECT_EQ(party.AnimationPattern, 1);
}

// At speed 4 the spinner turns in every eighth frame: still down after 7, left after 8 and up
// after 16. Type 4 keeps its pattern for 30 frames, while type 1 advances a standing character
// after 8.
TEST_F(MapWorld, ASpinnerTurnsClockwiseAndAFixedGraphicDoesNotAnimate) {
    Enter(5, 5);
    party.MoveSpeed = 4;
    party.AnimationType = 5;
    Frames(7);
    EXPECT_EQ(party.Facing, 2);
    Frame();
    EXPECT_EQ(party.Facing, 3);
    Frames(8);
    EXPECT_EQ(party.Facing, 0);

    party.AnimationType = 4;
    party.AnimationPattern = 0;
    Frames(30);
    EXPECT_EQ(party.AnimationPattern, 0);
    party.AnimationType = 1; // walks always
    Frames(8);
    EXPECT_EQ(party.AnimationPattern, 1);
}

// While a script holds the character, the counter may go from 0 to 1 and then stands still, as the
// value 7 shows. A running route lifts this, since its waits could not end otherwise.
TEST_F(MapWorld, APausedCharacterCountsOnlyFromNothingToOneUnlessItsRouteRuns) {
    Enter(5, 5);
    party.ScriptRunning = 1;
    Frames(3);
    EXPECT_EQ(party.MoveCounter, 1);
    party.MoveCounter = 7;
    Frame();
    EXPECT_EQ(party.MoveCounter, 7);

    party.StartMoveRoute(Route({mcPause, mcPause}), 1, false, false);
    party.ScriptRunning = 1;
    // The pause and the counting happen in the same frame: the counter is set to 0 and raised to 1
    // in the first, then reaches 2 and 3. The pause's wait is far longer than three frames, so the
    // second command does not interfere.
    Frames(3); // the pause set the counter to 0 in the first
    EXPECT_EQ(party.MoveCounter, 3);
}

TEST_F(MapWorld, AFlashFadesOverItsFrames) {
    Enter();
    // A strength of 20 over 4 frames loses 5 a frame. After that the level stays at 0 and does not
    // go below it.
    party.SetFlash(31, 0, 0, 20, 4);
    std::vector<double> levels;
    for (int i = 0; i < 5; ++i) {
        Frame();
        levels.push_back(party.FlashLevel);
    }
    EXPECT_EQ(levels, (std::vector<double>{15, 10, 5, 0, 0}));
    party.SetFlash(31, 0, 0, 20, -3); // a stored negative count
    Frame();
    EXPECT_EQ(party.FlashLevel, 0);
}

// The mode comes from the ground under the character, but only for one on the party's level that
// is not in the air. The other two cases give 0.
TEST_F(MapWorld, TheTerrainDecidesHowACharacterOnThePartysLevelShows) {
    grounds.FindById(1)->CharacterDisplay = 3;
    grounds.GetOrCreate(4).CharacterDisplay = 1;
    ChipSet().Terrain[LowerIndex(2)] = 4;
    SetLower(6, 5, Lower(2));
    Enter(5, 5);
    EXPECT_EQ(party.TerrainDisplayMode(), 3);
    party.X = 6;
    EXPECT_EQ(party.TerrainId(), 4);
    EXPECT_EQ(party.TerrainDisplayMode(), 1);
    party.Priority = 0;
    EXPECT_EQ(party.TerrainDisplayMode(), 0);
    party.Priority = 1;
    party.Jumping = 1;
    EXPECT_EQ(party.TerrainDisplayMode(), 0);
    party.Jumping = 0;
    // Ground 9 has no record. The jump flag had to be cleared before, because for a jumping
    // character the mode is 0 and the missing ground might not show.
    ChipSet().Terrain[LowerIndex(2)] = 9;
    EXPECT_EQ(Raised([&] { party.TerrainDisplayMode(); }), "Invalid Terrain");
}

// ---------------------------------------------------------------- move routes

TEST_F(MapWorld, AtTheTopFrequencyFaceCommandsAllRunInOneFrameAndARepeatStopsAfterARound) {
    Enter(5, 5);
    party.StartMoveRoute(Route({mcTurnRight, mcTurnRight, mcTurnRight}), 8, true, false);
    Frame();
    EXPECT_EQ(party.Facing, 1); // down, three turns right
    EXPECT_EQ(party.RouteDone, 1);
    EXPECT_EQ(party.RoutePosition, 0);
    Frame();
    EXPECT_EQ(party.Facing, 0);

    party.StartMoveRoute(Route({mcFaceUp, mcFaceRight, mcFaceDown, mcFaceLeft}), 8, false, false);
    Frame();
    EXPECT_EQ(party.Facing, 3);
    // Without repetition the route is over in the frame that ran its last command.
    EXPECT_FALSE(party.RouteActive);
}

// At frequency 3 the interval is 64, so a face command waits 32 frames and a pause 32 + 20. The
// first command itself takes frame 1, which puts the step in frame 33 or in frame 53.
TEST_F(MapWorld, AFaceCommandWaitsHalfTheIntervalAndAPauseTwentyFramesMore) {
    Enter(5, 5);
    party.StartMoveRoute(Route({mcFaceUp, mcMoveRight}), 3, false, false);
    EXPECT_EQ(FramesUntil([&] { return party.X == 6; }), 1 + 32);
    Enter(5, 5);
    party.StartMoveRoute(Route({mcPause, mcMoveRight}), 3, false, false);
    EXPECT_EQ(FramesUntil([&] { return party.X == 6; }), 1 + 32 + 20);
}

// The route starts in the middle at position 1, releases the facing, fixes it, wraps round and
// fixes it once more. It stops on reaching position 1 again, before the release would run a second
// time, so the facing ends up fixed.
TEST_F(MapWorld, ARepeatingRouteWithoutStepsStopsWhereItBegan) {
    Enter(5, 5);
    party.StartMoveRoute(Route({mcFixFacing, mcReleaseFacing, mcFixFacing}), 3, true, false);
    party.RoutePosition = 1;
    Frame();
    EXPECT_EQ(party.RoutePosition, 1);
    EXPECT_EQ(party.FixedFacing, 1);
    EXPECT_EQ(party.RouteDone, 1);
}

TEST_F(MapWorld, AStoredPositionInsideAJumpEndsTheFrameAfterOneRestart) {
    Wall(6, 5);
    Enter(5, 5);
    party.StartMoveRoute(Route({mcBeginJump, mcMoveRight, mcEndJump, mcFaceDown}), 8, true, true);
    party.RoutePosition = 2; // the jump's end, as a hand-edited save may hold
    Frame();                 // would never end: the blocked jump passes position 2 over
    // The blocked jump is skipped as a whole, from position 0 straight to 3, so position 2 is not
    // met again as the end of a round. The route has to stop after starting over once, which
    // leaves it at the beginning.
    EXPECT_EQ(party.RoutePosition, 0);
    EXPECT_EQ(party.Jumping, 0);
}

// With skipping on, the blocked step right costs no frame: the step down starts in the same one,
// and the position of 2 shows that both commands are used up.
TEST_F(MapWorld, ASkippingRoutePassesABlockedStepOverInTheSameFrame) {
    Wall(6, 5);
    Enter(5, 5);
    party.StartMoveRoute(Route({mcMoveRight, mcMoveDown}), 3, false, true);
    Frame();
    EXPECT_EQ(party.X, 5);
    EXPECT_EQ(party.Y, 6);
    EXPECT_EQ(party.RoutePosition, 2);

    party.SetPosition(1, 5, 5);
    party.Facing = 0;
    party.MoveDirection = 0;
    party.StartMoveRoute(Route({mcMoveForward}), 3, false, false);
    // Set after the route has started, so that direction and facing differ. Forward follows the
    // direction, runs into the wall at (6,5), and a route that does not skip stays at position 0.
    party.MoveDirection = 1; // forward is right, but the facing stays up
    Frame();
    EXPECT_EQ(party.Facing, 0);
    EXPECT_EQ(party.RoutePosition, 0);
}

// A skipped step or jump must leave no trace, so the direction and the facing return to down. A
// route that waits for the way to clear keeps looking toward the obstacle.
TEST_F(MapWorld, ASkippingRouteTakesBackTheTurnOfABlockedStepOrJump) {
    Wall(6, 5);
    Enter(5, 5); // facing down
    party.StartMoveRoute(Route({mcMoveRight}), 8, false, true);
    Frame();
    EXPECT_EQ(party.MoveDirection, 2);
    EXPECT_EQ(party.Facing, 2);
    party.StartMoveRoute(Route({mcBeginJump, mcMoveRight, mcEndJump}), 8, false, true);
    Frame();
    EXPECT_EQ(party.Jumping, 0);
    EXPECT_EQ(party.MoveDirection, 2);
    EXPECT_EQ(party.Facing, 2);
    // A route that waits for the step keeps the turn.
    party.StartMoveRoute(Route({mcMoveRight}), 8, false, false);
    Frame();
    EXPECT_EQ(party.MoveDirection, 1);
    EXPECT_EQ(party.Facing, 1);
}

TEST_F(MapWorld, ATurnStartsFromTheFacingAndAlwaysShowsEvenWithAFixedFacing) {
    Enter(5, 5);
    party.Facing = 0;
    party.MoveDirection = 1; // as a forward step leaves it
    party.StartMoveRoute(Route({mcTurnRight}), 8, false, false);
    Frame();
    // From the direction, which is right, a right turn would have led to down. The result 1 shows
    // that the turn was counted from the facing, which was up.
    EXPECT_EQ(party.Facing, 1); // right of up, not of right
    // A fixed facing holds against steps but not against an explicit face command of a route.
    party.FixedFacing = 1;
    party.StartMoveRoute(Route({mcFaceLeft}), 8, false, false);
    Frame();
    EXPECT_EQ(party.Facing, 3);
}

// Event 1 is straight below the party and steps up. Event 2 is 4 columns and 1 row away, so it
// moves off along the longer axis, from column 9 to 10, and keeps its row.
TEST_F(MapWorld, MovingTowardOrAwayFromThePartyStepsAlongTheLongerAxis) {
    AddEvent(1, 5, 8);
    AddEvent(2, 9, 6);
    Enter(5, 5);
    Event(1).StartMoveRoute(Route({mcMoveTowardParty}), 8, false, false);
    Event(2).StartMoveRoute(Route({mcMoveAwayFromParty}), 8, false, false);
    Frame();
    EXPECT_EQ(Event(1).X, 5);
    EXPECT_EQ(Event(1).Y, 7);
    EXPECT_EQ(Event(2).X, 10);
    EXPECT_EQ(Event(2).Y, 6);
}

TEST_F(MapWorld, StartingARouteSetsTheIntervalOnlyForAFrequencyOtherThanTheSavedOne) {
    Enter(5, 5);
    // A value that belongs to no frequency, so that it is visible whether starting the route wrote
    // the interval.
    party.MoveInterval = 5;
    party.StartMoveRoute(Route({mcPause}), 2, false, false); // the party's own frequency
    EXPECT_EQ(party.MoveInterval, 5);
    party.StartMoveRoute(Route({mcPause}), 5, false, false);
    EXPECT_EQ(party.MoveInterval, 16);
    // A route that replaces another compares with the frequency from before both.
    party.StartMoveRoute(Route({mcPause}), 2, false, false);
    // The party's own frequency is still 2, although the replaced route ran at 5. The new route's
    // 2 equals it, so the interval is left alone and the 16 of the replaced route remains.
    EXPECT_EQ(party.MoveInterval, 16);
}

TEST_F(MapWorld, APlaySoundCommandPlaysItsSoundAtItsVolumeTempoAndBalance) {
    LoadCanzovo(TALMOR_BUILD_DIR);
    game.Write("Sound/Bell.wav", "RIFF");
    Enter(5, 5);
    // This command carries a name, a volume, a tempo and a balance besides its code, so the route
    // is packed by hand instead of built from a list of codes.
    TZavMoveRouteItem bell;
    bell.Code = mcPlaySound;
    bell.SoundName = "Bell";
    bell.Volume = 90;
    bell.Tempo = 110;
    bell.Balance = 30;
    TByteWriter packed;
    bell.WriteTo(packed);
    party.StartMoveRoute(packed.Bytes(), 8, false, false);
    Frame();
    UnloadCanzovo();
    // The path is made canonical because the trace holds the resolved file, and the temporary
    // folder may be reached through a link. Only the end of a line is compared, and a count of 1
    // also rules out playing the sound twice.
    const std::string call = "CanzovoPlaySoundEx " +
                             std::filesystem::canonical(game.Path() / "Sound/Bell.wav").string() +
                             " 90 110 30";
    const auto& lines = session.Platform().TraceLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.ends_with(call); }),
              1);
}

// The commands between the beginning and the end are added up to one landing cell: two right and
// one down from (5,5) give (7,6). The pause and the turn in between add nothing to the distance.
TEST_F(MapWorld, AJumpTakesItsDirectionsUpToItsEndAndNeverHappensWithoutOne) {
    Enter(5, 5);
    party.StartMoveRoute(Route({mcBeginJump, mcMoveRight, mcMoveRight, mcMoveDown, mcPause,
                                mcTurnAround, mcEndJump}),
                         8, false, false);
    Frame();
    EXPECT_EQ(party.Jumping, 1);
    EXPECT_EQ(party.X, 7);
    EXPECT_EQ(party.Y, 6);
    EXPECT_EQ(party.Facing, 1); // toward the landing cell, not the last turn

    party.SetPosition(1, 5, 5);
    party.Jumping = 0;
    // Without an end command no landing cell is fixed. The step inside is not carried out as an
    // ordinary one either, so the party stays in its cell and the route is over.
    party.StartMoveRoute(Route({mcBeginJump, mcMoveRight}), 8, false, false);
    Frames(3);
    EXPECT_EQ(party.Jumping, 0);
    EXPECT_EQ(party.X, 5);
    EXPECT_FALSE(party.RouteActive);

    // A blocked jump is tried again from its beginning.
    Wall(6, 5);
    party.StartMoveRoute(Route({mcBeginJump, mcMoveRight, mcEndJump}), 8, false, false);
    Frames(2);
    EXPECT_EQ(party.RoutePosition, 0);
    EXPECT_EQ(party.Jumping, 0);
}

// The values stop at their limits: two speed-ups from 5 end at 6. The transparency goes up twice
// and down once, which leaves 1. The unknown code 99 at the end is passed over without an error.
TEST_F(MapWorld, RouteCommandsChangeSpeedFrequencyThroughAnimationAndTransparencyInBounds) {
    Enter(5, 5);
    party.MoveSpeed = 5;
    party.StartMoveRoute(
        Route({mcSpeedUp, mcSpeedUp, mcFrequencyDown, mcTransparencyUp, mcTransparencyUp,
               mcTransparencyDown, mcThroughOn, mcStopAnimation, mcFixFacing, 99}),
        8, true, false);
    Frame();
    EXPECT_EQ(party.MoveSpeed, 6);
    EXPECT_EQ(party.MoveFrequency, 7);
    EXPECT_EQ(party.Transparency, 1);
    EXPECT_EQ(party.RouteThrough, 1);
    EXPECT_EQ(party.Through, 1);
    EXPECT_EQ(party.AnimationStopped, 1);
    EXPECT_EQ(party.FixedFacing, 1);
    party.SetHidden(true);
    EXPECT_EQ(party.Through, 1);

    party.StartMoveRoute(Route({mcSpeedDown, mcThroughOff, mcResumeAnimation, mcReleaseFacing,
                                mcTransparencyDown, mcTransparencyDown}),
                         8, true, false);
    // Set between the start and the frame, so the speed-down meets the lowest speed and must leave
    // it at 1. The transparency likewise stops at 0, although it is lowered twice from 1.
    party.MoveSpeed = 1;
    Frame();
    EXPECT_EQ(party.MoveSpeed, 1);
    EXPECT_EQ(party.Through, 0);
    EXPECT_EQ(party.AnimationStopped, 0);
    EXPECT_EQ(party.FixedFacing, 0);
    EXPECT_EQ(party.Transparency, 0);
    // The frequency before the first of the two routes comes back.
    party.CancelMoveRoute();
    EXPECT_EQ(party.MoveFrequency, 2);
}

// The empty route is finished within the starting call, before a frame runs, and its frequency of
// 5 does not remain.
TEST_F(MapWorld, AnEmptyRouteEndsAtOnceAndARepeatingOneRunsOnAfterItsPass) {
    Enter(5, 5);
    party.StartMoveRoute({}, 5, false, false);
    EXPECT_FALSE(party.RouteActive);
    EXPECT_EQ(party.MoveFrequency, 2);

    party.StartMoveRoute(Route({mcMoveRight}), 8, true, false);
    // The progress is 0 before the route has moved, so this relies on FramesUntil running a frame
    // before it tests. The next frame then begins the second round at once, from column 6 to 7.
    FramesUntil([&] { return party.StepProgress == 0; });
    EXPECT_TRUE(party.RouteActive);
    EXPECT_EQ(party.RouteDone, 1);
    EXPECT_EQ(party.RoutePosition, 0);
    Frame();
    EXPECT_EQ(party.X, 7);
}

TEST_F(MapWorld, ChangeGraphicLoadsTheCharSetIntoTheMapsCache) {
    game.Write("CharSet/Walker.png",
               Png(
                   288, 256, [](int, int) { return 1; }, [](int) { return TPaletteEntry{}; }));
    Enter(5, 5);
    party.SetGraphic("Walker", 4);
    EXPECT_EQ(party.CharSetName, "Walker");
    EXPECT_EQ(party.CharSetIndex, 4);
    // Asked for in lower case although the graphic was set as Walker, so the cache must find names
    // regardless of case.
    EXPECT_GE(loaded.CharSetGraphic.IndexOf("walker"), 0);
    party.SetGraphic("", 2); // the tile graphic: its empty name is cached as well
    EXPECT_EQ(party.CharSetIndex, 2);
    const int empty = loaded.CharSetGraphic.IndexOf("");
    ASSERT_GE(empty, 0);
    EXPECT_EQ(loaded.CharSetGraphic.InUse[empty], 1);
    // Raised returns this text when nothing was thrown, so the check only asks for some exception
    // and leaves its message open.
    EXPECT_NE(Raised([&] { party.SetGraphic("Missing", 0); }), "no exception");
}

// Storing the copy again and comparing the bytes covers the stored fields at once, without listing
// them here. The checks that follow make sure that a few known values really arrived.
TEST_F(MapWorld, ACharacterStoresEveryFieldAndLoadsThemBack) {
    Enter(5, 5);
    party.StartMoveRoute(Route({mcMoveRight, mcMoveDown}), 4, true, true);
    party.CharSetName = "Hero";
    party.FlashLevel = 12.5;
    party.Flying = 1;
    const testing_support::Bytes stored = testing_support::Saved(party);
    TZavgParty copy;
    testing_support::Load(copy, stored);
    EXPECT_EQ(testing_support::Saved(copy), stored);
    EXPECT_EQ(copy.MoveRoute.Count(), 2);
    EXPECT_EQ(copy.CharSetName, "Hero");
    EXPECT_EQ(copy.FlashLevel, 12.5);
    // The frequency a loaded route gives back is the one in force.
    copy.CancelMoveRoute();
    // The original's own frequency was 2, but the copy gives back 4, the frequency at which the
    // route was running when it was stored.
    EXPECT_EQ(copy.MoveFrequency, 4);
}

// ---------------------------------------------------------------- drawing

// A charset image: per character a body of its own colour, a head, a mark on
// the side it faces and feet by pattern.
std::string CharSetImage() {
    return Png(
        288, 256,
        [](int x, int y) {
            // The sheet holds four characters in a row and two rows, each 72 by 128 pixels, made
            // of three patterns 24 wide and four facings 32 high. Pixel (100, 70) belongs to
            // character 1, pattern 100 % 72 / 24 = 1 and facing 70 / 32 = 2.
            const int character = x / 72 + 4 * (y / 128);
            const int pattern = x % 72 / 24, facing = y % 128 / 32;
            const int cx = x % 24, cy = y % 32;
            const bool head = cx >= 8 && cx < 16 && cy >= 2 && cy < 10;
            const bool body = cx >= 6 && cx < 18 && cy >= 10 && cy < 27;
            // Top left corner of the mark for the facings up, right, down and left. A wrong facing
            // therefore shows as a mark in the wrong place.
            const int mx[4] = {10, 14, 10, 6}, my[4] = {2, 5, 6, 5};
            const bool mark =
                cx >= mx[facing] && cx < mx[facing] + 4 && cy >= my[facing] && cy < my[facing] + 3;
            // Pattern 0 shows only the left foot, pattern 2 only the right one and pattern 1 both,
            // so the three can be told apart in the drawn picture.
            const bool foot = cy >= 27 && ((pattern != 2 && cx >= 7 && cx < 11) ||
                                           (pattern != 0 && cx >= 13 && cx < 17));
            // The order matters because the mark lies over the head. Tested after it, the mark
            // would mostly disappear.
            if (mark) return 10;
            if (head) return 9;
            // The eight characters take the colours 1 to 8, which stay below the 9, 10 and 11 used
            // for the head, the mark and the feet.
            if (body) return 1 + character;
            return foot ? 11 : 0;
        },
        [](int i) {
            static const TPaletteEntry colours[12] = {
                {0, 0, 0, 0},       {200, 40, 40, 0},   {40, 160, 40, 0},  {40, 80, 200, 0},
                {200, 160, 40, 0},  {160, 40, 200, 0},  {40, 180, 180, 0}, {120, 120, 120, 0},
                {250, 250, 250, 0}, {240, 200, 160, 0}, {20, 20, 20, 0},   {90, 50, 20, 0}};
            return i < 12 ? colours[i] : TPaletteEntry{};
        });
}

// A chipset image: plain lower tile 0 grass, 1 a path; plain upper tile 1 a
// bush and 3 a chest.
std::string ChipSetImage() {
    return Png(
        480, 256,
        [](int x, int y) {
            // Lower tile 0 starts at x = 192 and lower tile 1 right after it. The sum modulo 5
            // puts slanting specks on the grass, so a shifted tile would be noticed.
            if (y < 16 && x >= 192 && x < 208) return (x + y) % 5 == 0 ? 2 : 1;
            if (y < 16 && x >= 208 && x < 224) return 3;
            if (y >= 128 && y < 144 && x >= 304 && x < 320) {
                const int dx = x - 312, dy = y - 136;
                // A disc around the middle of the cell with a radius just under 7. The corners
                // keep colour 0, so the ground stays visible around the bush.
                return dx * dx + dy * dy < 49 ? 4 : 0;
            }
            if (y >= 128 && y < 144 && x >= 336 && x < 352) {
                const int cx = x - 336, cy = y - 128;
                // Leaves an empty border inside the cell, and the line at row 8 in another colour
                // tells top and bottom apart.
                if (cx < 2 || cx > 13 || cy < 4 || cy > 14) return 0;
                return cy == 8 ? 6 : 5;
            }
            return 0;
        },
        [](int i) {
            static const TPaletteEntry colours[7] = {
                {0, 0, 0, 0},    {60, 140, 60, 0}, {90, 170, 80, 0}, {190, 170, 120, 0},
                {20, 90, 30, 0}, {150, 90, 40, 0}, {230, 200, 60, 0}};
            return i < 7 ? colours[i] : TPaletteEntry{};
        });
}

TEST_F(MapWorld, CharactersAreDrawnOnTheMapFromTheirCellsAndTiles) {
    game.Write("CharSet/People.png", CharSetImage());
    game.Write("ChipSet/Field.png", ChipSetImage());
    ChipSet().GraphicName = "Field";
    Resize(20, 15);
    source.LowerLayer.FillValue = static_cast<uint16_t>(Lower(0));
    source.LowerLayer.Fill();
    for (int32_t x = 0; x < 20; ++x)
        SetLower(x, 7, Lower(1));
    SetUpper(3, 3, Upper(1));
    SetUpper(4, 3, Upper(1));
    // A row of people facing each way, in walking patterns, one translucent,
    // one flashing, one jumping; a chest below the party's level.
    const auto person = [&](int32_t id, int32_t x, int32_t y, int32_t index, uint8_t facing,
                            int32_t pattern) -> TZavEventPageItem& {
        // The values go into the page before Enter is called, since the characters on the map are
        // made from the pages at that point.
        TZavEventPageItem& page = AddEvent(id, x, y);
        page.CharSetName = "People";
        page.CharSetIndex = index;
        page.Facing = facing;
        page.Pattern = pattern;
        page.Priority = 1;
        page.AnimationType = 4; // the page's pattern stays
        return page;
    };
    person(1, 2, 6, 0, 0, 0);
    person(2, 4, 6, 1, 1, 1);
    person(3, 6, 6, 2, 2, 2);
    person(4, 8, 6, 3, 3, 1);
    person(5, 10, 6, 4, 2, 1).Transparent = 1;
    person(6, 12, 6, 5, 2, 1);
    person(7, 14, 6, 6, 2, 1);
    TZavEventPageItem& chest = AddEvent(8, 6, 10);
    // Without a charset name the index selects upper tile 3, the chest of the chipset image above.
    chest.CharSetIndex = 3;
    chest.Priority = 0;
    Enter(9, 9);

    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    draw->Board = std::make_unique<TOrvaneBoard>();
    draw->Board->SetSize(320, 240);
    // The view is set after Enter so that the party's position does not decide which part of the
    // map is compared.
    map->ViewX = 0;
    map->ViewY = 0;
    party.SetGraphic("People", 7);
    Event(6).SetFlash(31, 31, 31, 16, 10);
    Event(7).MoveSpeed = 5;
    Event(7).JumpTo(14, 6);
    // Half of the 256 units are left, which is where a jump is highest. Setting it directly
    // freezes the jump without running frames that would also fade the flash.
    Event(7).StepProgress = 128; // at the top of the jump

    TOrvaneBoard& board = *draw->Board;
    // The map is drawn cell by cell, with the lower tile before the upper one, and the characters
    // follow, so they cover the tiles.
    for (int32_t y = 0; y < 15; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            loaded.ChipSetGraphic.DrawCell(board, 16 * x, 16 * y, 16, map->LowerTileAt(x, y), 0);
            loaded.ChipSetGraphic.DrawCell(board, 16 * x, 16 * y, 16, map->UpperTileAt(x, y), 0);
        }
    for (int32_t i = 0; i < map->CharacterCount(); ++i)
        map->CharacterAt(i)->Draw();
    EXPECT_TRUE(MatchesGolden(board, "game", "characters_on_map"));
}

TEST_F(MapWorld, OnASmallMapThatLoopsBothWaysACharacterShowsInEachCornerCopy) {
    game.Write("CharSet/People.png", CharSetImage());
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    draw->Board = std::make_unique<TOrvaneBoard>();
    draw->Board->SetSize(320, 240);
    TOrvaneBoard& board = *draw->Board;
    // The cell of the party at (1, 1), 24 by 32 above its anchor (24, 32), and
    // again a map's width (160) and height (128) away.
    const auto drawnAt = [&](int32_t dx, int32_t dy) {
        // Two empty areas would also be equal, so at least one pixel of the original must be drawn
        // for the comparison to count.
        bool inked = false;
        for (int32_t y = 0; y < 32; ++y)
            for (int32_t x = 12; x < 36; ++x) {
                if (board.RowPointer(y + dy)[x + dx] != board.RowPointer(y)[x]) return false;
                inked = inked || board.RowPointer(y)[x] != 0;
            }
        return inked;
    };
    // The map of 160 by 128 pixels is smaller than the screen of 320 by 240, so with looping the
    // same cell is visible several times.
    Resize(10, 8);
    // Type 3 loops both ways and type 2 only sideways. With type 2 the places 128 pixels further
    // down must stay empty, which differs from the drawn original and makes drawnAt false.
    for (uint8_t scrollType : {3, 2}) {
        source.ScrollType = scrollType;
        Enter(1, 1);
        map->ViewX = 0;
        map->ViewY = 0;
        party.SetGraphic("People", 7);
        // The board still holds the copies from the previous pass. Without clearing it, type 2
        // would find the lower copies drawn for type 3.
        board.Clear();
        party.Draw();
        EXPECT_TRUE(drawnAt(160, 0)) << +scrollType;
        EXPECT_EQ(drawnAt(0, 128), scrollType == 3) << +scrollType;
        EXPECT_EQ(drawnAt(160, 128), scrollType == 3) << +scrollType;
    }
}

} // namespace
