// The map tree file: nodes with their inherited settings and areas, the
// display order, the start positions, and loading Talmor.zmt.

#include "ZD_MapTree.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "Bytes.h"
#include "HelperUtils.h"
#include "Records.h"
#include "RuntimeData.h"
#include "TestSupport.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// A tree image is this header, the nodes, the display order, one integer and the start positions,
// in that order.
const Bytes kHeader = CompactString("ZavMapTree");
// An empty display order, the kept integer 0 and no start positions.
const Bytes kEmptyRest = Hex("00 00 00");

// The chunks of a node at its reset values.
ChunkList ResetNode() {
    // These chunks are written even at their reset values; other fields, such as the name, parent
    // and encounter steps, are left out. The 16 zero bytes are the four edges of an empty area.
    return ChunkList()
        .Byte(4, 0)
        .Byte(11, 0)
        .Record(12, ChunkList().String(1, "(OFF)"))
        .Byte(21, 0)
        .Byte(31, 0)
        .Byte(32, 0)
        .Byte(33, 0)
        .List(41, CatalogList())
        .Raw(51, Bytes(16, 0));
}

// The tree starts out empty. An error passes through and takes the tree with it, so the tests of
// damaged files use trees of their own.
std::unique_ptr<TZavMapTree> Loaded(const Bytes& image) {
    auto tree = std::make_unique<TZavMapTree>();
    TByteReader reader(image);
    tree->LoadFromImage(reader);
    return tree;
}

} // namespace

TEST(MapTree, ANodeOfItsResetValuesWritesItsFixedFieldsListsAndRecords) {
    TZavMapTreeItem node(1);
    EXPECT_EQ(node.EncounterSteps, 0); // made without a Reset
    // Reset brings EncounterSteps to 25. That is why ResetNode has no chunk 44, and why a node
    // that skipped Reset would differ from it.
    node.Reset();
    EXPECT_BYTES(Saved(node), ResetNode());
}

TEST(MapTree, ChangedFieldsAreWrittenInChunkOrder) {
    TZavMapTree tree;
    TZavMapTreeItem& node = tree.GetOrCreate(2);
    node.Reset();
    node.Name = "Forest";
    node.ParentId = 1;
    node.ReservedInt3 = 7;
    node.NodeType = TZavMapTreeItem::kArea;
    node.ReservedInt5 = -1;
    node.ReservedInt6 = 3;
    node.ReservedFlag7 = 1;
    node.MusicMode = 2;
    node.Music.FileName = "Town";
    node.Music.Volume = 80;
    node.BackdropMode = 2;
    node.BackdropName = "Woods";
    node.TeleportMode = 1;
    node.EscapeMode = 2;
    node.SaveMode = 3;
    node.Encounters.Append().TroopId = 3;
    node.Encounters.Append().TroopId = 0; // left out, read back as 1
    node.EncounterSteps = 40;
    node.AreaRect = Rect(2, 3, 6, 8);
    // The order may name a node twice. It must name existing nodes, since loading looks each entry
    // up.
    tree.DisplayOrder = {2, 2};
    tree.StoredValue = 300;
    tree.StartPosition.PartyMapId = 2;
    tree.StartPosition.PartyX = 5;
    tree.StartPosition.PartyY = 6;
    tree.StartPosition.BoatMapId = 2;
    tree.StartPosition.ShipX = 7;
    tree.StartPosition.AirshipY = -1;

    // Encounters get the ids 1 and 2 from Append. The second has an empty record, because a
    // TroopId of 0 is not written.
    const Bytes nodeChunks =
        ChunkList()
            .String(1, "Forest")
            .Int(2, 1)
            .Int(3, 7)
            .Byte(4, 2)
            .Int(5, -1)
            .Int(6, 3)
            .Byte(7, 1)
            .Byte(11, 2)
            .Record(12, ChunkList().String(1, "Town").Int(3, 80))
            .Byte(21, 2)
            .String(22, "Woods")
            .Byte(31, 1)
            .Byte(32, 2)
            .Byte(33, 3)
            .List(41, CatalogList().Item(1, ChunkList().Int(1, 3)).Item(2, ChunkList()))
            .Int(44, 40)
            .Raw(51, Hex("02 00 00 00 03 00 00 00 06 00 00 00 08 00 00 00"));
    // After the header come one node with id 2 and its chunks, then "02 02 02": two entries, both
    // naming map 2. The integer 300 follows, and last the start positions, where coordinates and
    // maps left at 0 are missing.
    const Bytes image = kHeader + CompactInt(1) + CompactInt(2) + nodeChunks + Hex("02 02 02") +
                        CompactInt(300) +
                        ChunkList().Int(1, 2).Int(2, 5).Int(3, 6).Int(11, 2).Int(22, 7).Int(33, -1);
    TByteWriter written;
    tree.SaveToImage(written);
    EXPECT_BYTES(written.Bytes(), image);

    const auto loaded = Loaded(image);
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->ById(2).AreaRect, Rect(2, 3, 6, 8));
    EXPECT_EQ(loaded->ById(2).Encounters.ItemAt(1)->TroopId, 1);
    EXPECT_EQ(loaded->DisplayOrder, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(loaded->StoredValue, 300);
    EXPECT_EQ(loaded->StartPosition.AirshipY, -1);
    // Apart from that troop, the file reads back as it was written.
    loaded->ById(2).Encounters.ItemAt(1)->TroopId = 0;
    TByteWriter rewritten;
    loaded->SaveToImage(rewritten);
    // The span is copied into Bytes, so that both sides of the comparison can be of one kind.
    EXPECT_BYTES(rewritten.Bytes(), Bytes(written.Bytes()));
}

TEST(MapTree, AbsentUnknownAndMisSizedChunksLeaveTheResetValues) {
    const auto tree = Loaded(
        kHeader +
        CatalogList()
            .Item(1,
                  ChunkList()
                      .String(1, "Plains")
                      .Raw(4, Hex("02 00"))
                      .Raw(9, Hex("FF"))
                      .List(41, CatalogList().Item(1, ChunkList()).Item(2, ChunkList().Int(1, 5)))
                      .Raw(51, Bytes(15, 1)))
            .ToBytes() +
        kEmptyRest);
    // Chunk 4 has two bytes instead of one and chunk 51 has 15 instead of 16, so neither is taken
    // over. Chunk 12 is missing altogether, yet the music reads "(OFF)".
    const TZavMapTreeItem& node = tree->ById(1);
    EXPECT_EQ(node.Name, "Plains");
    EXPECT_EQ(node.NodeType, 0);
    EXPECT_EQ(node.EncounterSteps, 25);
    EXPECT_EQ(node.Music.FileName, "(OFF)");
    EXPECT_EQ(node.AreaRect, TRect{});
    ASSERT_EQ(node.Encounters.Count(), 2);
    EXPECT_EQ(node.Encounters.ItemAt(0)->Id, 1);
    EXPECT_EQ(node.Encounters.ItemAt(0)->TroopId, 1); // absent: troop 1, not 0
    EXPECT_EQ(node.Encounters.ItemAt(1)->Id, 2);
    EXPECT_EQ(node.Encounters.ItemAt(1)->TroopId, 5);
    // ItemAt counts positions from 0, unlike the ids, and gives null past the end instead of
    // raising an error.
    EXPECT_EQ(node.Encounters.ItemAt(2), nullptr);
}

TEST(MapTree, ANodeReadAgainKeepsWhatItsResetLeaves) {
    // The same id twice: the second record lacks the name, parent, type and
    // area, which Reset leaves, and the music mode, which it clears.
    const auto tree =
        Loaded(kHeader +
               CatalogList()
                   .Item(3, ChunkList().String(1, "Cave").Int(2, 1).Byte(4, 2).Byte(11, 2).Raw(
                                51, Hex("01 00 00 00 01 00 00 00 "
                                        "04 00 00 00 04 00 00 00")))
                   .Item(3, ChunkList().Int(44, 9))
                   .ToBytes() +
               kEmptyRest);
    // A repeated id reads into the node already there instead of adding one. The node is Reset in
    // between, so what survives from the first record is exactly what Reset doesn't touch.
    const TZavMapTreeItem& node = tree->ById(3);
    EXPECT_EQ(node.Name, "Cave");
    EXPECT_EQ(node.ParentId, 1);
    EXPECT_EQ(node.NodeType, 2);
    EXPECT_EQ(node.AreaRect, Rect(1, 1, 4, 4));
    EXPECT_EQ(node.MusicMode, 0);
    EXPECT_EQ(node.EncounterSteps, 9);
}

TEST(MapTree, AnAreaHoldsItsLeftAndTopEdgesButNotItsRightAndBottom) {
    TZavMapTreeItem area(1);
    // Covers x from 2 to 5 and y from 3 to 7. Because the right and bottom edges are left out, two
    // areas that share an edge don't both claim the cells along it.
    area.AreaRect = Rect(2, 3, 6, 8);
    EXPECT_TRUE(area.AreaContains(2, 3));
    EXPECT_TRUE(area.AreaContains(5, 7));
    EXPECT_FALSE(area.AreaContains(6, 3));
    EXPECT_FALSE(area.AreaContains(2, 8));
    EXPECT_FALSE(area.AreaContains(1, 4));
    EXPECT_FALSE(area.AreaContains(3, 2));
}

TEST(MapTree, BadFilesRaiseTheirErrors) {
    const Bytes nodes = CatalogList().Item(1, ChunkList()).Item(2, ChunkList());
    // Every node loads, but the display order names map 3.
    TZavMapTree tree;
    // Two entries, maps 1 and 3, then a valid rest: the integer 0 and an empty list of start
    // positions. The unknown map is therefore the sole reason for the error.
    Bytes image = kHeader + nodes + Hex("02 01 03 00 00");
    TByteReader reader(image);
    EXPECT_EQ(Raised([&] { tree.LoadFromImage(reader); }), "Invalid Map");
    EXPECT_EQ(tree.Count(), 2);
    // The entry before the bad one stays, so the order is filled as it is read and not taken back.
    EXPECT_EQ(tree.DisplayOrder, std::vector<int32_t>{1});

    // The nodes there were before, and after the read error.
    struct Unreadable {
        const char* what;
        Bytes image;
        int32_t nodesAfter;
    };
    // A wrong header leaves the old node alone, so it is checked before the tree is emptied. Nodes
    // cut short leave none, not even node 1, which was complete. Once the nodes are in, later
    // damage keeps both: "05 01" promises five entries and holds one, and "00 00" stops before the
    // start positions.
    const Unreadable unreadable[] = {
        {"wrong header", CompactString("ZavMapUnit") + nodes + kEmptyRest, 1},
        {"nodes cut short", kHeader + Bytes(nodes.begin(), nodes.end() - 1), 0},
        {"display order longer than the file", kHeader + nodes + Hex("05 01"), 2},
        {"no start positions", kHeader + nodes + Hex("00 00"), 2},
    };
    for (const Unreadable& c : unreadable) {
        TZavMapTree damaged;
        // Node 9 occurs in none of the images, so a count of 1 means the old tree is untouched and
        // a count of 2 means that node 9 was replaced.
        damaged.GetOrCreate(9);
        TByteReader from(c.image);
        EXPECT_EQ(Raised([&] { damaged.LoadFromImage(from); }), "Stream read error") << c.what;
        EXPECT_EQ(damaged.Count(), c.nodesAfter) << c.what;
    }
}

namespace {

// Maps 1 and 2 under the root, 5 under 2, 6 an area of 5; 7 and 8 each
// other's parents, 9 under a node that does not exist, 10 its own parent.
std::unique_ptr<TZavMapTree> InheritingTree() {
    auto tree = std::make_unique<TZavMapTree>();
    // Pairs of id and parent. Ids 3 and 4 are left out and stay missing, as GetOrCreate on a tree
    // makes just the id asked for. The root 0 names itself as its parent.
    const int32_t parents[][2] = {{0, 0}, {1, 0}, {2, 0}, {5, 2},  {6, 5},
                                  {7, 8}, {8, 7}, {9, 4}, {10, 10}};
    for (const auto& [id, parent] : parents) {
        TZavMapTreeItem& node = tree->GetOrCreate(id);
        node.Reset();
        node.ParentId = parent;
    }
    return tree;
}

} // namespace

TEST(MapTree, ModesOfZeroTakeTheSettingOfTheParent) {
    const auto tree = InheritingTree();
    // The mode is passed as a pointer to a member, so one walk serves teleport, music and the
    // other settings.
    const auto teleport = [&](int32_t mapId) {
        return tree->InheritedFrom(mapId, &TZavMapTreeItem::TeleportMode, TRootNode::Excluded);
    };
    tree->ById(2).TeleportMode = 2;
    // An assertion, because the next line follows the pointer.
    ASSERT_EQ(teleport(5), tree->FindById(2));
    EXPECT_EQ(teleport(5)->TeleportMode, 2); // forbidden
    tree->ById(2).TeleportMode = 1;
    // Node 6 has mode 0 and so has its parent 5; node 2 is the first on the way up with a setting.
    EXPECT_EQ(teleport(6)->TeleportMode, 1); // allowed, through the area's map
    tree->ById(5).TeleportMode = 3;
    // The nearest setting wins: 5 now has one of its own, so the walk no longer reaches 2.
    EXPECT_EQ(teleport(6), tree->FindById(5));
    // The one parent of map 1 is the root, which is excluded, so there is no node to take a
    // setting from.
    EXPECT_EQ(teleport(1), nullptr);
}

TEST(MapTree, TheWalkEndsAtTheRootAtAMissingParentAndInALoop) {
    const auto tree = InheritingTree();
    tree->ById(0).MusicMode = 2;
    const auto music = [&](int32_t mapId, TRootNode root) {
        return tree->InheritedFrom(mapId, &TZavMapTreeItem::MusicMode, root);
    };
    EXPECT_EQ(music(5, TRootNode::Included), tree->FindById(0));
    EXPECT_EQ(music(5, TRootNode::Excluded), nullptr);
    // The walk begins with the node asked about, so the root can answer for itself.
    EXPECT_EQ(music(0, TRootNode::Included), tree->FindById(0));
    // 7 and 8 lead to each other, 9 leads to the missing 4, and 10 to itself. The walk has to
    // notice this and give up, and it must not fall back to the root, whose mode is 2 here.
    for (int32_t unending : {7, 8, 9, 10})
        EXPECT_EQ(music(unending, TRootNode::Included), nullptr) << unending;
    tree->ById(0).MusicMode = 0;
    EXPECT_EQ(music(5, TRootNode::Included), nullptr); // the root's own parent is not asked
    // A missing node at the start is an error, while a missing parent further up just ends the
    // walk with null.
    EXPECT_EQ(Raised([&] { music(3, TRootNode::Included); }), "Invalid Map");
}

namespace {

// A game folder, and a temporary folder with copies of maps 1 to 3.
class TreeFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // File names are joined straight onto GameFolder, so it needs the slash at its end. It is
        // global, and TearDown clears it for the tests that follow.
        GameFolder = game_.Path().string() + "/";
        const char* old = std::getenv("TMPDIR");
        if (old) oldTmp_ = old, hadTmp_ = true;
        ::setenv("TMPDIR", temp_.Path().c_str(), 1);
        // There is a copy of map 2 as well, so a test can tell deleting chosen maps from emptying
        // the folder.
        for (const char* name : {"Map0001.qor", "Map0002.qor", "Map0003.qor"})
            temp_.Write(std::string("QOR_TEMP/") + name, "copy");
    }
    void TearDown() override {
        GameFolder.clear();
        if (hadTmp_)
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    bool HasCopy(const std::string& name) const { return fs::exists(temp_ / ("QOR_TEMP/" + name)); }

    TempDir game_, temp_;
    std::string oldTmp_;
    bool hadTmp_ = false;
};

} // namespace

TEST_F(TreeFiles, LoadReadsTalmorZmtWhateverItsCase) {
    // Behind the nodes, "01 01 05" is an order of one entry, map 1, and the kept integer 5.
    game_.Write("TALMOR.zmt",
                ToString(kHeader + CatalogList().Item(1, ChunkList().String(1, "Home")).ToBytes() +
                         Hex("01 01 05") + ChunkList().Int(1, 1).Int(2, 4)));
    TZavMapTree tree;
    tree.Load();
    EXPECT_EQ(tree.ById(1).Name, "Home");
    EXPECT_EQ(tree.DisplayOrder, std::vector<int32_t>{1});
    EXPECT_EQ(tree.StoredValue, 5);
    EXPECT_EQ(tree.StartPosition.PartyMapId, 1);
    EXPECT_EQ(tree.StartPosition.PartyX, 4);
    // A first load has no maps yet whose copies it would delete.
    EXPECT_TRUE(HasCopy("Map0001.qor"));
}

TEST_F(TreeFiles, LoadDeletesTheCopiesOfTheMapsAlreadyInTheTreeFirst) {
    TZavMapTree tree;
    tree.GetOrCreate(1);
    tree.GetOrCreate(3);
    // There is no tree file, so Load fails, yet the copies are gone: they are deleted before the
    // file is opened.
    EXPECT_EQ(Raised([&] { tree.Load(); }), "Cannot open file \"" + GameFolder + "Talmor.zmt\"");
    EXPECT_FALSE(HasCopy("Map0001.qor"));
    // Map 2 has a copy but no node in the tree, so nothing asks for its deletion.
    EXPECT_TRUE(HasCopy("Map0002.qor"));
    EXPECT_FALSE(HasCopy("Map0003.qor"));
}
