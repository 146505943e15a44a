#pragma once

// The house's potion seller and registrar. The seller hands a first customer
// a purse of 50G once (her purse switch turns her second page on), then opens
// a shop of potions and antidotes with the second shop words and thanks the
// party when a deal was made. The registrar writes the first hero's name anew
// and greets the hero by it.

#include "SampleScript.h"
#include "ZD_Map.h"
#include "ZD_Switch.h"

namespace sample {

namespace shop {

// The command codes of the shop's events.
constexpr int32_t kSetSwitch = 10210;
constexpr int32_t kChangeGold = 10310;
constexpr int32_t kShop = 10720;
constexpr int32_t kBoughtCase = 20720;
constexpr int32_t kNotBoughtCase = 20721;
constexpr int32_t kShopEnd = 20722;
constexpr int32_t kNameInput = 10740;

// Item ids of the goods (SampleDataBase.h).
constexpr int32_t kPotionItem = 3;
constexpr int32_t kAntidoteItem = 4;

} // namespace shop

// The seller's switch, past the world's and the talk events'.
constexpr int32_t kPurseSwitch = 5;

// The house's cells the two stand on.
constexpr int32_t kSellerX = 2, kSellerY = 2;
constexpr int32_t kRegistrarX = 7, kRegistrarY = 2;

// The list of switches stays dense, as the editor writes it, whichever
// feature's records come first.
inline void AddShopRecords() {
    for (int32_t id = DbSwitch->Count() + 1; id < kPurseSwitch; ++id) DbSwitch->GetOrCreate(id);
    DbSwitch->GetOrCreate(kPurseSwitch).Name = "Got the purse";
}

// A person of the people's image who stands in the party's way and talks.
inline TZavEventPageItem& Shopkeeper(TZavEventPageItem& page, int32_t index) {
    page.CharSetName = "People";
    page.CharSetIndex = index;
    page.Priority = 1;
    return page;
}

// The shop itself: buy and sell (p0 0), the second shop words (p1 1), the
// goods from p4 on, then the cases of a deal and of none.
inline std::vector<TZavEventScriptLine> PotionShopLines() {
    using namespace shop;
    return {
        Line(kShop, 0, "", {0, 1, 0, 0, kPotionItem, kAntidoteItem}),
        Line(kBoughtCase, 0, ""),
        Line(kShowMessage, 1, "Come back when you run low!"),
        Line(kNotBoughtCase, 0, ""),
        Line(kShowMessage, 1, "Just looking? Fair enough."),
        Line(kShopEnd, 0, ""),
    };
}

inline void AddPotionSeller(TZavMap& house) {
    using namespace shop;
    TZavEventItem& seller = AddEvent(house, "Potion seller", kSellerX, kSellerY);
    std::vector<TZavEventScriptLine> first = {
        Line(kShowMessage, 0, "\\$A first customer! Here, 50G to start with."),
        Line(kChangeGold, 0, "", {0, 0, 50}),
        Line(kSetSwitch, 0, "", {0, kPurseSwitch, 0, 0}),
    };
    for (const auto& line : PotionShopLines()) first.push_back(line);
    Shopkeeper(seller.Pages.ById(1), 1).SetScript(Script(first));

    TZavEventPageItem& again = Shopkeeper(seller.Pages.GetOrCreate(2), 1);
    again.Condition.Flags = TZavEventCondition::kSwitchA;
    again.Condition.SwitchA = kPurseSwitch;
    again.SetScript(Script(PotionShopLines()));
}

// Hero 1's name, starting from the one the hero has (p2 1) on the first page
// of the table (p1 0); the greeting reads it back.
inline void AddRegistrar(TZavMap& house) {
    using namespace shop;
    Shopkeeper(AddEvent(house, "Registrar", kRegistrarX, kRegistrarY).Pages.ById(1), 2)
        .SetScript(Script({Line(kShowMessage, 0, "Your name for the register?"),
                           Line(kNameInput, 0, "", {1, 0, 1}),
                           Line(kShowMessage, 0, "Welcome to the village, \\N[1]!")}));
}

inline void AddShopEvents(TZavMap& house) {
    AddPotionSeller(house);
    AddRegistrar(house);
}

} // namespace sample
