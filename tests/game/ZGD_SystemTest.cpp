/*
 * Checks the game state that a save carries: switches, variables, overrides of the database's
 * musics, sounds, transitions and system graphic, the message face, and the chunks all of it is
 * stored in. The tests change a system object, then look at its getters, at the global skin, at
 * the recorded sound library calls or at the bytes it saves. An override equal to the database's
 * value counts as unset, and much of the code turns on that rule. Building, resetting or loading a
 * system object also loads the skin and reserves sounds, so database and files must be ready
 * before, and those calls are read away first.
 */
#include "ZGD_System.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Bytes.h"
#include "Canzovo.h"
#include "DataBaseObj.h"
#include "Headless.h"
#include "OrvaneDraw.h"
#include "OrvanePng.h"
#include "RuntimeData.h"
#include "SaveData.h"
#include "TestSupport.h"
#include "ZD_Switch.h"

using namespace testing_support;

namespace {

// An 8-bit image whose pixel at (x, y) is Pixel(x, y); palette entry i is (i, 0, 0).
template <class F> std::string Png(int width, int height, F pixel) {
    TBitmap image;
    image.SetSize(width, height, 8);
    image.Palette.resize(256);
    for (int i = 0; i < 256; ++i)
        image.Palette[i] = {static_cast<uint8_t>(i), 0, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] = static_cast<uint8_t>(pixel(x, y));
    std::string png;
    WritePng(image, png);
    return png;
}

// One index fills the whole sheet, so a single pixel tells which skin is loaded.
std::string Skin(uint8_t index) {
    return Png(160, 80, [index](int, int) { return index; });
}

Bytes Saved(TZavgSystem& system) {
    TByteWriter writer;
    system.SaveToStream(writer);
    return writer.Bytes();
}

// Besides loading, checks that the reader was used up, so a load that stops early fails in the
// calling test.
void Load(TZavgSystem& system, const Bytes& bytes) {
    TByteReader reader(bytes);
    system.LoadFromStream(reader);
    EXPECT_EQ(reader.Remaining(), 0u);
}

// The body of the chunk with this id in a stored chunk list, read apart from
// the program's own reader.
Bytes ChunkBody(const Bytes& list, int32_t id) {
    size_t p = 0;
    // Numbers are stored in groups of seven bits, highest group first, and a set top bit means
    // another byte follows. 1000 is 87 68: the first byte gives 7, then 7 * 128 + 104 = 1000.
    const auto compact = [&] {
        uint32_t value = 0;
        uint8_t b;
        do {
            // at throws when the list ends inside a number, so a cut-off list cannot be read past
            // its end.
            b = list.at(p++);
            value = value << 7 | (b & 0x7F);
        } while (b & 0x80);
        return value;
    };
    while (p < list.size()) {
        const uint32_t chunk = compact();
        // An id of 0 ends the list, so nothing after it is looked at.
        if (chunk == 0) break;
        const uint32_t length = compact();
        if (chunk == static_cast<uint32_t>(id))
            return Bytes(list.begin() + static_cast<ptrdiff_t>(p),
                         list.begin() + static_cast<ptrdiff_t>(p + length));
        // Bodies of other chunks are skipped by their length without being read. For a nested
        // record the body is itself a list and can be passed to this function again.
        p += length;
    }
    ADD_FAILURE() << "no chunk " << id;
    // The failure is recorded but the test goes on, with an empty body.
    return {};
}

// Records cannot be copied, so these are made on the heap.
std::unique_ptr<TZavMusic> Music(const std::string& name, int32_t fadeIn, int32_t volume,
                                 int32_t tempo, int32_t balance) {
    auto music = std::make_unique<TZavMusic>();
    music->FileName = name;
    music->FadeIn = fadeIn;
    music->Volume = volume;
    music->Tempo = tempo;
    music->Balance = balance;
    return music;
}

// The default numbers are those a stored record leaves out, so Sound("Beep") is written with its
// name alone.
std::unique_ptr<TZavSound> Sound(const std::string& name, int32_t volume = 100, int32_t tempo = 100,
                                 int32_t balance = 50) {
    auto sound = std::make_unique<TZavSound>();
    sound->FileName = name;
    sound->Volume = volume;
    sound->Tempo = tempo;
    sound->Balance = balance;
    return sound;
}

// A game folder with two skins and a database whose system graphic is "Skin",
// on the headless back end with the sound library loaded.
class SystemState : public ::testing::Test {
protected:
    // All this must stand before a test builds a TZavgSystem, whose constructor loads the skin and
    // reserves the four interface sounds. The sound files hold just a few letters, because the
    // tests look at the paths handed over and not at the content.
    SystemState() {
        LoadCanzovo(TALMOR_BUILD_DIR);
        GameFolder = game.Path().string() + "/";
        game.Write("System/Skin.png", Skin(1));
        game.Write("System/Other.png", Skin(2));
        for (const char* sound : {"Cursor", "Decide", "Cancel", "Buzz", "Chime"})
            game.Write(std::string("Sound/") + sound + ".wav", "RIFF");
        game.Write("Music/Town.mid", "MThd");
        db.SystemGraphicName = "Skin";
        db.CursorSound.FileName = "Cursor";
        db.DecisionSound.FileName = "Decide";
        db.CancelSound.FileName = "Cancel";
        db.BuzzerSound.FileName = "Buzz";
    }
    // Runs before the members are destroyed, so the library is unloaded while the session is still
    // there.
    ~SystemState() override {
        GameFolder.clear();
        UnloadCanzovo();
    }
    // The path the resource search gives for a file of the game folder.
    std::string PathOf(const std::string& relative) const {
        return std::filesystem::canonical(game.Path() / relative).string();
    }
    // The sound library calls since the last look, without their frame numbers.
    std::vector<std::string> SoundCalls() {
        std::vector<std::string> calls;
        const auto& lines = session.Platform().TraceLines();
        // seen_ is an index into the whole trace, other lines included, so each line is looked at
        // once.
        for (; seen_ < lines.size(); ++seen_)
            if (lines[seen_].rfind("sound ", 0) == 0)
                calls.push_back(lines[seen_].substr(lines[seen_].find(' ', 6) + 1));
        return calls;
    }
    // Reads through the global graphic, so a system object must have loaded one before.
    static uint8_t SkinPixel() { return SystemGraphic->Sheet.RowPointer(0)[0]; }

    HeadlessSession session;
    TempDir game;
    // Must stay above db, which is bound through the global pointer when its turn comes in the
    // order of declaration.
    TZavDataBase database;
    TZavSystem& db = *DbSystem;

private:
    size_t seen_ = 0;
};

// ---------------------------------------------------------------- switches and variables

TEST_F(SystemState, SwitchesGrowWhenWrittenPastTheirCountAndReadOffOutsideIt) {
    TZavgSystem system;
    // Writing switch 5 of an empty array raises the count to 5 and leaves 1 to 4 off.
    system.SetSwitch(5, true);
    EXPECT_EQ(system.SwitchCount, 5);
    for (int32_t id = 1; id <= 4; ++id)
        EXPECT_EQ(system.GetSwitch(id), 0) << id;
    EXPECT_EQ(system.GetSwitch(5), 1);
    EXPECT_EQ(system.GetSwitch(6), 0);
    EXPECT_EQ(system.GetSwitch(0), 0);

    // Ids below 1 are dropped on writing, as they read off above; neither write changes the count.
    system.SetSwitch(0, true);
    system.SetSwitch(-3, true);
    EXPECT_EQ(system.SwitchCount, 5);
    system.SetSwitch(5, false);
    EXPECT_EQ(system.GetSwitch(5), 0);

    system.SetSwitch(2, true);
    // Shrinking to 1 discards switch 2, so growing back to 3 brings it in as off and not with its
    // old value.
    system.ResizeSwitches(1);
    system.ResizeSwitches(3);
    EXPECT_EQ(system.SwitchCount, 3);
    EXPECT_EQ(system.GetSwitch(2), 0);
}

TEST_F(SystemState, VariablesGrowWhenWrittenAndKeepTheValueAsGiven) {
    TZavgSystem system;
    system.SetVariable(3, -1234567890);
    EXPECT_EQ(system.VariableCount, 3);
    EXPECT_EQ(system.GetVariable(3), -1234567890);
    EXPECT_EQ(system.GetVariable(1), 0);
    EXPECT_EQ(system.GetVariable(4), 0);
    system.SetVariable(0, 5);
    system.SetVariable(-3, 5);
    EXPECT_EQ(system.VariableCount, 3);
    // Each variable takes four bytes, lowest first. -1234567890 is B669FD2E in hexadecimal and
    // ends as 2E FD 69 B6, after eight zero bytes for variables 1 and 2.
    EXPECT_BYTES(ChunkBody(Saved(system), 34), "00 00 00 00 00 00 00 00 2E FD 69 B6");

    system.ResizeVariables(1);
    system.ResizeVariables(3);
    EXPECT_EQ(system.GetVariable(3), 0);
}

TEST_F(SystemState, ScriptIdsPastTheLimitAreIgnoredAndTheDatabaseRaisesTheLimit) {
    constexpr int32_t kLimit = TZavgSystem::kMinIdLimit;
    TZavgSystem system;
    // A write past the limit is dropped whole: it does not grow the array up to the limit either.
    // INT_MAX stands for a wild id from a script.
    system.SetSwitch(kLimit + 1, true);
    system.SetVariable(kLimit + 1, 1);
    system.SetSwitch(INT_MAX, true);
    EXPECT_EQ(system.SwitchCount, 0);
    EXPECT_EQ(system.VariableCount, 0);
    // Resizing differs from writing: a count that is too large is cut to the limit instead of
    // being ignored.
    system.ResizeSwitches(INT_MAX);
    EXPECT_EQ(system.SwitchCount, kLimit);
    system.SetVariable(kLimit, 1);
    EXPECT_EQ(system.GetVariable(kLimit), 1);

    // A database table longer than the minimum moves the limit up, so the id refused in kind above
    // is now accepted.
    TZavDataBase::ResetTable(*DbSwitch, kLimit + 2);
    system.SetSwitch(kLimit + 2, true);
    EXPECT_EQ(system.SwitchCount, kLimit + 2);
    EXPECT_EQ(system.GetSwitch(kLimit + 2), 1);
}

TEST_F(SystemState, ASaveWhoseBlocksDisagreeWithTheirCountsIsReadSafelyAndSavedBackAsItWas) {
    TZavgSystem system;
    // The counts say ten switches and three variables, but the blocks hold two bytes and six: one
    // whole variable and half of the second.
    const Bytes stored =
        ChunkList().Int(31, 10).Raw(32, Hex("01 01")).Int(33, 3).Raw(34, Hex("07 00 00 00 01 02"));
    Load(system, stored);
    EXPECT_EQ(system.GetSwitch(2), 1);
    EXPECT_EQ(system.GetSwitch(5), 0);
    EXPECT_EQ(system.GetVariable(1), 7);
    EXPECT_EQ(system.GetVariable(2), 0); // only two of its four bytes are there
    // Loading and reading do not fill the blocks up, so they go back out as short as they came.
    const Bytes saved = Saved(system);
    EXPECT_BYTES(ChunkBody(saved, 32), "01 01");
    EXPECT_BYTES(ChunkBody(saved, 34), "07 00 00 00 01 02");

    // A write fills the block just as far as it needs. Switch 5 makes it five bytes although the
    // count stays 10, and variable 2 replaces its two stray bytes with a full 09 00 00 00.
    system.SetSwitch(5, true);
    system.SetVariable(2, 9);
    EXPECT_EQ(system.SwitchCount, 10);
    EXPECT_BYTES(ChunkBody(Saved(system), 32), "01 01 00 00 01");
    EXPECT_BYTES(ChunkBody(Saved(system), 34), "07 00 00 00 09 00 00 00");

    // Bytes past the count do not come back when the array grows over them.
    Load(system, ChunkList().Int(31, 2).Raw(32, Hex("01 01 01 01")));
    // The stored block had four bytes set but a count of 2, so switch 3 must come in as 0 and not
    // as the leftover 1.
    system.ResizeSwitches(4);
    EXPECT_EQ(system.GetSwitch(2), 1);
    EXPECT_EQ(system.GetSwitch(3), 0);
}

// ---------------------------------------------------------------- overrides

struct MusicCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    const TZavMusic& (TZavgSystem::*get)() const;
    void (TZavgSystem::*set)(const TZavMusic&);
    // Points to a field, not to an object: joined with db it gives the record the getter falls
    // back to.
    TZavMusic TZavSystem::*database;
    int32_t chunk;
};

class MusicOverrideTest : public SystemState, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MusicOverrideTest, UnsetFallsBackToTheDatabaseAndTheDatabasesOwnValueUnsets) {
    const MusicCase& c = GetParam();
    TZavMusic& fromDb = db.*c.database;
    // The database is changed before the system is built, and the system is never told: the getter
    // goes to the database record itself.
    fromDb.Assign(*Music("Theme", 0, 100, 100, 50));
    TZavgSystem system;
    // Comparing addresses tells an unset override from a copy that merely holds equal values.
    EXPECT_EQ(&(system.*c.get)(), &fromDb);

    // Each field differs from the database's, so a field the setter failed to copy would show in
    // Equal.
    const auto other = Music("Other", 300, 90, 110, 40);
    (system.*c.set)(*other);
    EXPECT_TRUE((system.*c.get)().Equal(*other));
    EXPECT_NE(&(system.*c.get)(), other.get()); // a copy
    EXPECT_EQ(fromDb.FileName, "Theme");

    (system.*c.set)(*Music("Theme", 0, 100, 100, 50));
    EXPECT_EQ(&(system.*c.get)(), &fromDb);
    // Unsetting empties the name alone; the rest stays as the override left it.
    EXPECT_BYTES(ChunkBody(Saved(system), c.chunk),
                 ChunkList().String(1, "").Int(2, 300).Int(3, 90).Int(4, 110).Int(5, 40));
}

// The ids jump from 74 to 79 because 75 to 78 hold musics of the state itself, which have no
// database value to fall back to. 71 is the title music, tested apart because an override of it
// comes from a save.
INSTANTIATE_TEST_SUITE_P(
    Musics, MusicOverrideTest,
    ::testing::Values(MusicCase{"Battle", &TZavgSystem::BattleMusic, &TZavgSystem::SetBattleMusic,
                                &TZavSystem::BattleMusic, 72},
                      MusicCase{"Victory", &TZavgSystem::VictoryMusic,
                                &TZavgSystem::SetVictoryMusic, &TZavSystem::VictoryMusic, 73},
                      MusicCase{"Inn", &TZavgSystem::InnMusic, &TZavgSystem::SetInnMusic,
                                &TZavSystem::InnMusic, 74},
                      MusicCase{"Boat", &TZavgSystem::BoatMusic, &TZavgSystem::SetBoatMusic,
                                &TZavSystem::BoatMusic, 79},
                      MusicCase{"Ship", &TZavgSystem::ShipMusic, &TZavgSystem::SetShipMusic,
                                &TZavSystem::ShipMusic, 80},
                      MusicCase{"Airship", &TZavgSystem::AirshipMusic,
                                &TZavgSystem::SetAirshipMusic, &TZavSystem::AirshipMusic, 81},
                      MusicCase{"GameOver", &TZavgSystem::GameOverMusic,
                                &TZavgSystem::SetGameOverMusic, &TZavSystem::GameOverMusic, 82}),
    [](const auto& info) { return info.param.name; });

struct SoundCase {
    const char* name;
    const TZavSound& (TZavgSystem::*get)() const;
    void (TZavgSystem::*set)(const TZavSound&);
    TZavSound TZavSystem::*database;
    // The id of the record in the save; the name is chunk 1 inside it.
    int32_t chunk;
};

class SoundOverrideTest : public SystemState, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundOverrideTest, UnsetFallsBackToTheDatabaseAndTheDatabasesOwnValueUnsets) {
    const SoundCase& c = GetParam();
    TZavSound& fromDb = db.*c.database;
    fromDb.Assign(*Sound("Beep"));
    TZavgSystem system;
    EXPECT_EQ(&(system.*c.get)(), &fromDb);

    const auto other = Sound("Other", 70, 120, 20);
    (system.*c.set)(*other);
    EXPECT_TRUE((system.*c.get)().Equal(*other));
    // Sound records have no chunk 2, which in a music record is the fade-in; volume, tempo and
    // balance keep 3, 4 and 5.
    EXPECT_BYTES(ChunkBody(Saved(system), c.chunk),
                 ChunkList().String(1, "Other").Int(3, 70).Int(4, 120).Int(5, 20));

    // Equal means every field: another volume is an override of its own.
    (system.*c.set)(*Sound("Beep", 99));
    EXPECT_EQ((system.*c.get)().Volume, 99);
    (system.*c.set)(*Sound("Beep"));
    EXPECT_EQ(&(system.*c.get)(), &fromDb);
    // The outer call takes the name out of the record that the inner call finds. An empty name is
    // what marks the override as unset.
    EXPECT_BYTES(ChunkBody(ChunkBody(Saved(system), c.chunk), 1), "");
}

// Builds getter, setter and database field from one word, so the three must share it: Cursor gives
// CursorSound, SetCursorSound and the database's CursorSound.
#define SOUND_CASE(Name, chunk)                                                                    \
    SoundCase {                                                                                    \
#Name, &TZavgSystem::Name##Sound, &TZavgSystem::Set##Name##Sound,                          \
            &TZavSystem::Name##Sound, chunk                                                        \
    }

INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundOverrideTest,
    ::testing::Values(SOUND_CASE(Cursor, 91), SOUND_CASE(Decision, 92), SOUND_CASE(Cancel, 93),
                      SOUND_CASE(Buzzer, 94), SOUND_CASE(BattleStart, 95), SOUND_CASE(Escape, 96),
                      SOUND_CASE(EnemyAttack, 97), SOUND_CASE(EnemyDamaged, 98),
                      SOUND_CASE(HeroDamaged, 99), SOUND_CASE(Evasion, 100),
                      SOUND_CASE(EnemyDefeated, 101), SOUND_CASE(ItemUse, 102)),
    [](const auto& info) { return info.param.name; });

struct TransitionCase {
    const char* name;
    uint8_t (TZavgSystem::*get)() const;
    void (TZavgSystem::*set)(uint8_t);
    uint8_t TZavSystem::*database;
    // Place in TransitionSlot, and also the distance from chunk 111 at which the number is saved.
    int slot;
};

class TransitionOverrideTest : public SystemState,
                               public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(TransitionOverrideTest, TheDatabasesOwnNumberStores255) {
    const TransitionCase& c = GetParam();
    // 3 and 7 differ from each other and from 255, so each step shows which source the getter
    // used.
    db.*c.database = 3;
    TZavgSystem system;
    EXPECT_EQ((system.*c.get)(), 3);
    (system.*c.set)(7);
    EXPECT_EQ((system.*c.get)(), 7);
    EXPECT_EQ(system.TransitionSlot[c.slot], 7);
    (system.*c.set)(3);
    // Setting the number the database already has writes 255, the mark for unset, and the getter
    // then answers with the database's 3 again.
    EXPECT_EQ(system.TransitionSlot[c.slot], 255);
    EXPECT_EQ((system.*c.get)(), 3);
    // A single transition is a one-byte chunk, 111 for slot 0 up to 116 for slot 5, written even
    // when unset.
    EXPECT_BYTES(ChunkBody(Saved(system), 111 + c.slot), "FF");
}

// As with the sounds, one word has to fit getter, setter and database field. The slot is given by
// hand and must match the order in TransitionSlot.
#define TRANSITION_CASE(Name, slot)                                                                \
    TransitionCase {                                                                               \
#Name, &TZavgSystem::Name##Transition, &TZavgSystem::Set##Name##Transition,                \
            &TZavSystem::Name##Transition, slot                                                    \
    }

INSTANTIATE_TEST_SUITE_P(
    Transitions, TransitionOverrideTest,
    ::testing::Values(TRANSITION_CASE(TeleportErase, 0), TRANSITION_CASE(TeleportShow, 1),
                      TRANSITION_CASE(BattleStartErase, 2), TRANSITION_CASE(BattleStartShow, 3),
                      TRANSITION_CASE(BattleEndErase, 4), TRANSITION_CASE(BattleEndShow, 5)),
    [](const auto& info) { return info.param.name; });

TEST_F(SystemState, TheTitleMusicOverrideComesOnlyFromASave) {
    db.TitleMusic.FileName = "Opening";
    TZavgSystem system;
    EXPECT_EQ(&system.TitleMusic(), &db.TitleMusic);
    // Chunk 71 is a record holding a chunk list of its own, here with nothing but the name.
    Load(system, ChunkList().Record(71, ChunkList().String(1, "Prelude")));
    EXPECT_EQ(system.TitleMusic().FileName, "Prelude");
}

TEST_F(SystemState, AnEmptyOverrideNameReadsBackUnsetNotSilent) {
    TZavgSystem system;
    // The volume of 20 has no effect: with an empty name the getter hands out the database's
    // record, volume and all.
    Load(system, ChunkList().Record(72, ChunkList().String(1, "").Int(3, 20)));
    EXPECT_EQ(system.BattleMusicOverride.FileName, "");
    EXPECT_EQ(&system.BattleMusic(), &db.BattleMusic);
    // Musics of the state itself start silent.
    EXPECT_EQ(system.CurrentMusic.FileName, "(OFF)");
    EXPECT_EQ(system.MemorizedMusic.FileName, "(OFF)");
}

// ---------------------------------------------------------------- the system graphic

TEST_F(SystemState, TheSystemGraphicFollowsTheEffectiveNameStyleAndFont) {
    TZavgSystem system;
    // Building the system has to create the global graphic; the check stops the test before
    // SkinPixel would read through a null pointer.
    ASSERT_NE(SystemGraphic, nullptr);
    EXPECT_EQ(SkinPixel(), 1);
    EXPECT_EQ(SystemGraphic->GlyphFontName, "Quendra");

    // The setter loads the new skin at once. The three values are name, window style and font,
    // where font 0 gives "Quendra" and font 1 "Pimlor".
    system.SetSystemGraphic("Other", 1, 1);
    EXPECT_EQ(system.SystemGraphicName(), "Other");
    EXPECT_EQ(system.WindowBackgroundStyle(), 1);
    EXPECT_EQ(system.SystemFont(), 1);
    EXPECT_EQ(SkinPixel(), 2);
    EXPECT_EQ(SystemGraphic->WindowStyle, 1);
    EXPECT_EQ(SystemGraphic->GlyphFontName, "Pimlor");

    // The database's own three clear the override.
    system.SetSystemGraphic("Skin", 0, 0);
    EXPECT_EQ(system.SystemGraphicOverride.Name, "");
    EXPECT_EQ(SkinPixel(), 1);
    EXPECT_EQ(SystemGraphic->GlyphFontName, "Quendra");

    // Another style alone is an override, name and all.
    system.SetSystemGraphic("Skin", 1, 0);
    EXPECT_EQ(system.SystemGraphicOverride.Name, "Skin");
    EXPECT_EQ(SystemGraphic->WindowStyle, 1);
    EXPECT_EQ(ChunkBody(Saved(system), 21), Text("Skin"));

    // A name that differs from the database's is looked for right away, so a missing file shows up
    // in the setter and not later when drawing.
    EXPECT_THROW(system.SetSystemGraphic("Missing", 0, 0), Exception);
}

TEST_F(SystemState, StyleAndFontOfTheOverrideCountOnlyWithItsName) {
    db.WindowBackgroundStyle = 1;
    TZavgSystem system;
    // The save gives style 0 and font 1 but no name, so both are passed over and the database's
    // style 1 and font 0 hold.
    Load(system, ChunkList().Int(22, 0).Int(23, 1));
    EXPECT_EQ(system.WindowBackgroundStyle(), 1);
    EXPECT_EQ(system.SystemFont(), 0);
    EXPECT_EQ(SystemGraphic->WindowStyle, 1);

    // With a name the override counts as a whole. Its style is not in the save and is therefore 0,
    // not the database's 1.
    Load(system, ChunkList().String(21, "Other").Int(23, 1));
    EXPECT_EQ(system.WindowBackgroundStyle(), 0);
    EXPECT_EQ(SkinPixel(), 2);
    EXPECT_EQ(SystemGraphic->GlyphFontName, "Pimlor");
}

TEST_F(SystemState, AMissingSystemGraphicEndsInTheLoadersError) {
    db.SystemGraphicName = "Missing";
    // The skin is loaded by the constructor, so the error leaves from there and no graphic stays
    // behind in the global.
    EXPECT_THROW(TZavgSystem system, Exception);
    EXPECT_EQ(SystemGraphic, nullptr);
}

TEST_F(SystemState, AnUntouchedSystemRecordLeavesTheSkinAndTheInterfaceSoundsEmpty) {
    // Wipes the names the fixture put in. An empty skin name, unlike a missing file, is no error:
    // it gives a blank sheet whose pixels are 0.
    db.Reset();
    TZavgSaveData saveData;
    ASSERT_NE(ZavgSystem, nullptr);
    EXPECT_EQ(ZavgSystem->SystemGraphicName(), "");
    EXPECT_EQ(SkinPixel(), 0);
    // "(OFF)" names no file, so the library is given nothing to reserve.
    EXPECT_EQ(SoundCalls(), std::vector<std::string>(4, "CanzovoReserveSound"));
}

// ---------------------------------------------------------------- music and sound

TEST_F(SystemState, MusicRestartsOnlyWhenNotPlayingButAlwaysTakesItsSettings) {
    TZavgSystem system;
    // Reads away the reservations made by the constructor, which would otherwise stand in front of
    // the music calls.
    SoundCalls();
    const std::string town = PathOf("Music/Town.mid");
    const auto town40 = Music("Town", 500, 80, 90, 40);
    TZavMusic& music = *town40;
    // The start and its fade-in come first, then volume, speed and panpot. The second argument
    // asks for a restart even when the same music is playing.
    system.PlayMusic(music, false);
    const std::vector<std::string> started = {"CanzovoPlayMusic " + town, "CanzovoFadeInMusic 500",
                                              "CanzovoSetMusicVolume 80", "CanzovoSetMusicSpeed 90",
                                              "CanzovoSetMusicPanpot 40"};
    EXPECT_EQ(SoundCalls(), started);
    EXPECT_TRUE(system.CurrentMusic.Equal(music));

    // The same file is still playing, so the music is not started again and just the three
    // settings are sent.
    music.Volume = 60;
    system.PlayMusic(music, false);
    EXPECT_EQ(SoundCalls(),
              (std::vector<std::string>{"CanzovoSetMusicVolume 60", "CanzovoSetMusicSpeed 90",
                                        "CanzovoSetMusicPanpot 40"}));
    music.Volume = 80;
    system.PlayMusic(music, true);
    EXPECT_EQ(SoundCalls(), started);

    // The second fade-out makes no call because the first has already set MusicStopped.
    system.FadeOutMusic(1000);
    system.FadeOutMusic(1000);
    EXPECT_EQ(SoundCalls(), std::vector<std::string>{"CanzovoFadeOutMusic 1000"});
    EXPECT_EQ(system.MusicStopped, 1);
    // CurrentMusic still names the same file, but the stopped flag makes this a fresh start, and
    // the start clears the flag.
    system.PlayMusic(music, false);
    EXPECT_EQ(SoundCalls(), started);
    EXPECT_EQ(system.MusicStopped, 0);

    // A default record is named "(OFF)": it stops the music but still sends its settings, 100, 100
    // and 50.
    system.PlayMusic(TZavMusic(), false);
    EXPECT_EQ(SoundCalls(),
              (std::vector<std::string>{"CanzovoStopMusic", "CanzovoSetMusicVolume 100",
                                        "CanzovoSetMusicSpeed 100", "CanzovoSetMusicPanpot 50"}));
    EXPECT_EQ(system.CurrentMusic.FileName, "(OFF)");

    system.StopMusic();
    EXPECT_EQ(SoundCalls(), std::vector<std::string>{"CanzovoStopMusic"});
    EXPECT_EQ(system.MusicStopped, 1);

    // A music found nowhere reaches the library as an empty path, which it refuses.
    system.PlayMusic(*Music("Lost", 0, 100, 100, 50), false);
    EXPECT_EQ(SoundCalls().front(), "CanzovoPlayMusic");
}

TEST_F(SystemState, StartingMusicRestartsTheFrameClock) {
    TZavgSystem system;
    // The draw object is reached through the global pointer, so it has to exist before the music
    // starts.
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
    // The clock stands at 700 when the music starts, and that moment becomes the draw's new base
    // time.
    session.Platform().AdvanceClock(700);
    system.PlayMusic(*Music("Town", 0, 100, 100, 50), false);
    EXPECT_EQ(draw->BaseTime(), 700);
}

TEST_F(SystemState, SoundsPlayWithPathVolumeTempoAndBalanceExceptOff) {
    TZavgSystem system;
    SoundCalls();
    system.PlaySound(*Sound("(OFF)"));
    system.PlaySound(*Sound("Cursor", 70, 110, 30));
    // No such file exists, so the path is empty, which leaves two spaces in the expected call. The
    // call is made all the same, unlike for "(OFF)".
    system.PlaySound(*Sound("Door"));
    EXPECT_EQ(SoundCalls(), (std::vector<std::string>{"CanzovoPlaySoundEx " +
                                                          PathOf("Sound/Cursor.wav") + " 70 110 30",
                                                      "CanzovoPlaySoundEx  100 100 50"}));
}

TEST_F(SystemState, InterfaceSoundsAreReservedAtResetAndMovedByTheirSetters) {
    TZavgSystem system;
    const std::vector<std::string> reserved = {
        "CanzovoReserveSound " + PathOf("Sound/Cursor.wav"), "CanzovoReserveSound " + PathOf("Sound/Decide.wav"),
        "CanzovoReserveSound " + PathOf("Sound/Cancel.wav"), "CanzovoReserveSound " + PathOf("Sound/Buzz.wav")};
    EXPECT_EQ(SoundCalls(), reserved);

    // The old file's reservation is cancelled before the new one is made, so the two calls come as
    // a pair in this order.
    system.SetDecisionSound(*Sound("Chime"));
    EXPECT_EQ(SoundCalls(),
              (std::vector<std::string>{"CanzovoCancelSound " + PathOf("Sound/Decide.wav"), "CanzovoReserveSound " + PathOf("Sound/Chime.wav")}));
    // Passing the database's own sound unsets the override, and the reservation moves back with
    // it.
    system.SetDecisionSound(db.DecisionSound);
    EXPECT_EQ(SoundCalls(),
              (std::vector<std::string>{"CanzovoCancelSound " + PathOf("Sound/Chime.wav"), "CanzovoReserveSound " + PathOf("Sound/Decide.wav")}));
    // The escape sound is not one of the four reserved ones, so its setter stores the override
    // without a library call.
    system.SetEscapeSound(*Sound("Chime"));
    EXPECT_EQ(SoundCalls(), std::vector<std::string>{});

    // Reset reserves the four again and sends no cancel first.
    system.Reset();
    EXPECT_EQ(SoundCalls(), reserved);
}

TEST_F(SystemState, LoadingReservesTheDatabasesInterfaceSoundsNotTheLoadedOnes) {
    TZavgSystem system;
    // Drops the constructor's four reservations; otherwise they would be counted together with the
    // four made by loading.
    SoundCalls();
    // 92 is the decision sound. The getter answers "Chime" after the load, yet the reservation
    // made is the one for "Decide".
    Load(system, ChunkList().Record(92, ChunkList().String(1, "Chime")));
    EXPECT_EQ(system.DecisionSound().FileName, "Chime");
    EXPECT_EQ(SoundCalls(),
              (std::vector<std::string>{"CanzovoReserveSound " + PathOf("Sound/Cursor.wav"),
                                        "CanzovoReserveSound " + PathOf("Sound/Decide.wav"), "CanzovoReserveSound " + PathOf("Sound/Cancel.wav"),
                                        "CanzovoReserveSound " + PathOf("Sound/Buzz.wav")}));
}

// ---------------------------------------------------------------- message face

TEST_F(SystemState, TheFaceShowsOnlyWhileAllowedAndIsItsCellOfTheFaceImage) {
    // Each 48 by 48 cell is filled with 1 + its index; its top-left pixel is 100 + index.
    game.Write("FaceSet/Hero.png", Png(192, 192, [](int x, int y) {
                   // The image has four cells in a row. At x = 96 and y = 48 this gives 2 + 4 * 1
                   // = 6, the cell tested below, so its corner is 106 and the rest of it 7.
                   const int cell = x / 48 + 4 * (y / 48);
                   return x % 48 == 0 && y % 48 == 0 ? 100 + cell : 1 + cell;
               }));
    TZavgSystem system;
    EXPECT_TRUE(system.MessageFaceSheet.Transparent);
    system.FaceSettings.FileName = "Hero";
    system.FaceSettings.Index = 6;
    // A file name alone is not enough: the face must also be allowed, and FaceAllowed is still 0.
    EXPECT_FALSE(system.FaceVisible());
    system.FaceAllowed = 1;
    EXPECT_TRUE(system.FaceVisible());

    // Changing the settings does not touch the sheet, so it is rebuilt by hand after each change.
    // The reference stays good because the sheet is refilled in place.
    system.RebuildFaceSheet();
    const TOrvaneSheet& face = system.MessageFaceSheet;
    EXPECT_EQ(face.GetWidth(), 48);
    EXPECT_EQ(face.RowPointer(0)[0], 106);
    EXPECT_EQ(face.RowPointer(47)[47], 7);

    // Mirroring swaps left and right, so the marked pixel moves from column 0 to column 47 of the
    // same row.
    system.FaceSettings.Mirrored = 1;
    system.RebuildFaceSheet();
    EXPECT_EQ(face.RowPointer(0)[47], 106);
    EXPECT_EQ(face.RowPointer(0)[0], 7);

    // An empty name blanks the sheet: column 47, which held 106 a moment ago, is 0. It also hides
    // the face although it is still allowed.
    system.FaceSettings.FileName.clear();
    system.RebuildFaceSheet();
    EXPECT_EQ(face.RowPointer(0)[47], 0);
    EXPECT_FALSE(system.FaceVisible());

    system.FaceSettings.FileName = "Nobody";
    EXPECT_THROW(system.RebuildFaceSheet(), Exception);
}

// ---------------------------------------------------------------- the stored form

ChunkList ResetChunks() {
    // Lists what is written even when nothing was changed. Other fields are left out while they
    // hold their default, so a new field that is always written has to be added here.
    ChunkList chunks;
    // The scene and the two blocks are written even when they are zero or empty, while the counts
    // 31 and 33 are left out at 0.
    chunks.Byte(1, 0).Raw(32, {}).Raw(34, {});
    // Overrides start with an empty name, meaning unset; the state's own musics, 75 to 78, start
    // as "(OFF)", meaning silent.
    for (int32_t id = 71; id <= 82; ++id)
        chunks.Record(id, ChunkList().String(1, id >= 75 && id <= 78 ? "(OFF)" : ""));
    for (int32_t id = 91; id <= 102; ++id)
        chunks.Record(id, ChunkList().String(1, ""));
    for (int32_t id = 111; id <= 116; ++id)
        chunks.Byte(id, 255);
    return chunks;
}

TEST_F(SystemState, ANewGameIsStoredAsItsAlwaysWrittenChunksAndUnsetOverrides) {
    TZavgSystem system;
    EXPECT_BYTES(Saved(system), ResetChunks());
}

TEST_F(SystemState, EveryFieldIsStoredUnderItsChunkAndLoadsBack) {
    // Every pixel is 1, so whichever cell the loaded settings pick, a built face sheet shows 1 and
    // a blank one 0.
    game.Write("FaceSet/Hero.png", Png(192, 192, [](int, int) { return 1; }));
    TZavgSystem system;
    system.SceneRequest = snShop;
    system.FrameCounter = 1000;
    system.SetSystemGraphic("Other", 1, 1);
    // Switch 3 is written before switch 1 and switch 2 never, which gives the bytes 01 00 01.
    system.SetSwitch(3, true);
    system.SetSwitch(1, true);
    system.SetVariable(2, -1);
    system.SetVariable(1, 7);
    // These go to chunks 41 to 44. The two zeros are stored because they differ from the defaults:
    // a new state writes none of the four.
    system.MessageOptions = {1, 0, 0, 1};
    system.FaceSettings = {"Hero", 5, 1, 1};
    system.FaceAllowed = 1;
    system.MusicStopped = 1;
    // Fade-in 0, tempo 100 and balance 50 are defaults, so the stored record has just the name and
    // the volume.
    system.SetBattleMusic(*Music("Fight", 0, 90, 100, 50));
    // Assigned straight to the field, so nothing is played; it is stored as chunk 75.
    system.CurrentMusic.Assign(*Music("Town", 500, 80, 90, 40));
    system.SetItemUseSound(*Sound("Use", 70));
    system.SetTeleportEraseTransition(4);
    // The default is not 0, so this zero is stored, as chunk 123.
    system.AllowSave = 0;
    system.EncounterBackdrop = "Cave";
    system.GameSaveCount = 2;
    system.LastSaveSlot = 3;

    // The chunks must be listed in rising order of id, since the bytes are compared as a whole.
    ChunkList expected;
    expected.Byte(1, 3)
        .Int(11, 1000)
        .String(21, "Other")
        .Int(22, 1)
        .Int(23, 1)
        .Int(31, 3)
        .Raw(32, Hex("01 00 01"))
        .Int(33, 2)
        .Raw(34, Hex("07 00 00 00 FF FF FF FF"))
        .Int(41, 1)
        .Int(42, 0)
        .Byte(43, 0)
        .Byte(44, 1)
        .String(51, "Hero")
        .Int(52, 5)
        .Int(53, 1)
        .Byte(54, 1)
        .Byte(55, 1)
        .Byte(61, 1)
        .Record(71, ChunkList().String(1, ""))
        .Record(72, ChunkList().String(1, "Fight").Int(3, 90))
        .Record(73, ChunkList().String(1, ""))
        .Record(74, ChunkList().String(1, ""))
        .Record(75, ChunkList().String(1, "Town").Int(2, 500).Int(3, 80).Int(4, 90).Int(5, 40));
    for (int32_t id = 76; id <= 78; ++id)
        expected.Record(id, ChunkList().String(1, "(OFF)"));
    for (int32_t id = 79; id <= 82; ++id)
        expected.Record(id, ChunkList().String(1, ""));
    for (int32_t id = 91; id <= 101; ++id)
        expected.Record(id, ChunkList().String(1, ""));
    expected.Record(102, ChunkList().String(1, "Use").Int(3, 70)).Byte(111, 4);
    for (int32_t id = 112; id <= 116; ++id)
        expected.Byte(id, 255);
    expected.Byte(123, 0).String(125, "Cave").Int(131, 2).Int(132, 3);
    const Bytes saved = Saved(system);
    EXPECT_BYTES(saved, expected);

    // Building the second system loads the database's skin again, so the pixel of 2 checked below
    // can only come from the load.
    TZavgSystem loaded;
    Load(loaded, saved);
    EXPECT_BYTES(Saved(loaded), saved);
    EXPECT_EQ(SkinPixel(), 2); // the loaded override's graphic
    // Loading builds the face sheet by itself; no call to RebuildFaceSheet is needed after it.
    EXPECT_EQ(loaded.MessageFaceSheet.RowPointer(0)[0], 1);
    EXPECT_EQ(loaded.GetVariable(2), -1);

    // A reset after a full load must leave nothing behind: the bytes are those of a new game.
    loaded.Reset();
    EXPECT_BYTES(Saved(loaded), ResetChunks());
}

} // namespace
