// The save and load scene and the title's continue: the slots drawn from
// their headers, the cursor and the scroll, saving, loading and cancelling.
#include "ZS_SaveFile.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "Bitmap.h"
#include "Bytes.h"
#include "GameScenes.h"
#include "GoldenBoard.h"
#include "OrvaneDraw.h"
#include "OrvanePng.h"
#include "RuntimeData.h"
#include "SceneFixture.h"
#include "TestSupport.h"
#include "ZD_ChipSet.h"
#include "ZD_Map.h"
#include "ZD_System.h"
#include "ZD_Vocabulary.h"
#include "ZGD_System.h"

namespace fs = std::filesystem;
using namespace testing_support;

namespace {

// A face set of 4 by 2 faces, each a square of its own colour with a border.
std::string FaceSet() {
    // The palette has ten entries: 0 stays unused by the pixels, 1 to 8 are the faces and 9 is the
    // white border.
    TBitmap b;
    b.SetSize(192, 96, 8);
    b.Palette.assign(10, {});
    // Red climbs as blue falls, so no two faces look alike, and both stay within a byte: face 7
    // gets 210 and 40.
    for (int face = 0; face < 8; ++face)
        b.Palette[1 + face] = {static_cast<uint8_t>(30 * face), 200, static_cast<uint8_t>(250 - 30 * face), 0};
    b.Palette[9] = {255, 255, 255, 0};
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 192; ++x) {
            const bool border = x % 48 < 4 || y % 48 < 4 || x % 48 >= 44 || y % 48 >= 44;
            // Faces are numbered along the row first. The pixel at 100, 60 lies inside its square,
            // in column 2 of row 1, and gets 1 + 2 + 4 = 7.
            b.Pixels[y * 192 + x] = static_cast<uint8_t>(border ? 9 : 1 + x / 48 + y / 48 * 4);
        }
    std::string png;
    WritePng(b, png);
    return png;
}

// The size written is that of the encoded body in bytes, so a body can itself be a list of chunks.
Bytes Chunk(int32_t id, const Bytes& body) {
    return CompactInt(id) + CompactInt(static_cast<int32_t>(body.size())) + body;
}

// A save file of a header alone.
std::string HeaderFile(const ChunkList& header) {
    // The signature comes before the one chunk. The string is then built from the byte range,
    // which keeps zero bytes that a C string would end at.
    const Bytes bytes = CompactString("ZavSaveData") + Chunk(100, header);
    return std::string(bytes.begin(), bytes.end());
}

using Strings = std::vector<std::string>;

// A scene fixture whose game folder also holds a face set.
class SaveScreen : public SceneFixture {
protected:
    SaveScreen() {
        game.Write("FaceSet/Faces.png", FaceSet());
        // The map state of a loaded game takes the map's chipset; the party
        // stands on a map, which a loaded game sets up again.
        DbChipSet->GetOrCreate(1);
        CurrentMap->Reset();
        MapTree->GetOrCreate(1).Reset();
        TZavMap map(1);
        map.Reset();
        map.ChipSetId = 1;
        map.SaveToFile((game.Path() / "Map0001.qor").string());
        // Map 1 has to agree everywhere: the tree entry, the file Map0001.qor and the party's
        // position all name it, and the map uses the chipset created above.
        ZavgParty->SetPosition(1, 2, 2);
        TZavVocabulary& words = *DbVocabulary;
        words.SavePrompt = "Save to which file?";
        words.LoadPrompt = "Load which file?";
        words.TermFile = "File";
        words.ShortLevel = "L";
        words.ShortHP = "H";
        scene = ZavSaveFileScene;
        // The request already names this scene, so a test that finds it unchanged knows that the
        // scene was not left.
        system->SceneRequest = snSaveFile;
    }

    // The number is padded to two digits, so slot 3 becomes Save03.zsd.
    void WriteSlot(int32_t slot, const std::string& bytes) const {
        char name[16];
        std::snprintf(name, sizeof name, "Save%.2d.zsd", slot);
        game.Write(name, bytes);
    }
    // The first update: the scene reads the slots and fades in.
    void Open(uint8_t mode, bool fromMenu = false) {
        // Mode and opener have to be set before the first update, which builds the screen from
        // them. A test that opens the scene a second time calls Reset first.
        scene->SaveMode = mode;
        scene->FromMenu = fromMenu ? 1 : 0;
        draw->Board->Brightness = 0; // as the opener leaves it
        scene->Update();
        // Reading the sounds also empties the list, so what a test reads next comes from its own
        // presses alone.
        Sounds();
    }
    void Press(uint16_t buttons) { SceneFixture::Press(*scene, buttons); }
    // Drawing also places the slot windows, so a test paints before it looks at a WindowY.
    TOrvaneBoard& Paint() {
        draw->Board->Clear();
        scene->Draw();
        return *draw->Board;
    }
    // Updates until the list has scrolled.
    void Settle() {
        while (scene->SlotScroll != 0) scene->Update();
    }
    // Slot 1 empty, 2 damaged, 3 a party of three whose third face is missing.
    void WriteKinds() const {
        // The leading byte announces 11 characters, the length of the full signature, but only 9
        // follow, so the file breaks off inside it.
        WriteSlot(2, "\x0BZavSaveDa");
        // Field 1 is the time that SlotSaveTime reports. Only Faces.png exists in the folder, so
        // the name in field 25 finds no picture.
        WriteSlot(3, HeaderFile(ChunkList()
                                    .Double(1, 40000.5)
                                    .String(11, "Alex")
                                    .Int(12, 12)
                                    .Int(13, 345)
                                    .String(21, "Faces")
                                    .String(23, "Faces")
                                    .Int(24, 6)
                                    .String(25, "Nobody")));
    }

    TZavSaveFileScene* scene = nullptr;
};

} // namespace

TEST_F(SaveScreen, LoadingShowsFullEmptyAndUnreadableSlotsWithTheCursorOnTheNewest) {
    WriteKinds();
    Open(TZavSaveFileScene::kLoad);
    // The single Update call runs the whole fade itself, so all five frames have passed when it
    // returns.
    EXPECT_EQ(session.Platform().Frame(), 5); // the fade in
    EXPECT_EQ(scene->SelectedSlot, 3);
    EXPECT_EQ(scene->TopSlot, 1);
    EXPECT_EQ(scene->Slot(3).SlotSaveTime, 40000.5);
    EXPECT_FALSE(scene->Slot(1).SlotUnreadable);
    // A slot without a file counts as empty, not unreadable; that flag needs a file that is there
    // and fails to parse.
    EXPECT_TRUE(scene->Slot(2).SlotUnreadable);
    EXPECT_TRUE(MatchesGolden(Paint(), "scenes", "save_screen_load"));

    // The unreadable slot cannot be loaded; the screen goes on.
    Press(ibUp);
    EXPECT_EQ(scene->SelectedSlot, 2);
    Press(ibDecision);
    // The parentheses around the list keep its comma from splitting the macro's arguments.
    EXPECT_EQ(Sounds(), (Strings{"Cursor", "Buzzer"}));
    EXPECT_EQ(system->SceneRequest, snSaveFile);
}

// Slot 3 holds the only dated save, yet the cursor opens on 15: saving goes by LastSaveSlot and
// not by the times. Three rows show at once, so slot 15 in the bottom row puts 13 at the top.
TEST_F(SaveScreen, SavingOpensOnTheLastSlotUsedAndEnablesEveryLabel) {
    WriteKinds();
    system->LastSaveSlot = 15;
    Open(TZavSaveFileScene::kSave);
    EXPECT_EQ(scene->SelectedSlot, 15);
    EXPECT_EQ(scene->TopSlot, 13);
    EXPECT_TRUE(MatchesGolden(Paint(), "scenes", "save_screen_last_slots"));
}

TEST_F(SaveScreen, ALastSlotFromElsewhereIsBroughtIntoRange) {
    for (const auto& [last, selected] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{16, 15}}) {
        // The scene object is shared by the passes, and without Reset the next Open would not be a
        // first update.
        scene->Reset();
        system->LastSaveSlot = last;
        Open(TZavSaveFileScene::kSave);
        EXPECT_EQ(scene->SelectedSlot, selected) << last;
    }
}

TEST_F(SaveScreen, TheNewestSaveIsChosenForLoadingAndOfEqualTimesTheLowerSlot) {
    // The top row follows from the choice: slot 9 goes to the bottom of three rows, giving 7,
    // while slot 2 already shows with 1 at the top. No save at all leaves the cursor on 1.
    const struct {
        std::vector<std::pair<int32_t, double>> saves;
        int32_t selected, top;
    } cases[] = {
        {{}, 1, 1},
        {{{4, 100}, {9, 300}, {12, 200}}, 9, 7},
        {{{6, 300}, {2, 300}}, 2, 1},
        {{{15, 5}}, 15, 13},
    };
    for (const auto& c : cases) {
        // Saves of the case before must go: slot 15 with time 5 would lose to a leftover slot with
        // time 300.
        for (const auto& entry : fs::directory_iterator(game.Path()))
            if (entry.path().extension() == ".zsd") fs::remove(entry.path());
        for (const auto& [slot, time] : c.saves) WriteSlot(slot, HeaderFile(ChunkList().Double(1, time)));
        scene->Reset();
        Open(TZavSaveFileScene::kLoad);
        EXPECT_EQ(scene->SelectedSlot, c.selected) << c.selected;
        EXPECT_EQ(scene->TopSlot, c.top) << c.selected;
    }
}

TEST_F(SaveScreen, TheCursorMovesASlotAPressNeverWrapsAndTheListScrollsOverEightFrames) {
    Open(TZavSaveFileScene::kSave);
    // At either end of the list a press towards the edge moves nothing and makes no sound.
    Press(ibUp);
    EXPECT_EQ(scene->SelectedSlot, 1);
    EXPECT_EQ(Sounds(), Strings{});
    Press(ibDown);
    Press(ibDown);
    EXPECT_EQ(scene->SelectedSlot, 3);
    EXPECT_EQ(scene->TopSlot, 1);
    EXPECT_FALSE(scene->Slot(1).CursorVisible);
    EXPECT_TRUE(scene->Slot(3).CursorActive);

    // The fourth visible row scrolls by a slot: 64 pixels, 8 a frame, no key read.
    Press(ibDown);
    EXPECT_EQ(scene->SelectedSlot, 4);
    EXPECT_EQ(scene->TopSlot, 2);
    // Cursor and top row change at once; only the drawing lags behind. The offset starts at a full
    // row and runs to 0, negative when the list moves down and positive when it moves up.
    EXPECT_EQ(scene->SlotScroll, -64);
    Paint();
    // Slot 4 is now the third row, which rests at 168, and is drawn one row height lower until the
    // scroll runs out.
    EXPECT_EQ(scene->Slot(4).WindowY, 168 + 64);
    // Seven updates bring the offset from -64 to -8. The keys held meanwhile must neither move the
    // cursor nor save.
    for (int frame = 1; frame < 8; ++frame) {
        Press(ibDown | ibDecision);
        EXPECT_EQ(scene->SlotScroll, -64 + 8 * frame);
    }
    EXPECT_EQ(scene->SelectedSlot, 4);
    EXPECT_EQ(Sounds(), Strings(3, "Cursor"));
    // The eighth update ends the scroll and reads the keys again.
    Press(ibDown);
    EXPECT_EQ(scene->SelectedSlot, 5);
    EXPECT_EQ(scene->TopSlot, 3);
    Settle();
    Paint();
    EXPECT_EQ(scene->Slot(4).WindowY, 104);

    // Up past the top row scrolls the other way.
    while (scene->SelectedSlot < 15) {
        // Each press needs a settled list, since one made during a scroll would be dropped.
        Press(ibDown);
        Settle();
    }
    EXPECT_EQ(scene->TopSlot, 13);
    Sounds();
    Press(ibDown);
    EXPECT_EQ(scene->SelectedSlot, 15);
    EXPECT_EQ(Sounds(), Strings{});
    // From 15 the cursor passes 14 and 13 inside the visible rows, and the third press goes above
    // the top. Settling before the press, not after, leaves the last scroll at its full 64.
    for (int i = 0; i < 3; ++i) {
        Settle();
        Press(ibUp);
    }
    EXPECT_EQ(scene->SelectedSlot, 12);
    EXPECT_EQ(scene->TopSlot, 12);
    EXPECT_EQ(scene->SlotScroll, 64);
}

TEST_F(SaveScreen, SavingCountsTheSaveInTheFileAndReturnsToItsOpener) {
    for (const bool fromMenu : {false, true}) {
        // Each pass starts from 4 again, so both must read back 5.
        system->GameSaveCount = 4;
        system->SetVariable(1, 77);
        scene->Reset();
        Open(TZavSaveFileScene::kSave, fromMenu);
        // The second time the cursor starts on the slot saved the first time.
        if (!fromMenu) Press(ibDown);
        EXPECT_EQ(scene->SelectedSlot, 2);
        Press(ibDecision);
        EXPECT_EQ(Sounds(), fromMenu ? Strings{"Decision"} : (Strings{"Cursor", "Decision"}));
        EXPECT_EQ(system->SceneRequest, fromMenu ? snMenu : snField);
        EXPECT_EQ(scene->Started, 0);
        EXPECT_EQ(system->LastSaveSlot, 2);

        // The variable is changed after the save, so the 77 found below can only come from the
        // file.
        system->SetVariable(1, 0);
        ASSERT_TRUE(ZavgSaveData->LoadSlot(2));
        EXPECT_EQ(system->GameSaveCount, 5);
        EXPECT_EQ(system->LastSaveSlot, 2);
        EXPECT_EQ(system->GetVariable(1), 77);
        // Saving sent the request to the opener, so it is put back for the next pass.
        system->SceneRequest = snSaveFile;
    }
    // The next entry shows the new save.
    scene->Reset();
    Open(TZavSaveFileScene::kSave);
    EXPECT_GT(scene->Slot(2).SlotSaveTime, 0);
    EXPECT_EQ(scene->SelectedSlot, 2);
}

TEST_F(SaveScreen, ASaveThatCannotBeWrittenIsSaidNotCountedAndTheGameGoesOn) {
    // A folder in the slot's place: the new file cannot be renamed over it.
    fs::create_directories(game / "Save01.zsd" / "x");
    Open(TZavSaveFileScene::kSave);
    Press(ibDecision);
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(system->GameSaveCount, 0);
    EXPECT_EQ(system->LastSaveSlot, 1);
    const Strings& trace = session.Platform().TraceLines();
    EXPECT_NE(std::find(trace.begin(), trace.end(),
                        "warning Cannot write \"" + (game / "Save01.zsd").string() + "\": Is a directory"),
              trace.end());
    EXPECT_TRUE(fs::is_directory(game / "Save01.zsd" / "x"));
}

TEST_F(SaveScreen, LoadingReadsTheSlotAndResumesItsMusicInTheField) {
    system->SetVariable(1, 77);
    system->CurrentMusic.FileName = "Village";
    system->CurrentMusic.FadeIn = 2000;
    game.Write("Music/Village.mid", "MThd");
    ASSERT_TRUE(ZavgSaveData->SaveSlot(5));
    // The running game is wiped after saving, so the variable and the music checked below come
    // from slot 5.
    ZavgSaveData->ResetAll();
    system->SceneRequest = snSaveFile;

    Open(TZavSaveFileScene::kLoad);
    EXPECT_EQ(scene->SelectedSlot, 5);
    // The count starts after the opening, whose own fade would otherwise be included. The one
    // press then runs all 103 frames.
    const int start = session.Platform().Frame();
    Press(ibDecision);
    // The fade out, 48 frames, the music stops, 16 frames, then the field fades in.
    EXPECT_EQ(session.Platform().Frame() - start, 5 + 48 + 16 + 34);
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(system->GetVariable(1), 77);
    // The saved fade of 2000 is dropped, so the music resumes without fading in.
    EXPECT_EQ(system->CurrentMusic.FadeIn, 0);
    const Strings& trace = session.Platform().TraceLines();
    const auto played = std::find_if(trace.begin(), trace.end(), [](const std::string& line) {
        return line.find("CanzovoPlayMusic") != std::string::npos && line.find("Village.mid") != std::string::npos;
    });
    EXPECT_NE(played, trace.end());
}

TEST_F(SaveScreen, CancelGoesBackToTheOpener) {
    const struct {
        uint8_t mode;
        bool fromMenu;
        uint8_t scene;
    } cases[] = {
        {TZavSaveFileScene::kLoad, false, snTitle},
        {TZavSaveFileScene::kSave, false, snField},
        {TZavSaveFileScene::kSave, true, snMenu},
    };
    for (const auto& c : cases) {
        scene->Reset();
        // The case before left for another scene, so the request is set again.
        system->SceneRequest = snSaveFile;
        Open(c.mode, c.fromMenu);
        Press(ibCancel);
        EXPECT_EQ(system->SceneRequest, c.scene);
        EXPECT_EQ(Sounds(), Strings{"Cancel"});
        EXPECT_EQ(scene->SaveMode, c.mode);
    }
}

// ---------------------------------------------------------------- the title's continue

TEST_F(SaveScreen, TheTitleContinuesOnlyWithASlotThatHasASaveTime) {
    game.Write("Title/Title.png", FaceSet());
    DbSystem->TitleGraphicName = "Title";
    TZavTitleScene& title = *ZavTitleScene;
    WriteSlot(2, "garbage");
    WriteSlot(4, HeaderFile(ChunkList().String(11, "No time")));
    // Reset makes the next Update a first one, which looks through the slots anew. Slot 2 fails to
    // parse and slot 4 parses but has no field 1, so neither counts.
    const auto continues = [&] {
        title.Reset();
        system->SceneRequest = snTitle;
        title.Update();
        return title.HasSave != 0;
    };
    EXPECT_FALSE(continues());
    WriteSlot(9, HeaderFile(ChunkList().Double(1, 1.5)));
    EXPECT_TRUE(continues());

    // Continue opens the load screen.
    title.CommandWindow.SetIndex(1);
    // The key is set by hand because Press drives the save scene, and it is cleared afterwards
    // since the input object is shared.
    MultiInput->Pressed = ibDecision;
    title.Update();
    MultiInput->Pressed = 0;
    EXPECT_EQ(system->SceneRequest, snSaveFile);
    EXPECT_EQ(scene->SaveMode, TZavSaveFileScene::kLoad);
}
