// Save files: their layout, a round trip of every game-state singleton, the
// staleness of saved map and database parts, the slots and where they live,
// damaged files and failed writes.
#include "SaveData.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

#include "Bytes.h"
#include "FolderWatch.h"
#include "MapWorld.h"
#include "ZD_CmnEvent.h"
#include "ZD_Player.h"
#include "ZD_System.h"
#include "ZGD_CmnEvent.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Picture.h"
#include "ZGD_Player.h"
#include "ZGD_Screen.h"
#include "ZGD_Teleport.h"

namespace fs = std::filesystem;
using namespace testing_support;
using map_world::MapWorld;

namespace {

// The code of the one line before the end line in the scripts that Play starts.
constexpr int32_t kComment = 10;

// A CompactInt read apart from the program's reader.
int32_t ReadInt(const Bytes& bytes, size_t& at) {
    // Seven bits a byte, the highest first, with the top bit set on each byte but the last: 81 00
    // gives 1 << 7 | 0 = 128. The value is unsigned so that shifting bits out at the top is well
    // defined. A number cut short makes bytes.at throw.
    uint32_t value = 0;
    uint8_t byte;
    do {
        byte = bytes.at(at++);
        value = (value << 7) | (byte & 0x7F);
    } while (byte & 0x80);
    return static_cast<int32_t>(value);
}

// The chunks after the header text, in file order; the parse must end exactly
// at the end of the file.
std::vector<std::pair<int32_t, Bytes>> ChunksOf(const Bytes& file) {
    std::vector<std::pair<int32_t, Bytes>> chunks;
    // The header text is one length byte, 0B, and the 11 characters of ZavSaveData: 12 bytes in
    // all.
    size_t at = 12;
    while (at < file.size()) {
        const int32_t id = ReadInt(file, at);
        const auto length = static_cast<size_t>(ReadInt(file, at));
        if (at + length > file.size()) throw std::runtime_error("a chunk past the end");
        chunks.emplace_back(id, Bytes(file.begin() + at, file.begin() + at + length));
        at += length;
    }
    return chunks;
}

// The counterpart of ChunksOf: id, body length, body. The tests use it to put a save together
// again with chunks added, moved or left out.
Bytes Chunk(int32_t id, const Bytes& body) {
    return CompactInt(id) + CompactInt(static_cast<int32_t>(body.size())) + body;
}

// The game world of the map tests, with a hero, a common event and a picture
// image, and a save folder: the game folder.
class SaveFiles : public MapWorld {
protected:
    // The order matters: the database entries come before ResetAll, which makes the game state
    // from them, and the map events come before Enter, which writes them to the map file and sets
    // the map up.
    SaveFiles() {
        DbPlayer->GetOrCreate(1).Name = "Alex";
        DbCommonEvent->GetOrCreate(1).Trigger = TZavCommonEventItem::kParallel;
        game.Write("Picture/Moon.png",
                   map_world::Png(8, 8, [](int x, int) { return x; }, [](int) { return TPaletteEntry{}; }));
        AddEvent(1, 6, 6);
        AddEvent(2, 8, 6);
        // The heroes and common-event states of the database above.
        ZavgSaveData->ResetAll();
        Enter(3, 4);
        // What the party's own save keeps: the map file's save counter.
        party.MapStamp = loaded.SaveCount;
    }

    // Writes to memory, without a slot file. The header takes its time from the headless clock, so
    // two saves of the same state compare equal as long as a test does not advance the clock
    // between them.
    Bytes Save() {
        TByteWriter writer;
        ZavgSaveData->WriteSave(writer);
        return writer.Bytes();
    }
    // The reset comes first, so whatever a file lacks is left in its reset state and not in the
    // state of the game played before.
    void Load(const Bytes& file) {
        ZavgSaveData->ResetAll();
        TByteReader reader(file);
        ZavgSaveData->ReadSave(reader);
    }
    // A change in every saved singleton that has fields.
    void Play() {
        system.SetSwitch(3, true);
        system.SetVariable(2, 77);
        ZavgScreen->SetTint(50, 60, 70, 80, 0);
        ZavgPicture->ById(1).Show("Moon", 100, 80, false, 100, 0, true, 100, 100, 100, 100, 0, 0);
        party.Facing = 1;
        boat.SetPosition(1, 10, 10);
        ship.X = 11;
        airship.Y = 12;
        ZavgPlayer->ById(1).SetName("Zed");
        ZavgPartyInfo->AddGold(500);
        ZavgTeleport->SetTarget(1, 2, 3, false, 0);
        ZavgMap->SetEncounterSteps(7);
        // The map file puts event 2 at X 8, so 9 after a load means the event was restored and 8
        // means it was reset.
        Event(2).X = 9;
        // No frame runs after the scripts are started, so both interpreters are still running when
        // the game is saved.
        scripter.StartScript(1, map_world::ScriptOf({kComment}));
        ZavgCommonEvent->ByIndex(0).Interpreter.StartScript(0, map_world::ScriptOf({kComment}));
    }
};

} // namespace

// Hero 1 is the whole party here; without it the header has no leader and no faces to store. The
// time counts days from 30 December 1899: 36526 is 1 January 2000, and 43200000 ms are 12 hours,
// the .5.
TEST_F(SaveFiles, BeginWithTheHeaderTextAndHoldChunks100To114InOrderAndNothingElse) {
    ZavgPartyInfo->RemoveMember(1);
    // Noon of the headless clock's first day: 1 January 2000.
    session.Platform().AdvanceClock(43200000);
    const Bytes file = Save();
    ASSERT_GE(file.size(), 13u);
    EXPECT_BYTES(Bytes(file.begin(), file.begin() + 12), Hex("0B") + Text("ZavSaveData"));
    // Ids below 128 take a single byte, so the first chunk's id, 100, is the byte 64 right after
    // the header text.
    EXPECT_EQ(file[12], 0x64);

    const auto chunks = ChunksOf(file);
    ASSERT_EQ(chunks.size(), 15u);
    for (int32_t i = 0; i < 15; ++i)
        EXPECT_EQ(chunks[i].first, 100 + i);
    // An empty party: the header holds only the time of saving.
    EXPECT_BYTES(chunks[0].second, ChunkList().Double(1, 36526.5));
    // The panorama has no fields: its body is its terminator alone.
    EXPECT_BYTES(chunks[12].second, "00");
}

TEST_F(SaveFiles, TheHeaderHoldsTheLeaderAndTheFacesOfTheParty) {
    for (const char* face : {"FaceSet/Faces.png", "FaceSet/Others.png"})
        game.Write(face, map_world::Png(192, 96, [](int x, int) { return x / 48; }, [](int) { return TPaletteEntry{}; }));
    DbPlayer->GetOrCreate(2).Name = "Brianna";
    DbPlayer->GetOrCreate(3).FaceName = "Others";
    DbPlayer->ById(3).FaceIndex = 5;
    // Hero 3 gets its face through the database, so the heroes must be made again before the party
    // can show it. Hero 2 gets its face from SetFace below, after this reset, which would undo it.
    ZavgSaveData->ResetAll();
    // Hides the fixture's party, the character on the map, for the rest of this test; this one
    // holds the members.
    TZavgPartyInfo& party = *ZavgPartyInfo;
    party.AddMember(2);
    party.AddMember(3);
    ZavgPlayer->ById(1).HP = 17;
    ZavgPlayer->ById(1).Level = 4;
    ZavgPlayer->ById(2).SetFace("Faces", 2);
    const Bytes header = ChunksOf(Save())[0].second;
    // Name, level and HP are the leader's alone, so Brianna's name is absent. The leader has no
    // face, and its fields are left out; the second member's face is in 23 and 24, the third's in
    // 25 and 26.
    EXPECT_BYTES(header, ChunkList()
                             .Double(1, ZavgSaveHeader->SaveTime)
                             .String(11, "Alex")
                             .Int(12, 4)
                             .Int(13, 17)
                             .String(23, "Faces")
                             .Int(24, 2)
                             .String(25, "Others")
                             .Int(26, 5));
    EXPECT_EQ(ZavgSaveHeader->FaceName(2), "Others");
    EXPECT_EQ(ZavgSaveHeader->FaceIndex(2), 5);
    // Indexes outside the range, above or below, give an empty name and 0 instead of raising.
    EXPECT_EQ(ZavgSaveHeader->FaceName(4), "");
    EXPECT_EQ(ZavgSaveHeader->FaceIndex(-1), 0);
}

TEST_F(SaveFiles, ReadBackGiveTheSameStateOfEverySingleton) {
    // Taken before Play, to be compared chunk by chunk at the end.
    const auto fresh = ChunksOf(Save());
    Play();
    const Bytes saved = Save();
    Load(saved);
    EXPECT_EQ(system.GetVariable(2), 77);
    EXPECT_EQ(ZavgPlayer->ById(1).Name(), "Zed");
    EXPECT_EQ(Event(2).X, 9);
    EXPECT_TRUE(scripter.IsRunning());
    EXPECT_EQ(ZavgPicture->ById(1).Sheet.GetWidth(), 8);
    // Equal bytes show that what was written was also read back, but a field missing from both
    // would go unnoticed; hence the single values checked above.
    EXPECT_BYTES(Save(), saved);

    // Every chunk but the panorama's (no fields) held something to read back.
    const auto played = ChunksOf(saved);
    // A chunk still in its reset state would pass the round trip even if it were not read, so each
    // must differ from the fresh save. The header at index 0 is left out.
    for (size_t i = 1; i < played.size(); ++i) {
        if (played[i].first == 112) continue;
        EXPECT_NE(played[i].second, fresh[i].second) << "chunk " << played[i].first;
    }
}

TEST_F(SaveFiles, AMapSavedAgainSinceLeavesItsEventsAndEveryInterpreterReset) {
    Play();
    const Bytes saved = Save();
    // The map is edited and saved again: its save counter moves on.
    source.SaveToFile((game.Path() / "Map0001.qor").string());
    // The map in memory is not loaded again, so it is given the new counter by hand. The save
    // still carries the old one, and that difference marks its map part as stale.
    loaded.SaveCount = source.SaveCount;
    Load(saved);
    EXPECT_EQ(Event(2).X, 8);
    EXPECT_FALSE(scripter.IsRunning());
    EXPECT_FALSE(ZavgCommonEvent->ByIndex(0).Interpreter.IsRunning());
    // The rest of the game is as saved.
    EXPECT_EQ(system.GetVariable(2), 77);
    // The boat is on the same map, yet its position is kept: it is not one of the map's events.
    EXPECT_EQ(boat.X, 10);
}

TEST_F(SaveFiles, ADatabaseSavedAgainSinceLeavesOnlyTheCommonEventsReset) {
    Play();
    const Bytes saved = Save();
    // The save holds the counter as it was, so one step is enough to make its common events stale.
    // The main interpreter and the map events depend on the map's counter and stay as saved.
    DbSystem->SaveCount += 1;
    Load(saved);
    EXPECT_FALSE(ZavgCommonEvent->ByIndex(0).Interpreter.IsRunning());
    EXPECT_TRUE(scripter.IsRunning());
    EXPECT_EQ(Event(2).X, 9);
}

TEST_F(SaveFiles, UnknownChunksAreSkippedAndEachBodyIsReadWithinItsLength) {
    Play();
    const Bytes saved = Save();
    const auto chunks = ChunksOf(saved);
    // Chunk 120 in front, and the system state's body with bytes after its
    // terminator that would read as chunks of its own.
    Bytes edited = Bytes(saved.begin(), saved.begin() + 12) + Chunk(120, Hex("05 01 07 00"));
    // Chunk counts the three extra bytes in the body's length. A reader that went on right after
    // the terminator would take 0B 01 01 for a chunk 11 with a one-byte body; one that moves to
    // the stated end does not see them.
    for (const auto& [id, body] : chunks)
        edited = edited + Chunk(id, id == 101 ? body + Hex("0B 01 01") : body);
    Load(edited);
    EXPECT_BYTES(Save(), saved);
}

TEST_F(SaveFiles, ChunksAreReadInTheOrderOfTheFile) {
    game.Write("CharSet/Knight.png",
               map_world::Png(288, 256, [](int, int) { return 1; }, [](int) { return TPaletteEntry{}; }));
    // Set on the hero alone; the party character takes it over from its leader during the load.
    ZavgPlayer->ById(1).SetCharSet("Knight", 2, false);
    const Bytes saved = Save();
    Load(saved);
    EXPECT_EQ(party.CharSetName, "Knight");
    // The party record (109) ahead of the heroes (108): the party shows its
    // leader as the heroes were before they were read.
    Bytes reordered = Bytes(saved.begin(), saved.begin() + 12);
    const auto chunks = ChunksOf(saved);
    // Two passes: the party record first, then the rest in their old order.
    for (const auto& [id, body] : chunks)
        if (id == 109) reordered = reordered + Chunk(id, body);
    for (const auto& [id, body] : chunks)
        if (id != 109) reordered = reordered + Chunk(id, body);
    Load(reordered);
    EXPECT_EQ(ZavgPlayer->ById(1).CharSetName(), "Knight");
    // Load had reset the heroes, so the leader had no character set yet when chunk 109 was read,
    // and chunk 108 does not update the party afterwards.
    EXPECT_EQ(party.CharSetName, "");
}

TEST_F(SaveFiles, AFileCutShortKeepsTheResetStateOfWhatItLacks) {
    Play();
    const Bytes saved = Save();
    const auto chunks = ChunksOf(saved);
    // Cut inside the boat's chunk, whose length reaches past the end.
    Bytes cut = Bytes(saved.begin(), saved.begin() + 12);
    // Chunks 100 to 104 are kept whole, among them the system state with variable 2.
    for (const auto& [id, body] : chunks) {
        if (id == 105) break;
        cut = cut + Chunk(id, body);
    }
    // The chunk claims 500 bytes but has one, the terminator of its list. This must load without
    // raising, unlike the damage to the header in kDamaged.
    cut = cut + CompactInt(105) + CompactInt(500) + Hex("00");
    Load(cut);
    EXPECT_EQ(system.GetVariable(2), 77);
    EXPECT_EQ(boat.X, 0);
    EXPECT_FALSE(scripter.IsRunning());
}

// ---------------------------------------------------------------- slots

TEST_F(SaveFiles, SlotsAreNamedWithTwoDigitsAtLeastInTheGameFolder) {
    const std::string folder = game.Path().string() + "/";
    EXPECT_EQ(ZavgSaveData->SlotFileName(1), folder + "Save01.zsd");
    EXPECT_EQ(ZavgSaveData->SlotFileName(7), folder + "Save07.zsd");
    EXPECT_EQ(ZavgSaveData->SlotFileName(15), folder + "Save15.zsd");
    EXPECT_EQ(ZavgSaveData->SlotFileName(100), folder + "Save100.zsd");
}

TEST_F(SaveFiles, ASlotSavedAndLoadedGivesTheGameBack) {
    Play();
    const Bytes saved = Save();
    ASSERT_TRUE(ZavgSaveData->SaveSlot(3));
    // The slot file is exactly what WriteSave produces, with nothing added around it.
    EXPECT_BYTES(Text(ReadFileBytes(game / "Save03.zsd")), saved);
    ZavgSaveData->ResetAll();
    // A missing slot is reported by the result, without an exception, and leaves the reset state
    // as it was.
    EXPECT_FALSE(ZavgSaveData->LoadSlot(4));
    EXPECT_EQ(system.GetVariable(2), 0);
    ASSERT_TRUE(ZavgSaveData->LoadSlot(3));
    EXPECT_BYTES(Save(), saved);
}

TEST_F(SaveFiles, ReadingAHeaderLeavesTheGameInProgressAlone) {
    session.Platform().AdvanceClock(1000);
    Play();
    ASSERT_TRUE(ZavgSaveData->SaveSlot(2));
    const double savedAt = ZavgSaveHeader->SaveTime;
    // Another slot file stores the system state before its header.
    const auto chunks = ChunksOf(Text(ReadFileBytes(game / "Save02.zsd")));
    // To reach the header here, the reader must pass over chunk 101 without applying it: that
    // chunk holds 77 for variable 2, while the game in progress has 5.
    Bytes reordered = Hex("0B") + Text("ZavSaveData") + Chunk(101, chunks[1].second) +
                      Chunk(100, chunks[0].second);
    game.Write("Save05.zsd", std::string(reordered.begin(), reordered.end()));

    system.SetVariable(2, 5);
    const Bytes playing = Save();
    for (int32_t slot : {2, 5}) {
        // Cleared for each slot, so that the time found afterwards must come from that slot's
        // file.
        ZavgSaveHeader->SaveTime = 0;
        EXPECT_TRUE(ZavgSaveData->LoadSlotHeader(slot)) << slot;
        EXPECT_EQ(ZavgSaveHeader->SaveTime, savedAt) << slot;
        EXPECT_EQ(system.GetVariable(2), 5) << slot;
    }
    EXPECT_FALSE(ZavgSaveData->LoadSlotHeader(6));
    // The header of slot 5 was still in memory; a slot without a file clears it, so an old header
    // is not shown for an empty slot.
    EXPECT_EQ(ZavgSaveHeader->SaveTime, 0);
    ZavgSaveHeader->SaveTime = savedAt;
    EXPECT_BYTES(Save(), playing);
}

// One way to spoil a slot file: damage gets a good save and returns the bytes to write in its
// place.
struct DamagedCase {
    const char* name;
    std::function<Bytes(const Bytes& good)> damage;
    const char* loadMessage; // what a full load of it raises
};

// GoogleTest finds this overload and prints the case's name in its messages instead of the raw
// bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// The damage is in the header text or the header chunk. ZavDataBase has 11 characters too, so its
// length byte fits and the text alone gives it away. In CutInsideTheHeaderChunk the stated length,
// 0A, is used up by the time field: id, size and eight bytes make 10, which leaves no terminator.
const DamagedCase kDamaged[] = {
    {"Empty", [](const Bytes&) { return Bytes(); }, "Stream read error"},
    {"ForeignHeader", [](const Bytes&) { return Hex("0B") + Text("ZavDataBase") + Hex("64 01 00"); },
     "Stream read error"},
    {"HeaderLengthPastTheEnd", [](const Bytes&) { return Hex("FF FF FF FF 0F") + Text("Zav"); },
     "Stream read error"},
    {"CutInsideTheHeaderText", [](const Bytes& good) { return Bytes(good.begin(), good.begin() + 6); },
     "Stream read error"},
    // The header chunk's time is read, then its list ends without a terminator.
    {"CutInsideTheHeaderChunk",
     [](const Bytes& good) { return Hex("0B") + Text("ZavSaveData") + Hex("64 0A") + ChunkList().Double(1, 40000).ToBytes(); },
     "Stream read error"},
    {"Garbage", [](const Bytes&) { return Hex("DE AD BE EF 00 11 22 33 44 55 66 77 88 99"); },
     "Stream read error"},
};

class DamagedSlots : public SaveFiles, public ::testing::WithParamInterface<DamagedCase> {};

// The two ways of reading differ on the same file: the header read returns false, clears the
// header and leaves the game alone, while the full load raises.
TEST_P(DamagedSlots, ShowNoSaveAndRaiseTheirErrorWhenLoaded) {
    Play();
    const Bytes good = Save();
    const Bytes bad = GetParam().damage(good);
    game.Write("Save04.zsd", std::string(bad.begin(), bad.end()));
    const Bytes playing = Save();
    // Any value but 0 will do, so that the 0 below shows the failed read cleared it.
    ZavgSaveHeader->SaveTime = 1;
    EXPECT_FALSE(ZavgSaveData->LoadSlotHeader(4));
    EXPECT_EQ(ZavgSaveHeader->SaveTime, 0);
    // The file still counts as existing, which tells a damaged slot from an empty one.
    EXPECT_TRUE(ZavgSaveData->SlotFileExists(4));
    ZavgSaveHeader->Reset();
    EXPECT_BYTES(Save(), playing);
    EXPECT_EQ(Raised([] { ZavgSaveData->LoadSlot(4); }), GetParam().loadMessage);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSlots, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFiles, ASlotThatIsALinkLeadingOutsideIsNotOpened) {
    TempDir outside;
    Play();
    const Bytes good = Save();
    // The target is a good save, so a refusal can't be due to its contents.
    const fs::path target = outside.Write("Elsewhere.zsd", std::string(good.begin(), good.end()));
    fs::create_symlink(target, game / "Save01.zsd");
    // Watching starts after the file is written, so the test's own write is not among the events.
    FolderWatch watch(outside.Path());
    EXPECT_FALSE(ZavgSaveData->LoadSlotHeader(1));
    EXPECT_EQ(Raised([] { ZavgSaveData->LoadSlot(1); }),
              "Cannot open file \"" + (game / "Save01.zsd").string() + "\"");
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
}

TEST_F(SaveFiles, AWriteThatFailsPartWayLeavesTheOldSlotByteForByteAndIsSaid) {
    // Saved before Play, so the old slot differs from what the failing save would put there.
    ASSERT_TRUE(ZavgSaveData->SaveSlot(3));
    const std::string old = ReadFileBytes(game / "Save03.zsd");
    Play();
    // The save is larger than a file may grow while it is written.
    bool saved = true;
    // Any save is longer than 40 bytes: 12 of header text and 15 chunks of at least id, length and
    // terminator make 57. The write therefore starts and then fails.
    WithFileSizeLimit(40, [&] { saved = ZavgSaveData->SaveSlot(3); });

    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFileBytes(game / "Save03.zsd"), old);
    std::vector<std::string> files;
    // The iterator does not enter subfolders, so the images in Panorama and Picture are not
    // counted.
    for (const auto& entry : fs::directory_iterator(game.Path()))
        if (entry.is_regular_file()) files.push_back(entry.path().filename().string());
    EXPECT_EQ(std::count(files.begin(), files.end(), "Save03.zsd"), 1);
    EXPECT_EQ(files.size(), 2u) << "Map0001.qor and Save03.zsd, no temporary file";
    const auto& trace = session.Platform().TraceLines();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "warning Cannot write \"" + (game / "Save03.zsd").string() +
                                "\": File too large");
}

// ---------------------------------------------------------------- where saves live

class ReadOnlyGame : public SaveFiles {
protected:
    // Reports a program folder that can't be written to, which sends the saves to a folder named
    // Quest under the user's documents.
    class ReadOnlyLink : public SceneLinkDouble {
    public:
        bool ExeReadOnly() const override { return true; }
        std::string GameFolderName() const override { return "Quest"; }
    } readOnly;
    TempDir home;

    // Points the home and configuration folders at a temporary one and removes the variables that
    // name the documents and desktop folders, so the search does not depend on the account that
    // runs the tests.
    ReadOnlyGame() {
        SetSceneLink(&readOnly);
        // Copied into a string at once, because setenv may invalidate the pointer that getenv
        // returned.
        oldHome_ = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", home.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        unsetenv("XDG_DESKTOP_DIR");
    }
    ~ReadOnlyGame() override {
        // readOnly is destroyed before the base class's destructor runs, so the link goes back to
        // scenes, which lives until after that destructor has cleared it.
        SetSceneLink(&scenes);
        setenv("HOME", oldHome_.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
    }

private:
    std::string oldHome_;
};

TEST_F(ReadOnlyGame, SavesInAFolderOfTheGamesNameInTheDocumentsFolderMadeByTheFirstSave) {
    fs::create_directories(home / "Documents");
    const std::string slot = (home / "Documents" / "Quest" / "Save03.zsd").string();
    // The name is given before the folder exists; neither asking for it nor looking for a header
    // creates the folder.
    EXPECT_EQ(ZavgSaveData->SlotFileName(3), slot);
    EXPECT_FALSE(ZavgSaveData->LoadSlotHeader(3));
    EXPECT_FALSE(fs::exists(home / "Documents" / "Quest"));
    Play();
    ASSERT_TRUE(ZavgSaveData->SaveSlot(3));
    EXPECT_TRUE(fs::exists(slot));
    EXPECT_FALSE(fs::exists(game / "Save03.zsd"));
    ZavgSaveData->ResetAll();
    ASSERT_TRUE(ZavgSaveData->LoadSlot(3));
    EXPECT_EQ(system.GetVariable(2), 77);
}

TEST_F(ReadOnlyGame, AFolderThatCannotBeMadeIsSaid) {
    // A plain file of that name blocks the folder. The warning names the folder, with its slash,
    // and not the slot file, since the save fails before it gets to the slot.
    home.Write("Documents/Quest", "a file in the folder's place");
    EXPECT_FALSE(ZavgSaveData->SaveSlot(3));
    const auto& trace = session.Platform().TraceLines();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "warning Cannot write \"" + (home / "Documents" / "Quest").string() +
                                "/\": Not a directory");
}

TEST_F(ReadOnlyGame, WithoutADocumentsFolderTheDesktopServesThenTheHomeFolder) {
    fs::create_directories(home / "Desktop");
    EXPECT_EQ(ZavgSaveData->SlotFileName(1), (home / "Desktop" / "Quest" / "Save01.zsd").string());
    // The folder is looked for at each call, so removing the desktop changes the very next name.
    fs::remove_all(home / "Desktop");
    EXPECT_EQ(ZavgSaveData->SlotFileName(1), home.Path().string() + "/Quest/Save01.zsd");
}

TEST_F(ReadOnlyGame, WithoutAnyHomeNothingIsSavedAndThatIsSaid) {
    // Both must go, as the fixture has set both; its destructor sets HOME again.
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ZavgSaveData->SlotFileName(1), "");
    EXPECT_FALSE(ZavgSaveData->LoadSlotHeader(1));
    // With no folder the slot name is empty; reading a header just finds nothing, but a save has
    // to fail with a warning, since the player would otherwise believe the game was kept.
    EXPECT_FALSE(ZavgSaveData->SaveSlot(1));
    const auto& trace = session.Platform().TraceLines();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "warning Cannot save the game: there is no documents folder to keep it in");
    // The temporary home is still empty, so nothing was written there on the way.
    EXPECT_EQ(std::distance(fs::directory_iterator(home.Path()), fs::directory_iterator()), 0);
}
