/*
 * Checks the id-ordered item list TCatalogOf, both as a container and in its stored form. Two
 * small item classes supply the fields: their Describe tables drive resetting, loading and saving.
 * The tests cover lookup, insertion, renumbering on deletion, loading over old contents, failed
 * loads and copying through the stored bytes.
 */
#include "Catalog.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

class TEntry : public TCatalogItem {
public:
    // Level has no initializer and gets its value from Reset. The call belongs in this
    // constructor, since a base constructor could not yet reach this class's Describe.
    explicit TEntry(int32_t id) : TCatalogItem(id) { Reset(); }
    void Describe(TCatalogFields& fields) override {
        fields.String(1, "Name", Name, SkippedWhenEmpty);
        fields.Int(2, "Level", Level, 1);
    }

    int32_t Level;
};

// Reset values that depend on the id, as the first entry of a table may have.
class TCondition : public TCatalogItem {
public:
    explicit TCondition(int32_t id) : TCatalogItem(id) { Reset(); }
    void Describe(TCatalogFields& fields) override { fields.Int(4, "Priority", Priority, 50); }
    // The base call sets Priority to 50 from the table, so the exception for id 1 must come after
    // it. The write default stays 50 for every id.
    void Reset() override {
        TCatalogItem::Reset();
        if (Id == 1) Priority = 100;
    }

    int32_t Priority;
};

using TEntries = TCatalogOf<TEntry>;

std::vector<int32_t> Ids(const TCatalog& list) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.Count(); ++i)
        ids.push_back(list.ItemAt(i)->Id);
    return ids;
}

// A list with these ids, each item named after its id ("#3").
void Fill(TEntries& list, std::initializer_list<int32_t> ids) {
    // GetOrCreate puts each new item at its place by id, so the order of the ids passed in does
    // not matter.
    for (int32_t id : ids)
        list.GetOrCreate(id).Name = "#" + std::to_string(id);
}

TEST(Catalog, FindByIdTakesPositionIdMinus1FirstAndScansOtherwise) {
    TEntries list;
    EXPECT_EQ(list.FindById(1), nullptr);
    Fill(list, {1, 2, 3, 4, 5});
    EXPECT_EQ(list.FindById(3), list.ItemAt(2));
    list.Clear();
    Fill(list, {1, 2, 5});
    // Id 5 sits at position 2, not 4, so only the scan can find it.
    EXPECT_EQ(list.FindById(5), list.ItemAt(2));
    EXPECT_EQ(list.FindById(2), list.ItemAt(1));
    // Id 3 is a gap whose direct position holds id 5. For 0 and -1 the direct position would be
    // negative, where ItemAt raises, yet the lookup must answer null.
    for (int32_t missing : {6, 3, 0, -1})
        EXPECT_EQ(list.FindById(missing), nullptr) << missing;
    // With two items of id 2, position 1 is asked before any scan.
    list.ItemAt(0)->SetId(2);
    // A scan from the front would have met the item at position 0 first.
    EXPECT_EQ(list.FindById(2), list.ItemAt(1));
}

TEST(Catalog, GetOrCreateKeepsIdOrder) {
    TEntries list;
    Fill(list, {1, 2, 5});
    TEntry& four = list.GetOrCreate(4);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 4, 5}));
    EXPECT_EQ(four.Level, 1); // made by the item class, in its reset state
    list.GetOrCreate(9);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 4, 5, 9}));
    EXPECT_EQ(&list.GetOrCreate(5), list.ItemAt(3));
    EXPECT_EQ(list.Count(), 5);
}

TEST(Catalog, AppendTakesTheLastIdPlusOne) {
    TEntries list;
    EXPECT_EQ(list.Append().Id, 1);
    list.Clear();
    Fill(list, {1, 2, 5});
    // The gap at 3 and 4 is not filled; the new id follows the last one, 5.
    EXPECT_EQ(list.Append().Id, 6);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 5, 6}));
}

TEST(Catalog, DeleteByIdRenumbersTheItemsBehind) {
    TEntries list;
    Fill(list, {1, 2, 3, 4});
    list.DeleteById(2);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 3}));
    // The names still carry the old ids and so show which items moved: "#3" now has id 2 and "#4"
    // has id 3.
    EXPECT_EQ(list.ItemAt(1)->Name, "#3");
    EXPECT_EQ(list.ItemAt(2)->Name, "#4");
    list.DeleteById(7);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 3}));
}

TEST(Catalog, ItemAtIsNullPastTheEndAndRaisesBeforeTheStart) {
    TEntries list;
    Fill(list, {1, 2});
    EXPECT_EQ(list.ItemAt(1)->Id, 2);
    EXPECT_EQ(list.ItemAt(2), nullptr);
    EXPECT_EQ(Raised([&] { list.ItemAt(-1); }), "List index out of bounds (-1)");
}

TEST(Catalog, TheStoredFormIsTheCountThenEachIdAndChunkList) {
    TEntries list;
    Fill(list, {1, 3});
    list.FindById(3)->Level = 200;
    // Item 3 reads as id 03, chunk 1 of 2 bytes "#3", chunk 2 of 2 bytes 81 48, then 00. Integers
    // hold 7 bits a byte, high part first, with the top bit meaning more follows: 1 * 128 + 72 =
    // 200. Item 1 has no chunk 2 because its Level is the default 1.
    EXPECT_BYTES(Saved(list), "02  01 01 02 23 31 00  03 01 02 23 33 02 02 81 48 00");
    TEntries empty;
    EXPECT_BYTES(Saved(empty), "00");
}

TEST(Catalog, StoredItemsLoadInIdOrderAndAreWrittenBackSo) {
    TEntries list;
    Fill(list, {8});
    Load(list, CatalogList()
                   .Item(3, ChunkList().String(1, "c"))
                   .Item(1, ChunkList().String(1, "a"))
                   .Item(2, ChunkList().String(1, "b")));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(list.ItemAt(0)->Name, "a");
    EXPECT_BYTES(Saved(list), CatalogList()
                                  .Item(1, ChunkList().String(1, "a"))
                                  .Item(2, ChunkList().String(1, "b"))
                                  .Item(3, ChunkList().String(1, "c")));
}

TEST(Catalog, ARepeatedIdReloadsTheSameItemFromItsResetState) {
    TEntries list;
    Load(list, CatalogList()
                   .Item(2, ChunkList().String(1, "first").Int(2, 7))
                   .Item(2, ChunkList().Int(2, 9)));
    ASSERT_EQ(Ids(list), (std::vector<int32_t>{2}));
    // "first" is gone because the item was reset before its second chunk list was read.
    EXPECT_EQ(list.ItemAt(0)->Name, "");
    EXPECT_EQ(list.ItemAt(0)->Level, 9);
}

TEST(Catalog, AFailedLoadLeavesTheListEmpty) {
    TEntries list;
    Fill(list, {1, 2});
    Bytes broken =
        CatalogList().Item(1, ChunkList().String(1, "a")).Item(2, ChunkList().String(1, "b"));
    broken.pop_back(); // the second item's closing 00
    TByteReader reader(broken);
    EXPECT_THROW(list.LoadFromStream(reader), EReadError);
    // The first item was complete, but it is dropped along with the broken one and the old
    // contents.
    EXPECT_EQ(list.Count(), 0);
    // More items than bytes: refused before any item is made.
    const Bytes tooMany = Hex("8F FF FF FF 7F 01 00");
    // The five count bytes read as FFFFFFFF, with only two bytes behind them.
    TByteReader countReader(tooMany);
    EXPECT_THROW(list.LoadFromStream(countReader), EReadError);
    EXPECT_EQ(list.Count(), 0);
}

TEST(Catalog, AssignCopiesEveryItemThroughItsStoredForm) {
    TEntries source;
    Fill(source, {2, 5});
    source.FindById(5)->Level = 3;
    TEntries copy;
    Fill(copy, {1});
    copy.Assign(source);
    EXPECT_EQ(Ids(copy), (std::vector<int32_t>{2, 5}));
    EXPECT_BYTES(Saved(copy), Saved(source));
    // The copy owns its items, so changing one leaves the source alone.
    copy.FindById(5)->Level = 4;
    EXPECT_EQ(source.FindById(5)->Level, 3);
    // Assigning to itself must not empty the list before its stored form has been taken.
    source.Assign(source);
    EXPECT_EQ(Ids(source), (std::vector<int32_t>{2, 5}));
}

TEST(Catalog, ItemsAreMadeByTheListsItemClassBeforeTheyLoad) {
    TCatalogOf<TCondition> conditions;
    Load(conditions, CatalogList().Item(1, ChunkList()).Item(2, ChunkList()));
    EXPECT_EQ(conditions.FindById(1)->Priority, 100);
    EXPECT_EQ(conditions.FindById(2)->Priority, 50);
    // 100 is hex 64 and is written because it differs from the table's 50, even though it is the
    // reset value of id 1.
    EXPECT_BYTES(Saved(conditions), "02  01 04 01 64 00  02 00");
    // A priority of 50 is left out, so condition 1 reads it back as 100.
    conditions.FindById(1)->Priority = 50;
    const Bytes stored = Saved(conditions);
    EXPECT_BYTES(stored, "02  01 00  02 00");
    Load(conditions, stored);
    EXPECT_EQ(conditions.FindById(1)->Priority, 100);
}

} // namespace
