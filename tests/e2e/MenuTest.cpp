// The sample game's menu, played headless: New Game, the trainer's hero
// commands (a wound, a poison, a lesson with its level-up line, the sword
// taken off), the menu opened from the field, a potion given to the hurt
// Brianna with her HP rising, the sword equipped again with
// the attack rising in the preview, a save from the menu and back, and the end
// of the game back to the title. The trace shows the scenes; shots at chosen
// frames are compared with golden images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenBoard.h"
#include "SampleRoute.h"

using e2e::Keys;
using e2e::RunResult;

namespace {

using SampleMenu = e2e::SampleGame;

} // namespace

TEST_F(SampleMenu, APotionHealsTheSwordGoesOnTheGameIsSavedAndEndsAtTheTitle) {
    Keys keys;
    keys.Tap(82, "Return");           // New Game, in test play without the logos
    keys.Hold(198, 202, "Left");      // one step west
    keys.Hold(206, 226, "Down");      // three steps south, before the trainer
    keys.Tap(244, "Return");          // the trainer's commands
    keys.Shot(290, Shot("levelled"));  // the level-up line from the pool
    keys.Tap(300, "Return");
    keys.Tap(330, "Escape");          // the menu
    keys.Shot(380, Shot("main"));
    keys.Tap(390, "Return");          // the items
    keys.Tap(430, "Right");           // the potion
    keys.Tap(440, "Return");
    keys.Shot(470, Shot("potion"));
    keys.Tap(480, "Down");
    keys.Tap(490, "Return");          // for Brianna
    keys.Shot(520, Shot("healed"));
    keys.Tap(530, "Escape");
    keys.Tap(560, "Escape");          // back to the main menu
    keys.Tap(610, "Down");
    keys.Tap(616, "Down");
    keys.Tap(622, "Return");          // equipment
    keys.Tap(630, "Return");          // for Alex
    keys.Tap(660, "Return");          // the weapon slot
    keys.Shot(690, Shot("preview"));
    keys.Tap(700, "Return");          // the sword
    keys.Shot(720, Shot("equipped"));
    keys.Tap(730, "Escape");          // back to the main menu
    keys.Tap(760, "Down");
    keys.Tap(766, "Return");          // save
    keys.Shot(810, Shot("saving"));
    keys.Tap(820, "Return");          // into the first slot, back to the menu
    keys.Shot(870, Shot("saved"));
    keys.Tap(880, "Down");
    keys.Tap(886, "Return");          // quit
    keys.Tap(920, "Return");          // yes
    const RunResult r = game.Run(keys.Script(1000), {"TestPlay"});

    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.Lines("scene"), (std::vector<std::string>{"scene 21 6", "scene 187 0", "scene 343 1",
                                                        "scene 773 5", "scene 827 1", "scene 967 6"}));
    // The potion's sound as it is used.
    EXPECT_TRUE(r.Has("sound 492 CanzovoPlaySoundEx Sound/Heal.wav 100 100 50"));
    // The save holds the healing, the sword (item 1) in Alex's weapon slot
    // and the bag left: one potion (item 3) and the tome (item 11); the ids
    // are stored two bytes each.
    const JsonValue save = game.PrintedAsJson("Save01.zsd");
    const auto numbers = [](const JsonValue& array) {
        std::vector<double> out;
        for (const JsonValue& item : array.items) out.push_back(item.number);
        return out;
    };
    EXPECT_EQ(save["Player"][1]["HP"].number, 43);
    EXPECT_EQ(save["Player"][0]["EquipmentSlots"][0].number, 1);
    EXPECT_EQ(numbers(save["PartyInfo"]["Inventory.ItemIds"]), (std::vector<double>{3, 0, 11, 0}));
    EXPECT_EQ(numbers(save["PartyInfo"]["Inventory.Quantities"]), (std::vector<double>{1, 1}));
    for (const char* shot : {"levelled", "main", "potion", "healed", "preview", "equipped", "saving", "saved"})
        EXPECT_TRUE(MatchesGoldenShot(Shot(shot), "e2e", std::string("menu_") + shot)) << shot;
}
