/*
 * Keeps a byte table whose count and byte block can disagree, because Describe hands them to the
 * catalog fields as two separate chunks. Lookup and Trim go by the shorter of the two, and Resize
 * makes both the same length again.
 */
#include "IdByteTable.h"

#include <algorithm>

void TIdByteTable::Describe(TCatalogFields& fields, int32_t countChunk, const char* countName,
                            const char* tableName) {
    fields.Int(countChunk, countName, Count, 0);
    fields.Block(countChunk + 1, tableName, Bytes, Count);
}

size_t TIdByteTable::StoredEntries() const {
    return std::min(static_cast<size_t>(std::max(Count, 0)), Bytes.size());
}

uint8_t TIdByteTable::Lookup(int32_t id) const {
    if (id < 1 || static_cast<size_t>(id) > StoredEntries()) return DefaultByte;
    return Bytes[id - 1];
}

void TIdByteTable::Resize(int32_t count) {
    count = std::max(count, 0);
    // An entry the count held but a short block lacked is new here too.
    Bytes.resize(std::min(StoredEntries(), static_cast<size_t>(count)));
    // With Count 2, five stored bytes and a new count of 4, the table is first cut to 2 and then
    // gains two defaults, so bytes beyond the old count never surface.
    Bytes.resize(count, DefaultByte);
    Count = count;
}

void TIdByteTable::Trim(const TCatalog* referenced) {
    size_t used = StoredEntries();
    while (used > 0 && Bytes[used - 1] == DefaultByte)
        --used;
    if (referenced) used = std::min(used, static_cast<size_t>(std::max(referenced->Count(), 0)));
    Resize(static_cast<int32_t>(used));
}
