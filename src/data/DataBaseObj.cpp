/*
 * Keeps the game's tables in step with one chunked file image. Tables() pairs each table with its
 * chunk id, and resetting, loading and saving all walk that list, so a table missing from it would
 * take part in none of them. Load finds the file, LoadFromFile decides whether the tables must be
 * reset first, and LoadTables then parses either a memory reader or an open file through the same
 * code.
 */
#include "DataBaseObj.h"

#include "RuntimeData.h"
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

TSingleton<TZavDataBase> ZavDataBase;

namespace {

constexpr const char* kFileName = "Talmor.zdb";

} // namespace

TZavDataBase::TZavDataBase() {
    Reset();
}

TZavDataBase::~TZavDataBase() = default;

// The row order is the order SaveToStream writes; loading goes by id alone. Each row sets exactly
// one pointer, since callers test List and otherwise dereference Record unchecked.
std::array<TDataBaseTable, TZavDataBase::kTableCount> TZavDataBase::Tables() const {
    return {{
        {11, "DbPlayer", DbPlayer, nullptr},
        {12, "DbSkill", DbSkill, nullptr},
        {13, "DbItem", DbItem, nullptr},
        {14, "DbMonster", DbMonster, nullptr},
        {15, "DbMonGroup", DbMonGroup, nullptr},
        {16, "DbGround", DbGround, nullptr},
        {17, "DbAttrib", DbAttrib, nullptr},
        {18, "DbStatus", DbStatus, nullptr},
        {19, "DbAnimation", DbAnimation, nullptr},
        {20, "DbChipSet", DbChipSet, nullptr},
        {21, "DbVocabulary", nullptr, DbVocabulary},
        {22, "DbSystem", nullptr, DbSystem},
        {23, "DbSwitch", DbSwitch, nullptr},
        {24, "DbVariable", DbVariable, nullptr},
        {25, "DbCommonEvent", DbCommonEvent, nullptr},
    }};
}

void TZavDataBase::ResetTable(TCatalog& list, int32_t n) {
    list.Clear();
    // Ids start at 1, so an n of 0 or less leaves the list empty.
    for (int32_t id = 1; id <= n; ++id)
        list.GetOrCreate(id);
}

void TZavDataBase::Reset() {
    for (const TDataBaseTable& table : Tables()) {
        if (table.List)
            ResetTable(*table.List, 1);
        else
            table.Record->Reset();
    }
    // Zeros make the next LoadFromFile see a changed file, unless its own size and age are both 0.
    CachedSize = 0;
    CachedAge = 0;
}

namespace {

// The database file front to back with the reads of a TByteReader, holding
// only the chunk being parsed.
class TFileChunks {
public:
    explicit TFileChunks(TGameFileStream& file) : file_(file) {}

    uint64_t Remaining() const { return file_.Remaining(); }
    uint8_t ReadByte() { return file_.Read(1)[0]; }
    // Valid until the next read.
    TByteReader ReadSection(uint64_t length) { return TByteReader{file_.Read(length)}; }

private:
    // Not owned: the stream must outlive this object.
    TGameFileStream& file_;
};

} // namespace

template <class Source> void TZavDataBase::LoadTables(Source& source) {
    TByteReader header = ReadCompactSection(source);
    // The whole section is compared, so longer text that merely begins with the header is refused
    // too.
    if (header.ReadString(header.Remaining()) != kHeader) throw EReadError();
    const auto tables = Tables();
    while (source.Remaining() > 0) {
        const int32_t chunkId = ReadCompactInt(source);
        // The table reads inside its body; whatever it leaves, the next chunk
        // starts where the length says.
        TByteReader body = ReadCompactSection(source);
        // An id such as 26 matches no row and its body is dropped. A repeated id loads into the
        // same table again.
        for (const TDataBaseTable& table : tables) {
            if (table.ChunkId != chunkId) continue;
            if (table.List)
                table.List->LoadFromStream(body);
            else
                table.Record->LoadFromStream(body);
        }
    }
}

void TZavDataBase::LoadFromStream(TByteReader& stream) {
    LoadTables(stream);
}

void TZavDataBase::LoadFromFile(const std::string& path) {
    TGameFileStream file(path);
    const int32_t size32 = static_cast<int32_t>(static_cast<uint32_t>(file.Size()));
    // The file's age is only compared with the last load's: 32 bits of it do.
    const int32_t age = static_cast<int32_t>(static_cast<uint32_t>(file.ModifiedSeconds()));
    if (size32 != CachedSize || age != CachedAge) {
        Reset();
        // Stored after Reset, which zeroes both.
        CachedSize = size32;
        CachedAge = age;
    }
    TFileChunks chunks(file);
    LoadTables(chunks);
}

void TZavDataBase::Load() {
    const std::string found = ResolveGamePath(kFileName);
    // An empty result still becomes a path, so a missing file raises in LoadFromFile instead of
    // passing unnoticed.
    LoadFromFile(found.empty() ? GameFolder + kFileName : found);
}

void TZavDataBase::SaveToStream(TByteWriter& stream) {
    WriteCompactString(stream, kHeader);
    for (const TDataBaseTable& table : Tables()) {
        // Buffered separately because the length goes out ahead of the body.
        TByteWriter body;
        if (table.List)
            table.List->SaveToStream(body);
        else
            table.Record->SaveToStream(body);
        WriteCompactInt(stream, table.ChunkId);
        WriteCompactInt(stream, static_cast<int32_t>(body.Bytes().size()));
        stream.WriteBytes(body.Bytes());
    }
}
