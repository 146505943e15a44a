#include "ZGD_MessageCommands.h"

#include <algorithm>

#include "Canzovo.h"
#include "OrvaneDraw.h"
#include "ZD_CmnEvent.h"
#include "ZGD_Character.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

namespace {

using Line = TZavEventScriptLine;
using Scripter = TZavgBaseScripter;
using Frame = TZavgScriptData;

constexpr int32_t kWindowLines = 4;
// A choice case of this value or below is a choice; above it the cancel case.
constexpr int32_t kLastChoiceValue = 3;

// ---------------------------------------------------------------- messages

// Choices and a number input open a window of their own unless they join the
// message on screen.
void BeginUnlessShown() {
    TZavgSceneLink& window = SceneLink();
    if (window.IsShown() && window.Closing() == 0) return;
    ZavgSystem->FaceAllowed = 1;
    window.BeginMessage();
}

void CmdShowChoices(Scripter& scripter, Frame& frame, const Line& line) {
    TZavgSceneLink& window = SceneLink();
    BeginUnlessShown();
    window.SetChoiceCancelValue(line.Param(0));
    // The case lines of the command's indent; deeper lines are their bodies.
    for (int32_t i = frame.InstructionPointer; i < frame.Script.Count(); ++i) {
        const Line& choice = frame.Script.Line(i);
        if (choice.Indent != line.Indent) continue;
        if (choice.Code != ecChoiceCase || choice.Param(0) > kLastChoiceValue) break;
        window.AddChoice(choice.Text);
    }
    scripter.WaitingForMessage = 1;
    window.SetChoiceResultTarget(frame.BranchByte(line.Indent));
}

void CmdInputNumber(Scripter& scripter, Frame&, const Line& line) {
    TZavgSceneLink& window = SceneLink();
    BeginUnlessShown();
    window.SetNumberDigits(line.Param(0));
    window.SetNumberVariable(line.Param(1));
    scripter.WaitingForMessage = 1;
}

// The case lines that follow choices at their indent, the cancel case too.
int32_t ChoiceCaseCount(const Frame& frame, int32_t choicesLine) {
    const int32_t indent = frame.Script.Line(choicesLine).Indent;
    int32_t count = 0;
    for (int32_t i = choicesLine + 1; i < frame.Script.Count(); ++i) {
        const Line& line = frame.Script.Line(i);
        if (line.Indent != indent) continue;
        if (line.Code != ecChoiceCase) break;
        ++count;
    }
    return count;
}

void CmdShowMessage(Scripter& scripter, Frame& frame, const Line& line) {
    TZavgSceneLink& window = SceneLink();
    ZavgSystem->FaceAllowed = 1;
    window.BeginMessage();
    window.AddLine(line.Text);
    while (frame.Script.Line(frame.InstructionPointer).Code == ecMessageLine) {
        window.AddLine(frame.Script.Line(frame.InstructionPointer).Text);
        ++frame.InstructionPointer;
    }
    scripter.WaitingForMessage = 1;
    // Choices or a number input that fit join the message in its window.
    const Line& next = frame.Script.Line(frame.InstructionPointer);
    if (next.Code == ecShowChoices) {
        if (ChoiceCaseCount(frame, frame.InstructionPointer) + window.LineCount() <= kWindowLines) {
            ++frame.InstructionPointer;
            CmdShowChoices(scripter, frame, next);
        }
    } else if (next.Code == ecInputNumber && window.LineCount() < kWindowLines) {
        ++frame.InstructionPointer;
        CmdInputNumber(scripter, frame, next);
    }
}

void CmdMessageOptions(Scripter&, Frame&, const Line& line) {
    auto& options = ZavgSystem->MessageOptions;
    options.Transparent = line.Param(0);
    options.Position = line.Param(1);
    options.AvoidParty = static_cast<uint8_t>(line.Param(2));
    options.EventsKeepMoving = static_cast<uint8_t>(line.Param(3));
}

void CmdSetFace(Scripter&, Frame&, const Line& line) {
    auto& face = ZavgSystem->FaceSettings;
    face.FileName = line.Text;
    face.Index = line.Param(0);
    face.Right = line.Param(1);
    face.Mirrored = static_cast<uint8_t>(line.Param(2));
    ZavgSystem->RebuildFaceSheet();
}

// ---------------------------------------------------------------- the conditional branch

enum ConditionKind : int32_t {
    ckSwitch = 0,
    ckVariable = 1,
    ckTimer = 2,
    ckGold = 3,
    ckItem = 4,
    ckHero = 5,
    ckFacing = 6,
    ckVehicle = 7,
    ckActionKey = 8,
    ckMusicLooped = 9,
};

// Sub-kind 0 asks for at least the amount, any other for at most.
bool AtLeastOrAtMost(int32_t value, int32_t amount, int32_t subKind) {
    return subKind == 0 ? value >= amount : value <= amount;
}

bool HeroCondition(const Line& line) {
    const int32_t heroId = line.Param(1);
    // Looked up first, whatever is asked: "Invalid Hero" for a missing one.
    const TZavgPlayerItem& hero = ZavgPlayer->ById(heroId);
    const int32_t operand = line.Param(3);
    switch (line.Param(2)) {
    case 0: return ZavgPartyInfo->HasMember(heroId);
    case 1: return hero.Name() == line.Text;
    case 2: return hero.Level >= operand;
    case 3: return hero.HP >= operand;
    case 4: {
        const TWordTable& skills = hero.LearnedSkills;
        for (int32_t i = 0; i < skills.Entries(); ++i)
            if (skills.At(i) == operand) return true;
        return false;
    }
    // An empty slot holds no item: item 0 is never equipped.
    case 5:
        return operand != 0 && std::ranges::any_of(hero.EquipmentSlots, [operand](uint16_t item) {
                   return item == operand;
               });
    case 6: return hero.GetConditionTurns(operand) > 0;
    default: return false;
    }
}

bool ConditionHolds(const Scripter& scripter, const Frame& frame, const Line& line) {
    const int32_t p1 = line.Param(1);
    const int32_t p2 = line.Param(2);
    switch (line.Param(0)) {
    case ckSwitch: return SwitchCondition(line);
    case ckVariable: return VariableCondition(line);
    case ckTimer: return AtLeastOrAtMost(ZavgPartyInfo->TimerSeconds(), p1, p2);
    case ckGold: return AtLeastOrAtMost(ZavgPartyInfo->Gold, p1, p2);
    case ckItem: return ZavgPartyInfo->Owns(p1) == (p2 == 0);
    case ckHero: return HeroCondition(line);
    case ckFacing:
        return p2 >= 0 && p2 <= 3 && scripter.FindCharacter(frame, p1).Facing == p2;
    case ckVehicle: return p1 + 1 == ZavgParty->RiddenVehicle;
    case ckActionKey: return frame.StartedByActionKey != 0;
    case ckMusicLooped: return CanzovoGetMusicLooping() != 0;
    default: return false;
    }
}

// The byte is 0 when the condition holds, else 1 and the true part is skipped.
void CmdConditionalBranch(Scripter& scripter, Frame& frame, const Line& line) {
    const bool holds = ConditionHolds(scripter, frame, line);
    frame.SetBranchResult(line.Indent, holds ? 0 : 1);
    if (!holds) Scripter::SkipToSameIndent(frame, line);
}

// ---------------------------------------------------------------- the event and calls

void CmdEndEvent(Scripter& scripter, Frame&, const Line&) {
    scripter.EndFrame();
}

// Erased for this visit of the map; a frame of no event erases nothing.
void CmdEraseEvent(Scripter&, Frame& frame, const Line&) {
    if (frame.EventId != 0) WorldLink().EventById(frame.EventId).Character().Active = 0;
}

enum CallKind : int32_t {
    ckCommonEvent = 0,
    ckEventPage = 1,
    // Any other kind: the event and page ids are in two variables.
};

void CmdCallEvent(Scripter& scripter, Frame& frame, const Line& line) {
    const int32_t kind = line.Param(0);
    int32_t eventId = 0;
    int32_t pageId = 0;
    if (kind == ckEventPage) {
        eventId = line.Param(1) == Scripter::TargetThisEvent ? frame.EventId : line.Param(1);
        pageId = line.Param(2);
    } else if (kind != ckCommonEvent) {
        eventId = ZavgSystem->GetVariable(line.Param(1));
        pageId = ZavgSystem->GetVariable(line.Param(2));
    }
    TZavgScriptData& called = scripter.PushCalledFrame();
    if (kind == ckCommonEvent) {
        called.Script.Assign(DbCommonEvent->ById(line.Param(1)).Script());
        return;
    }
    // The map file's page, not the one the event shows now.
    called.Script.Assign(WorldLink().MapFileEvents().ById(eventId).Pages.ById(pageId).Script());
    called.EventId = eventId;
}

void CmdReturnToTitle(Scripter&, Frame&, const Line&) {
    CanzovoStopMusic();
    CanzovoStopSound();
    OrvaneDraw->Reset();
}

} // namespace

bool SwitchCondition(const Line& line) {
    return (ZavgSystem->GetSwitch(line.Param(1)) != 0) == (line.Param(2) == 0);
}

bool VariableCondition(const Line& line) {
    const TZavgSystem& system = *ZavgSystem;
    const int32_t v = system.GetVariable(line.Param(1));
    const int32_t w = line.Param(2) == 0 ? line.Param(3) : system.GetVariable(line.Param(3));
    switch (line.Param(4)) {
    case 0: return v == w;
    case 1: return v >= w;
    case 2: return v <= w;
    case 3: return v > w;
    case 4: return v < w;
    case 5: return v != w;
    default: return false;
    }
}

void RegisterMessageCommands(TZavgCommandTable& table) {
    table.Set(ecShowMessage, CmdShowMessage);
    table.Set(ecMessageOptions, CmdMessageOptions);
    table.Set(ecSetFace, CmdSetFace);
    table.Set(ecShowChoices, CmdShowChoices);
    table.Set(ecInputNumber, CmdInputNumber);
    table.Set(ecConditionalBranch, CmdConditionalBranch);
    table.Set(ecEndEvent, CmdEndEvent);
    table.Set(ecEraseEvent, CmdEraseEvent);
    table.Set(ecCallEvent, CmdCallEvent);
    table.Set(ecReturnToTitle, CmdReturnToTitle);
}
