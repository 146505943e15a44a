// The sample game's enemies and troops as the battle state takes them.

#include "../../tools/sample/SampleEnemies.h"

#include <gtest/gtest.h>

#include "../../tools/sample/SampleDataBase.h"
#include "GameObjects.h"
#include "Headless.h"
#include "RuntimeData.h"
#include "SceneLinkDouble.h"
#include "TestSupport.h"
#include "ZGD_Monster.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"

namespace {

// Each test starts from a sample game built afresh: the conditions, attributes, skills, monsters
// and troops are added in code, and the enemy images are written to a temporary game folder. A
// test then sets up a troop and starts its event pages by hand, turn by turn.
class SampleEnemies : public ::testing::Test {
protected:
    SampleEnemies() {
        GameFolder = folder.Path().string() + "/";
        sample::AddConditions();
        sample::AddAttributes();
        sample::AddSkills();
        sample::AddMonsters();
        sample::AddTroops();
        sample::WriteEnemyImages(folder.Path());
        SetSceneLink(&scenes);
    }
    ~SampleEnemies() override {
        // The link goes before the members are destroyed, so that it does not outlive scenes.
        SetSceneLink(nullptr);
        GameFolder.clear();
    }

    testing_support::HeadlessSession session;
    testing_support::TempDir folder;
    TZavgGameObjects objects;
    testing_support::SceneLinkDouble scenes;
};

TEST_F(SampleEnemies, TheMixedTroopCallsItsHiddenBatInBeforeTheFirstTurn) {
    TZavgMonster& enemies = *ZavgMonster;
    enemies.SetupGroup(2);
    ASSERT_EQ(enemies.Count(), 2);
    EXPECT_EQ(enemies.ByIndex(0).DisplayName(), "Slime");
    EXPECT_EQ(enemies.ByIndex(0).Sprite.GetWidth(), 64);
    EXPECT_EQ(enemies.ByIndex(1).Sprite.GetWidth(), 80);
    EXPECT_FALSE(enemies.ByIndex(1).Present);

    TZavgBattleScripter& battle = *ZavgBattleScripter;
    ZavgPartyInfo->ResetTurns();
    // Starting the pages only readies a script; RunBattle carries it out to its end, and that
    // makes the bat present.
    ASSERT_TRUE(battle.StartTroopPages(2));
    battle.RunBattle();
    EXPECT_FALSE(battle.IsRunning());
    EXPECT_TRUE(enemies.ByIndex(1).Present);
    // Once a turn: not again in turn 0, and never after it.
    EXPECT_FALSE(battle.StartTroopPages(2));
    // With the page flags cleared, a refusal in turn 1 comes from the page's turn condition and
    // not from its having run already.
    battle.ClearPageFlags();
    ZavgPartyInfo->NextTurn();
    EXPECT_FALSE(battle.StartTroopPages(2));
}

TEST_F(SampleEnemies, TheSlimesTauntInTheirFirstTurn) {
    ZavgMonster->SetupGroup(1);
    TZavgBattleScripter& battle = *ZavgBattleScripter;
    ZavgPartyInfo->ResetTurns();
    EXPECT_FALSE(battle.StartTroopPages(1));
    ZavgPartyInfo->NextTurn();
    // The script is started but not run, so its first line can still be read from the top frame.
    EXPECT_TRUE(battle.StartTroopPages(1));
    EXPECT_EQ(battle.TopFrame().Script.Line(0).Text, "The slimes wobble at you.");
}

} // namespace
