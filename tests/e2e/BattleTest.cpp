// Battles in the sample game: the battle test of the database's test party,
// fought to its end, and the village knight's sparring fight, won by
// attacking in one run and left by escaping in another.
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
    // every message; the knight may be spoken to again afterwards.
    const RunResult r =
        game.Run(ToTheKnight() + Taps({"Return"}, kSpoken + 36, 2600, 6) + "quit 2700\n",
                 {"TestPlay", "", "Window"});
    const FirstBattle battle = TheKnightsBattle(r);
    ASSERT_GT(battle.start, 0) << testing::PrintToString(r.Lines("scene"));
    EXPECT_TRUE(PlayedBetween(r, "Music/Victory.mid", battle.start, battle.end));
    EXPECT_FALSE(PlayedBetween(r, "Sound/Escape.wav", battle.start, battle.end));
    // Back in the village, whose music plays again.
    EXPECT_TRUE(
        PlayedBetween(r, "CanzovoPlayMusic Music/Village.mid", battle.end - 40, battle.end));
}

TEST_F(SampleBattle, TheKnightsBattleIsLeftByEscaping) {
    // Down twice and decision: the escape command, again after each failure.
    const RunResult r =
        game.Run(ToTheKnight() + Taps({"Return"}, kSpoken + 36, kSpoken + 156, 6) +
                     Taps({"Down", "Down", "Return"}, kSpoken + 156, 2800, 6) + "quit 2900\n",
                 {"TestPlay", "", "Window"});
    const FirstBattle battle = TheKnightsBattle(r);
    ASSERT_GT(battle.start, 0) << testing::PrintToString(r.Lines("scene"));
    EXPECT_TRUE(PlayedBetween(r, "Sound/Escape.wav", battle.start, battle.end));
    EXPECT_FALSE(PlayedBetween(r, "Music/Victory.mid", battle.start, battle.end));
    EXPECT_TRUE(
        PlayedBetween(r, "CanzovoPlayMusic Music/Village.mid", battle.end - 40, battle.end));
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
