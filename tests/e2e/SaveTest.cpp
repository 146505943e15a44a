// Saving and loading on the sample game, headless: the title's continue opens
// the load screen on the newest slot, a damaged slot beside it shows as
// unreadable, and the chosen slot loads into the field; a journey saved at
// the scribe goes on from where it was after the title's continue.
#include <filesystem>
#include <gtest/gtest.h>

#include "Bytes.h"
#include "GoldenBoard.h"
#include "SampleRoute.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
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
std::string Tap(int frame, const std::string& key) {
    return "key " + std::to_string(frame) + " " + key + " down\nkey " + std::to_string(frame + 1) + " " +
           key + " up\n";
}

const std::string kDamagedSave = "\x0BZavSaveData\x64\x40 not a save at all";

using SampleSaves = e2e::SampleGame;

} // namespace

TEST_F(SampleSaves, ContinueLoadsTheChosenSlotAndADamagedSlotShowsAsUnreadable) {
    game.Write("Save03.zsd", HandMadeSave());
    game.Write("Save02.zsd", kDamagedSave);
    const RunResult r = game.Run(Tap(80, "Down") + Tap(84, "Return") + "shot 110 " + Shot("load") + "\n" +
                                     Tap(110, "Return") + "quit 250\n",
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

TEST_F(SampleSaves, AJourneySavedAtTheScribeGoesOnFromTheTitlesContinue) {
    game.Write("Save02.zsd", kDamagedSave);
    e2e::Keys keys;
    // The old woman's gift (100G and switch 4), then west along the path and
    // north to (8, 4), before the scribe, and the save screen on the first slot.
    const int scribe = keys.Walk("Up", 3, keys.Walk("Left", 9, e2e::TheOldWomansGift(keys, e2e::NewGame(keys)) + 2));
    keys.Tap(scribe + 6, "Return");
    keys.Tap(scribe + 60, "Down");
    keys.Tap(scribe + 66, "Down");
    keys.Tap(scribe + 80, "Return"); // into slot 3, back to the field
    // The menu's end of the game: its last command, and yes.
    const int menu = scribe + 114;
    keys.Tap(menu, "Escape");
    for (int down = 0; down < 4; ++down) keys.Tap(menu + 40 + 6 * down, "Down");
    keys.Tap(menu + 70, "Return");
    keys.Tap(menu + 104, "Return");
    // The title's continue, on slot 3, the newest.
    const int title = menu + 151;
    keys.Tap(title + 60, "Down");
    keys.Tap(title + 64, "Return");
    keys.Tap(title + 90, "Return");
    // The field starts again at Loaded with the party before the scribe: the
    // decision opens the save screen again, and the game goes into slot 4.
    const int loaded = title + 195;
    keys.Shot(loaded + 18, Shot("loaded"));
    keys.Tap(loaded + 30, "Return");
    keys.Shot(loaded + 80, Shot("saving_again"));
    keys.Tap(loaded + 90, "Down");
    keys.Tap(loaded + 100, "Return");
    const RunResult r = game.Run(keys.Script(loaded + 130), {"TestPlay"});

    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.Lines("message"), std::vector<std::string>{});
    const auto scene = [](int frame, int number) {
        return "scene " + std::to_string(frame) + " " + std::to_string(number);
    };
    EXPECT_EQ(r.Lines("scene"),
              (std::vector<std::string>{scene(21, 6), scene(187, 0), scene(scribe + 18, 5), scene(scribe + 87, 0),
                                        scene(menu + 13, 1), scene(title, 6), scene(title + 71, 5),
                                        scene(loaded, 0), scene(loaded + 42, 5), scene(loaded + 107, 0)}));
    EXPECT_TRUE(r.Has("reset " + std::to_string(title - 20)));
    // The slot written before the title and the one written after the
    // continue hold the same place, gold and switches.
    for (const char* name : {"Save03.zsd", "Save04.zsd"}) {
        SCOPED_TRACE(name);
        const JsonValue save = game.PrintedAsJson(name);
        EXPECT_EQ(save["Party"]["MapId"].number, 1);
        EXPECT_EQ(save["Party"]["X"].number, 8);
        EXPECT_EQ(save["Party"]["Y"].number, 4);
        EXPECT_EQ(save["PartyInfo"]["Gold"].number, 100);
        const JsonValue& switches = save["System"]["SwitchArray"];
        ASSERT_EQ(switches.items.size(), 4u);
        for (size_t i = 0; i < switches.items.size(); ++i) EXPECT_EQ(switches[i].number, i == 3 ? 1 : 0) << i;
    }
    EXPECT_EQ(game.PrintedAsJson("Save04.zsd")["System"]["LastSaveSlot"].number, 4);
    // The damaged slot is left as it was; the screen shows slot 1 empty,
    // slot 2 unreadable and slot 3 full.
    EXPECT_EQ(ReadFileBytes(game.Path() / "Save02.zsd"), kDamagedSave);
    EXPECT_TRUE(MatchesGoldenShot(Shot("loaded"), "e2e", "save_loaded"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("saving_again"), "e2e", "save_screen_slots"));
}
