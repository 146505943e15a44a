#pragma once

// The villagers who talk: the apple seller asks a choice and a number, the
// old woman gives gold and potions once (her page changes with the switch she
// turns), the traveller's inn charges for the night and the bell opens the
// menu. A parallel common event counts the seconds of the game. (The game's
// shop is the house's potion seller, SampleShop.h.)

#include <string>
#include <vector>

#include "SampleMedia.h"
#include "SampleScript.h"
#include "SampleWorldArt.h"
#include "ZD_CmnEvent.h"
#include "ZD_Map.h"
#include "ZD_Switch.h"
#include "ZD_Variable.h"

namespace sample {

namespace talk {

// The command codes of the talk events.
constexpr int32_t kShowChoices = 10140;
constexpr int32_t kInputNumber = 10150;
constexpr int32_t kChoiceCase = 20140;
constexpr int32_t kChoicesEnd = 20141;
constexpr int32_t kSetSwitch = 10210;
constexpr int32_t kSetVariable = 10220;
constexpr int32_t kChangeGold = 10310;
constexpr int32_t kChangeItems = 10320;
constexpr int32_t kStayedCase = 20730;
constexpr int32_t kNotStayedCase = 20731;
constexpr int32_t kInnEnd = 20732;
constexpr int32_t kOpenMenu = 11950;

} // namespace talk

// The switches and variables the talk events use, past those of the world.
constexpr int32_t kGiftSwitch = 4;
constexpr int32_t kApplesVariable = 3;
constexpr int32_t kSecondsVariable = 4;
constexpr int32_t kClockEvent = 3;

// The apple seller's cell: a choice, then a number into the apples variable.
constexpr int32_t kAppleSellerX = 11;
constexpr int32_t kAppleSellerY = 12;

// "Villagers": 0 the apple seller, 1 the old woman, 2 the traveller, 4 the
// menu bell; 3 is blank.
inline TBitmap SampleVillagerCharSet() {
    using namespace art;
    TBitmap b = BlankCharSet();
    FigureBlock(b, 0, {kGold, kApronRed, kWood});
    FigureBlock(b, 1, {kHairGrey, kRobePurple, kRobePurple, true});
    FigureBlock(b, 2, {kHairBrown, kTunicGreen, kTrunk});
    // The bell looks the same in every cell.
    for (int facing = 0; facing < 4; ++facing)
        for (int pattern = 0; pattern < 3; ++pattern) {
            const int x = 24 * pattern, y = 128 + 32 * facing;
            Fill(b, x + 11, y + 12, 2, 3, kOutline);
            for (int j = 0; j < 12; ++j)
                Fill(b, x + 8 - j / 3, y + 15 + j, 8 + 2 * (j / 3), 1, kGold);
            Fill(b, x + 11, y + 27, 2, 2, kTrunk);
        }
    return b;
}

inline void WriteTalkImages(const std::filesystem::path& folder) {
    WriteMediaFile(folder / "CharSet" / "Villagers.png", PngBytes(SampleVillagerCharSet()));
}

// The names of the talk events' switch and variables, and the clock: a
// parallel common event that counts a second every second.
inline void AddTalkRecords() {
    DbSwitch->GetOrCreate(kGiftSwitch).Name = "Got the gift";
    DbVariable->GetOrCreate(kApplesVariable).Name = "Apples";
    DbVariable->GetOrCreate(kSecondsVariable).Name = "Seconds";
    TZavCommonEventItem& clock = DbCommonEvent->GetOrCreate(kClockEvent);
    clock.Name = "Clock";
    clock.Trigger = TZavCommonEventItem::kParallel;
    clock.SetScript(Script({Line(kWait, 0, "", {10}),
                            // Variable 4 += 1.
                            Line(talk::kSetVariable, 0, "", {0, kSecondsVariable, 0, 1, 0, 1})}));
}

// Villagers stand on the party's level: they block its way and talk when it
// faces them.
inline void Villager(TZavEventPageItem& page, int32_t index) {
    page.CharSetName = "Villagers";
    page.CharSetIndex = index;
    page.Priority = 1;
}

// A villager with its first page.
inline TZavEventItem& AddPerson(TZavMap& map, const std::string& name, int32_t x, int32_t y,
                                int32_t index) {
    TZavEventItem& person = AddEvent(map, name, x, y);
    Villager(person.Pages.ById(1), index);
    return person;
}

inline void AddAppleSeller(TZavMap& map) {
    TZavEventPageItem& page =
        AddPerson(map, "Apple seller", kAppleSellerX, kAppleSellerY, 0).Pages.ById(1);
    // Cancel chooses the second answer.
    page.SetScript(Script({
        Line(kShowMessage, 0, "Good day! Do you like apples?"),
        Line(talk::kShowChoices, 0, "", {2}),
        Line(talk::kChoiceCase, 0, "Yes", {0}),
        Line(kShowMessage, 1, "Then take as many as you like."),
        Line(talk::kChoiceCase, 0, "No", {1}),
        Line(kShowMessage, 1, "Take a few all the same."),
        Line(talk::kChoicesEnd, 0, ""),
        Line(kShowMessage, 0, "How many apples?"),
        Line(talk::kInputNumber, 0, "", {2, kApplesVariable}),
        Line(kShowMessage, 0, "\\V[3] apples for \\N[0]!"),
    }));
}

// Her second page, once the gift switch is on, has only thanks.
inline void AddOldWoman(TZavMap& map) {
    TZavEventItem& woman = AddPerson(map, "Old woman", 17, 6, 1);
    woman.Pages.ById(1).SetScript(Script({
        Line(kShowMessage, 0, "\\$Take this for the road."),
        Line(talk::kChangeGold, 0, "", {0, 0, 100}),
        // Two potions (item 3).
        Line(talk::kChangeItems, 0, "", {0, 0, 3, 0, 2}),
        Line(kShowMessage, 0, "\\$100G and two potions. Farewell!"),
        Line(talk::kSetSwitch, 0, "", {0, kGiftSwitch, 0, 0}),
    }));
    TZavEventPageItem& thanked = woman.Pages.GetOrCreate(2);
    thanked.Condition.Flags = TZavEventCondition::kSwitchA;
    thanked.Condition.SwitchA = kGiftSwitch;
    Villager(thanked, 1);
    thanked.Facing = 1;
    thanked.SetScript(Script({Line(kShowMessage, 0, "That was all I had, dear.")}));
}

inline void AddTraveller(TZavMap& map) {
    AddPerson(map, "Traveller's inn", 2, 12, 2).Pages.ById(1).SetScript(Script({
        Line(kInn, 0, "", {1, 30}),
        Line(talk::kStayedCase, 0, ""),
        Line(kShowMessage, 1, "Good morning! Sleep well?"),
        Line(talk::kNotStayedCase, 0, ""),
        Line(kShowMessage, 1, "Another night, then."),
        Line(talk::kInnEnd, 0, ""),
    }));
}

inline void AddMenuBell(TZavMap& map) {
    AddPerson(map, "Menu bell", 16, 12, 4).Pages.ById(1).SetScript(Script({Line(talk::kOpenMenu, 0, "")}));
}

// The talk events on the village's free cells.
inline void AddTalkEvents(TZavMap& village) {
    AddAppleSeller(village);
    AddOldWoman(village);
    AddTraveller(village);
    AddMenuBell(village);
}

} // namespace sample
