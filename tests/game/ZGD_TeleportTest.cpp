/*
 * Checks the list of teleport destinations and the journey to one of them. A list is filled with
 * SetTarget, keyed by map id, while the escape target sits apart at index 0. The travel tests put
 * destinations in the global list and look at the party, the switches and the event page after
 * TravelTo.
 */
#include "ZGD_Teleport.h"

#include <gtest/gtest.h>

#include "Bytes.h"
#include "MapWorld.h"
#include "ZD_MapTree.h"
#include "Records.h"

using namespace testing_support;

namespace {
std::vector<int32_t> Listed(const TZavgTeleport& t) {
    std::vector<int32_t> maps;
    // Index 0 is the escape target, so the walk over the destinations starts at 1.
    for (int32_t i = 1; i < t.Count(); ++i) maps.push_back(t.ByIndex(i).MapId);
    return maps;
}
} // namespace

TEST(Teleport, ANewGameHasOnlyTheEmptyEscapeTarget) {
    TZavgTeleport t;
    EXPECT_EQ(t.Count(), 1);
    EXPECT_EQ(t.EscapeTarget().MapId, 0);
    EXPECT_TRUE(Listed(t).empty());
    EXPECT_THROW(t.ByIndex(1), Exception); // an assertion failure
    EXPECT_THROW(t.ById(4), Exception);
}

TEST(Teleport, OneDestinationPerMapInMapOrderAndRemovalKeepsTheOthersIds) {
    TZavgTeleport t;
    t.SetTarget(7, 1, 2, false, 0);
    t.SetTarget(3, 4, 5, false, 0);
    t.SetTarget(5, 6, 7, true, 9);
    t.SetTarget(3, 8, 9, false, 0); // the second command wins
    EXPECT_EQ(Listed(t), (std::vector<int32_t>{3, 5, 7}));
    EXPECT_EQ(t.ById(3).X, 8);
    t.DeleteTarget(3);
    EXPECT_EQ(Listed(t), (std::vector<int32_t>{5, 7}));
    // Ids are map ids, not positions: once map 3 is gone, map 5 moves up in the list but is still
    // found as 5.
    EXPECT_EQ(t.ById(5).SwitchId, 9);
    EXPECT_EQ(t.ById(7).Id, 7);
    t.DeleteTarget(5);
    t.DeleteTarget(42); // not there: nothing changes
    EXPECT_EQ(Listed(t), std::vector<int32_t>{7});
}

TEST(Teleport, StoredFormAndALoadWithoutTheEscapeTarget) {
    TZavgTeleport t;
    t.SetTarget(2, 10, 11, true, 4);
    EXPECT_BYTES(Saved(t), CatalogList()
                               .Item(0, ChunkList())
                               .Item(2, ChunkList().Int(1, 2).Int(2, 10).Int(3, 11).Byte(4, 1).Int(5, 4)));
    TZavgTeleport loaded;
    Load(loaded, CatalogList().Item(6, ChunkList().Int(1, 6)));
    // The stored list held map 6 alone, but index 0 must exist after a load too, so Count is 2.
    EXPECT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.EscapeTarget().MapId, 0);
    EXPECT_EQ(loaded.ById(6).MapId, 6);
}

// ---------------------------------------------------------------- travelling

namespace {

class Travel : public map_world::MapWorld {};

} // namespace

TEST_F(Travel, ThePartyArrivesFacingDownOnTheMapOrTheAreasMapAndTheSwitchTurnsOn) {
    MapTree->GetOrCreate(1);
    TZavMapTreeItem& area = MapTree->GetOrCreate(4);
    area.NodeType = TZavMapTreeItem::kArea;
    // Item 4 is an area under map 1, so travelling to 4 has to put the party on map 1.
    area.ParentId = 1;
    AddEvent(1, 3, 3);
    AddPage(1, 2).Condition.Flags = TZavEventCondition::kSwitchA;
    // Switch 7 is the one the journey turns on, so page 2 shows up if the pages are chosen after
    // that.
    AddPage(1, 2).Condition.SwitchA = 7;
    Enter(2, 2);
    party.Facing = 0;
    party.MoveDirection = 0;
    TZavgTeleport& places = *ZavgTeleport;
    places.SetTarget(4, 6, 5, true, 7);
    places.ById(4).TravelTo();
    EXPECT_EQ((std::vector{party.MapId, party.X, party.Y}), (std::vector{1, 6, 5}));
    EXPECT_EQ(party.Facing, 2);
    EXPECT_EQ(party.MoveDirection, 2);
    EXPECT_EQ(system.GetSwitch(7), 1);
    EXPECT_EQ(Event(1).PageId(), 2); // the pages were chosen again

    places.SetTarget(1, 9, 9, false, 8);
    places.ById(1).TravelTo();
    EXPECT_EQ((std::vector{party.MapId, party.X, party.Y}), (std::vector{1, 9, 9}));
    EXPECT_EQ(system.GetSwitch(8), 0);
}

TEST_F(Travel, ADestinationMissingFromTheMapTreeRaisesInvalidMap) {
    // SetTarget accepts a map the tree does not hold; the error comes with TravelTo.
    ZavgTeleport->SetTarget(5, 1, 1, false, 0);
    EXPECT_EQ(map_world::Raised([] { ZavgTeleport->ById(5).TravelTo(); }), "Invalid Map");
}
