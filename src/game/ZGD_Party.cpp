/*
 * Drives the party's character on the field. Update advances the character, completes boarding and
 * leaving, brings the ridden vehicle along and moves the camera pan; UpdateMovement settles what
 * happens next, in order of precedence: airship altitude, route, encounter, menu, touched events,
 * and last the keys. Steps go through Move, which applies floor damage, and AdvanceStep, which
 * scrolls the view and touches the cell reached. Wishes are kept as flags such as EncounterPending
 * and MenuRequested until UpdateMovement can serve them. RiddenVehicle names the vehicle from the
 * start of boarding, while InVehicle tells that the party is riding it, so the two differ during
 * the boarding step.
 */
#include "ZGD_Party.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "MultiInput.h"
#include "RunTime.h"
#include "ZD_ChipSet.h"
#include "ZD_Ground.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"
#include "ZD_MonGroup.h"
#include "ZD_System.h"
#include "ZGD_CmnEvent.h"
#include "ZGD_Event.h"
#include "ZGD_Map.h"
#include "ZGD_Panorama.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Screen.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"

TSingleton<TZavgParty> ZavgParty;

namespace {

// Clockwise from up. The passage tables below are indexed by these values, and MoveDirection
// continues them with the diagonals: 4 up-right, 5 down-right, 6 down-left, 7 up-left.
enum : uint8_t { kUp = 0, kRight = 1, kDown = 2, kLeft = 3 };
// RiddenVehicle is stored with these values. The airship has to stay the highest, because Move
// tests for "below kAirship" to cover walking, boat and ship together.
enum : int32_t { kNoVehicle = 0, kBoat = 1, kShip = 2, kAirship = 3 };
enum : uint8_t { kTriggerActionKey = 0, kTriggerPartyTouch = 1, kTriggerEventTouch = 2 };

// The airship rises and descends from 256 by 8 a frame.
constexpr int32_t kAltitude = 256;
// 256 / 8 makes a rise or a descent last 32 frames.
constexpr int32_t kAltitudeStep = 8;
// The search in front reaches across at most three counters.
constexpr int kFrontCells = 4;

// The step flash of a damage floor.
constexpr int32_t kDamageFlashRed = 31, kDamageFlashGreen = 10, kDamageFlashBlue = 6;
constexpr int32_t kDamageFlashLevel = 20, kDamageFlashFrames = 10;

// The passage bit of a step in a facing: the side it leaves by, and the side
// of the next cell it enters by.
uint8_t LeavingBit(uint8_t facing) {
    // Bit 0 is the down side, 1 left, 2 right, 3 up. A step to the right leaves its cell by bit 2
    // and enters the next one by that cell's left side, bit 1 in the table of EnteringBit.
    constexpr uint8_t bits[4] = {3, 2, 0, 1};
    return bits[facing % 4];
}
uint8_t EnteringBit(uint8_t facing) {
    constexpr uint8_t bits[4] = {0, 1, 3, 2};
    return bits[facing % 4];
}

// The four-way input direction as a MoveDirection.
int32_t MoveOfInput(int direction) {
    // The input counts like a numeric keypad. Any other value, 0 for no key included, gives -1,
    // and UpdateMovement then makes no step.
    switch (direction) {
    case 2: return kDown;
    case 4: return kLeft;
    case 6: return kRight;
    case 8: return kUp;
    default: return -1;
    }
}

int32_t MemberCount() {
    return ZavgPartyInfo->MemberCount();
}
TZavgPlayerItem* Member(int32_t index) {
    return ZavgPartyInfo->Member(index);
}

bool InterpreterRunning() {
    return ZavgScripter->IsRunning();
}

// A start is pending: an auto-start common event is ready or a map event asked.
bool StartPending() {
    // While this holds, UpdateMovement returns before it reads the keys, so the party cannot walk
    // away ahead of an event that is about to start.
    const TZavgCommonEvent& common = *ZavgCommonEvent;
    for (int32_t i = 0; i < common.Count(); ++i)
        if (common.ByIndex(i).AutoStartReady()) return true;
    const TZavgEvent& events = ZavgMap->Events;
    for (int32_t i = 0; i < events.Count(); ++i)
        if (events.ByIndex(i).StartRequested) return true;
    return false;
}

// Holding Ctrl in a test play lets the party walk through obstacles and keeps random encounters
// from being counted.
bool TestPlayCtrl() {
    return SceneLink().TestPlay() && (MultiInput->Held & ibCtrl);
}

// An active event with a page stands on the cell, on the party's layer when asked.
bool EventStandsOn(int32_t x, int32_t y, bool partyLayerOnly) {
    // Leaving a boat asks for the party's layer alone, since events on other layers can share a
    // cell with the party; landing the airship asks for every layer.
    const TZavgEvent& events = ZavgMap->Events;
    for (int32_t i = 0; i < events.Count(); ++i) {
        const TZavgEventItem& event = events.ByIndex(i);
        if (event.Active && event.Page && event.X == x && event.Y == y &&
            (!partyLayerOnly || event.Priority == 1))
            return true;
    }
    return false;
}

// Brings an offset on a looping axis into -size x 128 .. size x 128 - 1.
int64_t NearestOnLoop(int64_t offset, int32_t tiles, bool loops) {
    // A size of zero or less has to return here, or the loops below would never end.
    if (!loops || tiles <= 0) return offset;
    // On a looping map 20 tiles wide the size is 5120, so an offset of 4864 becomes -256: the
    // party is one tile to the left across the seam, not 19 tiles to the right.
    const int64_t size = int64_t{tiles} * TZavgCharacter::kTile;
    while (offset < -size / 2) offset += size;
    while (offset >= size / 2) offset -= size;
    return offset;
}

// Null for no vehicle and for a value outside the three kinds, so callers test the result before
// using it.
TZavgShip* VehicleOfKind(int32_t kind) {
    switch (kind) {
    case kBoat: return ZavgBoat;
    case kShip: return ZavgShip;
    case kAirship: return ZavgAirship;
    default: return nullptr;
    }
}

} // namespace

TZavgParty::TZavgParty(int32_t id) : TZavgCharacter(id) {
    Reset();
}

// ---------------------------------------------------------------- stored form

void TZavgParty::Describe(TCatalogFields& fields) {
    // Each default repeats the member's initial value in the class, and the two have to stay
    // equal. The numbers identify the stored fields, so changing one would keep older saves from
    // being read correctly.
    TZavgCharacter::Describe(fields);
    fields.Bool(101, "Boarding", Boarding, 0);
    fields.Bool(102, "InVehicle", InVehicle, 0);
    fields.Int(103, "RiddenVehicle", RiddenVehicle, 0);
    fields.Bool(104, "Leaving", Leaving, 0);
    fields.Int(105, "SpeedBeforeVehicle", SpeedBeforeVehicle, 4);
    fields.Bool(108, "MenuRequested", MenuRequested, 0);
    fields.Bool(111, "CameraFollows", CameraFollows, 1);
    fields.Int(112, "CameraOffsetX", CameraOffsetX, kCameraOffsetX);
    fields.Int(113, "CameraOffsetY", CameraOffsetY, kCameraOffsetY);
    fields.Int(114, "PanTargetX", PanTargetX, kCameraOffsetX);
    fields.Int(115, "PanTargetY", PanTargetY, kCameraOffsetY);
    fields.Int(121, "PanSpeed", PanSpeed, 16);
    fields.Int(124, "EncounterCounter", EncounterCounter, 0);
    fields.Bool(125, "EncounterPending", EncounterPending, 0);
    fields.Int(131, "MapStamp", MapStamp, 0);
    fields.Int(132, "DataBaseStamp", DataBaseStamp, 0);
}

void TZavgParty::Reset() {
    TZavgCharacter::Reset();
    // After the base class's reset, which would otherwise put its own speed back.
    MoveSpeed = 4;
}

void TZavgParty::LoadFromStream(TByteReader& stream) {
    TZavgCharacter::LoadFromStream(stream);
    ZavgMap->SetUpMap(true);
}

void TZavgParty::SaveToStream(TByteWriter& stream) {
    // Both stamps are among the fields of Describe, so they are taken before writing; set
    // afterwards, the save would carry the counts of an earlier one.
    MapStamp = CurrentMap->SaveCount;
    DataBaseStamp = DbSystem->SaveCount;
    TZavgCharacter::SaveToStream(stream);
}

// ---------------------------------------------------------------- passage

bool TZavgParty::CollidesWith(const TZavgCharacter& other, bool partyLayerToo) const {
    // Compared by address, as there is one airship object. Because it never blocks, the party can
    // walk onto its cell, which is where BoardOrLeave expects the party for boarding.
    if (&other == static_cast<const TZavgCharacter*>(ZavgAirship)) return false;
    return TZavgCharacter::CollidesWith(other, partyLayerToo);
}

bool TZavgParty::Passable(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    // InVehicle is still 0 during the boarding step, so that step goes by the walking rules. If no
    // vehicle belongs to RiddenVehicle, a riding party cannot move at all.
    if (!InVehicle) return TZavgCharacter::Passable(fromX, fromY, toX, toY);
    TZavgShip* vehicle = Ridden();
    return vehicle && vehicle->Passable(fromX, fromY, toX, toY);
}

TZavgShip* TZavgParty::Ridden() const {
    return VehicleOfKind(RiddenVehicle);
}

void TZavgParty::Move(int32_t direction) {
    // A call in the middle of a step ends here; otherwise the test below would see the old step's
    // progress and charge the floor damage again.
    if (StepProgress > 0) return;
    TZavgCharacter::Move(direction);
    // Progress above 0 means the step has really begun, so a blocked move costs nothing. Boat and
    // ship riders feel the floor like walkers; the airship's do not.
    if (StepProgress > 0 && RiddenVehicle < kAirship) TerrainDamage();
}

void TZavgParty::TerrainDamage() {
    // A negative value heals: -5 gives each member 5 HP. The flash belongs to damage alone and
    // shows even when every member is exempt from it.
    const int32_t damage = DbGround->ById(TerrainId()).Damage;
    if (damage > 0) {
        for (int32_t i = 0; i < MemberCount(); ++i) {
            TZavgPlayerItem* member = Member(i);
            if (member && !member->NoTerrainDamage()) member->LoseHP(damage, false);
        }
        ZavgScreen->SetFlash(kDamageFlashRed, kDamageFlashGreen, kDamageFlashBlue,
                             kDamageFlashLevel, kDamageFlashFrames);
    } else if (damage < 0) {
        for (int32_t i = 0; i < MemberCount(); ++i)
            if (TZavgPlayerItem* member = Member(i)) member->GainHP(-damage);
    }
}

// ---------------------------------------------------------------- the camera

void TZavgParty::AdvanceStep(int32_t distance) {
    // The base class moves the step on first, so StepProgress at 0 below means the cell has been
    // reached. During a move route no cell is touched.
    TZavgCharacter::AdvanceStep(distance);
    if (CameraFollows) FollowStep(distance);
    if (!RouteActive && StepProgress == 0) {
        CheckTouchHere(kTriggerPartyTouch, false);
        CheckTouchHere(kTriggerEventTouch, false);
    }
}

void TZavgParty::FollowStep(int32_t distance) {
    TZavgMap& map = *ZavgMap;
    // How far the view lags behind the party's wanted place on the screen; positive means it has
    // to go right. With the party in column 10, the view at 0 and the offset 2304, it is 2560 -
    // 2304 = 256, one tile.
    const int64_t h = NearestOnLoop(int64_t{X} * kTile - map.ViewX - CameraOffsetX, map.Width(),
                                    map.LoopsX());
    const int64_t v = NearestOnLoop(int64_t{Y} * kTile - map.ViewY - CameraOffsetY, map.Height(),
                                    map.LoopsY());
    // A diagonal sets two of the four flags, so both axes scroll in the same step.
    const uint8_t d = MoveDirection;
    const bool up = d == 0 || d == 4 || d == 7, down = d == 2 || d == 5 || d == 6;
    const bool right = d == 1 || d == 4 || d == 5, left = d == 3 || d == 6 || d == 7;
    // The view moves on an axis only if that brings the party nearer to its place. In column 5 of
    // a map that does not loop, with the view at the left edge, h is -1024, so steps to the right
    // leave the view alone until the party has passed its usual column.
    if (up && v < 0) map.ScrollUp(distance);
    if (right && h > 0) map.ScrollRight(distance);
    if (down && v > 0) map.ScrollDown(distance);
    if (left && h < 0) map.ScrollLeft(distance);
}

void TZavgParty::StartPan(int32_t direction, int32_t distance, int32_t speed) {
    // Computed in 64 bits and clamped, so that a huge distance from an event command cannot
    // overflow.
    const int32_t by = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{kTile} * distance, INT32_MIN / 2, INT32_MAX / 2));
    const auto add = [](int32_t& target, int64_t delta) {
        target = static_cast<int32_t>(std::clamp<int64_t>(target + delta, INT32_MIN, INT32_MAX));
    };
    // The offset is the party minus the view, so a view going up or left raises it, and one going
    // down or right lowers it. Two tiles to the right at speed 4 take PanTargetX from 2304 to
    // 1792, which at 32 a frame needs 16 frames. The change is added to the target, not to the
    // current offset, so successive pans add up.
    switch (direction) {
    case 0: add(PanTargetY, by); break;
    case 1: add(PanTargetX, -int64_t{by}); break;
    case 2: add(PanTargetY, -int64_t{by}); break;
    case 3: add(PanTargetX, by); break;
    default: break;
    }
    PanSpeed = PanSpeedTable[static_cast<size_t>(std::clamp(speed, 1, 6) - 1)];
}

void TZavgParty::ReturnPan(int32_t speed) {
    // Back to the standard place on the screen, even if SetCameraOffsetX or SetCameraOffsetY had
    // set another one.
    PanTargetX = kCameraOffsetX;
    PanTargetY = kCameraOffsetY;
    PanSpeed = PanSpeedTable[static_cast<size_t>(std::clamp(speed, 1, 6) - 1)];
}

int32_t TZavgParty::PanFrames() const {
    // Also keeps the division below from dividing by zero.
    if (PanSpeed <= 0) return 0;
    const auto frames = [this](int32_t target, int32_t offset) {
        const int64_t distance = std::llabs(int64_t{target} - offset);
        // Rounded up, because the last frame may cover less than a full one: a distance of 100 at
        // speed 16 needs 7 frames.
        return (distance + PanSpeed - 1) / PanSpeed;
    };
    // Both axes pan at the same time, so the longer one decides.
    return static_cast<int32_t>(std::min<int64_t>(
        std::max(frames(PanTargetX, CameraOffsetX), frames(PanTargetY, CameraOffsetY)), INT32_MAX));
}

void TZavgParty::SetCameraOffsetX(int32_t offset) {
    // The target is set along with the offset; left behind, it would make Update pan the view back
    // to it.
    CameraOffsetX = offset;
    PanTargetX = offset;
}

void TZavgParty::SetCameraOffsetY(int32_t offset) {
    CameraOffsetY = offset;
    PanTargetY = offset;
}

// ---------------------------------------------------------------- per frame

void TZavgParty::Update() {
    if (!Active || Updated) return;
    TZavgCharacter::Update();
    // The party has finished stepping onto the boat or ship and now counts as riding. This comes
    // before the ParkAt call, so the vehicle is placed by the party in this same frame.
    if (Boarding && StepProgress == 0) {
        Boarding = 0;
        InVehicle = 1;
        Facing = kLeft;
        if (TZavgShip* vehicle = Ridden()) MoveSpeed = vehicle->MoveSpeed;
    }
    if (Leaving && StepProgress == 0) Leaving = 0;
    if (InVehicle)
        if (TZavgShip* vehicle = Ridden()) vehicle->ParkAt(*this);
    // The pan: the offset follows the view only as far as the view moves.
    TZavgMap& map = *ZavgMap;
    // A negative speed from a save counts as standing still rather than panning the wrong way.
    const int32_t speed = std::max(PanSpeed, 0);
    if (PanTargetX < CameraOffsetX) {
        // The last move is cut to the distance left, so the offset lands exactly on the target:
        // with 20 to go at speed 16 it moves 16, then 4.
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(speed, int64_t{CameraOffsetX} - PanTargetX));
        // When the map refuses the scroll, the offset stays and the pan remains unfinished, so
        // PanFrames does not count down either.
        if (map.ScrollRight(n)) CameraOffsetX -= n;
    } else if (CameraOffsetX < PanTargetX) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(speed, int64_t{PanTargetX} - CameraOffsetX));
        if (map.ScrollLeft(n)) CameraOffsetX += n;
    }
    if (PanTargetY < CameraOffsetY) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(speed, int64_t{CameraOffsetY} - PanTargetY));
        if (map.ScrollDown(n)) CameraOffsetY -= n;
    } else if (CameraOffsetY < PanTargetY) {
        const int32_t n = static_cast<int32_t>(std::min<int64_t>(speed, int64_t{PanTargetY} - CameraOffsetY));
        if (map.ScrollUp(n)) CameraOffsetY += n;
    }
    // The key is merely noted, since it may be pressed in the middle of a step. UpdateMovement
    // opens the menu later, or drops the wish if the interpreter is running or an encounter is due
    // by then.
    if ((MultiInput->Pressed & ibCancel) && ZavgSystem->AllowMenu && !SceneLink().IsShown() &&
        !InterpreterRunning())
        MenuRequested = 1;
}

void TZavgParty::UpdateMovement() {
    // While the airship rises or comes down, nothing else happens: no route, no menu, no keys.
    if (UpdateAirshipAltitude()) return;
    RunMoveRoute(MoveRoute, RoutePosition, true);
    if (InterpreterRunning()) {
        MenuRequested = 0;
        return;
    }
    if (ScriptRunning || RouteActive || SceneLink().IsShown()) return;
    if (EncounterPending) {
        MenuRequested = 0;
        StartEncounter();
        // StartEncounter may find no fitting troop. Then no battle has been requested and the
        // frame goes on as usual.
        if (ZavgSystem->SceneRequest == snBattle) return;
    }
    if (MenuRequested) {
        MenuRequested = 0;
        ZavgSystem->SceneRequest = snMenu;
        ResetAnimation();
        ZavgSystem->PlaySound(ZavgSystem->DecisionSound());
        return;
    }
    // Catches an event that has moved onto the party's cell while the party stood still.
    CheckTouchHere(kTriggerEventTouch, false);
    if (StartPending()) return;

    const TMultiInput& input = *MultiInput;
    // Through is widened for this one Move and set back right after it, so the Ctrl key of a test
    // play leaves no lasting mark on the character.
    Through = RouteThrough || TestPlayCtrl() ? 1 : 0;
    const int32_t direction = MoveOfInput(input.Direction);
    if (direction >= 0) Move(direction);
    Through = RouteThrough;
    // A step has begun: it is counted once here, conditions take effect, and the decision key is
    // left unread for this frame.
    if (StepProgress > 0) {
        ZavgPartyInfo->CountStep();
        for (int32_t i = 0; i < MemberCount(); ++i)
            if (TZavgPlayerItem* member = Member(i)) member->StepConditionEffects();
        CheckEncounter();
        return;
    }
    // A direction is held but no step came of it, so the party is pushing against something; an
    // event in front may start by that touch.
    if (input.Direction != 0) {
        CheckTouchFront(kTriggerPartyTouch, false);
        CheckTouchFront(kTriggerEventTouch, false);
    }
    // Vehicles come first: when boarding, leaving or landing uses up the key press, no event gets
    // it.
    if ((input.Pressed & ibDecision) && !BoardOrLeave()) {
        CheckTouchFront(kTriggerPartyTouch, true);
        CheckTouchFront(kTriggerEventTouch, true);
        CheckTouchHere(kTriggerActionKey, true);
        CheckTouchFront(kTriggerActionKey, true);
    }
}

void TZavgParty::Draw() {
    if (InVehicle || Hidden) return;
    TZavgCharacter::Draw();
}

void TZavgParty::SetGraphic(const std::string& name, int32_t index) {
    if (TZavgShip* vehicle = Ridden()) {
        // The qualified call sets the graphic as a plain character's, past any override in the
        // vehicle's class.
        vehicle->TZavgCharacter::SetGraphic(name, index);
        return;
    }
    TZavgCharacter::SetGraphic(name, index);
}

void TZavgParty::RefreshGraphic() {
    // Writes the party's own graphic even while riding, unlike SetGraphic. SetPosition ends with
    // this call, so a graphic that SetGraphic gave the walking party lasts until the next change
    // of position.
    const TZavgPlayerItem* leader = MemberCount() > 0 ? Member(0) : nullptr;
    if (!leader) {
        CharSetName.clear();
        CharSetIndex = 0;
        Transparency = 0;
        return;
    }
    CharSetName = leader->CharSetName();
    CurrentMap->CharSetGraphic.Acquire(CharSetName);
    CharSetIndex = leader->CharSetIndex();
    Transparency = leader->CharSetTransparency();
}

void TZavgParty::ResetAnimation() {
    AnimationPattern = 1;
    AnimationCounter = 0;
}

// ---------------------------------------------------------------- touches

bool TZavgParty::CheckTouchHere(uint8_t trigger, bool actionKey) {
    if (RiddenVehicle == kAirship) return false;
    bool started = false;
    const TZavgEvent& events = ZavgMap->Events;
    for (int32_t i = 0; i < events.Count(); ++i) {
        TZavgEventItem& event = events.ByIndex(i);
        // Events on the party's own layer are left to CheckTouchFront, so the two searches never
        // start the same event.
        if (!event.Active || !event.Page || event.X != X || event.Y != Y || event.Priority == 1 ||
            event.Trigger() != trigger)
            continue;
        // A started event takes precedence over an encounter that was due. The loop goes on, as
        // several events on one cell may all start.
        EncounterPending = 0;
        event.RequestStart();
        event.ActionKeyStart = actionKey ? 1 : 0;
        started = true;
    }
    return started;
}

bool TZavgParty::CheckTouchFront(uint8_t trigger, bool actionKey) {
    if (RiddenVehicle == kAirship) return false;
    TZavgMap& map = *ZavgMap;
    // Each further cell lies one more step of MoveDirection away.
    constexpr int32_t kStepX[8] = {0, 1, 0, -1, 1, 1, -1, -1};
    constexpr int32_t kStepY[8] = {-1, 0, 1, 0, -1, 1, 1, -1};
    // A MoveDirection outside 0..7 gives no step, which keeps the table access in range.
    const int32_t dx = MoveDirection < 8 ? kStepX[MoveDirection] : 0;
    const int32_t dy = MoveDirection < 8 ? kStepY[MoveDirection] : 0;
    const TPoint front = FrontCell();
    int32_t x = front.X, y = front.Y;
    for (int cell = 0; cell < kFrontCells; ++cell) {
        bool started = false;
        const TZavgEvent& events = map.Events;
        for (int32_t i = 0; i < events.Count(); ++i) {
            TZavgEventItem& event = events.ByIndex(i);
            if (!event.Active || !event.Page || event.X != x || event.Y != y ||
                event.Priority != 1 || event.Trigger() != trigger)
                continue;
            EncounterPending = 0;
            event.RequestStart();
            event.ActionKeyStart = actionKey ? 1 : 0;
            started = true;
        }
        // The nearest cell with a matching event ends the search; those beyond it stay untouched.
        if (started) return true;
        // Only the decision key reaches on, and only over a counter tile. With a shopkeeper behind
        // one counter, the first cell has no event but is a counter, and the second cell finds
        // him. The fourth cell is the last one searched.
        if (trigger != kTriggerActionKey || !map.ChipSetRecord ||
            !(map.ChipSetRecord->UpperPassageOfTile(map.UpperTileAt(x, y)) & pfCounter))
            return false;
        x = map.WrapX(x + dx);
        y = map.WrapY(y + dy);
    }
    return false;
}

// ---------------------------------------------------------------- vehicles

bool TZavgParty::BoardOrLeave() {
    // After a diagonal step the facing is used instead, so that the step made below goes to the
    // cell the passage tests were about.
    if (MoveDirection > 3) MoveDirection = Facing;
    const TPoint front = FrontCell();
    TZavgMap& map = *ZavgMap;
    TZavgSystem& system = *ZavgSystem;
    TZavgShip& airship = *ZavgAirship;
    if (!InVehicle) {
        // The airship is boarded from its own cell and at once, without a step. For the next 32
        // frames UpdateAirshipAltitude holds back all input.
        if (airship.MapId == MapId && SameCellAs(airship)) {
            RiddenVehicle = kAirship;
            InVehicle = 1;
            Facing = kLeft;
            airship.AscentCounter = kAltitude;
            Flying = 1;
            airship.Flying = 1;
            // Kept for the landing as for a boat, so that flying keeps the party's speed.
            SpeedBeforeVehicle = MoveSpeed;
            MoveSpeed = airship.MoveSpeed;
            // Noted before PlayMusic, which would otherwise have replaced the current music
            // already.
            system.MusicBeforeVehicle.Assign(system.CurrentMusic);
            system.PlayMusic(system.AirshipMusic(), false);
            return true;
        }
        // Only the way out of the party's own cell is tested; the vehicle's cell may well be
        // closed to walkers.
        if (!map.Passable(X, Y, LeavingBit(Facing), Id)) return false;
        const auto standsInFront = [&](const TZavgShip& vehicle) {
            return vehicle.MapId == MapId && vehicle.X == front.X && vehicle.Y == front.Y;
        };
        // If both stand in front, the ship is taken, being tested last.
        if (standsInFront(*ZavgBoat)) RiddenVehicle = kBoat;
        if (standsInFront(*ZavgShip)) RiddenVehicle = kShip;
        if (RiddenVehicle == kNoVehicle) return false;
        // The water and the vehicle would block a walker, so the party passes through them for
        // this step. InVehicle follows in Update once the step has ended.
        Through = 1;
        Move(MoveDirection);
        Through = Hidden || RouteThrough ? 1 : 0;
        Boarding = 1;
        SpeedBeforeVehicle = MoveSpeed;
        system.MusicBeforeVehicle.Assign(system.CurrentMusic);
        system.PlayMusic(RiddenVehicle == kBoat ? system.BoatMusic() : system.ShipMusic(), false);
        return true;
    }
    if (RiddenVehicle == kAirship) {
        // During a rise or descent the key press is not used. Otherwise this only starts the
        // descent; UpdateAirshipAltitude decides at its end whether the party gets off.
        if (airship.AscentCounter > 0 || airship.DescentCounter > 0) return false;
        Facing = kLeft;
        airship.DescentCounter = kAltitude;
        return true;
    }
    // Getting off a boat or ship needs a cell on the map that can be entered from the party's
    // side.
    if (!map.InBounds(front.X, front.Y) || !map.Passable(front.X, front.Y, EnteringBit(Facing), Id))
        return false;
    if (EventStandsOn(front.X, front.Y, true)) return false;
    // Before RiddenVehicle is cleared, as Ridden looks the vehicle up by it.
    if (TZavgShip* vehicle = Ridden()) vehicle->FaceLeft();
    // Cleared before Move, so that the step ashore goes by the walking rules and Update no longer
    // takes the vehicle along.
    InVehicle = 0;
    Leaving = 1;
    MoveSpeed = SpeedBeforeVehicle;
    Through = 1;
    Move(MoveDirection);
    Through = RouteThrough;
    RiddenVehicle = kNoVehicle;
    ResumeMusicBeforeVehicle();
    return true;
}

void TZavgParty::ResumeMusicBeforeVehicle() {
    TZavgSystem& system = *ZavgSystem;
    // The music returns without fading in, whatever it was first started with.
    system.MusicBeforeVehicle.FadeIn = 0;
    system.PlayMusic(system.MusicBeforeVehicle, false);
}

void TZavgParty::ForceLeaveVehicle() {
    // A party still stepping aboard is not riding yet, so nothing happens then. Otherwise it gets
    // off without a step and without asking CanLand.
    if (!InVehicle) return;
    TZavgShip& airship = *ZavgAirship;
    airship.DescentCounter = 0;
    InVehicle = 0;
    if (TZavgShip* vehicle = Ridden()) vehicle->FaceLeft();
    RiddenVehicle = kNoVehicle;
    MoveSpeed = SpeedBeforeVehicle;
    Flying = 0;
    airship.Flying = 0;
    ResumeMusicBeforeVehicle();
}

bool TZavgParty::CanLand() const {
    const TZavgMap& map = *ZavgMap;
    if (!DbGround->ById(TerrainId()).AirshipLanding) return false;
    // An active event on any layer keeps the airship up, and so does a parked boat or ship below.
    if (EventStandsOn(X, Y, false)) return false;
    for (const TZavgShip* vehicle : {static_cast<const TZavgShip*>(ZavgBoat), static_cast<const TZavgShip*>(ZavgShip)})
        if (vehicle->MapId == MapId && vehicle->X == X && vehicle->Y == Y) return false;
    if (!map.ChipSetRecord) return false;
    constexpr uint8_t kDirections = pfDown | pfLeft | pfRight | pfUp;
    // Each layer's tile needs at least one open side; a tile closed on all four, such as a wall,
    // refuses the landing.
    return (map.ChipSetRecord->UpperPassageOfTile(map.UpperTileAt(X, Y)) & kDirections) &&
           (map.ChipSetRecord->LowerPassageOfTile(map.LowerTileAt(X, Y)) & kDirections);
}

bool TZavgParty::UpdateAirshipAltitude() {
    if (!Flying) return false;
    TZavgShip& airship = *ZavgAirship;
    // The frame that brings the counter to 0 still returns true, so input comes back one frame
    // later.
    if (airship.AscentCounter >= 1) {
        airship.AscentCounter -= kAltitudeStep;
        return true;
    }
    if (airship.DescentCounter < 1) return false;
    airship.DescentCounter -= kAltitudeStep;
    if (airship.DescentCounter > 0) return true;
    // Tested once the airship is all the way down. On a bad cell it climbs again for 32 frames and
    // the party stays aboard.
    if (!CanLand()) {
        airship.AscentCounter = kAltitude;
        return true;
    }
    InVehicle = 0;
    Facing = kDown;
    RiddenVehicle = kNoVehicle;
    MoveSpeed = SpeedBeforeVehicle;
    Flying = 0;
    airship.Flying = 0;
    airship.FaceLeft();
    ResumeMusicBeforeVehicle();
    return true;
}

// ---------------------------------------------------------------- encounters

void TZavgParty::CheckEncounter() {
    if (TestPlayCtrl() || Flying) return;
    const int32_t r = ZavgMap->EffectiveEncounterSteps();
    // An encounter rate of 0 steps means no encounters, and would divide by zero below.
    if (r == 0) return;
    const int32_t rate = DbGround->ById(TerrainId()).EncounterRate;
    EncounterCounter = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{EncounterCounter} + rate, INT32_MIN, INT32_MAX));
    // The chance grows with the counter. With 25 steps and a terrain rate of 100, the first step
    // gives 100, below 500, so f is 0.02 and p is 2 percent. At 1500, between 1250 and 2500, p is
    // about 3.3 percent.
    const double c = EncounterCounter, steps = r;
    double f;
    if (c < 20 * steps) f = 1 / steps / 2;
    else if (c < 50 * steps) f = 1 / steps / 1.5;
    else if (c < 100 * steps) f = 1 / steps / 1.2;
    else if (c < 200 * steps) f = 1 / steps * 1.2;
    else f = 1 / steps * 1.5;
    const double p = rate * f / 100;
    if (p * 1000 > Random(1000)) {
        // The battle itself waits for UpdateMovement, so it does not begin in the middle of this
        // step.
        EncounterCounter = 0;
        EncounterPending = 1;
    }
}

void TZavgParty::StartEncounter() {
    EncounterPending = 0;
    const int32_t terrain = TerrainId();
    std::vector<int32_t> troops;
    const TZavMapTree& tree = *MapTree;
    for (int32_t i = 0; i < tree.Count(); ++i) {
        const TZavMapTreeItem& item = *tree.ItemAt(i);
        // The map's own troops and those of each area on it that contains the party's cell go into
        // one list. A troop listed twice is twice as likely.
        const bool here = item.Id == MapId ||
                          (item.NodeType == TZavMapTreeItem::kArea && item.ParentId == MapId &&
                           item.AreaContains(X, Y));
        if (!here) continue;
        for (int32_t j = 0; j < item.Encounters.Count(); ++j) {
            const int32_t troop = item.Encounters.ItemAt(j)->TroopId;
            if (DbMonGroup->ById(troop).AllowedOnTerrain(terrain)) troops.push_back(troop);
        }
    }
    if (troops.empty()) return;
    const int32_t troop = troops[static_cast<size_t>(Random(static_cast<int>(troops.size())))];
    const TZavgSystem& system = *ZavgSystem;
    // The map tree's background, set by ApplyMapTree, goes before the terrain's own.
    const std::string backdrop = !system.EncounterBackdrop.empty()
                                     ? system.EncounterBackdrop
                                     : DbGround->ById(terrain).Backdrop;
    // One chance in 32.
    const bool firstStrike = Random(32) == 0;
    TZavgSceneLink& scenes = SceneLink();
    scenes.SetBattleParameters(troop, backdrop, true, false, firstStrike, TZavgBranchByte{});
    scenes.BattleStart();
}

// ---------------------------------------------------------------- map changes

void TZavgParty::SetPosition(int32_t mapId, int32_t x, int32_t y) {
    // Read before the base class overwrites MapId, as it decides below between moving the view and
    // loading a map.
    const int32_t oldMap = MapId;
    TZavgCharacter::SetPosition(mapId, x, y);
    EncounterCounter = 0;
    MenuRequested = 0;
    // The ridden vehicle comes along; left on the old cell or map, it would be out of the party's
    // reach.
    if (RiddenVehicle != kNoVehicle)
        if (TZavgShip* vehicle = Ridden()) vehicle->TZavgCharacter::SetPosition(mapId, x, y);
    TZavgMap& map = *ZavgMap;
    if (mapId == oldMap) {
        // The current offset is kept, so a camera panned away stays panned by the same amount
        // after a move within the map.
        map.SetViewX(static_cast<int32_t>(int64_t{X} * kTile - CameraOffsetX));
        map.SetViewY(static_cast<int32_t>(int64_t{Y} * kTile - CameraOffsetY));
        // Taken from the view after it has been set. PlaceParallax comes last, since it places an
        // axis tied to the map's edges from the view instead.
        ZavgPanorama->SetOffsetX(map.ViewX);
        ZavgPanorama->SetOffsetY(map.ViewY);
        ZavgPanorama->PlaceParallax();
    } else {
        ResetAnimation();
        // The new map is set up before its tree settings apply, and the leader's graphic is
        // fetched after both.
        map.SetUpMap(true);
        ApplyMapTree();
    }
    RefreshGraphic();
}

void TZavgParty::ApplyMapTree() {
    const TZavMapTree& tree = *MapTree;
    TZavgSystem& system = *ZavgSystem;
    if (const TZavMapTreeItem* music =
            tree.InheritedFrom(MapId, &TZavMapTreeItem::MusicMode, TRootNode::Included);
        music && music->MusicMode == 2) {
        // While riding, the vehicle's music plays on and the new map's music is kept for getting
        // off.
        if (RiddenVehicle != kNoVehicle)
            system.MusicBeforeVehicle.Assign(const_cast<TZavMusic&>(music->Music));
        else
            system.PlayMusic(music->Music, false);
    }
    const auto permission = [&](uint8_t TZavMapTreeItem::*mode, uint8_t& allowed) {
        // With no entry found the permission stays as it was; mode 1 allows and any other forbids.
        if (const TZavMapTreeItem* item = tree.InheritedFrom(MapId, mode, TRootNode::Excluded))
            allowed = item->*mode == 1 ? 1 : 0;
    };
    permission(&TZavMapTreeItem::TeleportMode, system.AllowTeleport);
    permission(&TZavMapTreeItem::EscapeMode, system.AllowEscape);
    permission(&TZavMapTreeItem::SaveMode, system.AllowSave);
    // Mode 2 names a background. Any other mode clears it, and StartEncounter then uses the
    // terrain's.
    if (const TZavMapTreeItem* item =
            tree.InheritedFrom(MapId, &TZavMapTreeItem::BackdropMode, TRootNode::Excluded))
        system.EncounterBackdrop = item->BackdropMode == 2 ? item->BackdropName : std::string();
}
