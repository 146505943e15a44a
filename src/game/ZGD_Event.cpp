/*
 * Drives the map's events: picks the page whose conditions hold, copies its look and movement
 * settings into the character state, moves the event by the page's movement type and requests its
 * script when the trigger is met. Update runs a parallel script first, then the base update, which
 * calls back into UpdateMovement and Move. A null Page means the event is absent, and the methods
 * here test for it, since a script or route can change the page in mid-frame. DbEvent points into
 * the current map and is linked before a page is chosen.
 */
#include "ZGD_Event.h"

#include "Exception.h"
#include "RunTime.h"
#include "ZD_Map.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_System.h"

namespace {

constexpr const char* kInvalidEventText = "Invalid Event!";

// Movement types of an event page.
enum : uint8_t {
    kFixed = 0,
    kRandom = 1,
    kUpAndDown = 2,
    kLeftAndRight = 3,
    kTowardParty = 4,
    kAwayFromParty = 5,
    kCustomRoute = 6,
};

enum : uint8_t { kTriggerEventTouch = 2, kTriggerAutoStart = 3, kTriggerParallel = 4 };
constexpr uint8_t kSpinning = 5;

// A random walker waits three to six fifths of its interval.
int32_t RandomInterval(int32_t interval) {
    // Multiplying before dividing keeps the precision: an interval of 64 gives 38, 51, 64 or 76.
    return (Random(4) + 3) * interval / 5;
}

bool FixesFacing(uint8_t animationType) {
    return animationType == 2 || animationType == 3 || animationType == 4;
}

} // namespace

// ---------------------------------------------------------------- the event state

TZavgEventItem::TZavgEventItem(int32_t id)
    : TZavgCharacter(id), ParallelInterpreter(std::make_unique<TZavgRegularScripter>()) {
    Reset();
}

void TZavgEventItem::Describe(TCatalogFields& fields) {
    TZavgCharacter::Describe(fields);
    fields.Bool(101, "StartRequested", StartRequested, 0);
    fields.Int(102, "CustomRoutePosition", CustomRoutePosition, 0);
    fields.Bool(103, "ActionKeyStart", ActionKeyStart, 0);
    fields.Record(108, "ParallelInterpreter", *ParallelInterpreter);
}

void TZavgEventItem::LinkDbEvent() {
    DbEvent = &CurrentMap->Events.ById(Id);
}

void TZavgEventItem::Reset() {
    TZavgCharacter::Reset();
    // The link comes first, as the start position and SelectPage both read through DbEvent.
    LinkDbEvent();
    X = DbEvent->X;
    Y = DbEvent->Y;
    StartRequested = 0;
    CustomRoutePosition = 0;
    ActionKeyStart = 0;
    SelectPage();
}

void TZavgEventItem::LoadFromStream(TByteReader& stream) {
    TZavgCharacter::LoadFromStream(stream);
    LinkDbEvent();
    SelectPage();
}

bool TZavgEventItem::ConditionHolds(const TZavEventCondition& condition) const {
    const uint8_t flags = condition.Flags;
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    if ((flags & TZavEventCondition::kSwitchA) && !ZavgSystem->GetSwitch(condition.SwitchA))
        return false;
    if ((flags & TZavEventCondition::kSwitchB) && !ZavgSystem->GetSwitch(condition.SwitchB))
        return false;
    // The variable has to reach the value, while the timer below has to be at or under its limit:
    // with a limit of 10, ten seconds hold and eleven do not.
    if ((flags & TZavEventCondition::kVariable) &&
        ZavgSystem->GetVariable(condition.VariableId) < condition.VariableValue)
        return false;
    if ((flags & TZavEventCondition::kItem) && !party.Owns(condition.ItemId)) return false;
    if ((flags & TZavEventCondition::kHero) && !party.HasMember(condition.HeroId)) return false;
    if ((flags & TZavEventCondition::kTimer) && party.TimerSeconds() > condition.TimerLimit)
        return false;
    return true;
}

void TZavgEventItem::SelectPage() {
    // The last page in editor order whose conditions hold wins.
    const TZavEventPage& pages = DbEvent->Pages;
    const TZavEventPageItem* chosen = nullptr;
    for (int32_t i = pages.Count() - 1; i >= 0 && !chosen; --i) {
        const TZavEventPageItem* page = pages.ItemAt(i);
        // An id below 1 ends the whole search, so pages before it are not considered either.
        if (page->Id < 1) break;
        if (ConditionHolds(page->Condition)) chosen = page;
    }
    if (!chosen) {
        // Neither drawn nor met; the graphic fields stay as they were.
        StartRequested = 0;
        ScriptRunning = 0;
        Page = nullptr;
        Through = 1;
        return;
    }
    // Staying on the same page changes nothing, so RefreshPages can be called at will without
    // disturbing a walk, a requested start or a parallel script.
    if (chosen->Id == PageId()) return;
    const TZavEventPageItem* old = Page;
    Page = chosen;
    StartRequested = 0;
    ScriptRunning = 0;
    CharSetName = chosen->CharSetName;
    CharSetIndex = chosen->CharSetIndex;
    // An event in mid-step, or one whose new page shows the same facing and pattern, keeps the
    // direction it has instead of snapping to the page's.
    if (StepProgress == 0 &&
        (!old || old->Facing != chosen->Facing || old->Pattern != chosen->Pattern)) {
        MoveDirection = chosen->Facing;
        Facing = chosen->Facing;
    }
    if (chosen->AnimationType == 4 || chosen->AnimationType == kSpinning)
        AnimationPattern = chosen->Pattern;
    Transparency = chosen->Transparent ? 3 : 0;
    MoveFrequency = chosen->MoveFrequency;
    Priority = chosen->Priority;
    ForbidOverlap = chosen->ForbidOverlap;
    AnimationType = chosen->AnimationType;
    MoveSpeed = chosen->MoveSpeed;
    FixedFacing = FixesFacing(chosen->AnimationType) ? 1 : 0;
    // Fixed facing applies even in mid-step, where the block above was skipped.
    if (FixedFacing) Facing = chosen->Facing;
    const int32_t interval = MoveIntervalTable(MoveFrequency);
    if (chosen->MoveType == kRandom)
        MoveInterval = RandomInterval(interval);
    else if (chosen->MoveType == kCustomRoute)
        MoveInterval = interval / 2;
    else
        MoveInterval = interval;
    // Pages that share the same route commands carry on from the current position instead of
    // starting the route again.
    if (!old || !old->MoveRoute.SameCommands(chosen->MoveRoute)) CustomRoutePosition = 0;
    // Undoes the Through set while no page held, yet keeps what a move route asked for.
    Through = RouteThrough;
    // Drops the old page's script, so that the next Update starts the new one from its first line.
    ParallelInterpreter->Reset();
}

void TZavgEventItem::RequestStart() {
    if (!Active || StartRequested || !Page) return;
    // A page whose script is its end line alone is never started; nor is one
    // with no line at all, which would have no line to run.
    if (Page->Script().Count() <= 1) return;
    StartRequested = 1;
    ScriptRunning = 1;
    if (Trigger() <= kTriggerEventTouch && !FixedFacing && Page->AnimationType != kSpinning) {
        // FaceToward works on MoveDirection, so the walking direction is saved and put back; just
        // the shown facing turns to the party.
        const uint8_t direction = MoveDirection;
        FaceToward(ZavgParty->X, ZavgParty->Y);
        Facing = MoveDirection;
        MoveDirection = direction;
    }
}

bool TZavgEventItem::CheckPartyOnEvent() {
    if (ZavgScripter->IsRunning()) return false;
    const TZavgParty& party = *ZavgParty;
    // Priority 1 is left to CheckBumpParty, since such an event meets the party from the
    // neighbouring cell and not by sharing one.
    if (party.X != X || party.Y != Y || Priority == 1 || Trigger() != kTriggerEventTouch ||
        party.RouteActive)
        return false;
    MoveCounter = 0;
    RequestStart();
    return true;
}

bool TZavgEventItem::CheckBumpParty() {
    if (ZavgScripter->IsRunning()) return false;
    const TPoint front = FrontCell();
    const TZavgParty& party = *ZavgParty;
    if (party.X != front.X || party.Y != front.Y || Priority != 1 ||
        Trigger() != kTriggerEventTouch)
        return false;
    MoveCounter = 0;
    RequestStart();
    return true;
}

void TZavgEventItem::Move(int32_t direction) {
    TZavgCharacter::Move(direction);
    // No step under way after the base move means the way was blocked, perhaps by the party.
    if (StepProgress == 0) CheckBumpParty();
}

void TZavgEventItem::UpdateMovement() {
    // The parallel script that ran just before may have taken the page away.
    if (!Page) return;
    RunMoveRoute(MoveRoute, RoutePosition, true);
    // A switch the route set may have taken the page away.
    if (!Page) return;
    if (Trigger() == kTriggerAutoStart) RequestStart();
    if (StepProgress > 0) return;
    CheckPartyOnEvent();
    const uint8_t type = Page->MoveType;
    if (ScriptRunning || RouteActive || type == kFixed || MoveCounter < MoveInterval ||
        InterpreterHoldsMap())
        return;
    const uint8_t direction = MoveDirection;
    const int32_t interval = MoveIntervalTable(MoveFrequency);
    // False means there is no step to judge: the event idles or follows its custom route.
    if (!MoveByType(type, interval)) return;
    if (StepProgress > 0) {
        MoveInterval = type == kRandom ? RandomInterval(interval) : interval;
        return;
    }
    // With an interval of 100, a blocked event keeps trying until its counter reaches 160. A
    // requested start also ends the tries, because the other branch would undo the turn toward the
    // party.
    if (StartRequested || MoveCounter >= interval + 60) {
        // Waits a whole interval again.
        MoveCounter = 0;
    } else {
        // The failed try leaves no trace and is tried anew next frame.
        MoveDirection = direction;
        if (!FixedFacing) Facing = direction;
    }
}

bool TZavgEventItem::MoveByType(uint8_t type, int32_t interval) {
    switch (type) {
    case kRandom: {
        // Out of ten draws, two turn left, two right, one around and three go straight on; the
        // last two make no step.
        const int r = Random(10);
        if (r <= 1) {
            TurnLeft();
        } else if (r <= 3) {
            TurnRight();
        } else if (r == 4) {
            TurnAround();
        } else if (r >= 8) {
            // Starts the next wait partway through: with an interval of 100 and a draw of 30, 70
            // remain.
            MoveCounter = Random(MoveInterval);
            return false;
        }
        Move(MoveDirection);
        return true;
    }
    case kUpAndDown:
    case kLeftAndRight: {
        const bool vertical = type == kUpAndDown;
        const uint8_t forward = vertical ? 2 : 1, back = vertical ? 0 : 3;
        // An event facing off its axis, for instance after a page change, first heads down or
        // right.
        if (MoveDirection != forward && MoveDirection != back) MoveDirection = forward;
        Move(MoveDirection);
        // Turns back only after being blocked for a while: with an interval of 100, from a counter
        // of 120. If the way back is blocked too, the caller restores the old direction.
        if (StepProgress == 0 && MoveCounter >= interval + 20) {
            TurnAround();
            Move(MoveDirection);
        }
        return true;
    }
    case kTowardParty:
    case kAwayFromParty: {
        if (!IsOnScreen()) {
            FaceRandom();
        } else {
            // One draw in ten picks a random direction, a draw of 1 keeps the current one, and the
            // other eight aim by the party.
            const int r = Random(10);
            if (r == 0)
                FaceRandom();
            else if (r >= 2 && type == kTowardParty)
                FaceParty();
            else if (r >= 2)
                FaceAwayFromParty();
        }
        Move(MoveDirection);
        return true;
    }
    case kCustomRoute:
        // The route keeps its own place in CustomRoutePosition, so the caller's retry and
        // direction restore must not touch it.
        RunMoveRoute(Page->MoveRoute, CustomRoutePosition, false);
        return false;
    default:
        // An unknown movement type does not move the event.
        return false;
    }
}

void TZavgEventItem::UpdateFacing() {
    if (Page && Page->AnimationType != kSpinning) TZavgCharacter::UpdateFacing();
}

void TZavgEventItem::Update() {
    // An event updated early by another's passability test does not run its
    // script twice.
    if (!Active || !Page || Updated) return;
    if (Page->Trigger == kTriggerParallel) {
        if (!ParallelInterpreter->IsRunning()) ParallelInterpreter->StartScript(Id, Page->Script());
        ParallelInterpreter->RunParallel();
    }
    TZavgCharacter::Update();
}

void TZavgEventItem::Draw() {
    if (Page) TZavgCharacter::Draw();
}

// ---------------------------------------------------------------- the list

TZavgEventItem& TZavgEvent::ByIndex(int32_t index) const {
    // A negative index is turned away before it reaches ItemAt.
    if (index >= 0)
        if (TZavgEventItem* event = ItemAt(index)) return *event;
    throw Exception(kInvalidEventText);
}

TZavgEventItem& TZavgEvent::ById(int32_t id) const {
    if (TZavgEventItem* event = FindById(id)) return *event;
    throw Exception(kInvalidEventText);
}

void TZavgEvent::RefreshPages() {
    for (int32_t i = 0; i < Count(); ++i)
        ItemAt(i)->SelectPage();
}

void TZavgEvent::LoadFromStream(TByteReader& stream) {
    // Saved states fit only the map revision they were made with; on a mismatch the list stays as
    // it is. The party and the map must both be loaded by then.
    if (ZavgParty->MapStamp != CurrentMap->SaveCount) return;
    TCatalogOf<TZavgEventItem>::LoadFromStream(stream);
}
