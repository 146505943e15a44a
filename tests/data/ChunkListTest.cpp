/*
 * Checks how a single record is stored: a run of chunks, each an id, a length and that many bytes,
 * closed by a 00. The sample records name their fields in a Describe table, which resetting,
 * loading and saving all go through. Expected data comes either from the ChunkList builder or as
 * literal hex, so the builder is checked too. Later tests cover odd and damaged chunks, blocks
 * sized by other fields, copying, nesting depth and tables in the wrong order.
 */
#include "Catalog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>

#include "Bytes.h"
#include "Records.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

// Small records written the way every stored record is: plain fields, a
// constructor that ends with Reset(), and one Describe table.

class TSampleSound : public TCatalogBaseItem {
public:
    // Volume has no initializer; Reset gives it 100 through the table, and FileName its "(OFF)".
    TSampleSound() { Reset(); }
    void Describe(TCatalogFields& fields) override {
        // The name is written even when it equals its reset value, so a nested sound always takes
        // up some bytes; Volume is left out at 100.
        fields.String(1, "FileName", FileName, WrittenWhenEmpty, "(OFF)");
        fields.Int(3, "Volume", Volume, 100);
    }

    std::string FileName;
    int32_t Volume;
};

class TSampleEntry : public TCatalogItem {
public:
    explicit TSampleEntry(int32_t id) : TCatalogItem(id) { Reset(); }
    // Both defaults are 1, so an untouched entry stores as nothing but its closing 00.
    void Describe(TCatalogFields& fields) override {
        fields.Int(1, "Level", Level, 1);
        fields.Int(2, "SkillId", SkillId, 1);
    }

    int32_t Level;
    int32_t SkillId;
};

class TSampleItem : public TCatalogItem {
public:
    explicit TSampleItem(int32_t id) : TCatalogItem(id) { Reset(); }
    // The rows must stand in rising id order, which is also the order they are written in. Each
    // row binds a member by reference, so the same row can read, write or reset it.
    void Describe(TCatalogFields& fields) override {
        fields.String(1, "Name", Name, SkippedWhenEmpty);
        // Two different defaults apply here: the reset value is "none", but only an empty text is
        // left out. A reset record therefore writes "none", and an emptied Note comes back as
        // "none".
        fields.String(2, "Note", Note, SkippedWhenEmpty, "none");
        fields.Fixed(3, "Kind", Kind);
        fields.Int(5, "Price", Price, 0);
        fields.Int(6, "Uses", Uses, 1);
        // The third number is the reset value, and LeftOutWhen names the value that is not
        // written. A HeroId of 0 is thus not stored and loads as 1.
        fields.Int(7, "HeroId", HeroId, 1, LeftOutWhen{0});
        fields.Int(8, "Level", Level, 0, AlwaysWritten);
        fields.Bool(21, "Usable", Usable, 1);
        fields.Double(22, "Weight", Weight, 0.0);
        // A fixed block is always written and has one allowed size, here two 16-bit values in 4
        // bytes, low byte first: {7, 8} is 07 00 08 00.
        fields.Fixed(31, "Slots", Slots, {7, 8});
        fields.Int(61, "TableCount", TableCount, 0);
        // TableCount limits how many bytes are saved, while loading goes by the chunk's own
        // length. The two can therefore disagree after a load.
        fields.Block(62, "Table", Table, TableCount);
        fields.Record(70, "Sound", Sound);
        fields.List(71, "Entries", Entries);
    }

    std::string Note;
    uint8_t Kind;
    int32_t Price;
    int32_t Uses;
    int32_t HeroId;
    int32_t Level;
    uint8_t Usable;
    double Weight;
    std::array<uint16_t, 2> Slots;
    int32_t TableCount;
    TBytes Table;
    TSampleSound Sound;
    TCatalogOf<TSampleEntry> Entries;
};

// A fixed block sized from a field read before it, as a map sizes its layers.
class TSampleGrid : public TCatalogBaseItem {
public:
    TSampleGrid() { Reset(); }
    void Describe(TCatalogFields& fields) override {
        fields.Int(2, "Width", Width, 4);
        // Reading first sizes Cells from Width, which works only if the Width chunk came earlier
        // in the data. A negative Width gives no cells. The returned span views the vector's
        // memory, and its byte size is what the chunk's length has to match.
        fields.FixedSpan(71, "Cells", [this](bool reading) {
            if (reading) Cells.assign(static_cast<size_t>(std::max(Width, 0)), 0);
            return std::as_writable_bytes(std::span(Cells));
        });
    }
    // Four cells match the Width of 4 that the base call has just set. They remain when a record
    // has no cell chunk, whatever its Width.
    void Reset() override {
        TCatalogBaseItem::Reset();
        Cells.assign(4, 0);
    }

    int32_t Width;
    std::vector<uint16_t> Cells;
};

// Loads and checks that the whole ChunkList was taken.
std::unique_ptr<TSampleItem> Loaded(const Bytes& bytes) {
    auto item = std::make_unique<TSampleItem>(1);
    Load(*item, bytes);
    return item;
}

// A record in its reset state: the fields that are always written, and those
// whose reset value is not their write default.
const char* const kResetItem = "02 04 6E 6F 6E 65"              // Note "none"
                               " 03 01 00"                      // Kind
                               " 07 01 01"                      // HeroId 1, left out when 0
                               " 08 01 00"                      // Level, always written
                               " 1F 04 07 00 08 00"             // Slots
                               " 3E 00"                         // Table, empty
                               " 46 08 01 05 28 4F 46 46 29 00" // Sound: "(OFF)"
                               " 47 01 00"                      // Entries: none
                               " 00";

// Gives every stored field of the item a value other than its reset value, so a field that is
// lost, skipped or not reset shows up in a comparison.
std::unique_ptr<TSampleItem> FilledItem() {
    auto item = std::make_unique<TSampleItem>(1);
    item->Name = "Potion";
    item->Note = "heals";
    item->Kind = 6;
    item->Price = 200;
    // A negative number takes the full five bytes, 8F FF FF FF 7F.
    item->Uses = -1;
    item->HeroId = 3;
    item->Level = 5;
    item->Usable = 0;
    item->Weight = 0.5;
    // The two bytes of 0x0102 differ, so a swapped byte order would show; it is stored as 02 01.
    item->Slots = {0x0102, 0};
    item->TableCount = 2;
    item->Table = {1, 0};
    item->Sound.FileName = "Heal1";
    item->Sound.Volume = 80;
    item->Entries.GetOrCreate(1).SkillId = 9;
    return item;
}

TEST(ChunkList, AResetRecordWritesOnlyWhatDiffersFromTheWriteDefaults) {
    TSampleItem item(1);
    EXPECT_BYTES(Saved(item), kResetItem);
    TSampleEntry entry(1);
    EXPECT_BYTES(Saved(entry), "00");
}

TEST(ChunkList, FieldsThatDifferFromTheirDefaultsAreWrittenInIdOrder) {
    auto item = FilledItem();
    const Bytes expected = ChunkList()
                               .String(1, "Potion")
                               .String(2, "heals")
                               .Byte(3, 6)
                               .Int(5, 200)
                               .Int(6, -1)
                               .Int(7, 3)
                               .Int(8, 5)
                               .Byte(21, 0)
                               .Double(22, 0.5)
                               .Raw(31, Hex("02 01 00 00"))
                               .Int(61, 2)
                               .Raw(62, Hex("01 00"))
                               .Record(70, ChunkList().String(1, "Heal1").Int(3, 80))
                               .List(71, CatalogList().Item(1, ChunkList().Int(2, 9)));
    EXPECT_BYTES(Saved(*item), expected);
    // The same record as literal bytes, so a mistake shared by the builder and the writer cannot
    // pass. The sound's length 0B counts its whole nested record: 7 bytes for the name chunk, 3
    // for the volume and 1 for the closing 00.
    EXPECT_BYTES(Saved(*item), "01 06 50 6F 74 69 6F 6E  02 05 68 65 61 6C 73  03 01 06"
                               " 05 02 81 48  06 05 8F FF FF FF 7F  07 01 03  08 01 05"
                               " 15 01 00  16 08 00 00 00 00 00 00 E0 3F  1F 04 02 01 00 00"
                               " 3D 01 02  3E 02 01 00"
                               " 46 0B 01 05 48 65 61 6C 31 03 01 50 00"
                               " 47 06 01 01 02 01 09 00  00");
}

TEST(ChunkList, ARecordReadsBackAsItWasWritten) {
    auto item = FilledItem();
    const Bytes stored = Saved(*item);
    auto copy = Loaded(stored);
    EXPECT_EQ(copy->Name, "Potion");
    EXPECT_EQ(copy->Note, "heals");
    EXPECT_EQ(copy->Kind, 6);
    EXPECT_EQ(copy->Price, 200);
    EXPECT_EQ(copy->Uses, -1);
    EXPECT_EQ(copy->HeroId, 3);
    EXPECT_EQ(copy->Level, 5);
    EXPECT_EQ(copy->Usable, 0);
    EXPECT_EQ(copy->Weight, 0.5);
    EXPECT_EQ(copy->Slots, (std::array<uint16_t, 2>{0x0102, 0}));
    EXPECT_EQ(copy->Table, (TBytes{1, 0}));
    EXPECT_EQ(copy->Sound.FileName, "Heal1");
    EXPECT_EQ(copy->Sound.Volume, 80);
    ASSERT_EQ(copy->Entries.Count(), 1);
    EXPECT_EQ(copy->Entries.ItemAt(0)->SkillId, 9);
    // Saving again also covers what is not compared above, such as TableCount.
    EXPECT_BYTES(Saved(*copy), stored);
}

TEST(ChunkList, AnAbsentChunkReadsAsTheResetValue) {
    // A lone 00 is a complete record without chunks.
    auto item = Loaded(Hex("00"));
    EXPECT_EQ(item->Name, "");
    EXPECT_EQ(item->Note, "none");
    EXPECT_EQ(item->Kind, 0);
    EXPECT_EQ(item->Uses, 1);
    EXPECT_EQ(item->HeroId, 1);
    EXPECT_EQ(item->Usable, 1);
    EXPECT_EQ(item->Slots, (std::array<uint16_t, 2>{7, 8}));
    EXPECT_EQ(item->Sound.FileName, "(OFF)");
    EXPECT_EQ(item->Sound.Volume, 100);
    EXPECT_BYTES(Saved(*item), kResetItem);
}

TEST(ChunkList, AWriteDefaultThatDiffersFromTheResetValueReadsBackAsTheResetValue) {
    TSampleItem item(1);
    item.HeroId = 0; // left out when 0, reset to 1
    item.Note = "";  // skipped when empty, reset to "none"
    item.Sound.FileName = "";
    item.Level = 2147483647; // the one value an always-written integer leaves out
    const Bytes stored = Saved(item);
    // Only fixed blocks, blocks, nested records, lists and unskippable strings remain.
    EXPECT_BYTES(stored, ChunkList()
                             .Byte(3, 0)
                             .Raw(31, Hex("07 00 08 00"))
                             .Raw(62, {})
                             .Record(70, ChunkList().String(1, ""))
                             .List(71, CatalogList()));
    auto copy = Loaded(stored);
    EXPECT_EQ(copy->HeroId, 1);
    EXPECT_EQ(copy->Note, "none");
    EXPECT_EQ(copy->Sound.FileName, ""); // written even when empty
    // The left-out Level loads as its reset value 0, so 2147483647 does not survive a save and
    // load.
    EXPECT_EQ(copy->Level, 0);
}

// A test name from a case's description: "a boolean of two bytes" is ABooleanOfTwoBytes.
template <class Case> std::string NameOfCase(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    bool wordStart = true;
    // Test names may hold only letters and digits here, so everything else is dropped. Only a
    // space starts a new capital: "its parent's end" becomes ItsParentsEnd.
    for (const char* c = info.param.what; *c; ++c) {
        // std::isalnum and std::toupper are undefined for negative values, which a plain char may
        // have.
        const auto letter = static_cast<unsigned char>(*c);
        if (std::isalnum(letter))
            name += static_cast<char>(wordStart ? std::toupper(letter) : letter);
        wordStart = letter == ' ';
    }
    return name;
}

// Each odd chunk is followed by chunk 6 (Uses 9): it is passed over by its
// length, and the next chunk is read from where that length says.
struct SkippedChunk {
    // The description becomes the test's name, so each must be distinct once its spaces and signs
    // are gone.
    const char* what;
    const char* chunk;
};

class SkippedChunks : public ::testing::TestWithParam<SkippedChunk> {};

TEST_P(SkippedChunks, ArePassedOverByTheirLength) {
    auto item = Loaded(Hex(GetParam().chunk) + ChunkList().Int(6, 9));
    TSampleItem expected(1);
    expected.Uses = 9;
    // Comparing the whole saved form shows both that Uses was read from the right place and that
    // no other field took anything from the odd chunk.
    EXPECT_BYTES(Saved(*item), Saved(expected));
}

// The id 87 68 is 7 * 128 + 104 = 1000. Fields of a fixed size refuse any other length and keep
// their reset value. The integer and the nested record in the last two cases are read, and only
// the two 44 bytes behind them are passed over.
INSTANTIATE_TEST_SUITE_P(ChunkList, SkippedChunks,
                         ::testing::ValuesIn(std::vector<SkippedChunk>{
                             {"an unknown id", "04 03 01 02 03"},
                             {"an unknown id of 1000 or more", "87 68 01 05"},
                             {"an unknown negative id", "8F FF FF FF 7F 01 05"},
                             {"a boolean of two bytes", "15 02 00 00"},
                             {"a boolean of no bytes", "15 00"},
                             {"a double of seven bytes", "16 07 00 00 00 00 00 00 F0"},
                             {"a fixed byte of two bytes", "03 02 05 05"},
                             {"a fixed block one byte short", "1F 03 01 02 03"},
                             {"an integer with bytes after its value", "05 03 00 44 44"},
                             {"a nested record with bytes after its end", "46 03 00 44 44"},
                         }),
                         NameOfCase<SkippedChunk>);

// The block's chunk 62 arrives before its count 61 and still loads, because its size comes from
// the chunk. Price appears as 7 and then 200, and the later one stays.
TEST(ChunkList, ChunksLoadInAnyOrderAndARepeatedIdKeepsItsLastValue) {
    auto item = FilledItem();
    const Bytes descending = ChunkList()
                                 .List(71, CatalogList().Item(1, ChunkList().Int(2, 9)))
                                 .Record(70, ChunkList().String(1, "Heal1").Int(3, 80))
                                 .Raw(62, Hex("01 00"))
                                 .Int(61, 2)
                                 .Raw(31, Hex("02 01 00 00"))
                                 .Double(22, 0.5)
                                 .Byte(21, 0)
                                 .Int(8, 5)
                                 .Int(7, 3)
                                 .Int(6, -1)
                                 .Int(5, 7)
                                 .Int(5, 200)
                                 .Byte(3, 6)
                                 .String(2, "heals")
                                 .String(1, "Potion");
    auto copy = Loaded(descending);
    EXPECT_BYTES(Saved(*copy), Saved(*item));
}

TEST(ChunkList, ChunkIdsAbove999AreReadButNeverWritten) {
    class THighId : public TCatalogBaseItem {
    public:
        THighId() { Reset(); }
        void Describe(TCatalogFields& fields) override {
            fields.Int(999, "Last", Last, 0);
            fields.Int(1000, "Beyond", Beyond, 0);
        }
        int32_t Last;
        int32_t Beyond;
    } record;
    Load(record, ChunkList().Int(1000, 5).Int(999, 4));
    EXPECT_EQ(record.Beyond, 5);
    // 87 67 is 7 * 128 + 103 = 999. Beyond holds 5, not its default 0, and is still left out.
    EXPECT_BYTES(Saved(record), "87 67 01 04 00");
}

TEST(ChunkList, ABlockTakesExactlyItsChunksBytes) {
    auto item = Loaded(ChunkList().Int(61, 5).Raw(62, Hex("01 02 03")));
    EXPECT_EQ(item->TableCount, 5);
    EXPECT_EQ(item->Table, (TBytes{1, 2, 3}));
    // This load starts from a reset, so the three bytes from before do not linger behind the empty
    // chunk.
    Load(*item, ChunkList().Raw(62, {}));
    EXPECT_TRUE(item->Table.empty());
}

TEST(ChunkList, ABlockWritesItsCountsBytesButNeverMoreThanItHolds) {
    TSampleItem item(1);
    item.Table = {1, 2, 3};
    // Only the first two of the three bytes are saved.
    item.TableCount = 2;
    EXPECT_BYTES(Saved(item), ChunkList()
                                  .String(2, "none")
                                  .Byte(3, 0)
                                  .Int(7, 1)
                                  .Int(8, 0)
                                  .Raw(31, Hex("07 00 08 00"))
                                  .Int(61, 2)
                                  .Raw(62, Hex("01 02"))
                                  .Record(70, ChunkList().String(1, "(OFF)"))
                                  .List(71, CatalogList()));
    // The count is stored as 5, but the block stops at the three bytes there are, so reading never
    // runs past the vector.
    item.TableCount = 5; // as loaded from a file whose count and block disagree
    const Bytes stored = Saved(item);
    auto copy = Loaded(stored);
    EXPECT_EQ(copy->TableCount, 5);
    EXPECT_EQ(copy->Table, (TBytes{1, 2, 3}));
    // A negative count writes an empty block.
    item.TableCount = -1;
    EXPECT_EQ(Loaded(Saved(item))->Table, TBytes{});
}

TEST(ChunkList, AFixedBlockCanBeSizedFromFieldsReadBeforeIt) {
    TSampleGrid grid;
    // Width 3 asks for 3 * 2 = 6 bytes, exactly the length of the chunk.
    Load(grid, ChunkList().Int(2, 3).Raw(71, Hex("01 00 02 00 03 00")));
    EXPECT_EQ(grid.Cells, (std::vector<uint16_t>{1, 2, 3}));
    EXPECT_BYTES(Saved(grid), "02 01 03 47 06 01 00 02 00 03 00 00");

    // Five bytes do not fit the six needed. Cells has already been resized to three zeros by then,
    // and none of the five bytes is copied in.
    Load(grid, ChunkList().Int(2, 3).Raw(71, Hex("01 00 02 00 03")));
    EXPECT_EQ(grid.Cells, (std::vector<uint16_t>{0, 0, 0})); // sized, then passed over
    Load(grid, ChunkList().Int(2, 2));
    EXPECT_EQ(grid.Cells.size(), 4u); // no cell chunk: as Reset left it
}

TEST(ChunkList, ResetEmptiesBlocksAndListsAndResetsNestedRecords) {
    auto item = FilledItem();
    item->Reset();
    EXPECT_BYTES(Saved(*item), kResetItem);
    EXPECT_EQ(item->Name, "");
    // The saved bytes alone would not prove this: with TableCount back at 0 the block is written
    // empty even if Table still held its bytes.
    EXPECT_TRUE(item->Table.empty());
    EXPECT_EQ(item->Entries.Count(), 0);
}

TEST(ChunkList, LoadingStartsFromTheResetValues) {
    auto item = FilledItem();
    // Only the price is in the data; the other values of the filled item must go back to their
    // reset state instead of surviving the load.
    Load(*item, ChunkList().Int(5, 9));
    TSampleItem expected(1);
    expected.Price = 9;
    EXPECT_BYTES(Saved(*item), Saved(expected));
}

TEST(ChunkList, AssignCopiesThroughTheStoredForm) {
    class TWithLooseField : public TSampleItem {
    public:
        using TSampleItem::TSampleItem;
        // Needs its own initializer, since Reset reaches only the fields in the table.
        int32_t NotStored = 0;
    };
    TWithLooseField source(1);
    source.Price = 200;
    source.Entries.GetOrCreate(2).Level = 4;
    source.NotStored = 7;
    TWithLooseField copy(1);
    copy.NotStored = 5;
    // The source's Uses is the default 1 and so is missing from its stored form. The copy must be
    // reset first, or this 3 would remain.
    copy.Uses = 3;
    copy.Assign(source);
    EXPECT_BYTES(Saved(copy), Saved(source));
    EXPECT_EQ(copy.Uses, 1);
    EXPECT_EQ(copy.NotStored, 5); // outside the table: neither copied nor reset
    // Nested lists are copied item by item, not shared.
    copy.Entries.FindById(2)->Level = 1;
    EXPECT_EQ(source.Entries.FindById(2)->Level, 4);
}

TEST(ChunkList, AssigningARecordToItselfKeepsIt) {
    auto item = FilledItem();
    const Bytes before = Saved(*item);
    // The stored form has to be taken before the target is reset, or the record would load from
    // its own emptied fields.
    item->Assign(*item);
    EXPECT_BYTES(Saved(*item), before);
}

// Loads into the caller's record, so the caller can look afterwards at what the failed load left
// in it. The message is compared as well as the exception type, which tells a short read from
// nesting that is too deep.
void ExpectLoadError(TCatalogBaseItem& record, const Bytes& bytes, const char* message) {
    TByteReader reader(bytes);
    EXPECT_EQ(Raised<EReadError>([&] { record.LoadFromStream(reader); }), message) << ToHex(bytes);
}

TEST(ChunkList, ATruncatedListIsAReadErrorThatKeepsWhatWasRead) {
    auto item = FilledItem();
    Bytes stored = ChunkList().Int(5, 9).String(1, "Ether");
    stored.pop_back(); // the closing 00
    ExpectLoadError(*item, stored, "Stream read error");
    // Unlike a list, which a failed load leaves empty, a record keeps the chunks read before the
    // error. The fields not reached hold their reset values, not those from before the load.
    EXPECT_EQ(item->Price, 9);
    EXPECT_EQ(item->Name, "Ether");
    EXPECT_EQ(item->Uses, 1); // reset before loading
}

struct BadChunk {
    const char* what;
    const char* bytes;
};

class BadChunks : public ::testing::TestWithParam<BadChunk> {};

TEST_P(BadChunks, AreReadErrors) {
    // The record starts in its reset state, and each row's bytes must fail with the same message.
    TSampleItem item(1);
    ExpectLoadError(item, Hex(GetParam().bytes), "Stream read error");
}

// A chunk's length also bounds what is inside it, even if the file goes on. The integer 81 48
// needs two bytes but its chunk grants one. The nested name asks for 5 bytes where its parent has
// 2 left. The nested list promises two items, and its 3 bytes end after the first.
INSTANTIATE_TEST_SUITE_P(ChunkList, BadChunks,
                         ::testing::ValuesIn(std::vector<BadChunk>{
                             {"a length past the end", "01 05 41 42 00"},
                             {"a length past the end of an unknown chunk", "04 05 00"},
                             {"a length with the top bit set", "04 8F FF FF FF 7E 00"},
                             {"a block longer than the file", "3E 8F FF FF FF 7F 00"},
                             {"an integer chunk without its value", "05 00 00"},
                             {"an integer value running out of its chunk", "05 01 81 48 00"},
                             {"a nested chunk past its parent's end", "46 04 01 05 41 42 00 00"},
                             {"a nested list shorter than its items", "47 03 02 01 00 00"},
                             {"a nested list without its count", "47 00 00"},
                             {"a nested record without its closing id", "46 00 00"},
                         }),
                         NameOfCase<BadChunk>);

// A record that holds a list of its own kind, so stored data can nest it
// without end.
class TSampleNode : public TCatalogItem {
public:
    // Children starts empty, so making a node does not make further nodes and the recursion in the
    // type comes to an end.
    explicit TSampleNode(int32_t id) : TCatalogItem(id) { Reset(); }
    void Describe(TCatalogFields& fields) override { fields.List(1, "Children", Children); }
    TCatalogOf<TSampleNode> Children;
};

// A node nested `depth` lists deep.
Bytes NestedNodes(unsigned depth) {
    // Starts from a record without chunks and wraps it, once for each level, as item 1 of a list
    // in chunk 1. A depth of 0 gives the bare record.
    ChunkList node;
    for (unsigned level = 0; level < depth; ++level)
        node = ChunkList().List(1, CatalogList().Item(1, node));
    return node;
}

TEST(ChunkList, NestingIsBounded) {
    TSampleNode node(1);
    // Exactly kMaxNesting lists still load; one more must raise the error. The limit keeps stored
    // data from driving the recursive loading as deep as it likes.
    Load(node, NestedNodes(TByteReader::kMaxNesting));
    ExpectLoadError(node, NestedNodes(TByteReader::kMaxNesting + 1), "Records nested too deeply");
    ExpectLoadError(node, NestedNodes(2000), "Records nested too deeply");
}

TEST(ChunkList, ATableOutOfIdOrderIsCaughtOnFirstUse) {
    class TMisordered : public TCatalogBaseItem {
    public:
        // Id 5 stands before id 3, which breaks the rising order a table must keep. This class has
        // no constructor that calls Reset, so building the record does not throw and the error
        // appears in the checked call.
        void Describe(TCatalogFields& fields) override {
            fields.Int(5, "A", A, 0);
            fields.Int(3, "B", B, 0);
        }
        int32_t A = 0;
        int32_t B = 0;
    } record;
    EXPECT_THROW(record.Reset(), Exception);
}

} // namespace
