#pragma once

#include <cstdint>

#include "Catalog.h"

// One byte per id 1..Count inside a record (a hero's rank per condition, an
// item's flag per attribute), stored as a count chunk and, under the next
// chunk id, a block chunk. Ids outside the table answer the table's default
// byte. A record states it in its Describe with one line:
//
//   ConditionRanks.Describe(fields, 71, "ConditionRankCount", "ConditionRanks");
//
// and, when its save drops entries the database no longer needs, trims it
// first in its SaveToStream override:
//
//   ConditionRanks.Trim(DbStatus);
class TIdByteTable {
public:
    explicit TIdByteTable(uint8_t defaultByte) : DefaultByte(defaultByte) {}

    // Both chunks reset to an empty table. Reading takes the count and the
    // block as stored, each on its own, so a file where they disagree saves
    // back as it was (the block never beyond the bytes it holds).
    void Describe(TCatalogFields& fields, int32_t countChunk, const char* countName,
                  const char* tableName);

    // The byte of `id`, or the default outside 1..Count and past the stored block.
    uint8_t Lookup(int32_t id) const;
    // Makes it `count` entries (none for a negative count); entries from the
    // old count on take the default byte.
    void Resize(int32_t count);
    // Cuts the table after its last entry other than the default, or after
    // the last item of the table the ids refer to when that comes first (so
    // defaults before an id that table lacks stay). Without that table (no
    // database loaded) only the trailing defaults go.
    void Trim(const TCatalog* referenced);

    const uint8_t DefaultByte;
    int32_t Count = 0;
    TBytes Bytes;

private:
    // Entries that both the count and the block hold.
    size_t StoredEntries() const;
};
