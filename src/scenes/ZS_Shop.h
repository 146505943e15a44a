#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "GameWindows.h"
#include "ZGD_Scripter.h"
#include "ZS_Base.h"

class TZavgPlayerItem;
struct TZavVocabularyShop;

// What a deal of Count items at Price each comes to, kept within 32 bits
// (a database's price may be anything).
int32_t ShopTotal(int32_t price, int32_t count);

// A list of the shop whose cursor picks an item.
class TZavShopListWindow : public TZavWindow {
public:
    virtual int32_t SelectedItem() const = 0;
};

// The goods on offer with their prices, in the disabled colour where the
// party cannot afford one or carries 99 already.
class TZavShopBuyItemWindow : public TZavShopListWindow {
public:
    explicit TZavShopBuyItemWindow(const std::vector<int32_t>& goods) : goods_(goods) {}
    // Active; one empty row for a shop without goods.
    void Refresh() override;
    void DrawItem(int32_t x, int32_t y, int32_t index) override;
    // The goods under the cursor; 0 past the list.
    int32_t SelectedItem() const override;

private:
    const std::vector<int32_t>& goods_;
};

// The inventory in two columns with the counts, in the disabled colour where
// an item has no price.
class TZavShopSellItemWindow : public TZavShopListWindow {
public:
    TZavShopSellItemWindow() { Columns = 2; }
    // Active; a cursor past the inventory (after a sale) goes to its last entry.
    void Refresh() override;
    void DrawItem(int32_t x, int32_t y, int32_t index) override;
    // The inventory item under the cursor; 0 for an empty inventory.
    int32_t SelectedItem() const override;
};

// How many to buy or sell: the item, a times sign, the count under the
// cursor and the total in the currency. Left and right step by 1, up and
// down by 10, within 1..Maximum.
class TZavShopItemNumberWindow : public TZavWindow {
public:
    void Open();
    // Nothing but the skin while ItemId is 0.
    void Refresh() override;
    void Update() override;
    // Price times the count; buying at the full price, selling shows half.
    int32_t Total() const;

    int32_t ItemId = 0;
    int32_t Quantity = 1;
    int32_t Maximum = 1;
    uint8_t Selling = 0;
};

// Scene 3: the shop an event opens. The party buys from the goods and sells
// its items for half their price, seeing for each member whether an item
// fits and whether it is better, as good or worse than what they wear.
class TZavShopScene : public TZavScene {
public:
    // ShopState.
    enum : uint8_t {
        ssCommand = 0,
        ssBuyList = 1,
        ssBuyQuantity = 2,
        ssBought = 3,
        ssSellList = 4,
        ssSellQuantity = 5,
        ssSold = 6,
    };
    // The rows of DrawEquipIndicator's marks.
    enum : int { kBetter = 0, kSame = 1, kWorse = 2, kEquipped = 3 };
    // The bought and sold messages stay this long without taking input.
    static constexpr int32_t kDealFrames = 30;

    TZavShopScene();
    void Reset() override;
    void Update() override;
    void Draw() override;

    // The mark a party member gets for an item of equipment: better, the
    // same, worse, or equipped already. Tried in the second hand too for a
    // weapon and a member with two weapons; the member's slots are as before.
    static int EquipmentComparison(TZavgPlayerItem& member, int32_t itemId);

    // Set by the shop command before it opens the scene.
    int32_t ShopType = 0;       // 0 buy and sell, 1 buy only, 2 sell only
    int32_t ShopMessageSet = 0; // the vocabulary's shop message set 0..2
    // The command's branch byte: 1 at the start, 0 after every purchase or
    // sale; a handle that writes nothing once the frame is gone.
    TZavgBranchByte BranchPointer;
    std::vector<int32_t> ShopGoods; // item ids in the command's order

    uint8_t ShopState = ssCommand;
    uint8_t Started = 0;
    int32_t ShopWaitFrames = 0;
    int32_t ShopSellItem = 0;
    // Where the message texts start and how many bytes of them show: room is
    // left for a face on the left.
    int32_t ShopTextLeft = 8;
    int32_t ShopTextMax = 50;

    TZavWindow GoodsFrame;
    TZavWindow MessageWindow; // also the command cursor
    TZavHelpWindow HelpWindow;
    TZavShopBuyItemWindow BuyWindow{ShopGoods};
    TZavShopSellItemWindow SellWindow;
    TZavShopItemNumberWindow NumberWindow;
    TZavWindow PartyWindow;
    TZavWindow CountWindow;
    TZavGoldWindow GoldWindow;

private:
    void Start();
    void Leave();
    // The command's shop message set; one outside the three shows no texts.
    const TZavVocabularyShop& Texts() const;
    void ShowMessage(const std::string& text);
    void ShowItemInfo(int32_t itemId);
    void DrawPartySprites(int32_t itemId);

    void EnterCommand(bool again);
    void EnterBuyList();
    void EnterBuyQuantity();
    void Buy();
    void EnterSellList();
    void EnterSellQuantity();
    void Sell();
    // After a purchase or sale: the thanks, the new gold and counts, the
    // script told of the deal, and the list again once the thanks have shown.
    void EndDeal(uint8_t state, const std::string& thanks, TZavShopListWindow& list);

    void UpdateCommand();
    // The help and counts follow the cursor; a decision on an item that may
    // be traded asks how many, else it buzzes.
    void UpdateList(TZavShopListWindow& list, bool (*tradable)(int32_t itemId),
                    void (TZavShopScene::*enterQuantity)());
    void UpdateQuantity();
    void UpdateDealt();
};
