/*
 * Checks how a troop record turns into numbered chunks and back, comparing whole byte sequences
 * rather than single fields. One test fills a troop by hand and saves it, one loads an empty
 * record to pin the defaults, and one loads odd chunks and saves them again. Each test builds its
 * own troop, so none depends on what another left behind.
 */
#include "ZD_MonGroup.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "Records.h"

using namespace testing_support;

namespace {

} // namespace

TEST(Troop, StoresChosenFieldsExactly) {
    TZavMonGroupItem troop(3);
    troop.Name = "Slimes";
    auto& slime = troop.Members.Append();
    slime.MonsterId = 4;
    slime.X = 120;
    slime.Y = 96;
    // The second member changes a single field, so its item in the expected bytes holds chunk 4
    // and nothing else: fields still at their reset value are left out.
    auto& hidden = troop.Members.Append();
    hidden.Hidden = 1;
    troop.Terrains.Count = 3;
    troop.Terrains.Bytes = {1, 0, 1}; // written as stored: no trimming for troops
    // A new troop already owns page 1. The lookup result is dereferenced at once and relies on
    // that.
    auto& page = *troop.Pages.FindById(1);
    page.Trigger.Flags = TZavBattleEventTrigger::kTurn | TZavBattleEventTrigger::kEnemyHP;
    page.Trigger.TurnPeriod = 3;
    page.Trigger.TurnStart = 2;
    page.Trigger.EnemyIndex = 1;
    page.Trigger.EnemyHPMax = 50;

    // The two trigger flags combine into the single byte 0x28. In page 1, chunk 11 gives the
    // length, 4, of the untouched script packed in chunk 12.
    EXPECT_BYTES(
        Saved(troop),
        ChunkList()
            .String(1, "Slimes")
            .List(2, CatalogList()
                         .Item(1, ChunkList().Int(1, 4).Int(2, 120).Int(3, 96))
                         .Item(2, ChunkList().Byte(4, 1)))
            .Int(4, 3)
            .Raw(5, Hex("01 00 01"))
            .List(11, CatalogList().Item(1, ChunkList()
                                                .Record(2, ChunkList()
                                                               .Byte(1, 0x28)
                                                               .Int(6, 3)
                                                               .Int(7, 2)
                                                               .Int(10, 1)
                                                               .Int(12, 50))
                                                .Int(11, 4)
                                                .Raw(12, Hex("00 00 00 00")))));
}

TEST(Troop, ATroopWithoutChunksHasNoMembersAndOnePageThatNeverStarts) {
    TZavMonGroupItem troop(1);
    Load(troop, ChunkList());
    EXPECT_EQ(troop.Members.Count(), 0);
    ASSERT_EQ(troop.Pages.Count(), 1);
    EXPECT_EQ(troop.Pages.ItemAt(0)->Trigger.Flags, 0);
    EXPECT_EQ(troop.Pages.ItemAt(0)->Script().Count(), 1);
    EXPECT_EQ(troop.Pages.ItemAt(0)->Trigger.ExhaustionMax, 100);
    EXPECT_EQ(troop.Pages.ItemAt(0)->Trigger.HeroId, 1);
}

// A chunk whose size does not fit its field is passed over without disturbing its neighbours: the
// two-byte chunk 1 leaves Flags at 0, while chunk 7 after it still sets TurnStart to 2.
TEST(Troop, ReadingSkipsUnknownAndMisSizedChunks) {
    TZavMonGroupItem troop(1);
    Load(troop, ChunkList()
                    .String(1, "Bats")
                    .Raw(3, Hex("FF FF"))        // unknown id
                    .Int(4, 10)                  // a count the block disagrees with
                    .Raw(5, Hex("00 01"))
                    .List(11, CatalogList().Item(1, ChunkList().Record(2, ChunkList()
                                                                     .Raw(1, Hex("08 08")) // not one byte
                                                                     .Int(7, 2)))));
    EXPECT_EQ(troop.Name, "Bats");
    EXPECT_EQ(troop.Pages.ItemAt(0)->Trigger.Flags, 0);
    EXPECT_EQ(troop.Pages.ItemAt(0)->Trigger.TurnStart, 2);
    // Lookups stay inside the bytes held; outside them the default byte 1.
    const std::pair<int32_t, uint8_t> terrains[] = {{0, 1}, {1, 0}, {2, 1}, {3, 1}, {12, 1}, {-4, 1}};
    // Ids start at 1, so id 1 reads the first byte, 0. Id 3 lies within the count of 10 but past
    // the two bytes held, so it gets the default.
    for (auto [id, allowed] : terrains) EXPECT_EQ(troop.AllowedOnTerrain(id), allowed) << id;
    // The stored pair saves back as it was.
    EXPECT_BYTES(Saved(troop), ChunkList()
                                   .String(1, "Bats")
                                   .List(2, CatalogList())
                                   .Int(4, 10)
                                   .Raw(5, Hex("00 01"))
                                   .List(11, CatalogList().Item(
                                                 1, ChunkList()
                                                        .Record(2, ChunkList().Byte(1, 0).Int(7, 2))
                                                        .Int(11, 4)
                                                        .Raw(12, Hex("00 00 00 00")))));
}
