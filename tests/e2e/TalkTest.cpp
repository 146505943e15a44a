// Talking in the sample game: after New Game the party walks to the apple
// seller and answers her: a message with a choice in one window, the case
// the choice picked, a number input of two digits and the message that
// shows the number and the party's leader. The party stands low on the
// screen, so the messages keep to the top.
#include <gtest/gtest.h>

#include <string>

#include "GoldenBoard.h"
#include "PlayerRun.h"
#include "TestSupport.h"

using e2e::GameFolder;
using e2e::RunResult;

namespace {

struct SampleTalk : ::testing::Test {
    GameFolder game;
    SampleTalk() { game.BuildSample(); }
    std::string Shot(const std::string& name) const {
        return (game.Path() / (name + ".png")).string();
    }
    // A key pressed at frame N and let go two frames later.
    static std::string Tap(int frame, const std::string& key) {
        return "key " + std::to_string(frame) + " " + key + " down\nkey " +
               std::to_string(frame + 2) + " " + key + " up\n";
    }
};

} // namespace

TEST_F(SampleTalk, TheAppleSellerAsksAChoiceAndANumberAndSaysWhatWasChosen) {
    // In test play New Game is chosen at frame 80 and the field starts at 185.
    // The party steps right twice, then down until it faces the seller at (11, 12).
    const std::string script =
        Tap(80, "Return") + Tap(200, "Right") + Tap(210, "Right") +
        "key 222 Down down\nkey 260 Down up\n" +
        Tap(270, "Z") + "shot 315 " + Shot("choice") + "\n" +
        // "No", then its case's message, closed.
        Tap(320, "Down") + Tap(330, "Z") + Tap(370, "Z") +
        // 1 on the first digit, 2 on the second: 12.
        Tap(410, "Up") + Tap(415, "Right") + Tap(420, "Up") + Tap(425, "Up") +
        "shot 432 " + Shot("number") + "\n" + Tap(435, "Z") + "shot 470 " + Shot("answer") +
        "\n" + Tap(480, "Z") + "quit 500\n";
    const RunResult r = game.Run(script, {"TestPlay"});
    EXPECT_TRUE(r.Has("scene 185 0"));
    // The cursor moves once among the choices and three times over the digits;
    // the decision chooses "No" and then the number.
    EXPECT_TRUE(r.Has("sound 322 CanzovoPlaySoundEx Sound/Cursor.wav 100 100 50"));
    EXPECT_TRUE(r.Has("sound 332 CanzovoPlaySoundEx Sound/Decision.wav 100 100 50"));
    for (int frame : {412, 417, 422, 427})
        EXPECT_TRUE(r.Has("sound " + std::to_string(frame) +
                          " CanzovoPlaySoundEx Sound/Cursor.wav 100 100 50"))
            << frame;
    EXPECT_TRUE(r.Has("sound 437 CanzovoPlaySoundEx Sound/Decision.wav 100 100 50"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("choice"), "e2e", "talk_choice"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("number"), "e2e", "talk_number"));
    // "\V[3] apples for \N[0]!": the number typed and the party's leader.
    EXPECT_TRUE(MatchesGoldenShot(Shot("answer"), "e2e", "talk_answer"));
    EXPECT_EQ(r.exitCode, 0);
}
