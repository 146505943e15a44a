/*
 * Checks how an animation record and a table of them are reset, saved and loaded. Expected bytes
 * are built from chunk ids, so a changed id, width or default shows up as a byte difference. A
 * loaded record keeps its stored bytes, and ParseMark decides whether a save returns those or
 * builds new ones from the fields. A table load passes over records read before, parses new ones
 * and cuts the table to the stored count.
 */
#include "ZD_Animation.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

std::vector<int32_t> Ids(const TCatalog& list) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.Count(); ++i)
        ids.push_back(list.ItemAt(i)->Id);
    return ids;
}

// A stored table of animations 1..count, each named with its id.
CatalogList NamedAnimations(int32_t count) {
    // Record 1 is stored after its id as 01 01 31 00: chunk 1, one byte, the digit 1, end.
    CatalogList list;
    for (int32_t id = 1; id <= count; ++id)
        list.Item(id, ChunkList().String(1, std::to_string(id)));
    return list;
}

// Frames as a new animation writes them: the cell list, chunk 1, is there even with no cells in
// it.
CatalogList EmptyFrames(int32_t count) {
    CatalogList frames;
    for (int32_t id = 1; id <= count; ++id)
        frames.Item(id, ChunkList().List(1, CatalogList()));
    return frames;
}

TEST(Animation, ANewRecordHasTwentyEmptyFramesNoTimingsAndBottomPosition) {
    TZavAnimationItem animation(1);
    EXPECT_EQ(animation.FrameCount(), 20);
    EXPECT_EQ(Ids(animation.Frames).back(), 20);
    EXPECT_EQ(animation.Frames.ItemAt(0)->Cells.Count(), 0);
    EXPECT_EQ(animation.Timings.Count(), 0);
    EXPECT_EQ(animation.Scope, 0);
    EXPECT_EQ(animation.Position, 2);
    EXPECT_TRUE(animation.ParseMark);
    // Chunks 6, 9, 10 and 12 are written even at their reset values, while the empty names leave
    // chunks 1 and 2 out.
    EXPECT_BYTES(
        Saved(animation),
        ChunkList().List(6, CatalogList()).Byte(9, 0).Byte(10, 2).List(12, EmptyFrames(20)));
}

TEST(Animation, ChangedFieldsOfTheRecordItsTimingsAndCellsAreWritten) {
    TZavAnimationItem animation(1);
    animation.Name = "Slash";
    animation.ImageName = "Sword";
    TZavAnimationTimingItem& timing = animation.Timings.GetOrCreate(1);
    timing.Frame = 3;
    timing.Sound.FileName = "Hit";
    timing.FlashScope = 1;
    timing.FlashRed = 10;
    // An absent intensity reads as 31, so 0 has to be written out.
    timing.FlashIntensity = 0;
    timing.ReservedInt8 = 5;
    animation.Scope = 1;
    animation.Position = 0;
    // Without this the twenty frames of a new record would be saved as well.
    animation.Frames.Clear();
    TZavAnimationCellItem& cell = animation.Frames.GetOrCreate(1).Cells.GetOrCreate(1);
    cell.Visible = 0;
    cell.CellIndex = 7;
    cell.X = -10;
    cell.Y = 5;
    cell.Zoom = 150;
    cell.Red = 0;
    cell.Saturation = 50;
    cell.Transparency = 30;
    const Bytes expected =
        ChunkList()
            .String(1, "Slash")
            .String(2, "Sword")
            .List(6, CatalogList().Item(1, ChunkList()
                                               .Int(1, 3)
                                               .Record(2, ChunkList().String(1, "Hit"))
                                               .Byte(3, 1)
                                               .Int(4, 10)
                                               .Int(7, 0)
                                               .Int(8, 5)))
            .Byte(9, 1)
            .Byte(10, 0)
            .List(12,
                  CatalogList().Item(
                      1,
                      ChunkList().List(
                          1, CatalogList().Item(1, ChunkList()
                                                       .Byte(1, 0)
                                                       .Int(2, 7)
                                                       .Int(3, -10)
                                                       .Int(4, 5)
                                                       .Int(5, 150)
                                                       .Int(6, 0)
                                                       .Int(9, 50)
                                                       .Int(10, 30)))));
    EXPECT_BYTES(Saved(animation), expected);

    TZavAnimationItem copy(1);
    Load(copy, expected);
    EXPECT_EQ(copy.FrameCount(), 1);
    EXPECT_EQ(copy.Timings.ItemAt(0)->Sound.FileName, "Hit");
    EXPECT_EQ(copy.Frames.ItemAt(0)->Cells.ItemAt(0)->X, -10);
    // With the mark clear the save would return the kept bytes, and the comparison would hold
    // whatever was parsed. Setting it makes the save build the bytes from the fields.
    copy.ParseMark = true;
    EXPECT_BYTES(Saved(copy), expected);
}

TEST(Animation, StoredFramesReplaceTheResetOnesAndAbsentChunksReadAsTheirDefaults) {
    TZavAnimationItem animation(1);
    Load(animation, ChunkList()
                        .List(6, CatalogList().Item(1, ChunkList().Int(1, 2)))
                        .Raw(10, Hex("01 01")) // a position is one byte
                        .Raw(9, {})
                        .Raw(7, Hex("05")) // no such chunk
                        .List(12, EmptyFrames(5)));
    EXPECT_EQ(animation.FrameCount(), 5);
    EXPECT_EQ(animation.Position, 2);
    EXPECT_EQ(animation.Scope, 0);
    const TZavAnimationTimingItem& timing = *animation.Timings.ItemAt(0);
    EXPECT_EQ(timing.Frame, 2);
    EXPECT_TRUE(timing.Sound.Equal(TZavSound()));
    EXPECT_EQ(timing.FlashScope, 0);
    // A flash without its colour chunks is white at full intensity.
    EXPECT_EQ(timing.FlashRed, 31);
    EXPECT_EQ(timing.FlashGreen, 31);
    EXPECT_EQ(timing.FlashBlue, 31);
    EXPECT_EQ(timing.FlashIntensity, 31);

    TZavAnimationCellItem cell(1);
    // A lone 00 ends the record before any chunk, so these are the values that stand for absent
    // ones.
    Load(cell, Hex("00"));
    EXPECT_EQ(cell.Visible, 1);
    EXPECT_EQ(cell.Zoom, 100);
    EXPECT_EQ(cell.Saturation, 100);
    EXPECT_EQ(cell.Transparency, 0);
}

TEST(Animation, ARecordKeepsTheBytesItWasReadFromAndWritesThemBack) {
    const Bytes stored = ChunkList().String(1, "Fire").Raw(3, Hex("01 02")).Int(999, 4);
    TZavAnimationItem animation(1);
    Load(animation, stored);
    EXPECT_FALSE(animation.ParseMark);
    EXPECT_EQ(animation.RawBytes, stored);
    // Saving writes the kept bytes, unknown chunks and all, not the fields.
    animation.Name = "Ice";
    EXPECT_BYTES(Saved(animation), stored);
    animation.ParseMark = true;
    // Built from the fields, the record loses chunks 3 and 999, which no field holds, and gains
    // the fixed chunks the stored bytes lacked.
    EXPECT_BYTES(Saved(animation), ChunkList()
                                       .String(1, "Ice")
                                       .List(6, CatalogList())
                                       .Byte(9, 0)
                                       .Byte(10, 2)
                                       .List(12, EmptyFrames(20)));
    // Saving clears the mark, so a later change to a field needs it set again to reach the bytes.
    EXPECT_FALSE(animation.ParseMark);
}

TEST(Animation, AReloadCutsTheTableToTheStoredCountAndPassesOverRecordsReadBefore) {
    TZavAnimation table;
    Load(table, NamedAnimations(30));
    TZavAnimationItem* first = table.ItemAt(0);
    // A probe: parsing record 1 again would overwrite this name with "1".
    first->Name = "changed in memory";
    // The unchanged bytes of a database that is loaded again.
    Load(table, NamedAnimations(25));
    ASSERT_EQ(table.Count(), 25);
    EXPECT_EQ(Ids(table).back(), 25);
    // The cut removes records 26 to 30 from the end and keeps the objects before them, so the
    // pointer still holds.
    EXPECT_EQ(table.ItemAt(0), first);
    EXPECT_EQ(first->Name, "changed in memory"); // its bytes were passed over
    EXPECT_EQ(table.ItemAt(24)->Name, "25");

    // Records created since are parsed.
    Load(table, NamedAnimations(25).Item(26, ChunkList().String(1, "26 new")));
    // The previous load dropped id 26, so this record is made anew and counts as unread.
    EXPECT_EQ(table.ItemAt(25)->Name, "26 new");
    EXPECT_EQ(table.ItemAt(24)->Name, "25");
}

TEST(Animation, RecordsThatWereNeverReadAreParsedOnTheFirstLoad) {
    TZavAnimation table;
    // These records hold no stored bytes yet. If the load passed over them, their names would stay
    // empty.
    for (int32_t id = 1; id <= 30; ++id)
        table.GetOrCreate(id);
    Load(table, NamedAnimations(25));
    ASSERT_EQ(table.Count(), 25);
    EXPECT_EQ(table.ItemAt(0)->Name, "1");
    EXPECT_EQ(table.ItemAt(24)->Name, "25");
}

TEST(Animation, ATableWhoseIdsAreNotDenseIsCutByItsLastRecords) {
    TZavAnimation table;
    Load(table, CatalogList()
                    .Item(1, ChunkList().String(1, "a"))
                    .Item(2, ChunkList())
                    .Item(5, ChunkList()));
    EXPECT_EQ(Ids(table), (std::vector<int32_t>{1, 2, 5}));
    // The cut goes by position: a count of 1 drops the last two records, ids 2 and 5. Dropping ids
    // 2 and 3 instead would leave record 5 behind.
    Load(table, CatalogList().Item(1, ChunkList().String(1, "a")));
    EXPECT_EQ(Ids(table), (std::vector<int32_t>{1}));
}

TEST(Animation, AFailedLoadLeavesTheTableEmpty) {
    TZavAnimation table;
    Load(table, NamedAnimations(3));
    // Count 3, a complete record 1, then a record 2 whose name chunk announces one byte that isn't
    // there.
    const Bytes truncated = Hex("03 01 01 01 41 00 02 01 01");
    TByteReader reader(truncated);
    EXPECT_THROW(table.LoadFromStream(reader), EReadError);
    // Records taken in before the failure go too, so the caller finds an empty table and not a
    // half-loaded one.
    EXPECT_EQ(table.Count(), 0);

    // A kept record whose bytes run past the end of the data.
    Load(table, NamedAnimations(2));
    // Count 2 and id 1 leave two bytes, but the kept record 1 is four bytes long.
    const Bytes shorter = Hex("02 01 02 00");
    TByteReader shortReader(shorter);
    EXPECT_THROW(table.LoadFromStream(shortReader), EReadError);
    EXPECT_EQ(table.Count(), 0);
}

TEST(Animation, TheTableWritesEveryRecordAsACatalogList) {
    TZavAnimation table;
    table.GetOrCreate(1).Name = "a";
    table.GetOrCreate(2);
    // Adds the chunks a new record writes at reset, so the two records differ in the name alone.
    const auto record = [](ChunkList named) {
        return named.List(6, CatalogList()).Byte(9, 0).Byte(10, 2).List(12, EmptyFrames(20));
    };
    EXPECT_BYTES(Saved(table),
                 CatalogList().Item(1, record(ChunkList().String(1, "a"))).Item(2, record({})));
}

} // namespace
