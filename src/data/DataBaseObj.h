#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Catalog.h"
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
#include "Singleton.h"

// One table of the database as the file stores it: its chunk id, the name of
// its global, and the table itself (a list, or a single record).
struct TDataBaseTable {
    int32_t ChunkId;
    const char* Name;
    TCatalog* List;           // null for a single record
    TCatalogBaseItem* Record; // null for a list
};

// Creates, owns and frees the fifteen database tables (each reached through
// its Db* global) and reads them from the database file Talmor.zdb. The player only
// reads the file; the sample-game builder writes one.
class TZavDataBase {
public:
    static constexpr int32_t kTableCount = 15;
    static constexpr const char* kHeader = "ZavDataBase";

    // Creates the tables in chunk order, then Reset.
    TZavDataBase();
    // Frees the tables in the reverse order.
    ~TZavDataBase();
    TZavDataBase(const TZavDataBase&) = delete;
    TZavDataBase& operator=(const TZavDataBase&) = delete;

    // The tables in creation and file order (chunks 11 to 25).
    std::array<TDataBaseTable, kTableCount> Tables() const;

    // Clears the list, then gives it n default items with ids 1 to n.
    static void ResetTable(TCatalog& list, int32_t n);
    // One default item in every list, the default vocabulary and system
    // record; the cached size and age 0.
    void Reset();

    // The file image: the header, then chunks up to the end with no
    // terminator. Every chunk is read within the length it gives; unknown ids
    // are passed over. A wrong header, or a chunk that reaches past the end,
    // raises EReadError.
    void LoadFromStream(TByteReader& stream);
    // Resets first unless the file's size and age are those of the last load,
    // then parses it as it is read, holding one table's chunk at a time. A
    // file that cannot be opened raises Exception.
    void LoadFromFile(const std::string& path);
    // Talmor.zdb of the game folder, found whatever its letter case.
    void Load();
    // The header and every table's chunk, in table order.
    void SaveToStream(TByteWriter& stream);

    // Of the file at the last load; 0 after Reset. The size is kept to its
    // low 32 bits, the age is the modification time in whole seconds.
    int32_t CachedSize = 0;
    int32_t CachedAge = 0;

private:
    // The header and the chunks of a file image or of a file being read.
    template <class Source> void LoadTables(Source& source);

    // In chunk order; each holds its Db* global while it lives.
    TOwned<TZavPlayer> player_{DbPlayer};
    TOwned<TZavSkill> skill_{DbSkill};
    TOwned<TZavItem> item_{DbItem};
    TOwned<TZavMonster> monster_{DbMonster};
    TOwned<TZavMonGroup> monGroup_{DbMonGroup};
    TOwned<TZavGround> ground_{DbGround};
    TOwned<TZavAttrib> attrib_{DbAttrib};
    TOwned<TZavStatus> status_{DbStatus};
    TOwned<TZavAnimation> animation_{DbAnimation};
    TOwned<TZavChipSet> chipSet_{DbChipSet};
    TOwned<TZavVocabulary> vocabulary_{DbVocabulary};
    TOwned<TZavSystem> system_{DbSystem};
    TOwned<TZavSwitch> switch_{DbSwitch};
    TOwned<TZavVariable> variable_{DbVariable};
    TOwned<TZavCommonEvent> commonEvent_{DbCommonEvent};
};

// The database; the main form creates and frees it.
extern TSingleton<TZavDataBase> ZavDataBase;
