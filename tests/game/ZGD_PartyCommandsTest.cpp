// The switch, variable, timer, gold, item and party commands, run as scripts
// through the main interpreter on a small world.

#include "ZGD_PartyCommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CommandWorld.h"
#include "RunTime.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZGD_Monster.h"

using namespace command_world;
using map_world::Raised;

namespace {

class PartyCommands : public CommandWorld {
protected:
    // Both ends are included, and a last id below the first gives an empty list.
    std::vector<int32_t> Variables(int32_t first, int32_t last) const {
        std::vector<int32_t> values;
        for (int32_t id = first; id <= last; ++id)
            values.push_back(Variable(id));
        return values;
    }
};

// ---------------------------------------------------------------- switches

struct SwitchCase {
    const char* Name;
    // In order: the target mode (0 one id, 1 a range, 2 the id held by a variable), the first id
    // or that variable, the last id, and the operation (0 on, 1 off, 2 toggle).
    std::vector<int32_t> Params;
    std::string Expected; // switches 1 to 6, on as 1; 2 and 5 are on before
};

class Switches : public PartyCommands, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switches, TurnOnOffOrToggleOneIdARangeOrAVariablesId) {
    // With switches 2 and 5 on, the starting state is 010010, so turning on, turning off and
    // toggling each leave a different pattern. Variable 9 holds 4 for the case that names its
    // target through a variable.
    system.SetSwitch(2, true);
    system.SetSwitch(5, true);
    system.SetVariable(9, 4);
    Run({{ecSetSwitch, GetParam().Params}});
    std::string state;
    for (int32_t id = 1; id <= 6; ++id)
        state += system.GetSwitch(id) ? '1' : '0';
    EXPECT_EQ(state, GetParam().Expected);
}

// An unknown operation changes nothing, while an unknown mode falls back to the single id: mode 3
// with 3 and 6 turns on switch 3 alone. A range whose end lies before its start is empty, and ids
// below 1 are skipped, so -5 to 1 touches switch 1 only.
INSTANTIATE_TEST_SUITE_P(PartyCommands, Switches,
                         ::testing::ValuesIn(std::vector<SwitchCase>{
                             {"OneOn", {0, 1, 0, 0}, "110010"},
                             {"OneOff", {0, 2, 0, 1}, "000010"},
                             {"RangeOn", {1, 3, 4, 0}, "011110"},
                             {"RangeToggled", {1, 1, 6, 2}, "101101"},
                             {"RangeEndingBeforeItsStart", {1, 4, 3, 0}, "010010"},
                             {"VariablesId", {2, 9, 0, 0}, "010110"},
                             {"Operation3", {0, 1, 0, 3}, "010010"},
                             {"Mode3AsOne", {3, 3, 6, 0}, "011010"},
                             {"IdsBelow1", {1, -5, 1, 0}, "110010"},
                         }),
                         [](const auto& info) { return info.param.Name; });

// A range is visited only where ids can be written, so even the widest ends at once.
TEST_F(PartyCommands, AHugeSwitchRangeStopsAtTheIdLimit) {
    // The span of four billion ids does not even fit in 32 bits. Cutting the range to 1 through
    // the limit keeps the loop short and the list of switches from growing past it; reading one id
    // beyond gives off.
    const int32_t limit = TZavgSystem::SwitchIdLimit();
    Run({{ecSetSwitch, {1, -2000000000, 2000000000, 0}}});
    EXPECT_EQ(system.SwitchCount, limit);
    EXPECT_EQ(system.GetSwitch(limit), 1);
    EXPECT_EQ(system.GetSwitch(limit + 1), 0);
}

TEST_F(PartyCommands, SwitchesVariablesTimerItemsAndMembersChooseThePagesAgain) {
    Hero(1, "Alex");
    AddEvent(1, 3, 3);
    // Page 2 asks for switch 1 and takes precedence over page 1 once that switch is on, so the
    // event's page number shows whether pages were chosen again.
    AddPage(1, 2).Condition.Flags = TZavEventCondition::kSwitchA;
    AddPage(1, 2).Condition.SwitchA = 1;
    Enter(2, 2);
    ASSERT_EQ(Event(1).PageId(), 1);
    Run({{ecSetSwitch, {0, 1, 0, 0}}});
    EXPECT_EQ(Event(1).PageId(), 2);
    for (const L& command : std::vector<L>{{ecSetVariable, {0, 1, 0, 0, 0, 5}},
                                           {ecTimer, {2}},
                                           {ecChangeItems, {0, 0, 1, 0, 1}},
                                           {ecChangeParty, {0, 0, 1}}}) {
        system.SetSwitch(1, false);
        Run({command});
        EXPECT_EQ(Event(1).PageId(), 1) << command.Code;
    }
    // Gold is asked by no page.
    system.SetSwitch(1, true);
    Run({{ecChangeGold, {0, 0, 5}}});
    EXPECT_EQ(Event(1).PageId(), 1);
}

// ---------------------------------------------------------------- variable operations

struct OperationCase {
    const char* Name;
    int32_t Before;
    // 0 sets, 1 adds, 2 subtracts, 3 multiplies, 4 divides and 5 takes the remainder; 6 stands for
    // an unknown code, which leaves the variable as it was.
    int32_t Operation;
    int32_t Operand;
    int32_t After;
};

class Operations : public PartyCommands, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(Operations, WorkIn64BitsAndStoreWithinTheVariableLimits) {
    system.SetVariable(1, GetParam().Before);
    // The parameters are target mode, first id, last id, operation, operand kind and then the
    // operand's own values. Mode 0 with kind 0 applies a constant to variable 1.
    Run({{ecSetVariable, {0, 1, 0, GetParam().Operation, 0, GetParam().Operand}}});
    EXPECT_EQ(Variable(1), GetParam().After);
}

// Results are cut to -999999 through 999999, so 1000 x 1000 stores 999999. Division truncates
// toward zero, -7 / 2 = -3, which leaves a remainder of -1. A divisor of 0 counts as 1, so 9 stays
// 9 when divided and leaves 0 as remainder. The product of the two extremes is about 2.1 x 10^15,
// far beyond 32 bits, and would get a wrong value or sign if it were cut too early.
INSTANTIATE_TEST_SUITE_P(PartyCommands, Operations,
                         ::testing::ValuesIn(std::vector<OperationCase>{
                             {"Set", 4, 0, -8, -8},
                             {"Add", 4, 1, 3, 7},
                             {"Subtract", 4, 2, 3, 1},
                             {"Multiply", 4, 3, -3, -12},
                             {"DivideTruncates", -7, 4, 2, -3},
                             {"ModuloKeepsTheDividendsSign", -7, 5, 2, -1},
                             {"ModuloByANegative", 7, 5, -2, 1},
                             {"DivideBy0DividesBy1", 9, 4, 0, 9},
                             {"ModuloBy0IsModuloBy1", 9, 5, 0, 0},
                             {"Operation6ChangesNothing", 9, 6, 5, 9},
                             {"AddPastTheTop", 999999, 1, 1, 999999},
                             {"SubtractPastTheBottom", -999999, 2, 5, -999999},
                             {"MultiplyPastTheTop", 1000, 3, 1000, 999999},
                             {"SetAboveTheTop", 0, 0, 2000000000, 999999},
                             // Two 32-bit extremes multiply exactly before the clamp.
                             {"MultiplyExtremes", -999999, 3, -2147483647 - 1, 999999},
                         }),
                         [](const auto& info) { return info.param.Name; });

// ---------------------------------------------------------------- variable operands

struct OperandCase {
    const char* Name;
    int32_t Kind;
    // P5 usually names the thing to ask, such as a variable, item, hero or character, and P6 which
    // of its values to read. A random operand uses them as its two ends instead, and kind 7 needs
    // only P5.
    int32_t P5;
    int32_t P6;
    int32_t Expected;
};

class Operands : public PartyCommands, public ::testing::WithParamInterface<OperandCase> {
protected:
    Operands() {
        // Variable 10 points at variable 11, which separates the direct read, giving 11, from the
        // read through an index, giving 42.
        system.SetVariable(10, 11);
        system.SetVariable(11, 42);
        system.GameSaveCount = 6;
        Hero(1, "Alex");
        TZavgPlayerItem& alex = ZavgPlayer->ById(1);
        alex.Level = 7;
        alex.Exp = 1234;
        alex.HP = 3;
        alex.SP = 2;
        // Hero values 10 to 14 read these five slots in order, so 10 gives 5, 11 gives 0 and 14
        // gives 9. Item 5 is worn once here and carried four times below, which tells the two item
        // counts apart.
        alex.EquipmentSlots = {5, 0, 6, 0, 9};
        partyInfo.AddMember(1);
        partyInfo.AddItems(5, 4);
        partyInfo.Gold = 321;
        partyInfo.SetTimer(75);
        // The four numbers are battles, victories, defeats and escapes, read by values 4 to 7 of
        // kind 7.
        partyInfo.BattleStatistics = {8, 7, 1, 2};
        // Directions are stored under one numbering and reported under another: the stored 3 of
        // this event reads as 4, and the party's stored 1 reads as 6.
        AddEvent(1, 3, 4).Facing = 3;
        Enter(2, 2);
        party.Facing = 1;
    }
};

TEST_P(Operands, GiveTheValueOfTheirKind) {
    // The last argument runs the script as event 1, which is what the character id 10005 resolves
    // to; 10001 is the party.
    Run({{ecSetVariable, {0, 1, 0, 0, GetParam().Kind, GetParam().P5, GetParam().P6}}}, 1);
    EXPECT_EQ(Variable(1), GetParam().Expected);
}

// Selectors without a meaning, such as hero value 15, character value 6, item kind 2 or operand
// kind 9, give 0 and raise nothing. The random case uses equal ends, 6 and 6, to have a fixed
// result.
INSTANTIATE_TEST_SUITE_P(PartyCommands, Operands,
                         ::testing::ValuesIn(std::vector<OperandCase>{
                             {"Constant", 0, -5, 0, -5},
                             {"Variable", 1, 10, 0, 11},
                             {"VariableByIndex", 2, 10, 0, 42},
                             {"RandomOfOneValue", 3, 6, 6, 6},
                             {"CarriedItems", 4, 5, 0, 4},
                             {"EquippedItems", 4, 5, 1, 1},
                             {"ItemKind2", 4, 5, 2, 0},
                             {"HeroLevel", 5, 1, 0, 7},
                             {"HeroExp", 5, 1, 1, 1234},
                             {"HeroHP", 5, 1, 2, 3},
                             {"HeroSP", 5, 1, 3, 2},
                             {"HeroWeapon", 5, 1, 10, 5},
                             {"HeroShield", 5, 1, 11, 0},
                             {"HeroAccessory", 5, 1, 14, 9},
                             {"HeroValue15", 5, 1, 15, 0},
                             {"PartyMap", 6, 10001, 0, 1},
                             {"EventX", 6, 1, 1, 3},
                             {"EventY", 6, 1, 2, 4},
                             {"EventFacingLeft", 6, 1, 3, 4},
                             {"PartyFacingRight", 6, 10001, 3, 6},
                             {"ThisEventX", 6, 10005, 1, 3},
                             {"CharacterValue6", 6, 1, 6, 0},
                             {"Gold", 7, 0, 0, 321},
                             {"TimerSeconds", 7, 1, 0, 75},
                             {"Members", 7, 2, 0, 1},
                             {"Saves", 7, 3, 0, 6},
                             {"Battles", 7, 4, 0, 8},
                             {"Victories", 7, 5, 0, 7},
                             {"Defeats", 7, 6, 0, 1},
                             {"Escapes", 7, 7, 0, 2},
                             {"Other9", 7, 9, 0, 0},
                             {"Kind9", 9, 1, 1, 0},
                         }),
                         [](const auto& info) { return info.param.Name; });

TEST_F(PartyCommands, HeroValuesAskTheHeroAndScreenValuesTheCharacter) {
    Hero(1, "Alex");
    AddEvent(1, 3, 4);
    Enter(2, 2);
    const TZavgPlayerItem& alex = ZavgPlayer->ById(1);
    // Variables 1 to 6 take hero values 4 to 9, and variables 7 and 8 take character values 4 and
    // 5. These are computed, not stored, so the expected numbers come from the same getters and
    // not from constants.
    Run({{ecSetVariable, {0, 1, 0, 0, 5, 1, 4}},
         {ecSetVariable, {0, 2, 0, 0, 5, 1, 5}},
         {ecSetVariable, {0, 3, 0, 0, 5, 1, 6}},
         {ecSetVariable, {0, 4, 0, 0, 5, 1, 7}},
         {ecSetVariable, {0, 5, 0, 0, 5, 1, 8}},
         {ecSetVariable, {0, 6, 0, 0, 5, 1, 9}},
         {ecSetVariable, {0, 7, 0, 0, 6, 1, 4}},
         {ecSetVariable, {0, 8, 0, 0, 6, 1, 5}}});
    EXPECT_EQ(Variables(1, 8),
              (std::vector{alex.MaxHP(), alex.MaxSP(), alex.EffectiveAttack(),
                           alex.EffectiveDefense(), alex.EffectiveSpirit(),
                           alex.EffectiveAgility(), Event(1).ScreenX(), Event(1).ScreenY()}));
}

TEST_F(PartyCommands, EnemyValuesAskTheEnemyAtItsTroopPosition) {
    TZavMonsterItem& slime = DbMonster->GetOrCreate(1);
    slime.MaxHP = 120;
    slime.MaxSP = 30;
    TZavMonGroupItem& troop = DbMonGroup->GetOrCreate(1);
    // Both members are the same monster, so only the position can tell them apart. Positions count
    // from 0, which makes 1 the second enemy.
    troop.Members.Append().MonsterId = 1;
    troop.Members.Append().MonsterId = 1;
    // The troop must be complete before this call, which creates the enemies that ByIndex then
    // finds.
    ZavgMonster->SetupGroup(1);
    TZavgMonsterItem& second = ZavgMonster->ByIndex(1);
    // Current values differ from the maxima of 120 and 30, so mixing up the two kinds would show.
    second.HP = 77;
    second.SP = 5;
    std::vector<L> lines;
    // Value k goes to variable k + 1. Value 8 is one past the last known one and must give 0 in
    // variable 9.
    for (int32_t kind = 0; kind <= 8; ++kind)
        lines.push_back({ecSetVariable, {0, kind + 1, 0, 0, 8, 1, kind}});
    Run(lines);
    EXPECT_EQ(Variables(1, 9),
              (std::vector{77, 5, 120, 30, second.EffectiveAttack(), second.EffectiveDefense(),
                           second.EffectiveSpirit(), second.EffectiveAgility(), 0}));
    // Position 2 is just past the end of a troop of two, so the lookup raises its error instead of
    // giving 0.
    EXPECT_EQ(map_world::Raised([&] { Run({{ecSetVariable, {0, 1, 0, 0, 8, 2, 0}}}); }),
              "Invalid Monster Chara");
}

TEST_F(PartyCommands, MissingHeroesEventsAndEnemiesRaiseTheirLookupsErrors) {
    Enter(2, 2);
    // No hero 3 or event 4 is created and no troop is set up. Unlike an unknown selector, a
    // missing record stops the command with the message of the lookup that failed.
    EXPECT_EQ(Raised([&] { Run({{ecSetVariable, {0, 1, 0, 0, 5, 3, 0}}}); }), "Invalid Hero");
    EXPECT_EQ(Raised([&] { Run({{ecSetVariable, {0, 1, 0, 0, 6, 4, 0}}}); }), "Invalid Event!");
    EXPECT_EQ(Raised([&] { Run({{ecSetVariable, {0, 1, 0, 0, 8, 0, 0}}}); }),
              "Invalid Monster Chara");
}

// ---------------------------------------------------------------- ranges

TEST_F(PartyCommands, ARandomOperandDrawsForEachTargetBetweenItsEndsInEitherOrder) {
    RandSeed = 7;
    // The ends are given high first, 6 then 1, and must be put in order before drawing.
    Run({{ecSetVariable, {1, 5, 7, 0, 3, 6, 1}}});
    const std::vector<int32_t> values = Variables(5, 7);
    for (int32_t v : values) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 6);
    }
    // Starting from the same seed again, three draws of 1 + Random(6) must match variables 5, 6
    // and 7. This fixes one draw for each target, in rising id order, with no other use of the
    // generator in between.
    RandSeed = 7;
    std::vector<int32_t> drawn;
    for (int i = 0; i < 3; ++i)
        drawn.push_back(1 + Random(6));
    EXPECT_EQ(values, drawn);
    // The widest span draws without overflowing.
    Run({{ecSetVariable, {0, 1, 0, 0, 3, -2147483647 - 1, 2147483647}}});
    EXPECT_GE(Variable(1), -999999);
    EXPECT_LE(Variable(1), 999999);
}

TEST_F(PartyCommands, AnOperandReadingTheRangeSeesTheValuesAlreadyWritten) {
    system.SetVariable(5, 1);
    system.SetVariable(6, 2);
    system.SetVariable(7, 3);
    // Adding variable 6 to 5..7: variable 7 gets the new 4 of variable 6.
    Run({{ecSetVariable, {1, 5, 7, 1, 1, 6}}});
    // Variable 5 becomes 1 + 2 = 3, variable 6 becomes 2 + 2 = 4 and variable 7 becomes 3 + 4 = 7.
    // Reading the operand once before the loop would give 5 in the last place.
    EXPECT_EQ(Variables(5, 7), (std::vector{3, 4, 7}));
}

TEST_F(PartyCommands, VariableTargetsByRangeAndByAVariablesId) {
    system.SetVariable(9, 3);
    // The first command finds 3 in variable 9 and writes 8 to variable 3. The second has a range
    // from 6 to 5, which is empty, so variables 4 to 6 stay 0.
    Run({{ecSetVariable, {2, 9, 0, 0, 0, 8}}, {ecSetVariable, {1, 6, 5, 0, 0, 1}}});
    EXPECT_EQ(Variables(3, 6), (std::vector{8, 0, 0, 0}));
    // A variable holding 0 names no target.
    system.SetVariable(9, 0);
    Run({{ecSetVariable, {2, 9, 0, 0, 0, 8}}});
    EXPECT_EQ(Variable(9), 0);
}

// As with switches, the walk covers 1 through the limit only, and the last allowed variable is
// still written.
TEST_F(PartyCommands, AHugeVariableRangeStopsAtTheIdLimit) {
    const int32_t limit = TZavgSystem::VariableIdLimit();
    Run({{ecSetVariable, {1, -2000000000, 2000000000, 0, 0, 3}}});
    EXPECT_EQ(system.VariableCount, limit);
    EXPECT_EQ(Variable(limit), 3);
}

// ---------------------------------------------------------------- timer, gold, items and members

TEST_F(PartyCommands, TheTimerIsSetFromAValueOrAVariableThenStartedAndStopped) {
    system.SetVariable(3, 10);
    // The first parameter chooses to set (0), start (1) or stop (2). When setting, the second says
    // whether the third is the number of seconds or a variable holding it, so 3 in the next
    // command means the 10 in variable 3.
    Run({{ecTimer, {0, 0, 2}}});
    EXPECT_EQ(partyInfo.TimerSeconds(), 2);
    Run({{ecTimer, {0, 1, 3}}});
    EXPECT_EQ(partyInfo.TimerSeconds(), 10);
    Run({{ecTimer, {0, 2, 3}}}); // neither a value nor a variable
    EXPECT_EQ(partyInfo.TimerSeconds(), 10);
    // The fourth and fifth parameters are the visible and in-battle flags. 256 leaves the second
    // at 0, so not every nonzero value turns a flag on.
    Run({{ecTimer, {1, 0, 0, 1, 256}}});
    EXPECT_EQ((std::vector<int>{partyInfo.PartyTimer.Running, partyInfo.PartyTimer.Visible,
                                partyInfo.PartyTimer.InBattle}),
              (std::vector<int>{1, 1, 0}));
    // Stopping clears the running flag but keeps the 10 seconds that were left.
    Run({{ecTimer, {2}}});
    EXPECT_EQ(partyInfo.PartyTimer.Running, 0);
    EXPECT_EQ(partyInfo.TimerSeconds(), 10);
}

TEST_F(PartyCommands, GoldAndItemsChangeByValuesOrVariables) {
    system.SetVariable(1, 40);
    system.SetVariable(2, 6);
    // Gold goes 0 + 100 - 40 = 60, the 40 coming from variable 1; the operand of 0 and the unknown
    // operation 2 add nothing. For items, variable 2 names item 6, which gains 5 and then loses
    // 40. The count stops at 0 and does not go negative, and operation 2 again changes nothing.
    Run({{ecChangeGold, {0, 0, 100}},
         {ecChangeGold, {1, 1, 1}},
         {ecChangeGold, {0, 2, 1000}}, // an operand of mode 2 is 0
         {ecChangeGold, {2, 0, 1000}},
         {ecChangeItems, {0, 1, 2, 0, 5}},
         {ecChangeItems, {1, 0, 6, 1, 1}},
         {ecChangeItems, {2, 0, 6, 0, 5}}});
    EXPECT_EQ(partyInfo.Gold, 60);
    EXPECT_EQ(partyInfo.ItemQuantity(6), 0);
}

TEST_F(PartyCommands, MembersJoinAndLeaveAndOnlyTheFieldChecksForAnAllDeadParty) {
    Hero(1, "Alex");
    Hero(2, "Brea");
    system.SetVariable(4, 2);
    // Hero 2 joins through variable 4. Adding hero 1 a second time makes no second entry, yet the
    // check for an all-dead party still runs, so three commands leave three log lines.
    Run({{ecChangeParty, {0, 0, 1}}, {ecChangeParty, {0, 1, 4}}, {ecChangeParty, {0, 0, 1}}});
    EXPECT_EQ((std::vector{partyInfo.MemberId(0), partyInfo.MemberId(1)}), (std::vector{1, 2}));
    EXPECT_EQ(Log(), (std::vector<std::string>(3, "all dead check")));
    Log().clear();
    // From here the scene is the battle, where the command must leave that check out. The log was
    // cleared just before so that the earlier lines do not count.
    system.SceneRequest = snBattle;
    Run({{ecChangeParty, {1, 0, 1}}});
    EXPECT_EQ(partyInfo.MemberCount(), 1);
    // Removing hero 1 closes the gap, so hero 2 moves from index 1 to index 0.
    EXPECT_EQ(partyInfo.MemberId(0), 2);
    EXPECT_TRUE(Log().empty());
}

} // namespace
