/*
 * Moves, animates and draws one character of the map. Update first lets a character at rest choose
 * a movement, then advances a step or jump under way, then the animation. X and Y take the target
 * cell as soon as a step begins, while StepProgress counts down the way still to be shown, so
 * collisions use the new cell and ScreenX and ScreenY draw the path to it. Move routes go through
 * the same Move and JumpTo, and MoveCounter has to reach MoveInterval before their next command
 * runs.
 */
#include "ZGD_Character.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "Exception.h"
#include "OrvaneDraw.h"
#include "RunTime.h"
#include "ZD_ChipSet.h"
#include "ZD_Ground.h"
#include "ZD_Map.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_Scripter.h"
#include "ZGD_Screen.h"
#include "ZGD_System.h"

namespace {

// These distances are taken off StepProgress once per frame. With a tile of 256 units, speed 4
// covers a step in 256 / 32 = 8 frames, while a jump at 24 a frame needs 11.
constexpr std::array<int32_t, 6> kStepDistance = {4, 8, 16, 32, 64, 128};
constexpr std::array<int32_t, 6> kJumpDistance = {8, 12, 16, 24, 32, 64};
constexpr std::array<int32_t, 6> kStepAnimFrames = {12, 10, 8, 6, 5, 4};
constexpr std::array<int32_t, 6> kIdleAnimFrames = {16, 12, 10, 8, 7, 6};
constexpr std::array<int32_t, 6> kSpinFrames = {24, 16, 12, 8, 6, 4};
// Frames to wait between movements, by frequency from 1 to 8; the highest one does not wait at
// all.
constexpr std::array<int32_t, 8> kMoveInterval = {256, 128, 64, 32, 16, 8, 4, 0};

// Speeds and frequencies count from 1, and a value outside the table takes the nearest entry:
// speed 0 reads as 1 and speed 9 as 6.
template <size_t N> int32_t Entry(const std::array<int32_t, N>& table, int32_t index) {
    return table[static_cast<size_t>(std::clamp<int32_t>(index, 1, N) - 1)];
}

struct TStep {
    int32_t X, Y;
};
// By MoveDirection: up, right, down, left, up-right, down-right, down-left, up-left.
constexpr std::array<TStep, 8> kSteps = {
    {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}};

// A direction outside 0 to 7 gives a step of no length, so FrontCell then names the character's
// own cell.
TStep StepOf(int32_t direction) {
    return direction >= 0 && direction < 8 ? kSteps[direction] : TStep{0, 0};
}

// Coordinates come from scripts and save files: sums wrap as 32-bit ones do.
int32_t Plus(int32_t a, int32_t b) {
    // Signed overflow is undefined in C++, so the sum is formed in unsigned arithmetic.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void Count(int32_t& counter) {
    counter = Plus(counter, 1);
}

// The upper tile an event of tile graphic shows; an index from outside the
// chipset's 144 upper tiles reads the nearest one.
int32_t UpperTileOf(int32_t index) {
    return 10000 + std::clamp(index, 0, TZavChipSetItem::kUpperTiles - 1);
}

// Brings a position into [low, low + period + slack] by whole periods, as
// adding or subtracting the period while it lies outside would.
int64_t IntoRange(int64_t value, int64_t low, int64_t high, int64_t period) {
    // A map without width or height would otherwise divide by zero below.
    if (period <= 0) return value;
    // Both divisions round up to whole periods. With a period of 320, a value 5 below the low end
    // gives (5 + 319) / 320 = 1, so 320 is added once.
    if (value < low) value += (low - value + period - 1) / period * period;
    if (value > high) value -= (value - high + period - 1) / period * period;
    return value;
}

} // namespace

int32_t TZavgCharacter::StepDistance(int32_t speed) {
    return Entry(kStepDistance, speed);
}
int32_t TZavgCharacter::JumpDistance(int32_t speed) {
    return Entry(kJumpDistance, speed);
}
int32_t TZavgCharacter::StepAnimFrames(int32_t speed) {
    return Entry(kStepAnimFrames, speed);
}
int32_t TZavgCharacter::IdleAnimFrames(int32_t speed) {
    return Entry(kIdleAnimFrames, speed);
}
int32_t TZavgCharacter::SpinFrames(int32_t speed) {
    return Entry(kSpinFrames, speed);
}
int32_t TZavgCharacter::MoveIntervalTable(int32_t frequency) {
    return Entry(kMoveInterval, frequency);
}

// ---------------------------------------------------------------- stored form

void TZavgCharacter::Describe(TCatalogFields& fields) {
    fields.Bool(1, "Active", Active, 1);
    fields.Int(11, "MapId", MapId, 0, AlwaysWritten);
    fields.Int(12, "X", X, 0, AlwaysWritten);
    fields.Int(13, "Y", Y, 0, AlwaysWritten);
    fields.Fixed(21, "MoveDirection", MoveDirection, uint8_t{2});
    fields.Fixed(22, "Facing", Facing, uint8_t{2});
    fields.Int(23, "AnimationPattern", AnimationPattern, 1);
    fields.Int(24, "Transparency", Transparency, 0);
    fields.Int(31, "StepProgress", StepProgress, 0);
    fields.Int(32, "MoveFrequency", MoveFrequency, 2);
    fields.Fixed(33, "Priority", Priority, uint8_t{1});
    fields.Bool(34, "ForbidOverlap", ForbidOverlap, 0);
    fields.Fixed(35, "AnimationType", AnimationType);
    fields.Bool(36, "FixedFacing", FixedFacing, 0);
    fields.Int(37, "MoveSpeed", MoveSpeed, 3, AlwaysWritten);
    fields.Record(41, "MoveRoute", MoveRoute);
    fields.Bool(42, "RouteActive", RouteActive, 0);
    fields.Int(43, "RoutePosition", RoutePosition, 0);
    fields.Bool(44, "RouteDone", RouteDone, 0);
    fields.Bool(46, "Hidden", Hidden, 0);
    fields.Bool(47, "RouteThrough", RouteThrough, 0);
    fields.Bool(48, "AnimationStopped", AnimationStopped, 0);
    fields.Bool(51, "Through", Through, 0);
    fields.Int(52, "MoveCounter", MoveCounter, 0);
    fields.Int(53, "AnimationCounter", AnimationCounter, 0);
    fields.Int(54, "MoveInterval", MoveInterval, 0);
    fields.Bool(61, "Jumping", Jumping, 0);
    fields.Int(62, "JumpStartX", JumpStartX, 0);
    fields.Int(63, "JumpStartY", JumpStartY, 0);
    fields.Bool(71, "ScriptRunning", ScriptRunning, 0);
    fields.Bool(72, "Flying", Flying, 0);
    fields.String(73, "CharSetName", CharSetName, SkippedWhenEmpty);
    fields.Int(74, "CharSetIndex", CharSetIndex, 0);
    fields.Bool(75, "Updated", Updated, 0);
    fields.Int(81, "FlashRed", FlashRed, 100);
    fields.Int(82, "FlashGreen", FlashGreen, 100);
    fields.Int(83, "FlashBlue", FlashBlue, 100);
    fields.Double(84, "FlashLevel", FlashLevel, 0.0);
    fields.Int(85, "FlashFrames", FlashFrames, 0);
}

// SavedFrequency is not among the fields of Describe, so it has to be cleared by hand.
void TZavgCharacter::Reset() {
    TCatalogItem::Reset();
    SavedFrequency = 0;
}

void TZavgCharacter::LoadFromStream(TByteReader& stream) {
    TCatalogItem::LoadFromStream(stream);
    // A forced route saved while it ran ends with the frequency it runs at: the
    // one before it was not stored.
    SavedFrequency = MoveFrequency;
}

// ---------------------------------------------------------------- per frame

bool TZavgCharacter::InterpreterHoldsMap() {
    return ZavgScripter->IsRunning() &&
           !ZavgSystem->MessageOptions.EventsKeepMoving;
}

// This holds back a character's own idle counting, but Update lets an active route go on counting
// all the same.
bool TZavgCharacter::Paused() const {
    return ScriptRunning || InterpreterHoldsMap();
}

void TZavgCharacter::Update() {
    if (!Active || Updated) return;
    // Set before any movement, because Passable updates the characters in the target cell, and
    // their movement may in turn lead back to this one. The flag ends such a circle.
    Updated = 1;
    // A step begun here already covers its first distance further down in the same frame.
    if (StepProgress == 0) UpdateMovement();
    // The level falls evenly to 0 as the frames run out. With level 20 and 4 frames left, the
    // count drops to 3 and the level loses 20 / 4 = 5, then 15 / 3 = 5, and so on.
    if (FlashFrames > 0) --FlashFrames;
    // A stored negative count decays like 0 does.
    FlashLevel -= FlashLevel / (std::max(FlashFrames, 0) + 1);
    // At rest the counter measures the wait for the next movement. A paused character without a
    // route does not count, but is lifted from 0 to 1, since UpdateAnimation takes 0 for a step
    // under way.
    if (StepProgress > 0)
        AdvanceStep(Jumping ? JumpDistance(MoveSpeed) : StepDistance(MoveSpeed));
    else if (RouteActive || !Paused())
        Count(MoveCounter);
    else if (MoveCounter == 0)
        MoveCounter = 1;
    UpdateAnimation();
}

void TZavgCharacter::AdvanceStep(int32_t distance) {
    StepProgress -= distance;
    // What goes beyond the tile is dropped: a jump at 24 a frame has 16 left after ten frames and
    // lands on the eleventh.
    if (StepProgress <= 0) {
        StepProgress = 0;
        Jumping = 0;
        // A forced route whose last command started this step ends only now that the character has
        // arrived. A repeating one begins again from position 0.
        if (RouteActive && RoutePosition >= MoveRoute.Count()) {
            RouteDone = 1;
            RoutePosition = 0;
            if (!MoveRoute.Repeat) CancelMoveRoute();
        }
    }
    // Kept at 0 through the whole step, so the wait for the next movement is measured from the
    // landing.
    MoveCounter = 0;
}

void TZavgCharacter::UpdateAnimation() {
    const bool stepping = MoveCounter == 0;
    switch (AnimationType) {
    // Odd patterns are the standing poses of these two types. At speed 3 a standing character is
    // held at count 7, below the idle limit of 10, and the first frame of a step raises it to the
    // step limit of 8. An even pattern goes on counting until it reaches a standing pose.
    case 0:
    case 2:
        if (Jumping) break;
        // A standing pose waits one frame short of a step's pattern time, so
        // the first frame of the next step shows the next pattern.
        if (!stepping && AnimationPattern % 2 != 0)
            AnimationCounter = StepAnimFrames(MoveSpeed) - 1;
        else
            Count(AnimationCounter);
        break;
    // These two types also count while standing, so they go on changing patterns in place at the
    // slower idle rate.
    case 1:
    case 3:
        if (!Jumping) Count(AnimationCounter);
        break;
    case 5:
        Count(AnimationCounter);
        break;
    default:
        break;
    }
    // Type 4 is handled neither here nor above, so its pattern and facing stay as they were set.
    if (AnimationType <= 3) {
        const int32_t frames = stepping ? StepAnimFrames(MoveSpeed) : IdleAnimFrames(MoveSpeed);
        if (AnimationCounter >= frames) {
            AnimationPattern = (AnimationPattern + 1) % 4;
            AnimationCounter = 0;
        }
        if (Jumping || AnimationStopped) {
            AnimationPattern = 1;
            AnimationCounter = 0;
        }
    } else if (AnimationType == 5 && AnimationCounter >= SpinFrames(MoveSpeed)) {
        // Adding 1 turns it from up to right, down, left and up again.
        Facing = static_cast<uint8_t>((Facing + 1) % 4);
        AnimationCounter = 0;
    }
}

void TZavgCharacter::UpdateFacing() {
    if (FixedFacing) return;
    constexpr uint8_t up = 0, right = 1, down = 2, left = 3;
    // A diagonal keeps a facing that is one of its parts and turns the
    // opposite of a part into that part.
    const auto keep = [this](uint8_t vertical, uint8_t horizontal) {
        if (Facing == (vertical + 2) % 4) Facing = vertical;
        if (Facing == (horizontal + 2) % 4) Facing = horizontal;
    };
    // Moving up-right, a character facing down turns up and one facing left turns right, while one
    // facing up or right stays as it is.
    switch (MoveDirection) {
    case 0:
    case 1:
    case 2:
    case 3:
        Facing = MoveDirection;
        break;
    case 4:
        keep(up, right);
        break;
    case 5:
        keep(down, right);
        break;
    case 6:
        keep(down, left);
        break;
    case 7:
        keep(up, left);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- steps

void TZavgCharacter::Move(int32_t direction) {
    if (StepProgress > 0) return;
    // Direction and facing change before the way is tested, so a blocked character still turns.
    // RunMoveCommand takes that back for routes that skip blocked steps.
    MoveDirection = static_cast<uint8_t>(direction);
    UpdateFacing();
    if (direction < 0 || direction > 7) return;
    const TStep step = StepOf(direction);
    const int32_t toX = Plus(X, step.X), toY = Plus(Y, step.Y);
    // A diagonal step needs one of its two corner ways open, vertical part first or horizontal
    // part first, and both halves of that way must be passable.
    bool possible;
    if (step.X == 0 || step.Y == 0)
        possible = Passable(X, Y, toX, toY);
    else
        possible = (Passable(X, Y, X, toY) && Passable(X, toY, toX, toY)) ||
                   (Passable(X, Y, toX, Y) && Passable(toX, Y, toX, toY));
    if (!possible) return;
    X = ZavgMap->WrapX(toX);
    Y = ZavgMap->WrapY(toY);
    StepProgress = kTile;
}

// The result numbers a side of a tile for the passage tests and is not a MoveDirection: 0 down, 1
// left, 2 right, 3 up. It is 4 when the cells are the same or differ on both axes.
int32_t TZavgCharacter::DirectionBetween(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    int64_t dx = int64_t{toX} - fromX, dy = int64_t{toY} - fromY;
    // Neighbours across the seam lie almost a whole map apart. From x 19 to x 0 on a map 20 wide,
    // the difference of -19 becomes 1, a step to the right.
    if (dx < -1) dx += ZavgMap->Width();
    if (dx > 1) dx -= ZavgMap->Width();
    if (dy < -1) dy += ZavgMap->Height();
    if (dy > 1) dy -= ZavgMap->Height();
    if ((dx != 0) == (dy != 0)) return 4;
    if (dx < 0) return 1;
    if (dx > 0) return 2;
    return dy < 0 ? 3 : 0;
}

// The tests run from the origin to the target: the map's bounds, leaving the origin cell, the
// characters in the target cell, and entering it. With kNoOrigin, as for a jump, the origin's
// tests are left out.
bool TZavgCharacter::Passable(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    TZavgMap& map = *ZavgMap;
    if (!map.InBounds(toX, toY)) return false;
    // Going through everything still does not lead off the map, since the bounds were tested
    // first.
    if (Through) return true;
    const bool hasOrigin = fromX != kNoOrigin;
    // A tile-graphic event below the party keeps the party off its side that
    // its tile does not let through.
    bool tileEvent = false;
    if (hasOrigin) {
        fromX = map.WrapX(fromX);
        fromY = map.WrapY(fromY);
        const int32_t direction = DirectionBetween(fromX, fromY, toX, toY);
        tileEvent =
            Priority == 0 && CharSetName.empty() && map.ChipSetRecord &&
            !(map.ChipSetRecord->UpperPassageOfTile(UpperTileOf(CharSetIndex)) & (1 << direction));
        if (!map.Passable(fromX, fromY, direction, Id)) return false;
    }
    toX = map.WrapX(toX);
    toY = map.WrapY(toY);
    // The count is asked again each time: an update may run an event's script.
    for (int32_t i = 0; i < map.CharacterCount(); ++i) {
        TZavgCharacter* other = map.CharacterAt(i);
        if (!other || other->X != toX || other->Y != toY) continue;
        // The other one may not have moved yet in this frame. Updating it now gives it the chance
        // to leave the cell, which is why its position is compared again.
        other->Update();
        if (other->X == toX && other->Y == toY && CollidesWith(*other, tileEvent)) return false;
    }
    // Seen from the target, the direction is reversed: a step to the right has to be let in by the
    // target's left side.
    return map.Passable(toX, toY, hasOrigin ? DirectionBetween(toX, toY, fromX, fromY) : 4, Id);
}

bool TZavgCharacter::CollidesWith(const TZavgCharacter& other, bool partyLayerToo) const {
    if (!Active || !other.Active || Flying || other.Flying || Through || other.Through)
        return false;
    // Two events, known by their positive ids, collide on any layers if either forbids
    // overlapping. Otherwise only characters of equal priority collide, and with partyLayerToo
    // also those of priority 1.
    if (Id > 0 && other.Id > 0 && (ForbidOverlap || other.ForbidOverlap)) return true;
    return other.Priority == Priority || (partyLayerToo && other.Priority == 1);
}

TPoint TZavgCharacter::FrontCell() const {
    const TStep step = StepOf(MoveDirection);
    return {ZavgMap->WrapX(Plus(X, step.X)), ZavgMap->WrapY(Plus(Y, step.Y))};
}

// False while either one is still stepping or jumping, although its X and Y already name the cell
// it is heading for.
bool TZavgCharacter::SameCellAs(const TZavgCharacter& other) const {
    return X == other.X && Y == other.Y && StepProgress == 0 && other.StepProgress == 0;
}

void TZavgCharacter::SetGraphic(const std::string& name, int32_t index) {
    // The empty name of the upper-tile graphic is cached too (with a blank
    // sheet): it counts toward the names that the next map load sweeps.
    CurrentMap->CharSetGraphic.Acquire(name);
    CharSetName = name;
    CharSetIndex = index;
}

void TZavgCharacter::SetPosition(int32_t mapId, int32_t x, int32_t y) {
    MapId = mapId;
    X = x;
    Y = y;
    // Ends a step under way, so the character is shown on the new cell at once and not sliding
    // towards it.
    StepProgress = 0;
}

void TZavgCharacter::SetFlash(int32_t red, int32_t green, int32_t blue, int32_t level,
                              int32_t frames) {
    FlashRed = red;
    FlashGreen = green;
    FlashBlue = blue;
    FlashLevel = level;
    FlashFrames = frames;
}

void TZavgCharacter::SetHidden(bool hidden) {
    Hidden = hidden ? 1 : 0;
    // Both hiding and showing bring back the setting the route commands left, so a Through set by
    // other code does not outlast this call.
    Through = RouteThrough;
}

// ---------------------------------------------------------------- directions

void TZavgCharacter::FaceToward(int32_t x, int32_t y) {
    const TZavgMap& map = *ZavgMap;
    int64_t tx = x, ty = y;
    // On a looping axis the target's nearer copy counts.
    const auto nearer = [](int64_t& target, int64_t own, int64_t size) {
        if (std::llabs(target + size - own) < std::llabs(target - own)) target += size;
        if (std::llabs(target - size - own) < std::llabs(target - own)) target -= size;
    };
    // On a looping map 20 wide, a character at x 1 takes a target at 18 as lying at -2, since 3
    // cells are fewer than 17, and so looks left.
    if (map.LoopsX()) nearer(tx, X, map.Width());
    if (map.LoopsY()) nearer(ty, Y, map.Height());
    // Equal distances count as vertical, and a target on the character's own cell turns it down.
    if (std::llabs(Y - ty) < std::llabs(X - tx))
        MoveDirection = tx < X ? 3 : 1;
    else
        MoveDirection = ty < Y ? 0 : 2;
}

// In this and the next two turns the default case serves one main direction, here right turning to
// down, and also the diagonals, which all end up as down.
void TZavgCharacter::TurnRight() {
    switch (MoveDirection) {
    case 0:
        MoveDirection = 1;
        break;
    case 2:
        MoveDirection = 3;
        break;
    case 3:
        MoveDirection = 0;
        break;
    default:
        MoveDirection = 2;
        break;
    }
}

void TZavgCharacter::TurnLeft() {
    switch (MoveDirection) {
    case 0:
        MoveDirection = 3;
        break;
    case 1:
        MoveDirection = 0;
        break;
    case 2:
        MoveDirection = 1;
        break;
    default:
        MoveDirection = 2;
        break;
    }
}

void TZavgCharacter::TurnAround() {
    switch (MoveDirection) {
    case 1:
        MoveDirection = 3;
        break;
    case 2:
        MoveDirection = 0;
        break;
    case 3:
        MoveDirection = 1;
        break;
    default:
        MoveDirection = 2;
        break;
    }
}

void TZavgCharacter::TurnRandomSide() {
    if (Random(2) != 0)
        TurnRight();
    else
        TurnLeft();
}

void TZavgCharacter::FaceRandom() {
    constexpr std::array<uint8_t, 4> kDirections = {0, 1, 3, 2};
    MoveDirection = kDirections[static_cast<size_t>(Random(4))];
}

void TZavgCharacter::FaceParty() {
    FaceToward(ZavgParty->X, ZavgParty->Y);
}

void TZavgCharacter::FaceAwayFromParty() {
    FaceParty();
    // FaceToward leaves one of the four main directions, so this gives its true opposite.
    TurnAround();
}

void TZavgCharacter::JumpTo(int32_t x, int32_t y) {
    FaceToward(x, y);
    // A jump on the spot needs no free cell and keeps the facing. Any other jump sets the facing
    // even when it is fixed, and does so before the landing cell is tested.
    if (x != X || y != Y) {
        Facing = MoveDirection;
        if (!Passable(kNoOrigin, 0, x, y)) return;
    }
    // On a looping map 20 wide, a jump from x 19 to 21 lands on 1, and its start becomes 1 + 19 -
    // 21 = -1. The drawn path is then two cells long and does not cross the whole map.
    const int32_t landX = ZavgMap->WrapX(x), landY = ZavgMap->WrapY(y);
    // The origin in the landing cell's frame, which may lie across the seam.
    JumpStartX = static_cast<int32_t>(int64_t{landX} + X - x);
    JumpStartY = static_cast<int32_t>(int64_t{landY} + Y - y);
    Jumping = 1;
    StepProgress = kTile;
    X = landX;
    Y = landY;
}

// ---------------------------------------------------------------- screen position

int32_t TZavgCharacter::ScreenX() const {
    const TZavgMap& map = *ZavgMap;
    const int64_t b = StepProgress, view = map.ViewX / 16;
    int64_t x;
    if (b == 0) {
        // The result is the middle of the 16-pixel cell, while ScreenY gives its bottom edge. Draw
        // and DrawCharSet place the picture from that point.
        x = int64_t{X} * 16 - view + 8;
    } else if (Jumping) {
        // Blends the start and landing cells by the progress left. Halfway from cell 3 to cell 5,
        // (128 * 5 + 128 * 3) / 16 = 64 pixels, which is cell 4.
        x = ((kTile - b) * X + b * JumpStartX) / 16 - view + 8;
    } else {
        x = int64_t{X} * 16 - view + 8;
        // One side rounds up and the other down, so both lean to the left by the same rule. With 8
        // units left, a step to the right is drawn 1 pixel short of its cell and a step to the
        // left exactly on it.
        if (MoveDirection == 1 || MoveDirection == 4 || MoveDirection == 5) x -= (b + 15) / 16;
        if (MoveDirection == 3 || MoveDirection == 6 || MoveDirection == 7) x += b / 16;
    }
    if (map.LoopsX()) {
        const int64_t width = int64_t{map.Width()} * 16;
        // The range is wider than one period, so a character half over either edge stays where it
        // is and does not flip to the other side.
        x = IntoRange(x, -8, width + 7, width);
    }
    return static_cast<int32_t>(x);
}

int32_t TZavgCharacter::ScreenY() const {
    const TZavgMap& map = *ZavgMap;
    const int64_t b = StepProgress, view = map.ViewY / 16;
    int64_t y;
    if (b == 0) {
        y = int64_t{Y} * 16 - view + 16;
    } else if (Jumping) {
        y = ((kTile - b) * Y + b * JumpStartY) / 16 - view + 16;
    } else {
        y = int64_t{Y} * 16 - view + 16;
        if (MoveDirection == 0 || MoveDirection == 4 || MoveDirection == 7) y += b / 16;
        if (MoveDirection == 2 || MoveDirection == 5 || MoveDirection == 6) y -= (b + 15) / 16;
    }
    if (map.LoopsY()) {
        const int64_t height = int64_t{map.Height()} * 16;
        y = IntoRange(y, 0, height - 1, height);
    }
    return static_cast<int32_t>(y);
}

int32_t TZavgCharacter::JumpHeight() const {
    if (!Jumping) return 0;
    // The height follows a parabola over the progress left: 0 at 256, 16 - 64 * 64 / 1024 = 12 at
    // 64, and the peak of 16 at 128.
    const int64_t a = std::llabs(int64_t{StepProgress} - 128);
    return static_cast<int32_t>(16 - a * a / 1024);
}

bool TZavgCharacter::IsOnScreen() const {
    const int32_t x = ScreenX(), y = ScreenY();
    // This is an area of 320 by 240 pixels with a margin of 32 on each side, so characters partly
    // in view count as on screen.
    return x >= -32 && x <= 352 && y >= -32 && y <= 272;
}

// ---------------------------------------------------------------- terrain

int32_t TZavgCharacter::TerrainId() const {
    const TZavChipSetItem* chipSet = ZavgMap->ChipSetRecord;
    return chipSet ? chipSet->TerrainOfTile(ZavgMap->LowerTileAt(X, Y)) : 0;
}

uint8_t TZavgCharacter::TerrainDisplayMode() const {
    // The terrain affects only characters of priority 1 that are on the ground; in the air or on
    // another layer the mode is 0.
    if (Jumping || Flying || Priority != 1) return 0;
    return DbGround->ById(TerrainId()).CharacterDisplay;
}

// ---------------------------------------------------------------- drawing

void TZavgCharacter::Draw() {
    if (!Active) return;
    const int32_t x = ScreenX() + ZavgScreen->ShakeOffsetX;
    const int32_t y = ScreenY() - JumpHeight() + ZavgScreen->ShakeOffsetY;
    if (!CharSetName.empty()) {
        DrawCharSet(x, y);
        return;
    }
    TZavChipSetGraphic& chips = CurrentMap->ChipSetGraphic;
    chips.SetTranslucency(Transparency);
    // Moves from the bottom middle of the cell to the top left corner of the 16-pixel tile.
    chips.DrawCell(*OrvaneDraw->Board, x - 8, y - 16, 16, UpperTileOf(CharSetIndex),
                   ZavgSystem->FrameCounter);
    // The chipset graphic is shared through the current map, so this character's transparency must
    // not carry over to what is drawn from it next.
    chips.SetTranslucency(0);
}

void TZavgCharacter::DrawCharSet(int32_t x, int32_t y) {
    TZavCharSetGraphic& cache = CurrentMap->CharSetGraphic;
    int position = cache.IndexOf(CharSetName);
    // A sheet that is not in the cache at the moment is fetched again here.
    if (position < 0) position = cache.Acquire(CharSetName);
    TOrvaneSheet& sheet = cache.SheetAt(position);
    // Characters with the same graphic share one sheet, so flash, tone and transparency are set
    // anew before each drawing.
    sheet.Tone1.SetFlash(FlashRed, FlashGreen, FlashBlue, static_cast<int>(Round(FlashLevel)),
                         true);
    ZavgScreen->ApplyToneAndFlash(sheet.Tone2, ZavgScreen->TintRed(), ZavgScreen->TintGreen(),
                                  ZavgScreen->TintBlue(), ZavgScreen->TintGray());
    cache.Translucency = Transparency;
    const uint8_t mode = TerrainDisplayMode();
    TOrvaneBoard& board = *OrvaneDraw->Board;
    const auto drawAt = [&](int32_t atX, int32_t atY) {
        cache.Draw(board, atX, atY, position, CharSetIndex, Facing, AnimationPattern, mode);
    };
    drawAt(x, y);
    // On a small looping map a character by the seam shows on both sides.
    const TZavgMap& map = *ZavgMap;
    const int32_t width = map.Width() * 16, height = map.Height() * 16;
    // Up to 21 cells, or 336 pixels, both sides of the seam can be in view at once on a screen 320
    // wide. For the height the limit is 16 cells, or 256 pixels, against 240.
    const bool copyX = map.LoopsX() && map.Width() <= 21;
    const bool copyY = map.LoopsY() && map.Height() <= 16;
    if (copyX) drawAt(x + width, y);
    if (copyX && copyY) drawAt(x + width, y + height);
    if (copyY) drawAt(x, y + height);
}

// ---------------------------------------------------------------- move routes

void TZavgCharacter::StartMoveRoute(std::span<const uint8_t> packed, int32_t frequency, bool repeat,
                                    bool skipIfBlocked) {
    // When a new route replaces a running one, MoveFrequency already holds the old route's value,
    // so the frequency saved by the first route is kept.
    if (!RouteActive) SavedFrequency = MoveFrequency;
    ScriptRunning = 0;
    RoutePosition = 0;
    RouteActive = 1;
    RouteDone = 0;
    // The first command runs at once.
    MoveCounter = 65535;
    MoveFrequency = frequency;
    if (frequency != SavedFrequency) MoveInterval = MoveIntervalTable(frequency);
    MoveRoute.Repeat = repeat ? 1 : 0;
    MoveRoute.Skippable = skipIfBlocked ? 1 : 0;
    MoveRoute.SetPacked(packed);
    // RunMoveRoute returns at once for an empty route and would leave RouteActive set for good.
    if (MoveRoute.Count() == 0) CancelMoveRoute();
}

void TZavgCharacter::CancelMoveRoute() {
    // Without an active route SavedFrequency may be out of date or 0, so a call at any other time
    // leaves the frequency alone.
    if (RouteActive) {
        MoveFrequency = SavedFrequency;
        MoveInterval = MoveIntervalTable(SavedFrequency);
    }
    RouteActive = 0;
    RouteDone = 0;
}

// Runs commands until one starts a step, a wait is due, a step is blocked or a whole round is
// done, so changes such as speed or graphic can all happen in one frame. The position belongs to
// the caller and is moved on in place.
void TZavgCharacter::RunMoveRoute(const TZavMoveRoute& route, int32_t& position, bool forced) {
    if ((forced && !RouteActive) || route.Count() == 0) return;
    // A stored position before the start begins the route again.
    if (position < 0) position = 0;
    const int32_t start = position;
    bool restarted = false;
    for (;;) {
        // Tested before each command. After a turn the counter is 0 and normally ends the frame
        // here, but at frequency 8 the interval is 0 too and the next command follows at once.
        if (StepProgress > 0 || MoveCounter < MoveInterval) return;
        // A forced route gets here when its last command needed no step. One that ends in a step
        // is closed by AdvanceStep on landing.
        if (position >= route.Count()) {
            if (forced) RouteDone = 1;
            if (!route.Repeat) {
                if (forced) CancelMoveRoute();
                return;
            }
            position = 0;
            // It already ran from its start in this frame. A stored position
            // inside a jump is passed over by the jump, so a second restart
            // ends the frame too.
            if (start == 0 || restarted) return;
            restarted = true;
        }
        const int32_t command = position;
        if (!RunMoveCommand(route, position)) return;
        // A blocked step is tried again next frame; a whole round is enough.
        if (position == command || position == start) return;
    }
}

void TZavgCharacter::Turn(int32_t code) {
    switch (code) {
    case mcFaceUp:
    case mcFaceRight:
    case mcFaceDown:
    case mcFaceLeft:
        // The four codes must stay consecutive and in the order of the direction numbers: up,
        // right, down, left.
        MoveDirection = static_cast<uint8_t>(code - mcFaceUp);
        break;
    case mcTurnRight:
        TurnRight();
        break;
    case mcTurnLeft:
        TurnLeft();
        break;
    case mcTurnAround:
        TurnAround();
        break;
    case mcTurnRandomSide:
        TurnRandomSide();
        break;
    case mcFaceRandom:
        FaceRandom();
        break;
    case mcFaceParty:
        FaceParty();
        break;
    case mcFaceAwayFromParty:
        FaceAwayFromParty();
        break;
    default:
        break;
    }
}

void TZavgCharacter::AimMove(int32_t code) {
    switch (code) {
    case mcMoveRandom:
        FaceRandom();
        break;
    case mcMoveTowardParty:
        FaceParty();
        break;
    case mcMoveAwayFromParty:
        FaceAwayFromParty();
        break;
    case mcMoveForward:
        break;
    default:
        // The remaining move codes serve as direction numbers themselves, so their values must
        // match those of MoveDirection.
        MoveDirection = static_cast<uint8_t>(code);
        break;
    }
}

bool TZavgCharacter::RunMoveCommand(const TZavMoveRoute& route, int32_t& position) {
    const TZavMoveRouteItem& command = route.Command(position);
    const int32_t code = command.Code;
    const uint8_t direction = MoveDirection, facing = Facing;
    if (code >= mcMoveUp && code <= mcMoveForward) {
        AimMove(code);
        Move(MoveDirection);
        const bool started = StepProgress > 0;
        // Without Skippable a blocked step keeps its position, which RunMoveRoute takes as the
        // sign to stop and try again next frame.
        if (started || route.Skippable) ++position;
        // A step that is passed over leaves no trace, so the turn made for it is undone.
        if (!started && route.Skippable) {
            MoveDirection = direction;
            Facing = facing;
        }
        // Moving forward never turns the character.
        if (code == mcMoveForward) Facing = facing;
        MoveInterval = MoveIntervalTable(MoveFrequency);
        return true;
    }
    if (code >= mcFaceUp && code <= mcFaceAwayFromParty) {
        // Turns start from where the character looks, which may differ from its last movement, and
        // the result is written back even when the facing is fixed.
        MoveDirection = Facing;
        Turn(code);
        Facing = MoveDirection;
        ++position;
        // A turn waits half as long as a step: at frequency 3 that is 64 / 2 = 32 frames, and a
        // pause at the same frequency takes 32 + 20 = 52.
        MoveInterval = MoveIntervalTable(MoveFrequency) / 2;
        MoveCounter = 0;
        return true;
    }
    switch (code) {
    case mcPause:
        ++position;
        MoveInterval = MoveIntervalTable(MoveFrequency) / 2 + 20;
        MoveCounter = 0;
        return true;
    case mcBeginJump:
        return RunJump(route, position, direction, facing);
    case mcFixFacing:
        FixedFacing = 1;
        break;
    case mcReleaseFacing:
        // Types 2, 3 and 4 keep their facing fixed whatever the route asks.
        if (AnimationType != 2 && AnimationType != 3 && AnimationType != 4) FixedFacing = 0;
        break;
    case mcSpeedUp:
        // The limits here and in the next three cases keep speed within 1 to 6 and frequency
        // within 1 to 8, the sizes of their tables.
        if (MoveSpeed < 6) ++MoveSpeed;
        break;
    case mcSpeedDown:
        if (MoveSpeed > 1) --MoveSpeed;
        break;
    case mcFrequencyUp:
        if (MoveFrequency < 8) ++MoveFrequency;
        break;
    case mcFrequencyDown:
        if (MoveFrequency > 1) --MoveFrequency;
        break;
    case mcSwitchOn:
    case mcSwitchOff:
        ZavgSystem->SetSwitch(command.SwitchId, code == mcSwitchOn);
        // The position moves on before the pages are refreshed, because the refresh may put this
        // route back to 0. Moving on afterwards would skip the first command of the restarted
        // route.
        ++position;
        ZavgMap->Events.RefreshPages();
        // The event's page changed and started its route again.
        return position != 0;
    case mcChangeGraphic:
        SetGraphic(command.GraphicName, command.GraphicIndex);
        break;
    case mcPlaySound: {
        TZavSound sound;
        sound.FileName = command.SoundName;
        sound.Volume = command.Volume;
        sound.Tempo = command.Tempo;
        sound.Balance = command.Balance;
        ZavgSystem->PlaySound(sound);
        break;
    }
    case mcThroughOn:
        // The setting is kept twice so that SetHidden can restore Through from it.
        RouteThrough = 1;
        Through = 1;
        break;
    case mcThroughOff:
        RouteThrough = 0;
        Through = 0;
        break;
    case mcStopAnimation:
        AnimationStopped = 1;
        break;
    case mcResumeAnimation:
        AnimationStopped = 0;
        break;
    case mcTransparencyUp:
        if (Transparency < 7) ++Transparency;
        break;
    case mcTransparencyDown:
        if (Transparency > 0) --Transparency;
        break;
    default: // mcEndJump outside a jump, and unknown codes
        break;
    }
    ++position;
    return true;
}

// Adds up the moves as far as mcEndJump and makes them one jump: right, right and up from cell 5,
// 5 lands on 7, 4. Turns only aim the mcMoveForward commands after them, and other commands in
// between have no effect.
bool TZavgCharacter::RunJump(const TZavMoveRoute& route, int32_t& position, uint8_t direction,
                             uint8_t facing) {
    const int32_t begin = position++;
    int32_t x = X, y = Y;
    for (;;) {
        // Without an end command there is no jump; the position is left at the end of the route
        // and the frame stops here.
        if (position >= route.Count()) return false;
        const int32_t code = route.Command(position++).Code;
        if (code == mcEndJump) break;
        if (code >= mcMoveUp && code <= mcMoveForward) {
            // Moves towards or away from the party are aimed from the cell the character stands
            // on, not from the sum so far.
            AimMove(code);
            const TStep step = StepOf(MoveDirection);
            x = Plus(x, step.X);
            y = Plus(y, step.Y);
        } else if (code >= mcFaceUp && code <= mcFaceAwayFromParty) {
            Turn(code);
        }
    }
    MoveInterval = MoveIntervalTable(MoveFrequency);
    JumpTo(x, y);
    // JumpTo sets this only when the landing cell was free.
    if (Jumping) return true;
    if (route.Skippable) {
        MoveDirection = direction;
        Facing = facing;
    } else {
        // Back at the begin command, the whole jump is tried again next frame, as a blocked step
        // is.
        position = begin;
    }
    return true;
}
