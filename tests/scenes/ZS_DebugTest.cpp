/*
 * Drives the debug scene by key presses and checks its cursors, its sounds, the switches and
 * variables it writes, and two pictures. The fixture fills the tables; a test calls Update once to
 * start the scene, and the presses then move control from the page list on the left to the entries
 * on the right and on to the value editor. The editor's digit edits are tested apart, on the
 * window itself. Expectations build on the presses before them, so an added press shifts the rows,
 * ids and sounds expected later.
 */
#include "ZS_Debug.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "GameScenes.h"
#include "GoldenBoard.h"
#include "SceneFixture.h"
#include "ZGD_Monster.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZD_Switch.h"
#include "ZD_Variable.h"

using namespace testing_support;

namespace {

using Strings = std::vector<std::string>;

// 245 named switches and 35 variables, test play's debugger on the screen.
class Debugger : public SceneFixture {
protected:
    Debugger() {
        // The counts shape the lists: 245 switches fill pages 0 to 24, so block 2 ends on a
        // half-filled page, while 35 variables fit in pages 0 to 3 of block 0. Changing either
        // count moves the ids the tests expect.
        for (int32_t id = 1; id <= 245; ++id)
            DbSwitch->GetOrCreate(id).Name = id == 1 ? "Door open" : "";
        for (int32_t id = 1; id <= 35; ++id)
            DbVariable->GetOrCreate(id).Name = id == 2 ? "Coins" : "";
        // Set by hand because the tests call the scene directly; the value found here after
        // leaving tells where the scene leads.
        system->SceneRequest = snDebug;
        scene = ZavDebugScene;
    }

    // These two hide the fixture's functions of the same name, so the inner calls have to be
    // qualified.
    void Press(uint16_t buttons) { SceneFixture::Press(*scene, buttons); }
    void PressTimes(uint16_t buttons, int times) { SceneFixture::PressTimes(*scene, buttons, times); }
    // Page list, then the entries: the row and the page's first id.
    std::pair<int32_t, int32_t> Where() const {
        // A page holds ten ids and a block ten pages: row 3 of block 2 is page 23, whose first id
        // is 10 * 23 + 1 = 231.
        return {scene->LeftWindow.ItemIndex, 10 * scene->CurrentPage() + 1};
    }

    TZavDebugScene* scene = nullptr;
};

TEST_F(Debugger, BlocksRunPastTheLastIntoTheOtherModeAndBackOnTheSameRow) {
    scene->Update(); // starts
    PressTimes(ibDown, 3);
    EXPECT_EQ(Where(), std::pair(3, 31));
    Press(ibRight);
    EXPECT_EQ(Where(), std::pair(3, 131));
    Press(ibRight);
    EXPECT_EQ(Where(), std::pair(3, 231));
    // 245 switches end in block 2: on to the variables' block 0.
    Press(ibRight);
    EXPECT_EQ(scene->DebugListMode, 1);
    EXPECT_EQ(Where(), std::pair(3, 31));
    // 35 variables have block 0 only: back to the switches, at their block 0.
    Press(ibRight);
    EXPECT_EQ(scene->DebugListMode, 0);
    EXPECT_EQ(Where(), std::pair(3, 31));
    // Left from block 0 reaches the other mode's last block.
    Press(ibLeft);
    EXPECT_EQ(scene->DebugListMode, 1);
    EXPECT_EQ(Where(), std::pair(3, 31));
    Press(ibLeft);
    EXPECT_EQ(scene->DebugListMode, 0);
    EXPECT_EQ(Where(), std::pair(3, 231));
    Press(ibLeft);
    EXPECT_EQ(Where(), std::pair(3, 131));
    // Three rows down, four blocks right and three left: the ten moves sound once each, changes of
    // mode included.
    EXPECT_EQ(Sounds(), Strings(10, "Cursor"));
    EXPECT_TRUE(scene->LeftWindow.CursorActive);
}

TEST_F(Debugger, SwitchesToggleAndARowPastTheLastIgnoresTheDecision) {
    scene->Update();
    Press(ibDecision);
    EXPECT_TRUE(scene->RightWindow.CursorActive);
    EXPECT_FALSE(scene->LeftWindow.CursorActive);
    Press(ibDecision);
    EXPECT_EQ(system->GetSwitch(1), 1);
    Press(ibDecision);
    EXPECT_EQ(system->GetSwitch(1), 0);
    EXPECT_EQ(Sounds(), Strings(3, "Decision"));

    // The last page holds 241..245 only; its rows are ten all the same.
    Press(ibCancel);
    Press(ibLeft); // the variables' last block
    Press(ibLeft); // the switches' last block
    EXPECT_EQ(Where(), std::pair(0, 201));
    PressTimes(ibDown, 4);
    EXPECT_EQ(Where(), std::pair(4, 241));
    Press(ibDecision);
    PressTimes(ibDown, 5);
    Press(ibDecision);
    // Five rows below 241 is 246, past the 245 that exist. The switch stays off and the press adds
    // no sound, so the list below ends with the five cursor moves.
    EXPECT_EQ(system->GetSwitch(246), 0);
    EXPECT_EQ(Sounds(), Strings({"Cancel", "Cursor", "Cursor", "Cursor", "Cursor", "Cursor",
                                 "Cursor", "Decision", "Cursor", "Cursor", "Cursor", "Cursor",
                                 "Cursor"}));
    Press(ibUp);
    Press(ibDecision);
    EXPECT_EQ(system->GetSwitch(245), 1);
}

// One edit of the value editor: the value, the cell, the key, what it becomes.
struct ValueEdit {
    int32_t value;
    // 0 is the sign, 1 the leftmost digit.
    int32_t cell;
    uint16_t key;
    int32_t edited;
    const char* shown;
};

class ValueEdits : public Debugger, public ::testing::WithParamInterface<ValueEdit> {};

TEST_P(ValueEdits, ChangeTheSignOrOneDigitAndKeepTheRest) {
    const ValueEdit& edit = GetParam();
    TZavDebugValueWindow& editor = scene->ValueWindow;
    editor.SetupValue(edit.value);
    EXPECT_EQ(editor.ItemIndex, 6);
    editor.ItemIndex = edit.cell;
    // The key goes straight into the input and the window alone is updated, which keeps the
    // scene's own key handling out of the edit.
    input->Repeated = edit.key;
    editor.Update();
    input->Repeated = 0;
    EXPECT_EQ(editor.Value, edit.edited);
    EXPECT_EQ(editor.Text(), edit.shown);
    EXPECT_EQ(Sounds(), Strings{"Cursor"});
}

// Cells count characters from the left. With six digits cell 6 is the ones, so 129 goes up to 120
// without a carry; with seven it is the tens, so 1234567 goes down to 1234557. Raising the first
// digit of 2147483647 would give 3147483647, which does not fit, so the value is held at the
// maximum.
INSTANTIATE_TEST_SUITE_P(
    Debugger, ValueEdits,
    ::testing::Values(ValueEdit{0, 0, ibUp, 0, "+000000"},              // negating zero
                      ValueEdit{5, 0, ibDown, -5, "-000005"},           // the sign either way
                      ValueEdit{-5, 0, ibUp, 5, "+000005"},
                      ValueEdit{129, 6, ibUp, 120, "+000120"},          // a digit wraps alone
                      ValueEdit{0, 1, ibDown, 900000, "+900000"},
                      ValueEdit{-15, 5, ibUp, -25, "-000025"},          // the sign stays
                      ValueEdit{1234567, 1, ibUp, 2234567, "+2234567"}, // past six digits
                      ValueEdit{1234567, 6, ibDown, 1234557, "+1234557"},
                      // A stored value at the ends of 32 bits stays within them.
                      ValueEdit{INT_MIN, 0, ibUp, INT_MAX, "+2147483647"},
                      ValueEdit{INT_MAX, 1, ibUp, INT_MAX, "+2147483647"}));

TEST_F(Debugger, TheValueEditorWritesOnDecisionEvenUnchangedAndNothingOnCancel) {
    scene->Update();
    PressTimes(ibRight, 3); // the variables, block 0
    Press(ibDecision);
    Press(ibDown); // variable 2
    // Changed while the cursor already stands on variable 2: the 41 in the editor proves that the
    // value is read when the editor opens.
    system->SetVariable(2, 41);
    Press(ibDecision);
    TZavDebugValueWindow& editor = scene->ValueWindow;
    ASSERT_TRUE(editor.IsShown());
    EXPECT_EQ(editor.Value, 41);
    EXPECT_FALSE(scene->RightWindow.CursorActive);
    // Makes the editor's value differ from the variable; without this the cancel would prove
    // nothing.
    Press(ibUp);
    Press(ibCancel);
    EXPECT_FALSE(editor.IsShown());
    EXPECT_EQ(system->GetVariable(2), 41);
    EXPECT_TRUE(scene->RightWindow.CursorActive);

    Press(ibDecision);
    system->SetVariable(2, 7); // confirming writes the editor's value back
    Press(ibDecision);
    EXPECT_EQ(system->GetVariable(2), 41);
    Press(ibDecision);
    // From cell 6, the ones, to cell 5, so the next key turns 41 into 31.
    Press(ibLeft);
    Press(ibDown); // the tens, down from 4
    Press(ibDecision);
    EXPECT_EQ(system->GetVariable(2), 31);
    Sounds();
}

TEST_F(Debugger, CancelInThePageListLeavesForTheFieldAndTheNextVisitReopensThere) {
    scene->Update();
    Press(ibRight);
    Press(ibDown);
    Press(ibDecision);
    PressTimes(ibDown, 5);
    Press(ibCancel);
    EXPECT_FALSE(scene->RightWindow.CursorVisible);
    Press(ibCancel);
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(scene->Started, 0);
    EXPECT_FALSE(scene->LeftWindow.IsShown());

    system->SceneRequest = snDebug;
    scene->Update();
    // Row 1 of block 1 is page 11, hence id 111. The entry row 5 is kept too, though the cursor
    // starts in the page list again.
    EXPECT_EQ(Where(), std::pair(1, 111));
    EXPECT_EQ(scene->RightWindow.ItemIndex, 5);
    EXPECT_TRUE(scene->LeftWindow.CursorActive);
}

TEST_F(Debugger, LeavingWhileABattleHoldsItsEnemiesGoesBackToTheBattle) {
    DbMonster->GetOrCreate(1);
    DbMonGroup->GetOrCreate(1).Members.GetOrCreate(1).MonsterId = 1;
    // The enemies set up here make the scene return to the battle instead of the field.
    ZavgMonster->SetupGroup(1);
    scene->Update();
    Press(ibCancel);
    EXPECT_EQ(system->SceneRequest, snBattle);
}

TEST_F(Debugger, PictureTheSwitchesAndTheValueEditorOverTheVariables) {
    system->SetSwitch(1, true);
    system->SetSwitch(3, true);
    // A negative value and one wider than six digits, so the picture covers both forms.
    system->SetVariable(2, -1234);
    system->SetVariable(3, 1234567);
    scene->Update();
    Press(ibDecision);
    Press(ibDown);
    scene->Paint();
    EXPECT_TRUE(MatchesGolden(*draw->Board, "scenes", "debug_switches"));

    Press(ibCancel);
    PressTimes(ibRight, 3);
    Press(ibDecision);
    Press(ibDown);
    Press(ibDecision);
    Press(ibLeft);
    scene->Paint();
    EXPECT_TRUE(MatchesGolden(*draw->Board, "scenes", "debug_value"));
}

} // namespace
