/*
 * Keeps the state of a game in progress and moves it between memory and numbered slot files.
 * WriteSave puts each singleton's data behind an id and a length, and ReadSave walks the same
 * frames and hands each body to the singleton its id selects. LoadSlot and LoadSlotHeader both
 * read through LoadFile and ReadSave, and the HeaderOnly flag they set first decides how much is
 * reset and read. SaveFolder returns an empty string when there is nowhere to save, and the slot
 * methods pass that on as an empty file name.
 */
#include "SaveData.h"

#include <algorithm>
#include <cstdio>

#include "Exception.h"
#include "Files.h"
#include "Platform.h"
#include "ReadError.h"
#include "RuntimeData.h"
#include "ZD_MapTree.h"
#include "ZGD_ScriptLinks.h"

TSingleton<TZavgSaveHeader> ZavgSaveHeader;
TSingleton<TZavgSaveData> ZavgSaveData;

// ---------------------------------------------------------------- the save header

namespace {
// The stored names count members from 1, while the arrays and the accessors count from 0.
constexpr const char* kFaceNameFields[TZavgSaveHeader::kMembers] = {"Face1Name", "Face2Name",
                                                                    "Face3Name", "Face4Name"};
constexpr const char* kFaceIndexFields[TZavgSaveHeader::kMembers] = {"Face1Index", "Face2Index",
                                                                     "Face3Index", "Face4Index"};
} // namespace

// Each member takes two neighbouring ids, the name on the odd one and the index on the even one:
// member 2 has its face name at 21 + 4 = 25 and its face index at 26.
void TZavgSaveHeader::Describe(TCatalogFields& fields) {
    fields.Double(1, "SaveTime", SaveTime, 0);
    fields.String(11, "LeaderName", LeaderName, SkippedWhenEmpty);
    fields.Int(12, "LeaderLevel", LeaderLevel, 0);
    fields.Int(13, "LeaderHP", LeaderHP, 0);
    for (int32_t i = 0; i < kMembers; ++i) {
        fields.String(21 + 2 * i, kFaceNameFields[i], MemberFaces[i].Name, SkippedWhenEmpty);
        fields.Int(22 + 2 * i, kFaceIndexFields[i], MemberFaces[i].Index, 0);
    }
}

void TZavgSaveHeader::SaveToStream(TByteWriter& stream) {
    // Clears what an earlier save or a slot preview left here, so that a party of two does not
    // keep old faces for members 2 and 3.
    Reset();
    SaveTime = platform::Get().LocalDateTime();
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    // An empty party has no member 0, and the leader fields then keep their reset values.
    if (const TZavgPlayerItem* leader = party.Member(0)) {
        LeaderName = leader->Name();
        LeaderLevel = leader->Level;
        LeaderHP = leader->HP;
    }
    for (int32_t i = 0; i < kMembers; ++i) {
        if (const TZavgPlayerItem* member = party.Member(i))
            MemberFaces[i] = {member->FaceName(), member->FaceIndex()};
    }
    TCatalogBaseItem::SaveToStream(stream);
}

std::string TZavgSaveHeader::FaceName(int32_t member) const {
    return member >= 0 && member < kMembers ? MemberFaces[member].Name : std::string();
}

int32_t TZavgSaveHeader::FaceIndex(int32_t member) const {
    return member >= 0 && member < kMembers ? MemberFaces[member].Index : 0;
}

// ---------------------------------------------------------------- chunks

void TZavgSaveChunk::Save(TByteWriter& stream) const {
    // Chunks sets exactly one of the two pointers, so a null Record means that List can be
    // followed.
    if (Record) Record->SaveToStream(stream);
    else List->SaveToStream(stream);
}

void TZavgSaveChunk::Load(TByteReader& stream) const {
    if (Record) Record->LoadFromStream(stream);
    else List->LoadFromStream(stream);
}

// ReadSave finds an entry by its id minus kFirstChunk, so the rows must stay in id order without
// gaps: id 109 has to be row 9. The pointers lead into this object's own members and hold only
// while it lives.
std::array<TZavgSaveChunk, TZavgSaveData::kChunkCount> TZavgSaveData::Chunks() {
    return {{
        {100, "SaveHeader", &*header_, nullptr},
        {101, "System", &*system_, nullptr},
        {102, "Screen", &*screen_, nullptr},
        {103, "Picture", nullptr, &*picture_},
        {104, "Party", &*party_, nullptr},
        {105, "Boat", &*boat_, nullptr},
        {106, "Ship", &*ship_, nullptr},
        {107, "Airship", &*airship_, nullptr},
        {108, "Player", nullptr, &*player_},
        {109, "PartyInfo", &*partyInfo_, nullptr},
        {110, "Teleport", nullptr, &*teleport_},
        {111, "Map", &*map_, nullptr},
        {112, "Panorama", &*panorama_, nullptr},
        {113, "Scripter", &*scripter_, nullptr},
        {114, "CommonEvent", nullptr, &*commonEvent_},
    }};
}

// ---------------------------------------------------------------- the game state

void TZavgSaveData::ResetAll() {
    ZavgSaveHeader->Reset();
    ZavgSystem->Reset();
    ZavgScreen->Reset();
    ZavgPicture->Reset();
    ZavgParty->Reset();
    ZavgBoat->Reset();
    ZavgShip->Reset();
    ZavgAirship->Reset();
    ZavgPlayer->Reset();
    ZavgPartyInfo->Reset();
    ZavgTeleport->Reset();
    ZavgMap->Reset();
    ZavgPanorama->Reset();
    ZavgScripter->Reset();
    ZavgCommonEvent->Reset();
    // These last two have no row in Chunks, so they are reset with the rest but not written to a
    // save.
    ZavgMonster->Reset();
    ZavgBattleScripter->Reset();
}

void TZavgSaveData::NewGame() {
    ResetAll();
    const TZavMapStartPosition& start = MapTree->StartPosition;
    // Map id 0 stands for no start position. By now the former game has already been reset.
    if (start.PartyMapId == 0) throw Exception("Create Start Party Position");
    TZavgSceneLink& field = SceneLink();
    field.SetTeleport(start.PartyMapId, start.PartyX, start.PartyY);
    field.DoTeleport();
}

// ---------------------------------------------------------------- save files

void TZavgSaveData::WriteSave(TByteWriter& stream) {
    WriteCompactString(stream, kHeader);
    for (const TZavgSaveChunk& chunk : Chunks()) {
        // The body goes into a writer of its own first, because its length must stand before it in
        // the file.
        TByteWriter body;
        chunk.Save(body);
        WriteCompactInt(stream, chunk.Id);
        WriteCompactInt(stream, static_cast<int32_t>(body.Bytes().size()));
        stream.WriteBytes(body.Bytes());
    }
}

void TZavgSaveData::ReadSave(TByteReader& stream) {
    if (ReadCompactString(stream) != kHeader) throw EReadError();
    const auto chunks = Chunks();
    while (stream.Remaining() > 0) {
        const int32_t id = ReadCompactInt(stream);
        // A negative stored length becomes a huge unsigned one, -1 for example 4294967295, and is
        // then cut to the bytes that remain.
        const auto length = static_cast<uint32_t>(ReadCompactInt(stream));
        // A body cut off by the end of the file is read as far as it goes; the
        // loop then ends.
        TByteReader body = stream.ReadSection(std::min<uint64_t>(length, stream.Remaining()));
        // The body was already taken from the stream, so skipping it here leaves the reader at the
        // next chunk.
        if (id < kFirstChunk || id > kLastChunk) continue;
        // Reading a header leaves the game in progress alone, also where a
        // file stores other chunks before it.
        if (HeaderOnly && id != kFirstChunk) continue;
        chunks[id - kFirstChunk].Load(body);
        if (HeaderOnly) return;
    }
}

void TZavgSaveData::LoadFile(const std::string& fileName) {
    // This happens before the file is opened, so a failed full load does not bring the former game
    // back. Chunks that the file lacks keep their reset values.
    if (!HeaderOnly) ResetAll();
    const TGameFile file = ReadFileInside(fileName, SaveFolder());
    const auto* bytes = reinterpret_cast<const uint8_t*>(file.Bytes.data());
    // The span only views file.Bytes, so the file must stay alive until ReadSave is done.
    TByteReader reader(std::span<const uint8_t>(bytes, file.Bytes.size()));
    ReadSave(reader);
}

bool TZavgSaveData::SaveFile(const std::string& fileName) {
    if (fileName.empty()) {
        platform::Warn("Cannot save the game: there is no documents folder to keep it in");
        return false;
    }
    TByteWriter stream;
    WriteSave(stream);
    const TBytes& bytes = stream.Bytes();
    const auto failure = platform::WriteFileAtomically(
        fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!failure) return true;
    platform::Warn(failure->Text());
    return false;
}

std::string TZavgSaveData::SaveFolder() const {
    if (!SceneLink().ExeReadOnly()) return GameFolder;
    const std::string documents = platform::DocumentsFolder();
    if (documents.empty()) return "";
    // No separator is put after the documents path, so that path has to end with one itself.
    return documents + SceneLink().GameFolderName() + "/";
}

std::string TZavgSaveData::SlotFileName(int32_t slot) const {
    const std::string folder = SaveFolder();
    if (folder.empty()) return "";
    char name[32];
    // The precision pads to two digits: slot 3 gives Save03.zsd and slot 12 gives Save12.zsd.
    std::snprintf(name, sizeof name, "Save%.2d.zsd", slot);
    return folder + name;
}

bool TZavgSaveData::SlotFileExists(int32_t slot) const {
    const std::string name = SlotFileName(slot);
    return !name.empty() && platform::FileExists(name);
}

bool TZavgSaveData::LoadSlot(int32_t slot) {
    HeaderOnly = 0;
    if (!SlotFileExists(slot)) return false;
    LoadFile(SlotFileName(slot));
    return true;
}

bool TZavgSaveData::LoadSlotHeader(int32_t slot) {
    // Done before the file is looked for, so an empty slot does not show the header of the slot
    // read before it.
    ZavgSaveHeader->Reset();
    HeaderOnly = 1;
    if (!SlotFileExists(slot)) return false;
    try {
        LoadFile(SlotFileName(slot));
        return true;
    } catch (const std::exception&) {
        // Not half a header: a slot that cannot be read shows no save.
        ZavgSaveHeader->Reset();
        return false;
    }
}

bool TZavgSaveData::SaveSlot(int32_t slot) {
    // Made only for a save, so that reading the slots leaves nothing behind.
    const std::string folder = SaveFolder();
    // The game folder is not created here. An empty folder goes on to SaveFile, which gives the
    // warning for it.
    if (!folder.empty() && folder != GameFolder) {
        if (const auto failure = platform::CreateFolder(folder)) {
            platform::Warn(failure->Text());
            return false;
        }
    }
    return SaveFile(SlotFileName(slot));
}
