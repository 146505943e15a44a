// The battle command: what it hands the battle (troop, backdrop, escape,
// defeat, first strike, where the result goes), the field's battle start, and
// the outcome cases the script runs afterwards.

#include "ZGD_BattleOpening.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MapWorld.h"
#include "SceneLinkDouble.h"
#include "ScriptLines.h"
#include "ZD_Ground.h"

using namespace map_world;
using testing_support::BuildScript;

namespace {

constexpr int32_t kMark = 90001; // logs "mark N" with its first parameter

std::vector<std::string> Log;

const TZavgCommandTable& TestCommands() {
    static const TZavgCommandTable table = [] {
        TZavgCommandTable commands = EventCommandTable();
        commands.Set(kMark,
                     [](TZavgBaseScripter&, TZavgScriptData&, const TZavEventScriptLine& line) {
                         Log.push_back("mark " + std::to_string(line.Param(0)));
                     });
        return commands;
    }();
    return table;
}

// The battle's parameters as the scenes took them, and the field's start.
class Scenes : public testing_support::SceneLinkDouble {
public:
    void SetBattleParameters(int32_t troopId, const std::string& backdrop, bool escapeAllowed,
                             bool defeatContinues, bool firstStrike,
                             const TZavgBranchByte& result) override {
        Log.push_back("battle " + std::to_string(troopId) + " " + backdrop + " " +
                      std::to_string(escapeAllowed) + std::to_string(defeatContinues) +
                      std::to_string(firstStrike));
        this->result = result;
    }
    // As the field's: the battle's scene is requested, which stops the script.
    void BattleStart() override {
        Log.push_back("start");
        ZavgSystem->SceneRequest = snBattle;
    }
    TZavgBranchByte BattleBranchPointer() const override { return result; }

    TZavgBranchByte result;
};

class BattleOpening : public MapWorld {
protected:
    BattleOpening() {
        Log.clear();
        SetSceneLink(&battle);
        grounds.Clear();
        grounds.GetOrCreate(1).Backdrop = "Meadow";
        grounds.GetOrCreate(2).Backdrop = "Cave";
        ChipSet().Terrain[LowerIndex(3)] = 2;
        SetLower(4, 4, Lower(3));
        Enter(4, 4); // on the cave's ground
        system.SetVariable(5, 7);
    }
    ~BattleOpening() override { SetSceneLink(nullptr); }

    // The battle line, its three cases with a mark each, and a mark after.
    TZavEventScriptList Battle(std::vector<int32_t> params, const std::string& text = "") {
        return BuildScript({{ecBattle, 0, std::move(params), text},
                            {ecVictoryCase},
                            {kMark, 1, {0}},
                            {ecEscapeCase},
                            {kMark, 1, {1}},
                            {ecDefeatCase},
                            {kMark, 1, {2}},
                            {kMark, 0, {9}},
                            {ecEndOfScript}});
    }
    // Runs the command, writes the battle's result, and runs on.
    void Fight(const std::vector<int32_t>& params, std::optional<uint8_t> result,
               const std::string& text = "") {
        main.StartScript(0, Battle(params, text));
        main.UpdateMapInterpreter();
        // The battle ends back on the field.
        if (result) battle.result.Write(*result);
        system.SceneRequest = snField;
        main.UpdateMapInterpreter();
    }

    TZavgScripter main{TestCommands()};
    Scenes battle;
};

struct ParameterCase {
    const char* name;
    std::vector<int32_t> params;
    std::string text;
    std::string encounterBackdrop;
    const char* battle;
};

const ParameterCase kParameters[] = {
    {"ATroopByValueOnTheGroundsBackdrop", {0, 3}, "", "", "battle 3 Cave 000"},
    {"ATroopByVariable", {1, 5}, "", "", "battle 7 Cave 000"},
    {"AnotherOperandModeIsTroopZero", {2, 5}, "", "", "battle 0 Cave 000"},
    {"TheEncountersBackdropBeforeTheGrounds", {0, 3}, "", "Sky", "battle 3 Sky 000"},
    {"TheCommandsOwnBackdropFirst", {0, 3, 1}, "Hall", "Sky", "battle 3 Hall 000"},
    {"EscapeDefeatAndFirstStrike", {0, 3, 0, 2, 1, 1}, "", "", "battle 3 Cave 111"},
    // The first strike is the parameter's low byte.
    {"AFirstStrikeOf256IsNone", {0, 3, 0, 0, 0, 256}, "", "", "battle 3 Cave 000"},
};

class BattleParameters : public BattleOpening,
                         public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(BattleParameters, AreHandedToTheBattleBeforeItStarts) {
    const ParameterCase& c = GetParam();
    system.EncounterBackdrop = c.encounterBackdrop;
    main.StartScript(0, Battle(c.params, c.text));
    main.UpdateMapInterpreter();
    ASSERT_GE(Log.size(), 2u);
    EXPECT_EQ(Log[0], c.battle);
    EXPECT_EQ(Log[1], "start");
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleParameters, ::testing::ValuesIn(kParameters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleOpening, EachOutcomeRunsItsCaseAndAnEndByEventNone) {
    for (const uint8_t result : {0, 1, 2, 3}) {
        Log.clear();
        Fight({0, 1, 0, 2}, result);
        std::vector<std::string> expected{"battle 1 Cave 100", "start"};
        if (result < 3) expected.push_back("mark " + std::to_string(result));
        expected.push_back("mark 9");
        EXPECT_EQ(Log, expected) << int(result);
    }
}

TEST_F(BattleOpening, AnEscapeEndsTheEventWhenTheCommandSaysSo) {
    Fight({0, 1, 0, 1}, 1);
    EXPECT_EQ(Log, (std::vector<std::string>{"battle 1 Cave 100", "start"}));
    EXPECT_FALSE(main.IsRunning());
    // A victory goes on as usual.
    Log.clear();
    Fight({0, 1, 0, 1}, 0);
    EXPECT_EQ(Log, (std::vector<std::string>{"battle 1 Cave 100", "start", "mark 0", "mark 9"}));
}

} // namespace
