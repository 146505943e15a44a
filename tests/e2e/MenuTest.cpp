// The sample game's menu, played headless: New Game, the trainer's hero
// commands (a wound, a poison, a lesson with its level-up line, the sword
// taken off), the menu opened from the field, the sword equipped again with
// the attack rising in the preview, a save from the menu and back, and the end
// of the game back to the title. The trace shows the scenes; shots at chosen
// frames are compared with golden images.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GoldenBoard.h"
#include "PlayerRun.h"

using e2e::GameFolder;
using e2e::Keys;
using e2e::RunResult;

namespace {

struct SampleMenu : ::testing::Test {
    GameFolder game;
    SampleMenu() { game.BuildSample(); }
    std::string Shot(const std::string& name) const { return (game.Path() / (name + ".png")).string(); }
};

} // namespace

TEST_F(SampleMenu, TheSwordGoesOnTheGameIsSavedAndEndsAtTheTitle) {
    Keys keys;
    keys.Tap(82, "Return");           // New Game, in test play without the logos
    keys.Hold(198, 202, "Left");      // one step west
    keys.Hold(206, 226, "Down");      // three steps south, before the trainer
    keys.Tap(244, "Return");          // the trainer's commands
    keys.Shot(290, Shot("levelled"));  // the level-up line from the pool
    keys.Tap(300, "Return");
    keys.Tap(330, "Escape");          // the menu
    keys.Shot(380, Shot("main"));
    keys.Tap(390, "Down");
    keys.Tap(396, "Down");
    keys.Tap(402, "Return");          // equipment
    keys.Tap(410, "Return");          // for Alex
    keys.Tap(440, "Return");          // the weapon slot
    keys.Shot(470, Shot("preview"));
    keys.Tap(480, "Return");          // the sword
    keys.Shot(500, Shot("equipped"));
    keys.Tap(510, "Escape");          // back to the main menu
    keys.Tap(540, "Down");
    keys.Tap(546, "Return");          // save
    keys.Shot(590, Shot("saving"));
    keys.Tap(600, "Return");          // into the first slot, back to the menu
    keys.Shot(650, Shot("saved"));
    keys.Tap(660, "Down");
    keys.Tap(666, "Return");          // quit
    keys.Tap(700, "Return");          // yes
    const RunResult r = game.Run(keys.Script(780), {"TestPlay"});

    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.Lines("scene"), (std::vector<std::string>{"scene 21 6", "scene 187 0", "scene 343 1",
                                                        "scene 553 5", "scene 607 1", "scene 747 6"}));
    EXPECT_TRUE(std::filesystem::exists(game.Path() / "Save01.zsd"));
    for (const char* shot : {"levelled", "main", "preview", "equipped", "saving", "saved"})
        EXPECT_TRUE(MatchesGoldenShot(Shot(shot), "e2e", std::string("menu_") + shot)) << shot;
}
