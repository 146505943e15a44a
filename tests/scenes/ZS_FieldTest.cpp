// The field scene: the draw order of characters, the map drawn in its layers,
// teleports, the inn, the battle start, the debug key and a new game.

#include "ZS_Field.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../tools/sample/SampleAudio.h"
#include "../../tools/sample/SampleWorldArt.h"
#include "Canzovo.h"
#include "DataBaseObj.h"
#include "Exception.h"
#include "GR_System.h"
#include "GameContext.h"
#include "GameDataUnit.h"
#include "GoldenBoard.h"
#include "Headless.h"
#include "OrvaneDraw.h"
#include "OrvanePng.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "SystemSkin.h"
#include "TestSupport.h"
#include "ZD_ChipSet.h"
#include "ZD_Ground.h"
#include "ZD_Map.h"
#include "ZD_Player.h"
#include "ZD_Status.h"
#include "ZD_MapTree.h"
#include "ZD_System.h"
#include "ZGD_Map.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Scripter.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"

using namespace testing_support;

namespace {

// Encodes in memory, so the sample art can be written into the temporary game folder as ordinary
// picture files.
std::string Png(const TBitmap& picture) {
    std::string bytes;
    WritePng(picture, bytes);
    return bytes;
}

// Tile ids of the sample chipset.
constexpr uint16_t kForest = 5000, kWall = 5001, kGrass = 5002, kWater = 0;
// These two are entries 1 and 4 of UpperPassage, which the fixture marks pfAbove so that they draw
// over the characters.
constexpr uint16_t kTreeTop = 10001, kRoof = 10004;

// The headless back end with the sound library; a game folder with the sample
// chipset and charsets; the game context with a world of two maps; a screen
// board that presents.
class Field : public ::testing::Test {
protected:
    // The order matters: the sound library, the tables, the random seed and the game folder are in
    // place before the context is created, and the database entries are filled in after it, since
    // they belong to it. The script is handed to the headless session, which can play keys from
    // it.
    explicit Field(const std::string& script = "") : session(script) {
        LoadCanzovo(TALMOR_BUILD_DIR);
        BuildTrigTables();
        // A fixed seed keeps random choices the same from run to run, which the golden pictures
        // need.
        RandSeed = 1;
        GameFolder = game.Path().string() + "/";
        game.Write("ChipSet/World.png", Png(sample::SampleChipSet()));
        game.Write("CharSet/People.png", Png(sample::SamplePeopleCharSet()));
        game.Write("CharSet/Vehicles.png", Png(sample::SampleVehicleCharSet()));
        context.emplace();
        PaintSkin(SystemGraphic->Sheet);
        TZavDataBase::ResetTable(*DbChipSet, 1);
        TZavChipSetItem& chips = DbChipSet->ById(1);
        chips.GraphicName = "World";
        // Gives the water tile ground 2, which is made passable for the boat below.
        chips.Terrain[0] = 2;
        chips.LowerPassage[0] = 0;
        chips.LowerPassage[19] = 0;
        chips.UpperPassage[1] = pfAbove;
        chips.UpperPassage[4] = pfAbove;
        TZavDataBase::ResetTable(*DbGround, 2);
        DbGround->ById(2).BoatPassable = 1;
        TZavSystem& db = *DbSystem;
        db.BoatGraphicName = db.ShipGraphicName = db.AirshipGraphicName = "Vehicles";
        db.ShipGraphicIndex = 1;
        db.AirshipGraphicIndex = 2;
        for (int32_t id = 0; id <= 2; ++id) MapTree->GetOrCreate(id).Reset();
        draw->SetFrameRate(60);
        draw->SetMaxLag(20);
        draw->SetScreenMode(smWindow);
        draw->Initialize();
        // Logs the party's map and the board's brightness at each present, so a test can tell
        // which map a frame showed. The hook reads party, which is null until it is set just
        // below, so nothing may present in between.
        session.Platform().OnPresent = [this] {
            presentedMaps.push_back(party->MapId);
            brightness.push_back(draw->Board->Brightness);
        };
        party = ZavgParty;
        system = ZavgSystem;
    }
    // The context goes first, while the sound library is still loaded and the draw object and form
    // still exist; members are destroyed after this body has run.
    ~Field() override {
        context.reset();
        GameFolder.clear();
        UnloadCanzovo();
    }

    // A map of grass with walls around.
    static void Grass(TZavMap& map, int32_t width, int32_t height) {
        // Starts from a clean map, then sizes both layers before any tile is set. With 20 by 15
        // the walls are columns 0 and 19 and rows 0 and 14.
        map.Reset();
        map.ChipSetId = 1;
        map.Width = width;
        map.Height = height;
        map.LowerLayer.Resize(width, height);
        map.UpperLayer.Resize(width, height);
        map.UpperLayer.Fill();
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                map.LowerLayer.SetTile(x, y, x == 0 || y == 0 || x == width - 1 || y == height - 1 ? kWall : kGrass);
    }
    // Returns the page inside the map, so a caller can still add a trigger or a script. That has
    // to happen before Save, because the game reads the saved file and not this object.
    TZavEventPageItem& AddPerson(TZavMap& map, int32_t id, int32_t x, int32_t y, int32_t look,
                                 uint8_t priority) {
        TZavEventItem& event = map.Events.GetOrCreate(id);
        event.X = x;
        event.Y = y;
        TZavEventPageItem& page = event.Pages.ById(1);
        page.CharSetName = "People";
        page.CharSetIndex = look;
        page.Priority = priority;
        return page;
    }
    // The name comes from the map's id, so saving a second map with the same id replaces the
    // first.
    void Save(TZavMap& map) { map.SaveToFile((game.Path() / TZavBaseMapUnit::FileNameOf(map.Id)).string()); }
    // Puts the party on the map, shown with the guide's looks.
    void Enter(int32_t mapId, int32_t x, int32_t y) {
        // The map has to be saved before this. The vehicles take their looks from the system entry
        // again, because the fixture sets those names after the context was created.
        party->SetPosition(mapId, x, y);
        party->CharSetName = "People";
        party->CharSetIndex = 2;
        for (TZavgShip* vehicle : {ZavgBoat.operator TZavgShip*(), ZavgShip.operator TZavgShip*(),
                                   ZavgAirship.operator TZavgShip*()})
            vehicle->ApplyGraphic();
    }

    // Members are destroyed from the bottom up: draw goes before the form it was given, and the
    // session goes last.
    HeadlessSession session;
    TempDir game;
    // Optional so that the constructor and destructor bodies decide when the game state begins and
    // ends.
    std::optional<TZavGameContext> context;
    TForm form;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, &form};
    // Shortcuts into the context, valid until it is reset.
    TZavgParty* party = nullptr;
    TZavgSystem* system = nullptr;
    // One entry for each presented frame, at the same index as in brightness.
    std::vector<int32_t> presentedMaps;
    std::vector<int> brightness;
};

// ---------------------------------------------------------------- draw order

struct OrderCase {
    const char* name;
    uint8_t priorityA, priorityB;
    // Both rows come before both columns: "higher_row_first" with 2, 3, 9, 1 puts A at row 2,
    // column 9 and B at row 3, column 1.
    int32_t ya, yb, xa, xb;
    bool bIsParty;
    int expected; // the sign of CompareDrawOrder(A, B)
};

class FieldOrder : public Field, public ::testing::WithParamInterface<OrderCase> {};

// The boat stands for A, and the ship or the party for B, as the party rule depends on which
// object is compared and not on its position.
TEST_P(FieldOrder, CharactersSortByPriorityRowPartyLastThenColumn) {
    const OrderCase& c = GetParam();
    TZavgShip& a = *ZavgBoat;
    TZavgCharacter& b = c.bIsParty ? static_cast<TZavgCharacter&>(*party) : *ZavgShip;
    a.Priority = c.priorityA;
    b.Priority = c.priorityB;
    a.X = c.xa, a.Y = c.ya, b.X = c.xb, b.Y = c.yb;
    // Nobody is between two cells, so the rows and columns of the case alone place the characters.
    a.StepProgress = b.StepProgress = 0;
    const int order = TZavFieldScene::CompareDrawOrder(a, b);
    // Reduces the result to -1, 0 or 1, since the size of the number does not matter: -7 gives 0 -
    // 1 = -1.
    EXPECT_EQ((order > 0) - (order < 0), c.expected);
    // Swapping the arguments must flip the sign; a sort gives no dependable order otherwise.
    const int reverse = TZavFieldScene::CompareDrawOrder(b, a);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.expected);
}

// Where it can, a case sets the weaker keys against the deciding one. In the first, rows 9 and 2
// would put A later, yet priority 0 against 1 puts it first; in the party case, columns 9 and 1
// would do the same, but the party comes last in its row.
INSTANTIATE_TEST_SUITE_P(Cases, FieldOrder,
                         ::testing::ValuesIn(std::vector<OrderCase>{
                             {"lower_priority_first", 0, 1, 9, 2, 5, 5, false, -1},
                             {"higher_row_first", 1, 1, 2, 3, 9, 1, false, -1},
                             {"lower_row_later", 1, 1, 4, 3, 1, 9, false, 1},
                             {"party_after_an_equal_row", 1, 1, 3, 3, 9, 1, true, -1},
                             {"then_by_column", 1, 1, 3, 3, 2, 5, false, -1},
                             {"all_equal", 1, 1, 3, 3, 5, 5, false, 0},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- layers

TEST_F(Field, TheMapDrawsInLayersWithStarTilesOverTheCharacters) {
    TZavMap map(1);
        Grass(map, 20, 15);
    // A pond around (13, 4), where the boat is placed later.
    for (int32_t x = 12; x < 16; ++x)
        for (int32_t y = 2; y < 7; ++y) map.LowerLayer.SetTile(x, y, kWater);
    for (int32_t x = 2; x < 7; ++x) map.LowerLayer.SetTile(x, 10, kForest);
    // Tree tops over a row of people: drawn above them.
    for (int32_t x = 2; x < 7; ++x) map.UpperLayer.SetTile(x, 9, kTreeTop);
    AddPerson(map, 1, 3, 9, 0, 1);
    AddPerson(map, 2, 5, 9, 1, 1);
    // One standing lower covers one above it; a party-level person in the
    // same row is under the party.
    AddPerson(map, 3, 8, 6, 3, 1);
    AddPerson(map, 4, 8, 7, 4, 1);
    // One column to the right of the party at (10, 8) and in the same row.
    AddPerson(map, 5, 11, 8, 0, 1);
    // Below and above the party's layer, on the party's cell's neighbours.
    AddPerson(map, 6, 9, 11, 1, 0);
    AddPerson(map, 7, 10, 11, 2, 2);
    map.UpperLayer.SetTile(10, 11, kRoof);
    Save(map);
    // Vehicles are part of the running game and not of the map file, so the boat is placed after
    // the save.
    ZavgBoat->SetPosition(1, 13, 4);
    Enter(1, 10, 8);
    // Draw is called without Update, so nobody moves before the picture is taken.
    ZavFieldScene->Draw();
    EXPECT_TRUE(MatchesGolden(*draw->Board, "scenes", "field_layers"));
}

TEST_F(Field, TheFlyingAirshipRisesOverItsShadowAboveEveryLayer) {
    TZavMap map(1);
        Grass(map, 20, 15);
    // The tree tops and the person of priority 2 surround the airship's cell (4, 7), so the
    // picture would show either one covering it.
    for (int32_t x = 2; x < 7; ++x) map.UpperLayer.SetTile(x, 7, kTreeTop);
    AddPerson(map, 1, 4, 6, 0, 2);
    Save(map);
    ZavgAirship->SetPosition(1, 4, 7);
    Enter(1, 4, 7);
    TZavgShip& airship = *ZavgAirship;
    ASSERT_TRUE(party->BoardOrLeave());
    EXPECT_EQ(party->InVehicle, 1); // the party is not drawn, the airship is
    airship.AscentCounter = 0;        // up at its full height
    ZavFieldScene->Draw();
    EXPECT_TRUE(MatchesGolden(*draw->Board, "scenes", "field_airship_flying"));
}

TEST_F(Field, ASlightlyNegativeViewShiftsTheTilesRightInsteadOfATileLeft) {
    TZavMap map(1);
        Grass(map, 20, 15);
    Save(map);
    Enter(1, 9, 7);
    // Puts the view at the left edge, so the shake alone takes it to 0 - 3 = -3 pixels.
    ZavgMap->ViewX = 0;
    ZavgScreen->ShakeOffsetX = 3; // the view 3 pixels left of the map's edge
    ZavFieldScene->Draw();
    const uint16_t* row = draw->Board->RowPointer(100);
    // Columns 0..2 are left black; the wall starts at column 3.
    EXPECT_EQ(row[2], 0);
    EXPECT_NE(row[3], 0);
}

// ---------------------------------------------------------------- teleports

// A fade transition, out or in, presents this many frames.
constexpr size_t kFadeFrames = 35;

// Two saved maps with the party on the first and the screen fully lit, so a teleport plays its
// transitions unless a test darkens the board.
class FieldTeleport : public Field {
protected:
    FieldTeleport() {
        TZavMap first(1);
        Grass(first, 20, 15);
        Save(first);
        TZavMap second(2);
        Grass(second, 20, 15);
        AddPerson(second, 1, 5, 5, 0, 1);
        Save(second);
        Enter(1, 5, 5);
        draw->Board->Brightness = 100;
    }
};

TEST_F(FieldTeleport, TheErasePlaysOnTheOldMapAndTheShowOnTheNewOne) {
    system->SetTeleportEraseTransition(ttFade);
    system->SetTeleportShowTransition(ttFade);
    ZavFieldScene->SetTeleport(2, 3, 4);
    EXPECT_EQ(party->MapId, 1); // only noted
    ZavFieldScene->DoTeleport();
    EXPECT_EQ(party->MapId, 2);
    EXPECT_EQ(party->X, 3);
    EXPECT_EQ(ZavFieldScene->TeleportPending, 0);
    // Every frame of the erase shows the old map, every frame of the show the new.
    const auto firstNew = std::find(presentedMaps.begin(), presentedMaps.end(), 2);
    ASSERT_NE(firstNew, presentedMaps.end());
    // The index of the first frame on the new map equals the number of frames before it. With 35,
    // entry 34 is the last of the erase and has to be black.
    const size_t eraseFrames = static_cast<size_t>(firstNew - presentedMaps.begin());
    EXPECT_EQ(eraseFrames, kFadeFrames);
    EXPECT_EQ(presentedMaps.size(), 2 * kFadeFrames);
    EXPECT_EQ(brightness[eraseFrames - 1], 0);
    EXPECT_EQ(draw->Board->Brightness, 100);
}

TEST_F(FieldTeleport, EraseTwentyKeepsThePictureWhileThePartyMoves) {
    system->SetTeleportEraseTransition(20);
    system->SetTeleportShowTransition(ttFade);
    ZavFieldScene->SetTeleport(2, 3, 4);
    ZavFieldScene->DoTeleport();
    // No erase: the first frame presented already shows the new map, and the
    // show cross-fades from the picture kept on screen.
    ASSERT_FALSE(presentedMaps.empty());
    EXPECT_EQ(presentedMaps.front(), 2);
    // The total is a single transition's length, so no erase frames hide in front of the show.
    EXPECT_EQ(presentedMaps.size(), static_cast<size_t>(TZavScene::kTransitionFrames));
}

TEST_F(FieldTeleport, OnABlackScreenThePartyMovesWithoutAnyTransition) {
    // Nothing is visible to fade, so the move happens without presenting a frame.
    draw->Board->Brightness = 0;
    ZavFieldScene->SetTeleport(2, 3, 4);
    ZavFieldScene->DoTeleport();
    EXPECT_EQ(party->MapId, 2);
    EXPECT_TRUE(presentedMaps.empty());
}

TEST_F(FieldTeleport, ATeleportWaitsWhileThePartyStepsOffAVehicle) {
    party->Leaving = 1;
    ZavFieldScene->SetTeleport(2, 3, 4);
    ZavFieldScene->DoTeleport();
    EXPECT_EQ(party->MapId, 1);
    EXPECT_EQ(ZavFieldScene->TeleportPending, 1);
    party->Leaving = 0;
    // No second SetTeleport is needed: the waiting request still holds its target and is carried
    // out once the party has stepped off.
    ZavFieldScene->DoTeleport();
    EXPECT_EQ(party->MapId, 2);
}

TEST_F(FieldTeleport, AMapThatSendsThePartyOnAtOnceDoesNotHoldTheGameInTheTeleport) {
    // It has id 2, so saving it replaces the second map the fixture wrote.
    TZavMap third(2);
    Grass(third, 20, 15);
    TZavEventPageItem& sender = AddPerson(third, 1, 5, 5, 0, 1);
    sender.Trigger = 4; // parallel: teleports back onto this map as soon as it runs
    TZavEventScriptLine teleport;
    teleport.Code = ecTeleport;
    teleport.SetParamCount(3);
    // The target is map 2 again, cell (3, 3), so each arrival asks for the next teleport.
    teleport.SetParam(0, 2);
    teleport.SetParam(1, 3);
    teleport.SetParam(2, 3);
    TZavEventScriptList script;
    script.Add(teleport);
    script.Add(TZavEventScriptLine{});
    sender.SetScript(script);
    Save(third);
    draw->Board->Brightness = 0;
    ZavFieldScene->SetTeleport(2, 3, 4);
    // Repeating until no request is left would not return here, as the event makes a new one on
    // every arrival. The call has to end with one still pending.
    ZavFieldScene->DoTeleport();
    EXPECT_EQ(party->MapId, 2);
    EXPECT_EQ(ZavFieldScene->TeleportPending, 1); // left for the next frame
}

TEST_F(FieldTeleport, ATeleportToTheSameMapKeepsThePicturesAndTheFlash) {
    draw->Board->Brightness = 0;
    ZavgScreen->SetFlash(31, 0, 0, 20, 30);
    ZavFieldScene->SetTeleport(1, 8, 8);
    ZavFieldScene->DoTeleport();
    // The full 30 frames remain: staying on the map neither clears the flash nor uses up its time.
    // Moving to map 2 below does clear it.
    EXPECT_EQ(ZavgScreen->FlashFrames, 30);
    ZavFieldScene->SetTeleport(2, 3, 3);
    ZavFieldScene->DoTeleport();
    EXPECT_EQ(ZavgScreen->FlashFrames, 0);
}

// ---------------------------------------------------------------- the inn

class FieldInn : public Field {
protected:
    // An inn tune of this many bars at 120 beats a minute (2 seconds a bar).
    static std::string Tune(int bars) {
        // A bar is four beats of half a second, which gives the two seconds.
        sample::audio::Song song(120);
        song.Channel(0, 11, 100, 64, 0);
        for (int bar = 0; bar < bars; ++bar)
            song.Note(0, static_cast<uint32_t>(bar) * sample::audio::kBar, sample::audio::kBar - 10, 72, 90);
        // The length is passed as whole bars because the last note stops 10 ticks before its bar
        // ends.
        return song.Bytes(static_cast<uint32_t>(bars) * sample::audio::kBar);
    }
    // Village is set as the current music, so the inn has a tune to return to; its start in the
    // trace marks the end of the rest.
    void InnTune(int bars) {
        game.Write("Music/Lullaby.mid", Tune(bars));
        game.Write("Music/Village.mid", Tune(1));
        TZavMusic inn;
        inn.FileName = "Lullaby";
        system->SetInnMusic(inn);
        TZavMap map(1);
        Grass(map, 20, 15);
        Save(map);
        Enter(1, 5, 5);
        system->CurrentMusic.FileName = "Village";
        draw->Board->Brightness = 100;
    }
    // Frames from the inn music's start to the village music's return.
    int RestFrames() {
        // Stays -1 until the inn tune is found, so a start of the village tune before that is not
        // taken for its return.
        int started = -1;
        ZavFieldScene->Inn();
        for (const std::string& line : session.Platform().TraceLines()) {
            // The number after the first six characters of a trace line is its frame. If either
            // tune is missing the result is -1, which fails the tests' expectations.
            if (line.find("CanzovoPlayMusic") != std::string::npos && line.find("Lullaby.mid") != std::string::npos)
                started = std::stoi(line.substr(6));
            if (started >= 0 && line.find("CanzovoPlayMusic") != std::string::npos && line.find("Village.mid") != std::string::npos)
                return std::stoi(line.substr(6)) - started;
        }
        return -1;
    }
};

TEST_F(FieldInn, TheRestLastsUntilTheInnTunePlayedOnce) {
    InnTune(2); // 4 seconds: 240 frames
    const int frames = RestFrames();
    // 2 bars of 2 seconds at 60 frames a second are 240 frames; up to two more are allowed for
    // noticing the end.
    EXPECT_GE(frames, 240);
    EXPECT_LE(frames, 242);
    EXPECT_EQ(draw->Board->Brightness, 100);
}

TEST_F(FieldInn, TheRestWaitsTenSecondsAtMost) {
    // The whole tune would take 960 frames, but the rest is cut at 10 * 60 = 600.
    InnTune(8); // 16 seconds
    EXPECT_EQ(RestFrames(), 600);
}

// ---------------------------------------------------------------- the party's members

class FieldMembers : public Field {
protected:
    FieldMembers() {
        DbStatus->GetOrCreate(1).Name = "Dead";
        // Curve 0 is 50 at level 1, the HP the inn test expects after a rest.
        for (int32_t id = 1; id <= 2; ++id) DbPlayer->GetOrCreate(id).SetCurve(0, 1, 50);
        // Emptied before the resets, so each test starts without members and adds its own.
        DbSystem->PartyCount = 0;
        ZavgPlayer->Reset();
        ZavgPartyInfo->Reset();
        TZavMap map(1);
        Grass(map, 20, 15);
        Save(map);
        Enter(1, 5, 5);
    }
    // The result is dereferenced unchecked, so the index must belong to a member already added.
    TZavgPlayerItem& Member(int32_t index) { return *ZavgPartyInfo->Member(index); }
};

TEST_F(FieldMembers, TheGameIsOverOnlyWhenThePartyHasMembersAndNoneLives) {
    // With no members it is also true that none lives, so an empty party has to be excluded on its
    // own.
    ZavFieldScene->AllDeadCheck(); // nobody in the party
    EXPECT_EQ(system->SceneRequest, snField);
    for (int32_t id = 1; id <= 2; ++id) ZavgPartyInfo->AddMember(id);
    Member(0).HP = 0;
    // A single HP in one member is enough to keep the game going.
    Member(1).HP = 1;
    ZavFieldScene->AllDeadCheck();
    EXPECT_EQ(system->SceneRequest, snField);
    Member(1).HP = 0;
    ZavFieldScene->AllDeadCheck();
    EXPECT_EQ(system->SceneRequest, snGameOver);
    EXPECT_EQ(draw->Board->Brightness, 0);
}

TEST_F(FieldMembers, TheInnRestoresEveryMember) {
    game.Write("Music/Lullaby.mid", "");
    for (int32_t id = 1; id <= 2; ++id) ZavgPartyInfo->AddMember(id);
    Member(0).HP = 7;
    // A member at 0 HP has to come back to full as well as a wounded one.
    Member(1).HP = 0;
    ZavFieldScene->Inn();
    EXPECT_EQ(Member(0).HP, 50);
    EXPECT_EQ(Member(1).HP, 50);
}

// Whether the 40 by 16 box at (X, Y) of the board differs between two drawings.
bool BoxDiffers(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, int x, int y) {
    // There is no bounds check, so the box must lie inside the 320 by 240 board. The lowest one
    // used, at (4, 220), ends at row 235 and column 43.
    for (int row = y; row < y + 16; ++row)
        for (int column = x; column < x + 40; ++column)
            if (a[static_cast<size_t>(row * 320 + column)] != b[static_cast<size_t>(row * 320 + column)])
                return true;
    return false;
}

TEST_F(Field, ThePartyTimerGoesToTheBottomWhenMessagesShowAtTheTop) {
    TZavMap map(1);
    Grass(map, 20, 15);
    Save(map);
    Enter(1, 9, 7);
    const auto drawn = [this] {
        ZavFieldScene->Draw();
        const uint16_t* first = draw->Board->RowPointer(0);
        // Copies the pixels because the next Draw paints over the same board; the range relies on
        // the rows following each other in memory.
        return std::vector<uint16_t>(first, first + 320 * 240);
    };
    // The picture without the timer, against which both positions are compared.
    const std::vector<uint16_t> plain = drawn();
    ZavgPartyInfo->PartyTimer.Frames = 3599;
    ZavgPartyInfo->PartyTimer.Visible = 1;
    ZavMessageWindow->MessagePosition = 2;
    const std::vector<uint16_t> top = drawn();
    // Both boxes are checked each time: the timer must appear at one place and be absent from the
    // other.
    EXPECT_TRUE(BoxDiffers(plain, top, 4, 4));
    EXPECT_FALSE(BoxDiffers(plain, top, 4, 220));
    ZavMessageWindow->MessagePosition = 0;
    const std::vector<uint16_t> bottom = drawn();
    EXPECT_FALSE(BoxDiffers(plain, bottom, 4, 4));
    EXPECT_TRUE(BoxDiffers(plain, bottom, 4, 220));
}

// ---------------------------------------------------------------- battles and the debug key

TEST_F(Field, ABattleStartsWithTheBattleMusicAndTheEraseThenTheBattleScene) {
    TZavMap map(1);
        Grass(map, 20, 15);
    Save(map);
    Enter(1, 5, 5);
    system->CurrentMusic.FileName = "Village";
    system->FaceSettings.FileName = "Faces";
    draw->Board->Brightness = 100;
    ZavFieldScene->BattleStart();
    EXPECT_EQ(system->SceneRequest, snBattle);
    EXPECT_EQ(system->MusicBeforeBattle.FileName, "Village");
    EXPECT_TRUE(system->FaceSettings.FileName.empty());
    EXPECT_EQ(ZavBattleScene->StartedOnBlackScreen, 0);
    EXPECT_EQ(draw->Board->Brightness, 0);
    // From a black screen the battle knows it.
    system->SceneRequest = snField;
    // The first start left the board at brightness 0, so this call begins on a black screen
    // without further setup.
    ZavFieldScene->BattleStart();
    EXPECT_EQ(ZavBattleScene->StartedOnBlackScreen, 1);
}

class FieldDebugKey : public Field {
protected:
    // The key press is part of the session's script, so it arrives while frames run and not at a
    // call in the test.
    FieldDebugKey() : Field("key 1 F9 down\n") {
        TZavMap map(1);
        Grass(map, 20, 15);
        Save(map);
        Enter(1, 5, 5);
    }
};

TEST_F(FieldDebugKey, F9OpensTheDebugSceneOnlyInTestPlay) {
    IsTestPlay = 0;
    draw->Board->Brightness = 0;
    ZavFieldScene->Update(); // fades in, meanwhile F9 goes down
    // F9 is down here but test play is off, so the request has to stay on the field. The same key
    // then works once the flag is set.
    ZavFieldScene->Update();
    EXPECT_EQ(system->SceneRequest, snField);
    IsTestPlay = 1;
    ZavFieldScene->Update();
    // The flag is global, so it is put back before the test ends to keep it from reaching other
    // tests.
    IsTestPlay = 0;
    EXPECT_EQ(system->SceneRequest, snDebug);
}

// ---------------------------------------------------------------- a new game

TEST_F(Field, ANewGameStartsOnTheMapTreesStartPosition) {
    TZavMap map(2);
        Grass(map, 20, 15);
    Save(map);
    // A reference into the map tree, so clearing the party's map further down affects the second
    // NewGame.
    TZavMapStartPosition& start = MapTree->StartPosition;
    start.PartyMapId = 2;
    start.PartyX = 6;
    start.PartyY = 7;
    start.BoatMapId = 2;
    start.BoatX = 3;
    start.BoatY = 4;
    draw->Board->Brightness = 0;
    ZavgSaveData->NewGame();
    EXPECT_EQ(party->MapId, 2);
    EXPECT_EQ(party->X, 6);
    EXPECT_EQ(party->Y, 7);
    EXPECT_EQ(CurrentMap->Id, 2);
    EXPECT_EQ(ZavgBoat->X, 3);
    EXPECT_TRUE(presentedMaps.empty()); // no transition on the black screen
    // Map 0 stands for no start position, and a new game then has to be refused.
    start.PartyMapId = 0;
    // Written out instead of EXPECT_THROW, which checks the type but not the message.
    try {
        ZavgSaveData->NewGame();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Create Start Party Position");
    }
}

} // namespace
