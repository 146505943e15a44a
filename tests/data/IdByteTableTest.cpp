/*
 * The tests pin down a table that holds one byte per id, from lookups through storage in a record
 * to resizing and trimming. The entry of an id is the byte at id - 1, and every id without an
 * entry reads as the table's default byte. Count and Bytes are separate fields that may disagree,
 * so many tests set them apart on purpose and check that only the part both cover is used. Records
 * travel through Saved and Load, while trimming is measured against a small catalog built for the
 * purpose.
 */
#include "IdByteTable.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

// A record holding one table with default byte 2 under chunks 71 and 72.
class TRanked : public TCatalogBaseItem {
public:
    // Level has no initializer of its own, so its starting value is left to Reset.
    TRanked() { Reset(); }
    void Describe(TCatalogFields& fields) override {
        fields.Int(1, "Level", Level, 0);
        // Only the count's chunk id is passed; the block takes the next one, 72.
        Ranks.Describe(fields, 71, "RankCount", "Ranks");
    }

    int32_t Level;
    TIdByteTable Ranks{2};
};

// A table of the ids 1..count, for the tables trimmed against it.
class TNamed : public TCatalogItem {
public:
    explicit TNamed(int32_t id) : TCatalogItem(id) { Reset(); }
    void Describe(TCatalogFields& fields) override { fields.String(1, "Name", Name, SkippedWhenEmpty); }
};

struct TReferenced {
    explicit TReferenced(int32_t count) {
        for (int32_t id = 1; id <= count; ++id)
            Table.GetOrCreate(id);
    }
    TCatalogOf<TNamed> Table;
};

// Gives the table a count and block that agree. The size is read before the move, which may leave
// bytes empty.
void Set(TIdByteTable& table, TBytes bytes) {
    table.Count = static_cast<int32_t>(bytes.size());
    table.Bytes = std::move(bytes);
}

TEST(IdByteTable, LookupGivesTheEntryOfIdMinus1AndTheDefaultOutsideTheTable) {
    TIdByteTable table(2);
    Set(table, {2, 0, 2});
    EXPECT_EQ(table.Lookup(2), 0);
    // Ids 1 and 3 are stored 2s that equal the default; the others lie outside, where id - 1 would
    // be no valid index.
    for (int32_t id : {1, 3, 4, 0, -1, 2147483647})
        EXPECT_EQ(table.Lookup(id), 2) << id;
    TIdByteTable empty(1);
    EXPECT_EQ(empty.Lookup(1), 1);
}

TEST(IdByteTable, IsStoredAsItsCountAndTheBlockUnderTheNextChunkId) {
    TRanked record;
    // Hex 48 is chunk 72.
    EXPECT_BYTES(Saved(record), "48 00  00"); // an empty block, the count left out as 0
    Set(record.Ranks, {0, 4});
    const Bytes stored = Saved(record);
    EXPECT_BYTES(stored, ChunkList().Int(71, 2).Raw(72, Hex("00 04")));
    TRanked copy;
    Load(copy, stored);
    EXPECT_EQ(copy.Ranks.Count, 2);
    EXPECT_EQ(copy.Ranks.Lookup(2), 4);
    copy.Reset();
    EXPECT_EQ(copy.Ranks.Count, 0);
    EXPECT_TRUE(copy.Ranks.Bytes.empty());
}

// Stored count and block that disagree: lookups stay inside both, and the
// record saves back as it was read, its block never beyond the bytes held.
TEST(IdByteTable, ACountThatDisagreesWithItsBlockIsBoundedWhereUsedAndKept) {
    TRanked record;
    Load(record, ChunkList().Int(71, 5).Raw(72, Hex("00 01 03")));
    // The count allows five ids but the block holds three bytes, so id 3 is the last one stored
    // and ids 4 and 5 fall back to 2.
    EXPECT_EQ(record.Ranks.Lookup(3), 3);
    EXPECT_EQ(record.Ranks.Lookup(4), 2);
    EXPECT_EQ(record.Ranks.Lookup(5), 2);
    EXPECT_BYTES(Saved(record), ChunkList().Int(71, 5).Raw(72, Hex("00 01 03")));

    Load(record, ChunkList().Int(71, 1).Raw(72, Hex("00 01 03")));
    EXPECT_EQ(record.Ranks.Lookup(1), 0);
    EXPECT_EQ(record.Ranks.Lookup(2), 2); // past the count, though in the block
    // The count is kept as 1 and the block is cut to match it, so the bytes 01 and 03 are not
    // written back.
    EXPECT_BYTES(Saved(record), ChunkList().Int(71, 1).Raw(72, Hex("00")));

    Load(record, ChunkList().Int(71, -3).Raw(72, Hex("00")));
    EXPECT_EQ(record.Ranks.Lookup(1), 2);
    // A negative count covers no entries: it is saved unchanged, with an empty block.
    EXPECT_BYTES(Saved(record), ChunkList().Int(71, -3).Raw(72, {}));

    Load(record, ChunkList().Raw(72, Hex("00 00"))); // no count chunk: count 0
    EXPECT_EQ(record.Ranks.Lookup(1), 2);
}

TEST(IdByteTable, ResizeCutsOrFillsFromTheOldCountWithTheDefault) {
    TIdByteTable table(1);
    Set(table, {0, 3, 4});
    table.Resize(5);
    EXPECT_EQ(table.Count, 5);
    EXPECT_EQ(table.Bytes, (TBytes{0, 3, 4, 1, 1}));
    table.Resize(2);
    EXPECT_EQ(table.Count, 2);
    EXPECT_EQ(table.Bytes, (TBytes{0, 3}));
    // A negative size acts as 0 and is not kept as the count.
    table.Resize(-4);
    EXPECT_EQ(table.Count, 0);
    EXPECT_TRUE(table.Bytes.empty());

    // Entries the count held but the block lacked, and block bytes past the
    // count, are new entries and take the default.
    table.Count = 4;
    table.Bytes = {0, 0};
    // Two entries are real, the smaller of count 4 and block size 2, so positions 3 to 5 are
    // filled with 1.
    table.Resize(5);
    EXPECT_EQ(table.Bytes, (TBytes{0, 0, 1, 1, 1}));
    table.Count = 1;
    table.Bytes = {0, 0, 0};
    // Only the first byte counts as an entry. The two old zeros behind it must become 1 and not
    // come back to life as the table grows.
    table.Resize(3);
    EXPECT_EQ(table.Bytes, (TBytes{0, 1, 1}));
}

struct TrimCase {
    const char* what;
    uint8_t defaultByte;
    TBytes bytes;
    int32_t referencedCount; // -1: no referenced table
    TBytes trimmed;
};

class Trimming : public ::testing::TestWithParam<TrimCase> {};

// The kept length is the smaller of the last non-default position and the referenced count. With
// default 0, {0, 0, 1} against two ids gives min(3, 2) = 2, and the two defaults left at the end
// stay.
TEST_P(Trimming, KeepsEntriesUpToTheLastNonDefaultOneAndTheReferencedTablesCount) {
    const TrimCase& c = GetParam();
    TIdByteTable table(c.defaultByte);
    Set(table, c.bytes);
    if (c.referencedCount < 0) {
        table.Trim(nullptr);
    } else {
        TReferenced referenced(c.referencedCount);
        table.Trim(&referenced.Table);
    }
    EXPECT_EQ(table.Bytes, c.trimmed);
    EXPECT_EQ(table.Count, static_cast<int32_t>(c.trimmed.size()));
}

INSTANTIATE_TEST_SUITE_P(IdByteTable, Trimming,
                         ::testing::ValuesIn(std::vector<TrimCase>{
                             {"rank table of ten conditions", 2, {2, 0, 2}, 10, {2, 0}},
                             {"only defaults", 2, {2, 2, 2}, 10, {}},
                             {"flags", 0, {0, 1, 0, 0}, 10, {0, 1}},
                             {"ranks with default 1", 1, {1, 1, 3, 1}, 10, {1, 1, 3}},
                             {"ids the database lacks", 0, {1, 1, 1, 1}, 2, {1, 1}},
                             {"an empty database", 0, {1}, 0, {}},
                             {"defaults before an id the database lacks", 0, {0, 0, 1}, 2, {0, 0}},
                             {"no database", 0, {0, 1, 0}, -1, {0, 1}},
                         }),
                         [](const auto& info) {
                             // Test names may not contain spaces, so they are dropped from the
                             // description. Two cases that differ only in spaces would get the
                             // same name.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (*c != ' ') name += *c;
                             return name;
                         });

TEST(IdByteTable, TrimmingLooksOnlyAtEntriesBothTheCountAndTheBlockHold) {
    TIdByteTable table(0);
    table.Count = 2;
    table.Bytes = {0, 1, 1}; // the last bytes lie past the count
    // The third byte is ignored, so the last non-default entry is the second one and the length
    // becomes 2.
    table.Trim(nullptr);
    EXPECT_EQ(table.Bytes, (TBytes{0, 1}));
    table.Count = 6;
    table.Bytes = {1, 0}; // a short block
    // Here the block is the limit: of its two bytes the second is a default, which leaves one
    // entry and pulls the count down from 6 to 1.
    table.Trim(nullptr);
    EXPECT_EQ(table.Count, 1);
    EXPECT_EQ(table.Bytes, (TBytes{1}));
}

} // namespace
