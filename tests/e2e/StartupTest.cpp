// The player started headless in game folders of its own, checked through its trace.
#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "PlayerRun.h"

using e2e::GameFolder;
using e2e::RunResult;

namespace {

// The frame numbers of the present lines.
std::set<int> PresentFrames(const RunResult& r) {
    std::set<int> frames;
    for (const auto& line : r.Lines("present")) {
        std::istringstream words(line.substr(8));
        int frame = 0;
        words >> frame;
        frames.insert(frame);
    }
    return frames;
}

int PresentsBetween(const RunResult& r, int first, int last) {
    int count = 0;
    for (const auto& line : r.Lines("present")) {
        const int frame = std::stoi(line.substr(8));
        count += frame >= first && frame <= last;
    }
    return count;
}

} // namespace

TEST(Startup, WithoutPackageOrFullPackageFlagAsksForThePackage) {
    GameFolder game;
    const RunResult r = game.Run("");
    EXPECT_EQ(r.trace, (std::vector<std::string>{"message Kelvane | Kelvane Runtime Package Setup",
                                                 "exit 0"}));
    EXPECT_EQ(r.exitCode, 0);
}

TEST(Startup, WithoutASoundLibrarySaysSo) {
    GameFolder game(GameFolder::Player::Copy); // nothing beside this copy of the player
    game.FullPackage();
    const RunResult r = game.Run("");
    EXPECT_EQ(r.trace,
              (std::vector<std::string>{"message Kelvane | Canzovo.dll not found", "exit 0"}));
}

TEST(Startup, TheSoundLibraryIsFoundInThePackageFolder) {
    GameFolder game(GameFolder::Player::Copy);
    game.SetPackagePath(e2e::BuildFolder().string());
    const RunResult r = game.Run("quit 30");
    EXPECT_TRUE(r.Has("sound 1 CanzovoCreate"));
    EXPECT_TRUE(r.Has("scene 21 6"));
    EXPECT_EQ(r.exitCode, 0);
}

TEST(Startup, RunsTheLoopResetsOnF12AndShutsDownInOrder) {
    GameFolder game;
    game.FullPackage();
    const RunResult r = game.Run("key 100 F12 down\nkey 101 F12 up\nquit 200\n");
    ASSERT_GE(r.trace.size(), 10u);

    // Start-up: the form is painted, the sound library started, then the game starts black.
    // Each reset of the system state reserves the interface sounds; the order here is the rest.
    EXPECT_TRUE(r.Has("sound 1 CanzovoReserveSound"));
    std::vector<std::string> start;
    for (const auto& line : r.trace)
        if (line.find(" CanzovoReserveSound") == std::string::npos && start.size() < 7)
            start.push_back(line);
    ASSERT_EQ(start.size(), 7u);
    EXPECT_EQ(start[0].substr(0, 10), "present 1 ");
    EXPECT_EQ(std::vector<std::string>(start.begin() + 1, start.end()),
              (std::vector<std::string>{"sound 1 CanzovoCreate", "sound 1 CanzovoInitMidi",
                                        "sound 1 CanzovoInitWave", "sound 1 CanzovoStopMusic",
                                        "sound 1 CanzovoStopSound", start[6]}));
    EXPECT_EQ(start[6].substr(0, 10), "present 1 ");

    // Twenty frames after the start the title is requested and drawn every frame.
    EXPECT_EQ(r.Lines("scene").front(), "scene 21 6");
    const std::set<int> shown = PresentFrames(r);
    for (int f = 21; f <= 80; ++f) EXPECT_TRUE(shown.count(f)) << "frame " << f;
    EXPECT_EQ(PresentsBetween(r, 2, 20), 0);

    // F12 restarts the game, which comes back to the title twenty frames later.
    EXPECT_TRUE(r.Has("reset 101"));
    EXPECT_TRUE(r.Has("sound 101 CanzovoStopMusic"));
    EXPECT_TRUE(r.Has("scene 122 6"));

    // Shutdown: the close clears and presents twice, releases the library, and the
    // destroyed form releases it once more.
    const std::vector<std::string> end(r.trace.end() - 5, r.trace.end());
    EXPECT_EQ(end[0].substr(0, 12), "present 201 ");
    EXPECT_EQ(end[1].substr(0, 12), "present 201 ");
    EXPECT_EQ(std::vector<std::string>(end.begin() + 2, end.end()),
              (std::vector<std::string>{"sound 201 CanzovoRelease", "sound 201 CanzovoRelease",
                                        "exit 0"}));
    EXPECT_EQ(r.exitCode, 0);
}

TEST(Startup, HoldingF12KeepsTheScreenBlackUntilReleasedAndTwentyFramesMore) {
    GameFolder game;
    game.FullPackage();
    const RunResult r = game.Run("key 100 F12 down\nkey 130 F12 up\nquit 200\n");
    EXPECT_TRUE(r.Has("reset 101"));
    EXPECT_EQ(PresentsBetween(r, 102, 150), 0);
    EXPECT_TRUE(r.Has("scene 151 6"));
    EXPECT_EQ(PresentsBetween(r, 151, 160), 10);
}

TEST(Startup, DrawingIsSkippedWhileTenOrMoreFramesBehind) {
    GameFolder game;
    game.FullPackage();
    // 200 ms lost after frame 50: about twelve frames behind, within the maximum lag of 20.
    const std::set<int> frames = PresentFrames(game.Run("stall 50 200\nquit 80\n"));
    for (int f : {50, 53, 54}) EXPECT_TRUE(frames.count(f)) << f;
    for (int f : {51, 52}) EXPECT_FALSE(frames.count(f)) << f;

    // 400 ms is beyond the maximum lag: the clock restarts and drawing goes on at once.
    const std::set<int> reset = PresentFrames(game.Run("stall 50 400\nquit 80\n"));
    EXPECT_FALSE(reset.count(51));
    EXPECT_TRUE(reset.count(52));
}

TEST(Startup, AFatalErrorShowsItsMessageAndExitsWithStatusOne) {
    GameFolder game;
    game.Write("Talmor.ini", "[Talmor]\nFullPackageFlag=1\nGameTitle=Dragon Tale\n");
    const RunResult r = game.Run("", {"BattleTest", "", "Window", "twelve"});
    EXPECT_TRUE(r.Has("message Dragon Tale | Invalid Monsters Group"));
    EXPECT_EQ(r.trace.back(), "exit 1");
    EXPECT_EQ(r.exitCode, 1);
}

TEST(Startup, ABattleTestRequestsTheBattleScene) {
    GameFolder game;
    game.FullPackage();
    const RunResult r = game.Run("quit 40", {"BattleTest", "", "", "3"});
    EXPECT_EQ(r.Lines("scene"), std::vector<std::string>{"scene 21 2"});
    // The battle starts at once; a database without troop 3 ends it there.
    EXPECT_TRUE(r.Has("message Untitled | Invalid Monsters Group"));
    EXPECT_EQ(r.exitCode, 1);
}
