// The shop, inn, name-entry, save, menu and game-over commands, run as
// scripts through the main interpreter on a small world.

#include "ZGD_SceneCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandWorld.h"
#include "ZD_System.h"
#include "ZD_Vocabulary.h"

using namespace command_world;

namespace {

using Lines = std::vector<std::string>;

// Tests on this fixture queue a script with Run and read back the log that the fakes and the marks
// leave.
class SceneCommands : public CommandWorld {
protected:
    // The scene ran and went back to the field.
    void Returned() {
        // The request goes back to the field before the update, as a script halted by a scene goes
        // on with its next command from there.
        system.SceneRequest = snField;
        main.UpdateMapInterpreter();
    }
};

// A block opened by `opening`, with a case marking 1 and another marking 2.
std::vector<L> Block(const L& opening, int32_t firstCase, int32_t secondCase) {
    // The closing code is firstCase + 2, so this works for commands whose two cases and end are
    // numbered in a row. Mark 3 stands after the block and is logged whichever case ran.
    return {opening,          {firstCase},  {kMark, {1}, {}, 1}, {secondCase},
            {kMark, {2}, {}, 1}, {firstCase + 2}, {kMark, {3}}};
}

// ---------------------------------------------------------------- the shop

TEST_F(SceneCommands, AShopGetsItsTypeMessagesAndGoodsAndTheFieldsWindowGoes) {
    // Cleared first, so the 1 expected below cannot be a value left from before.
    system.FaceAllowed = 0;
    // The first two parameters are the type and the messages. The two 99s must not reach the shop,
    // and the goods start at the fifth parameter.
    Run({{ecShop, {1, 2, 99, 99, 5, 6, 7}}});
    EXPECT_EQ(Log(), (Lines{"shop 1 2 5 6 7", "hide"}));
    EXPECT_EQ(system.SceneRequest, snShop);
    EXPECT_EQ(system.FaceAllowed, 1);
    Log().clear();
    // With two parameters there are no goods, and the shop still opens.
    Run({{ecShop, {0, 0}}});
    EXPECT_EQ(Log(), (Lines{"shop 0 0", "hide"}));
}

TEST_F(SceneCommands, TheShopsByteChoosesTheBoughtOrTheNotBoughtCase) {
    for (const uint8_t written : {0, 1}) {
        Log().clear();
        Run(Block({ecShop, {0, 0}}, ecBoughtCase, ecNotBoughtCase));
        // Written after Run, while the script stands at the shop; the case is chosen on the
        // return.
        fake.shopBranch.Write(written);
        Returned();
        // The first two lines, the shop and the hidden window, are the same for both bytes and are
        // skipped.
        EXPECT_EQ(Lines(Log().begin() + 2, Log().end()),
                  (Lines{written == 0 ? "mark 1" : "mark 2", "mark 3"}));
    }
}

// ---------------------------------------------------------------- the inn

class Inn : public SceneCommands {
protected:
    Inn() {
        // Texts are filled in for message kind 1 alone; a later test uses kind 2 to get none.
        TZavVocabularyInn& texts = *DbVocabulary->Inn(1);
        texts.OfferPrefix = "A bed for";
        texts.OfferSuffix = " tonight?";
        texts.OfferLine = "Sleep well.";
        texts.CmdStay = "Stay";
        texts.CmdCancel = "Leave";
        DbVocabulary->Currency = "G";
        partyInfo.Gold = 50;
    }
};

TEST_F(Inn, AFreeInnRestsWithoutADialogueAndGoesOnWithTheStayedCase) {
    Run(Block({ecInn, {1, 0}}, ecStayedCase, ecNotStayedCase));
    EXPECT_EQ(Log(), (Lines{"inn", "mark 1", "mark 3"}));
    EXPECT_FALSE(fake.innPending);
    EXPECT_EQ(partyInfo.Gold, 50);
}

TEST_F(Inn, ThePriceIsOfferedWithTheStayDisabledWhileTheGoldIsShort) {
    // The party has 50 gold, so 50 is the highest price it can pay and 51 the first it cannot.
    for (const int32_t price : {50, 51}) {
        Log().clear();
        // No answer is given here, so the offer for 50 would still be pending when 51 is tried.
        fake.shown = fake.innPending = false;
        Run({{ecInn, {1, price}}});
        const std::string colour = price <= 50 ? "\\C[0]" : "\\C[3]";
        EXPECT_EQ(Log(), (Lines{"begin", "line \\$A bed for\x01" + std::to_string(price) +
                                             "G tonight?",
                                "line Sleep well.", "choice " + colour + "Stay",
                                "choice \\C[0]Leave", "cancel 2"}));
        EXPECT_TRUE(fake.innPending);
        EXPECT_EQ(fake.innPrice, price);
        EXPECT_EQ(main.WaitingForMessage, 1);
    }
}

TEST_F(Inn, StayingChargesAndRestsOnceTheWindowHasGoneAndLeavingDoesNeither) {
    for (const uint8_t answer : {0, 1}) {
        Log().clear();
        // The pass that stays pays 30, so the gold is set afresh for the next one.
        partyInfo.Gold = 50;
        Run(Block({ecInn, {1, 30}}, ecStayedCase, ecNotStayedCase));
        fake.choice.Write(answer);
        Answered();
        // The offer itself logs six lines: the begin, two texts, two choices and the cancel.
        const Lines rest(Log().begin() + 6, Log().end());
        if (answer == 0) {
            EXPECT_EQ(rest, (Lines{"inn", "mark 1", "mark 3"}));
            EXPECT_EQ(partyInfo.Gold, 20);
        } else {
            EXPECT_EQ(rest, (Lines{"mark 2", "mark 3"}));
            EXPECT_EQ(partyInfo.Gold, 50);
        }
    }
}

// A message kind without texts offers the stay all the same.
TEST_F(Inn, AnUnknownMessageKindOffersThePriceWithoutWords) {
    Run({{ecInn, {2, 30}}});
    // The literal is split after \x01 because a hex escape would take in the digits of 30. The
    // empty offer line is left out, so one text line remains.
    EXPECT_EQ(Log(), (Lines{"begin", "line \\$\x01" "30G", "choice \\C[0]", "choice \\C[0]",
                            "cancel 2"}));
}

// ---------------------------------------------------------------- the other scenes

struct SceneCase {
    const char* Name;
    L Command;
    Lines Expected;
    uint8_t Scene;
};

class OpenScenes : public SceneCommands, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(OpenScenes, WriteTheScenesParametersAndTheSceneNumber) {
    // The mark after the command is missing from each expected log, which shows that the script
    // stops at the scene.
    Run({GetParam().Command, {kMark, {1}}});
    EXPECT_EQ(Log(), GetParam().Expected);
    EXPECT_EQ(system.SceneRequest, GetParam().Scene);
}

// The name entry's third parameter counts by its low byte: 257 gives 1 and 256 gives 0.
INSTANTIATE_TEST_SUITE_P(
    SceneCommands, OpenScenes,
    ::testing::ValuesIn(std::vector<SceneCase>{
        {"NameEntry", {ecNameInput, {3, 1, 257}}, {"name 3 1 1", "hide"}, snName},
        {"NameEntryStartingEmpty", {ecNameInput, {2, 0, 256}}, {"name 2 0 0", "hide"}, snName},
        {"SaveScreen", {ecOpenSaveScreen}, {"save 1 0"}, snSaveFile},
        {"Menu", {ecOpenMenu}, {}, snMenu},
        {"GameOverInTheField", {ecGameOver}, {"fade out scene 0 by 3"}, snGameOver},
    }),
    [](const auto& info) { return info.param.Name; });

TEST_F(SceneCommands, AGameOverInTheBattleFadesTheBattleWithTheGameOverMusic) {
    DbSystem->GameOverMusic.FileName = "Lost";
    // The request stands at the battle beforehand, so the fade names scene 2 where the field case
    // names scene 0.
    system.SceneRequest = snBattle;
    main.StartScript(0, Script({{ecGameOver}}));
    main.ExecuteCommand();
    EXPECT_EQ(Log(), Lines{"fade out scene 2 by 3"});
    EXPECT_EQ(system.SceneRequest, snGameOver);
    EXPECT_EQ(system.CurrentMusic.FileName, "Lost");
}

TEST_F(SceneCommands, SaveAndMenuPermissionsTakeTheLowByte) {
    Run({{ecAllowSave, {256}}, {ecAllowMenu, {257}}});
    EXPECT_EQ(system.AllowSave, 0);
    EXPECT_EQ(system.AllowMenu, 1);
    Run({{ecAllowSave, {1}}, {ecAllowMenu, {0}}});
    EXPECT_EQ(system.AllowSave, 1);
    EXPECT_EQ(system.AllowMenu, 0);
}

} // namespace
