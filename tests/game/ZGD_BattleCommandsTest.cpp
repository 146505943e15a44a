/*
 * Checks the script commands that work on a running battle and the conditions that start a troop's
 * pages. Single commands go through Run, which looks the handler up in the command table and calls
 * it directly on a loose frame, while branches, the battle's end and the pages run as whole
 * scripts through the battle interpreter. Results are read back from the enemies, the sounds
 * played and the calls recorded by a fake scene link. The fixture installs that link globally and
 * takes it out again, so its tests depend on the constructor and destructor running as a pair.
 * Tables of cases drive the points, the branch and the page conditions.
 */
#include "ZGD_BattleCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../data/AnimationArt.h"
#include "BattleDatabase.h"
#include "SceneLinkDouble.h"
#include "ScriptLines.h"
#include "TestSupport.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"

using namespace testing_support;

namespace {

// What the battle scene was asked, in order; the end of the battle leaves
// the interpreter as the battle's end does.
struct BattleEnded {};

// Records the calls in the order they arrive, so a test can compare the whole list and notice a
// missing, additional or swapped call.
class FakeBattle : public SceneLinkDouble {
public:
    void SetBackdropName(const std::string& name) override { calls.push_back("name " + name); }
    void LoadBackdrop() override { calls.push_back("load"); }
    void EndByEvent() override {
        calls.push_back("end");
        // Leaves through the handler and the interpreter's loop at once, so the lines after the
        // command are not reached. The call is recorded before the throw, otherwise the list would
        // stay empty.
        throw BattleEnded{};
    }
    std::vector<std::string> calls;
};

using L = ScriptLine;

// Three enemies of 100 HP and 50 SP (the third hidden) and two heroes in the
// party, the battle interpreter and the battle scene as the commands see it.
class BattleCommands : public BattleDatabase {
protected:
    // The third member is marked hidden in the troop's record before Fight(1), so that the battle
    // begins with enemy 2 out of sight. Both heroes get 100 HP after their Reset, which would
    // otherwise be free to overwrite the value.
    BattleCommands() {
        Monster(1);
        Troop(1, {1, 1, 1}).Members.ItemAt(2)->Hidden = 1;
        Fight(1);
        for (int32_t id : {1, 2}) {
            Hero(id).SetCurve(0, 1, 100);
            ZavgPlayer->GetOrCreate(id).Reset();
            ZavgPlayer->ById(id).HP = 100;
            ZavgPlayer->ById(id).SP = ZavgPlayer->ById(id).MaxSP();
            ZavgPartyInfo->AddMember(id);
        }
        SetSceneLink(&scene);
        // The returned list is dropped on purpose: a later call should report just the sounds of
        // the command under test, not those of the setup.
        session.SoundsPlayed();
    }
    // The link is a global pointer to the member scene, which is destroyed right after this body.
    // Without the reset it would point at a dead object when the next test starts.
    ~BattleCommands() override { SetSceneLink(nullptr); }

    // One line run by its handler in a frame of the battle interpreter.
    void Run(int32_t code, std::vector<int32_t> params, const std::string& text = "") {
        // The fields go in the order code, indent, parameters, text. The indent is 0 because a
        // single line belongs to no block.
        const TZavEventScriptLine line = L{code, 0, std::move(params), text}.Build();
        const TZavgCommandHandler handler = EventCommandTable().Find(code);
        // A fatal assertion leaves only this function. For a code without a handler the test is
        // marked as failed and goes on after the call to Run, with the command not executed.
        ASSERT_NE(handler, nullptr) << code;
        handler(scripter, frame, line);
    }

    FakeBattle scene;
    // Bound when the fixture's members are initialised, so the global interpreter has to exist
    // once the BattleDatabase base is constructed.
    TZavgBattleScripter& scripter = *ZavgBattleScripter;
    // Handed straight to the handlers by Run. It is not one of the interpreter's own frames, which
    // the whole-script tests read through TopFrame.
    TZavgScriptData frame{1};
};

// ---------------------------------------------------------------- the enemies

struct PointsCase {
    const char* Name;
    int32_t Code;
    // In order: the enemy's index, 0 to gain or 1 to lose, 0 for a plain amount or 1 for a
    // variable's, then the amount or the variable's id. For HP a fifth value says whether a loss
    // may kill. With {1, 1, 1, 7, 0} enemy 1 loses the 45 held by variable 7, so 50 becomes 5.
    std::vector<int32_t> Params;
    // The result is held within limits: 50 + 300 stops at 100 HP, 20 + 40 stops at 50 SP, and 20 -
    // 45 stops at 0 SP. A loss of 100 from 50 HP stops at 1 without the killing flag and at 0 with
    // it.
    int32_t Before, After;
    bool Falls; // the defeated sound and the fade
};

// GoogleTest uses this operator to print the parameter of a failing case, so the report shows the
// case's name instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const PointsCase& c) {
    return out << c.Name;
}

// Enemy 1; variable 7 holds 45.
const PointsCase kPointsCases[] = {
    {"HPGained", 13110, {1, 0, 0, 30}, 50, 80, false},
    {"HPGainedUpToTheMaximum", 13110, {1, 0, 0, 300}, 50, 100, false},
    {"HPLost", 13110, {1, 1, 0, 20, 0}, 50, 30, false},
    {"HPLostByAVariable", 13110, {1, 1, 1, 7, 0}, 50, 5, false},
    {"AnUnknownOperandIs0", 13110, {1, 1, 2, 7, 1}, 50, 50, false},
    {"AnUnknownOperationDoesNothing", 13110, {1, 2, 0, 20, 1}, 50, 50, false},
    {"HPLostWithoutKillingLeaves1", 13110, {1, 1, 0, 100, 0}, 50, 1, false},
    {"HPLostToDeathFellsTheEnemy", 13110, {1, 1, 0, 100, 1}, 50, 0, true},
    {"TheDeadAreNotHurtAgain", 13110, {1, 1, 0, 100, 1}, 0, 0, false},
    {"SPGained", 13120, {1, 0, 0, 40}, 20, 50, false},
    {"SPLostByAVariable", 13120, {1, 1, 1, 7}, 20, 0, false},
};

class EnemyPoints : public BattleCommands, public ::testing::WithParamInterface<PointsCase> {};

// One body serves both commands: the code decides whether HP or SP is set beforehand and compared
// afterwards. An enemy that starts at 0 HP stays there without a second sound or fade, which
// separates being felled from being dead already.
TEST_P(EnemyPoints, ChangeWithinTheirLimits) {
    const PointsCase& c = GetParam();
    system.SetVariable(7, 45);
    TZavgMonsterItem& enemy = Enemy(1);
    const bool hp = c.Code == 13110;
    (hp ? enemy.HP : enemy.SP) = c.Before;
    Run(c.Code, c.Params);
    EXPECT_EQ(hp ? enemy.HP : enemy.SP, c.After);
    EXPECT_EQ(session.SoundsPlayed(), c.Falls ? std::vector<std::string>{"Defeated"}
                                              : std::vector<std::string>{});
    EXPECT_EQ(enemy.FadeFrames, c.Falls ? 36 : 0);
    // Enemy 0 is the neighbour of the target. Its untouched HP shows that the index in the first
    // parameter was respected.
    EXPECT_EQ(Enemy(0).HP, 100);
}

// The case's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BattleCommands, EnemyPoints, ::testing::ValuesIn(kPointsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The parameters of 13130 are the enemy, the operation and the condition, where 0 adds, 1 removes
// and another value leaves the conditions alone. An added condition starts with a turn count of 1,
// and a count of 0 means that the enemy does not have it.
TEST_F(BattleCommands, ConditionsAreAddedAndRemovedAndAHiddenEnemyAppears) {
    Run(13130, {0, 0, 3});
    EXPECT_EQ(Enemy(0).GetConditionTurns(3), 1);
    Run(13130, {0, 2, 4}); // no such operation
    EXPECT_EQ(Enemy(0).GetConditionTurns(4), 0);
    Run(13130, {0, 1, 3});
    EXPECT_EQ(Enemy(0).GetConditionTurns(3), 0);

    EXPECT_FALSE(Enemy(2).IsAlive());
    Run(13150, {2});
    EXPECT_TRUE(Enemy(2).IsAlive());

    // The troop has enemies 0 to 2, so index 3 is the first one past the end. The four commands
    // have to refuse it with the same message.
    for (const int32_t code : {13110, 13120, 13130, 13150})
        EXPECT_EQ(Raised([&] { Run(code, {3, 0, 0, 1}); }), "Invalid Monster Chara") << code;
}

TEST_F(BattleCommands, TheBackdropIsNamedThenLoaded) {
    Run(13210, {}, "Cave");
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"name Cave", "load"}));
}

// The parameters are the animation, its target and whether to wait. Animation 3 has 12 frames, so
// the waiting call sets the counter to 12 * 2 = 24, while the call without waiting leaves it at 0.
// The target for the whole enemy side is stored as -1, and animation 4, which has no record here,
// raises.
TEST_F(BattleCommands, AnAnimationPlaysAndAWaitLastsTwoFramesForEachOfItsFrames) {
    folder.WriteImage("Battle/Burst.png", animation_art::AnimationImage());
    animation_art::Animation(animations, 3, "Burst", 12);
    Run(13260, {3, TZavgMonster::kAllEnemies, 0});
    EXPECT_TRUE(enemies.AnimationRunning);
    EXPECT_EQ(enemies.AnimationId, 3);
    EXPECT_EQ(enemies.AnimationTargetValue, -1);
    EXPECT_EQ(scripter.WaitCounter, 0);
    Run(13260, {3, 1, 1});
    EXPECT_EQ(enemies.AnimationTargetValue, 1);
    EXPECT_EQ(scripter.WaitCounter, 24);
    EXPECT_EQ(Raised([&] { Run(13260, {4, 0, 1}); }), "Invalid Name Of Battle Animation");
}

// ---------------------------------------------------------------- the battle branch

struct BranchCase {
    const char* Name;
    // The first value picks the kind of test. 0 takes a switch and the state wanted (0 on, 1 off).
    // 1 takes a variable, the operand's mode, the operand and a comparison from 0 to 5: equal, at
    // least, at most, above, below, different. 2 takes a hero's id and 3 an enemy's index. A kind
    // or a comparison outside these fails instead of raising.
    std::vector<int32_t> Params;
    bool Holds;
};

std::ostream& operator<<(std::ostream& out, const BranchCase& c) {
    return out << c.Name;
}

// Switch 4 is on; variable 5 holds 10 and variable 6 holds 12; hero 2 and
// enemy 1 are asleep (a condition that stops them).
const BranchCase kBranchCases[] = {
    {"SwitchOn", {0, 4, 0}, true},
    {"SwitchOff", {0, 4, 1}, false},
    {"AnotherSwitchOff", {0, 3, 1}, true},
    {"VariableEqual", {1, 5, 0, 10, 0}, true},
    {"VariableAtLeast", {1, 5, 0, 10, 1}, true},
    {"VariableAtMost", {1, 5, 0, 9, 2}, false},
    {"VariableAbove", {1, 5, 0, 10, 3}, false},
    {"VariableBelowAnother", {1, 5, 1, 6, 4}, true},
    {"VariableOtherThanAnother", {1, 5, 1, 6, 5}, true},
    {"AnUnknownComparisonFails", {1, 5, 0, 10, 6}, false},
    {"AHeroThatActsNormally", {2, 1}, true},
    {"AHeroAsleep", {2, 2}, false},
    {"AnEnemyThatActsNormally", {3, 0}, true},
    {"AnEnemyAsleep", {3, 1}, false},
    {"AnUnknownKindFails", {4, 0}, false},
};

class BattleBranch : public BattleCommands, public ::testing::WithParamInterface<BranchCase> {};

// The true part shows enemy 2 and the else part enemy 1, as marks of what ran.
TEST_P(BattleBranch, RunsTheTruePartOrTheElsePart) {
    const BranchCase& c = GetParam();
    system.SetSwitch(4, true);
    system.SetVariable(5, 10);
    system.SetVariable(6, 12);
    Condition(7).Restriction = 1;
    ZavgPlayer->ById(2).AddCondition(7);
    Enemy(1).AddCondition(7);
    // Enemy 2 starts hidden through the fixture, and enemy 1 is hidden here as well, so that
    // whichever part runs leaves a visible mark.
    Enemy(1).Present = 0;
    // The branch and its else line stand at indent 0 and their parts at indent 1. For
    // VariableBelowAnother, 10 < 12 holds, so the line that shows enemy 2 runs and the else part
    // is passed over.
    scripter.StartScript(0, BuildScript({{13310, 0, c.Params},
                                    {13150, 1, {2}},
                                    {99, 1},
                                    {23310, 0},
                                    {13150, 1, {1}},
                                    {99, 1},
                                    {99, 0}, // the block's end
                                    {0}}));
    scripter.RunBattle();
    EXPECT_FALSE(scripter.IsRunning());
    // The two checks are opposites, so a branch that ran both parts, or neither, fails one of
    // them.
    EXPECT_EQ(Enemy(2).Present, c.Holds ? 1 : 0);
    EXPECT_EQ(Enemy(1).Present, c.Holds ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(BattleCommands, BattleBranch, ::testing::ValuesIn(kBranchCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(BattleCommands, TheBranchesLookupsRaiseForAMissingHeroOrEnemy) {
    EXPECT_EQ(Raised([&] { Run(13310, {2, 9}); }), "Invalid Hero");
    EXPECT_EQ(Raised([&] { Run(13310, {3, 9}); }), "Invalid Monster Chara");
}

TEST_F(BattleCommands, EndingTheBattleLeavesTheInterpretersFramesAsTheyAre) {
    scripter.StartScript(0, BuildScript({{13410}, {13150, 0, {2}}, {0}}));
    EXPECT_THROW(scripter.RunBattle(), BattleEnded);
    EXPECT_EQ(scene.calls, std::vector<std::string>{"end"});
    ASSERT_TRUE(scripter.IsRunning());
    EXPECT_EQ(scripter.TopFrame().InstructionPointer, 1);
    EXPECT_EQ(Enemy(2).Present, 0);
}

// ---------------------------------------------------------------- troop pages

class TroopPages : public BattleCommands {
protected:
    // Page Id of troop 1 with these condition flags; its script shows enemy
    // `shows`.
    TZavBattleEventTrigger& Page(int32_t id, uint8_t flags, int32_t shows = 2) {
        // The returned trigger is a reference into the stored page, so a caller sets the ids and
        // limits belonging to the flags after this call and before the pages are started.
        TZavBattleEventPageItem& page = troops.ById(1).Pages.GetOrCreate(id);
        page.Trigger.Flags = flags;
        page.SetScript(BuildScript({{13150, 0, {shows}}, {0}}));
        return page.Trigger;
    }
    // The pages started and run one after another, as the battle does, until
    // none starts; their ids in order.
    std::vector<int32_t> RunPages() {
        // The flags are read between starting a page and running its script, since starting is
        // what sets them. Page ids count from 1 and the flag array from 0, hence id - 1. An id
        // already in the list is not added again, and the guard of 200 rounds ends the loop if the
        // pages kept starting without end.
        std::vector<int32_t> ran;
        for (int guard = 0; guard < 200 && scripter.StartTroopPages(1); ++guard) {
            for (int32_t id = 1; id <= TZavgBattleScripter::kPageFlags; ++id)
                if (scripter.PageRanThisTurn[id - 1] &&
                    std::find(ran.begin(), ran.end(), id) == ran.end())
                    ran.push_back(id);
            scripter.RunBattle();
        }
        return ran;
    }
    // The reset keeps earlier frames and flags from affecting the answer, which is whether a page
    // was started. The page's script is left unexecuted.
    bool Starts() {
        scripter.Reset();
        return scripter.StartTroopPages(1);
    }
};

// With no flag set there is no test that could fail, yet this must not count as fulfilled. Turn 0
// is used because it equals the start turn of an untouched trigger.
TEST_F(TroopPages, APageWithoutConditionsNeverStartsNotEvenInTurn0) {
    troops.ById(1).Pages.Clear();
    Page(1, 0);
    ZavgPartyInfo->TurnCounter = 0;
    EXPECT_FALSE(Starts());
    EXPECT_FALSE(scripter.IsRunning());
}

struct TriggerCase {
    const char* Name;
    // Fills in the trigger and sets its flags, replacing the 0 passed to Page. A plain function
    // pointer is enough because the lambdas capture nothing.
    void (*Arrange)(TZavBattleEventTrigger&);
    bool Holds;
};

std::ostream& operator<<(std::ostream& out, const TriggerCase& c) {
    return out << c.Name;
}

using T = TZavBattleEventTrigger;

// Switch 4 is on, variable 5 holds 10, the turn is 3; enemy 0 has 50 of 100
// HP and hero 2 has 30 of 100; the party's exhaustion is 24.
const TriggerCase kTriggerCases[] = {
    {"SwitchAOn", [](T& t) { t.Flags = T::kSwitchA, t.SwitchA = 4; }, true},
    {"SwitchAOff", [](T& t) { t.Flags = T::kSwitchA, t.SwitchA = 3; }, false},
    {"SwitchBOff", [](T& t) { t.Flags = T::kSwitchA | T::kSwitchB, t.SwitchA = 4, t.SwitchB = 3; },
     false},
    {"VariableReached", [](T& t) { t.Flags = T::kVariable, t.VariableId = 5, t.VariableValue = 10; },
     true},
    {"VariableBelow", [](T& t) { t.Flags = T::kVariable, t.VariableId = 5, t.VariableValue = 11; },
     false},
    {"ExactlyTurn3", [](T& t) { t.Flags = T::kTurn, t.TurnPeriod = 0, t.TurnStart = 3; }, true},
    {"EverySecondTurnFrom1", [](T& t) { t.Flags = T::kTurn, t.TurnPeriod = 2, t.TurnStart = 1; },
     true},
    {"EverySecondTurnFrom2", [](T& t) { t.Flags = T::kTurn, t.TurnPeriod = 2, t.TurnStart = 2; },
     false},
    {"ExhaustionWithin",
     [](T& t) { t.Flags = T::kExhaustion, t.ExhaustionMin = 24, t.ExhaustionMax = 24; }, true},
    {"ExhaustionAbove",
     [](T& t) { t.Flags = T::kExhaustion, t.ExhaustionMin = 25, t.ExhaustionMax = 100; }, false},
    {"AnEnemyAtHalfHP",
     [](T& t) { t.Flags = T::kEnemyHP, t.EnemyIndex = 0, t.EnemyHPMin = 0, t.EnemyHPMax = 50; },
     true},
    {"AnEnemyAboveHalfHP",
     [](T& t) { t.Flags = T::kEnemyHP, t.EnemyIndex = 1, t.EnemyHPMin = 0, t.EnemyHPMax = 50; },
     false},
    {"AHeroWithin",
     [](T& t) { t.Flags = T::kHeroHP, t.HeroId = 2, t.HeroHPMin = 30, t.HeroHPMax = 40; }, true},
    {"AHeroAbove",
     [](T& t) { t.Flags = T::kHeroHP, t.HeroId = 1, t.HeroHPMin = 30, t.HeroHPMax = 40; }, false},
    {"EveryTestMustHold",
     [](T& t) {
         // The switch is on and the turn is 3, but hero 1 has 100 HP and the limit is 99. One
         // failed test out of three is enough to hold the page back.
         t.Flags = T::kSwitchA | T::kTurn | T::kHeroHP;
         t.SwitchA = 4, t.TurnPeriod = 0, t.TurnStart = 3, t.HeroId = 1, t.HeroHPMin = 0,
         t.HeroHPMax = 99;
     },
     false},
};

class TroopPageTrigger : public TroopPages, public ::testing::WithParamInterface<TriggerCase> {};

// The turn cases follow from turn 3: period 0 asks for exactly the start turn, while period 2 from
// turn 1 fits because 3 - 1 is a multiple of 2, and period 2 from turn 2 does not because 3 - 2 is
// odd.
TEST_P(TroopPageTrigger, StartsThePageOnlyWhenEveryTestHolds) {
    const TriggerCase& c = GetParam();
    system.SetSwitch(4, true);
    system.SetVariable(5, 10);
    ZavgPartyInfo->TurnCounter = 3;
    Enemy(0).HP = 50;
    ZavgPlayer->ById(2).HP = 30;
    troops.ById(1).Pages.Clear();
    c.Arrange(Page(1, 0));
    EXPECT_EQ(Starts(), c.Holds);
    EXPECT_EQ(scripter.IsRunning(), c.Holds);
}

INSTANTIATE_TEST_SUITE_P(TroopPages, TroopPageTrigger, ::testing::ValuesIn(kTriggerCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Page 3 waits for switch 9, which is off, so it is missing from the lists. A page that has run
// stays barred until ClearPageFlags, even though its condition still holds.
TEST_F(TroopPages, PagesRunInIdOrderOnceATurn) {
    troops.ById(1).Pages.Clear();
    Page(1, T::kSwitchA).SwitchA = 4;
    Page(2, T::kVariable).VariableId = 5; // variable 5 >= 0 always holds
    Page(3, T::kSwitchA).SwitchA = 9;
    system.SetSwitch(4, true);
    EXPECT_EQ(RunPages(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Enemy(2).Present, 1); // the pages ran
    // Their conditions still hold, but they ran this turn.
    EXPECT_EQ(RunPages(), std::vector<int32_t>{});
    scripter.ClearPageFlags();
    EXPECT_EQ(RunPages(), (std::vector<int32_t>{1, 2}));

    // The started frame holds a copy of the page's script and no event.
    scripter.ClearPageFlags();
    ASSERT_TRUE(scripter.StartTroopPages(1));
    EXPECT_EQ(scripter.TopFrame().EventId, 0);
    EXPECT_EQ(scripter.TopFrame().Script.Line(0).Code, 13150);
}

// Page 1 has period 0 and start 0, so it fits turn 0 alone. Page 2 has period 2 and start 1 and
// fits turns 1, 3 and 5. The text collects turn:page pairs, which shows both the order and the
// gaps.
TEST_F(TroopPages, ATurn0PageRunsOnlyBeforeTheFirstTurnAndAnOddTurnPageEveryOtherTurn) {
    troops.ById(1).Pages.Clear();
    TZavBattleEventTrigger& opening = Page(1, T::kTurn);
    opening.TurnPeriod = 0;
    opening.TurnStart = 0;
    TZavBattleEventTrigger& odd = Page(2, T::kTurn);
    odd.TurnPeriod = 2;
    odd.TurnStart = 1;
    std::string ran;
    for (int32_t turn = 0; turn <= 5; ++turn) {
        ZavgPartyInfo->TurnCounter = turn;
        // Without clearing the flags for the new turn, page 2 would run in turn 1 and then be
        // barred in turns 3 and 5.
        scripter.ClearPageFlags();
        for (const int32_t id : RunPages())
            ran += std::to_string(turn) + ":" + std::to_string(id) + " ";
    }
    EXPECT_EQ(ran, "0:1 1:2 3:2 5:2 ");
}

// Pages 1 to 100 wait for switch 9, which is off, and page 101 for switch 4, which is on. Only the
// last one's condition holds, so a refusal to start must come from its id. Troop 2 does not exist
// and raises.
TEST_F(TroopPages, PagesPastTheHundredthNeverStartAndAMissingTroopRaises) {
    TZavBattleEventPage& pages = troops.ById(1).Pages;
    pages.Clear();
    for (int32_t id = 1; id <= 101; ++id)
        Page(id, T::kSwitchA).SwitchA = id == 101 ? 4 : 9;
    system.SetSwitch(4, true);
    EXPECT_FALSE(Starts());
    EXPECT_EQ(Raised([&] { scripter.StartTroopPages(2); }), "Invalid Monsters Group");
}

} // namespace
