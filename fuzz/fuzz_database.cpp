// Reads the input as a whole database file. Bad input may only end in
// EReadError. What loads must load the same when read a second time without a
// reset first (an unchanged file), and its stored form must settle: the third
// save equals the second. The battle animations keep what a first load made of
// them and cut a longer table by its last records, so a table stored twice or
// whose ids are not 1 to its count (never written so by the editor) reloads
// differently by design; the reload is compared only where it is stored once
// with such ids.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "DataBaseObj.h"
#include "StreamUtils.h"
#include "ZD_Animation.h"
#include "ZD_System.h"

namespace {

constexpr int32_t kAnimationChunk = 19;

void Load(TZavDataBase& db, std::span<const uint8_t> image) {
    TByteReader reader(image);
    db.LoadFromStream(reader);
}

// Every save counts itself, and battle animations write back the bytes they
// were read from: both are set aside, so that the fields alone are compared.
TBytes Saved(TZavDataBase& db) {
    DbSystem->SaveCount = 0;
    for (int32_t i = 0; i < DbAnimation->Count(); ++i)
        DbAnimation->ItemAt(i)->ParseMark = true;
    TByteWriter writer;
    db.SaveToStream(writer);
    return writer.Bytes();
}

// The times the file holds the battle animations' chunk.
int AnimationChunks(std::span<const uint8_t> image) {
    TByteReader reader(image);
    ReadCompactString(reader);
    int chunks = 0;
    while (reader.Remaining() > 0) {
        if (ReadCompactInt(reader) == kAnimationChunk) ++chunks;
        ReadCompactSection(reader);
    }
    return chunks;
}

bool AnimationIdsAreDense() {
    for (int32_t i = 0; i < DbAnimation->Count(); ++i)
        if (DbAnimation->ItemAt(i)->Id != i + 1) return false;
    return true;
}

TBytes Resaved(TZavDataBase& db, const TBytes& image) {
    db.Reset();
    Load(db, image);
    return Saved(db);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The tables are globals: one database serves every input.
    static TZavDataBase db;
    const std::span<const uint8_t> input(data, size);
    db.Reset();
    try {
        Load(db, input);
    } catch (const EReadError&) {
        return 0;
    }
    if (AnimationChunks(input) == 1 && AnimationIdsAreDense()) {
        Load(db, input);
        const TBytes reloaded = Saved(db);
        db.Reset();
        Load(db, input);
        if (Saved(db) != reloaded) std::abort();
    }
    const TBytes loaded = Saved(db);

    const TBytes second = Resaved(db, loaded);
    if (Resaved(db, second) != second) std::abort();
    return 0;
}
