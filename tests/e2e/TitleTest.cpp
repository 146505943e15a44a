// The title scene of the sample game: the logos once, the title picture with
// its music and the command window, and its three commands.
#include <gtest/gtest.h>

#include "GoldenBoard.h"
#include "PlayerRun.h"
#include "TestSupport.h"

using e2e::GameFolder;
using e2e::RunResult;

namespace {

struct SampleTitle : ::testing::Test {
    GameFolder game;
    SampleTitle() { game.BuildSample(); }
    std::string Shot(const std::string& name) const { return (game.Path() / (name + ".png")).string(); }
};

} // namespace

TEST_F(SampleTitle, ShowsTheThreeLogosThenTheTitleWithItsMusicAndWindow) {
    const RunResult r = game.Run("shot 80 " + Shot("logo") + "\nshot 400 " + Shot("title") + "\nquit 400\n");
    // 20 frames of the new game, 10 before the logos, 100 for each logo.
    EXPECT_EQ(r.FrameOf("sound 331 CanzovoPlayMusic Music/Title.mid"), 331);
    EXPECT_TRUE(MatchesGoldenShot(Shot("logo"), "e2e", "title_logo1"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("title"), "e2e", "title_screen"));
    EXPECT_EQ(r.exitCode, 0);
}

TEST_F(SampleTitle, HoldingDecisionCutsEachLogoShortAfterItsFirstTwentyFrames) {
    const RunResult r = game.Run("key 25 Return down\nkey 200 Return up\nquit 300\n");
    // Each logo: 10 frames in, 20 shown, 10 out.
    EXPECT_EQ(r.FrameOf("sound 151 CanzovoPlayMusic"), 151);
}

TEST_F(SampleTitle, TestPlayShowsNoLogosAndHideTitleNeitherPictureNorMusic) {
    const RunResult test = game.Run("quit 100", {"TestPlay"});
    EXPECT_EQ(test.FrameOf("sound 21 CanzovoPlayMusic"), 21);
    const RunResult hidden = game.Run("shot 60 " + Shot("hidden") + "\nquit 60", {"TestPlay", "HideTitle"});
    EXPECT_EQ(hidden.FrameOf("sound 21 CanzovoPlayMusic"), -1);
    EXPECT_TRUE(MatchesGoldenShot(Shot("hidden"), "e2e", "title_hidden"));
}

TEST_F(SampleTitle, ShutdownFadesTheMusicAndEndsTheProgram) {
    // In test play the title fades in from frame 21 for 34 frames, then the window
    // opens. A key pressed as frame N ends is sampled during the next wait, so it
    // acts in frame N + 2.
    const RunResult r = game.Run("key 80 Up down\nkey 81 Up up\nkey 84 Return down\nkey 85 Return up\nquit 400\n",
                                 {"TestPlay"});
    EXPECT_TRUE(r.Has("sound 82 CanzovoPlaySoundEx Sound/Cursor.wav 100 100 50")); // up wraps to shutdown
    EXPECT_TRUE(r.Has("sound 86 CanzovoPlaySoundEx Sound/Decision.wav 100 100 50"));
    EXPECT_TRUE(r.Has("sound 86 CanzovoFadeOutMusic 400"));
    // FadeOut(4) takes 25 frames; then the form closes.
    EXPECT_TRUE(r.Has("sound 111 CanzovoRelease"));
    EXPECT_EQ(r.trace.back(), "exit 0");
}

TEST_F(SampleTitle, ContinueWithoutASaveBuzzesAndNewGameGoesToTheField) {
    const RunResult r = game.Run("key 80 Down down\nkey 81 Down up\nkey 84 Return down\nkey 85 Return up\n"
                                 "key 90 Up down\nkey 91 Up up\nkey 94 Return down\nkey 95 Return up\nquit 300\n",
                                 {"TestPlay"});
    EXPECT_TRUE(r.Has("sound 86 CanzovoPlaySoundEx Sound/Buzzer.wav 100 100 50"));
    EXPECT_TRUE(r.Has("sound 96 CanzovoFadeOutMusic 800"));
    // The title fades out in 5 frames, then 48 frame waits, the music stops, 16 more;
    // the field fades in over 34 frames before the loop runs it.
    EXPECT_TRUE(r.Has("sound 149 CanzovoStopMusic"));
    EXPECT_TRUE(r.Has("scene 199 0"));
}
