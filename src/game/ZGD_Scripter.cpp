/*
 * Runs event scripts one line at a time on a stack of frames, each with its script, instruction
 * pointer and branch bytes. ExecuteCommand settles what earlier commands left pending, tests
 * whether the message window lets the line run, moves the pointer on and calls the handler found
 * in a shared table. Handlers steer by moving that pointer, storing branch bytes, adding frames or
 * setting waits. The map, parallel and battle interpreters each drive this in a loop of limited
 * length and leave it at the first thing to wait for. The scenes link must be set before they run.
 */
#include "ZGD_Scripter.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "Exception.h"
#include "Keys.h"
#include "MultiInput.h"
#include "Platform.h"
#include "ZD_CmnEvent.h"
#include "ZGD_HeroCommands.h"
#include "ZD_MonGroup.h"
#include "ZGD_BattleCommands.h"
#include "ZGD_BattleOpening.h"
#include "ZGD_MapCommands.h"
#include "ZGD_MessageCommands.h"
#include "ZGD_PartyCommands.h"
#include "ZGD_SceneCommands.h"
#include "ZGD_Monster.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_System.h"
#include "ZGD_SystemCommands.h"

TSingleton<TZavgScripter> ZavgScripter;
TSingleton<TZavgBattleScripter> ZavgBattleScripter;

namespace {

constexpr const char* kInvalidEventText = "Invalid Event!";
constexpr const char* kCallLimitText = "Event Call Limit Crossover";
constexpr int32_t kWindowLines = 4;

// The face of a message that an event set goes with the event.
void ClearFace() {
    ZavgSystem->FaceSettings.FileName.clear();
    ZavgSystem->RebuildFaceSheet();
}

// The stored chunk keeps one byte of the variable id: the low one, as it lies
// in memory.
static_assert(std::endian::native == std::endian::little);
// For variable 300 the low byte is 44, which is 300 - 256. The assertion above matters because the
// first byte in memory is the low one on little-endian machines alone.
uint8_t& LowByte(int32_t& value) {
    return *reinterpret_cast<uint8_t*>(&value);
}

} // namespace

// ---------------------------------------------------------------- branch bytes

std::optional<uint8_t> TZavgBranchByte::Read() const {
    // The handle does not keep the bytes alive. Once the frame that owns them is gone, lock gives
    // null and the read reports nothing, so a window or battle may hold a handle longer than the
    // script runs.
    const auto bytes = bytes_.lock();
    if (!bytes || index_ >= bytes->size()) return std::nullopt;
    return (*bytes)[index_];
}

// A write to a frame that has ended, or through an empty handle, is dropped without an error.
void TZavgBranchByte::Write(uint8_t value) const {
    const auto bytes = bytes_.lock();
    if (bytes && index_ < bytes->size()) (*bytes)[index_] = value;
}

// ---------------------------------------------------------------- frames

void TZavgScriptData::Describe(TCatalogFields& fields) {
    // Script itself is not among the fields. Its packed form is stored instead, so EncodedScript
    // and ScriptSize are current only after EncodeScript.
    fields.Int(1, "ScriptSize", ScriptSize, 0);
    fields.Block(2, "EncodedScript", EncodedScript, ScriptSize);
    fields.Int(11, "InstructionPointer", InstructionPointer, 0);
    fields.Int(12, "EventId", EventId, 0);
    fields.Bool(13, "StartedByActionKey", StartedByActionKey, 0);
    fields.Int(21, "BranchCount", BranchCount, 0);
    fields.Block(22, "BranchResults", *branchResults_, BranchCount);
}

void TZavgScriptData::Reset() {
    TCatalogItem::Reset();
    // The base Reset works on the described fields, and Script is not one of them.
    Script.Clear();
}

void TZavgScriptData::LoadFromStream(TByteReader& stream) {
    TCatalogItem::LoadFromStream(stream);
    // Has to follow the base load, which fills the ScriptSize and EncodedScript that it unpacks.
    DecodeScript();
}

void TZavgScriptData::SaveToStream(TByteWriter& stream) {
    // Packs first, as the base class writes the encoded fields and not Script.
    EncodeScript();
    TCatalogItem::SaveToStream(stream);
}

void TZavgScriptData::EncodeScript() {
    TByteWriter packed;
    Script.Pack(packed);
    EncodedScript = packed.Bytes();
    ScriptSize = static_cast<int32_t>(EncodedScript.size());
}

void TZavgScriptData::DecodeScript() {
    // The size and the block are stored apart: only bytes that both cover are the script.
    const auto size =
        std::clamp<int64_t>(ScriptSize, 0, static_cast<int64_t>(EncodedScript.size()));
    // A stored size of 10 over a block of 8 bytes unpacks 8; a negative size unpacks none.
    TByteReader packed{std::span<const uint8_t>(EncodedScript).first(static_cast<size_t>(size))};
    Script.Unpack(packed);
}

// Grows the count and the bytes separately, since a loaded frame may have them unequal, and
// shrinks neither. New bytes are 0. The resize may move the bytes in memory, which the handles
// survive because they keep an index and no address.
void TZavgScriptData::EnsureBranchResults(int64_t count) {
    count = std::min<int64_t>(count, kMaxBranchResults);
    if (count > BranchCount) BranchCount = static_cast<int32_t>(std::min<int64_t>(count, INT_MAX));
    // A stored count may promise more bytes than the block holds.
    if (count > static_cast<int64_t>(branchResults_->size()))
        branchResults_->resize(static_cast<size_t>(count));
}

uint8_t TZavgScriptData::BranchResult(int32_t indent) const {
    // An indent without a byte reads as 0, so a case line for value 0 runs its body and the others
    // skip theirs.
    if (indent < 0 || static_cast<size_t>(indent) >= branchResults_->size()) return 0;
    return (*branchResults_)[indent];
}

void TZavgScriptData::SetBranchResult(int32_t indent, uint8_t value) {
    BranchByte(indent).Write(value);
}

TZavgBranchByte TZavgScriptData::BranchByte(int32_t indent) {
    // The empty handle reads nothing and ignores writes, so callers need no test for a bad indent.
    if (indent < 0 || indent >= kMaxBranchResults) return {};
    // Indent 3 needs four bytes, hence the 1. The sum is made in 64 bits.
    EnsureBranchResults(int64_t{indent} + 1);
    return TZavgBranchByte(branchResults_, static_cast<size_t>(indent));
}

TZavgScriptData& TZavgScriptDataList::ByIndex(int32_t index) const {
    if (index < 0 || index >= Count()) throw Exception(kInvalidEventText);
    return *ItemAt(index);
}

// ---------------------------------------------------------------- command table

void TZavgCommandTable::Set(int32_t code, TZavgCommandHandler handler) {
    // emplace refuses a code that is already present, so two families claiming the same command
    // fail here instead of one quietly losing its handler.
    ASSERT_TRUE_OR_FAIL(handlers_.emplace(code, handler).second);
}

TZavgCommandHandler TZavgCommandTable::Find(int32_t code) const {
    const auto found = handlers_.find(code);
    // ExecuteCommand takes null as a line without effect and steps over it.
    return found != handlers_.end() ? found->second : nullptr;
}

// Mode 0 takes the value as it stands, mode 1 takes it as a variable id: with value 5 the first
// gives 5 and the second the content of variable 5.
int32_t ValueOperand(int32_t mode, int32_t value) {
    switch (mode) {
    case 0: return value;
    case 1: return ZavgSystem->GetVariable(value);
    default: return 0;
    }
}

// Each family of commands adds its registration here, one line each.
const TZavgCommandTable& EventCommandTable() {
    // Built at the first call and kept, so it does not depend on the order in which other units
    // set up their globals.
    static const TZavgCommandTable table = [] {
        TZavgCommandTable commands;
        RegisterScripterCommands(commands);
        RegisterSystemCommands(commands);
        RegisterMapCommands(commands);
        RegisterMessageCommands(commands);
        RegisterPartyCommands(commands);
        RegisterSceneCommands(commands);
        RegisterHeroCommands(commands);
        RegisterBattleCommands(commands);
        RegisterBattleOpening(commands);
        return commands;
    }();
    return table;
}

// ---------------------------------------------------------------- the interpreter's own commands

namespace {

void CmdEndOfScript(TZavgBaseScripter& scripter, TZavgScriptData&, const TZavEventScriptLine&) {
    scripter.EndFrame();
}

// The block rule: a case line whose value is not the byte its block stored
// skips its body, up to the next line of its own indent.
template <int32_t Value>
void CmdCase(TZavgBaseScripter&, TZavgScriptData& frame, const TZavEventScriptLine& line) {
    // After a battle that stored 1, the victory case (0) skips its body, the escape case (1) runs
    // on into its body, and the defeat case (2), reached next, skips again.
    if (frame.BranchResult(line.Indent) != Value) TZavgBaseScripter::SkipToSameIndent(frame, line);
}

// Takes the value from the line and not from the template, because the index of the choice is
// stored with each case.
void CmdChoiceCase(TZavgBaseScripter&, TZavgScriptData& frame, const TZavEventScriptLine& line) {
    if (line.Param(0) != frame.BranchResult(line.Indent))
        TZavgBaseScripter::SkipToSameIndent(frame, line);
}

void CmdJumpToLabel(TZavgBaseScripter&, TZavgScriptData& frame, const TZavEventScriptLine& line) {
    const TZavEventScriptList& script = frame.Script;
    // Searches the whole script from the top, so jumps go both ways and the first of two equal
    // labels wins. Without a match the script goes on after the jump.
    for (int32_t i = 0; i < script.Count(); ++i) {
        const TZavEventScriptLine& label = script.Line(i);
        if (label.Code == ecLabel && label.Param(0) == line.Param(0)) {
            frame.InstructionPointer = i + 1;
            return;
        }
    }
}

void CmdLoopEnd(TZavgBaseScripter&, TZavgScriptData& frame, const TZavEventScriptLine& line) {
    const TZavEventScriptList& script = frame.Script;
    // The pointer is already past the loop end, so the search starts on that line. Comparing
    // indents passes over loops nested inside: with the loop at 4 and its end at 9, the pointer is
    // 10, the search finds 4 and execution goes on at 5.
    for (int32_t i = frame.InstructionPointer - 1; i >= 0; --i) {
        const TZavEventScriptLine& loop = script.Line(i);
        if (loop.Code == ecLoop && loop.Indent == line.Indent) {
            frame.InstructionPointer = i + 1;
            return;
        }
    }
}

// Resumes after the first loop end that follows, whatever its indent.
void CmdBreakLoop(TZavgBaseScripter&, TZavgScriptData& frame, const TZavEventScriptLine&) {
    for (;;) {
        const int32_t code = frame.Script.Line(frame.InstructionPointer).Code;
        // The pointer stays on the end line, so the next step runs it and the frame ends in the
        // usual way.
        if (code == ecEndOfScript) return;
        ++frame.InstructionPointer;
        if (code == ecLoopEnd) return;
    }
}

void CmdComment(TZavgBaseScripter&, TZavgScriptData& frame, const TZavEventScriptLine&) {
    // Takes the continuation lines in the same step, so a long comment uses up one pass of the
    // frame's limit and not one per line.
    while (frame.InstructionPointer < frame.Script.Count() &&
           frame.Script.Line(frame.InstructionPointer).Code == ecCommentLine)
        ++frame.InstructionPointer;
}

} // namespace

void RegisterScripterCommands(TZavgCommandTable& table) {
    table.Set(ecEndOfScript, CmdEndOfScript);
    table.Set(ecChoiceCase, CmdChoiceCase);
    // Each number must match the byte that the opening command of the block stores: a battle
    // result of 0, 1 or 2, and for the shop and the inn 0 when the deal or stay took place.
    // ExecuteCommand relies on the same 0 before it charges for the inn.
    table.Set(ecVictoryCase, CmdCase<0>);
    table.Set(ecEscapeCase, CmdCase<1>);
    table.Set(ecDefeatCase, CmdCase<2>);
    table.Set(ecBoughtCase, CmdCase<0>);
    table.Set(ecNotBoughtCase, CmdCase<1>);
    table.Set(ecStayedCase, CmdCase<0>);
    table.Set(ecNotStayedCase, CmdCase<1>);
    table.Set(ecElse, CmdCase<1>);
    table.Set(ecBattleElse, CmdCase<1>);
    // ecLabel and ecLoop are only marks that the jump and the loop end look for.
    table.Set(ecJumpToLabel, CmdJumpToLabel);
    table.Set(ecLoopEnd, CmdLoopEnd);
    table.Set(ecBreakLoop, CmdBreakLoop);
    table.Set(ecComment, CmdComment);
}

// ---------------------------------------------------------------- the interpreter

void TZavgBaseScripter::Describe(TCatalogFields& fields) {
    fields.List(1, "CallStack", CallStack);
    fields.Bool(4, "WaitingForMessage", WaitingForMessage, 0);
    fields.Bool(11, "EndOnEscape", EndOnEscape, 0);
    fields.Bool(13, "WaitingForMoves", WaitingForMoves, 0);
    fields.Bool(21, "WaitingForKey", WaitingForKey, 0);
    fields.Bool(22, "KeyVariable", LowByte(KeyVariable), 0);
    fields.Bool(23, "AcceptDirections", AcceptDirections, 0);
    fields.Bool(24, "AcceptDecision", AcceptDecision, 0);
    fields.Bool(25, "AcceptCancel", AcceptCancel, 0);
    fields.Int(31, "WaitCounter", WaitCounter, 0);
}

void TZavgBaseScripter::Reset() {
    TCatalogBaseItem::Reset();
    KeyVariable = 0; // its table entry resets the low byte only
}

void TZavgBaseScripter::LoadFromStream(TByteReader& stream) {
    // Comes before the stamp test, so a save that does not fit leaves an idle interpreter and no
    // trace of the game before. It also clears the upper bytes of KeyVariable, which loading does
    // not fill.
    Reset();
    // A map edited since the save has other events: the saved stack would not fit it.
    if (WorldLink().MapStamp() != WorldLink().MapSaveCount()) return;
    TCatalogBaseItem::LoadFromStream(stream);
}

void TZavgBaseScripter::EndFrame() {
    // The event counts as finished when its last frame ends, not when a called script returns to
    // it. EventId 0 marks a script without a map event, which has nothing to release.
    if (CallStack.Count() == 1 && TopFrame().EventId != 0) {
        TZavgScriptEvent& event = WorldLink().EventById(TopFrame().EventId);
        event.UpdateFacing();
        event.SetScriptRunning(false);
        ClearFace();
    }
    // The top frame by its id, which is its position on every stack built here.
    if (IsRunning()) CallStack.DeleteById(TopFrame().Id);
    // The waits belong to the interpreter and not to a frame, so ending a called script clears
    // them too and its caller goes on without delay.
    WaitingForMessage = 0;
    WaitingForMoves = 0;
    WaitingForKey = 0;
    WaitCounter = 0;
}

TZavgCharacter& TZavgBaseScripter::FindCharacter(const TZavgScriptData& frame,
                                                 int32_t target) const {
    switch (target) {
    case TargetParty:
        return WorldLink().Party();
    case TargetVehicle1:
    case TargetVehicle2:
    case TargetVehicle3:
        // The vehicle codes follow the party's directly, so the difference is the kind 1, 2 or 3.
        return WorldLink().Vehicle(target - TargetParty);
    case TargetThisEvent:
        // Resolved through the frame passed in, not the top of the stack.
        return WorldLink().EventById(frame.EventId).Character();
    default:
        return WorldLink().EventById(target).Character();
    }
}

// Reads either the keys newly pressed or those held down. The later tests overwrite the earlier
// ones, so with several keys at once cancel wins over decision, and decision over a direction.
int32_t TZavgBaseScripter::ReadKeyCode(bool pressedNow) const {
    int32_t code = kcNone;
    if (pressedNow) {
        const uint16_t pressed = MultiInput->Pressed;
        if (AcceptDirections) {
            if (pressed & ibUp)
                code = kcUp;
            else if (pressed & ibRight)
                code = kcRight;
            else if (pressed & ibLeft)
                code = kcLeft;
            else if (pressed & ibDown)
                code = kcDown;
        }
        if (AcceptDecision && (pressed & ibDecision)) code = kcDecision;
        if (AcceptCancel && (pressed & ibCancel)) code = kcCancel;
    } else {
        const uint16_t held = MultiInput->Held;
        // The keypad directions 2, 4, 6, 8 halve into the codes 1 to 4.
        if (AcceptDirections) code = MultiInput->Direction / 2;
        if (AcceptDecision && (held & ibDecision)) code = kcDecision;
        if (AcceptCancel && (held & ibCancel)) code = kcCancel;
    }
    return code;
}

void TZavgBaseScripter::SkipToSameIndent(TZavgScriptData& frame, const TZavEventScriptLine& line) {
    const int32_t indent = line.Indent;
    // Starts after the case line, since ExecuteCommand has already moved the pointer. With the
    // case at 3 and a deeper body in 4 to 6, it stops at 7, the next line of the case's own
    // indent.
    while (frame.Script.Line(frame.InstructionPointer).Indent != indent)
        ++frame.InstructionPointer;
}

void TZavgBaseScripter::StartScript(int32_t eventId, const TZavEventScriptList& script) {
    // Drops whatever was running, along with its waits. Code that has to add a script to a running
    // stack uses PushFrame.
    Reset();
    TZavgScriptData& frame = PushFrame();
    frame.Script.Assign(script);
    frame.EventId = eventId;
}

TZavgScriptData& TZavgBaseScripter::PushFrame() {
    // Count + 1 on every stack built here; a stored stack with gaps in its ids
    // still gets its new frame on top.
    return CallStack.Append();
}

TZavgScriptData& TZavgBaseScripter::PushCalledFrame() {
    // Tested before the push, so the stack can reach MaxCallDepth + 1 frames: the script that was
    // started and MaxCallDepth calls.
    if (CallStack.Count() > MaxCallDepth) throw Exception(kCallLimitText);
    return PushFrame();
}

void TZavgBaseScripter::WaitTenths(int32_t tenths) {
    // Wraps like the 32-bit product it is.
    const auto frames = static_cast<int32_t>(static_cast<uint32_t>(tenths) * 6u);
    // A tenth of a second is 6 frames, so 5 tenths wait 30. Zero or less still waits one frame,
    // which gives a script a way to pause until the next.
    WaitCounter = std::max(1, frames);
}

// A closed gate leaves the pointer where it is, so the same line is tried again on a later frame.
// The range test covers every code between its two ends, so a new command numbered in between
// would wait like a message.
bool TZavgBaseScripter::CommandGateOpen(int32_t code) const {
    const TZavgSceneLink& window = SceneLink();
    // Messages wait for the window, but may take it over in the frame in which
    // it began to close.
    if (code >= ecShowMessage && code <= ecInputNumber)
        return !window.IsShown() || (window.Closing() != 0 && window.WindowWasOpen());
    switch (code) {
    // Commands that change scenes or the screen wait until the window has gone.
    case ecBattle:
    case ecShop:
    case ecNameInput:
    case ecTeleport:
    case ecTeleportByVariables:
    case ecEraseScreen:
    case ecShowScreen:
    case ecShowPicture:
    case ecMovePicture:
    case ecErasePicture:
    case ecPlayMovie:
    case ecOpenSaveScreen:
    case ecOpenMenu:
    case ecGameOver:
    case ecReturnToTitle:
        return !window.IsShown();
    default:
        return true;
    }
}

// Returns false when the interpreter must stop for this frame, true when another line may follow.
// What earlier commands left pending is settled first, in this order, so the next line sees the
// finished result. The stack must not be empty; the drivers test that before calling.
bool TZavgBaseScripter::ExecuteCommand() {
    TZavgSceneLink& scene = SceneLink();
    TZavgWorldLink& world = WorldLink();
    // Works once: the flag goes down whatever the result was. Result 1 is an escape and ends the
    // script that called the battle. A handle with nothing to read does not equal 1, so the script
    // then goes on.
    if (EndOnEscape) {
        EndOnEscape = 0;
        if (scene.BattleBranchPointer().Read() == 1) {
            EndFrame();
            return false;
        }
    }
    if (scene.InnPending()) {
        if (scene.IsShown()) return false;
        scene.SetInnPending(false);
        // Answer 0 means the party stays: the price is taken, then the rest sequence runs. With
        // any other answer, or none to read, nothing is charged.
        if (scene.ChoiceResultTarget().Read() == 0) {
            world.RemoveGold(scene.InnPrice());
            scene.Inn();
        }
    }
    if (WaitingForMoves) {
        for (int32_t i = 0; i < world.CharacterCount(); ++i)
            if (world.ForcedRouteRunning(i)) return false;
        // Reached once no character has a forced route still running; one of them is enough to
        // hold the script.
        WaitingForMoves = 0;
    }
    if (WaitingForKey) {
        if (scene.IsShown()) return false;
        // Written on every waiting frame, 0 while no accepted key was pressed.
        ZavgSystem->SetVariable(KeyVariable, ReadKeyCode(true));
        // Page conditions may depend on the variable just written, so the events choose their
        // pages again on each waiting frame.
        world.RefreshPages();
        if (ZavgSystem->GetVariable(KeyVariable) == 0) return false;
        WaitingForKey = 0;
    }
    // Taken after the steps above, one of which may have ended a frame.
    TZavgScriptData& frame = TopFrame();
    const TZavEventScriptLine& line = frame.Script.Line(frame.InstructionPointer);
    if (!CommandGateOpen(line.Code)) return false;
    // Moved before the handler runs, so handlers find the pointer on the following line. The loop
    // end, the case skips and the comment all count on that.
    ++frame.InstructionPointer;
    // The handler may remove the very frame it was given, as the end of a script does, so neither
    // frame nor line may be used after the call.
    if (const TZavgCommandHandler handler = commands_.Find(line.Code)) handler(*this, frame, line);
    return true;
}

// ---------------------------------------------------------------- the main map interpreter

void TZavgScripter::UpdateMapInterpreter() {
    TZavgSceneLink& scene = SceneLink();
    TZavgWorldLink& world = WorldLink();
    // The limit makes a script that loops without a wait go on in the next frame instead of
    // holding the game in this one.
    for (int32_t pass = 0; pass < MaxStepsPerFrame; ++pass) {
        // Tested ahead of all else, so during a wait no pooled message is shown and no event
        // starts.
        if (WaitCounter > 0) {
            --WaitCounter;
            return;
        }
        if (scene.TestPlay() && platform::Get().KeyHeld(vk::F10)) {
            // The test stop ends the running frame only; a caller below goes on.
            if (IsRunning()) {
                scene.Close();
                world.CancelPartyMoveRoute();
                EndFrame();
            }
            return;
        }
        if (scene.PoolCount() > 0) {
            // Pooled lines go on only while the window is hidden, or in the
            // frame in which it began to close.
            if (scene.IsShown() && scene.Closing() != 1) return;
            ShowPooledMessages();
            return;
        }
        // New events start on an empty stack alone, so the map interpreter finishes one start
        // before it looks for the next.
        if (!IsRunning()) {
            StartPendingEvents();
            if (!IsRunning()) return;
        }
        // Once the window has begun to close the script may go on, and CommandGateOpen holds back
        // the commands that need it gone.
        if (scene.IsShown() && scene.Closing() == 0) return;
        if (world.PartyBoarding() || world.PartyLeaving() || world.AirshipAscentCounter() > 0 ||
            world.AirshipDescentCounter() > 0)
            return;
        if (!ExecuteCommand()) return;
        // A command has asked for another scene. Stopping here keeps the following lines for the
        // time after it.
        if (ZavgSystem->SceneRequest != snField) return;
    }
}

void TZavgScripter::ShowPooledMessages() {
    TZavgSceneLink& window = SceneLink();
    // Pooled lines are shown without the face that an event may have set.
    ZavgSystem->FaceAllowed = 0;
    window.BeginMessage();
    // What does not fit stays in the pool for the next window. With the lines A, B, an empty one
    // and C, the first window shows A and B, and the next one C.
    while (window.PoolCount() > 0 && window.LineCount() < kWindowLines) {
        const std::string line = window.PoolTake();
        if (!line.empty()) {
            window.AddLine(line);
            continue;
        }
        // A page break ends a page that has a line; before any line it is dropped.
        if (window.LineCount() > 0) break;
    }
    // A pool of nothing but page breaks leaves no line to show, so the window just begun is closed
    // and nothing waits for it.
    if (window.LineCount() > 0)
        WaitingForMessage = 1;
    else
        window.Close();
}

void TZavgScripter::StartPendingEvents() {
    TZavgWorldLink& world = WorldLink();
    for (int32_t i = 0; i < world.CommonEventCount(); ++i) {
        if (!world.AutoStartReady(i)) continue;
        // EventId stays 0 here, so EndFrame does not look for a map event when this script ends.
        PushFrame().Script.Assign(DbCommonEvent->ByIndex(i).Script());
        ClearFace();
        // One common event for each call; others that are ready wait until the stack is empty
        // again.
        break;
    }
    // Also when a common event started: the map event's frame then lies on top.
    for (int32_t i = 0; i < world.EventCount(); ++i) {
        TZavgScriptEvent& event = world.EventAt(i);
        if (!event.StartRequested()) continue;
        // Taken back before the test for an erased event, so its request does not come up again.
        event.SetStartRequested(false);
        // An erased event's start is dropped; the next requested one may start.
        if (!event.Active()) continue;
        const TZavEventScriptList& script =
            world.MapFileEvents().ById(event.Id()).Pages.ById(event.PageId()).Script();
        TZavgScriptData& frame = PushFrame();
        frame.Script.Assign(script);
        frame.EventId = event.Id();
        // Kept in the frame, so the script can still tell how it was started after the event
        // itself has changed.
        frame.StartedByActionKey = event.ActionKeyStart() ? 1 : 0;
        ClearFace();
        break;
    }
}

// ---------------------------------------------------------------- parallel interpreters

void TZavgRegularScripter::EndFrame() {
    // Called scripts end as usual. The lowest frame is kept and sent back to its first line, which
    // makes a parallel script repeat.
    if (CallStack.Count() > 1) {
        TZavgBaseScripter::EndFrame();
        return;
    }
    // The waits are left as they are.
    if (IsRunning()) TopFrame().InstructionPointer = 0;
}

void TZavgRegularScripter::RunParallel() {
    for (int32_t pass = 0; pass < MaxStepsPerFrame; ++pass) {
        if (!IsRunning()) return;
        if (WaitCounter > 0) {
            --WaitCounter;
            return;
        }
        // A message of this interpreter holds it until the window has gone completely, closing
        // animation included.
        if (WaitingForMessage) {
            if (SceneLink().IsShown()) return;
            WaitingForMessage = 0;
        }
        if (!ExecuteCommand()) return;
        // The command may have emptied the stack, and the lines below need a top frame.
        if (!IsRunning()) return;
        const int32_t eventId = TopFrame().EventId;
        // The command just run may have erased the event that owns the script; nothing more of it
        // runs in this frame.
        if (eventId != 0 && !WorldLink().EventById(eventId).Active()) return;
        if (ZavgSystem->SceneRequest != snField) return;
        // Once through the script a frame at most.
        if (CallStack.Count() == 1 && TopFrame().InstructionPointer == 0) return;
    }
}

// ---------------------------------------------------------------- the battle interpreter

void TZavgBattleScripter::Reset() {
    TZavgBaseScripter::Reset();
    // Every troop page may start again after a reset.
    ClearPageFlags();
}

void TZavgBattleScripter::EndFrame() {
    TZavgBaseScripter::EndFrame();
    // Drops input gathered while the script ran, so that it is not taken for a choice in the
    // battle that goes on.
    MultiInput->Flush();
}

namespace {

// Low <= value <= high.
bool Within(int32_t percent, int32_t low, int32_t high) {
    return low <= percent && percent <= high;
}

// Every test whose flag is set holds, in this order.
bool TroopPageHolds(const TZavBattleEventTrigger& t) {
    using T = TZavBattleEventTrigger;
    const TZavgSystem& system = *ZavgSystem;
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    if ((t.Flags & T::kSwitchA) && !system.GetSwitch(t.SwitchA)) return false;
    if ((t.Flags & T::kSwitchB) && !system.GetSwitch(t.SwitchB)) return false;
    if ((t.Flags & T::kVariable) && system.GetVariable(t.VariableId) < t.VariableValue)
        return false;
    if ((t.Flags & T::kTurn) && !party.TurnMatches(t.TurnPeriod, t.TurnStart)) return false;
    if (t.Flags & T::kExhaustion) {
        const int32_t exhaustion = party.Exhaustion();
        if (exhaustion < t.ExhaustionMin || exhaustion > t.ExhaustionMax) return false;
    }
    if ((t.Flags & T::kEnemyHP) &&
        !Within(ZavgMonster->ByIndex(t.EnemyIndex).HPPercent(), t.EnemyHPMin,
                         t.EnemyHPMax))
        return false;
    if (t.Flags & T::kHeroHP) {
        // The product is made in 64 bits and the division rounds down: 1 HP of 300 counts as 0
        // percent, 50 of 199 as 25.
        const TZavgPlayerItem& hero = ZavgPlayer->ById(t.HeroId);
        // A hero's maximum HP is at least 1.
        const auto percent = static_cast<int32_t>(int64_t{hero.HP} * 100 / hero.MaxHP());
        if (!Within(percent, t.HeroHPMin, t.HeroHPMax)) return false;
    }
    return true;
}

} // namespace

// Starts the first page in id order that has not run this turn and whose conditions hold, and
// tells whether it found one. Pages that also hold have to wait for a later call, which tests them
// against the state the first one left behind.
bool TZavgBattleScripter::StartTroopPages(int32_t troopId) {
    const TZavBattleEventPage& pages = DbMonGroup->ById(troopId).Pages;
    // Pages past the flags could not be kept from starting again at once.
    const int32_t last = std::min(pages.Count(), kPageFlags);
    for (int32_t id = 1; id <= last; ++id) {
        // Page ids count from 1 and the flags from 0.
        if (PageRanThisTurn[id - 1]) continue;
        const TZavBattleEventPageItem* page = pages.FindById(id);
        if (!page || page->Trigger.Flags == 0 || !TroopPageHolds(page->Trigger)) continue;
        // Not StartScript, whose Reset would clear the page flags here and let pages of this turn
        // run again.
        TZavgScriptData& frame = PushFrame();
        frame.Script.Assign(page->Script());
        // Set at the start and not at the end, so the page counts as run even if its script is cut
        // short.
        PageRanThisTurn[id - 1] = 1;
        return true;
    }
    return false;
}

void TZavgBattleScripter::RunBattle() {
    for (int32_t pass = 0; pass < MaxStepsPerFrame; ++pass) {
        // Tested on each pass, because the last line of a page empties the stack and
        // ExecuteCommand needs a frame.
        if (!IsRunning()) return;
        if (WaitCounter > 0) {
            --WaitCounter;
            return;
        }
        if (WaitingForMessage) {
            if (SceneLink().IsShown()) return;
            WaitingForMessage = 0;
        }
        if (!ExecuteCommand()) return;
    }
}
