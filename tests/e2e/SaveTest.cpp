// Saving and loading on the sample game, headless: the title's continue opens
// the load screen on the newest slot, a damaged slot beside it shows as
// unreadable, and the chosen slot loads into the field.
#include <filesystem>
#include <gtest/gtest.h>

#include "Bytes.h"
#include "GoldenBoard.h"
#include "PlayerRun.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using e2e::GameFolder;
using e2e::RunResult;
using namespace testing_support;

namespace {

Bytes Chunk(int32_t id, const Bytes& body) {
    return CompactInt(id) + CompactInt(static_cast<int32_t>(body.size())) + body;
}

// A save of the sample game made by hand: Alex and Brianna, switch 2 on, the
// party in the village at (8, 4).
std::string HandMadeSave() {
    const Bytes bytes =
        CompactString("ZavSaveData") +
        Chunk(100, ChunkList()
                       .Double(1, 36526.25)
                       .String(11, "Alex")
                       .Int(12, 3)
                       .Int(13, 52)
                       .String(21, "Faces")
                       .String(23, "Faces")
                       .Int(24, 1)) +
        Chunk(101, ChunkList().Int(31, 2).Raw(32, Hex("00 01"))) +
        Chunk(104, ChunkList().Int(11, 1).Int(12, 8).Int(13, 4));
    return std::string(bytes.begin(), bytes.end());
}

// In test play the title's window takes keys from frame 80; a key pressed as
// frame N ends acts in frame N + 2.
std::string Keys(int frame, const std::string& key) {
    return "key " + std::to_string(frame) + " " + key + " down\nkey " + std::to_string(frame + 1) + " " +
           key + " up\n";
}

struct SampleSaves : ::testing::Test {
    GameFolder game;
    SampleSaves() { game.BuildSample(); }
    std::string Shot(const std::string& name) const { return (game.Path() / (name + ".png")).string(); }
};

} // namespace

TEST_F(SampleSaves, ContinueLoadsTheChosenSlotAndADamagedSlotShowsAsUnreadable) {
    game.Write("Save03.zsd", HandMadeSave());
    game.Write("Save02.zsd", "\x0BZavSaveData\x64\x40 not a save at all");
    const RunResult r = game.Run(Keys(80, "Down") + Keys(84, "Return") + "shot 110 " + Shot("load") + "\n" +
                                     Keys(110, "Return") + "quit 250\n",
                                 {"TestPlay"});
    // Continue: the title fades out; the load screen starts and fades in.
    EXPECT_TRUE(r.Has("sound 86 CanzovoPlaySoundEx Sound/Decision.wav 100 100 50"));
    EXPECT_TRUE(r.Has("scene 91 5"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("load"), "e2e", "save_screen_continue"));
    // The decision loads slot 3, the newest: the music fades, 64 frames pass,
    // and the field fades in.
    EXPECT_TRUE(r.Has("sound 112 CanzovoPlaySoundEx Sound/Decision.wav 100 100 50"));
    EXPECT_TRUE(r.Has("sound 112 CanzovoFadeOutMusic 800"));
    EXPECT_TRUE(r.Has("scene 215 0")) << testing::PrintToString(r.Lines("scene"));
    EXPECT_EQ(r.Lines("message"), std::vector<std::string>{});
    EXPECT_EQ(r.exitCode, 0);
}
