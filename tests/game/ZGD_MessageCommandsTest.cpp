// The message, choice, number, branch and call commands, run as scripts
// through the main interpreter on a small world.

#include "ZGD_MessageCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandWorld.h"
#include "OrvaneDraw.h"
#include "ZD_CmnEvent.h"

using namespace command_world;
using map_world::Raised;

namespace {

using Lines = std::vector<std::string>;

// Adds nothing of its own: it names the suite of the plain tests and is the common base of
// Joining, ChoiceResults and Branches.
class MessageCommands : public CommandWorld {};

// ---------------------------------------------------------------- messages and what joins them

struct JoinCase {
    const char* Name;
    std::vector<L> Script;
    // Log entries in order, without those that begin with "mark", which the test strips before it
    // compares.
    Lines Expected;
};

// A choice case, its body one indent deeper, and the block's end line.
std::vector<L> Choices(int32_t cancel, std::vector<int32_t> values) {
    std::vector<L> lines{{ecShowChoices, {cancel}}};
    for (int32_t value : values) {
        lines.push_back({ecChoiceCase, {value}, "c" + std::to_string(value)});
        // The mark repeats the value of its case and sits one indent deeper, so the log tells
        // which body ran.
        lines.push_back({kMark, {value}, {}, 1});
    }
    lines.push_back({20141});
    return lines;
}

// Builds a message of the given number of lines, m1 first, and puts the other commands right
// behind it, where they may join. With 1 the loop adds nothing and the message stays a single
// line.
std::vector<L> Message(int lines, std::vector<L> after) {
    std::vector<L> script{{ecShowMessage, {}, "m1"}};
    for (int i = 2; i <= lines; ++i)
        script.push_back({ecMessageLine, {}, "m" + std::to_string(i)});
    script.insert(script.end(), after.begin(), after.end());
    return script;
}

class Joining : public MessageCommands, public ::testing::WithParamInterface<JoinCase> {};

// What does not join opens its own window once the message has gone.
TEST_P(Joining, ChoicesAndNumbersJoinTheMessageOnlyWhenEveryLineFits) {
    Run(GetParam().Script);
    // The answer ends the wait for the first window. A choice or number that did not join opens
    // its own window only after that, so without this call the second "begin" would be absent from
    // the log.
    Answered();
    Lines log = Log();
    // What the script does after the window closes is not asked here.
    std::erase_if(log, [](const std::string& e) { return e.starts_with("mark"); });
    EXPECT_EQ(log, GetParam().Expected);
}

// The cases put the limit at four lines. Two lines and two choices make 4 and join; three and two
// make 5 and wait. A cancel case adds one, so 2 + 3 = 5 waits as well. A number input takes one
// line: 3 + 1 joins, 4 + 1 does not. A second "begin" marks the separate window.
INSTANTIATE_TEST_SUITE_P(
    MessageCommands, Joining,
    ::testing::ValuesIn(std::vector<JoinCase>{
        {"TwoLinesAndTwoChoices", Message(2, Choices(0, {0, 1})),
         {"begin", "line m1", "line m2", "cancel 0", "choice c0", "choice c1"}},
        {"ThreeLinesAndTwoChoicesWaitApart", Message(3, Choices(0, {0, 1})),
         {"begin", "line m1", "line m2", "line m3", "begin", "cancel 0", "choice c0",
          "choice c1"}},
        // The cancel case counts, though it shows no line.
        {"TwoLinesTwoChoicesAndACancelCase", Message(2, Choices(5, {0, 1, 4})),
         {"begin", "line m1", "line m2", "begin", "cancel 5", "choice c0", "choice c1"}},
        {"ThreeLinesAndANumber", Message(3, {{ecInputNumber, {3, 7}}}),
         {"begin", "line m1", "line m2", "line m3", "digits 3", "number into 7"}},
        {"FourLinesAndANumberWaitApart", Message(4, {{ecInputNumber, {3, 7}}}),
         {"begin", "line m1", "line m2", "line m3", "line m4", "begin", "digits 3",
          "number into 7"}},
    }),
    [](const auto& info) { return info.param.Name; });

TEST_F(MessageCommands, AMessageAllowsTheFaceAndWaitsForItsWindow) {
    // Cleared first, so that the 1 expected below can come only from the command.
    system.FaceAllowed = 0;
    main.StartScript(0, Script({{ecShowMessage, {}, "hello"}, {kMark, {1}}}));
    ASSERT_TRUE(main.ExecuteCommand());
    EXPECT_EQ(system.FaceAllowed, 1);
    EXPECT_EQ(main.WaitingForMessage, 1);
    // The pointer already rests on the mark at index 1, so after the wait the script goes on
    // behind the message instead of showing it again.
    EXPECT_EQ(main.TopFrame().InstructionPointer, 1);
}

// ---------------------------------------------------------------- choices

struct ChoiceCase {
    const char* Name;
    // One above the value of the case that cancelling chooses: with 5 the window writes 5 - 1 = 4,
    // and the case of value 4 is the one that matches.
    int32_t CancelValue;
    std::vector<int32_t> Cases;
    int32_t Written; // what the window writes: the index, or the cancel value - 1
    // Each list ends with mark 9, the line behind the block, which has to run whichever body was
    // chosen.
    Lines Marks;
};

class ChoiceResults : public MessageCommands, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChoiceResults, TheWrittenByteChoosesTheCaseBody) {
    std::vector<L> script = Choices(GetParam().CancelValue, GetParam().Cases);
    script.push_back({kMark, {9}});
    main.StartScript(0, Script(script));
    ASSERT_TRUE(main.ExecuteCommand());
    // Takes the place of the player's choice. It has to come after the command has run and before
    // the wait ends, because the case lines look at this byte when the script goes on. With 2
    // written, cases 0 and 1 are passed over and the body of case 2 runs.
    fake.choice.Write(static_cast<uint8_t>(GetParam().Written));
    Answered();
    EXPECT_EQ(Log().back(), "mark 9");
    Lines marks;
    for (const std::string& e : Log())
        if (e.starts_with("mark")) marks.push_back(e);
    EXPECT_EQ(marks, GetParam().Marks);
}

INSTANTIATE_TEST_SUITE_P(
    MessageCommands, ChoiceResults,
    ::testing::ValuesIn(std::vector<ChoiceCase>{
        {"First", 0, {0, 1, 2}, 0, {"mark 0", "mark 9"}},
        {"Third", 0, {0, 1, 2}, 2, {"mark 2", "mark 9"}},
        {"CancelCase", 5, {0, 1, 4}, 4, {"mark 4", "mark 9"}},
        // Cancel writes 4 but no case has it: every body is passed over.
        {"CancelWithoutItsCase", 5, {0, 1}, 4, {"mark 9"}},
    }),
    [](const auto& info) { return info.param.Name; });

// Only cases at the command's own indent 1 are listed, so the message at indent 2 is left out.
// Cancel value 5 makes the case of value 4 the cancel case: it ends the list without a line of its
// own, and the case behind it is not listed either.
TEST_F(MessageCommands, ChoicesListTheCasesOfTheirIndentUpToTheCancelCase) {
    Run({{ecShowChoices, {5}, {}, 1},
         {ecChoiceCase, {0}, "yes", 1},
         {ecShowMessage, {}, "deeper", 2},
         {ecChoiceCase, {1}, "no", 1},
         {ecChoiceCase, {4}, "cancel", 1},
         {ecChoiceCase, {2}, "after the cancel", 1},
         {20141, {}, {}, 1}});
    EXPECT_EQ(Log(), (Lines{"begin", "cancel 5", "choice yes", "choice no"}));
    EXPECT_EQ(main.WaitingForMessage, 1);
}

TEST_F(MessageCommands, ANumberInputOpensItsWindowAndNamesDigitsAndVariable) {
    // The first parameter is the number of digits, the second the variable that takes the number.
    main.StartScript(0, Script({{ecInputNumber, {4, 12}}}));
    ASSERT_TRUE(main.ExecuteCommand());
    EXPECT_EQ(Log(), (Lines{"begin", "digits 4", "number into 12"}));
    EXPECT_EQ(system.FaceAllowed, 1);
    EXPECT_EQ(main.WaitingForMessage, 1);
}

TEST_F(MessageCommands, OptionsAndFaceAreKeptForTheNextMessage) {
    // The third option is 257, one more than 256, so a field that keeps only the low byte holds
    // 257 - 256 = 1.
    Run({{ecMessageOptions, {1, 0, 256 + 1, 0}}, {ecSetFace, {5, 1, 1}, ""}});
    EXPECT_EQ(system.MessageOptions.Transparent, 1);
    EXPECT_EQ(system.MessageOptions.Position, 0);
    EXPECT_EQ(system.MessageOptions.AvoidParty, 1); // its low byte
    EXPECT_EQ(system.MessageOptions.EventsKeepMoving, 0);
    EXPECT_EQ(system.FaceSettings.FileName, "");
    EXPECT_EQ(system.FaceSettings.Index, 5);
    EXPECT_EQ(system.FaceSettings.Right, 1);
    EXPECT_EQ(system.FaceSettings.Mirrored, 1);
}

// ---------------------------------------------------------------- the conditional branch

struct BranchCase {
    const char* Name;
    // The first value is the kind of condition; what the others mean depends on it.
    std::vector<int32_t> Params;
    // The name to compare in the cases that ask for a hero's name, empty in the others.
    std::string Text;
    bool Holds;
};

class Branches : public MessageCommands, public ::testing::WithParamInterface<BranchCase> {
protected:
    // Sets up the one state that the whole table is read against. Hero 2 has a record but stays
    // out of the party, so asking for that hero gives a plain no and not a lookup error.
    Branches() {
        system.SetSwitch(3, true);
        system.SetVariable(1, 10);
        system.SetVariable(2, 20);
        partyInfo.SetTimer(30);
        partyInfo.Gold = 500;
        partyInfo.AddItems(7, 1);
        Hero(1, "Alex");
        Hero(2, "Brea");
        TZavgPlayerItem& alex = ZavgPlayer->ById(1);
        alex.Level = 5;
        alex.HP = 40;
        alex.LearnedSkills.Resize(1, 9);
        // Item 8 is worn but not put among the party's items, so EquippedItemOwned holds only
        // because worn equipment counts as owned.
        alex.EquipmentSlots[2] = 8;
        partyInfo.AddMember(1);
        AddEvent(1, 3, 3).Facing = 3; // faces left
        Enter(2, 2);
        // This value is one higher than the condition's parameter for the same vehicle: 2 here
        // answers to the 1 in RidesTheShip.
        party.RiddenVehicle = 2; // the ship
    }
};

// The true part marks 1, the else part 2.
TEST_P(Branches, TheByteIs0WhenTheConditionHoldsAndTheElsePartRunsOtherwise) {
    // The script runs for event 1, which makes 10005 mean that event in ThisEventFacesLeft. The
    // log is compared whole, so running both parts or neither would fail too.
    Run({{ecConditionalBranch, GetParam().Params, GetParam().Text},
         {kMark, {1}, {}, 1},
         {ecElse},
         {kMark, {2}, {}, 1},
         {22011}},
        1);
    EXPECT_EQ(Log(), Lines{GetParam().Holds ? "mark 1" : "mark 2"});
}

// A variable condition lists kind 1, the variable, 0 for a value or 1 for a variable to compare
// with, that operand, and the comparison: 0 equal, 1 at least, 2 at most, 3 above, 4 below, 5
// different. {1, 1, 1, 2, 1} asks whether variable 1 (10) is at least variable 2 (20), which is
// false. For the timer and gold a last 0 means at least and 1 at most. Comparison 6, hero sub-kind
// 7 and kind 10 raise nothing; they run the else part.
INSTANTIATE_TEST_SUITE_P(
    MessageCommands, Branches,
    ::testing::ValuesIn(std::vector<BranchCase>{
        {"SwitchOn", {0, 3, 0}, "", true},
        {"SwitchOnAskedOff", {0, 3, 1}, "", false},
        {"SwitchOffAskedOff", {0, 4, 1}, "", true},
        {"VariableEqualsValue", {1, 1, 0, 10, 0}, "", true},
        {"VariableAtLeastVariable", {1, 1, 1, 2, 1}, "", false},
        {"VariableAtMostVariable", {1, 1, 1, 2, 2}, "", true},
        {"VariableAbove", {1, 2, 0, 10, 3}, "", true},
        {"VariableBelow", {1, 2, 0, 10, 4}, "", false},
        {"VariableDiffers", {1, 2, 1, 1, 5}, "", true},
        {"VariableComparison6", {1, 1, 0, 10, 6}, "", false},
        {"TimerAtLeast", {2, 30, 0}, "", true},
        {"TimerAtMost", {2, 29, 1}, "", false},
        {"GoldAtLeast", {3, 501, 0}, "", false},
        {"GoldAtMost", {3, 500, 1}, "", true},
        {"ItemOwned", {4, 7, 0}, "", true},
        {"ItemNotOwned", {4, 7, 1}, "", false},
        {"EquippedItemOwned", {4, 8, 0}, "", true},
        {"HeroInParty", {5, 1, 0}, "", true},
        {"HeroNotInParty", {5, 2, 0}, "", false},
        {"HeroNamed", {5, 1, 1}, "Alex", true},
        {"HeroNamedOtherwise", {5, 1, 1}, "alex", false},
        {"HeroLevel", {5, 1, 2, 5}, "", true},
        {"HeroHP", {5, 1, 3, 41}, "", false},
        {"HeroKnowsSkill", {5, 1, 4, 9}, "", true},
        {"HeroEquipsItem", {5, 1, 5, 8}, "", true},
        {"HeroEquipsOtherItem", {5, 1, 5, 7}, "", false},
        {"HeroEquipsNoItem0InAnEmptySlot", {5, 1, 5, 0}, "", false},
        {"HeroHoldsNoCondition", {5, 1, 6, 1}, "", false},
        {"HeroSubKind7", {5, 1, 7}, "", false},
        {"EventFacesLeft", {6, 1, 3}, "", true},
        {"ThisEventFacesLeft", {6, 10005, 3}, "", true},
        {"PartyFacesDown", {6, 10001, 2}, "", true},
        {"FacingValue4", {6, 1, 4}, "", false},
        {"RidesTheShip", {7, 1}, "", true},
        {"RidesTheBoat", {7, 0}, "", false},
        {"NotByTheActionKey", {8}, "", false},
        {"MusicNotLooped", {9}, "", false},
        {"Kind10", {10}, "", false},
    }),
    [](const auto& info) { return info.param.Name; });

TEST_F(MessageCommands, AHeroConditionLooksTheHeroUpFirst) {
    // Sub-kind 0 only asks for membership, yet a hero without a record raises an error instead of
    // counting as absent.
    EXPECT_EQ(Raised([&] { Run({{ecConditionalBranch, {5, 3, 0}}}); }), "Invalid Hero");
}

TEST_F(MessageCommands, TheActionKeyConditionReadsTheFrame) {
    main.StartScript(0, Script({{ecConditionalBranch, {8}}, {kMark, {1}, {}, 1}, {22011}}));
    // The flag belongs to the frame that StartScript has just put on the stack, so it can be set
    // only between starting the script and running it.
    main.TopFrame().StartedByActionKey = 1;
    main.UpdateMapInterpreter();
    EXPECT_EQ(Log(), Lines{"mark 1"});
}

// ---------------------------------------------------------------- the event and calls

TEST_F(MessageCommands, EndEventEndsTheCalledFrameAndTheCallerGoesOn) {
    // Mark 2 stands behind the end command; it would appear in the log if the called frame went
    // on.
    DbCommonEvent->GetOrCreate(1).SetScript(Script({{kMark, {1}}, {ecEndEvent}, {kMark, {2}}}));
    Run({{ecCallEvent, {0, 1}}, {kMark, {3}}});
    EXPECT_EQ(Log(), (Lines{"mark 1", "mark 3"}));
}

TEST_F(MessageCommands, EraseEventDeactivatesTheFramesEventAndTheScriptGoesOn) {
    AddEvent(1, 3, 3);
    Enter(2, 2);
    Run({{ecEraseEvent}, {kMark, {1}}}, 1);
    EXPECT_EQ(Event(1).Active, 0);
    EXPECT_EQ(Log(), Lines{"mark 1"});
    // A common event's frame has no event to erase.
    Event(1).Active = 1;
    // Run gets no event number here, so the frame belongs to no event and event 1 must stay
    // active.
    Run({{ecEraseEvent}, {kMark, {2}}});
    EXPECT_EQ(Event(1).Active, 1);
}

TEST_F(MessageCommands, CallsRunTheMapFilesPageOrACommonEventOnTop) {
    AddEvent(1, 3, 3).SetScript(Script({{kMark, {11}}}));
    TZavEventPageItem& page = AddPage(1, 2);
    page.SetScript(Script({{kMark, {12}}, {ecEraseEvent}}));
    // Switch 50 stays off, so page 2 is not the page shown. The call for page 2 runs it all the
    // same, since a call names its page and does not ask for the page's condition.
    page.Condition.Flags = TZavEventCondition::kSwitchA; // the event shows page 1
    page.Condition.SwitchA = 50;
    Enter(2, 2);
    DbCommonEvent->GetOrCreate(4).SetScript(Script({{kMark, {4}}, {ecEraseEvent}}));
    system.SetVariable(5, 1);
    system.SetVariable(6, 2);
    // The first value chooses the form of the call: 0 a common event, 1 an event and its page, 2
    // two variables that hold the event and the page. Variables 5 and 6 hold 1 and 2, so the third
    // call repeats the first. Page 2 erases event 1 in the first call already, yet the later calls
    // still find its pages.
    Run({{ecCallEvent, {1, 1, 2}},
         {ecCallEvent, {0, 4}},
         {ecCallEvent, {2, 5, 6}},
         {ecCallEvent, {1, 10005, 1}}},
        1);
    EXPECT_EQ(Log(), (Lines{"mark 12", "mark 4", "mark 12", "mark 11"}));
    // The calls of event pages belong to the event; the common event's to none.
    EXPECT_EQ(Event(1).Active, 0);
}

// Event 1 has a single page, so page 2 fails on the page and event 2 on the event. The first call
// uses 10005 in a script that runs for no event, which leaves it nothing to refer to.
TEST_F(MessageCommands, CallFailuresRaiseTheLookupsErrors) {
    AddEvent(1, 3, 3);
    Enter(2, 2);
    EXPECT_EQ(Raised([&] { Run({{ecCallEvent, {1, 10005, 1}}}); }), "Invalid Event!");
    EXPECT_EQ(Raised([&] { Run({{ecCallEvent, {1, 2, 1}}}); }), "Invalid Event!");
    EXPECT_EQ(Raised([&] { Run({{ecCallEvent, {1, 1, 2}}}); }), "Invalid Event Page");
    EXPECT_EQ(Raised([&] { Run({{ecCallEvent, {0, 9}}}); }), "Invalid Common Event");
}

TEST_F(MessageCommands, TheCallLimitRefusesACallWith1001FramesStacked) {
    // A common event that calls itself.
    DbCommonEvent->GetOrCreate(1).SetScript(Script({{ecCallEvent, {0, 1}}}));
    EXPECT_EQ(Raised([&] { Run({{ecCallEvent, {0, 1}}}); }), "Event Call Limit Crossover");
    // The script's own frame and 1000 calls of the common event make 1001; the next call is
    // refused before it adds a frame, and the error leaves the stack as it was.
    EXPECT_EQ(main.CallStack.Count(), 1001);
}

// ---------------------------------------------------------------- bounds and the title

// Ten thousand steps a frame at most: a loop without a wait gives the frame back.
TEST_F(MessageCommands, ALoopThatNeverWaitsStopsAfter10000StepsAFrame) {
    // Step 1 is the loop line. Of the other 9999 steps the even ones are marks, from step 2 to
    // step 10000, which makes 5000 marks and 4999 loop ends.
    Run({{ecLoop}, {kMark, {1}, {}, 1}, {ecLoopEnd}});
    // The loop line, then the mark and the loop end by turns.
    EXPECT_EQ(Log().size(), 5000u);
    main.UpdateMapInterpreter();
    // The second frame goes on at the loop end, so its 10000 steps by turns add another 5000
    // marks.
    EXPECT_EQ(Log().size(), 10000u);
}

TEST_F(MessageCommands, ReturnToTitleResetsTheGame) {
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    bool reset = false;
    try {
        // The reset leaves Run as an exception, so the mark behind the command is not reached and
        // the log stays empty.
        Run({{ecReturnToTitle}, {kMark, {1}}});
    } catch (const EOrvaneDrawReset&) {
        reset = true;
    }
    EXPECT_TRUE(reset);
    EXPECT_TRUE(Log().empty());
}

} // namespace
