// The sample game's field, played headless from the title: New Game, a walk
// through the village to its east gate and onto the plains, the boat boarded,
// ridden and left on the far bank, and the walk round the looping plains back
// to the village, where cancel asks for the menu. The trace shows the scenes
// and each map's music; shots at chosen frames are compared with golden images.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "GoldenBoard.h"
#include "PlayerRun.h"

using e2e::GameFolder;
using e2e::RunResult;

namespace {

// A script of key directives; a key pressed as frame N ends acts in frame N + 2.
class Route {
public:
    void Key(int frame, const std::string& name, bool down) {
        out_ << "key " << frame << " " << name << (down ? " down\n" : " up\n");
    }
    void Tap(int frame, const std::string& name) {
        Key(frame, name, true);
        Key(frame + 1, name, false);
    }
    // N steps at the party's speed of 8 frames a step, the first in frame
    // Start; the frame after the last step.
    int Walk(const std::string& direction, int steps, int start) {
        Key(start - 2, direction, true);
        Key(start + 8 * (steps - 1) + 2, direction, false);
        return start + 8 * steps;
    }
    void Shot(int frame, const std::string& file) { out_ << "shot " << frame << " " << file << "\n"; }
    std::string Script(int quit) const { return out_.str() + "quit " + std::to_string(quit) + "\n"; }

private:
    std::ostringstream out_;
};

// A step onto a gate ends 7 frames after it began; the teleport's erase and
// show take 70 more.
constexpr int kTeleportFrames = 7 + 80;


struct SampleField : ::testing::Test {
    GameFolder game;
    SampleField() { game.BuildSample(); }
    std::string Shot(const std::string& name) const { return (game.Path() / (name + ".png")).string(); }
};

} // namespace

TEST_F(SampleField, NewGameWalksThroughTheGateRidesTheBoatAndComesBackRoundTheWorld) {
    Route route;
    route.Tap(84, "Return"); // New Game, in test play without the logos
    int t = 200;
    route.Shot(t - 1, Shot("village_start"));
    t = route.Walk("Up", 1, t);
    t = route.Walk("Right", 10, t); // onto the east gate
    t += kTeleportFrames;
    route.Shot(t - 2, Shot("plains_arrival"));
    // Holding Ctrl in test play keeps encounters away on the way.
    route.Key(t - 4, "Left Ctrl", true);
    t = route.Walk("Up", 7, t);
    t = route.Walk("Right", 16, t); // beside the boat
    route.Key(t, "Left Ctrl", false);
    t += 4;
    const int board = t;
    route.Tap(t, "Return");
    t += 12;
    t = route.Walk("Right", 2, t + 2);
    route.Shot(t + 2, Shot("boat_riding"));
    t += 4;
    const int leave = t;
    route.Tap(t, "Return"); // onto the far bank
    t += 12;
    route.Key(t - 4, "Left Ctrl", true);
    t = route.Walk("Right", 9, t); // across the seam of the looping map
    t = route.Walk("Down", 7, t);  // onto the west gate
    route.Key(t, "Left Ctrl", false);
    t += kTeleportFrames;
    route.Shot(t, Shot("village_back"));
    // Cancel asks for the menu, which opens at the next movement update; the
    // menu scene is still empty, but its number reaches the main loop.
    const int menu = t + 2;
    route.Tap(menu, "Escape");
    const RunResult r = game.Run(route.Script(menu + 40), {"TestPlay"});

    EXPECT_EQ(r.exitCode, 0) << r.errors;
    const std::vector<std::string> scenes = r.Lines("scene");
    ASSERT_EQ(scenes.size(), 3u);
    EXPECT_EQ(scenes[0], "scene 21 6");
    EXPECT_EQ(scenes[1], "scene 189 0");
    EXPECT_EQ(scenes[2].substr(scenes[2].rfind(' ')), " 1");
    EXPECT_TRUE(r.Has("sound " + std::to_string(menu + 3) + " CanzovoPlaySoundEx Sound/Decision.wav 100 100 50"));
    // The village's tune from the new game on, the plains' (the root's) after
    // the gate, the boat's while riding, and the village's again at the end.
    EXPECT_EQ(r.FrameOf("sound 155 CanzovoPlayMusic Music/Village.mid"), 155);
    std::vector<std::string> tunes;
    for (const std::string& line : r.Lines("sound"))
        if (line.find("CanzovoPlayMusic ") != std::string::npos) tunes.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(tunes, (std::vector<std::string>{"Music/Title.mid", "Music/Village.mid", "Music/Field.mid",
                                               "Music/Sailing.mid", "Music/Field.mid", "Music/Village.mid"}));
    // Boarding and leaving act in the frame the decision key is read.
    EXPECT_EQ(r.FrameOf("sound " + std::to_string(board + 2) + " CanzovoPlayMusic Music/Sailing.mid"), board + 2);
    EXPECT_EQ(r.FrameOf("sound " + std::to_string(leave + 2) + " CanzovoPlayMusic Music/Field.mid"), leave + 2);
    for (const char* shot : {"village_start", "plains_arrival", "boat_riding", "village_back"})
        EXPECT_TRUE(MatchesGoldenShot(Shot(shot), "e2e", std::string("field_") + shot)) << shot;
}
