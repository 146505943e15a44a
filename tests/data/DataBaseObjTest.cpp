// The database object: its fifteen tables and the database file.

#include "DataBaseObj.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "Bytes.h"
#include "RuntimeData.h"
#include "TestSupport.h"
#include "ZD_Animation.h"
#include "ZD_Attrib.h"
#include "ZD_ChipSet.h"
#include "ZD_CmnEvent.h"
#include "ZD_Ground.h"
#include "ZD_Item.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Switch.h"
#include "ZD_System.h"
#include "ZD_Variable.h"
#include "ZD_Vocabulary.h"

using namespace testing_support;

namespace {

const Bytes kHeader = CompactString("ZavDataBase");

// One top-level chunk of the file: id, length and body.
Bytes Chunk(int32_t id, const Bytes& body) {
    return CompactInt(id) + CompactInt(static_cast<int32_t>(body.size())) + body;
}

Bytes Heroes(const std::string& name) {
    return CatalogList().Item(1, ChunkList().String(1, name));
}

void Load(TZavDataBase& db, const Bytes& image) {
    TByteReader reader(image);
    db.LoadFromStream(reader);
}

} // namespace

TEST(DataBase, CreatesTheTablesWithOneDefaultItemAndFreesThemAgain) {
    {
        TZavDataBase db;
        ASSERT_EQ(ZavDataBase, nullptr); // the main form sets the global, not the object
        int32_t chunk = 11;
        for (const TDataBaseTable& table : db.Tables()) {
            EXPECT_EQ(table.ChunkId, chunk++);
            ASSERT_NE(table.List != nullptr, table.Record != nullptr) << table.Name;
            if (table.List) {
                ASSERT_EQ(table.List->Count(), 1) << table.Name;
                EXPECT_EQ(table.List->ItemAt(0)->Id, 1) << table.Name;
            }
        }
        EXPECT_EQ(db.Tables()[10].Record, DbVocabulary);
        EXPECT_EQ(db.Tables()[11].Record, DbSystem);
        EXPECT_EQ(DbSystem->PartyMember(0), 1);
        EXPECT_EQ(db.CachedSize, 0);
        EXPECT_EQ(db.CachedAge, 0);
    }
    EXPECT_EQ(DbPlayer, nullptr);
    EXPECT_EQ(DbSystem, nullptr);
    EXPECT_EQ(DbCommonEvent, nullptr);
}

TEST(DataBase, ResetTableGivesNDefaultItems) {
    TZavDataBase db;
    DbItem->GetOrCreate(1).Price = 40;
    DbItem->GetOrCreate(9);
    TZavDataBase::ResetTable(*DbItem, 3);
    ASSERT_EQ(DbItem->Count(), 3);
    EXPECT_EQ(DbItem->ItemAt(2)->Id, 3);
    EXPECT_EQ(DbItem->ById(1).Price, 0);
}

TEST(DataBase, ReadsEachTableFromItsChunkInAnyOrder) {
    TZavDataBase db;
    const Bytes system = ChunkList().String(84, "Desert");
    const Bytes image = kHeader + Chunk(22, system) + Chunk(11, Heroes("Alex")) +
                        Chunk(25, CatalogList().Item(1, ChunkList()).Item(2, ChunkList())) +
                        Chunk(21, ChunkList().String(1, "Monsters appear!"));
    Load(db, image);
    EXPECT_EQ(DbSystem->BattleTestBackdrop, "Desert");
    EXPECT_EQ(DbPlayer->ById(1).Name, "Alex");
    EXPECT_EQ(DbCommonEvent->Count(), 2);
    EXPECT_EQ(DbVocabulary->EnemyAppears, "Monsters appear!");
    EXPECT_EQ(DbSkill->Count(), 1); // not in the file: as before
}

TEST(DataBase, UnknownChunksAndWhatATableLeavesOfItsBodyArePassedOver) {
    TZavDataBase db;
    // The hero list is followed by bytes it does not read; chunk 30 and chunk
    // 0 are no tables.
    const Bytes image = kHeader + Chunk(30, Hex("FF FF FF")) +
                        Chunk(11, Heroes("Alex") + Hex("85 01 02")) + Chunk(0, Hex("0B")) +
                        Chunk(23, CatalogList().Item(4, ChunkList().String(1, "Door")));
    Load(db, image);
    EXPECT_EQ(DbPlayer->ById(1).Name, "Alex");
    EXPECT_EQ(DbSwitch->ById(4).Name, "Door");
    EXPECT_EQ(DbSwitch->Count(), 1);
}

TEST(DataBase, AFileOfOnlyTheHeaderLeavesEveryTableAsAfterReset) {
    TempDir folder;
    const auto path = folder.Write("Talmor.zdb", ToString(kHeader)).string();
    TZavDataBase db;
    TZavDataBase::ResetTable(*DbMonster, 4);
    DbVocabulary->Victory = "Won";
    DbSystem->PartyCount = 3;
    db.LoadFromFile(path);
    EXPECT_EQ(DbMonster->Count(), 1);
    EXPECT_EQ(DbVocabulary->Victory, "");
    EXPECT_EQ(DbSystem->PartyCount, 1);
    EXPECT_EQ(db.CachedSize, 12);
    EXPECT_NE(db.CachedAge, 0);
}

// The reload rule: an unchanged file (same size and age) is parsed again
// without a reset first, so tables it lacks keep what they hold.
TEST(DataBase, AnUnchangedFileIsReloadedWithoutAResetFirst) {
    TempDir folder;
    const auto path =
        folder.Write("Talmor.zdb", ToString(kHeader + Chunk(11, Heroes("Alex")))).string();
    TZavDataBase db;
    db.LoadFromFile(path);
    DbPlayer->ById(1).Name = "changed";
    TZavDataBase::ResetTable(*DbSkill, 5);
    db.LoadFromFile(path);
    EXPECT_EQ(DbPlayer->ById(1).Name, "Alex");
    EXPECT_EQ(DbSkill->Count(), 5);

    // Another size: every table falls back to its defaults first.
    folder.Write("Talmor.zdb", ToString(kHeader + Chunk(11, Heroes("Brianna"))));
    db.LoadFromFile(path);
    EXPECT_EQ(DbPlayer->ById(1).Name, "Brianna");
    EXPECT_EQ(DbSkill->Count(), 1);
}

TEST(DataBase, AWrongOrShortHeaderRaisesTheReadErrorAndLoadsNothing) {
    const std::vector<Bytes> images = {
        {},
        Hex("0B") + Text("ZavData"),             // the length runs past the end
        CompactString("ZavDataBasf"),            // one letter differs
        CompactString("zavdatabase"),            // the letter case counts
        CompactString("ZavDataBas") + Hex("65"), // ten characters
        CompactString("ZavMapTree") + Chunk(11, Heroes("Alex")),
    };
    for (const Bytes& image : images) {
        TZavDataBase db;
        TZavDataBase::ResetTable(*DbPlayer, 2);
        EXPECT_EQ(Raised([&] { Load(db, image); }), "Stream read error") << ToHex(image);
        EXPECT_EQ(DbPlayer->Count(), 2);
    }
}

TEST(DataBase, ADamagedChunkRaisesTheReadErrorAndKeepsTheTablesReadBefore) {
    const Bytes before = kHeader + Chunk(22, ChunkList().String(84, "Desert"));
    const Bytes heroes = Heroes("Alex");
    const std::vector<Bytes> images = {
        // The length reaches past the end of the file.
        before + CompactInt(11) + CompactInt(static_cast<int32_t>(heroes.size()) + 1) + heroes,
        // The file ends inside a chunk's length, or before its length.
        before + Hex("0B 81"),
        before + Hex("0B"),
        // The hero list ends inside its body.
        before + Chunk(11, Bytes(heroes.begin(), heroes.end() - 1)),
    };
    for (const Bytes& image : images) {
        TZavDataBase db;
        EXPECT_EQ(Raised([&] { Load(db, image); }), "Stream read error") << ToHex(image);
        EXPECT_EQ(DbSystem->BattleTestBackdrop, "Desert");
    }
    // A list that fails inside its body is left empty, not half read.
    TZavDataBase db;
    EXPECT_ANY_THROW(Load(db, images.back()));
    EXPECT_EQ(DbPlayer->Count(), 0);
}

TEST(DataBase, AMissingFileRaisesTheOpenError) {
    TempDir folder;
    std::filesystem::create_directory(folder / "Folder.zdb");
    TZavDataBase db;
    for (const std::string name : {"Absent.zdb", "Folder.zdb"}) {
        const std::string path = (folder / name).string();
        EXPECT_EQ(Raised([&] { db.LoadFromFile(path); }), "Cannot open file \"" + path + "\"");
    }
}

TEST(DataBase, LoadReadsTheGameFoldersDatabaseWhateverItsLetterCase) {
    TempDir folder;
    GameFolder = folder.Path().string() + "/";
    TZavDataBase db;
    EXPECT_EQ(Raised([&] { db.Load(); }), "Cannot open file \"" + GameFolder + "Talmor.zdb\"");
    folder.Write("TALMOR.ZDB", ToString(kHeader + Chunk(11, Heroes("Alex"))));
    db.Load();
    EXPECT_EQ(DbPlayer->ById(1).Name, "Alex");
    GameFolder.clear();
}

TEST(DataBase, SavesTheHeaderAndEveryTableInChunkOrderAndReadsThemBack) {
    Bytes image;
    {
        TZavDataBase db;
        DbPlayer->ById(1).Name = "Alex";
        DbSwitch->GetOrCreate(2).Name = "Door";
        DbVocabulary->Victory = "Won";
        TByteWriter writer;
        db.SaveToStream(writer);
        image = writer.Bytes();
    }
    ASSERT_GE(image.size(), 12u);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 12), kHeader);
    // The chunks follow each other from 11 to 25.
    TByteReader reader(image);
    ReadCompactString(reader);
    for (int32_t id = 11; id <= 25; ++id) {
        EXPECT_EQ(ReadCompactInt(reader), id);
        ReadCompactSection(reader);
    }
    EXPECT_EQ(reader.Remaining(), 0u);

    TZavDataBase db;
    Load(db, image);
    EXPECT_EQ(DbPlayer->ById(1).Name, "Alex");
    EXPECT_EQ(DbSwitch->ById(2).Name, "Door");
    EXPECT_EQ(DbVocabulary->Victory, "Won");
    EXPECT_EQ(DbSystem->SaveCount, 1); // every save counts itself
}
