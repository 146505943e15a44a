// The sample game's scenes that events and test play open, played headless
// from the title: the house's potion seller, from whom a potion is bought and
// to whom it is sold back; the registrar, who writes the first hero's name
// anew and greets the hero by it; and the debugger that F9 opens on the
// field, whose switch turns the wanderer's second page on.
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
// The house has faded in after the walk through the door.
constexpr int kHouseFrame = 360;
// The shop opens at frame 499 and has faded in.
constexpr int kShopFrame = 540;

struct SampleScenes : ::testing::Test {
    GameFolder game;
    SampleScenes() { game.BuildSample(); }
    std::string Shot(const std::string& name) const { return (game.Path() / (name + ".png")).string(); }
};

// One step a key, ten frames apart, from the frame given; gives the frame
// after the last.
int Steps(Keys& keys, int frame, const std::string& key, int count) {
    for (int i = 0; i < count; ++i, frame += 10) keys.Hold(frame, frame + 4, key);
    return frame;
}

// New Game, then from the start at (9, 8) up one, left five and up three
// through the door; the house fades in at (5, 6) and the party walks up to
// (5, 3), the row below the seller and the registrar.
int IntoTheHouse(Keys& keys) {
    keys.Tap(84, "Return");
    int t = Steps(keys, kFieldFrame, "Up", 1);
    t = Steps(keys, t + 6, "Left", 5);
    Steps(keys, t, "Up", 3);
    return Steps(keys, kHouseFrame, "Up", 3);
}

} // namespace

TEST_F(SampleScenes, APotionIsBoughtAndSoldBackWithTheGoldAfterEach) {
    Keys keys;
    int t = Steps(keys, IntoTheHouse(keys), "Left", 3);
    keys.Tap(t, "Up"); // facing the seller at (2, 2)
    keys.Tap(t + 10, "Return");
    keys.Shot(t + 50, Shot("purse")); // her 50G for a first customer
    keys.Tap(t + 60, "Return");       // the shop opens
    t = kShopFrame;
    keys.Tap(t, "Return");       // buy
    keys.Tap(t + 10, "Return");  // a potion
    keys.Tap(t + 20, "Return");  // one
    keys.Shot(t + 30, Shot("bought"));
    keys.Tap(t + 70, "Escape");  // back to the counter, once the thanks have shown
    keys.Tap(t + 80, "Down");
    keys.Tap(t + 86, "Return");  // sell
    keys.Tap(t + 96, "Return");  // the potion
    keys.Shot(t + 102, Shot("selling"));
    keys.Tap(t + 106, "Return"); // one
    keys.Shot(t + 115, Shot("sold"));
    keys.Tap(t + 150, "Escape"); // back to the counter
    keys.Tap(t + 160, "Escape"); // out of the shop
    keys.Shot(t + 220, Shot("deal"));
    const RunResult r = game.Run(keys.Script(t + 230), {"TestPlay"});

    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.Lines("scene"), (std::vector<std::string>{"scene 21 6", "scene 189 0", "scene 499 3",
                                                        "scene 707 0"}));
    EXPECT_TRUE(MatchesGoldenShot(Shot("purse"), "e2e", "shop_purse"));
    // 50G less a potion at 20G, then one potion carried.
    EXPECT_TRUE(MatchesGoldenShot(Shot("bought"), "e2e", "shop_bought"));
    // Sold back at half its price: 10G shown, 40G after.
    EXPECT_TRUE(MatchesGoldenShot(Shot("selling"), "e2e", "shop_selling"));
    EXPECT_TRUE(MatchesGoldenShot(Shot("sold"), "e2e", "shop_sold"));
    // The shop told the script of the deal: the seller's words for it.
    EXPECT_TRUE(MatchesGoldenShot(Shot("deal"), "e2e", "shop_deal"));
}

TEST_F(SampleScenes, TheRegistrarWritesTheHerosNameAndGreetsTheHeroByIt) {
    Keys keys;
    int t = Steps(keys, IntoTheHouse(keys), "Right", 2);
    keys.Tap(t, "Up"); // facing the registrar at (7, 2)
    keys.Tap(t + 10, "Return");
    keys.Tap(t + 40, "Return"); // the name entry opens
    t += 100;
    // The table's first two cells, then over the wrap of the first row and
    // up onto the accept cell below it.
    for (const char* key : {"Return", "Right", "Return", "Left", "Left", "Left", "Up"}) {
        keys.Tap(t, key);
        t += 6;
    }
    keys.Shot(t, Shot("name"));
    keys.Tap(t + 4, "Return");
    keys.Shot(t + 60, Shot("greeting"));
    const RunResult r = game.Run(keys.Script(t + 70), {"TestPlay"});

    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.Lines("scene"), (std::vector<std::string>{"scene 21 6", "scene 189 0", "scene 469 4",
                                                        "scene 563 0"}));
    EXPECT_TRUE(MatchesGoldenShot(Shot("name"), "e2e", "name_typed"));
    // "Welcome to the village, \N[1]!" with the name typed.
    EXPECT_TRUE(MatchesGoldenShot(Shot("greeting"), "e2e", "name_greeting"));
}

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
