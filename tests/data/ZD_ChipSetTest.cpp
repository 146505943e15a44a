/*
 * Checks how a chip set turns a tile id into an index for its terrain and passage tables, and how
 * those tables are stored. The terrain and lower tables have 162 entries and the upper one 144, so
 * an index that suits one can lie past another. A changed table is written whole, and a stored one
 * is read only at its exact length.
 */
#include "ZD_ChipSet.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

// `count` copies of `entry`, with `changed` at one position.
Bytes Table(size_t count, const Bytes& entry, size_t at = SIZE_MAX, const Bytes& changed = {}) {
    Bytes table;
    // The default position SIZE_MAX matches no index, so the table is then uniform.
    for (size_t i = 0; i < count; ++i)
        table = table + (i == at ? changed : entry);
    return table;
}

struct TileCase {
    int32_t tileId;
    int32_t tileIndex;
};

class TileIndexes : public ::testing::TestWithParam<TileCase> {};

TEST_P(TileIndexes, FollowTheFirstRuleThatApplies) {
    EXPECT_EQ(TZavChipSetItem::TileIndexOf(GetParam().tileId), GetParam().tileIndex);
}

// Below 3000 the index is the id divided by 1000. From 3000 it is 3 plus one for each 50 ids, so
// 3150 gives 6; from 4000 it is 6 plus one for each 50, so 4550 gives 17. From 5000 it is 18 plus
// the distance, so 5143 gives 161; from 10000 it is the distance, held at 143. Division drops the
// fraction towards zero, so -1 gives 0 but -1000 gives -1.
INSTANTIATE_TEST_SUITE_P(ChipSet, TileIndexes,
                         ::testing::ValuesIn(std::vector<TileCase>{
                             {0, 0},       {999, 0},     {1000, 1},    {2999, 2},    {3000, 3},
                             {3050, 4},    {3150, 6},    {4000, 6},    {4550, 17},   {4999, 25},
                             {5000, 18},   {5143, 161},  {5144, 162},  {9999, 5017}, {10000, 0},
                             {10143, 143}, {19999, 143}, {65535, 143}, {-1, 0},      {-1000, -1},
                         }));

TEST(ChipSet, LookupsReadTheTablesOnlyWithinThem) {
    TZavChipSetItem chipSet(1);
    chipSet.Terrain[18] = 4;
    chipSet.Terrain[25] = 6;
    chipSet.LowerPassage[161] = 0x1F;
    chipSet.UpperPassage[143] = 0x40;
    EXPECT_EQ(chipSet.TerrainOfTile(5000), 4);
    EXPECT_EQ(chipSet.TerrainOfTile(4999), 6); // an autotile id past the autotiles
    EXPECT_EQ(chipSet.TerrainOfTile(3000), 1);
    EXPECT_EQ(chipSet.LowerPassageOfTile(5143), 0x1F);
    EXPECT_EQ(chipSet.UpperPassageOfTile(19999), 0x40);
    // The indexes are 162, 5017 and -1, outside the 162 entries, and must read as 0.
    for (int32_t outside : {5144, 9999, -1000}) {
        EXPECT_EQ(chipSet.TerrainOfTile(outside), 0) << outside;
        EXPECT_EQ(chipSet.LowerPassageOfTile(outside), 0) << outside;
    }
    EXPECT_EQ(chipSet.UpperPassageOfTile(5144), 0); // a lower id: index 162
}

TEST(ChipSet, AResetChipSetWritesNothingAndPassesEverywhere) {
    TZavChipSetItem chipSet(1);
    EXPECT_BYTES(Saved(chipSet), "00");
    EXPECT_EQ(chipSet.UpperPassageOfTile(10000), 0x1F); // hands the decision down
    EXPECT_EQ(chipSet.UpperPassageOfTile(10001), 0x0F);
    EXPECT_EQ(chipSet.LowerPassageOfTile(0), 0x0F);
    EXPECT_EQ(chipSet.TerrainOfTile(5143), 1);
}

TEST(ChipSet, ChangedFieldsAndTablesAreWritten) {
    TZavChipSetItem chipSet(1);
    chipSet.Name = "Field";
    chipSet.GraphicName = "World";
    chipSet.Terrain[18] = 0x0203;
    chipSet.LowerPassage[0] = 0;
    chipSet.UpperPassage[143] = 0x50;
    chipSet.WaterCycle = 1;
    chipSet.WaterSpeed = 2;
    // One changed entry writes its whole table. Terrain entries take two bytes, low byte first, so
    // 0x0203 becomes 03 02; passage entries take one.
    const Bytes expected = ChunkList()
                               .String(1, "Field")
                               .String(2, "World")
                               .Raw(3, Table(162, Hex("01 00"), 18, Hex("03 02")))
                               .Raw(4, Table(162, Hex("0F"), 0, Hex("00")))
                               .Raw(5, Hex("1F") + Table(142, Hex("0F")) + Hex("50"))
                               .Int(11, 1)
                               .Int(12, 2);
    EXPECT_BYTES(Saved(chipSet), expected);

    TZavChipSetItem copy(1);
    Load(copy, expected);
    EXPECT_BYTES(Saved(copy), expected);
    EXPECT_EQ(copy.TerrainOfTile(5000), 0x0203);
}

TEST(ChipSet, AChangedEmptyUpperTileAloneIsNotWritten) {
    TZavChipSetItem chipSet(1);
    // Entry 0 has no say in whether the table is written, so this change alone is not saved.
    chipSet.UpperPassage[0] = 0x0F;
    EXPECT_BYTES(Saved(chipSet), "00");
    chipSet.UpperPassage[1] = 0x00; // now the table is written, entry 0 with it
    EXPECT_BYTES(Saved(chipSet), ChunkList().Raw(5, Hex("0F 00") + Table(142, Hex("0F"))));
}

TEST(ChipSet, TablesOfAnotherLengthAndUnknownChunksArePassedOver) {
    TZavChipSetItem chipSet(1);
    // The load resets first: this 9 must go even though the stored terrain, 322 bytes and not 324,
    // is passed over.
    chipSet.Terrain[0] = 9;
    Load(chipSet, ChunkList()
                      .Raw(3, Table(161, Hex("05 00"))) // 322 bytes
                      .Raw(4, Table(163, Hex("00")))    // one byte too many
                      .Raw(6, Hex("01 02 03"))          // no such chunk
                      .Raw(5, Table(144, Hex("01")))    // the one right length
                      .Int(12, 1));
    EXPECT_EQ(chipSet.TerrainOfTile(0), 1);
    EXPECT_EQ(chipSet.TerrainOfTile(5143), 1);
    EXPECT_EQ(chipSet.LowerPassageOfTile(5000), 0x0F);
    EXPECT_EQ(chipSet.UpperPassageOfTile(10000), 0x01);
    EXPECT_EQ(chipSet.WaterSpeed, 1);
}

} // namespace
