#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Catalog.h"
#include "Singleton.h"
#include "ZGD_CmnEvent.h"
#include "ZGD_Map.h"
#include "ZGD_Monster.h"
#include "ZGD_Panorama.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Picture.h"
#include "ZGD_Player.h"
#include "ZGD_Scripter.h"
#include "ZGD_Screen.h"
#include "ZGD_Ship.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

// The short summary at the front of every save file, which the title and the
// save screen show without loading the game: when it was saved, the party's
// leader, and the faces of the four members. Stored as chunk 100.
class TZavgSaveHeader : public TCatalogBaseItem {
public:
    static constexpr int32_t kMembers = 4;

    TZavgSaveHeader() { Reset(); }

    void Describe(TCatalogFields& fields) override;
    // Filled from the party first: the time now, the leader and the faces.
    void SaveToStream(TByteWriter& stream) override;

    // Of members 0 to 3; empty and 0 for any other number.
    std::string FaceName(int32_t member) const;
    int32_t FaceIndex(int32_t member) const;

    // Local date and time of saving: days since 30 December 1899, the fraction
    // being the time of day; 0 for no save.
    double SaveTime = 0;
    std::string LeaderName;
    int32_t LeaderLevel = 0;
    int32_t LeaderHP = 0;
    struct TFace {
        std::string Name; // in "FaceSet"
        int32_t Index = 0;
    };
    std::array<TFace, kMembers> MemberFaces;
};

extern TSingleton<TZavgSaveHeader> ZavgSaveHeader;

// One chunk of a save file: its id, the singleton stored in it (a record or
// a list) and the singleton's name, which the JSON printer shows.
struct TZavgSaveChunk {
    int32_t Id;
    const char* Name;
    TCatalogBaseItem* Record; // null for a list
    TCatalog* List;           // null for a record

    void Save(TByteWriter& stream) const;
    void Load(TByteReader& stream) const;
};

// Owns the state of a game in progress: creates every game-state singleton,
// resets them together for a new game, writes them into a save file and reads
// them back, and frees them.
class TZavgSaveData {
public:
    static constexpr const char* kHeader = "ZavSaveData";
    static constexpr int32_t kSlotCount = 15;
    static constexpr int32_t kFirstChunk = 100;
    static constexpr int32_t kLastChunk = 114;
    static constexpr int32_t kChunkCount = kLastChunk - kFirstChunk + 1;

    TZavgSaveData() = default;
    TZavgSaveData(const TZavgSaveData&) = delete;
    TZavgSaveData& operator=(const TZavgSaveData&) = delete;

    void ResetAll();
    // Everything reset, then the party teleported to the map tree's start
    // position ("Create Start Party Position" when it has none); the screen
    // is black, so the move shows no transition.
    void NewGame();

    // The saved singletons by chunk id, 100 to 114.
    std::array<TZavgSaveChunk, kChunkCount> Chunks();

    // The header text, then chunks 100 to 114 as id, body length and body.
    void WriteSave(TByteWriter& stream);
    // A header text other than kHeader raises EReadError. Chunks are read in
    // the file's order; unknown ids are skipped, and each body is read within
    // its length, however much its singleton reads. With HeaderOnly only the
    // save header is read.
    void ReadSave(TByteReader& stream);
    // Unless HeaderOnly, every singleton is reset first. Only a file inside the
    // save folder is opened; a missing or unreadable file raises.
    void LoadFile(const std::string& fileName);
    // Replaces the file in one step; false, with a warning said, when it cannot
    // be written (the old file then stays as it was).
    bool SaveFile(const std::string& fileName);

    // The game folder, or where the game folder cannot be written a folder of
    // its name in the documents folder (made by the first save there); empty,
    // when there is no documents folder either, for nowhere to save.
    std::string SaveFolder() const;
    // The save folder and "Save%.2d.zsd"; empty without a save folder.
    std::string SlotFileName(int32_t slot) const;
    // A file of the slot's name is there, readable or not.
    bool SlotFileExists(int32_t slot) const;
    // A full load; false when the slot has no file. Errors raise.
    bool LoadSlot(int32_t slot);
    // Only the save header, the game in progress untouched; false for a
    // missing file or one that cannot be read, the header then reset.
    bool LoadSlotHeader(int32_t slot);
    // False, with a warning said, when the save could not be written.
    bool SaveSlot(int32_t slot);

    // The next read stops after the save header and resets nothing; set by
    // LoadSlotHeader until the next LoadSlot.
    uint8_t HeaderOnly = 0;

private:
    // The game-state singletons in their order: made and reset in it, freed in
    // reverse; each holds its Zavg* global while it lives.
    TOwned<TZavgSaveHeader> header_{ZavgSaveHeader};
    TOwned<TZavgSystem> system_{ZavgSystem};
    TOwned<TZavgScreen> screen_{ZavgScreen};
    TOwned<TZavgPicture> picture_{ZavgPicture};
    TOwned<TZavgParty> party_{ZavgParty, 0};
    TOwned<TZavgShip> boat_{ZavgBoat, 1};
    TOwned<TZavgShip> ship_{ZavgShip, 2};
    TOwned<TZavgShip> airship_{ZavgAirship, 3};
    TOwned<TZavgPlayer> player_{ZavgPlayer};
    TOwned<TZavgPartyInfo> partyInfo_{ZavgPartyInfo};
    TOwned<TZavgTeleport> teleport_{ZavgTeleport};
    TOwned<TZavgMap> map_{ZavgMap};
    TOwned<TZavgPanorama> panorama_{ZavgPanorama};
    TOwned<TZavgScripter> scripter_{ZavgScripter};
    TOwned<TZavgCommonEvent> commonEvent_{ZavgCommonEvent};
    TOwned<TZavgMonster> monster_{ZavgMonster};
    TOwned<TZavgBattleScripter> battleScripter_{ZavgBattleScripter};
};

extern TSingleton<TZavgSaveData> ZavgSaveData;
