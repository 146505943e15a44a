/*
 * Checks the gold, help, item and skill windows against a small, fixed game state that the fixture
 * builds anew for each test. A test picks the scene, opens a window and then checks either the
 * texts and colours noted on their way to the real drawing, or the finished board against a stored
 * picture. The scene has to be set before the window opens, because placement and greying follow
 * from it. Expected positions depend on the order in which the fixture adds items and skills, so a
 * change there moves indices in several tests.
 */
#include "GameWindows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Canzovo.h"
#include "GR_System.h"
#include "GameContext.h"
#include "GoldenBoard.h"
#include "Headless.h"
#include "OrvaneDraw.h"
#include "SystemSkin.h"
#include "ZD_Item.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Vocabulary.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"

using namespace testing_support;

namespace {

// What a window wrote, with its colour.
struct Written {
    int32_t x, y;
    std::string text;
    int32_t colour;
    friend bool operator==(const Written&, const Written&) = default;
};

// A list window that notes the texts it writes.
template <class Window> class Noting : public Window {
public:
    void DrawText(int32_t x, int32_t y, std::string_view text, int32_t colour,
                  bool immediate) override {
        // Noted first, then passed on, so the window still really draws and its sheets can be
        // compared as well.
        written.push_back({x, y, std::string(text), colour});
        Window::DrawText(x, y, text, colour, immediate);
    }
    std::vector<Written> written;
};

// Takes its extent from the first sheet alone, so the second must be at least as wide and high.
// Rows are compared one at a time through their own pointers, so the sheets need not store them
// contiguously.
bool SameSheets(const TOrvaneSheet& a, const TOrvaneSheet& b) {
    for (int y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(a.RowPointer(y), b.RowPointer(y), static_cast<size_t>(a.GetWidth())))
            return false;
    return true;
}

// The skin drawn by code, a hero with skills and a party with items: potions
// and a sword (not usable), an ether, a hero's seed.
class Lists : public ::testing::Test {
protected:
    Lists() {
        LoadCanzovo(TALMOR_BUILD_DIR);
        // The context has to exist before the database and game state globals below are used.
        context.emplace();
        TZavVocabulary& words = *DbVocabulary;
        words.Currency = "G";
        words.ShortLevel = "L";
        words.ShortHP = "H";
        words.ShortSP = "M";
        words.TermNormal = "Normal";
        for (int32_t id = 1; id <= 3; ++id)
            DbStatus->GetOrCreate(id).Name = "Cond" + std::to_string(id);
        // Replaces the name from the loop, as the line for condition 3 does; only condition 2
        // keeps its numbered name.
        DbStatus->GetOrCreate(1).Name = "Dead";
        DbStatus->GetOrCreate(3).Name = "Poison";
        DbStatus->GetOrCreate(3).Color = 4;
        DbStatus->GetOrCreate(3).ConditionPriority = 50;
        const struct {
            const char* name;
            const char* description;
            uint8_t type;
        } items[] = {{"Potion", "Heals 50 HP of one ally.", 6},
                     {"Sword", "A plain blade.", 1},
                     {"Ether", "Restores SP.", 6},
                     {"Seed", "Raises strength.", 8}};
        for (int32_t i = 0; i < 4; ++i) {
            TZavItemItem& item = DbItem->GetOrCreate(i + 1);
            item.Name = items[i].name;
            item.Description = items[i].description;
            item.ItemType = items[i].type;
        }
        // Makes the ether grey in battle although its type is the potion's.
        DbItem->GetOrCreate(3).MenuOnly = 1;
        const struct {
            const char* name;
            int32_t cost;
            uint8_t scope;
        } skills[] = {{"Heal", 5, 3}, {"Fire", 4, 0}, {"Cure All", 12, 4}, {"Shield", 3, 2}};
        for (int32_t i = 0; i < 4; ++i) {
            TZavSkillItem& skill = DbSkill->GetOrCreate(i + 1);
            skill.Name = skills[i].name;
            skill.SPCost = skills[i].cost;
            skill.Scope = skills[i].scope;
            skill.AffectsHP = 1;
            skill.Description = std::string(skills[i].name) + " skill.";
        }
        DbPlayer->GetOrCreate(1).Name = "Alex";
        ZavgPlayer->Reset();
        hero = &ZavgPlayer->ById(1);
        for (int32_t id : {1, 2, 3, 4})
            hero->LearnSkill(id);
        // Lies between the costs of 5 and 12, so Cure All is too dear at full price but affordable
        // at half, 6.
        hero->SP = 10;
        party = ZavgPartyInfo;
        party->AddMember(1);
        party->AddItems(1, 12);
        party->AddItems(2, 1);
        party->AddItems(3, 3);
        party->AddItems(4, 1);
        party->Gold = 1234;
        PaintSkin(SystemGraphic->Sheet);
        draw->Board = std::make_unique<TOrvaneBoard>();
        draw->Board->SetSize(320, 240);
        // Gives the stored pictures a known backdrop wherever no window covers the board.
        Board().FillRect({0, 0, 320, 240}, SystemGraphic->BackgroundColor());
    }
    ~Lists() override {
        // Members are destroyed only after this body ends, so without the explicit reset the
        // context would outlive the unloading below.
        context.reset();
        UnloadCanzovo();
    }

    TOrvaneBoard& Board() { return *draw->Board; }
    void SetScene(uint8_t scene) { ZavgSystem->SceneRequest = scene; }

    HeadlessSession session;
    std::optional<TZavGameContext> context;
    TZavgPlayerItem* hero = nullptr;
    TZavgPartyInfo* party = nullptr;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, nullptr};
};

// ---------------------------------------------------------------- gold and help

TEST_F(Lists, TheGoldShowsRightAlignedBeforeTheCurrencyOnceTheWindowIsOpen) {
    Noting<TZavGoldWindow> gold;
    DbVocabulary->Currency = "Gold";
    gold.SetupAndRefresh(0, 208, 88, 32, true);
    EXPECT_TRUE(gold.written.empty());
    for (int i = 0; i < 6; ++i)
        gold.Update();
    // Six updates are still part of the opening; the figures are drawn by the seventh.
    EXPECT_TRUE(gold.written.empty());
    EXPECT_TRUE(SameSheets(gold.ComposedSheet, gold.BackgroundSheet));
    gold.Update(); // open now
    // The amount is padded to six characters. At six pixels each it runs from x 20 to 56, where
    // the currency starts; "Gold" then ends at 80, eight pixels short of the window's width.
    EXPECT_EQ(gold.written, (std::vector<Written>{{88 - 24 - 44, 8, "  1234", 0},
                                                  {88 - 24 - 8, 8, "Gold", 1}}));
    EXPECT_FALSE(SameSheets(gold.ComposedSheet, gold.BackgroundSheet));
    gold.Update(); // no change, no refresh
    EXPECT_EQ(gold.written.size(), 2u);
}

TEST_F(Lists, HelpSpacesAreNarrowAndTheSameTextDrawsNothingAgain) {
    Noting<TZavHelpWindow> help;
    help.Setup(0, 0, 320, 32, false);
    help.SetText("Heals 50 HP");
    // The literal is split because a hexadecimal escape takes in every hex digit after it:
    // unsplit, the 5 and 0 would join the \x01.
    EXPECT_EQ(help.HelpText, "Heals\x01"
                             "50\x01HP");
    // The trail byte of a double-byte character is never taken for a space.
    help.SetText("\x81\x20 a");
    EXPECT_EQ(help.HelpText, "\x81\x20\x01"
                             "a");
    // Counted after the first drawing, so any write by the repeated call would show up.
    const size_t writes = help.written.size();
    help.SetText("\x81\x20 a");
    EXPECT_EQ(help.written.size(), writes);
    help.SetText({});
    EXPECT_EQ(help.HelpText, "");
    help.SetText("Gone");
    help.Hide();
    EXPECT_EQ(help.HelpText, "");
    EXPECT_FALSE(help.IsShown());
}

// ---------------------------------------------------------------- the item list

TEST_F(Lists, InBattleTheItemsThePartyCannotUseNowAreGreyButSelectable) {
    SetScene(snBattle);
    Noting<TZavItemWindow> items;
    items.Open(0);
    EXPECT_EQ(items.WindowY, 160);
    EXPECT_EQ(items.WindowHeight, 80);
    EXPECT_EQ(items.ItemCount, 4);
    EXPECT_EQ(items.ColumnWidth, 160);
    // Each item makes two writes, name then count, with the count 120 pixels to the right of its
    // name. Items fill two columns of 160 pixels, in rows 16 apart. Colour 0 marks a usable item,
    // 3 a grey one.
    EXPECT_EQ(items.written,
              (std::vector<Written>{{8, 8, "Potion", 0},
                                    {128, 8, ": 12", 0},
                                    {168, 8, "Sword", 3},
                                    {288, 8, ":  1", 3},
                                    {8, 24, "Ether", 3}, // for the menu only
                                    {128, 24, ":  3", 3},
                                    {168, 24, "Seed", 3},
                                    {288, 24, ":  1", 3}}));
    EXPECT_EQ(items.HelpWindow.HelpText, "Heals\x01"
                                         "50\x01HP\x01of\x01one\x01"
                                         "ally.");
    // Indices start at 0 and item ids at 1, so index 2 is item 3, the ether. It can be selected
    // although it is grey.
    items.SetIndex(2);
    EXPECT_EQ(items.SelectedItem(), 3);
    items.Update();
    EXPECT_EQ(items.HelpWindow.HelpText, "Restores\x01SP.");
    items.Hide();
    EXPECT_FALSE(items.HelpWindow.IsShown());
}

TEST_F(Lists, AHerosItemListAsksTheHero) {
    SetScene(snMenu);
    DbItem->GetOrCreate(4).HeroTable.Count = 1;
    // The table's single entry belongs to hero 1, and its zero shuts that hero out.
    DbItem->GetOrCreate(4).HeroTable.Bytes = {0}; // not Alex's seed
    Noting<TZavItemWindow> items;
    items.Open(1);
    // Write 6 is the name of the fourth item, as each of the three before it made two writes.
    EXPECT_EQ(items.written[6], (Written{168, 24, "Seed", 3}));
    // Without this, index 6 would still find the entry from the first opening.
    items.written.clear();
    // Opened for 0 instead of a hero, the list ignores the hero table and the seed is usable.
    items.Open(0);
    EXPECT_EQ(items.written[6], (Written{168, 24, "Seed", 0}));
}

TEST_F(Lists, AnEmptyInventoryListsNothingAndHasNoHelp) {
    SetScene(snMenu);
    // 99 is more than the party holds of any item, so each removal empties its entry.
    for (int32_t id : {1, 2, 3, 4})
        party->RemoveItems(id, 99);
    Noting<TZavItemWindow> items;
    items.Open(0);
    EXPECT_EQ(items.ItemCount, 0);
    EXPECT_TRUE(items.written.empty());
    // 0 stands for no item, as the ids used here start at 1.
    EXPECT_EQ(items.SelectedItem(), 0);
    EXPECT_EQ(items.HelpWindow.HelpText, "");
}

TEST_F(Lists, TheItemListOfTheMenu) {
    SetScene(snMenu);
    TZavItemWindow items;
    items.Open(0);
    items.SetIndex(1);
    for (int i = 0; i < 2; ++i)
        items.Update();
    items.Draw();
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "menu_items"));
}

// ---------------------------------------------------------------- the skill list

TEST_F(Lists, SkillCostsAreHalvedRoundingUpAndGreyWhereTheyCannotBeUsed) {
    SetScene(snBattle);
    Noting<TZavSkillWindow> skills;
    skills.Open(1);
    EXPECT_EQ(skills.WindowY, 160);
    EXPECT_FALSE(skills.StatusWindow.IsShown());
    // Costs are the odd writes: 1 belongs to Heal, the first skill, and 5 to Cure All, the third.
    EXPECT_EQ(skills.written[1], (Written{128, 8, "-  5", 0}));
    EXPECT_EQ(skills.written[5], (Written{128, 24, "- 12", 3})); // 10 SP is too few

    DbItem->GetOrCreate(5).ItemType = 5;
    DbItem->GetOrCreate(5).HalfSPCost = 1;
    // The slot holds an item id, here that of the cost-halving item set up just above.
    hero->EquipmentSlots[4] = 5;
    skills.written.clear();
    skills.Open(1);
    // Half of 5 is 2.5, rounded up to 3. Cure All falls from 12 to 6, within the hero's 10 SP, and
    // so is no longer grey.
    EXPECT_EQ(skills.written[1], (Written{128, 8, "-  3", 0}));
    EXPECT_EQ(skills.written[5], (Written{128, 24, "-  6", 0}));
}

TEST_F(Lists, SelectingASkillPutsTheCursorOnItWhereTheHeroKnowsIt) {
    SetScene(snBattle);
    TZavSkillWindow skills;
    skills.Open(1);
    skills.SelectSkill(3);
    EXPECT_EQ(skills.ItemIndex, 2);
    EXPECT_EQ(skills.SelectedSkill(), 3);
    // The hero has not learnt skill 9, so the cursor stays where it was.
    skills.SelectSkill(9);
    EXPECT_EQ(skills.ItemIndex, 2);
    skills.Update();
    EXPECT_EQ(skills.HelpWindow.HelpText, "Cure\x01" "All\x01skill.");
}

TEST_F(Lists, TheSkillListOfTheMenuWithTheHerosStatus) {
    SetScene(snMenu);
    // Condition and HP are set before the window opens, so the picture is taken with both in
    // place. Condition 3 is the fixture's Poison, with its own colour and priority.
    hero->AddCondition(3);
    hero->HP = 3;
    TZavSkillWindow skills;
    skills.Open(1);
    for (int i = 0; i < 2; ++i)
        skills.Update();
    skills.Draw();
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "menu_skills"));
}

} // namespace
