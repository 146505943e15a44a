// Reads the input as each record kind of the system tables: the system
// record, the vocabulary, and the switch, variable, chipset and battle
// animation tables. Bad input may only end in EReadError. What loads must save
// and load again, and its stored form must settle: the third save equals the
// second. A battle animation table is also loaded a second time from the same
// input, as an unchanged database is, where its records pass over the bytes
// they keep.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "ZD_Animation.h"
#include "ZD_ChipSet.h"
#include "ZD_Switch.h"
#include "ZD_System.h"
#include "ZD_Variable.h"
#include "ZD_Vocabulary.h"

namespace {

// What a record or table needs before it is saved for the comparison.
void PrepareSave(TCatalogBaseItem&) {}
void PrepareSave(TCatalog&) {}
// Every save counts itself.
void PrepareSave(TZavSystem& system) {
    system.SaveCount = 0;
}
// Serialized from the fields, not written back from the kept bytes.
void PrepareSave(TZavAnimation& table) {
    for (int32_t i = 0; i < table.Count(); ++i)
        table.ItemAt(i)->ParseMark = true;
}

template <class TRecord> TBytes Saved(TRecord& record) {
    PrepareSave(record);
    TByteWriter writer;
    record.SaveToStream(writer);
    return writer.Bytes();
}

// Loads into a fresh record, so that every animation record is parsed.
template <class TRecord> TBytes Resaved(const TBytes& bytes) {
    TRecord record;
    TByteReader reader(bytes);
    record.LoadFromStream(reader);
    return Saved(record);
}

template <class TRecord> void Check(std::span<const uint8_t> input) {
    TRecord record;
    TByteReader reader(input);
    try {
        record.LoadFromStream(reader);
    } catch (const EReadError&) {
        return;
    }
    const TBytes second = Resaved<TRecord>(Saved(record));
    if (Resaved<TRecord>(second) != second) std::abort();
}

void CheckAnimationReload(std::span<const uint8_t> input) {
    TZavAnimation table;
    TByteReader first(input);
    try {
        table.LoadFromStream(first);
    } catch (const EReadError&) {
        return;
    }
    TByteWriter kept;
    table.SaveToStream(kept);
    // The same bytes again: every record passes over what it keeps.
    TByteReader again(input);
    table.LoadFromStream(again);
    TByteWriter reloaded;
    table.SaveToStream(reloaded);
    if (reloaded.Bytes() != kept.Bytes()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    Check<TZavSystem>(input);
    Check<TZavVocabulary>(input);
    Check<TZavSwitch>(input);
    Check<TZavVariable>(input);
    Check<TZavChipSet>(input);
    Check<TZavAnimation>(input);
    CheckAnimationReload(input);
    return 0;
}
