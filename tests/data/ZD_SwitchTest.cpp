// Switch and variable names: two lists of the same shape, tested together.

#include "ZD_Switch.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"
#include "ZD_Variable.h"

using namespace testing_support;

namespace {

template <class TList> class NameList : public ::testing::Test {};
using NameLists = ::testing::Types<TZavSwitch, TZavVariable>;
TYPED_TEST_SUITE(NameList, NameLists);

TYPED_TEST(NameList, AnItemWritesOnlyAName) {
    TypeParam list;
    list.GetOrCreate(1);
    list.GetOrCreate(2).Name = "\x83\x5E\x83\x43\x83\x80"; // Shift-JIS, kept as bytes
    // An empty name leaves only the end of the chunk list.
    EXPECT_BYTES(Saved(list), "02 01 00 02 01 06 83 5E 83 43 83 80 00");
}

TYPED_TEST(NameList, LoadingPassesOverUnknownChunksAndStartsFromAnEmptyName) {
    TypeParam list;
    list.GetOrCreate(7).Name = "old";
    Load(list, CatalogList()
                   .Item(2, ChunkList().Int(2, 5).String(1, "Door"))
                   .Item(1, ChunkList().Raw(3, Hex("01 02"))));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.ById(1).Name, "");
    EXPECT_EQ(list.ById(2).Name, "Door");
}

TYPED_TEST(NameList, ABrokenItemLeavesTheListEmpty) {
    TypeParam list;
    list.GetOrCreate(1).Name = "kept?";
    const Bytes broken = Hex("02 01 00 02 01 05 41");
    TByteReader reader(broken);
    EXPECT_THROW(list.LoadFromStream(reader), EReadError);
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
