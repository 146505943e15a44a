/*
 * Types names through the name entry scene by key presses and checks the name shown, the cursor,
 * the sounds and what is stored with the hero. Open() sets the scene's three parameters before the
 * first update, since that update reads them; after it, each press is one update. The input window
 * holds the table of characters and its cursor, the view window the name typed so far, and the
 * hero gets the name only when it is accepted. Moves in the table are checked from a list of
 * cases.
 */
#include "ZS_Name.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "GoldenBoard.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "OrvanePng.h"
#include "RuntimeData.h"
#include "SceneFixture.h"
#include "TestSupport.h"
#include "ZD_Player.h"
#include "ZD_System.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"

using namespace testing_support;

namespace {

// Shift-JIS.
const std::string kA = "\x82\xa0", kI = "\x82\xa2", kKa = "\x82\xa9", kKatakanaA = "\x83\x41";

// A face set of 4 by 2 faces, each filled with its own palette index (1 + face).
std::string FaceSet() {
    TBitmap b;
    b.SetSize(192, 96, 8);
    b.Palette.assign(9, {});
    for (int face = 0; face < 8; ++face)
        b.Palette[1 + face] = {static_cast<uint8_t>(30 * face), 200, 100, 0};
    // The index is 1 + column + 4 * row of the face: x 50, y 50 lies in column 1, row 1 and gets
    // 6, the colour of face 5.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 192; ++x)
            b.Pixels[y * 192 + x] = static_cast<uint8_t>(1 + x / 48 + y / 48 * 4);
    std::string png;
    WritePng(b, png);
    return png;
}

// The headless back end with the sound library, a game folder holding a face
// set, two database heroes, the system state with the skin drawn by code, the
// input and a screen board that presents (the scene fades).
class NameEntry : public SceneFixture {
protected:
    NameEntry() {
        game.Write("FaceSet/Faces.png", FaceSet());
        TZavPlayer& heroes = *DbPlayer;
        TZavPlayerItem& alex = heroes.GetOrCreate(1);
        alex.Name = "Alex";
        alex.FaceName = "Faces";
        alex.FaceIndex = 5;
        // Hero 2 has a name of two double-byte characters that the scene can show; "Alex" is
        // single-byte and cannot be shown.
        heroes.GetOrCreate(2).Name = kKa + kA;
        players = ZavgPlayer;
        players->Reset();
        system->SceneRequest = snName;
        draw->Board->Brightness = 0; // as the field leaves it
    }
    // The first update: the scene sets up and fades in.
    void Open(int32_t hero, int32_t page, bool showCurrentName) {
        scene.HeroId = hero;
        scene.Page = page;
        scene.ShowCurrentName = showCurrentName ? 1 : 0;
        scene.Update();
        Sounds();
    }
    // One update with these buttons newly pressed, repeated and held.
    void Press(uint16_t buttons) { SceneFixture::Press(scene, buttons); }
    void PressTimes(uint16_t buttons, int times) { SceneFixture::PressTimes(scene, buttons, times); }
    std::pair<int32_t, int32_t> Cell() const {
        return {scene.InputWindow.Column(), scene.InputWindow.Row()};
    }
    TZavgPlayer* players = nullptr;
    TZavNameScene scene;
};

using Strings = std::vector<std::string>;

TEST_F(NameEntry, SixCharactersFillTheNameTheCursorJumpsToAcceptAndASeventhBuzzes) {
    Open(1, 0, false);
    // One update runs the whole fade, so the frame count already stands at 5 when Open() returns.
    EXPECT_EQ(session.Platform().Frame(), 5); // the fade in
    EXPECT_EQ(scene.ViewWindow.Name, "");

    PressTimes(ibDecision, 5);
    EXPECT_EQ(scene.ViewWindow.Name, kA + kA + kA + kA + kA);
    EXPECT_EQ(Cell(), std::pair(0, 0));
    Press(ibDecision);
    // Six characters of two bytes each are the limit. Reaching it moves the table's cursor to the
    // accept label in column 8 of row 8.
    EXPECT_EQ(scene.ViewWindow.Name.size(), 12u);
    EXPECT_EQ(Cell(), std::pair(8, 8));
    // The view's cursor starts at 48 and moves 16 pixels with each character: 48 + 6 * 16 = 144.
    EXPECT_EQ(scene.ViewWindow.CursorRect(0), (TRect{144, 8, 156, 24}));
    EXPECT_EQ(Sounds(), Strings(6, "Decision"));

    // Moved back onto a character, because a decision at the accept label would end the scene.
    scene.InputWindow.SetCursor(1, 0);
    Press(ibDecision);
    EXPECT_EQ(scene.ViewWindow.Name.size(), 12u);
    EXPECT_EQ(Sounds(), Strings{"Buzzer"});

    // Accepting stores the name and leaves for the field.
    scene.InputWindow.SetCursor(8, 8);
    Press(ibDecision);
    EXPECT_EQ(players->ById(1).Name(), kA + kA + kA + kA + kA + kA);
    EXPECT_EQ(system->SceneRequest, 0);
    EXPECT_EQ(scene.Started, 0);
    // The scene clears its hero on leaving, so Open() or its caller must set one before the next
    // use.
    EXPECT_EQ(scene.HeroId, 0);
    EXPECT_EQ(session.Platform().Frame(), 10); // and the fade out
}

TEST_F(NameEntry, ACancelInTheFrameOfTheAcceptIsDroppedByTheFadeOut) {
    Open(2, 0, true);
    scene.InputWindow.SetCursor(8, 8);
    // Were the cancel still handled after the accept, it would take away the last character or
    // play its own sound.
    Press(ibDecision | ibCancel);
    EXPECT_EQ(players->ById(2).Name(), kKa + kA);
    EXPECT_EQ(system->SceneRequest, 0);
    EXPECT_EQ(Sounds(), Strings{"Decision"});
}

TEST_F(NameEntry, TypingLeavesTheViewsCursorToItsBlink) {
    Open(1, 0, false);
    const int32_t blink = scene.ViewWindow.CursorBlink;
    Press(ibDecision);
    EXPECT_EQ(scene.ViewWindow.CursorBlink, blink + 1);
    // The refresh took the cursor away; it shows when the count comes round.
    const TRect cursor = scene.ViewWindow.CursorRect(0);
    // The cursor counts as shown when the composed picture differs from the bare background at a
    // point of its top row, two pixels in from the left.
    const auto cursorShown = [&] {
        const TZavNameViewWindow& view = scene.ViewWindow;
        return view.ComposedSheet.RowPointer(cursor.Top)[cursor.Left + 2] !=
               view.BackgroundSheet.RowPointer(cursor.Top)[cursor.Left + 2];
    };
    EXPECT_FALSE(cursorShown());
    // The cursor appears in the update that starts from a multiple of 10, so the loop stops at one
    // and a single further update must show it.
    while (scene.ViewWindow.CursorBlink % 10 != 0) {
        scene.Update();
        EXPECT_FALSE(cursorShown());
    }
    scene.Update();
    EXPECT_TRUE(cursorShown());
}

TEST_F(NameEntry, TheTableCellsKeepTheirShadowColumnPastTheCursorsCell) {
    Open(1, 0, false);
    for (int32_t page : {0, 1}) {
        scene.InputWindow.SetPage(page);
        const TZavNameInputWindow& table = scene.InputWindow;
        int inked = 0;
        for (int32_t index = 0; index < 90; ++index) {
            const TRect cell = table.CursorRect(index);
            for (int32_t y = cell.Top + 2; y < cell.Top + 15; ++y) {
                // The cell's right edge is the first column beyond the cursor's 12 pixels, where
                // the shadow of a character still falls. If only the cursor's rectangle were
                // copied from the contents, this column would be lost.
                const uint8_t ink = table.ContentsSheet.RowPointer(y)[cell.Right];
                if (ink == 0) continue;
                ++inked;
                EXPECT_EQ(table.ComposedSheet.RowPointer(y)[cell.Right], ink) << page << " " << index;
            }
        }
        // Guards against passing with no shadow pixel found at all.
        EXPECT_GT(inked, 0) << page;
    }
}

TEST_F(NameEntry, AcceptingAnEmptyNameRestoresTheCurrentOneAndStays) {
    Open(2, 0, false);
    scene.InputWindow.SetCursor(8, 8);
    Press(ibDecision);
    EXPECT_EQ(scene.ViewWindow.Name, kKa + kA);
    // The request the fixture made is unchanged: the first accept only puts the current name back
    // into the view, and a second one is needed to store it.
    EXPECT_EQ(system->SceneRequest, 4);
    EXPECT_EQ(scene.Started, 1);

    Press(ibDecision);
    EXPECT_EQ(players->ById(2).Name(), kKa + kA);
    EXPECT_EQ(system->SceneRequest, 0);
    EXPECT_EQ(Sounds(), (Strings{"Decision", "Decision"}));
}

TEST_F(NameEntry, CancelRemovesTheLastCharacterOfTheShownNameAndNothingOnceEmpty) {
    Open(2, 0, true);
    EXPECT_EQ(scene.ViewWindow.Name, kKa + kA);
    // One press more than there are characters; the third removes nothing but still sounds.
    PressTimes(ibCancel, 3);
    EXPECT_EQ(scene.ViewWindow.Name, "");
    EXPECT_EQ(Sounds(), Strings(3, "Cancel"));
    EXPECT_EQ(system->SceneRequest, 4); // there is no way out but a name
}

TEST_F(NameEntry, AShownNameKeepsOnlyItsWholeDoubleByteCharactersFromTheStart) {
    Open(1, 0, true);
    EXPECT_EQ(scene.ViewWindow.Name, ""); // "Alex" begins with a single byte
    // Reading stops at the first single byte, so the last character is dropped even though it is a
    // whole one.
    scene.ViewWindow.SetName(kA + kI + "xy" + kA);
    EXPECT_EQ(scene.ViewWindow.Name, kA + kI);
    EXPECT_EQ(scene.ViewWindow.CursorRect(0), (TRect{80, 8, 92, 24}));
}

TEST_F(NameEntry, TheStartingPageIsTheCommandsAndSwitchingKeepsTheName) {
    Open(1, 1, false);
    EXPECT_EQ(scene.InputWindow.Page, 1);
    Press(ibDecision);
    EXPECT_EQ(scene.ViewWindow.Name, kKatakanaA);

    // Column 6 of the last row is the label that switches the page. The scene and its window each
    // keep a page number, and both must change.
    scene.InputWindow.SetCursor(6, 8);
    Press(ibDecision);
    EXPECT_EQ(scene.Page, 0);
    EXPECT_EQ(scene.InputWindow.Page, 0);
    EXPECT_EQ(scene.ViewWindow.Name, kKatakanaA);
    scene.InputWindow.SetCursor(0, 0);
    Press(ibDecision);
    EXPECT_EQ(scene.ViewWindow.Name, kKatakanaA + kA);
}

TEST(NameTable, EveryRowHoldsItsSyllablesAndRowEightTheLabels) {
    for (int page = 0; page < 2; ++page) {
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 10; ++column)
                EXPECT_EQ(NameTableCell(page, column, row).size(), 2u) << page << row << column;
        for (int column : {0, 1, 2, 3, 4, 5})
            EXPECT_EQ(NameTableCell(page, column, 8).size(), 2u);
        EXPECT_EQ(NameTableCell(page, 7, 8), "");
        EXPECT_EQ(NameTableCell(page, 9, 8), "");
        // Each label is six bytes long, brackets included, and reaches over the empty cell to its
        // right.
        for (int column : {6, 8}) {
            const std::string& label = NameTableCell(page, column, 8);
            EXPECT_EQ(label.size(), 6u);
            EXPECT_EQ(label.front(), '<');
            EXPECT_EQ(label.back(), '>');
        }
    }
    // Row 7 ends in the five marks: long vowel, wave dash, middle dot, equals, star.
    EXPECT_EQ(NameTableCell(1, 5, 7) + NameTableCell(1, 6, 7) + NameTableCell(1, 7, 7) +
                  NameTableCell(1, 8, 7) + NameTableCell(1, 9, 7),
              "\x81\x5b\x81\x60\x81\x45\x81\x81\x81\x99");
    EXPECT_EQ(NameTableCell(0, 4, 8), "\x82\xeb");      // ro
    EXPECT_EQ(NameTableCell(1, 0, 1), "\x83\x4a");      // KA
    // The switching label names the other page and so differs, while the accept label is the same
    // on both.
    EXPECT_NE(NameTableCell(0, 6, 8), NameTableCell(1, 6, 8));
    EXPECT_EQ(NameTableCell(0, 8, 8), NameTableCell(1, 8, 8));
}

// One case: where the cursor starts, the keys of a single update, and where it must be afterwards.
struct MoveCase {
    int32_t column, row;
    uint16_t keys;
    int32_t toColumn, toRow;
};

class TableMoves : public NameEntry, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TableMoves, WrapAndSkipTheEmptyCellsOfTheLastRow) {
    const MoveCase& c = GetParam();
    Open(1, 0, false);
    scene.InputWindow.SetCursor(c.column, c.row);
    Press(c.keys);
    EXPECT_EQ(Cell(), std::pair(c.toColumn, c.toRow));
    // A single sound, even when two directions are held and the cursor moves diagonally.
    EXPECT_EQ(Sounds(), Strings{"Cursor"});
}

INSTANTIATE_TEST_SUITE_P(
    NameEntry, TableMoves,
    ::testing::Values(MoveCase{0, 0, ibUp, 0, 8}, MoveCase{0, 8, ibDown, 0, 0},
                      MoveCase{0, 0, ibLeft, 9, 0}, MoveCase{9, 3, ibRight, 0, 3},
                      MoveCase{4, 2, ibDown | ibRight, 5, 3},
                      // Down into the empty columns 7 and 9 lands on the label at their left.
                      MoveCase{7, 7, ibDown, 6, 8}, MoveCase{9, 7, ibDown, 8, 8},
                      // Sideways the held key skips the empty cell.
                      MoveCase{6, 8, ibRight, 8, 8}, MoveCase{8, 8, ibLeft, 6, 8},
                      MoveCase{8, 8, ibRight, 0, 8}, MoveCase{0, 8, ibLeft, 8, 8}));

TEST_F(NameEntry, TheLabelsWidenTheCursor) {
    Open(1, 0, false);
    EXPECT_EQ(scene.InputWindow.CursorRect(0), (TRect{8, 8, 20, 24}));
    // Columns are 24 pixels apart with a gap of 6 before column 5, and rows 16 apart: 8 + 5 * 24 +
    // 6 = 134 and 8 + 16 = 24.
    EXPECT_EQ(scene.InputWindow.CursorRect(5 + 10), (TRect{134, 24, 146, 40}));
    // Column 8 starts at 8 + 8 * 24 + 6 = 206, and the cursor is 36 wide for the six bytes of the
    // label instead of 12.
    EXPECT_EQ(scene.InputWindow.CursorRect(8 * 10 + 8), (TRect{206, 136, 242, 152}));
}

TEST_F(NameEntry, PictureTheSceneWithAFaceATypedNameAndTheCursorOnAKana) {
    Open(1, 0, false);
    PressTimes(ibDecision, 2);
    // Column 5 lies just right of the gap in the table, so the picture covers that offset too.
    scene.InputWindow.SetCursor(5, 3);
    // Until the view's cursor shows again.
    do
        scene.Update();
    while (scene.ViewWindow.CursorBlink % 10 != 1);
    scene.Draw();
    // Face 5 is the second of the lower row of the set.
    EXPECT_EQ(draw->Board->RowPointer(16)[40], (150 >> 3) << 11 | (200 >> 2) << 5 | 100 >> 3);
    EXPECT_TRUE(MatchesGolden(*draw->Board, "scenes", "name_entry"));
}

} // namespace
