// Battles in the sample game: the battle test of the database's test party,
// fought to its end, and the village knight's sparring fight, won by
// attacking in one run and left by escaping in another, each followed by a
// save from the menu that holds the battle's outcome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenBoard.h"
#include "PlayerRun.h"
#include "TestSupport.h"

using e2e::GameFolder;
using e2e::RunResult;

namespace {

std::string Tap(const std::string& key, int frame) {
    return "key " + std::to_string(frame) + " " + key + " down\nkey " + std::to_string(frame + 1) +
           " " + key + " up\n";
}

// Taps of these keys in turn, one every `period` frames from `from` to `to`.
std::string Taps(const std::vector<std::string>& keys, int from, int to, int period) {
    std::string script;
    size_t k = 0;
    for (int frame = from; frame < to; frame += period, k = (k + 1) % keys.size())
        script += Tap(keys[k], frame);
    return script;
}

// One step a key, each key held for two frames, one every `period` frames
// from `frame` on; `frame` ends past the last.
std::string Walk(const std::vector<std::string>& keys, int& frame, int period) {
    std::string script;
    for (const std::string& key : keys) {
        script += "key " + std::to_string(frame) + " " + key + " down\nkey " +
                  std::to_string(frame + 2) + " " + key + " up\n";
        frame += period;
    }
    return script;
}

// In test play the title takes New Game at frame 84 and the village shows at
// 189. The party walks from (9, 8) up to the path, west along it and up
// through the house's door; in the house it walks west from (5, 6) to (2, 6),
// turns to the knight above and speaks to him at frame 574.
constexpr int kSpoken = 574;
std::string ToTheKnight() {
    int frame = 210;
    std::string script =
        Tap("Return", 84) +
        Walk({"Up", "Left", "Left", "Left", "Left", "Left", "Up", "Up", "Up"}, frame, 20);
    frame += 100; // the way in
    return script + Walk({"Left", "Left", "Left", "Up"}, frame, 20) + Tap("Return", kSpoken);
}

// The frames of the trace lines that start with this text.
std::vector<int> FramesOf(const RunResult& r, const std::string& start) {
    std::vector<int> frames;
    for (const auto& line : r.trace)
        if (line.rfind(start, 0) == 0) {
            const size_t first = line.find(' '), second = line.find(' ', first + 1);
            frames.push_back(std::stoi(line.substr(first + 1, second - first - 1)));
        }
    return frames;
}

// The scene numbers the run went through, in order.
std::vector<std::string> Scenes(const RunResult& r) {
    std::vector<std::string> scenes;
    for (const auto& line : r.Lines("scene"))
        scenes.push_back(line.substr(line.rfind(' ') + 1));
    return scenes;
}

// The last frame at which this music was started; 0 if never.
int LastStart(const RunResult& r, const std::string& music) {
    int last = 0;
    for (const auto& line : r.Lines("sound"))
        if (line.find("CanzovoPlayMusic " + music) != std::string::npos)
            last = std::stoi(line.substr(6, line.find(' ', 6) - 6));
    return last;
}

// A sound line naming the file at a frame in from..to.
bool PlayedBetween(const RunResult& r, const std::string& file, int from, int to) {
    for (const auto& line : r.Lines("sound")) {
        const int frame = std::stoi(line.substr(6, line.find(' ', 6) - 6));
        if (frame >= from && frame <= to && line.find(file) != std::string::npos) return true;
    }
    return false;
}

bool Played(const RunResult& r, const std::string& file) {
    for (const auto& line : r.trace)
        if (line.find(file) != std::string::npos) return true;
    return false;
}

// The knight's closing words closed, then the menu's save into slot 1, from
// the frame the field comes back after his battle.
std::string SaveAfterTheBattle(int back) {
    std::string script = Tap("Return", back + 40) + Tap("Escape", back + 80);
    for (int down = 0; down < 3; ++down) script += Tap("Down", back + 120 + 6 * down);
    return script + Tap("Return", back + 150) + Tap("Return", back + 200) +
           "quit " + std::to_string(back + 260) + "\n";
}

// The scenes of a knight's battle and the save after it: the title, the
// field, the battle, the field, the menu, the save screen and the menu.
const std::vector<std::string> kBattleAndSave{"6", "0", "2", "0", "1", "5", "1"};

// What the save in slot 1 holds of the battle: the party's counters and gold
// and the experience of Alex and Brianna.
void ExpectSaved(const GameFolder& game, int escapes, int gold, int alexExp, int briannaExp) {
    const JsonValue save = game.PrintedAsJson("Save01.zsd");
    const JsonValue& party = save["PartyInfo"];
    EXPECT_EQ(party["BattleStatistics.Battles"].number, 1);
    EXPECT_EQ(party["BattleStatistics.Defeats"].number, 0);
    EXPECT_EQ(party["BattleStatistics.Escapes"].number, escapes);
    EXPECT_EQ(party["Gold"].number, gold);
    EXPECT_EQ(save["Player"][0]["Exp"].number, alexExp);
    EXPECT_EQ(save["Player"][1]["Exp"].number, briannaExp);
}

struct SampleBattle : ::testing::Test {
    GameFolder game;
    SampleBattle() { game.BuildSample(); }
};

} // namespace

TEST_F(SampleBattle, TheBattleTestFightsItsTroopToTheEndAndExits) {
    const RunResult r =
        game.Run(Taps({"Return"}, 200, 4000, 6) + "quit 5000\n", {"BattleTest", "", "Window", "1"});
    // The battle music and the start sound, then the fight to the victory;
    // the battle test ends with the battle.
    EXPECT_EQ(FramesOf(r, "sound 21 CanzovoPlayMusic Music/Battle.mid").size(), 1u);
    EXPECT_TRUE(Played(r, "Sound/BattleStart.wav"));
    EXPECT_TRUE(Played(r, "Music/Victory.mid"));
    EXPECT_EQ(Scenes(r), (std::vector<std::string>{"2"}));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.trace.back(), "exit 0");
}

// The first four scenes: the title, the field, the knight's battle and the
// field again; the frames of the battle's start and end.
struct FirstBattle {
    int start = -1, end = -1;
};
FirstBattle TheKnightsBattle(const RunResult& r) {
    const std::vector<std::string> scenes = Scenes(r);
    if (scenes.size() < 4 || std::vector<std::string>(scenes.begin(), scenes.begin() + 4) !=
                                 std::vector<std::string>{"6", "0", "2", "0"})
        return {};
    const std::vector<int> frames = FramesOf(r, "scene");
    return {frames[2], frames[3]};
}

TEST_F(SampleBattle, TheKnightsBattleIsWonByAttacking) {
    // Decision at every step: the words, fight, attack, the first target,
    // every message, until the field comes back.
    constexpr int kWon = 1976;
    const RunResult r = game.Run(ToTheKnight() + Taps({"Return"}, kSpoken + 36, kWon, 6) + SaveAfterTheBattle(kWon),
                                 {"TestPlay", "", "Window"});
    ASSERT_EQ(Scenes(r), kBattleAndSave);
    const FirstBattle battle = TheKnightsBattle(r);
    ASSERT_EQ(battle.end, kWon);
    EXPECT_TRUE(PlayedBetween(r, "Music/Victory.mid", battle.start, battle.end));
    EXPECT_FALSE(PlayedBetween(r, "Sound/Escape.wav", battle.start, battle.end));
    // Back in the village, whose music plays again.
    EXPECT_TRUE(
        PlayedBetween(r, "CanzovoPlayMusic Music/Village.mid", battle.end - 40, battle.end));
    // One battle, neither lost nor left; the two slimes' 16G and 5 experience
    // each, 10 for every member: Alex from 0, Brianna from 30.
    ExpectSaved(game, 0, 16, 10, 40);
}

TEST_F(SampleBattle, TheKnightsBattleIsLeftByEscaping) {
    // Down twice and decision: the escape command, again after each failure,
    // until the field comes back.
    constexpr int kEscaped = 867;
    const RunResult r =
        game.Run(ToTheKnight() + Taps({"Return"}, kSpoken + 36, kSpoken + 156, 6) +
                     Taps({"Down", "Down", "Return"}, kSpoken + 156, kEscaped, 6) + SaveAfterTheBattle(kEscaped),
                 {"TestPlay", "", "Window"});
    ASSERT_EQ(Scenes(r), kBattleAndSave);
    const FirstBattle battle = TheKnightsBattle(r);
    ASSERT_EQ(battle.end, kEscaped);
    EXPECT_TRUE(PlayedBetween(r, "Sound/Escape.wav", battle.start, battle.end));
    EXPECT_FALSE(PlayedBetween(r, "Music/Victory.mid", battle.start, battle.end));
    EXPECT_TRUE(
        PlayedBetween(r, "CanzovoPlayMusic Music/Village.mid", battle.end - 40, battle.end));
    // One battle, left: no gold and no experience.
    ExpectSaved(game, 1, 0, 0, 30);
}

TEST_F(SampleBattle, ARandomEncounterOnThePlainsIsFoughtAndTheFieldGoesOn) {
    // Up to the path and east through the gate onto the plains, then back
    // and forth until the enemies come; then decision at every step.
    int frame = 210;
    std::vector<std::string> toTheGate{"Up"};
    toTheGate.insert(toTheGate.end(), 10, "Right");
    std::string script = Tap("Return", 84) + Walk(toTheGate, frame, 20);
    frame += 100; // the teleport
    std::vector<std::string> toAndFro;
    for (int i = 0; i < 60; ++i)
        toAndFro.push_back(i / 4 % 2 == 0 ? "Right" : "Left");
    script += Walk(toAndFro, frame, 20);
    const RunResult r = game.Run(script + Taps({"Return"}, frame, frame + 2000, 6) + "quit 4000\n",
                                 {"TestPlay", "", "Window"});
    const std::vector<std::string> scenes = Scenes(r);
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4),
              (std::vector<std::string>{"6", "0", "2", "0"}));
    EXPECT_TRUE(Played(r, "Music/Battle.mid"));
    EXPECT_TRUE(Played(r, "Music/Victory.mid"));
    // The plains' music again once the battle is over.
    EXPECT_GT(LastStart(r, "Music/Field.mid"), FramesOf(r, "scene")[2]);
}
