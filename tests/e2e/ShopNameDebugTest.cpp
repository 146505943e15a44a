// The sample game's scenes that events and test play open, played headless
// from the title: the debugger that F9 opens on the field, whose switch turns
// the wanderer's second page on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenBoard.h"
#include "PlayerRun.h"

using e2e::GameFolder;
using e2e::Keys;
using e2e::RunResult;

namespace {

// New Game from the title in test play; the field runs from frame 189 on.
constexpr int kFieldFrame = 200;

struct SampleScenes : ::testing::Test {
    GameFolder game;
    SampleScenes() { game.BuildSample(); }
    std::string Shot(const std::string& name) const { return (game.Path() / (name + ".png")).string(); }
};

} // namespace

TEST_F(SampleScenes, F9OpensTheDebuggerWhoseSwitchTurnsTheWanderersSecondPageOn) {
    Keys keys;
    keys.Tap(84, "Return"); // New Game
    int t = kFieldFrame;
    keys.Shot(t, Shot("wanderer_walking"));
    keys.Tap(t, "F9");
    keys.Tap(t + 10, "Return"); // the first page's switches
    keys.Tap(t + 20, "Return"); // switch 1 on
    keys.Shot(t + 25, Shot("debug_switch_on"));
    keys.Tap(t + 30, "Escape"); // back to the pages
    keys.Tap(t + 40, "Escape"); // back to the field
    keys.Shot(t + 50, Shot("wanderer_waiting"));
    const RunResult r = game.Run(keys.Script(t + 60), {"TestPlay"});

    EXPECT_EQ(r.exitCode, 0) << r.errors;
    const std::vector<std::string> scenes = r.Lines("scene");
    EXPECT_EQ(scenes, (std::vector<std::string>{"scene 21 6", "scene 189 0", "scene 201 8", "scene 242 0"}));
    EXPECT_TRUE(r.Has("sound 222 CanzovoPlaySoundEx Sound/Decision.wav 100 100 50"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("debug_switch_on"), "e2e", "debug_switch_on"));
    // The wanderer stands facing right in the other clothes of his waiting page.
    EXPECT_TRUE(MatchesGoldenShot(Shot("wanderer_walking"), "e2e", "debug_wanderer_walking"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("wanderer_waiting"), "e2e", "debug_wanderer_waiting"));
}

TEST_F(SampleScenes, OutsideTestPlayF9DoesNothingOnTheField) {
    // Without test play the logos come first: the title's commands are read later.
    const RunResult r = game.Run("key 400 Return down\nkey 401 Return up\nkey 600 F9 down\nkey 601 F9 up\nquit 640\n");
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    const std::vector<std::string> scenes = r.Lines("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back().substr(scenes.back().rfind(' ')), " 0"); // the field, and no debugger
}
