/*
 * Plays the shop scene key by key over a small database of its own and checks the gold, the
 * inventory, the sounds and the branch byte that reports whether a deal was made. The fixture sets
 * up the goods, two heroes and the byte; Open then picks the kind of shop and runs the first
 * update, so whatever a test changes in the party or the face has to be set before it.
 * Parameterised suites built on the same fixture cover the buying limit, the count keys, the room
 * for a face and the equipment marks. Two golden pictures check the drawing.
 */
#include "ZS_Shop.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "GameScenes.h"
#include "GoldenBoard.h"
#include "OrvanePng.h"
#include "SceneFixture.h"
#include "ZD_Item.h"
#include "ZD_Player.h"
#include "ZD_Vocabulary.h"
#include "ZGD_Map.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"

using namespace testing_support;

namespace {

using Strings = std::vector<std::string>;

// Ids start at 1 because 0 in an equipment slot means that nothing is worn.
enum : int32_t { kPotion = 1, kSword, kDagger, kShield, kKey, kRelic, kRing, kCap };
enum : int32_t { kAlex = 1, kBea };

// Eight walkers of 3 patterns by 4 facings: a body in the character's colour
// and a foot that moves with the pattern.
std::string CharSet() {
    TBitmap b;
    b.SetSize(288, 256, 8);
    b.Palette.assign(11, {});
    // Both running channels stay within a byte up to the last character, which gets 215 and 60.
    for (int c = 0; c < 8; ++c)
        b.Palette[1 + c] = {static_cast<uint8_t>(40 + 25 * c), static_cast<uint8_t>(200 - 20 * c), 60, 0};
    b.Palette[9] = {250, 250, 250, 0};
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 288; ++x) {
            // A character takes 72 by 128 pixels, four to a row. The pixel at 100, 140 belongs to
            // character 1 + 4 = 5, Bea's, and to pattern 28 / 24 = 1.
            const int character = x / 72 + y / 128 * 4, pattern = x % 72 / 24;
            const int cx = x % 24, cy = y % 32;
            uint8_t index = 0;
            // Pixels outside body and foot keep index 0, the background. The facing is not used,
            // so all four look the same.
            if (cx >= 6 && cx < 18 && cy >= 4 && cy < 26) index = static_cast<uint8_t>(1 + character);
            // The foot is 4 pixels wide and starts at 4, 10 or 16, one place for each pattern.
            if (cx >= 4 + 6 * pattern && cx < 8 + 6 * pattern && cy >= 26 && cy < 30) index = 9;
            b.Pixels[y * 288 + x] = index;
        }
    std::string png;
    WritePng(b, png);
    return png;
}

// A shop of potions (15), a sword (1200), a dagger (50), a shield (105), a
// free key and a priceless relic, with Alex holding the dagger and Bea, who
// fights with two weapons, a sword in her first hand; 1000 gold.
class Shop : public SceneFixture {
protected:
    Shop() {
        game.Write("CharSet/Heroes.png", CharSet());
        SetUpDataBase();
        ZavgPlayer->Reset();
        party = ZavgPartyInfo;
        party->AddMember(kAlex);
        party->AddMember(kBea);
        party->Gold = 1000;
        alex = &ZavgPlayer->ById(kAlex);
        bea = &ZavgPlayer->ById(kBea);
        // Both start with the second slot empty, which matters for Bea: it is her other weapon
        // hand.
        alex->EquipmentSlots = {kDagger, 0, 0, 0, 0};
        bea->EquipmentSlots = {kSword, 0, 0, 0, 0};
        ZavgMap->CharSetGraphic().Transparent = 1; // as a map sets it
        system->SceneRequest = snShop;
        draw->Board->Brightness = 0; // as the field leaves it
        scene = ZavShopScene;
        // The relic, the ring and the cap are not for sale here; tests put them in the party or
        // compare them directly.
        scene->ShopGoods = {kPotion, kSword, kDagger, kShield, kKey};
        // The byte has to exist before the pointer to it is taken. The frame is a member of the
        // fixture, so it outlives every use by the scene.
        branchFrame.EnsureBranchResults(1);
        scene->BranchPointer = branchFrame.BranchByte(0);
    }

    static void SetUpDataBase() {
        // Returns the entry itself, so that a caller can add the bonus its test depends on.
        const auto item = [](int32_t id, const char* name, uint8_t type, int32_t price) -> TZavItemItem& {
            TZavItemItem& i = DbItem->GetOrCreate(id);
            i.Name = name;
            i.Description = std::string("About the ") + name;
            i.ItemType = type;
            i.Price = price;
            return i;
        };
        item(kPotion, "Potion", 6, 15);
        item(kSword, "Sword", 1, 1200).AttackBonus = 20;
        item(kDagger, "Dagger", 1, 50).AttackBonus = 5;
        item(kShield, "Shield", 2, 105).DefenseBonus = 4;
        // A price of 0 works differently each way: the key can be bought for nothing, but the
        // relic cannot be sold.
        item(kKey, "Key", 0, 0);
        item(kRelic, "Relic", 0, 0);
        TZavItemItem& ring = item(kRing, "Ring", 5, 80);
        ring.SpiritBonus = 2;
        // The table counts from 0 and hero ids from 1, so entry 1 is hero 2.
        ring.HeroTable.Resize(2);
        ring.HeroTable.Bytes[1] = 0; // not Bea's
        item(kCap, "Cap", 4, 30);

        for (int32_t id : {kAlex, kBea}) {
            TZavPlayerItem& hero = DbPlayer->GetOrCreate(id);
            hero.Name = id == kAlex ? "Alex" : "Bea";
            hero.CharSetName = "Heroes";
            hero.CharSetIndex = id == kAlex ? 0 : 5;
        }
        DbPlayer->GetOrCreate(kBea).TwoWeapons = 1;

        TZavVocabulary& words = *DbVocabulary;
        // Only the first message set is filled, and ShopMessageSet has to select it for these
        // texts to show.
        TZavVocabularyShop& texts = *words.Shop(0);
        texts.Greeting = "Welcome!";
        texts.GreetingAgain = "Anything else?";
        texts.CmdBuy = "Buy";
        texts.CmdSell = "Sell";
        texts.CmdLeave = "Leave";
        texts.BuyWhich = "What will you buy?";
        texts.BuyHowMany = "How many?";
        texts.BuyDone = "Thank you!";
        texts.SellWhich = "What will you sell?";
        texts.SellHowMany = "How many to sell?";
        texts.SellDone = "A fair deal.";
        words.Currency = "G";
        words.ItemPossessed = "Owned";
        words.ItemEquipped = "Worn";
    }

    // Type 0 opens at the counter with both trades, 1 goes straight to the buying list and 2 to
    // the selling list. The sounds of the opening are dropped.
    void Open(int32_t type) {
        scene->ShopType = type;
        scene->Update();
        Sounds();
    }
    void Press(uint16_t buttons) { SceneFixture::Press(*scene, buttons); }
    void PressTimes(uint16_t buttons, int times) { SceneFixture::PressTimes(*scene, buttons, times); }
    // Buy-list rows: 0 potion, 1 sword, 2 dagger, 3 shield, 4 key.
    void BuyListOn(int32_t row) {
        // The search only presses down, so the row must lie at or below the cursor.
        while (scene->BuyWindow.ItemIndex != row)
            Press(ibDown);
    }
    // The byte is 1 from the opening on and turns 0 with the first deal, bought or sold.
    std::optional<uint8_t> Branch() const { return scene->BranchPointer.Read(); }

    TZavgScriptData branchFrame{1};
    TZavShopScene* scene = nullptr;
    TZavgPartyInfo* party = nullptr;
    TZavgPlayerItem* alex = nullptr;
    TZavgPlayerItem* bea = nullptr;
};

// The product is held at the limits instead of wrapping: half of INT_MAX times 99 gives INT_MAX,
// and INT_MIN doubled stays INT_MIN.
TEST(ShopTotal, IsPriceTimesCountWithin32Bits) {
    EXPECT_EQ(ShopTotal(15, 3), 45);
    EXPECT_EQ(ShopTotal(0, 99), 0);
    EXPECT_EQ(ShopTotal(INT_MAX / 2, 99), INT_MAX);
    EXPECT_EQ(ShopTotal(INT_MIN, 2), INT_MIN);
}

TEST_F(Shop, BuyingPotionsTakesPriceTimesCountAndTheByteTellsOfTheDeal) {
    Open(0);
    EXPECT_EQ(Branch(), 1);
    EXPECT_EQ(scene->ShopState, TZavShopScene::ssCommand);
    Press(ibDecision);
    EXPECT_EQ(scene->ShopState, TZavShopScene::ssBuyList);
    // The spaces of the description come back as bytes of value 1.
    EXPECT_EQ(scene->HelpWindow.HelpText, "About\x01the\x01Potion");
    Press(ibDecision);
    ASSERT_EQ(scene->ShopState, TZavShopScene::ssBuyQuantity);
    EXPECT_EQ(scene->NumberWindow.Maximum, 66); // 1000 div 15
    PressTimes(ibRight, 2);
    // The count starts at 1, so two steps make 3, and 3 * 15 = 45 leaves 955 of the 1000 gold.
    EXPECT_EQ(scene->NumberWindow.Total(), 45);
    Press(ibDecision);
    EXPECT_EQ(party->Gold, 955);
    EXPECT_EQ(party->ItemQuantity(kPotion), 3);
    EXPECT_EQ(Branch(), 0);
    EXPECT_EQ(Sounds(), Strings({"Decision", "Decision", "Cursor", "Cursor", "Decision"}));

    // The thanks stay 30 frames, keys unread, then the list again.
    PressTimes(ibCancel, 29);
    EXPECT_EQ(scene->ShopState, TZavShopScene::ssBought);
    Press(0);
    EXPECT_EQ(scene->ShopState, TZavShopScene::ssBuyList);
    EXPECT_EQ(Sounds(), Strings{});

    // Back at the counter with the second greeting; leaving keeps the byte at 0.
    Press(ibCancel);
    EXPECT_EQ(scene->ShopState, TZavShopScene::ssCommand);
    PressTimes(ibDown, 2);
    Press(ibDecision);
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(scene->Started, 0);
    EXPECT_EQ(Branch(), 0);
}

// The two roundings differ. The window halves the total, 45 / 2 = 22, while the gold grows by the
// halved price of each potion, 3 * 7 = 21.
TEST_F(Shop, SellingCreditsHalfThePriceOfEachWhileTheWindowShowsHalfTheTotal) {
    party->AddItems(kPotion, 5);
    Open(2);
    EXPECT_EQ(scene->ShopState, TZavShopScene::ssSellList);
    Press(ibDecision);
    ASSERT_EQ(scene->ShopState, TZavShopScene::ssSellQuantity);
    EXPECT_EQ(scene->NumberWindow.Maximum, 5);
    PressTimes(ibRight, 2);
    EXPECT_EQ(scene->NumberWindow.Total(), 22);
    Press(ibDecision);
    EXPECT_EQ(party->Gold, 1021);
    EXPECT_EQ(party->ItemQuantity(kPotion), 2);
    EXPECT_EQ(Branch(), 0);
    PressTimes(0, 30);
    EXPECT_EQ(scene->ShopState, TZavShopScene::ssSellList);
    // A sell-only shop is left from its list.
    Press(ibCancel);
    EXPECT_EQ(system->SceneRequest, snField);
}

TEST_F(Shop, SellingTheLastOfTheLastEntryMovesTheCursorBack) {
    party->AddItems(kPotion, 1);
    party->AddItems(kDagger, 1);
    Open(2);
    // The cursor moves to the dagger, the second and last entry. The count opens at 1, so two
    // decisions sell it and the index has to fall back to 0.
    Press(ibRight);
    Press(ibDecision);
    Press(ibDecision);
    EXPECT_EQ(party->InventoryCount(), 1);
    EXPECT_EQ(scene->SellWindow.ItemIndex, 0);
    PressTimes(0, 30);
    Press(ibDecision);
    Press(ibDecision);
    EXPECT_EQ(party->InventoryCount(), 0);
    // With the inventory empty the index stays at 0 and does not go below it.
    EXPECT_EQ(scene->SellWindow.ItemIndex, 0);
    PressTimes(0, 30);
    Sounds();
    Press(ibDecision); // nothing left to sell
    EXPECT_EQ(Sounds(), Strings{"Buzzer"});
}

// The most that can be bought: the gold, the price and what is carried.
struct BuyLimit {
    int32_t gold;
    int32_t row;
    int32_t carried;
    int32_t maximum;
};

class BuyLimits : public Shop, public ::testing::WithParamInterface<BuyLimit> {};

TEST_P(BuyLimits, AreWhatTheGoldPaysForAndRoomUpTo99) {
    const BuyLimit& limit = GetParam();
    // At its usual 1200 the sword could not be bought with 1000 gold, and the count window would
    // not open.
    DbItem->ById(kSword).Price = 300;
    party->Gold = limit.gold;
    party->AddItems(scene->ShopGoods[limit.row], limit.carried);
    Open(1);
    BuyListOn(limit.row);
    Press(ibDecision);
    ASSERT_EQ(scene->ShopState, TZavShopScene::ssBuyQuantity);
    EXPECT_EQ(scene->NumberWindow.Maximum, limit.maximum);
    // Eleven steps of ten from 1 would reach 111, past any possible limit, so the count must stop
    // at the maximum.
    PressTimes(ibUp, 11);
    EXPECT_EQ(scene->NumberWindow.Quantity, limit.maximum);
}

// The smaller of two limits holds. Gold allows 1000 / 300 = 3 swords, but with 97 carried only 2
// fit below 99. A free item is limited by room alone, even with no gold at all.
INSTANTIATE_TEST_SUITE_P(Shop, BuyLimits,
                         ::testing::Values(BuyLimit{1000, 1, 0, 3},   // 300 each
                                           BuyLimit{1000, 1, 97, 2},  // room for 2
                                           BuyLimit{1000, 4, 0, 99},  // free
                                           BuyLimit{0, 4, 90, 9},     // free, 90 carried
                                           BuyLimit{999999, 0, 0, 99}));

// The count from Start by one key, within 1..Maximum.
struct QuantityStep {
    int32_t start;
    uint16_t key;
    int32_t quantity;
};

class QuantitySteps : public Shop, public ::testing::WithParamInterface<QuantityStep> {};

// The window is updated by itself, without the scene, so its item, maximum and count are set by
// hand.
TEST_P(QuantitySteps, GoByOneAcrossAndByTenUpAndDown) {
    const QuantityStep& step = GetParam();
    TZavShopItemNumberWindow& number = scene->NumberWindow;
    number.Open();
    number.ItemId = kPotion;
    number.Maximum = 12;
    number.Quantity = step.start;
    input->Repeated = step.key;
    number.Update();
    // The input object is shared, so the key is released before the check.
    input->Repeated = 0;
    EXPECT_EQ(number.Quantity, step.quantity);
}

// Steps that overshoot stop at the edge: 5 up would be 15 and becomes 12, 5 down would be -5 and
// becomes 1. From 2, up lands on 12 exactly.
INSTANTIATE_TEST_SUITE_P(Shop, QuantitySteps,
                         ::testing::Values(QuantityStep{5, ibUp, 12}, QuantityStep{5, ibDown, 1},
                                           QuantityStep{5, ibRight, 6}, QuantityStep{5, ibLeft, 4},
                                           QuantityStep{12, ibRight, 12}, QuantityStep{1, ibLeft, 1},
                                           QuantityStep{2, ibUp, 12}));

TEST_F(Shop, RefusalsBuzzAndChangeNothing) {
    party->AddItems(kPotion, 99);
    party->AddItems(kRelic, 1);
    Open(0);
    Press(ibDecision);
    Press(ibDecision); // 99 potions carried
    Press(ibDown);
    Press(ibDecision); // the sword costs 1200
    EXPECT_EQ(scene->ShopState, TZavShopScene::ssBuyList);
    Press(ibCancel);
    Press(ibDown);
    Press(ibDecision);
    Press(ibRight);
    Press(ibDecision); // the relic has no price
    EXPECT_EQ(scene->ShopState, TZavShopScene::ssSellList);
    // Nine presses give nine sounds, so each refusal answers with one buzzer and leaves the list
    // where it was.
    EXPECT_EQ(Sounds(), Strings({"Decision", "Buzzer", "Cursor", "Buzzer", "Cancel", "Cursor",
                                 "Decision", "Cursor", "Buzzer"}));
    EXPECT_EQ(party->Gold, 1000);
    EXPECT_EQ(party->ItemQuantity(kRelic), 1);
    EXPECT_EQ(Branch(), 1);

    // A shop without goods shows one empty row.
    Press(ibCancel);
    // The first cancel returns to the counter and the second leaves, which lets the next Open
    // start the scene afresh.
    Press(ibCancel);
    scene->ShopGoods.clear();
    Open(1);
    EXPECT_EQ(scene->BuyWindow.ItemCount, 1);
    Press(ibDecision);
    EXPECT_EQ(Sounds(), Strings{"Buzzer"});
    Press(ibCancel); // a buy-only shop is left from its list
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(Branch(), 1);
}

// Sets 0 to 2 exist, so 3 selects none. The three decisions choose buying, the potion and a count
// of 1, which costs 15.
TEST_F(Shop, AMessageSetPastTheThreeShowsNoTextsAndStillTrades) {
    scene->ShopMessageSet = 3;
    Open(0);
    Press(ibDecision);
    Press(ibDecision);
    Press(ibDecision);
    EXPECT_EQ(party->Gold, 985);
}

// Where the texts start, how many bytes show and how wide the command cursor
// is, with no face, a face on the left and one on the right.
struct FaceRoom {
    const char* face;
    int32_t right;
    int32_t textLeft;
    int32_t textMax;
    int32_t cursorWidth;
};

class FaceRooms : public Shop, public ::testing::WithParamInterface<FaceRoom> {};

TEST_P(FaceRooms, LeaveTheFaceItsPlace) {
    const FaceRoom& room = GetParam();
    system->FaceAllowed = 1;
    // An empty name means no face. The settings go in before Open, because the layout is worked
    // out there.
    system->FaceSettings.FileName = room.face;
    system->FaceSettings.Right = room.right;
    Open(0);
    EXPECT_EQ(scene->ShopTextLeft, room.textLeft);
    EXPECT_EQ(scene->ShopTextMax, room.textMax);
    EXPECT_EQ(scene->MessageWindow.ContentLeft, room.textLeft + 6);
    EXPECT_EQ(scene->MessageWindow.CellWidth, room.cursorWidth);
}

// A face takes 72 pixels on either side: the cursor shrinks from 292 to 220 and the text from 50
// bytes to 38. Only a face on the left also moves the text, from 8 to 80.
INSTANTIATE_TEST_SUITE_P(Shop, FaceRooms,
                         ::testing::Values(FaceRoom{"", 0, 8, 50, 292},
                                           FaceRoom{"Faces", 0, 80, 38, 220},
                                           FaceRoom{"Faces", 1, 8, 38, 220}));

// The mark a member gets: the item, the member's slots, the row.
struct Comparison {
    int32_t itemId;
    bool twoWeapons;
    std::array<uint16_t, 5> slots;
    int row;
};

class Comparisons : public Shop, public ::testing::WithParamInterface<Comparison> {};

TEST_P(Comparisons, WeighTheStatTotalWithTheItemInItsSlot) {
    const Comparison& c = GetParam();
    TZavgPlayerItem& member = c.twoWeapons ? *bea : *alex;
    member.EquipmentSlots = c.slots;
    EXPECT_EQ(TZavShopScene::EquipmentComparison(member, c.itemId), c.row);
    // The slots must come back exactly as they were, whatever the comparison tries in them.
    EXPECT_EQ(member.EquipmentSlots, c.slots);
}

// The sword adds 20 and the dagger 5, so trading one for the other decides the first two marks;
// the cap adds nothing and gives kSame. With two hands the better outcome counts: a dagger loses
// 15 in place of the first sword but gains 5 in the empty hand. In the last case replacing the
// dagger gains 15, and that outranks the equal sword already worn.
INSTANTIATE_TEST_SUITE_P(
    Shop, Comparisons,
    ::testing::Values(
        Comparison{kSword, false, {kDagger, 0, 0, 0, 0}, TZavShopScene::kBetter},
        Comparison{kDagger, false, {kSword, 0, 0, 0, 0}, TZavShopScene::kWorse},
        Comparison{kDagger, false, {kDagger, 0, 0, 0, 0}, TZavShopScene::kEquipped},
        Comparison{kCap, false, {kDagger, 0, 0, 0, 0}, TZavShopScene::kSame},
        Comparison{kRing, false, {kDagger, 0, 0, 0, 0}, TZavShopScene::kBetter},
        Comparison{kShield, false, {0, kShield, 0, 0, 0}, TZavShopScene::kEquipped},
        // Worse than the first weapon, better than an empty second hand.
        Comparison{kDagger, true, {kSword, 0, 0, 0, 0}, TZavShopScene::kBetter},
        Comparison{kDagger, true, {kSword, kSword, 0, 0, 0}, TZavShopScene::kWorse},
        Comparison{kSword, true, {kDagger, kSword, 0, 0, 0}, TZavShopScene::kBetter}));

// Alex wears the dagger already and Bea has a free second hand for it, so the two marks differ.
TEST_F(Shop, PictureBuyingADaggerWithTheMarksOfBothHeroes) {
    Open(0);
    Press(ibDecision);
    BuyListOn(2);
    // The counter is fixed so that the picture does not depend on how many updates came before.
    system->FrameCounter = 0;
    scene->Paint();
    EXPECT_TRUE(MatchesGolden(*draw->Board, "scenes", "shop_buy"));
}

TEST_F(Shop, PictureSellingShieldsWhichTheTwoWeaponHeroCannotHold) {
    party->AddItems(kShield, 3);
    party->AddItems(kPotion, 4);
    party->AddItems(kRing, 1);
    Open(0);
    Press(ibDown);
    Press(ibDecision);
    Press(ibRight);
    Press(ibDecision);
    // The earlier press moved along the list; this one, in the count window, raises the number to
    // 2.
    Press(ibRight);
    system->FrameCounter = 24;
    scene->Paint();
    EXPECT_TRUE(MatchesGolden(*draw->Board, "scenes", "shop_sell"));
}

} // namespace
