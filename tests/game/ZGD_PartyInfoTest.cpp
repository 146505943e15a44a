// The party record: members and their faces, the inventory, gold, the timer,
// the counters and battle queries, whether an item may be used now, and the
// stored form, damaged ones included.

#include "ZGD_PartyInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "Bytes.h"
#include "FighterDatabase.h"
#include "MapWorld.h"
#include "Records.h"
#include "RuntimeData.h"
#include "TestSupport.h"
#include "ZD_System.h"
#include "ZGD_Party.h"
#include "ZGD_Player.h"

using namespace testing_support;

namespace {

// Heroes 1 to kHeroes exist in the test database. The ids 0 and kHeroes + 1 are therefore the
// nearest ones that nobody has, and the tests use them to check how unknown heroes are refused.
constexpr int32_t kHeroes = 6;

// One inventory place with its three values side by side. Equality compares all three, so a test
// that expects an entry also fixes its use counter, not only the id and the quantity.
struct Entry {
    int32_t id, quantity, uses;
    friend bool operator==(const Entry&, const Entry&) = default;
    // Lets a failed comparison print the entries as numbers, for example {5, 99, 2}, instead of
    // raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Entry& e) {
        return out << "{" << e.id << ", " << e.quantity << ", " << e.uses << "}";
    }
};
using Entries = std::vector<Entry>;

// The inventory chunks as stored: the count, the ids, the quantities and the
// use counters.
ChunkList StoredInventory(ChunkList chunks, const Entries& entries) {
    // Ids take two bytes, low byte first, while quantities and use counters take one byte each.
    // Item 300 becomes 2C 01. A quantity of 200 still fits, which one of the damaged cases relies
    // on, but 256 would be cut to 0.
    Bytes ids, quantities, uses;
    for (const Entry& e : entries) {
        ids.push_back(static_cast<uint8_t>(e.id));
        ids.push_back(static_cast<uint8_t>(e.id >> 8));
        quantities.push_back(static_cast<uint8_t>(e.quantity));
        uses.push_back(static_cast<uint8_t>(e.uses));
    }
    // The count is taken from the entries, so the four chunks built here agree with each other.
    // Cases in which the count and the blocks disagree have to build their chunks by hand.
    return chunks.Int(11, static_cast<int32_t>(entries.size()))
        .Raw(12, ids)
        .Raw(13, quantities)
        .Raw(14, uses);
}

// Lays 16-bit numbers out low byte first, so {3, 1} becomes 03 00 01 00. The same layout serves
// the stored member ids and the initial party in the database.
Bytes Words(std::initializer_list<uint16_t> words) {
    Bytes bytes;
    for (uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

// Reads the inventory through the public getters from the first place to the last. The order is
// kept, so comparing the result also checks that the entries are sorted by id.
Entries InventoryOf(const TZavgPartyInfo& party) {
    Entries entries;
    for (int32_t i = 0; i < party.InventoryCount(); ++i)
        entries.push_back(
            {party.InventoryItemAt(i), party.InventoryQuantityAt(i), party.InventoryUsesAt(i)});
    return entries;
}

// The ids come in party order, so the comparisons notice a wrong order as well as a wrong set of
// members.
std::vector<int32_t> MembersOf(const TZavgPartyInfo& party) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < party.MemberCount(); ++i)
        ids.push_back(party.MemberId(i));
    return ids;
}

std::string Raised(const std::function<void()>& action) {
    return map_world::Raised(action);
}

// Turns a case's description into a test name. GoogleTest accepts only letters, digits and
// underscores there and needs each name to be unique within its suite, so two descriptions must
// not differ in punctuation alone. "add item 0, nothing or less" becomes
// "add_item_0__nothing_or_less".
template <class T> std::string CaseName(const ::testing::TestParamInfo<T>& info) {
    std::string name = info.param.what;
    // The cast is needed because isalnum is undefined for a negative char value.
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// Six heroes, a database without an initial party, and the record reset.
class PartyRecord : public FighterDatabase {
protected:
    PartyRecord() {
        for (int32_t id = 1; id <= kHeroes; ++id)
            Hero(id).Name = "Hero" + std::to_string(id);
        // This has to come before party.Reset(), which fills the party from the initial party in
        // the database. With a count of 0 each test starts without members.
        DbSystem->PartyCount = 0;
        ZavgPlayer->Reset();
        party.Reset();
    }
    // The record read from these bytes, which it must use up.
    void LoadParty(const Bytes& bytes) { Load(party, bytes); }
    // Goes through the stored form because that can preset use counters, which AddItems cannot.
    // Loading starts from a reset, so members, gold and timer from before this call are gone as
    // well.
    void SetInventory(const Entries& entries) {
        LoadParty(StoredInventory(ChunkList().Int(1, 0), entries));
    }

    // The global record itself, not a copy. Cases that act through ZavgPartyInfo therefore change
    // the same party that the fixture checks.
    TZavgPartyInfo& party = *ZavgPartyInfo;
};

// ---------------------------------------------------------------- members

TEST_F(PartyRecord, AtMostFourMembersAndNoHeroTwice) {
    // The second 3 is ignored, 2 takes the fourth and last place, and 6 finds the party full.
    // Neither refusal raises an error.
    for (int32_t id : {3, 1, 3, 5, 2, 6})
        party.AddMember(id);
    EXPECT_EQ(MembersOf(party), (std::vector<int32_t>{3, 1, 5, 2}));
    EXPECT_TRUE(party.HasMember(5));
    EXPECT_FALSE(party.HasMember(6));
    EXPECT_EQ(party.Member(0), &ZavgPlayer->ById(3));
    EXPECT_EQ(party.Member(3), &ZavgPlayer->ById(2));
    // Places outside the party give a null member and the id 0 instead of an error.
    EXPECT_EQ(party.Member(4), nullptr);
    EXPECT_EQ(party.Member(-1), nullptr);
    EXPECT_EQ(party.MemberId(4), 0);

    party.RemoveMember(6); // not a member
    party.RemoveMember(1);
    EXPECT_EQ(MembersOf(party), (std::vector<int32_t>{3, 5, 2}));
    // Removing a member closes the gap and keeps the order of the others; a new one goes to the
    // end. So {3, 5, 2} without 2 and then with 6 is {3, 5, 6}.
    party.RemoveMember(2);
    party.AddMember(6);
    EXPECT_EQ(MembersOf(party), (std::vector<int32_t>{3, 5, 6}));
}

TEST_F(PartyRecord, AHeroNobodyHasIsInvalidAndLeavesThePartyAsItWas) {
    party.AddMember(1);
    // The party has free places here, so it is the id alone that is refused. The error has to come
    // before anything is changed, which the member list after the loop confirms.
    for (int32_t id : {0, kHeroes + 1, -1})
        EXPECT_EQ(Raised([&] { party.AddMember(id); }), "Invalid Hero");
    EXPECT_EQ(MembersOf(party), (std::vector<int32_t>{1}));
}

TEST_F(PartyRecord, ResetTakesTheInitialPartyAsAddMemberDoes) {
    // Hero 9 is past the heroes and skipped; the repeated 2 and the fifth
    // distinct hero are dropped.
    DbSystem->PartyMembers = Words({2, 9, 2, 1, 3, 4, 5});
    DbSystem->PartyCount = 7;
    // Every value checked below is first moved away from its starting point, so a zero after Reset
    // shows that it was really cleared.
    party.AddItems(4, 2);
    party.AddGold(50);
    party.SetTimer(30);
    party.StartTimer(true, true);
    party.CountBattle();
    party.CountVictory();
    party.CountDefeat();
    party.CountEscape();
    party.NextTurn();
    party.CountStep();
    party.Reset();
    EXPECT_EQ(MembersOf(party), (std::vector<int32_t>{2, 1, 3, 4}));
    EXPECT_EQ(party.InventoryCount(), 0);
    EXPECT_EQ(party.Gold, 0);
    EXPECT_EQ(party.PartyTimer.Frames, 0);
    EXPECT_EQ(party.PartyTimer.Running + party.PartyTimer.Visible + party.PartyTimer.InBattle, 0);
    EXPECT_EQ(party.BattleStatistics.Battles + party.BattleStatistics.Victories +
                  party.BattleStatistics.Defeats + party.BattleStatistics.Escapes,
              0);
    EXPECT_EQ(party.TurnCounter, 0);
    EXPECT_EQ(party.StepCounter, 0);

    // A count past the stored entries reads no more than they hold.
    DbSystem->PartyMembers = Words({3});
    DbSystem->PartyCount = INT_MAX;
    party.Reset();
    EXPECT_EQ(MembersOf(party), (std::vector<int32_t>{3}));
}

// ---------------------------------------------------------------- faces

// A face image of four by two 48 by 48 cells; cell k is painted in index k + 1.
class Faces : public PartyRecord {
protected:
    Faces() {
        GameFolder = game.Path().string() + "/";
        // The image is 192 by 96, which gives two rows of four cells. The pixel at (60, 50) lies
        // in cell 1 * 4 + 1 = 5 and gets index 6. No cell uses index 0.
        game.Write("FaceSet/Faces.png",
                   map_world::Png(
                       192, 96, [](int x, int y) { return y / 48 * 4 + x / 48 + 1; },
                       [](int i) { return TPaletteEntry{static_cast<uint8_t>(i), 0, 0, 0}; }));
        for (int32_t id = 1; id <= kHeroes; ++id) {
            Hero(id).FaceName = "Faces";
            // Hero N gets cell N - 1, which is painted in index N, so the index a sheet shows is
            // the id of the hero on it.
            Hero(id).FaceIndex = id - 1;
        }
        // The base constructor reset the players before the faces were set, so they are reset
        // again to take the faces over from the database.
        ZavgPlayer->Reset();
    }
    // GameFolder is global and outlives the fixture. It is cleared so that later tests do not look
    // for files in this test's folder.
    ~Faces() override { GameFolder.clear(); }

    // The index the sheet shows, which fills the whole cell.
    int Shown(int32_t index) {
        // Compares the first pixel with the last one of the 48 by 48 cell. A cell copied from a
        // shifted position would mix two indices and fail here, before the index is compared with
        // the expected hero.
        const TOrvaneSheet& sheet = party.FaceSheet(index);
        const uint8_t corner = sheet.RowPointer(0)[0];
        EXPECT_EQ(sheet.RowPointer(47)[47], corner);
        return corner;
    }

    TempDir game;
};

TEST_F(Faces, EachPlaceShowsItsMembersCellAndAPlaceLeftKeepsItsPicture) {
    for (int32_t id : {1, 2, 3, 4})
        party.AddMember(id);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(party.FaceSheet(i).GetWidth(), 48);
        EXPECT_EQ(party.FaceSheet(i).GetHeight(), 48);
        EXPECT_TRUE(party.FaceSheet(i).Transparent);
        EXPECT_EQ(Shown(i), i + 1);
    }
    // Members 3 and 4 move up; place 3 is no longer shown and keeps hero 4.
    party.RemoveMember(2);
    EXPECT_EQ(Shown(0), 1);
    EXPECT_EQ(Shown(1), 3);
    EXPECT_EQ(Shown(2), 4);
    EXPECT_EQ(Shown(3), 4);
    // A hero whose face changed shows it once the place is rebuilt.
    ZavgPlayer->ById(3).SetFace("Faces", 6);
    party.RebuildFaceSheet(1);
    party.RebuildFaceSheet(3); // no member there: nothing
    EXPECT_EQ(Shown(1), 7);
    EXPECT_EQ(Shown(3), 4);
}

TEST_F(Faces, ACellOutsideTheImageOrNoFaceLeavesTheSheetBlank) {
    // Cell 8 would begin at y = 96, exactly the image's height. With INT_MAX the cell's row is
    // 536870911, and its position in pixels no longer fits 32 bits, so this case also guards the
    // range check against overflow. The cleared name of hero 3 means no file is opened and no
    // error raised.
    Hero(1).FaceIndex = 8; // the row below the image
    Hero(2).FaceIndex = INT_MAX;
    Hero(3).FaceName.clear();
    ZavgPlayer->Reset();
    for (int32_t id : {1, 2, 3})
        party.AddMember(id);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(party.FaceSheet(i).IsRectEmpty({0, 0, 48, 48})) << i;
}

TEST_F(Faces, AFaceThatCannotBeLoadedIsRaisedAndLoadingRebuildsEveryFace) {
    party.AddMember(1);
    // The face is set on the player and not in the database. Adding the hero draws the face at
    // once, so the missing file is reported by AddMember itself.
    ZavgPlayer->ById(2).SetFace("Missing", 0);
    EXPECT_EQ(Raised([&] { party.AddMember(2); }), "Cannot open file \"Missing\"");

    party.Reset();
    // Place 0 showed hero 1 before. Finding index 5 there proves that loading redrew the place
    // instead of keeping the old picture.
    LoadParty(ChunkList().Int(1, 2).Raw(2, Words({5, 6})));
    EXPECT_EQ(Shown(0), 5);
    EXPECT_EQ(Shown(1), 6);
}

// ---------------------------------------------------------------- inventory

struct ItemCase {
    // "before" is loaded as the starting inventory, "change" runs on the party, and "after" is the
    // complete inventory expected then, use counters included.
    const char* what;
    Entries before;
    std::function<void(TZavgPartyInfo&)> change;
    Entries after;
};

class ItemTest : public PartyRecord, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemTest, AddingAndRemovingKeepsTheInventoryInOrderAndInItsLimits) {
    const ItemCase& c = GetParam();
    SetInventory(c.before);
    // Loading sorts, merges and limits what it reads, so a "before" list must already be in its
    // settled form. The test stops here if it is not, so that the difference is not blamed on the
    // change.
    ASSERT_EQ(InventoryOf(party), c.before);
    c.change(party);
    EXPECT_EQ(InventoryOf(party), c.after);
}

using Party = TZavgPartyInfo;
// Entries stay in ascending order of id, with quantities from 1 to 99. Adding 10 to 95 gives 99
// and not 105, and the use counter stays at 2. Adding INT_MAX to a carried item must not overflow
// on the way to the limit. A removal puts the counter back to 0 and drops the entry when nothing
// is left.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemTest,
    ::testing::ValuesIn(std::vector<ItemCase>{
        {"add to a carried item up to 99, its uses stay", {{5, 95, 2}},
         [](Party& p) { p.AddItems(5, 10); }, {{5, 99, 2}}},
        {"add between two", {{2, 1, 0}, {9, 1, 0}}, [](Party& p) { p.AddItems(7, 3); },
         {{2, 1, 0}, {7, 3, 0}, {9, 1, 0}}},
        {"add before all and after all", {{5, 1, 0}},
         [](Party& p) {
             // The 9 goes behind the 5 and the 1 in front of it, which covers both ends of the
             // insertion.
             p.AddItems(9, 1);
             p.AddItems(1, 1);
         },
         {{1, 1, 0}, {5, 1, 0}, {9, 1, 0}}},
        {"add a new item beyond 99", {}, [](Party& p) { p.AddItems(12, 150); }, {{12, 99, 0}}},
        {"add the most there is", {{5, 1, 3}}, [](Party& p) { p.AddItems(5, INT_MAX); },
         {{5, 99, 3}}},
        {"add item 0, nothing or less", {{5, 1, 0}},
         [](Party& p) {
             // Item 0 is no item, and an amount below 1 is not turned into a removal: item 5 keeps
             // its one piece, and item 6 gets no entry.
             p.AddItems(0, 5);
             p.AddItems(5, 0);
             p.AddItems(6, -1);
             p.AddItems(5, INT_MIN);
         },
         {{5, 1, 0}}},
        {"remove one, the counter goes back to 0", {{5, 3, 2}},
         [](Party& p) { p.RemoveItems(5, 1); }, {{5, 2, 0}}},
        {"remove all, the rest move forward", {{2, 1, 1}, {5, 3, 0}, {9, 4, 2}},
         [](Party& p) { p.RemoveItems(5, 10); }, {{2, 1, 1}, {9, 4, 2}}},
        {"remove the most there is", {{5, 3, 0}}, [](Party& p) { p.RemoveItems(5, INT_MAX); },
         {}},
        {"remove nothing, less, or what is not carried", {{5, 3, 2}},
         [](Party& p) {
             // An amount below 1 must not even touch the use counter, which stays at 2 where a
             // real removal would clear it. INT_MIN is among the amounts because it has no
             // positive counterpart in 32 bits.
             p.RemoveItems(5, 0);
             p.RemoveItems(5, -3);
             p.RemoveItems(5, INT_MIN);
             p.RemoveItems(8, 1);
         },
         {{5, 3, 2}}},
        {"the last entry removed", {{5, 1, 0}}, [](Party& p) { p.RemoveItems(5, 1); }, {}},
    }),
    CaseName<ItemCase>);

TEST_F(PartyRecord, AnItemIsUsedUpAfterItsNumberOfUses) {
    // With three uses per piece, the first two only raise the counter. The third takes one piece
    // away and starts the counter again at 0.
    Item(1).Uses = 3;
    Item(2).Uses = 1;
    // Zero uses means that the item is not used up, however often it is used. Its counter stays at
    // 0 too, as the final list shows.
    Item(3).Uses = 0;
    Item(4).Uses = 300; // the one-byte counter wraps before it gets there
    for (int32_t id : {1, 2, 3, 4})
        party.AddItems(id, 2);
    party.AddItems(5, 1);
    Item(5).Uses = 3;

    party.UseItem(1);
    party.UseItem(1);
    EXPECT_EQ(party.ItemQuantity(1), 2);
    party.UseItem(1);
    EXPECT_EQ(party.ItemQuantity(1), 1);
    EXPECT_EQ(party.InventoryUsesAt(0), 0);

    party.UseItem(2);
    EXPECT_EQ(party.ItemQuantity(2), 1);
    // Item 4's counter wraps at 256 and so never reaches 300. After 1000 uses it stands at 1000 -
    // 3 * 256 = 232, and both pieces are still there.
    for (int i = 0; i < 1000; ++i) {
        party.UseItem(3);
        party.UseItem(4);
    }
    EXPECT_EQ(party.ItemQuantity(3), 2);
    EXPECT_EQ(party.ItemQuantity(4), 2);

    // The third use takes the only piece, so the whole entry disappears and the later ones would
    // move forward.
    for (int i = 0; i < 3; ++i)
        party.UseItem(5);
    EXPECT_EQ(party.ItemQuantity(5), 0);
    EXPECT_EQ(InventoryOf(party), (Entries{{1, 1, 0}, {2, 1, 0}, {3, 2, 0}, {4, 2, 1000 % 256}}));

    // Item 6 exists in the database but is not carried, which is silently ignored. Item 7 does not
    // exist at all, and that raises an error.
    Item(6).Uses = 1;
    party.UseItem(6); // not carried: nothing
    EXPECT_EQ(party.InventoryCount(), 4);
    EXPECT_EQ(Raised([&] { party.UseItem(7); }), "Invalid Item");
}

TEST_F(PartyRecord, OwnedItemsAreCarriedOrEquippedByAMember) {
    party.AddMember(1);
    party.AddMember(2);
    ZavgPlayer->ById(1).EquipmentSlots = {4, 4, 0, 0, 0}; // the same weapon in both hands
    ZavgPlayer->ById(2).EquipmentSlots = {0, 0, 0, 0, 4};
    ZavgPlayer->ById(3).EquipmentSlots = {7, 0, 0, 0, 0}; // not in the party
    party.AddItems(5, 2);
    // Slots are counted, not members: two from hero 1 and one from hero 2. Hero 3 wears item 7 but
    // is outside the party, so that item is neither equipped nor owned.
    EXPECT_EQ(party.EquippedCount(4), 3);
    EXPECT_EQ(party.EquippedCount(7), 0);
    EXPECT_EQ(party.ItemQuantity(5), 2);
    EXPECT_EQ(party.ItemQuantity(4), 0);
    EXPECT_TRUE(party.Owns(4));
    EXPECT_TRUE(party.Owns(5));
    EXPECT_FALSE(party.Owns(7));
    // An empty slot holds no item.
    EXPECT_EQ(party.EquippedCount(0), 0);
    EXPECT_FALSE(party.Owns(0));
    // Only one entry is carried, so place 1 is just past the end. Both it and a negative place
    // read as 0.
    EXPECT_EQ(party.InventoryItemAt(1), 0);
    EXPECT_EQ(party.InventoryQuantityAt(-1), 0);
}

// ---------------------------------------------------------------- whether an item may be used

// Item 1 of the given type, using skill 1; hero 1 in the party, able to act.
struct UsableCase {
    const char* what;
    uint8_t scene;
    uint8_t itemType;
    // Runs after the test has set its defaults and before the scene is set, so each case states
    // only what differs from a usable healing item.
    std::function<void(TZavItemItem&, TZavSkillItem&)> setUp;
    bool usable;
};

class UsableTest : public PartyRecord, public ::testing::WithParamInterface<UsableCase> {};

TEST_P(UsableTest, ByTheSceneAndTheItemsKind) {
    const UsableCase& c = GetParam();
    Condition(2).Restriction = 1; // cannot act
    // Gives the party a teleport target and an escape target. Without them the teleport and escape
    // cases would be refused for the wrong reason; the cases about a missing target take them away
    // again.
    teleport.SetTarget(3, 1, 1, false, 0);
    teleport.EscapeTarget().MapId = 2;
    party.AddMember(1);
    TZavItemItem& item = Item(1);
    item.ItemType = c.itemType;
    item.SkillId = 1;
    TZavSkillItem& skill = Skill(1);
    // Scope 3 together with an effect on HP makes a skill usable from the menu. A case changes one
    // of the two to see whether the answer follows.
    skill.Scope = 3;
    skill.AffectsHP = 1;
    c.setUp(item, skill);
    SetScene(c.scene);
    EXPECT_EQ(party.ItemUsable(1), c.usable);
    // Item 0 is unusable in each of the tested scenes and, unlike an unknown item, raises no
    // error.
    EXPECT_FALSE(party.ItemUsable(0));
}

using I = TZavItemItem;
using S = TZavSkillItem;
const auto kAsItIs = [](I&, S&) {};
// Items of type 6 work in the menu and in battle, but not in battle when MenuOnly is set. Types 7
// and 8 work only in the menu, type 10 follows the switch flag of the scene, and type 9 depends on
// its skill. The skill's scope and effect count only in the menu: a skill on an enemy or one
// without effect is refused there and accepted in battle. Teleport and escape are menu skills, and
// the other scenes tested accept nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsableTest,
    ::testing::ValuesIn(std::vector<UsableCase>{
        // menu
        {"menu plain item", snMenu, 0, kAsItIs, false},
        {"menu weapon", snMenu, 1, kAsItIs, false},
        {"menu medicine", snMenu, 6, kAsItIs, true},
        {"menu medicine for the field only", snMenu, 6, [](I& i, S&) { i.MenuOnly = 1; }, true},
        {"menu skill book", snMenu, 7, kAsItIs, true},
        {"menu seed", snMenu, 8, kAsItIs, true},
        {"menu switch item", snMenu, 10, kAsItIs, true},
        {"menu switch item for battle", snMenu, 10,
         [](I& i, S&) {
             // The two flags are set against each other, so the answer shows that the menu looks
             // at the field flag and not at the battle flag.
             i.SwitchOnField = 0;
             i.SwitchInBattle = 1;
         },
         false},
        {"menu teleport", snMenu, 9, [](I&, S& s) { s.SkillType = 1; }, true},
        {"menu teleport not allowed", snMenu, 9,
         [](I&, S& s) {
             // Teleport needs three things together: permission, a stored target and a party that
             // is not flying. The plain case has them all, and this case and the next two take
             // away one each.
             s.SkillType = 1;
             ZavgSystem->AllowTeleport = 0;
         },
         false},
        {"menu teleport without destination", snMenu, 9,
         [](I&, S& s) {
             s.SkillType = 1;
             ZavgTeleport->DeleteTarget(3);
         },
         false},
        {"menu teleport flying", snMenu, 9,
         [](I&, S& s) {
             s.SkillType = 1;
             ZavgParty->Flying = 1;
         },
         false},
        {"menu escape", snMenu, 9, [](I&, S& s) { s.SkillType = 2; }, true},
        {"menu escape not allowed", snMenu, 9,
         [](I&, S& s) {
             // Escape has the same three conditions as teleport, but its own permission and its
             // own target, where a map of 0 stands for no target.
             s.SkillType = 2;
             ZavgSystem->AllowEscape = 0;
         },
         false},
        {"menu escape without target", snMenu, 9,
         [](I&, S& s) {
             s.SkillType = 2;
             ZavgTeleport->EscapeTarget().MapId = 0;
         },
         false},
        {"menu escape flying", snMenu, 9,
         [](I&, S& s) {
             s.SkillType = 2;
             ZavgParty->Flying = 1;
         },
         false},
        {"menu switch skill", snMenu, 9, [](I&, S& s) { s.SkillType = 3; }, true},
        {"menu switch skill for battle", snMenu, 9,
         [](I&, S& s) {
             s.SkillType = 3;
             s.UsableOnField = 0;
             s.UsableInBattle = 1;
         },
         false},
        {"menu healing skill", snMenu, 9, kAsItIs, true},
        {"menu skill on the user", snMenu, 9, [](I&, S& s) { s.Scope = 2; }, true},
        {"menu skill on all heroes", snMenu, 9, [](I&, S& s) { s.Scope = 4; }, true},
        {"menu skill on an enemy", snMenu, 9, [](I&, S& s) { s.Scope = 0; }, false},
        {"menu skill on all enemies", snMenu, 9, [](I&, S& s) { s.Scope = 1; }, false},
        {"menu skill of no effect", snMenu, 9, [](I&, S& s) { s.AffectsHP = 0; }, false},
        {"menu skill on SP", snMenu, 9,
         [](I&, S& s) {
             s.AffectsHP = 0;
             s.AffectsSP = 1;
         },
         true},
        {"menu skill that cures a condition", snMenu, 9,
         [](I&, S& s) {
             s.AffectsHP = 0;
             s.ResizeConditionFlags(3);
             // Only the last of the three bytes is set, so the search has to reach the end of the
             // table to find the condition.
             s.ConditionFlags.Bytes[2] = 1;
         },
         true},
        {"menu skill whose condition table is a count alone", snMenu, 9,
         [](I&, S& s) {
             s.AffectsHP = 0;
             // The count claims entries for which there are no bytes. The search has to stop at
             // the bytes really held; going by the count, it would read far past them.
             s.ConditionFlags.Count = INT_MAX;
         },
         false},
        {"menu skill item the member may not use", snMenu, 9,
         [](I& i, S&) {
             // The table's single entry belongs to hero 1, the only member, and its 0 forbids the
             // item to that hero. With nobody left to use it, the skill item is refused.
             i.HeroTable.Resize(1);
             i.HeroTable.Bytes[0] = 0;
         },
         false},
        {"menu skill item nobody can act for", snMenu, 9,
         [](I&, S&) { ZavgPlayer->ById(1).AddCondition(2); }, false},
        {"menu skill item without members", snMenu, 9,
         [](I&, S&) { ZavgPartyInfo->RemoveMember(1); }, false},
        // battle
        {"battle medicine", snBattle, 6, kAsItIs, true},
        {"battle medicine for the field only", snBattle, 6, [](I& i, S&) { i.MenuOnly = 1; },
         false},
        {"battle skill book", snBattle, 7, kAsItIs, false},
        {"battle seed", snBattle, 8, kAsItIs, false},
        {"battle switch item", snBattle, 10, [](I& i, S&) { i.SwitchInBattle = 1; }, true},
        {"battle switch item for the field", snBattle, 10, kAsItIs, false},
        {"battle skill on an enemy", snBattle, 9, [](I&, S& s) { s.Scope = 0; }, true},
        {"battle skill of no effect", snBattle, 9, [](I&, S& s) { s.AffectsHP = 0; }, true},
        {"battle teleport", snBattle, 9, [](I&, S& s) { s.SkillType = 1; }, false},
        {"battle escape", snBattle, 9, [](I&, S& s) { s.SkillType = 2; }, false},
        {"battle switch skill", snBattle, 9,
         [](I&, S& s) {
             s.SkillType = 3;
             s.UsableInBattle = 1;
         },
         true},
        {"battle switch skill for the field", snBattle, 9, [](I&, S& s) { s.SkillType = 3; },
         false},
        // other scenes
        {"field medicine", snField, 6, kAsItIs, false},
        {"shop medicine", snShop, 6, kAsItIs, false},
        {"field healing skill", snField, 9, kAsItIs, false},
    }),
    CaseName<UsableCase>);

TEST_F(PartyRecord, ASkillItemWhoseSkillIsMissingRaisesItsLookupError) {
    Item(1).ItemType = 9;
    // Neither skill 40 nor item 2 exists. Both lookups must raise their error and not answer "not
    // usable", which would hide a broken database entry.
    Item(1).SkillId = 40;
    SetScene(snMenu);
    EXPECT_EQ(Raised([&] { party.ItemUsable(1); }), "Invalid Technical Skill");
    EXPECT_EQ(Raised([&] { party.ItemUsable(2); }), "Invalid Item");
}

// ---------------------------------------------------------------- gold

struct GoldCase {
    int32_t before;
    bool add;
    int32_t n;
    int32_t after;
};

class GoldTest : public PartyRecord, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(GoldTest, StaysWithinZeroAndTheMost) {
    const GoldCase& c = GetParam();
    // The gold is set directly, so the starting value does not depend on the function under test.
    party.Gold = c.before;
    c.add ? party.AddGold(c.n) : party.RemoveGold(c.n);
    EXPECT_EQ(party.Gold, c.after);
}

// Each amount may have either sign. Adding -150 to 100 ends at 0, and removing -5 from 999999 adds
// five and is cut to the most. INT_MAX and INT_MIN would overflow a plain 32-bit sum or negation,
// so the result has to be limited without one.
INSTANTIATE_TEST_SUITE_P(Cases, GoldTest,
                         ::testing::ValuesIn(std::vector<GoldCase>{
                             {100, true, 50, 150},
                             {999990, true, 50, MaxGold},
                             {999999, true, INT_MAX, MaxGold},
                             {100, true, -150, 0},
                             {100, true, INT_MIN, 0},
                             {100, false, 30, 70},
                             {100, false, 150, 0},
                             {100, false, INT_MAX, 0},
                             {999999, false, -5, MaxGold},
                             {0, false, INT_MIN, MaxGold},
                         }));

// ---------------------------------------------------------------- the timer

struct TimerCase {
    int32_t seconds;
    int32_t frames;
};

class TimerTest : public PartyRecord, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTest, SecondsBecomeFramesWithTheLastSecondsFrames) {
    // The timer is started first to show that setting a time leaves it running and visible.
    party.StartTimer(true, false);
    party.SetTimer(GetParam().seconds);
    EXPECT_EQ(party.PartyTimer.Frames, GetParam().frames);
    EXPECT_EQ(party.PartyTimer.Running, 1);
    EXPECT_EQ(party.PartyTimer.Visible, 1);
    EXPECT_EQ(party.TimerSeconds(), GetParam().frames / 60);
}

// Frames are seconds * 60 + 59, so 1 second gives 119 and the display, which divides by 60, still
// shows 1. For 6000 the formula gives 360059, which is cut to the most. For -1 it gives -1, which
// is raised to 0.
INSTANTIATE_TEST_SUITE_P(Cases, TimerTest,
                         ::testing::ValuesIn(std::vector<TimerCase>{
                             {0, 59},
                             {1, 119},
                             {5999, MaxTimerFrames},
                             {6000, MaxTimerFrames},
                             {INT_MAX, MaxTimerFrames},
                             {-1, 0},
                             {INT_MIN, 0},
                         }));

TEST_F(PartyRecord, TheTimerCountsDownWhileRunningAndStopsAtZeroSeconds) {
    party.SetTimer(2);
    party.TickTimer(); // not running
    EXPECT_EQ(party.PartyTimer.Frames, 179);

    party.StartTimer(false, true);
    EXPECT_EQ(party.PartyTimer.Visible, 0);
    EXPECT_EQ(party.PartyTimer.InBattle, 1);
    int ticks = 0;
    // The limit of 1000 makes a timer that never stops fail the test instead of hanging it.
    while (party.PartyTimer.Running && ticks < 1000) {
        party.TickTimer();
        ++ticks;
    }
    // The timer starts at 2 * 60 + 59 = 179 and stops on reaching 59, the first value that shows 0
    // seconds. That takes 120 ticks; the remaining 59 frames are not counted down.
    EXPECT_EQ(ticks, 120);
    EXPECT_EQ(party.PartyTimer.Frames, 59);
    EXPECT_EQ(party.TimerSeconds(), 0);
    EXPECT_EQ(party.PartyTimer.InBattle, 0);

    // A running timer at 0 frames stays as it is.
    party.PartyTimer.Frames = 0;
    party.StartTimer(true, true);
    party.TickTimer();
    EXPECT_EQ(party.PartyTimer.Frames, 0);
    EXPECT_EQ(party.PartyTimer.Running, 1);
    party.StopTimer();
    EXPECT_EQ(party.PartyTimer.Running + party.PartyTimer.Visible + party.PartyTimer.InBattle, 0);
}

// ---------------------------------------------------------------- counters and battle queries

TEST_F(PartyRecord, CountersAddOneAndWrapLikeTheirStoredValue) {
    party.CountBattle();
    party.CountBattle();
    party.CountVictory();
    party.CountDefeat();
    party.CountEscape();
    party.NextTurn();
    party.NextTurn();
    party.CountStep();
    EXPECT_EQ(party.BattleStatistics.Battles, 2);
    EXPECT_EQ(party.BattleStatistics.Victories, 1);
    EXPECT_EQ(party.BattleStatistics.Defeats, 1);
    EXPECT_EQ(party.BattleStatistics.Escapes, 1);
    EXPECT_EQ(party.TurnCounter, 2);
    EXPECT_EQ(party.StepCounter, 1);
    party.ResetTurns();
    EXPECT_EQ(party.TurnCounter, 0);
    // One step past INT_MAX lands on INT_MIN. Signed overflow is undefined in C++, so the addition
    // behind CountStep must not be a plain signed one.
    party.StepCounter = INT_MAX;
    party.CountStep();
    EXPECT_EQ(party.StepCounter, INT_MIN);
}

struct TurnCase {
    const char* what;
    int32_t period, start;
    std::vector<int32_t> turns; // of 0..12
};

class TurnTest : public PartyRecord, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, MatchesTheTurnsOfItsPeriodFromItsStart) {
    std::vector<int32_t> matched;
    for (int32_t turn = 0; turn <= 12; ++turn) {
        // The counter is set directly, so each turn is tested on its own without counting up to
        // it.
        party.TurnCounter = turn;
        if (party.TurnMatches(GetParam().period, GetParam().start)) matched.push_back(turn);
    }
    EXPECT_EQ(matched, GetParam().turns);
}

// With period 0 only the start turn matches. Otherwise a turn matches when it is not before the
// start and lies a whole number of periods after it: from 5 by 3, turn 8 matches, while turn 2 is
// also three away but too early. A negative period works like its positive value, so -4 from 2
// gives 2, 6 and 10.
INSTANTIATE_TEST_SUITE_P(Cases, TurnTest,
                         ::testing::ValuesIn(std::vector<TurnCase>{
                             {"exactly turn 3", 0, 3, {3}},
                             {"every second from 1", 2, 1, {1, 3, 5, 7, 9, 11}},
                             {"every third from 5", 3, 5, {5, 8, 11}},
                             {"every turn from 10", 1, 10, {10, 11, 12}},
                             {"a negative period", -4, 2, {2, 6, 10}},
                         }),
                         CaseName<TurnCase>);

TEST_F(PartyRecord, TheSmallestTurnOfPeriodMinusOneIsNoOverflow) {
    // INT_MIN divided by -1 does not fit 32 bits, and C++ leaves the remainder undefined too. The
    // turn equals the start here, so the answer must still be true.
    party.TurnCounter = INT_MIN;
    EXPECT_TRUE(party.TurnMatches(-1, INT_MIN));
}

TEST_F(PartyRecord, AveragesOfAnEmptyPartyAreOneAndOfMembersTheirIntegerMeans) {
    // With no members there is nothing to divide by, so fixed values stand in: 1 for both averages
    // and 100 for the exhaustion.
    EXPECT_EQ(party.AverageAgility(), 1);
    EXPECT_EQ(party.AverageLevel(), 1);
    EXPECT_EQ(party.Exhaustion(), 100);
    EXPECT_FALSE(party.AnyoneNeedsCommand());

    party.AddMember(1);
    party.AddMember(2);
    ZavgPlayer->ById(1).Level = 3;
    ZavgPlayer->ById(2).Level = 6;
    ZavgPlayer->ById(1).StatBonus[5] = 9;
    // Read after the level and the bonus are set, since both may enter into it. Taking the
    // expected mean from the players keeps the test independent of the database's base values. The
    // level mean is (3 + 6) / 2 = 4, cut and not rounded.
    const int32_t agility1 = ZavgPlayer->ById(1).EffectiveAgility();
    const int32_t agility2 = ZavgPlayer->ById(2).EffectiveAgility();
    EXPECT_EQ(party.AverageLevel(), 4);
    EXPECT_EQ(party.AverageAgility(), (agility1 + agility2) / 2);
}

TEST_F(PartyRecord, ExhaustionWeighsHPTwiceAgainstSP) {
    for (int32_t id : {1, 2}) {
        // The maxima must be in place before FullRecovery, which fills HP and SP up to them.
        Hero(id).SetCurve(TZavgPlayerItem::kMaxHP, 1, 100);
        Hero(id).SetCurve(TZavgPlayerItem::kMaxSP, 1, 40);
        party.AddMember(id);
        ZavgPlayer->ById(id).FullRecovery();
    }
    TZavgPlayerItem& first = ZavgPlayer->ById(1);
    TZavgPlayerItem& second = ZavgPlayer->ById(2);
    EXPECT_EQ(party.Exhaustion(), 0);
    // HP is still full and counts 100 percent twice, SP counts nothing: 200 / 3 is cut to 66,
    // which leaves an exhaustion of 34.
    first.SP = second.SP = 0;
    EXPECT_EQ(party.Exhaustion(), 34); // 100 - Trunc(200 / 3)
    first.HP = second.HP = 50;
    EXPECT_EQ(party.Exhaustion(), 67); // 100 - Trunc(100 / 3)
    first.HP = second.HP = 0;
    EXPECT_EQ(party.Exhaustion(), 100);
    // Without any maximum SP the SP part counts as none.
    for (int32_t id : {1, 2})
        Hero(id).SetCurve(TZavgPlayerItem::kMaxSP, 1, 0);
    first.HP = second.HP = 100;
    EXPECT_EQ(party.Exhaustion(), 34);
    // More HP than the maximum is an exhaustion below 0: an internal error.
    first.HP = 400;
    EXPECT_EQ(Raised([&] { party.Exhaustion(); }).rfind("Assertion failure", 0), 0u);
}

TEST_F(PartyRecord, OnlyMembersWhoActAndAreNotAIControlledOrConfusedNeedACommand) {
    Condition(2).Restriction = 1; // cannot act
    Condition(3).Restriction = 2; // attacks at random
    Condition(4).Restriction = 3; // attacks allies
    // Each of the four members is ruled out for a different reason: hero 1 cannot act, 2 and 3 are
    // confused in two ways, and 5 is AI controlled. The flag is set after the players were reset,
    // so it has to be read from the database when the question is asked.
    Hero(5).AiControlled = 1;
    for (int32_t id : {1, 2, 3, 5})
        party.AddMember(id);
    ZavgPlayer->ById(1).AddCondition(2);
    ZavgPlayer->ById(2).AddCondition(3);
    ZavgPlayer->ById(3).AddCondition(4);
    EXPECT_FALSE(party.AnyoneNeedsCommand());
    // One member free to act is enough for the answer to change.
    ZavgPlayer->ById(3).RemoveCondition(4);
    EXPECT_TRUE(party.AnyoneNeedsCommand());
}

// ---------------------------------------------------------------- the stored form

TEST_F(PartyRecord, TheStoredFormHoldsEveryFieldInChunkOrder) {
    // Values still at zero are left out of the stored form, but the member and inventory chunks
    // are written even when they are empty.
    EXPECT_BYTES(Saved(party), ChunkList()
                                   .Int(1, 0)
                                   .Raw(2, {})
                                   .Int(11, 0)
                                   .Raw(12, {})
                                   .Raw(13, {})
                                   .Raw(14, {}));

    party.AddMember(3);
    party.AddMember(1);
    // Added before item 4 but stored after it, as the inventory is sorted by id. An id of 300 also
    // needs both bytes of its stored number.
    party.AddItems(300, 2);
    party.AddItems(4, 99);
    // With five uses per piece, the one use below raises the counter to 1 and leaves the quantity
    // at 99.
    Item(4).Uses = 5;
    party.UseItem(4);
    party.AddGold(12345);
    party.SetTimer(65);
    party.StartTimer(true, true);
    party.CountBattle();
    party.CountVictory(); // not stored
    party.CountDefeat();
    party.CountEscape();
    party.NextTurn();
    party.CountStep();
    const Bytes stored = StoredInventory(ChunkList().Int(1, 2).Raw(2, Words({3, 1})),
                                         {{4, 99, 1}, {300, 2, 0}})
                             .Int(21, 12345)
                             .Int(23, 65 * 60 + 59)
                             .Byte(24, 1)
                             .Byte(25, 1)
                             .Byte(26, 1)
                             .Int(32, 1)
                             .Int(33, 1)
                             .Int(34, 1)
                             .Int(41, 1)
                             .Int(42, 1);
    EXPECT_BYTES(Saved(party), stored);

    // A separate record shows that the stored bytes alone carry the state. Saving it again must
    // give the same bytes.
    TZavgPartyInfo copy;
    Load(copy, stored);
    EXPECT_BYTES(Saved(copy), stored);
    EXPECT_EQ(MembersOf(copy), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(InventoryOf(copy), (Entries{{4, 99, 1}, {300, 2, 0}}));
    EXPECT_EQ(copy.BattleStatistics.Victories, 0);
}

TEST_F(PartyRecord, LoadingStartsFromAResetAndShowsTheNewLeader) {
    // The initial party stands where a stored form has no members.
    DbSystem->PartyMembers = Words({2});
    DbSystem->PartyCount = 1;
    party.CountVictory();
    LoadParty(ChunkList().Int(21, 7));
    EXPECT_EQ(MembersOf(party), (std::vector<int32_t>{2}));
    EXPECT_EQ(party.Gold, 7);
    EXPECT_EQ(party.BattleStatistics.Victories, 0);
    // A marker that only a refresh can replace. Hero 4 becomes the leader and has no graphic name,
    // so the name turns empty.
    ZavgParty->CharSetName = "Old";
    LoadParty(ChunkList().Int(1, 1).Raw(2, Words({4})));
    EXPECT_EQ(MembersOf(party), (std::vector<int32_t>{4}));
    EXPECT_EQ(ZavgParty->CharSetName, ""); // the party character's graphic is refreshed
}

// The stored bytes, followed by what the record must hold after reading them. The expected values
// are the repaired ones, not those in the bytes.
struct DamagedCase {
    const char* what;
    Bytes stored;
    std::vector<int32_t> members;
    Entries inventory;
    int32_t gold;
    int32_t frames;
};

class DamagedTest : public PartyRecord, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedTest, IsReadWithinTheLimitsAndSettles) {
    const DamagedCase& c = GetParam();
    LoadParty(c.stored);
    EXPECT_EQ(MembersOf(party), c.members);
    EXPECT_EQ(InventoryOf(party), c.inventory);
    EXPECT_EQ(party.Gold, c.gold);
    EXPECT_EQ(party.PartyTimer.Frames, c.frames);
    // The repair has to be complete after one reading: what is saved now must survive another load
    // and save without any change.
    const Bytes once = Saved(party);
    TZavgPartyInfo again;
    Load(again, once);
    EXPECT_BYTES(Saved(again), once);
}

const ChunkList kNoMembers = ChunkList().Int(1, 0).Raw(2, {});
// The smaller of the count and the block decides how much is read, and a lone last byte is no id.
// Repeated heroes are dropped before the limit of four applies. Items are sorted, and the same
// item twice is merged: 60 + 50 is cut to 99, with the first entry's counter of 2 kept. An item
// whose quantity byte is missing is dropped, as in the case with three ids and two quantities. A
// huge count without blocks gives an empty inventory.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTest,
    ::testing::ValuesIn(std::vector<DamagedCase>{
        {"more than four members", ChunkList().Int(1, 6).Raw(2, Words({1, 2, 3, 4, 5, 6})),
         {1, 2, 3, 4}, {}, 0, 0},
        {"a hero twice", ChunkList().Int(1, 5).Raw(2, Words({2, 1, 2, 3, 4})), {2, 1, 3, 4}, {}, 0, 0},
        {"a count past the block", ChunkList().Int(1, 3).Raw(2, Words({5, 6})), {5, 6}, {}, 0, 0},
        {"a count short of the block", ChunkList().Int(1, 1).Raw(2, Words({5, 6})), {5}, {}, 0, 0},
        {"a negative count", ChunkList().Int(1, -2).Raw(2, Words({5})), {}, {}, 0, 0},
        {"a block of an odd length", ChunkList().Int(1, 2).Raw(2, Hex("05 00 06")), {5}, {}, 0, 0},
        {"items out of order", StoredInventory(kNoMembers, {{9, 1, 0}, {2, 5, 1}, {5, 3, 0}}),
         {},
         {{2, 5, 1}, {5, 3, 0}, {9, 1, 0}},
         0,
         0},
        {"an item twice", StoredInventory(kNoMembers, {{5, 60, 2}, {3, 1, 0}, {5, 50, 7}}),
         {},
         {{3, 1, 0}, {5, 99, 2}},
         0,
         0},
        {"item 0 and quantity 0", StoredInventory(kNoMembers, {{0, 5, 0}, {4, 0, 0}, {6, 1, 0}}),
         {},
         {{6, 1, 0}},
         0,
         0},
        {"a quantity past 99", StoredInventory(kNoMembers, {{4, 200, 3}}), {}, {{4, 99, 3}}, 0, 0},
        {"blocks short of the count",
         ChunkList()
             .Int(11, 3)
             .Raw(12, Words({1, 2, 3}))
             .Raw(13, Hex("01 02"))
             .Raw(14, Hex("00 00 00")),
         {},
         {{1, 1, 0}, {2, 2, 0}},
         0,
         0},
        {"a count alone", ChunkList().Int(11, INT_MAX - 1), {}, {}, 0, 0},
        {"gold below 0", ChunkList().Int(21, -5), {}, {}, 0, 0},
        {"gold past the most", ChunkList().Int(21, 5000000), {}, {}, MaxGold, 0},
        {"timer below 0", ChunkList().Int(23, -1), {}, {}, 0, 0},
        {"timer past the most", ChunkList().Int(23, 400000), {}, {}, 0, MaxTimerFrames},
    }),
    CaseName<DamagedCase>);

TEST_F(PartyRecord, AStoredHeroNobodyHasIsInvalid) {
    // The first stored id is valid, so the error comes from the second. Loading is stricter here
    // than Reset, which skips an unknown hero in the initial party.
    EXPECT_EQ(Raised([&] { LoadParty(ChunkList().Int(1, 2).Raw(2, Words({1, kHeroes + 1}))); }),
              "Invalid Hero");
}

} // namespace
