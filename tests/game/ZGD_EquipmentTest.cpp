/*
 * Checks a hero's five equipment slots, the battle values and permissions derived from them, and
 * the hero's skill list. The fixture writes item and hero records to the database and then resets
 * the run-time heroes, so that these start from the records. Equip trades items with the party's
 * inventory, SetEquipment only stores them, and assigning EquipmentSlots directly sets up a state
 * without any check. Three tables of named cases each run one check over many inputs; the other
 * tests change records and slots in turn and ask again, as the answers follow the current values.
 */
#include "ZGD_Player.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "Exception.h"
#include "FighterDatabase.h"
#include "ZGD_PartyInfo.h"

using namespace testing_support;

namespace {

using Slots = std::array<uint16_t, 5>;
using Inventory = std::vector<std::pair<int32_t, int32_t>>; // item id, quantity

// The items of every equipment test, by id.
enum : int32_t {
    kSword = 1,   // one-handed weapon
    kAxe = 2,     // two-handed weapon
    kShield = 3,
    kMail = 4,    // armour, raises attribute 1
    kHelmet = 5,  // raises attribute 1
    kRing = 6,    // accessory, raises attribute 1
    kPotion = 7,  // medicine
    kDagger = 8,  // a weapon only hero 1 may use
};

// Heroes 1 (one weapon and a shield), 2 (two weapons) and 3; the items above.
class Equipment : public FighterDatabase {
protected:
    Equipment() {
        // For the types 1 to 5 the slot is the type less one: armour has type 3 and goes in slot
        // 2. Type 6 has no slot.
        const std::pair<int32_t, uint8_t> types[] = {{kSword, 1},  {kAxe, 1},    {kShield, 2},
                                                     {kMail, 3},   {kHelmet, 4}, {kRing, 5},
                                                     {kPotion, 6}, {kDagger, 1}};
        for (const auto& [id, type] : types) {
            Item(id).Name = "Item" + std::to_string(id);
            Item(id).ItemType = type;
        }
        Item(kAxe).TwoHanded = 1;
        // The table is indexed by hero id less one, so {1, 0} lets hero 1 use the dagger and
        // refuses hero 2. A hero past the end of a table is not refused by it.
        Item(kDagger).HeroTable.Count = 2;
        Item(kDagger).HeroTable.Bytes = {1, 0};
        for (const int32_t id : {kMail, kHelmet, kRing}) {
            Item(id).AttributeFlags.Count = 1;
            // The first byte stands for attribute 1, as these ids start at 1 too.
            Item(id).AttributeFlags.Bytes = {1};
        }
        Hero(1).Name = "Alex";
        Hero(2).Name = "Bea";
        Hero(2).TwoWeapons = 1;
        Hero(3).Name = "Cid";
        // The run-time heroes take their state from the records, so this comes after the records
        // are filled. A test that changes what a hero starts with has to reset again.
        ZavgPlayer->Reset();
    }

    TZavgPlayerItem& Player(int32_t id) { return ZavgPlayer->ById(id); }
    void Carry(const Inventory& items) {
        for (const auto& [id, n] : items)
            party.AddItems(id, n);
    }
    // Copies the inventory in its own order, so a comparison with the result checks the order of
    // the entries as well as the quantities.
    Inventory Carried() const {
        Inventory items;
        for (int32_t i = 0; i < party.InventoryCount(); ++i)
            items.emplace_back(party.InventoryItemAt(i), party.InventoryQuantityAt(i));
        return items;
    }

    // Bound before the constructor body runs, so the base class must have the party in place by
    // then.
    TZavgPartyInfo& party = *ZavgPartyInfo;
};

// ---------------------------------------------------------------- which item fits which slot

struct FitCase {
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores, and no name twice in a table.
    const char* name;
    int32_t hero;
    // From 0 to 4: weapon, shield or second weapon, armour, helmet, accessory.
    int32_t slot;
    // 0 stands for no item, which empties the slot.
    int32_t item;
    bool fits;
};

class Fits : public Equipment, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fits, CanEquipTakesTheSlotsTypeForThisHero) {
    const FitCase& c = GetParam();
    EXPECT_EQ(Player(c.hero).CanEquip(c.slot, c.item), c.fits);
}

// Slot 1 is the one whose type depends on the hero: it takes a shield for hero 1 and a weapon for
// hero 2, who has TwoWeapons set. The last item is 8, so 9 is the first id past the items. It and
// -1 get a plain false, where a slot out of range raises.
INSTANTIATE_TEST_SUITE_P(
    Table, Fits,
    ::testing::Values(FitCase{"EmptyingAnySlot", 1, 4, 0, true},
                      FitCase{"WeaponInTheWeaponSlot", 1, 0, kSword, true},
                      FitCase{"ShieldInTheWeaponSlot", 1, 0, kShield, false},
                      FitCase{"ShieldInTheShieldSlot", 1, 1, kShield, true},
                      FitCase{"WeaponInTheShieldSlot", 1, 1, kSword, false},
                      FitCase{"SecondWeaponOfATwoWeaponHero", 2, 1, kSword, true},
                      FitCase{"ShieldOfATwoWeaponHero", 2, 1, kShield, false},
                      FitCase{"ArmourHelmetAccessory", 1, 2, kMail, true},
                      FitCase{"HelmetInTheArmourSlot", 1, 2, kHelmet, false},
                      FitCase{"Accessory", 3, 4, kRing, true},
                      FitCase{"MedicineNowhere", 1, 4, kPotion, false},
                      FitCase{"AllowedByTheHeroTable", 1, 0, kDagger, true},
                      FitCase{"RefusedByTheHeroTable", 2, 0, kDagger, false},
                      FitCase{"AnIdPastTheItems", 1, 0, 9, false},
                      FitCase{"ANegativeId", 1, 0, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Equipment, ASlotOutside0To4IsASlipOfTheCode) {
    TZavgPlayerItem& alex = Player(1);
    for (const int32_t slot : {-1, 5}) {
        // Item 0 fits each valid slot, so the exception here can only be about the slot.
        EXPECT_THROW(alex.CanEquip(slot, 0), Exception);
        EXPECT_THROW(alex.SetEquipment(slot, kSword), Exception);
        alex.Equip(slot, kSword); // refused quietly
        // Reading is lenient too: a slot out of range answers 0, the same as an empty one.
        EXPECT_EQ(alex.EquipmentAt(slot), 0);
    }
    EXPECT_EQ(alex.EquipmentSlots, Slots{});
}

TEST_F(Equipment, TheInitialEquipmentKeepsOnlyWhatFits) {
    // Hero 1 has no second weapon, so the sword in slot 1 is dropped, and so is the ring in the
    // helmet's slot 3. The other three entries fit and stay.
    Hero(1).InitialEquipment = {kSword, kSword, kMail, kRing, kRing};
    // The dagger is refused by its hero table, while the sword stays in the second hand. Nothing
    // moves up into the empty first hand.
    Hero(2).InitialEquipment = {kDagger, kSword, 0, 0, 0};
    ZavgPlayer->Reset();
    EXPECT_EQ(Player(1).EquipmentSlots, (Slots{kSword, 0, kMail, 0, kRing}));
    EXPECT_EQ(Player(2).EquipmentSlots, (Slots{0, kSword, 0, 0, 0}));
    // What does not fit is dropped, not handed to the party.
    EXPECT_EQ(party.InventoryCount(), 0);
}

// ---------------------------------------------------------------- equipping with the inventory

struct EquipCase {
    const char* name;
    int32_t hero;
    // Written straight into the hero's slots, so it may hold pairs that equipping would not leave,
    // such as an axe with a shield.
    Slots before;
    // Pairs of item id and quantity, put into the inventory before the hero equips.
    Inventory carried;
    int32_t slot;
    int32_t item;
    Slots after;
    Inventory carriedAfter;
};

class Equips : public Equipment, public ::testing::WithParamInterface<EquipCase> {};

// Sets the slots first without Equip, so that the inventory holds just the carried items when the
// one call under test runs.
TEST_P(Equips, MovesItemsBetweenTheSlotsAndTheInventory) {
    const EquipCase& c = GetParam();
    TZavgPlayerItem& hero = Player(c.hero);
    hero.EquipmentSlots = c.before;
    Carry(c.carried);
    hero.Equip(c.slot, c.item);
    EXPECT_EQ(hero.EquipmentSlots, c.after);
    EXPECT_EQ(Carried(), c.carriedAfter);
}

// With 99 mail carried, taking off one more leaves 99, so the returned piece is lost at the limit.
// An item that is not carried still goes into the slot, and nothing is taken for it. In the last
// case hero 1 may not hold a sword in slot 1, yet the axe in slot 0 is sent back before the
// refusal: {axe, shield} becomes {0, shield} and the inventory gains an axe.
INSTANTIATE_TEST_SUITE_P(
    Table, Equips,
    ::testing::Values(
        EquipCase{"TakesOneFromTheInventory", 1, {}, {{kSword, 2}}, 0, kSword,
                  {kSword, 0, 0, 0, 0}, {{kSword, 1}}},
        EquipCase{"GivesTheOldItemBack", 1, {kDagger, 0, 0, 0, 0}, {{kSword, 1}}, 0, kSword,
                  {kSword, 0, 0, 0, 0}, {{kDagger, 1}}},
        EquipCase{"AnItemNotCarriedStillFillsTheSlot", 1, {kDagger, 0, 0, 0, 0}, {}, 0, kSword,
                  {kSword, 0, 0, 0, 0}, {{kDagger, 1}}},
        EquipCase{"TheSameItemAgainMovesNothing", 1, {kSword, 0, 0, 0, 0}, {{kSword, 1}}, 0,
                  kSword, {kSword, 0, 0, 0, 0}, {{kSword, 1}}},
        EquipCase{"UnequippingGivesTheItemBack", 1, {0, 0, kMail, 0, 0}, {{kMail, 99}}, 2, 0,
                  {0, 0, 0, 0, 0}, {{kMail, 99}}},
        EquipCase{"ARefusedItemMovesNothing", 1, {0, kShield, 0, 0, 0}, {{kSword, 1}}, 1, kSword,
                  {0, kShield, 0, 0, 0}, {{kSword, 1}}},
        EquipCase{"AnItemTheHeroMayNotUse", 2, {}, {{kDagger, 1}}, 0, kDagger, {}, {{kDagger, 1}}},
        EquipCase{"ATwoHandedWeaponSendsTheShieldBack", 1, {0, kShield, 0, 0, 0}, {{kAxe, 1}}, 0,
                  kAxe, {kAxe, 0, 0, 0, 0}, {{kShield, 1}}},
        EquipCase{"AShieldSendsTheTwoHandedWeaponBack", 1, {kAxe, 0, 0, 0, 0}, {{kShield, 1}}, 1,
                  kShield, {0, kShield, 0, 0, 0}, {{kAxe, 1}}},
        EquipCase{"ArmourLeavesATwoHandedWeaponAndItsShieldAlone", 1, {kAxe, kShield, 0, 0, 0},
                  {{kMail, 1}}, 2, kMail, {kAxe, kShield, kMail, 0, 0}, {}},
        EquipCase{"TwoWeaponsOneInEachHand", 2, {kSword, 0, 0, 0, 0}, {{kSword, 1}}, 1, kSword,
                  {kSword, kSword, 0, 0, 0}, {}},
        EquipCase{"ATwoHandedSecondWeaponSendsTheFirstBack", 2, {kSword, 0, 0, 0, 0},
                  {{kAxe, 1}}, 1, kAxe, {0, kAxe, 0, 0, 0}, {{kSword, 1}}},
        EquipCase{"ARefusedItemStillFreesTheOtherHand", 1, {kAxe, kShield, 0, 0, 0}, {}, 1,
                  kSword, {0, kShield, 0, 0, 0}, {{kAxe, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Equipment, APreviewStoresWithoutTheInventoryButFreesTheOtherHand) {
    TZavgPlayerItem& alex = Player(1);
    Carry({{kAxe, 1}});
    alex.EquipmentSlots = {kSword, kShield, 0, 0, 0};
    // The shield leaves slot 1 because the axe needs both hands, but it does not enter the
    // inventory, and the carried axe is not used up. The inventory therefore reads the same
    // afterwards.
    alex.SetEquipment(0, kAxe);
    EXPECT_EQ(alex.EquipmentSlots, (Slots{kAxe, 0, 0, 0, 0}));
    // Medicine fits no slot by CanEquip, so a caller of SetEquipment has to check the item itself.
    alex.SetEquipment(2, kPotion); // no test at all
    EXPECT_EQ(alex.EquipmentAt(2), kPotion);
    EXPECT_EQ(Carried(), (Inventory{{kAxe, 1}}));
    EXPECT_TRUE(alex.IsEquipped(kAxe));
    EXPECT_FALSE(alex.IsEquipped(kShield));
}

// ---------------------------------------------------------------- the candidates of the screen

TEST_F(Equipment, TheCandidatesAreTheFittingItemsCarriedThenTheEmptyChoice) {
    TZavgPlayerItem& alex = Player(1);
    TZavgPlayerItem& bea = Player(2);
    // With nothing carried the empty choice remains, so the count is at least 1 here.
    EXPECT_EQ(alex.EquipCandidateCount(0), 1);
    EXPECT_EQ(alex.EquipCandidate(0, 0), 0);

    // Added out of order on purpose: the inventory lists by id, and the candidates follow it.
    Carry({{kDagger, 1}, {kShield, 3}, {kAxe, 1}, {kSword, 2}, {kPotion, 5}});
    EXPECT_EQ(alex.EquipCandidateCount(0), 4); // inventory order: sword, axe, dagger
    EXPECT_EQ(alex.EquipCandidate(0, 0), kSword);
    EXPECT_EQ(alex.EquipCandidate(0, 1), kAxe);
    EXPECT_EQ(alex.EquipCandidate(0, 2), kDagger);
    EXPECT_EQ(alex.EquipCandidate(0, 3), 0);
    // An index past the end answers 0, which a caller cannot tell from the empty choice without
    // the count.
    EXPECT_EQ(alex.EquipCandidate(0, 9), 0);
    // Three shields make one candidate; together with the empty choice that is 2.
    EXPECT_EQ(alex.EquipCandidateCount(1), 2);
    EXPECT_EQ(alex.EquipCandidate(1, 0), kShield);

    // The second hand of a hero with two weapons lists weapons, not shields;
    // the dagger is not hers.
    EXPECT_EQ(bea.EquipCandidateCount(1), 3);
    EXPECT_EQ(bea.EquipCandidate(1, 0), kSword);
    EXPECT_EQ(bea.EquipCandidate(1, 1), kAxe);
}

// ---------------------------------------------------------------- what the equipment answers

TEST_F(Equipment, HitRateAndCriticalChanceComeFromTheHandWeapons) {
    TZavgPlayerItem& bea = Player(2);
    Item(kSword).HitRate = 80;
    Item(kSword).CriticalBonus = 5;
    Item(kAxe).HitRate = 70;
    Item(kAxe).CriticalBonus = 10;
    // The shield and the mail get higher values than the weapons, so counting them by mistake
    // would change the results below.
    Item(kShield).HitRate = 100;
    Item(kShield).CriticalBonus = 50;
    Item(kMail).HitRate = 100;
    // Switches off the hero's own critical chance, leaving the weapons' bonuses alone to be seen.
    Hero(2).CriticalHits = 0;

    // With bare hands the hit rate is 90, whatever the item records say.
    EXPECT_EQ(bea.HitRate(), 90);
    EXPECT_DOUBLE_EQ(bea.CriticalChance(), 0);
    bea.EquipmentSlots = {0, kShield, kMail, 0, 0}; // no weapon: a shield does not count
    EXPECT_EQ(bea.HitRate(), 90);
    EXPECT_DOUBLE_EQ(bea.CriticalChance(), 0);
    bea.EquipmentSlots = {kSword, kAxe, 0, 0, 0}; // the better of the two hands
    // Rate and bonus are picked separately: 80 is the sword's, the larger of 80 and 70, and the
    // bonus of 10 is the axe's, the larger of 5 and 10. The bonuses are not added together.
    EXPECT_EQ(bea.HitRate(), 80);
    EXPECT_DOUBLE_EQ(bea.CriticalChance(), 10);
    bea.EquipmentSlots = {0, kAxe, 0, 0, 0};
    EXPECT_EQ(bea.HitRate(), 70);

    Hero(2).CriticalHits = 1;
    // A rate of 30 means one hit in 30, so 100 / 30 or about 3.33 percent. The sword's bonus of 5
    // is added to that and gives about 8.33.
    Hero(2).CriticalRate = 30;
    bea.EquipmentSlots = {};
    EXPECT_DOUBLE_EQ(bea.CriticalChance(), 100.0 / 30);
    bea.EquipmentSlots = {kSword, 0, 0, 0, 0};
    EXPECT_DOUBLE_EQ(bea.CriticalChance(), 100.0 / 30 + 5);
    Hero(2).CriticalRate = 0; // would divide by zero: no chance of the hero's own
    EXPECT_DOUBLE_EQ(bea.CriticalChance(), 5);
}

TEST_F(Equipment, ArmourRaisesAnAttributeRankOnceAndNoFurtherThan4) {
    TZavgPlayerItem& alex = Player(1);
    // The table is sized before its bytes are set: attribute 1 starts at rank 1 and attribute 2 at
    // rank 4.
    Hero(1).ResizeAttributeRanks(2);
    Hero(1).AttributeRanks.Bytes = {1, 4};
    Item(kAxe).AttributeFlags.Count = 1;
    Item(kAxe).AttributeFlags.Bytes = {1};
    Item(kRing).AttributeFlags.Count = 2;
    // The ring now covers attribute 2 as well, the one that already stands at the highest rank.
    Item(kRing).AttributeFlags.Bytes = {1, 1};
    alex.EquipmentSlots = {kAxe, 0, 0, 0, 0}; // a weapon's attribute is its attack's
    EXPECT_EQ(alex.AttributeRank(1), 1);
    EXPECT_TRUE(alex.WeaponHasAttribute(1));
    alex.EquipmentSlots = {0, 0, kMail, kHelmet, kRing};
    // Mail, helmet and ring each cover attribute 1, but together they raise it by one step only,
    // from 1 to 2.
    EXPECT_EQ(alex.AttributeRank(1), 2);
    // The ring would raise this rank from 4 to 5, and the limit holds it at 4.
    EXPECT_EQ(alex.AttributeRank(2), 4);
    EXPECT_EQ(alex.AttributeRank(3), 2); // outside the hero's table
    EXPECT_FALSE(alex.WeaponHasAttribute(1));
}

TEST_F(Equipment, ConditionsOfWeaponsAndArmourTakeTheLargestChance) {
    TZavgPlayerItem& bea = Player(2);
    for (const auto& [id, chance] : {std::pair{kSword, 30}, {kAxe, 60}, {kMail, 40}, {kRing, 20}}) {
        Item(id).ConditionFlags.Count = 3;
        // Only the second byte is set, so each of these items concerns condition 2 and not its
        // neighbours 1 and 3.
        Item(id).ConditionFlags.Bytes = {0, 1, 0};
        Item(id).ConditionChance = chance;
    }
    // The test holds the axe beside the sword, so it is made a one-handed weapon.
    Item(kAxe).TwoHanded = 0;
    // Replaces the chance of 30 set in the loop.
    Item(kSword).ConditionChance = -5;
    bea.EquipmentSlots = {kSword, 0, kMail, 0, kRing};
    EXPECT_EQ(bea.WeaponConditionChance(2), 0); // a negative chance counts as none
    EXPECT_EQ(bea.WeaponConditionChance(3), 0);
    // The larger of the mail's 40 and the ring's 20 counts; they do not add up to 60.
    EXPECT_EQ(bea.ArmorConditionGuard(2), 40);
    EXPECT_EQ(bea.ArmorConditionGuard(1), 0);
    bea.EquipmentSlots = {kSword, kAxe, 0, 0, 0};
    // The sword's -5 takes nothing away from the axe's 60.
    EXPECT_EQ(bea.WeaponConditionChance(2), 60);
    EXPECT_EQ(bea.ArmorConditionGuard(2), 0); // weapons guard nothing
}

TEST_F(Equipment, WeaponAndArmourFlagsAndTheWeaponsSPCost) {
    TZavgPlayerItem& bea = Player(2);
    Item(kSword).ActsFirst = 1;
    Item(kSword).SPCost = 2;
    Item(kAxe).TwoHanded = 0;
    Item(kAxe).AttacksTwice = 1;
    Item(kAxe).AttacksAll = 1;
    Item(kAxe).IgnoresEvasion = 1;
    Item(kAxe).SPCost = 3;
    Item(kAxe).PreventsCriticals = 1; // not armour: does not count
    Item(kMail).PreventsCriticals = 1;
    Item(kHelmet).RaisesEvasion = 1;
    Item(kRing).HalfSPCost = 1;
    Item(kRing).NoTerrainDamage = 1;
    Item(kRing).ActsFirst = 1; // not a weapon: does not count

    // Reads the eight answers anew at each call, so the same lambda serves after the slots change.
    // The order here is the order of the expected lists.
    const auto flags = [&] {
        return std::vector<bool>{bea.ActsFirst(),         bea.AttacksTwice(),  bea.AttacksAll(),
                                 bea.IgnoresEvasion(),    bea.PreventsCriticals(),
                                 bea.RaisesEvasion(),     bea.HalfSPCost(),    bea.NoTerrainDamage()};
    };
    EXPECT_EQ(flags(), std::vector<bool>(8, false));
    bea.EquipmentSlots = {kSword, kAxe, kMail, kHelmet, kRing};
    // Each of the eight flags is carried by exactly one item of the right kind, so one slot left
    // out of a search would turn an entry false.
    EXPECT_EQ(flags(), std::vector<bool>(8, true));
    // The costs of both hands are added, 2 + 3, unlike the hit rate and the chances, where the
    // best one counts.
    EXPECT_EQ(bea.WeaponSPCost(), 5);
    bea.EquipmentSlots = {0, 0, 0, 0, kRing};
    // Only the last two flags are left. ActsFirst, the first entry, is false although the ring's
    // record sets it.
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false, false, false, false, true, true}));
    EXPECT_EQ(bea.WeaponSPCost(), 0);
}

TEST_F(Equipment, TheAttackAnimationsFollowTheHands) {
    Hero(1).UnarmedAnimation = 9;
    Hero(2).UnarmedAnimation = 8;
    Item(kSword).AttackAnimation = 11;
    Item(kAxe).AttackAnimation = 12;
    Item(kAxe).TwoHanded = 0;
    // Gives the shield an animation of its own, so that using it by mistake would show as 13.
    Item(kShield).AttackAnimation = 13;
    TZavgPlayerItem& alex = Player(1);
    TZavgPlayerItem& bea = Player(2);
    EXPECT_EQ(alex.AttackAnimation(), 9);
    alex.EquipmentSlots = {0, kShield, 0, 0, 0}; // a shield is no weapon of a one-weapon hero
    EXPECT_EQ(alex.AttackAnimation(), 9);
    // 0 means that there is no second attack to show.
    EXPECT_EQ(alex.SecondAttackAnimation(), 0);
    alex.EquipmentSlots = {kSword, kShield, 0, 0, 0};
    EXPECT_EQ(alex.AttackAnimation(), 11);
    EXPECT_EQ(alex.SecondAttackAnimation(), 0);

    bea.EquipmentSlots = {0, kAxe, 0, 0, 0};
    // A weapon held only in the second hand supplies the first animation, and the second one is
    // then 0 so that the axe is not shown twice.
    EXPECT_EQ(bea.AttackAnimation(), 12);
    EXPECT_EQ(bea.SecondAttackAnimation(), 0);
    bea.EquipmentSlots = {kSword, kAxe, 0, 0, 0};
    EXPECT_EQ(bea.AttackAnimation(), 11);
    EXPECT_EQ(bea.SecondAttackAnimation(), 12);
}

TEST_F(Equipment, MedicineServesAnyHeroOtherItemsTheHeroTable) {
    SetScene(1); // the menu
    // This table refuses hero 1, and the potion is still usable by him, because medicine is not
    // checked against it.
    Item(kPotion).HeroTable.Count = 1;
    Item(kPotion).HeroTable.Bytes = {0};
    Item(kSword).ItemType = 8; // a seed, for hero 1 only
    Item(kSword).HeroTable.Count = 1;
    Item(kSword).HeroTable.Bytes = {0};
    EXPECT_FALSE(Player(1).CanUseItem(0));
    EXPECT_TRUE(Player(1).CanUseItem(kPotion));
    EXPECT_FALSE(Player(1).CanUseItem(kSword));
    // The sword's table has one entry, for hero 1. Hero 2 lies past its end and is therefore
    // allowed.
    EXPECT_TRUE(Player(2).CanUseItem(kSword));
    EXPECT_FALSE(Player(2).CanUseItem(kMail)); // never usable
    // The scene is checked as well: the same potion that hero 1 could use in the menu is now
    // refused.
    SetScene(0); // the field: nothing is usable
    EXPECT_FALSE(Player(1).CanUseItem(kPotion));
}

// ---------------------------------------------------------------- learning and forgetting

struct SkillCase {
    const char* name;
    std::vector<int32_t> before;
    // True to learn the skill, false to forget it.
    bool learn;
    int32_t skill;
    std::vector<int32_t> after;
};

class SkillList : public Equipment, public ::testing::WithParamInterface<SkillCase> {};

TEST_P(SkillList, StaysAscendingWithoutDuplicates) {
    const SkillCase& c = GetParam();
    TZavgPlayerItem& hero = Player(3);
    // The starting list is built by learning too, so it keeps the same order as the result.
    for (const int32_t id : c.before)
        hero.LearnSkill(id);
    if (c.learn)
        hero.LearnSkill(c.skill);
    else
        hero.ForgetSkill(c.skill);
    std::vector<int32_t> after;
    for (int32_t i = 0; i < hero.SkillCount(); ++i)
        after.push_back(hero.SkillAt(i));
    EXPECT_EQ(after, c.after);
    // Holds for the cases that change nothing as well: a skill learnt again is known, and one
    // forgotten without being learnt is not.
    EXPECT_EQ(hero.KnowsSkill(c.skill), c.learn);
    // Positions just outside both ends answer 0 and do not raise.
    EXPECT_EQ(hero.SkillAt(-1), 0);
    EXPECT_EQ(hero.SkillAt(hero.SkillCount()), 0);
}

// Learning 4 into {2, 7} puts it between them, and learning it again leaves {2, 4, 7} as it is.
// Forgetting a skill the hero lacks changes nothing, not even the entry nearest to it.
INSTANTIATE_TEST_SUITE_P(
    Table, SkillList,
    ::testing::Values(SkillCase{"LearnInTheMiddle", {2, 7}, true, 4, {2, 4, 7}},
                      SkillCase{"LearnFirst", {2, 7}, true, 1, {1, 2, 7}},
                      SkillCase{"LearnLast", {2, 7}, true, 9, {2, 7, 9}},
                      SkillCase{"LearnAgain", {2, 4, 7}, true, 4, {2, 4, 7}},
                      SkillCase{"LearnIntoNone", {}, true, 3, {3}},
                      SkillCase{"ForgetInTheMiddle", {2, 4, 7}, false, 4, {2, 7}},
                      SkillCase{"ForgetTheLast", {2, 4, 7}, false, 7, {2, 4}},
                      SkillCase{"ForgetOneNotLearnt", {2, 7}, false, 4, {2, 7}},
                      SkillCase{"ForgetFromNone", {}, false, 4, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// 65538 is 65536 + 2. Cut down to 16 bits it would be 2, and the hero would seem to know it, or
// would lose skill 2 when told to forget it.
TEST_F(Equipment, AnIdPastSixteenBitsIsNotTheSkillOfItsLowBits) {
    TZavgPlayerItem& hero = Player(3);
    hero.LearnSkill(2);
    EXPECT_FALSE(hero.KnowsSkill(65538));
    hero.ForgetSkill(65538);
    EXPECT_TRUE(hero.KnowsSkill(2));
}

} // namespace
