// The commands through the real scenes link: the message window that the
// message, choice and inn commands fill, and the parameters of the scenes
// they open.

#include "SceneLinks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameContext.h"
#include "GameScenes.h"
#include "Headless.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "ScriptLines.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

using namespace testing_support;

namespace {

class Links : public ::testing::Test {
protected:
    Links() {
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
        ZavgSystem->MessageOptions.AvoidParty = 0;
    }
    // The window's updates until it has gone, pressing the decision key once it waits.
    void AnswerWithDecision() {
        for (int frame = 0; frame < 200 && window.IsShown(); ++frame) {
            MultiInput->Pressed = frame > 100 ? ibDecision : 0;
            window.Update();
            MultiInput->Pressed = 0;
        }
    }

    HeadlessSession session;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    TZavGameContext context;
    TZavMessageWindow& window = *ZavMessageWindow;
    TZavgScripter& main = *ZavgScripter;
};

TEST_F(Links, ChoicesJoinTheMessageInTheRealWindowAndTheDecisionPicksTheCase) {
    main.StartScript(0, BuildScript({{ecShowMessage, 0, {}, "Which way?"},
                                     {ecMessageLine, 0, {}, "The roads part here."},
                                     {ecShowChoices, 0, {1}},
                                     {ecChoiceCase, 0, {0}, "North"},
                                     {ecSetVariable, 1, {0, 1, 0, 0, 0, 10}},
                                     {ecChoiceCase, 0, {1}, "South"},
                                     {ecSetVariable, 1, {0, 1, 0, 0, 0, 20}},
                                     {20141},
                                     {ecEndOfScript}}));
    main.UpdateMapInterpreter();
    // The window is opening: the interpreter waits for it.
    ASSERT_TRUE(window.IsShown());
    EXPECT_EQ(window.Lines, (std::vector<std::string>{"Which way?", "The roads part here.",
                                                      "  North", "  South"}));
    EXPECT_EQ(window.ItemCount, 2);
    EXPECT_EQ(window.ChoiceCancelValue, 1);
    AnswerWithDecision();
    ASSERT_FALSE(window.IsShown());
    main.UpdateMapInterpreter();
    EXPECT_EQ(ZavgSystem->GetVariable(1), 10);
    EXPECT_FALSE(main.IsRunning());
}

TEST_F(Links, TheOpenedScenesGetTheirParameters) {
    main.StartScript(0, BuildScript({{ecShop, 0, {2, 1, 0, 0, 4, 3}}, {ecEndOfScript}}));
    main.UpdateMapInterpreter();
    EXPECT_EQ(ZavShopScene->ShopType, 2);
    EXPECT_EQ(ZavShopScene->ShopMessageSet, 1);
    EXPECT_EQ(ZavShopScene->ShopGoods, (std::vector<int32_t>{4, 3}));
    // The shop's byte is the frame's at the command's indent.
    ZavShopScene->BranchPointer.Write(7);
    EXPECT_EQ(main.TopFrame().BranchResult(0), 7);

    ZavgSystem->SceneRequest = snField;
    main.StartScript(0, BuildScript({{ecNameInput, 0, {2, 1, 1}}, {ecEndOfScript}}));
    main.UpdateMapInterpreter();
    EXPECT_EQ(ZavNameScene->HeroId, 2);
    EXPECT_EQ(ZavNameScene->Page, 1);
    EXPECT_EQ(ZavNameScene->ShowCurrentName, 1);
    EXPECT_EQ(ZavgSystem->SceneRequest, snName);

    ZavgSystem->SceneRequest = snField;
    ZavSaveFileScene->SaveMode = TZavSaveFileScene::kLoad;
    ZavSaveFileScene->FromMenu = 1;
    main.StartScript(0, BuildScript({{ecOpenSaveScreen}, {ecEndOfScript}}));
    main.UpdateMapInterpreter();
    EXPECT_EQ(ZavSaveFileScene->SaveMode, TZavSaveFileScene::kSave);
    EXPECT_EQ(ZavSaveFileScene->FromMenu, 0);
    EXPECT_EQ(ZavgSystem->SceneRequest, snSaveFile);
}

// The field's own fade draws the map; the game commands' tests see which scene fades.
TEST_F(Links, AGameOverInTheBattleFadesTheBattleToBlack) {
    draw->Board->Brightness = 100;
    ZavgSystem->SceneRequest = snBattle;
    main.StartScript(0, BuildScript({{ecGameOver}, {ecEndOfScript}}));
    main.ExecuteCommand();
    EXPECT_EQ(draw->Board->Brightness, 0);
    EXPECT_EQ(ZavgSystem->SceneRequest, snGameOver);
}

} // namespace
