/*
 * Runs the shop as a state machine: each Update passes the frame to the handler for ShopState, and
 * the Enter methods switch the state and redraw the windows that belong to it. A deal goes from a
 * list to the quantity window, then through Buy or Sell to EndDeal, whose thanks stay up until
 * UpdateDealt returns to the list. The lists pick an item id, where 0 means no item, and
 * NumberWindow carries that id and the count into the deal. The first Update calls Start, which
 * must place the windows before a state can draw into them.
 */
#include "ZS_Shop.h"

#include <algorithm>
#include <array>
#include <limits>

#include "GR_CharSet.h"
#include "GR_System.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "ZD_Item.h"
#include "ZD_Vocabulary.h"
#include "ZGD_Map.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"

namespace {

constexpr int32_t kNormalColour = 0, kLabelColour = 1, kDisabledColour = 3;
constexpr uint8_t kShieldType = 2;
// Shift-JIS: the times sign.
constexpr const char* kTimesSign = "\x81\x7e";

TZavgSystem& System() { return *ZavgSystem; }
TZavgPartyInfo& Party() { return *ZavgPartyInfo; }

void Play(const TZavSound& sound) { System().PlaySound(sound); }

const TZavItemItem& Item(int32_t id) { return DbItem->ById(id); }

// The party can pay for one more and has room for it.
bool Affordable(int32_t id) {
    // Passing both tests means the quantity window can offer at least 1: with a positive price
    // Gold / Price is 1 or more, and so is the room left below MaxItemQuantity. The goods list
    // picks its colour by this test and UpdateList refuses by it, so the two agree.
    return Party().Gold >= Item(id).Price && Party().ItemQuantity(id) < MaxItemQuantity;
}
bool Sellable(int32_t id) { return Item(id).Price != 0; }

// Six pixels a byte of text.
int32_t TextWidth(const std::string& text) { return 6 * static_cast<int32_t>(text.size()); }

} // namespace

int32_t ShopTotal(int32_t price, int32_t count) {
    // Multiplied in 64 bits and clamped afterwards, because the product may not fit the result:
    // 1,500,000,000 times 2 gives 2,147,483,647 instead of wrapping to a negative sum.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{price} * count,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// ---------------------------------------------------------------- the goods

void TZavShopBuyItemWindow::Refresh() {
    SetActive(true);
    // Without goods there is still one row for the cursor to stand on. DrawItem leaves that row
    // blank and SelectedItem returns 0 for it, so a decision there only buzzes.
    ItemCount = std::max(1, static_cast<int32_t>(goods_.size()));
    TZavWindow::Refresh();
}

void TZavShopBuyItemWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
    if (index >= static_cast<int32_t>(goods_.size())) return;
    const int32_t id = goods_[index];
    const TZavItemItem& item = Item(id);
    // The colour is settled when the row is drawn, so the list has to be refreshed after gold or
    // quantities change; EndDeal and EnterBuyList both do so.
    const int32_t colour = Affordable(id) ? kNormalColour : kDisabledColour;
    DrawText(x, y, item.Name, colour, false);
    DrawText(x + 132, y, FormatNumber("%6d", item.Price), colour, false);
}

int32_t TZavShopBuyItemWindow::SelectedItem() const {
    return ItemIndex >= 0 && ItemIndex < static_cast<int32_t>(goods_.size()) ? goods_[ItemIndex] : 0;
}

// ---------------------------------------------------------------- the inventory

void TZavShopSellItemWindow::Refresh() {
    SetActive(true);
    // Counted again on each refresh because a sale can remove an entry; the cursor has to be
    // corrected before the base class redraws with it.
    ItemCount = Party().InventoryCount();
    // After the last of an entry was sold; an empty inventory keeps the cursor on 0.
    if (ItemIndex >= ItemCount && ItemIndex > 0) ItemIndex = std::max(0, ItemCount - 1);
    TZavWindow::Refresh();
}

void TZavShopSellItemWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
    const TZavItemItem& item = Item(Party().InventoryItemAt(index));
    const int32_t colour = item.Price <= 0 ? kDisabledColour : kNormalColour;
    DrawText(x, y, item.Name, colour, false);
    DrawText(x + 120, y, FormatNumber(": %2d", Party().InventoryQuantityAt(index)), colour, false);
}

int32_t TZavShopSellItemWindow::SelectedItem() const {
    return Party().InventoryItemAt(ItemIndex);
}

// ---------------------------------------------------------------- the quantity

void TZavShopItemNumberWindow::Open() {
    Setup(0, 32, 184, 128, false);
    // The cursor frames the two-digit count.
    ContentLeft = 158;
    // ContentLeft and ContentTop are the spot where Refresh draws the count, and 12 pixels hold
    // its two digits at 6 pixels each. Change them together with the drawing position in Refresh.
    ContentTop = 40;
    CellWidth = 12;
    ItemCount = 1;
    SetActive(true);
}

int32_t TZavShopItemNumberWindow::Total() const {
    const int32_t total = ShopTotal(Item(ItemId).Price, Quantity);
    return Selling ? total / 2 : total;
}

void TZavShopItemNumberWindow::Refresh() {
    TZavWindow::Refresh();
    // EndDeal sets ItemId to 0 and refreshes, so the window stays empty while the thanks are
    // showing. The test also keeps id 0 from being looked up in the database.
    if (ItemId == 0) return;
    DrawCell(0, true);
    DrawText(8, 40, Item(ItemId).Name, kNormalColour, true);
    DrawText(140, 40, kTimesSign, kNormalColour, true);
    DrawText(158, 40, FormatNumber("%2d", Quantity), kNormalColour, true);
    const std::string& currency = DbVocabulary->Currency;
    // The currency ends at x 176 and the six-digit total, 36 pixels wide, ends where the currency
    // begins. A one-byte currency starts at 170 and the number at 134.
    const int32_t currencyX = 176 - TextWidth(currency);
    DrawText(currencyX - 36, 72, FormatNumber("%6d", Total()), kNormalColour, true);
    DrawText(currencyX, 72, currency, kLabelColour, true);
}

void TZavShopItemNumberWindow::Update() {
    TZavWindow::Update();
    // Reads Repeated where the scene's own decisions read Pressed, so a direction key that is held
    // down goes on changing the count.
    const uint16_t keys = MultiInput->Repeated;
    const auto key = [keys](uint16_t button) { return (keys & button) ? 1 : 0; };
    // The step is cut to Maximum first and raised to 1 last, so 1 wins over a smaller Maximum.
    // With Maximum 15, up takes 8 to 18 and then 15, while down takes 8 to -2 and then 1.
    const int32_t q =
        std::max(std::min(Quantity + key(ibRight) - key(ibLeft) + 10 * key(ibUp) - 10 * key(ibDown),
                          Maximum),
                 1);
    // At either limit nothing changes, so there is neither a cursor sound nor a redraw.
    if (q == Quantity) return;
    Quantity = q;
    Play(System().CursorSound());
    Refresh();
}

// ---------------------------------------------------------------- the scene

TZavShopScene::TZavShopScene() { Reset(); }

// ShopType, ShopMessageSet, ShopGoods and BranchPointer are left alone here, since they belong to
// whoever opens the shop. Clearing Started makes Draw return at once and the next Update run Start
// again.
void TZavShopScene::Reset() {
    TZavScene::Reset();
    Started = 0;
    for (TZavWindow* window : std::array<TZavWindow*, 9>{&GoodsFrame, &MessageWindow, &HelpWindow,
                                                         &BuyWindow, &SellWindow, &NumberWindow,
                                                         &PartyWindow, &CountWindow, &GoldWindow})
        window->Hide();
}

const TZavVocabularyShop& TZavShopScene::Texts() const {
    // Static, so that the reference returned for an unknown message set stays valid after the
    // call.
    static const TZavVocabularyShop none;
    const TZavVocabularyShop* texts = DbVocabulary->Shop(ShopMessageSet);
    return texts ? *texts : none;
}

void TZavShopScene::Start() {
    OrvaneDraw->Board->Clear();
    HelpWindow.Setup(0, 0, 320, 32, false);
    GoodsFrame.Setup(0, 32, 320, 128, false);
    BuyWindow.Setup(0, 32, 184, 128, false);
    SellWindow.Setup(0, 32, 320, 128, false);
    NumberWindow.Open();
    PartyWindow.Setup(184, 32, 136, 48, false);
    CountWindow.Setup(184, 80, 136, 48, false);
    GoldWindow.SetupAndRefresh(184, 128, 136, 32, false);
    MessageWindow.Setup(0, 160, 320, 80, false);

    const TZavgSystem& system = System();
    // A face on the left pushes the text to x 80. At 6 pixels a byte the text ends at 308 both
    // with that face (80 + 38 * 6) and without any (8 + 50 * 6). With a face on the right it ends
    // at 236, short of the face at 256.
    ShopTextLeft = system.FaceVisible() && system.FaceSettings.Right == 0 ? 80 : 8;
    ShopTextMax = system.FaceVisible() ? 38 : 50;

    Started = 1;
    // A shop that only buys or only sells skips the command window; UpdateList then treats cancel
    // as leaving.
    if (ShopType == 1)
        EnterBuyList();
    else if (ShopType == 2)
        EnterSellList();
    else
        EnterCommand(false);
    // EndDeal overwrites this with 0, so a single deal is enough to change what the script finds,
    // and a visit without one leaves the 1 standing.
    BranchPointer.Write(1);

    TZavCharSetGraphic& charSets = ZavgMap->CharSetGraphic();
    for (int32_t i = 0; i < Party().MemberCount(); ++i) {
        const std::string name = Party().Member(i)->CharSetName();
        // Acquired only when the sheet is not there yet, which also covers two members sharing
        // one. DrawPartySprites later looks the sheets up by the same name.
        if (charSets.IndexOf(name) < 0) charSets.Acquire(name);
    }
    FadeIn(20);
}

void TZavShopScene::Leave() {
    FadeOut(20);
    OrvaneDraw->Board->Clear();
    OrvaneDraw->Present();
    // Reset comes after the fade because it hides the windows and clears Started, after which Draw
    // shows nothing.
    Reset();
    ZavgSystem->SceneRequest = snField;
}

void TZavShopScene::ShowMessage(const std::string& text) {
    // The refresh wipes the whole window, so anything else that belongs in it, such as the command
    // rows, has to be drawn after this call.
    MessageWindow.Refresh();
    MessageWindow.DrawText(ShopTextLeft, 8, text.substr(0, ShopTextMax), kNormalColour, true);
}

void TZavShopScene::ShowItemInfo(int32_t itemId) {
    HelpWindow.SetText(itemId == 0 ? "" : Item(itemId).Description);
    CountWindow.Refresh();
    CountWindow.DrawText(8, 8, DbVocabulary->ItemPossessed, kLabelColour, true);
    CountWindow.DrawText(8, 24, DbVocabulary->ItemEquipped, kLabelColour, true);
    // Id 0 comes from an empty list or inventory; it is shown as two zeros and an empty help line
    // without asking the party or the database.
    const int32_t carried = itemId == 0 ? 0 : Party().ItemQuantity(itemId);
    const int32_t equipped = itemId == 0 ? 0 : Party().EquippedCount(itemId);
    CountWindow.DrawText(116, 8, FormatNumber("%2d", carried), kNormalColour, true);
    CountWindow.DrawText(116, 24, FormatNumber("%2d", equipped), kNormalColour, true);
}

// ---------------------------------------------------------------- entering the states

void TZavShopScene::EnterCommand(bool again) {
    ShopState = ssCommand;
    HelpWindow.SetText("");
    const TZavVocabularyShop& texts = Texts();
    ShowMessage(again ? texts.GreetingAgain : texts.Greeting);
    int32_t y = 24;
    for (const std::string* command : {&texts.CmdBuy, &texts.CmdSell, &texts.CmdLeave}) {
        // The two leading spaces take 12 pixels, leaving room for the cursor frame that starts 6
        // pixels in. They count towards ShopTextMax too.
        MessageWindow.DrawText(ShopTextLeft, y, ("  " + *command).substr(0, ShopTextMax),
                               kNormalColour, true);
        y += 16;
    }
    MessageWindow.ContentLeft = ShopTextLeft + 6;
    // The cell ends at x 306 for a face on the left (80 + 6 + 220) and for no face (8 + 6 + 292).
    // UpdateCommand relies on the row order: 0 buys, 1 sells and 2 leaves.
    MessageWindow.CellWidth = System().FaceVisible() ? 220 : 292;
    MessageWindow.ContentTop = 24;
    MessageWindow.ItemCount = 3;
    MessageWindow.SetActive(true);
}

void TZavShopScene::EnterBuyList() {
    ShopState = ssBuyList;
    ShowMessage(Texts().BuyWhich);
    // Refreshed before the item info is shown, as this redraws the rows with the party's present
    // gold and room.
    BuyWindow.Refresh();
    ShowItemInfo(BuyWindow.SelectedItem());
}

void TZavShopScene::EnterBuyQuantity() {
    ShopState = ssBuyQuantity;
    ShowMessage(Texts().BuyHowMany);
    const int32_t id = BuyWindow.SelectedItem();
    const int32_t price = Item(id).Price;
    // A price below 1 must not be divided by; only the room left then limits the count.
    const int32_t affordable = price >= 1 ? Party().Gold / price : MaxItemQuantity;
    NumberWindow.Selling = 0;
    NumberWindow.ItemId = id;
    NumberWindow.Quantity = 1;
    // The smaller of what the gold buys and what still fits. With 250 gold, a price of 60 and 97
    // carried of at most 99, the gold would buy 4 but only 2 fit, so Maximum is 2.
    NumberWindow.Maximum = std::min(affordable, MaxItemQuantity - Party().ItemQuantity(id));
    NumberWindow.Refresh();
}

void TZavShopScene::Buy() {
    const int32_t id = NumberWindow.ItemId;
    const int32_t n = NumberWindow.Quantity;
    // Uses the same ShopTotal as the number window's total, so the gold taken is the sum that was
    // shown. Maximum has already kept it within the party's gold.
    Party().RemoveGold(ShopTotal(Item(id).Price, n));
    Party().AddItems(id, n);
    EndDeal(ssBought, Texts().BuyDone, BuyWindow);
}

void TZavShopScene::EnterSellList() {
    ShopState = ssSellList;
    ShowMessage(Texts().SellWhich);
    SellWindow.Refresh();
    ShowItemInfo(SellWindow.SelectedItem());
}

void TZavShopScene::EnterSellQuantity() {
    ShopState = ssSellQuantity;
    ShowMessage(Texts().SellHowMany);
    const int32_t id = SellWindow.SelectedItem();
    NumberWindow.Selling = 1;
    NumberWindow.ItemId = id;
    NumberWindow.Quantity = 1;
    NumberWindow.Maximum = Party().ItemQuantity(id);
    NumberWindow.Refresh();
    // Kept apart from NumberWindow.ItemId because EndDeal clears that one, and the sell cursor may
    // stand on another entry once the last of an item is gone. DrawPartySprites goes on showing
    // the item sold.
    ShopSellItem = id;
}

void TZavShopScene::Sell() {
    const int32_t id = NumberWindow.ItemId;
    const int32_t n = NumberWindow.Quantity;
    // Each item at half its price: an odd price loses its half on every one.
    Party().AddGold(ShopTotal(Item(id).Price / 2, n));
    Party().RemoveItems(id, n);
    EndDeal(ssSold, Texts().SellDone, SellWindow);
}

void TZavShopScene::EndDeal(uint8_t state, const std::string& thanks, TZavShopListWindow& list) {
    // Called after gold and items have changed, so that the gold, the counts and the list colours
    // are redrawn from the new values.
    ShopState = state;
    ShowMessage(thanks);
    GoldWindow.Refresh();
    BranchPointer.Write(0);
    // Has to come before ItemId is cleared below, or the counts would be shown for no item.
    ShowItemInfo(NumberWindow.ItemId);
    list.Refresh();
    NumberWindow.ItemId = 0;
    NumberWindow.Refresh();
    ShopWaitFrames = kDealFrames;
}

// ---------------------------------------------------------------- the states' updates

void TZavShopScene::Update() {
    if (!Started) Start();
    switch (ShopState) {
    case ssCommand: UpdateCommand(); break;
    // Buying and selling share UpdateList; the test for a tradable item and the method that opens
    // the quantity window are passed in.
    case ssBuyList: UpdateList(BuyWindow, Affordable, &TZavShopScene::EnterBuyQuantity); break;
    case ssSellList: UpdateList(SellWindow, Sellable, &TZavShopScene::EnterSellQuantity); break;
    case ssBuyQuantity:
    case ssSellQuantity: UpdateQuantity(); break;
    case ssBought:
    case ssSold: UpdateDealt(); break;
    default: break;
    }
}

void TZavShopScene::UpdateCommand() {
    // The cursor moves before the keys are tested, so a decision applies to the row reached in
    // this frame.
    MessageWindow.Update();
    const uint16_t pressed = MultiInput->Pressed;
    if (pressed & ibDecision) {
        Play(System().DecisionSound());
        switch (MessageWindow.ItemIndex) {
        case 0: EnterBuyList(); break;
        case 1: EnterSellList(); break;
        default: Leave(); break;
        }
    } else if (pressed & ibCancel) {
        Play(System().CancelSound());
        Leave();
    }
}

void TZavShopScene::UpdateList(TZavShopListWindow& list, bool (*tradable)(int32_t),
                               void (TZavShopScene::*enterQuantity)()) {
    // Taken before the list moves, so help and counts are redrawn only when the item really
    // changes.
    const int32_t before = list.SelectedItem();
    list.Update();
    const int32_t id = list.SelectedItem();
    if (id != before) ShowItemInfo(id);
    const uint16_t pressed = MultiInput->Pressed;
    if (pressed & ibDecision) {
        // The test for 0 comes first because both tradable tests look the id up in the database.
        if (id != 0 && tradable(id)) {
            Play(System().DecisionSound());
            (this->*enterQuantity)();
        } else {
            Play(System().BuzzerSound());
        }
    } else if (pressed & ibCancel) {
        Play(System().CancelSound());
        // From a shop that both buys and sells, cancel goes back to the commands with the second
        // greeting; the other two types have no command window to return to.
        if (ShopType != 0) Leave();
        else EnterCommand(true);
    }
}

void TZavShopScene::UpdateQuantity() {
    // A direction and a decision in the same frame first change the count and then trade the new
    // one.
    NumberWindow.Update();
    const bool buying = ShopState == ssBuyQuantity;
    const uint16_t pressed = MultiInput->Pressed;
    if (pressed & ibDecision) {
        Play(System().DecisionSound());
        if (buying) Buy();
        else Sell();
    } else if (pressed & ibCancel) {
        Play(System().CancelSound());
        // Cancelling enters the list again instead of just switching the state, which restores its
        // message and item info.
        if (buying) EnterBuyList();
        else EnterSellList();
    }
}

void TZavShopScene::UpdateDealt() {
    // Counts down before testing, so kDealFrames of 30 returns to the list on the 30th update.
    // Input is not read until then.
    ShopWaitFrames = std::max(0, ShopWaitFrames - 1);
    if (ShopWaitFrames > 0) return;
    if (ShopState == ssBought) EnterBuyList();
    else EnterSellList();
}

// ---------------------------------------------------------------- drawing

int TZavShopScene::EquipmentComparison(TZavgPlayerItem& member, int32_t itemId) {
    // Finds the mark by really putting the item on the member, comparing StatTotal with the total
    // from before, and then restoring the slots. The item must have an equipment slot, which
    // DrawPartySprites checks first.
    const TZavItemItem& item = Item(itemId);
    int row = member.IsEquipped(itemId) ? kEquipped : kSame;
    const auto saved = member.EquipmentSlots;
    const int32_t total = member.StatTotal();
    member.SetEquipment(item.EquipSlot(), itemId);
    // An equal total keeps the row chosen above, so a worn item shows kEquipped only when trying
    // it on changes nothing.
    if (member.StatTotal() > total) row = kBetter;
    else if (member.StatTotal() < total) row = kWorse;
    member.EquipmentSlots = saved;
    // The slots were restored first, so the second hand is compared with the same original total.
    // This trial can only improve the mark: from 120, a weapon giving 115 in the first hand and
    // 128 in the second ends as kBetter.
    if (item.IsWeapon() && member.TwoWeapons()) {
        member.SetEquipment(TZavgPlayerItem::kShieldSlot, itemId);
        if (member.StatTotal() > total) row = kBetter;
        member.EquipmentSlots = saved;
    }
    return row;
}

void TZavShopScene::DrawPartySprites(int32_t itemId) {
    TZavCharSetGraphic& charSets = ZavgMap->CharSetGraphic();
    TOrvaneBoard& board = *OrvaneDraw->Board;
    const int32_t frame = System().FrameCounter;
    for (int32_t i = 0; i < Party().MemberCount(); ++i) {
        TZavgPlayerItem& member = *Party().Member(i);
        bool allowed = true;
        if (itemId != 0) {
            const TZavItemItem& item = Item(itemId);
            // A member with two weapons has no use for a shield, even when the item itself allows
            // that member.
            allowed = item.UsableBy(member.Id) != 0 &&
                      !(member.TwoWeapons() && item.ItemType == kShieldType);
        }
        charSets.Grayscale = allowed ? 0 : 1;
        const int position = charSets.IndexOf(member.CharSetName());
        charSets.Translucency = member.CharSetTransparency();
        charSets.SheetAt(position).Tone2.Reset(true);
        // Members who can use the item walk, changing the pose every 12 frames in a cycle of 48;
        // the others stand grey in pose 1.
        charSets.Draw(board, 200 + 32 * i, 68, position, member.CharSetIndex(), 2,
                      allowed ? frame / 12 % 4 : 1, 0);
        // Items without an equipment slot get no mark, and neither do members who cannot use them.
        if (itemId != 0 && allowed && Item(itemId).EquipSlot() >= 0)
            SystemGraphic->DrawEquipIndicator(208 + 32 * i, 60,
                                              EquipmentComparison(member, itemId), frame / 8 % 4);
    }
    // The map's character sheets are shared, so the grey left by the last member must not stay
    // switched on.
    charSets.Grayscale = 0;
}

void TZavShopScene::Draw() {
    if (!Started) return;
    HelpWindow.Draw();
    if (ShopState == ssCommand) {
        GoodsFrame.Draw();
        MessageWindow.Draw();
    } else {
        MessageWindow.Draw();
        if (ShopState == ssBuyList) BuyWindow.Draw();
        else if (ShopState == ssSellList) SellWindow.Draw();
        else NumberWindow.Draw();
        // The sell list is 320 wide and would lie under these three windows, so they are left out
        // in that state.
        if (ShopState != ssSellList) {
            PartyWindow.Draw();
            CountWindow.Draw();
            GoldWindow.Draw();
            const bool selling = ShopState == ssSellQuantity || ShopState == ssSold;
            DrawPartySprites(selling ? ShopSellItem : BuyWindow.SelectedItem());
        }
    }
    TZavgSystem& system = System();
    if (system.FaceVisible())
        OrvaneDraw->Board->Draw(system.FaceSettings.Right ? 256 : 16, 176, system.MessageFaceSheet,
                                system.MessageFaceSheet.BoundsRect());
}
