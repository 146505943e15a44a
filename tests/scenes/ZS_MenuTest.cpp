/*
 * Drives the menu scene by key presses against a small fixed database and checks its state, the
 * sounds played and the game data it changes. The fixture fills the database first, then resets
 * the heroes and forms the party; a test may adjust that data, calls Open() to run the first
 * update, and from then on each Press() is one update of the scene. Sounds() hands over what was
 * played since its last call, so calls to it mark off the stretch a check covers. Two tests also
 * compare the drawn board with stored pictures.
 */
#include "ZS_Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bitmap.h"
#include "GameScenes.h"
#include "GoldenBoard.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "OrvanePng.h"
#include "RuntimeData.h"
#include "SceneFixture.h"
#include "TestSupport.h"
#include "ZD_Animation.h"
#include "ZD_Item.h"
#include "DataBaseObj.h"
#include "ZD_ChipSet.h"
#include "ZGD_Map.h"
#include "ZD_Map.h"
#include "ZD_MapTree.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_System.h"
#include "ZD_Vocabulary.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_System.h"
#include "ZGD_Teleport.h"

using namespace testing_support;

namespace {

// A face set of 4 by 2 faces, each a disc in its own colour on a light ground.
std::string FaceSet() {
    TBitmap b;
    b.SetSize(192, 96, 8);
    b.Palette.assign(10, {});
    b.Palette[1] = {230, 230, 210, 0};
    for (int face = 0; face < 8; ++face)
        b.Palette[2 + face] = {static_cast<uint8_t>(30 * face), 120, 200, 0};
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 192; ++x) {
            // Offsets from the centre of the 48 by 48 face. For x 100, y 60 they are 4 and -12,
            // and 16 + 144 is below 324, so the pixel is in the disc of column 2, row 1 and gets
            // index 2 + 2 + 4 = 8, the colour of face 6.
            const int dx = x % 48 - 24, dy = y % 48 - 24;
            b.Pixels[y * 192 + x] =
                static_cast<uint8_t>(dx * dx + dy * dy < 18 * 18 ? 2 + x / 48 + y / 48 * 4 : 1);
        }
    std::string png;
    WritePng(b, png);
    return png;
}

// The database of every menu test, by id.
enum : int32_t {
    // items
    kPotion = 1, // one hero, 20 HP
    kElixir,     // the whole party, all HP
    kPhoenix,    // the dead only: revives with half HP
    kBook,       // teaches Bless
    kSeed,       // no gains at all
    kSword,      // attack +10
    kAxe,        // two-handed, attack +20
    kShield,     // defense +5
    kStaff,      // uses Heal
    kLever,      // turns switch 7 on
    // skills
    kHeal = 1, // one hero, 30 HP, 5 SP
    kRevive,   // cures death without healing
    kBless,    // the user
    kEscape,
    kGate, // teleport
    kAlarm, // turns switch 8 on
};

// The headless back end with the sound library, a game folder with faces and
// the interface sounds, two heroes in the party (Alex, level 3, and Bea), the
// items and skills above, two teleport places, the system state with the skin
// drawn by code, and a screen that presents (the menu fades).
class Menu : public SceneFixture {
protected:
    Menu() {
        game.Write("FaceSet/Faces.png", FaceSet());
        for (const char* sound : {"Use", "Warp", "Chime"})
            game.Write(std::string("Sound/") + sound + ".wav", "");
        SetUpDataBase();
        // The heroes are reset only once their database rows exist, and the pointers are taken
        // after that, so alex and bea refer to the reset heroes.
        ZavgPlayer->Reset();
        alex = &ZavgPlayer->ById(1);
        bea = &ZavgPlayer->ById(2);
        party = ZavgPartyInfo;
        party->AddMember(1);
        party->AddMember(2);
        // The new game's party took its faces before the database had any.
        for (int32_t i = 0; i < 2; ++i)
            party->RebuildFaceSheet(i);
        party->Gold = 250;
        system->SceneRequest = snMenu;
        draw->Board->Brightness = 0; // as the field leaves it
    }
    void SetUpDataBase() {
        DbSystem->ItemUseSound.FileName = "Use";
        TZavVocabulary& w = *DbVocabulary;
        w.CmdItem = "Items";
        w.CmdSkill = "Skills";
        w.CmdEquipment = "Equip";
        w.CmdSave = "Save";
        w.CmdEndGame = "Quit";
        w.ShortLevel = "L";
        w.ShortExp = "E";
        w.ShortHP = "H";
        w.ShortSP = "M";
        w.TermNormal = "Normal";
        w.Currency = "G";
        w.ItemPossessed = "Owned";
        w.TermSPCost = "Cost";
        w.EndGamePrompt = "End the game?";
        w.TermYes = "Yes";
        w.TermNo = "No";
        w.TermAttack = "Attack";
        w.TermDefense = "Guard";
        w.TermSpirit = "Mind";
        w.TermAgility = "Speed";
        w.TermWeapon = "Weapon";
        w.TermShield = "Shield";
        w.TermArmor = "Armour";
        w.TermHelmet = "Helmet";
        w.TermAccessory = "Other";

        // Plain names for four conditions; the first three are renamed below, so only the fourth
        // keeps its "Cond4".
        for (int32_t id = 1; id <= 4; ++id)
            DbStatus->GetOrCreate(id).Name = "Cond" + std::to_string(id);
        TZavStatusItem& dead = DbStatus->GetOrCreate(1);
        dead.Name = "Dead";
        dead.Persistent = 1;
        dead.Color = 5;
        TZavStatusItem& poison = DbStatus->GetOrCreate(2);
        poison.Name = "Poison";
        poison.Persistent = 1;
        poison.Color = 4;
        poison.ConditionPriority = 40;
        TZavStatusItem& sleep = DbStatus->GetOrCreate(3);
        sleep.Name = "Sleep";
        sleep.Restriction = 1; // cannot act

        TZavPlayerItem& a = DbPlayer->GetOrCreate(1);
        a.Name = "Alex";
        a.Title = "Knight";
        a.FaceName = "Faces";
        a.InitialLevel = 3;
        TZavPlayerItem& b = DbPlayer->GetOrCreate(2);
        b.Name = "Bea";
        b.Title = "Healer";
        b.FaceName = "Faces";
        b.FaceIndex = 5;

        // The order must follow the item ids above, because row i becomes id i + 1: "Sword" at
        // index 5 becomes id 6, which is kSword. A new item needs its id, its row here and a
        // higher loop bound together.
        const struct {
            const char* name;
            uint8_t type;
        } items[] = {{"Potion", 6}, {"Elixir", 6}, {"Phoenix", 6}, {"Book", 7}, {"Seed", 8},
                     {"Sword", 1},  {"Axe", 1},    {"Shield", 2},  {"Staff", 9}, {"Lever", 10}};
        for (int32_t i = 0; i < 10; ++i) {
            TZavItemItem& item = DbItem->GetOrCreate(i + 1);
            item.Name = items[i].name;
            item.Description = std::string(items[i].name) + " of the test.";
            item.ItemType = items[i].type;
            item.Uses = 1;
        }
        Item(kPotion).HPPoints = 20;
        Item(kElixir).TargetAll = 1;
        Item(kElixir).HPPercent = 100;
        Item(kPhoenix).OnlyOnDead = 1;
        Item(kPhoenix).HPPercent = 50;
        // One flag, set, which stands for condition 1, the dead.
        Item(kPhoenix).ConditionFlags.Count = 1;
        Item(kPhoenix).ConditionFlags.Bytes = {1};
        Item(kBook).SkillId = kBless;
        Item(kSeed).AttackGain = 0;
        Item(kSword).AttackBonus = 10;
        Item(kAxe).AttackBonus = 20;
        Item(kAxe).TwoHanded = 1;
        Item(kShield).DefenseBonus = 5;
        Item(kStaff).SkillId = kHeal;
        Item(kStaff).Uses = 0; // never used up
        Item(kLever).SwitchId = 7;
        Item(kLever).SwitchOnField = 1;

        // Row i becomes skill id i + 1, counted apart from the items, so kHeal and kPotion are
        // both 1. Scope 3 lets the player pick a hero, scope 2 is the user alone; the last column
        // is the SP cost that the tests subtract.
        const struct {
            const char* name;
            uint8_t type;
            uint8_t scope;
            int32_t cost;
        } skills[] = {{"Heal", 0, 3, 5},   {"Revive", 0, 3, 2}, {"Bless", 0, 2, 1},
                      {"Escape", 2, 2, 4}, {"Gate", 1, 2, 3},   {"Alarm", 3, 2, 2}};
        for (int32_t i = 0; i < 6; ++i) {
            TZavSkillItem& skill = DbSkill->GetOrCreate(i + 1);
            skill.Name = skills[i].name;
            skill.SkillType = skills[i].type;
            skill.Scope = skills[i].scope;
            skill.SPCost = skills[i].cost;
            // Without a spirit share or variance the base effect is the exact gain, so the tests
            // can expect fixed HP, such as 1 + 30 = 31 after Heal.
            skill.SpiritWeight = 0;
            skill.Variance = 0;
            // All the skills share the one animation set up below. Healing is heard through that
            // animation's timings, while an escape or teleport plays the skill's own "Warp".
            skill.BattleAnimation = 1;
            skill.Sound.FileName = "Warp";
        }
        Skill(kHeal).BaseEffect = 30;
        Skill(kHeal).AffectsHP = 1;
        // AffectsHP stays off here, which makes the revive read this 50 as a percentage of the
        // maximum HP instead of as points.
        Skill(kRevive).BaseEffect = 50;
        Skill(kRevive).ConditionFlags.Count = 1;
        Skill(kRevive).ConditionFlags.Bytes = {1};
        Skill(kBless).BaseEffect = 10;
        Skill(kBless).AffectsHP = 1;
        Skill(kAlarm).SwitchId = 8;
        Skill(kAlarm).UsableOnField = 1;
        TZavAnimationItem& animation = DbAnimation->GetOrCreate(1);
        // The first timing holds the name for no sound, so a search that stopped at the first
        // timing would miss "Chime" in the second.
        animation.Timings.GetOrCreate(1).Sound.FileName = "(OFF)";
        animation.Timings.GetOrCreate(2).Sound.FileName = "Chime";

        MapTree->GetOrCreate(1).Name = "Village";
        MapTree->GetOrCreate(2).Name = "Harbour";
        MapTree->GetOrCreate(3).Name = "Tower";
        // Two targets make two rows in the teleport list, shown under the map names given above.
        // The escape target is kept apart from them and leads to map 1.
        ZavgTeleport->SetTarget(2, 3, 4, false, 0);
        ZavgTeleport->SetTarget(3, 5, 6, false, 0);
        ZavgTeleport->EscapeTarget().MapId = 1;
    }

    // The field fades in behind a journey: its map has a chipset without a
    // picture, and the maps journeys lead to hold that chipset alone.
    void EmptyField() {
        TZavDataBase::ResetTable(*DbChipSet, 1);
        ZavgMap->SetChipSet(1);
        // Map 1 is where the escape leads, maps 2 and 3 are the teleport places; each journey
        // loads one of these files from the temporary game folder.
        for (const char* file : {"Map0001.qor", "Map0002.qor", "Map0003.qor"}) {
            TZavMap map(1);
            map.Reset();
            map.ChipSetId = 1;
            map.SaveToFile((game.Path() / file).string());
        }
    }
    static TZavItemItem& Item(int32_t id) { return DbItem->GetOrCreate(id); }
    static TZavSkillItem& Skill(int32_t id) { return DbSkill->GetOrCreate(id); }

    // The first update: the scene sets up and fades in.
    void Open() {
        // The sounds of the opening are fetched and dropped after this update, so a test's first
        // list starts with its own key presses.
        Scene().Update();
        Sounds();
    }
    // One update with these buttons newly pressed, repeated and held.
    void Press(uint16_t buttons) { SceneFixture::Press(Scene(), buttons); }
    void Presses(std::initializer_list<uint16_t> keys) {
        for (const uint16_t key : keys)
            Press(key);
    }
    // Down this many times, then the decision.
    void Choose(int downs) {
        // The steps count from where the cursor stands, not from the top. On a freshly opened main
        // menu 0 is Items, 1 Skills, 2 Equip, 3 Save and 4 the end of the game.
        for (int i = 0; i < downs; ++i)
            Press(ibDown);
        Press(ibDecision);
    }
    TOrvaneBoard& Board() { return *draw->Board; }
    static TZavMenuScene& Scene() { return *ZavMenuScene; }
    void Paint() {
        Scene().Draw();
    }
    // Items, then the item at this place of the inventory (two columns).
    void OpenItem(int32_t place) {
        // The list runs left to right, then down: place 3 takes 3 % 2 = 1 step right and 3 / 2 = 1
        // step down.
        Choose(0);
        for (int i = 0; i < place % 2; ++i)
            Press(ibRight);
        for (int i = 0; i < place / 2; ++i)
            Press(ibDown);
        Press(ibDecision);
    }

    TZavgPlayerItem* alex = nullptr;
    TZavgPlayerItem* bea = nullptr;
    TZavgPartyInfo* party = nullptr;
};

// ---------------------------------------------------------------- the main menu

TEST_F(Menu, TheMainMenuShowsThePartysStatusWithConditions) {
    // A condition, low HP and low SP, together with saving forbidden, put the special cases of the
    // main menu into one picture.
    bea->AddCondition(2);
    bea->HP = 5;
    alex->SP = 3;
    system->AllowSave = 0;
    Open();
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msMain);
    EXPECT_TRUE(Scene().CommandWindow.CursorActive);
    for (int i = 0; i < 12; ++i)
        Scene().Update(); // the cursor's second picture
    Paint();
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "menu_main"));
}

TEST_F(Menu, SaveIsRefusedWhereTheGameForbidsItAndElseOpensTheSaveScene) {
    system->AllowSave = 0;
    Open();
    Choose(3);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Cursor", "Cursor", "Cursor", "Buzzer"}));
    EXPECT_EQ(system->SceneRequest, snMenu);

    // The permission changes while the menu is open, and the next decision on the same row already
    // follows it.
    system->AllowSave = 1;
    Press(ibDecision);
    EXPECT_EQ(system->SceneRequest, snSaveFile);
    EXPECT_EQ(ZavSaveFileScene->SaveMode, TZavSaveFileScene::kSave);
    EXPECT_EQ(ZavSaveFileScene->FromMenu, 1);
    // A scene that is not started sets itself up again on its next update; that is what lets
    // Open() work a second time below.
    EXPECT_FALSE(Scene().Started);

    // Back from the save scene: the cursor stands on Save again.
    system->SceneRequest = snMenu;
    Open();
    EXPECT_EQ(Scene().CommandWindow.ItemIndex, TZavMenuScene::cmSave);
    // The mark that the save scene was entered from the menu is used up on the way back, so it
    // cannot affect a later visit.
    EXPECT_EQ(ZavSaveFileScene->FromMenu, 0);
}

TEST_F(Menu, CancelGoesBackToTheField) {
    Open();
    Press(ibCancel);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Cancel"}));
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_FALSE(Scene().Started);
    EXPECT_FALSE(Scene().CommandWindow.IsShown());
}

TEST_F(Menu, EndingTheGameAsksFirstAndNoComesBackToTheMainMenu) {
    Open();
    Choose(4);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msEndConfirmation);
    // The window fits its longest choice, "Yes": three letters of 6 pixels plus 16 for the frame.
    // The prompt below has 13 letters, so it is 94 wide and starts at 160 - 47 = 113, centred on a
    // screen 320 wide.
    EXPECT_EQ(Scene().EndWindow.WindowWidth, 3 * 6 + 16);
    EXPECT_EQ(Scene().EndWindow.PromptWindow.WindowX, 160 - (13 * 6 + 16) / 2);
    // One step down from Yes is No.
    Choose(1);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msMain);
    EXPECT_EQ(Scene().CommandWindow.ItemIndex, TZavMenuScene::cmEndGame);
    EXPECT_FALSE(Scene().EndWindow.IsShown());
    // Cancel at the question has to do the same as No.
    Press(ibDecision);
    Press(ibCancel);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msMain);
    Sounds();
    Press(ibDecision);
    // The cursor is on Yes again when the question reopens, so the second decision ends the game.
    // The reset exception leaves through the scene's update, which must have marked the scene as
    // not started before that.
    EXPECT_THROW(Press(ibDecision), EOrvaneDrawReset);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Decision", "Decision"}));
    EXPECT_FALSE(Scene().Started);
}

TEST_F(Menu, AHeroWhoCannotActChoosesNoSkills) {
    alex->AddCondition(3);
    Open();
    Choose(1);
    EXPECT_TRUE(Scene().StatusWindow.CursorActive);
    Press(ibDecision); // Alex sleeps
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msMain);
    // Cancel goes back one level only, from the heroes to the commands; the menu itself stays
    // open.
    Press(ibCancel);
    EXPECT_TRUE(Scene().CommandWindow.CursorActive);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Cursor", "Decision", "Buzzer", "Cancel"}));
    EXPECT_EQ(system->SceneRequest, snMenu);
}

TEST_F(Menu, AnEmptyPartyOffersNobodyToPick) {
    // The party is emptied before the scene sets up. The command is still accepted with
    // "Decision", and only the pick among no heroes buzzes.
    party->RemoveMember(1);
    party->RemoveMember(2);
    Open();
    Choose(2);
    Press(ibDecision);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msMain);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Cursor", "Cursor", "Decision", "Buzzer"}));
}

// ---------------------------------------------------------------- items

TEST_F(Menu, APotionHealsAHurtHeroAndIsUsedUp) {
    party->AddItems(kPotion, 2);
    bea->HP = 10;
    Open();
    OpenItem(0);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msItemTarget);
    EXPECT_EQ(Scene().TargetWindow.ItemCount, 2);
    Sounds();
    // A use without effect must not cost the item, so both potions are still there afterwards.
    Press(ibDecision); // Alex is at full HP
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Buzzer"}));
    EXPECT_EQ(party->ItemQuantity(kPotion), 2);
    Press(ibDown);
    Press(ibDecision);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Cursor", "Use"}));
    EXPECT_EQ(bea->HP, 30);
    EXPECT_EQ(party->ItemQuantity(kPotion), 1);
    // Hurt again, so that the second potion has something to heal and is used up as well.
    bea->HP = 10;
    Press(ibDecision);
    // Bea is at 30 HP, below her maximum, as Heal brings her to 40 in another test; the buzz
    // therefore comes from the empty stock and not from full health.
    Press(ibDecision); // none left
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Use", "Buzzer"}));

    Press(ibCancel); // back to the emptied list
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msItemList);
    EXPECT_EQ(Scene().ItemWindow.ItemCount, 0);
    // Deciding on an empty list must buzz instead of reading an item that does not exist.
    Press(ibDecision);
    Press(ibCancel);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msMain);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Cancel", "Buzzer", "Cancel"}));
}

TEST_F(Menu, MedicineForThePartyIsUsedOnceAndTheDeadAreRevivedOnlyByItsKind) {
    party->AddItems(kElixir, 1);
    party->AddItems(kPhoenix, 1);
    alex->HP = 1;
    bea->AddCondition(1);
    Open();
    OpenItem(0);
    // Medicine for everybody leaves no choice between heroes, so the window has a single row and
    // one decision treats the whole party.
    EXPECT_EQ(Scene().TargetWindow.ItemCount, 1); // one cursor over all
    Press(ibDecision);
    EXPECT_EQ(alex->HP, alex->MaxHP());
    EXPECT_EQ(bea->HP, 0); // the dead gain nothing
    EXPECT_EQ(party->ItemQuantity(kElixir), 0);

    // The list is rebuilt on the way back, so the used up elixir is gone and the cursor's place
    // now holds the phoenix.
    Press(ibCancel);
    Press(ibDecision); // the phoenix, now first
    Press(ibDecision); // on Alex, alive: nothing
    EXPECT_EQ(party->ItemQuantity(kPhoenix), 1);
    Press(ibDown);
    Press(ibDecision);
    EXPECT_EQ(bea->GetConditionTurns(1), 0);
    // The same integer arithmetic as the scene, multiplying before dividing, so an odd maximum
    // rounds down on both sides.
    EXPECT_EQ(bea->HP, bea->MaxHP() * 50 / 100);
    EXPECT_EQ(party->ItemQuantity(kPhoenix), 0);
}

TEST_F(Menu, BooksAndSeedsNeedALivingHeroAndABookAHeroWhoLacksItsSkill) {
    party->AddItems(kBook, 1);
    party->AddItems(kSeed, 2);
    // Gives each hero a different reason to be refused: Alex already has the skill of the book,
    // and Bea is dead.
    alex->LearnSkill(kBless);
    bea->AddCondition(1);
    Open();
    OpenItem(0);
    Sounds();
    Press(ibDecision); // Alex knows it
    Press(ibDown);
    Press(ibDecision); // Bea is dead
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Buzzer", "Cursor", "Buzzer"}));
    EXPECT_EQ(party->ItemQuantity(kBook), 1);

    // The cursor is still on the book in the list, so one step right reaches the seed.
    Press(ibCancel);
    Press(ibRight);
    Press(ibDecision); // the seed
    Press(ibDecision); // on Alex: used, though it gives nothing
    EXPECT_EQ(party->ItemQuantity(kSeed), 1);
    Press(ibDown);
    Press(ibDecision);
    EXPECT_EQ(party->ItemQuantity(kSeed), 1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Cancel", "Cursor", "Decision", "Use", "Cursor",
                                                  "Buzzer"}));
}

TEST_F(Menu, ASkillItemIsUsedByTheHighestLevelMemberWhoMayAndPaysNoSP) {
    // Neither hero has learned Heal, so the skill comes from the staff alone.
    party->AddItems(kStaff, 1);
    bea->HP = 1;
    // Kept from before the use, to show that a skill cast through an item takes nothing from its
    // user.
    const int32_t sp = alex->SP;
    Open();
    OpenItem(0);
    EXPECT_EQ(Scene().MenuUsedSkill, kHeal);
    Press(ibDown);
    Press(ibDecision);
    EXPECT_EQ(bea->HP, 31);
    EXPECT_EQ(alex->SP, sp);
    EXPECT_EQ(party->ItemQuantity(kStaff), 1); // a staff of no uses stays
    EXPECT_EQ(Sounds().back(), "Chime"); // the first timing's sound that is not off
}

TEST_F(Menu, ASwitchItemTurnsItsSwitchOnAndLeaves) {
    // A switch item has no target to choose: the decision in the list turns the switch on, uses
    // the item up and asks for the field, all in that one update.
    party->AddItems(kLever, 1);
    Open();
    OpenItem(0);
    EXPECT_TRUE(system->GetSwitch(7));
    EXPECT_EQ(party->ItemQuantity(kLever), 0);
    EXPECT_EQ(system->SceneRequest, snField);
}

TEST_F(Menu, ASkillItemWithASwitchSkillNeedsNobodyWhoCanAct) {
    // The staff now carries the switch skill and has one use, so it must be gone afterwards. With
    // both heroes asleep nobody could act, which must not stop a skill that only turns a switch.
    Item(kStaff).SkillId = kAlarm;
    Item(kStaff).Uses = 1;
    party->AddItems(kStaff, 1);
    alex->AddCondition(3);
    bea->AddCondition(3);
    Open();
    OpenItem(0);
    EXPECT_TRUE(system->GetSwitch(8));
    EXPECT_EQ(party->ItemQuantity(kStaff), 0);
    EXPECT_EQ(system->SceneRequest, snField);
}

TEST_F(Menu, AnItemThatCannotBeUsedHereBuzzes) {
    party->AddItems(kSword, 1);
    Open();
    OpenItem(0);
    // The first sound is the Items command being opened; the sword itself only buzzes and the list
    // stays.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Decision", "Buzzer"}));
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msItemList);
}

// ---------------------------------------------------------------- skills

TEST_F(Menu, AHealingSkillCostsItsSPHalvedWithArmourAndNothingWhenItHelpsNobody) {
    for (const int32_t skill : {kHeal, kBless})
        alex->LearnSkill(skill);
    // Half of Heal's 5 SP rounds up to 3, so one use takes Alex from 20 to 17. Slot 1 is the
    // shield's, and the shield is put there directly without going through the party's items.
    Item(kShield).HalfSPCost = 1;
    alex->EquipmentSlots[1] = kShield;
    alex->SP = 20;
    bea->HP = 10;
    Open();
    Choose(1);
    Press(ibDecision); // Alex
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msSkillList);
    Press(ibDecision); // Heal
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msSkillTarget);
    // Heal has nothing to give here, so the SP must stay at 20.
    Press(ibDecision); // on Alex, at full HP
    EXPECT_EQ(alex->SP, 20);
    Press(ibDown);
    Press(ibDecision);
    EXPECT_EQ(bea->HP, 40);
    EXPECT_EQ(alex->SP, 17);

    // Back to the skill list at the skill used, then the self-scope skill.
    Press(ibCancel);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msSkillList);
    EXPECT_EQ(Scene().SkillWindow.ItemIndex, 0);
    // Skills lie in two columns like the items, so Bless is one step to the right of Heal.
    Press(ibRight);
    Press(ibDecision);
    EXPECT_EQ(Scene().TargetWindow.ItemCount, 1);
    EXPECT_EQ(Scene().TargetWindow.ContentTop, 8); // the row of Alex
    // Lowered only after the target window is open: the effect works on the hero's HP at the time
    // of the decision, giving 1 + 10 = 11.
    alex->HP = 1;
    Press(ibDecision);
    EXPECT_EQ(alex->HP, 11);
    EXPECT_EQ(bea->HP, 40);
}

TEST_F(Menu, ASkillTheHeroCanNoLongerPayForBuzzes) {
    alex->LearnSkill(kHeal);
    // Exactly the cost of one Heal, so the first use succeeds and brings the SP to 0, and the
    // second has to fail.
    alex->SP = 5;
    bea->HP = 1;
    Open();
    Choose(1);
    Press(ibDecision);
    Press(ibDecision);
    Press(ibDown);
    Press(ibDecision);
    EXPECT_EQ(alex->SP, 0);
    Sounds();
    // Hurt again, so that the missing SP is the only reason left for the refusal.
    bea->HP = 1;
    Press(ibDecision);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Buzzer"}));
    EXPECT_EQ(bea->HP, 1);
}

TEST_F(Menu, AReviveWithoutHPHealingGivesItsEffectAsAPercentage) {
    // Bea casts, because a dead Alex could not, and Alex is the first row of the target window.
    bea->LearnSkill(kRevive);
    alex->AddCondition(1);
    Open();
    Choose(1);
    Press(ibDown);
    Press(ibDecision); // Bea
    Press(ibDecision); // Revive
    Press(ibDecision); // on Alex
    EXPECT_EQ(alex->GetConditionTurns(1), 0);
    EXPECT_EQ(alex->HP, alex->MaxHP() * 50 / 100);
}

TEST_F(Menu, AnEscapeLeavesAtOnceAndTheFieldFadesIn) {
    // The journey loads the target map and draws the field inside the same update, so the map
    // files and the chipset must exist first.
    EmptyField();
    alex->LearnSkill(kEscape);
    alex->SP = 10;
    Open();
    Choose(1);
    Press(ibDecision);
    Press(ibDecision);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Cursor", "Decision", "Decision", "Decision",
                                                  "Warp"}));
    // The escape has no target window: 10 - 4 SP are paid on the decision in the skill list.
    EXPECT_EQ(alex->SP, 6);
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_FALSE(Scene().Started);
    // Full brightness shows that the field's fade in has already run before the update returned.
    EXPECT_EQ(Board().Brightness, 100);
}

TEST_F(Menu, ASwitchSkillPaysTurnsItsSwitchOnAndLeaves) {
    alex->LearnSkill(kAlarm);
    alex->SP = 10;
    Open();
    Choose(1);
    Press(ibDecision);
    Press(ibDecision);
    EXPECT_TRUE(system->GetSwitch(8));
    // Alarm costs 2 of the 10 SP, and again no target is asked for.
    EXPECT_EQ(alex->SP, 8);
    EXPECT_EQ(system->SceneRequest, snField);
}

TEST_F(Menu, TheTeleportListNamesTheMapsAndCancelGoesBackToTheSkills) {
    EmptyField();
    alex->LearnSkill(kGate);
    alex->SP = 10;
    Open();
    Choose(1);
    Press(ibDecision);
    Press(ibDecision);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msTeleportList);
    EXPECT_EQ(Scene().TeleportWindow.ItemCount, 2);
    Press(ibCancel);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msSkillList);
    // Opens the list a second time after the cancel. The SP end at 10 - 3 = 7 below, so looking at
    // the list and leaving it costs nothing; only the chosen place is paid for.
    Press(ibDecision);
    Press(ibRight);
    Sounds();
    Press(ibDecision);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Warp"}));
    EXPECT_EQ(alex->SP, 7);
    EXPECT_EQ(system->SceneRequest, snField);
}

// ---------------------------------------------------------------- equipment

class Equipment : public Menu {
protected:
    Equipment() {
        party->AddItems(kSword, 1);
        party->AddItems(kAxe, 1);
        party->AddItems(kShield, 1);
        // Alex wears the shield from the start, and the next statement takes it out of the party's
        // items, so it exists once and is not offered as a candidate too.
        alex->EquipmentSlots = {0, kShield, 0, 0, 0};
        party->RemoveItems(kShield, 1);
    }
    void OpenEquipment(int member) {
        Open();
        Choose(2);
        Choose(member);
    }
    // Bound after the Menu base is built and before the constructor body runs; it is the scene's
    // own window, not a copy.
    TZavEquipWindow& screen = Scene().EquipWindow;
};

TEST_F(Equipment, ThePreviewColoursWhatAWeaponChangesAndDecidingEquipsIt) {
    OpenEquipment(0);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msEquipment);
    // Taken before the list is entered, because the preview writes the item under the cursor into
    // the hero's real slots and so changes this value.
    const int32_t attack = alex->EffectiveAttack();
    EXPECT_EQ(screen.ItemCount, 3); // sword, axe and the empty row
    Press(ibDecision);
    Press(ibRight); // over the axe: the shield goes in the preview
    // The axe needs both hands, so trying it on empties slot 1 as well. Cancel has to bring back
    // all the slots, not only the one being chosen for.
    EXPECT_EQ(alex->EquipmentSlots, (std::array<uint16_t, 5>{kAxe, 0, 0, 0, 0}));
    for (int i = 0; i < 12; ++i)
        Scene().Update();
    Paint();
    EXPECT_TRUE(MatchesGolden(Board(), "scenes", "menu_equipment"));

    Press(ibCancel); // the shield is back
    EXPECT_EQ(alex->EquipmentSlots, (std::array<uint16_t, 5>{0, kShield, 0, 0, 0}));
    Press(ibDecision);
    Press(ibDecision); // the sword
    EXPECT_EQ(alex->EquipmentSlots, (std::array<uint16_t, 5>{kSword, kShield, 0, 0, 0}));
    EXPECT_EQ(alex->EffectiveAttack(), attack + 10);
    EXPECT_EQ(party->ItemQuantity(kSword), 0);
    // The sword has moved from the party's items to the hero, so the list is one row shorter and
    // the cursor is back on the slots.
    EXPECT_EQ(screen.ItemCount, 2); // the axe and the empty row
    EXPECT_TRUE(screen.SlotWindow.CursorActive);
}

TEST_F(Equipment, TheEmptyRowUnequipsAndTheItemIsACandidateAgain) {
    OpenEquipment(0);
    Press(ibDown); // the shield slot
    EXPECT_EQ(screen.EquipSlotIndex, 1);
    // The only shield is worn, which leaves just the empty row.
    EXPECT_EQ(screen.ItemCount, 1);
    Press(ibDecision);
    // The first decision enters the list, this one takes the empty row and so unequips the slot.
    Press(ibDecision);
    EXPECT_EQ(alex->EquipmentAt(1), 0);
    EXPECT_EQ(party->ItemQuantity(kShield), 1);
    EXPECT_EQ(screen.ItemCount, 2);
    EXPECT_EQ(screen.Hero().EquipCandidate(1, 0), kShield);
}

TEST_F(Equipment, FixedEquipmentListsNothingAndBuzzes) {
    // Set before the screen opens. With fixed equipment the list lacks even the empty row, so
    // there is nothing to enter and the cursor stays on the slots.
    DbPlayer->GetOrCreate(1).FixedEquipment = 1;
    OpenEquipment(0);
    EXPECT_EQ(screen.ItemCount, 0);
    Sounds();
    Press(ibDecision);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Buzzer"}));
    EXPECT_TRUE(screen.SlotWindow.CursorActive);
}

TEST_F(Equipment, LeftAndRightGoToTheOtherMembersAndCancelEndsTheScreen) {
    // Turns Bea's slot 1 from a shield slot into a second weapon slot, so the same slot index
    // lists different items after the change of hero: sword, axe and the empty row.
    DbPlayer->GetOrCreate(2).TwoWeapons = 1;
    OpenEquipment(0);
    Press(ibDown);
    Sounds();
    Press(ibRight);
    EXPECT_EQ(screen.EquipHero, 2);
    EXPECT_EQ(screen.EquipSlotIndex, 1);
    EXPECT_EQ(screen.ItemCount, 3); // Bea's second hand takes weapons
    Press(ibLeft);
    EXPECT_EQ(screen.EquipHero, 1);
    // A step left from the first member wraps round to the last.
    Press(ibLeft);
    EXPECT_EQ(screen.EquipHero, 2);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Cursor", "Cursor", "Cursor"}));

    // Removed while the screen is open on Bea, so the key handling must look at the party as it is
    // now.
    party->RemoveMember(1); // alone, the keys do nothing
    Press(ibRight);
    EXPECT_EQ(screen.EquipHero, 2);
    EXPECT_TRUE(Sounds().empty());

    Press(ibCancel);
    EXPECT_EQ(Scene().MenuState, TZavMenuScene::msMain);
    EXPECT_FALSE(screen.IsShown());
}

} // namespace
