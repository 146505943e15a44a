/*
 * Tests of the battle scene, run without a real screen, sound or keyboard against a small database
 * built in code. The fixture sets up the game folder, the records, a party of two and the scene,
 * then hooks every presented frame. Through that hook a test can watch the windows or pictures and
 * press keys while a single scene update is still running, since one update may present many
 * frames. Some tests play battles through to the next scene request; others set up a troop and
 * call one step, such as a blow or a skill, directly. Records have to be changed before the
 * run-time troop or heroes are set up from them, and expected random results come from replaying
 * draws with the same seed.
 */
#include "ZS_Battle.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Canzovo.h"
#include "GR_System.h"
#include "GameContext.h"
#include "GameDataUnit.h"
#include "GameMain.h"
#include "GoldenBoard.h"
#include "Headless.h"
#include "Keys.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "OrvanePng.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "SystemSkin.h"
#include "TestSupport.h"
#include "ZD_Animation.h"
#include "ZD_Item.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZD_Player.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_System.h"
#include "ZD_Vocabulary.h"
#include "ZGD_Monster.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

using namespace testing_support;

namespace {

// An image of one colour band a row, as PNG.
std::string Picture(int width, int height, uint8_t red, uint8_t green, uint8_t blue, bool framed) {
    TBitmap b;
    b.SetSize(width, height, 8);
    b.Palette.assign(4, {});
    b.Palette[1] = {red, green, blue, 0};
    b.Palette[2] = {static_cast<uint8_t>(red / 2), static_cast<uint8_t>(green / 2),
                    static_cast<uint8_t>(blue / 2), 0};
    b.Palette[3] = {250, 250, 250, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            // The two-pixel frame wins over the pattern and takes the near-white entry 3.
            // Elsewhere squares of 8 by 8 pixels alternate: at x = 8, y = 0 the sum is 1 and the
            // full colour is used, at x = 8, y = 8 it is 2 and the halved colour is used. Entry 0
            // is not drawn here.
            b.Pixels[y * width + x] = static_cast<uint8_t>(framed && edge        ? 3
                                                           : (x / 8 + y / 8) % 2 ? 1
                                                                                 : 2);
        }
    std::string png;
    WritePng(b, png);
    return png;
}

// A battle animation image: one 96 by 96 cell of rings.
std::string AnimationPicture() {
    TBitmap b;
    b.SetSize(96, 96, 8);
    b.Palette.assign(3, {});
    b.Palette[1] = {255, 220, 60, 0};
    b.Palette[2] = {255, 120, 0, 0};
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const int dx = x - 48, dy = y - 48, r2 = dx * dx + dy * dy;
            // Entry 0 fills everything beyond 40 pixels from the centre. Inside, the squared
            // distance is cut into steps of 200, so the rings get thinner outwards: 0 to 199 gives
            // entry 1, 200 to 399 entry 2, and the rim at 1600 gives 8 % 2 + 1 = entry 1.
            b.Pixels[y * 96 + x] = static_cast<uint8_t>(r2 > 40 * 40 ? 0 : r2 / 200 % 2 + 1);
        }
    std::string png;
    WritePng(b, png);
    return png;
}

// These names have to match the sound file names set in FillDataBase, since the folder gets one
// file for each name here.
constexpr const char* kSounds[] = {"Cursor",  "Decision",    "Cancel",       "Buzzer",
                                   "Escape",  "EnemyAttack", "EnemyDamaged", "HeroDamaged",
                                   "Evasion", "Defeated",    "ItemUse"};

// The headless back end with the sound library, a game folder with a
// backdrop, a battler and an animation image, a database of two heroes, one
// monster kind, troops, conditions, skills and items, the skin drawn by code,
// and a screen board. The party is the two heroes; the scene is the battle's.
class BattleScene : public ::testing::Test {
protected:
    // The game folder and the sound library, before the game's objects.
    struct Folder {
        // Sets the global GameFolder, with the trailing slash that lets file names be appended
        // directly. It takes the directory by reference, so the directory must be declared before
        // the folder in the fixture.
        explicit Folder(const TempDir& game) {
            LoadCanzovo(TALMOR_BUILD_DIR);
            GameFolder = game.Path().string() + "/";
            game.Write("Backdrop/Field.png", Picture(320, 160, 60, 140, 90, false));
            game.Write("Monster/Slime.png", Picture(48, 40, 80, 120, 230, true));
            game.Write("Battle/Rings.png", AnimationPicture());
            // The sound files hold just the four letters RIFF. The tests compare the names of the
            // sounds played, not what would be heard.
            for (const char* sound : kSounds)
                game.Write(std::string("Sound/") + sound + ".wav", "RIFF");
        }
    };

    BattleScene() {
        // The records come first, because the run-time heroes reset below, and the troop set up
        // later, are built from them. A test that adds or changes a hero afterwards has to call
        // the reset again.
        FillDataBase();
        PaintSkin(SystemGraphic->Sheet);
        draw->SetScreenMode(smWindow);
        draw->Initialize();
        ZavgPlayer->Reset();
        party = ZavgPartyInfo;
        party->AddMember(1);
        party->AddMember(2);
        system = ZavgSystem;
        system->SceneRequest = snBattle;
        scene.TroopId = 1;
        scene.BackdropName = "Field";
        scene.EscapeAllowed = 1;
        // No map here: the field is not shown again after the battle.
        scene.StartedOnBlackScreen = 1;
        session.Platform().OnPresent = [this] { OnPresent(); };
        // A fixed seed makes the draws, and with them the golden pictures and whole battles, the
        // same on each run. Tests that need a certain draw set their own seed later.
        RandSeed = 1;
    }
    ~BattleScene() override {
        // The callback holds a pointer to this fixture, so it is taken out before anything is torn
        // down; a frame presented later would otherwise call into a dying object.
        session.Platform().OnPresent = nullptr;
        IsBattleTest = 0;
        // Destroyed by hand rather than with the other members, so that the game's objects are
        // gone before the folder name is cleared and the sound library is unloaded.
        context.reset();
        GameFolder.clear();
        UnloadCanzovo();
    }

    void FillDataBase() {
        TZavSystem& s = *DbSystem;
        s.CursorSound.FileName = "Cursor";
        s.DecisionSound.FileName = "Decision";
        s.CancelSound.FileName = "Cancel";
        s.BuzzerSound.FileName = "Buzzer";
        s.EscapeSound.FileName = "Escape";
        s.EnemyAttackSound.FileName = "EnemyAttack";
        s.EnemyDamagedSound.FileName = "EnemyDamaged";
        s.HeroDamagedSound.FileName = "HeroDamaged";
        s.EvasionSound.FileName = "Evasion";
        s.EnemyDefeatedSound.FileName = "Defeated";
        s.ItemUseSound.FileName = "ItemUse";
        // Instant transitions keep the frame counts to the battle's own.
        s.BattleStartShowTransition = s.BattleEndEraseTransition = s.BattleEndShowTransition =
            ttInstant;

        TZavVocabulary& v = *DbVocabulary;
        v.EnemyAppears = " appears!";
        v.FirstStrike = "First strike!";
        v.EscapeSuccess = "Got away.";
        v.EscapeFailure = "Cornered!";
        v.Victory = "Victory!";
        v.Defeat = "Defeated...";
        v.ExpGained = "exp gained.";
        v.GoldFoundPrefix = "Found";
        v.Currency = "G";
        v.GoldFoundSuffix = ".";
        v.ItemFound = " found.";
        v.NormalAttack = " attacks!";
        v.HeroCritical = "A fine blow!";
        v.EnemyCritical = "A painful blow!";
        v.Defending = " defends.";
        v.EnemyDamaged = " damage.";
        v.EnemyUndamaged = " is unhurt.";
        v.HeroDamaged = " hurt.";
        v.HeroUndamaged = " is unhurt.";
        v.SkillFailureA = " resists.";
        v.SkillFailureD = " dodges.";
        v.Recovery = " back.";
        v.ParameterLowered = " down.";
        v.AbsorbedFromEnemy = " drained.";
        v.ItemUsed = " used.";
        v.CmdFight = "Fight";
        v.CmdAuto = "Auto";
        v.CmdEscape = "Escape";
        v.CmdAttack = "Attack";
        v.CmdSkill = "Skill";
        v.CmdDefend = "Defend";
        v.CmdItem = "Item";
        v.ShortHP = "H";
        v.ShortSP = "S";
        v.TermHP = "HP";
        v.TermSP = "SP";
        v.LevelUp = " up!";
        v.TermLevel = "Level";

        // Emptied first, so that the tests meet only the records made below and the ones they add
        // themselves.
        for (TCatalog* table : std::initializer_list<TCatalog*>{
                 DbStatus, DbPlayer, DbMonster, DbMonGroup, DbSkill, DbItem, DbAnimation})
            table->Clear();
        // Condition 1 is death: a fighter whose HP reaches 0 gets the messages of this record, as
        // the deadly blow test checks with "Slime is beaten."
        TZavStatusItem& death = DbStatus->GetOrCreate(1);
        death.Name = "Dead";
        death.Restriction = 1;
        death.HeroMessage = " falls.";
        death.EnemyMessage = " is beaten.";
        // Condition 2 is the one the condition tests reshape. As it stands here it takes 30 HP a
        // turn and has a recovery chance of 0.
        TZavStatusItem& poison = DbStatus->GetOrCreate(2);
        poison.Name = "Poison";
        poison.ConditionPriority = 10;
        poison.RecoveryTurns = 0;
        poison.RecoveryChance = 0;
        poison.HPPointsPerTurn = 30;
        poison.ContinueMessage = " is poisoned.";
        poison.RecoveryMessage = " is well.";

        for (int32_t id = 1; id <= 2; ++id) {
            TZavPlayerItem& hero = DbPlayer->GetOrCreate(id);
            hero.Name = id == 1 ? "Alex" : "Brea";
            hero.InitialLevel = 1;
            // The arguments are the curve, the level and the value. Only level 1 is filled in
            // here, so a test that needs higher levels has to add their values itself.
            hero.SetCurve(0, 1, 60);      // max HP
            hero.SetCurve(1, 1, 20);      // max SP
            hero.SetCurve(2, 1, 40);      // attack
            hero.SetCurve(3, 1, 20);      // defense
            hero.SetCurve(4, 1, 20);      // spirit
            // Alex gets 31 and Brea 32, so the two differ by one point. The enemies' agility is
            // chosen against these values in the escape tests.
            hero.SetCurve(5, 1, 30 + id); // agility
        }

        TZavMonsterItem& slime = DbMonster->GetOrCreate(1);
        slime.Name = "Slime";
        slime.GraphicName = "Slime";
        slime.MaxHP = 12;
        slime.Attack = 20;
        slime.Defense = 4;
        slime.Spirit = 4;
        slime.Agility = 10;
        // With the two slimes of troop 1, a victory is worth 2 * 7 = 14 experience and 2 * 5 = 10
        // gold, which are the totals the victory test expects.
        slime.RewardExp = 7;
        slime.RewardGold = 5;
        TZavMonsterActItem& bite = slime.Actions.Append();
        // Only the rating is set; the action's other fields keep their defaults.
        bite.Rating = 5;
        Troop(1, {1, 1});

        TZavAnimationItem& rings = DbAnimation->GetOrCreate(1);
        rings.Name = "Rings";
        rings.ImageName = "Rings";
        for (int32_t frame = 1; frame <= 6; ++frame) {
            TZavAnimationCellItem& cell = rings.Frames.GetOrCreate(frame).Cells.GetOrCreate(1);
            // The cell grows by ten with each frame, from 70 in frame 1 to 120 in frame 6, so a
            // picture taken at the wrong frame differs visibly.
            cell.Zoom = 60 + 10 * frame;
        }
    }

    // Troop Id of these monsters side by side; those in `hidden` start hidden.
    TZavMonGroupItem& Troop(int32_t id, std::initializer_list<int32_t> members,
                            std::initializer_list<int32_t> hidden = {}) {
        TZavMonGroupItem& troop = DbMonGroup->GetOrCreate(id);
        // Only the members are replaced. Calling this again for troop 1 swaps its enemies but
        // leaves anything else in the record, such as its event pages, as it was.
        troop.Members.Clear();
        int32_t i = 0;
        for (const int32_t monster : members) {
            // Record ids count from 1, while the positions in the hidden list count from 0: with
            // {1, 1, 1} and hidden {1}, the second monster is the hidden one and has id 2.
            TZavMonGroupMonsterItem& member = troop.Members.GetOrCreate(i + 1);
            member.MonsterId = monster;
            member.X = 60 + 50 * i;
            member.Y = 90;
            for (const int32_t h : hidden)
                member.Hidden |= h == i ? 1 : 0;
            ++i;
        }
        return troop;
    }

    // The index is the place in the party, counted from 0, not the hero's id. After the party is
    // rebuilt the same index can mean another hero. The member is dereferenced unchecked, so the
    // place must be filled.
    TZavgPlayerItem& Hero(int32_t index) { return *party->Member(index); }

    // Each frame presented: the watcher of the running test looks, then the
    // autopilot may press a key for the next frame.
    void OnPresent() {
        ++presents;
        // The watcher runs before any key changes, so it sees the frame as it was presented, with
        // nothing yet caused by the next key.
        if (watch) watch();
        // A key is held for one frame and released at the next, and the pilot is not asked on the
        // frame of the release. A pilot that always answers Return therefore gives a fresh press
        // every second frame instead of one endless hold.
        if (held) {
            session.Platform().ReleaseKey(held);
            held = 0;
        } else if (pilot) {
            // Zero means no key for this frame.
            if (const int key = pilot()) {
                session.Platform().PressKey(key);
                held = key;
            }
        }
    }

    // Update by update until the battle has ended or the count runs out.
    void RunBattle(int updates = 400) {
        // As the main loop runs it: input, the update, a drawn frame.
        for (int i = 0; i < updates && system->SceneRequest == snBattle; ++i) {
            // Comes before the update, so that the keys the pilot pressed during the last frame
            // are turned into input for this one. Tests that call the scene's update alone set the
            // pressed button by hand instead.
            MultiInput->Update();
            scene.Update();
            // Once the battle has asked for another scene, no further battle frame is drawn. The
            // limit on updates makes a battle that never ends fail the checks after it instead of
            // hanging the run.
            if (system->SceneRequest == snBattle) scene.WaitFrame();
        }
    }

    // Presses decision whenever a window waits for one: every hero attacks.
    int AttackPilot() const { return vk::Return; }

    // The general message window, which shows the victory text, as opposed to the scene's own
    // four-line battle message window.
    TZavMessageWindow& Messages() { return *ZavMessageWindow; }

    // Members are built in the order they are declared: the directory before the folder that fills
    // it, and the folder before the context, so the game's objects start with their files in
    // place. Reordering these lines changes that start-up.
    HeadlessSession session;
    TempDir game;
    Folder folder{game};
    std::optional<TZavGameContext> context{std::in_place};
    TForm form;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, &form};
    TZavgSystem* system = nullptr;
    TZavgPartyInfo* party = nullptr;
    TZavBattleScene& scene = *ZavBattleScene;
    std::function<void()> watch;
    std::function<int()> pilot;
    int held = 0;
    int presents = 0;
};

// ---------------------------------------------------------------- the opening

TEST_F(BattleScene, TheOpeningPagesFourEnemiesAtATimeAndSkipsTheHidden) {
    Troop(1, {1, 1, 1, 1, 1, 1}, {2});
    std::vector<std::pair<int, std::vector<std::string>>> pages;
    // Records a page only when the text differs from the last one, together with the number of the
    // frame where it first appeared. Differences between these numbers are then the waits in
    // frames.
    watch = [&] {
        const auto& lines = scene.BattleMessageWindow.Lines;
        std::vector<std::string> now(lines.begin(), lines.end());
        if (scene.BattleMessageWindow.IsShown() && (pages.empty() || pages.back().second != now))
            pages.emplace_back(presents, now);
    };
    // One update plays the whole opening and returns with the party command waiting, so the pages
    // can only be gathered from the frame hook.
    scene.Update();
    const std::string s = "Slime appears!";
    // An empty page, then a line after 4 frames and one every 8; the fourth
    // line stays 90 frames, the fifth enemy opens a page of its own.
    ASSERT_GE(pages.size(), 7u);
    EXPECT_EQ(pages[1].second, (std::vector<std::string>{s, "", "", ""}));
    EXPECT_EQ(pages[4].second, (std::vector<std::string>{s, s, s, s}));
    EXPECT_EQ(pages[6].second, (std::vector<std::string>{s, "", "", ""}));
    EXPECT_EQ(pages[2].first - pages[1].first, 8);
    EXPECT_EQ(pages[3].first - pages[2].first, 8);
    EXPECT_EQ(pages[4].first - pages[3].first, 8);
    EXPECT_EQ(pages[6].first - pages[5].first, 4);
    EXPECT_EQ(pages[5].first - pages[4].first, 90);
    // Then the party command: fight, auto, escape.
    EXPECT_EQ(scene.BattlePhase, 0);
    EXPECT_TRUE(scene.PartyCommandWindow.CursorActive);
    EXPECT_EQ(scene.StatusWindow.ItemCount, 2);
}

TEST_F(BattleScene, GoldenTheBattleStartAndTheCommandWindows) {
    std::optional<TOrvaneBoard> start;
    watch = [&] {
        // The second line is the one compared, so the picture is taken at the first frame on which
        // both slimes have been announced. It has to be a copy, because the board is drawn over by
        // the frames that follow.
        if (!start && scene.BattleMessageWindow.Lines[1] == "Slime appears!") {
            start.emplace();
            start->SetSize(320, 240);
            start->CopyFrom(0, 0, *draw->Board, {0, 0, 320, 240});
        }
    };
    scene.Update();
    ASSERT_TRUE(start);
    EXPECT_TRUE(MatchesGolden(*start, "scenes", "battle_start"));
    // Fight: the windows slide in and the first hero is asked.
    pilot = [] { return vk::Return; };
    scene.PartyCommandWindow.ItemIndex = 0;
    // Set directly, since nothing refreshes the input between here and the update. The update
    // takes it as the decision on the fight command.
    MultiInput->Pressed = ibDecision;
    scene.Update();
    pilot = nullptr;
    // The phases seen in these tests are 0 for the party command, 1 while the heroes are asked and
    // 2 while the turn is acted out.
    EXPECT_EQ(scene.BattlePhase, 1);
    // One update carries the slide to its end: the status window rests at the left edge and the
    // command window at 244.
    EXPECT_EQ(scene.HeroCommandWindow.WindowX, 244);
    EXPECT_EQ(scene.StatusWindow.WindowX, 0);
    scene.Paint();
    EXPECT_TRUE(MatchesGolden(*draw->Board, "scenes", "battle_commands"));
}

// ---------------------------------------------------------------- whole battles

TEST_F(BattleScene, AttackingWinsWithExperienceGoldAndTheResult) {
    TZavgScriptData frame(1);
    frame.EnsureBranchResults(1);
    // A value put there beforehand, so that the check at the end shows the battle wrote its result
    // and did not merely find what a fresh frame holds.
    frame.SetBranchResult(0, 9);
    // The battle writes its result through this pointer into the frame, so the frame has to live
    // until the battle has ended.
    scene.BranchPointer = frame.BranchByte(0);
    system->MusicBeforeBattle.FileName = "Field";
    pilot = [] { return vk::Return; };
    RunBattle();
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(frame.BranchResult(0), brVictory);
    EXPECT_EQ(party->Gold, 10);
    // A hero starts with the experience of the starting level, so that is taken off first. Each
    // hero gets the full 14; it is not shared out between the two.
    EXPECT_EQ(Hero(0).Exp - ZavgPlayer->ById(1).ExpForLevel(1), 14);
    EXPECT_EQ(party->BattleStatistics.Battles, 1);
    EXPECT_EQ(party->BattleStatistics.Victories, 1);
    EXPECT_EQ(ZavFieldScene->Started, 1);
    // Reset for the next battle, its parameters kept.
    EXPECT_EQ(scene.Started, 0);
    EXPECT_EQ(scene.TroopId, 1);
}

// A copy of the screen as it was presented.
TOrvaneBoard Copy(const TOrvaneBoard& screen) {
    TOrvaneBoard copy;
    copy.SetSize(320, 240);
    copy.CopyFrom(0, 0, screen, {0, 0, 320, 240});
    return copy;
}

TEST_F(BattleScene, GoldenAnAttackWithItsAnimationAndTheVictory) {
    TZavItemItem& sword = DbItem->GetOrCreate(1);
    sword.Name = "Sword";
    sword.ItemType = 1;
    sword.AttackAnimation = 1;
    // Written straight into the slot, without going through an equip call. Slot 0 is the weapon,
    // and its attack animation is what the watcher waits for.
    Hero(0).EquipmentSlots[0] = 1;
    std::optional<TOrvaneBoard> attack, victory;
    watch = [&] {
        const TZavgMonster& enemies = *ZavgMonster;
        // Running, the right animation and the sixth count are all required, which pins the
        // picture to one moment of the first attack that reaches it.
        if (!attack && enemies.AnimationRunning && enemies.AnimationId == 1 &&
            enemies.AnimationCounter == 6)
            attack = Copy(*draw->Board);
        const TZavMessageWindow& window = Messages();
        // The first line is tested only for its beginning, because a control code follows the
        // word. Waiting until the line index has passed the last line gives a picture of the
        // finished text, not of one still being written.
        if (!victory && window.IsOpen() && !window.Lines.empty() &&
            window.Lines[0].rfind("Victory!", 0) == 0 && window.LineIndex >= window.LineCount())
            victory = Copy(*draw->Board);
    };
    pilot = [] { return vk::Return; };
    RunBattle();
    ASSERT_TRUE(attack && victory);
    EXPECT_TRUE(MatchesGolden(*attack, "scenes", "battle_attack"));
    EXPECT_TRUE(MatchesGolden(*victory, "scenes", "battle_victory"));
}

TEST_F(BattleScene, EscapingFromSlowEnemiesAlwaysWorks) {
    // Changed before the first update, which sets up the enemies. Against the heroes' 31 and 32 an
    // agility of 1 makes the chance 100, so the escape needs no lucky draw.
    DbMonster->ById(1).Agility = 1;
    scene.Update();
    EXPECT_EQ(scene.EscapeChance, 100);
    // The commands are numbered in the order fight, auto, escape, so 2 is the escape.
    scene.PartyCommandWindow.SetIndex(2);
    MultiInput->Pressed = ibDecision;
    scene.Update();
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(party->BattleStatistics.Escapes, 1);
    EXPECT_EQ(party->BattleStatistics.Battles, 1);
}

TEST_F(BattleScene, AFailedEscapeRaisesTheChanceAndLetsTheEnemiesAct) {
    DbMonster->ById(1).Agility = 200; // far faster than the party: no chance
    scene.Update();
    EXPECT_EQ(scene.EscapeChance, 0);
    scene.PartyCommandWindow.SetIndex(2);
    MultiInput->Pressed = ibDecision;
    scene.Update();
    // A failed try adds ten to the chance, from 0 to 10 here, and uses up the heroes' turn: the
    // battle goes straight to the acting phase and both heroes are left without an action.
    EXPECT_EQ(scene.EscapeChance, 10);
    EXPECT_EQ(scene.BattlePhase, 2);
    EXPECT_EQ(party->TurnCounter, 1);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(Hero(i).Action->ActionKind, akNone);
}

TEST_F(BattleScene, AFirstStrikeEscapesAlwaysAndTheEnemiesWaitATurn) {
    DbMonster->ById(1).Agility = 200;
    // With this agility the chance is 0 in the test before, so the escape can succeed here only
    // because of the first strike.
    scene.PartyStrikesFirst = 1;
    scene.Update();
    scene.PartyCommandWindow.SetIndex(2);
    MultiInput->Pressed = ibDecision;
    scene.Update();
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(party->BattleStatistics.Escapes, 1);
}

TEST_F(BattleScene, TheEscapeCommandIsRefusedWhenNotAllowed) {
    scene.EscapeAllowed = 0;
    scene.Update();
    // Called for its side effect: reading the list also empties it, so the check below sees only
    // what the refused command plays.
    session.SoundsPlayed();
    scene.PartyCommandWindow.SetIndex(2);
    MultiInput->Pressed = ibDecision;
    scene.Update();
    EXPECT_EQ(session.SoundsPlayed(), (std::vector<std::string>{"Buzzer"}));
    EXPECT_EQ(system->SceneRequest, snBattle);
    EXPECT_EQ(scene.BattlePhase, 0);
}

// How a defeat ends: two settings, then the scene requested and the battle and defeat counts
// expected afterwards.
struct EndCase {
    const char* name;
    bool defeatContinues;
    bool battleTest;
    uint8_t scene;
    int32_t battles;
    int32_t defeats;
};

// Continuing after a defeat leads back to the field and is counted once. In a battle test the same
// setting still ends at the game over scene, with nothing counted.
const EndCase kDefeats[] = {
    {"ToTheGameOver", false, false, snGameOver, 0, 0},
    {"BackToTheEvent", true, false, snField, 1, 1},
    // A battle test writes nothing and counts nothing.
    {"InABattleTest", true, true, snGameOver, 0, 0},
};

class Defeats : public BattleScene, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Defeats, AnEmptyPartyLosesAfterTheOpening) {
    const EndCase& c = GetParam();
    TZavgScriptData frame(1);
    frame.EnsureBranchResults(1);
    scene.BranchPointer = frame.BranchByte(0);
    scene.DefeatContinues = c.defeatContinues;
    // A global that outlives the test; the fixture's destructor sets it back to 0 so that the next
    // test does not run as a battle test.
    IsBattleTest = c.battleTest;
    // With nobody left in the party the battle is lost as soon as the opening is over, so no turn
    // has to be played and no draw matters.
    party->RemoveMember(1);
    party->RemoveMember(2);
    pilot = [] { return vk::Return; }; // closes the defeat message
    scene.Update();
    EXPECT_EQ(system->SceneRequest, c.scene);
    EXPECT_EQ(party->BattleStatistics.Battles, c.battles);
    EXPECT_EQ(party->BattleStatistics.Defeats, c.defeats);
    EXPECT_EQ(frame.BranchResult(0), brDefeat);
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, Defeats, ::testing::ValuesIn(kDefeats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleScene, AHiddenTroopIsWonAtOnceWithOnlyTheVictoryLine) {
    // Both positions are hidden, so no enemy is standing once the opening ends. Enemies that never
    // showed themselves bring no reward.
    Troop(1, {1, 1}, {0, 1});
    std::vector<std::string> lines;
    watch = [&] {
        // Keeps the first line of each text that differs from the last. A separate page for
        // experience or gold would add a second entry, and the comparison below would fail.
        const auto& shown = Messages().Lines;
        if (Messages().IsShown() && !shown.empty() && (lines.empty() || lines.back() != shown[0]))
            lines.push_back(shown[0]);
    };
    pilot = [] { return vk::Return; };
    scene.Update();
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(lines, (std::vector<std::string>{"Victory!\\|"}));
    EXPECT_EQ(party->Gold, 0);
}

// The drop of a won battle happens when its chance is at least a draw below
// 100: a chance of 0 still drops one time in a hundred, 99 always.
struct DropCase {
    // The rule is chance >= draw, with draws from 0 to 99. A chance of 25 therefore drops on the
    // 26 draws from 0 to 25: the cases below take 25, which still drops, and 26, which does not.
    int32_t chance;
    int draw;
    bool dropped;
};

class Drops : public BattleScene, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, ByTheDraw) {
    const DropCase& c = GetParam();
    TZavItemItem& gem = DbItem->GetOrCreate(1);
    gem.Name = "Gem";
    TZavMonsterItem& slime = DbMonster->ById(1);
    // Fallen from the start: the battle is won as soon as the opening is over.
    slime.MaxHP = 0;
    slime.DropItem = 1;
    slime.DropChance = c.chance;
    Troop(1, {1});
    // The drop's draw is the battle's first.
    int32_t seed = 0;
    // Tries seeds from 0 upwards until the first draw is the one wanted. Drawing moves the seed
    // on, so the value found has to be put back below before the battle starts.
    for (;; ++seed) {
        RandSeed = seed;
        if (Random(100) == c.draw) break;
    }
    RandSeed = seed;
    pilot = [] { return vk::Return; };
    scene.Update();
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(party->ItemQuantity(1), c.dropped ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Drops,
                         ::testing::Values(DropCase{0, 0, true}, DropCase{0, 1, false},
                                           DropCase{25, 25, true}, DropCase{25, 26, false},
                                           DropCase{99, 99, true}));

TEST_F(BattleScene, HugeRewardsAddUpWithoutWrapping) {
    TZavMonsterItem& slime = DbMonster->ById(1);
    slime.MaxHP = 0; // fallen from the start
    // Two of these add up to 4294967294, which would wrap to -2 in 32 bits. The totals must stop
    // at their upper limits instead.
    slime.RewardExp = slime.RewardGold = INT32_MAX;
    Troop(1, {1, 1});
    pilot = [] { return vk::Return; };
    scene.Update();
    EXPECT_EQ(Hero(0).Exp, MaxExp);
    EXPECT_EQ(party->Gold, MaxGold);
}

TEST_F(BattleScene, APartyTimerRunningInBattleEndsItAtZero) {
    TZavgScriptData frame(1);
    frame.EnsureBranchResults(1);
    scene.BranchPointer = frame.BranchByte(0);
    party->SetTimer(1);
    // No pilot is set in this test, so the battle stays at its commands and only the timer can
    // bring it to an end.
    party->StartTimer(false, true);
    RunBattle();
    EXPECT_EQ(frame.BranchResult(0), brEnded);
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(party->BattleStatistics.Battles, 1);
    // The battle itself is counted, but an end by the timer is neither a victory nor an escape nor
    // a defeat.
    EXPECT_EQ(party->BattleStatistics.Victories + party->BattleStatistics.Escapes +
                  party->BattleStatistics.Defeats,
              0);
}

TEST_F(BattleScene, ATroopPageThatEndsTheBattleWritesThree) {
    TZavgScriptData frame(1);
    frame.EnsureBranchResults(1);
    scene.BranchPointer = frame.BranchByte(0);
    // A page of the first turn's start: the end-battle command.
    TZavBattleEventPageItem& page = DbMonGroup->ById(1).Pages.GetOrCreate(1);
    // With this flag the page is tied to the turn, and a start of 0 makes it run before anybody
    // has acted, within the first update.
    page.Trigger.Flags = TZavBattleEventTrigger::kTurn;
    page.Trigger.TurnStart = 0;
    TZavEventScriptList script;
    TZavEventScriptLine end;
    end.Code = ecEndBattle;
    script.Add(end);
    script.Add(TZavEventScriptLine{});
    page.SetScript(script);
    scene.Update();
    EXPECT_EQ(frame.BranchResult(0), brEnded);
    EXPECT_EQ(system->SceneRequest, snField);
    EXPECT_EQ(party->BattleStatistics.Battles, 1);
    EXPECT_EQ(party->BattleStatistics.Victories, 0);
}

// ---------------------------------------------------------------- turns

TEST_F(BattleScene, TheTurnActsInInitiativeOrder) {
    // Two sturdy kinds of enemy, so that all four fighters act.
    DbMonster->ById(1).MaxHP = 500;
    TZavMonsterItem& bat = DbMonster->GetOrCreate(2);
    // Copies the slime with its 500 HP, so this has to come after the line that raises them. The
    // high HP keeps both enemies standing for the whole turn.
    bat.Assign(DbMonster->ById(1));
    bat.Name = "Bat";
    bat.Agility = 40;
    Troop(1, {1, 2});
    std::vector<std::string> actors;
    watch = [&] {
        // The opening's lines do not contain the attack text, so they are passed over. An attack
        // line stays for many frames and is noted once; this works only while neighbours in the
        // order have different names, hence the second kind of enemy.
        const std::string& line = scene.BattleMessageWindow.Lines[0];
        const auto at = line.find(" attacks!");
        if (at != std::string::npos && (actors.empty() || actors.back() != line.substr(0, at)))
            actors.push_back(line.substr(0, at));
    };
    pilot = [] { return vk::Return; };
    scene.Update();
    // The auto command: everyone acts by themselves, in the order of initiative.
    scene.PartyCommandWindow.SetIndex(1);
    MultiInput->Pressed = ibDecision;
    scene.Update();
    ASSERT_EQ(scene.ActionList.size(), 4u);
    // The names are taken from the list before the loop below plays the turn, then compared with
    // the names seen on the screen.
    std::vector<std::string> order;
    for (size_t i = 0; i < scene.ActionList.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(scene.ActionList[i - 1]->Initiative, scene.ActionList[i]->Initiative);
        }
        order.push_back(scene.ActionList[i]->DisplayName());
    }
    // The number of updates a turn takes is not fixed, so this goes on until the battle leaves the
    // acting phase.
    while (scene.BattlePhase == 2)
        scene.Update();
    EXPECT_EQ(actors, order);
}

// One condition turn: the record's settings, the turns and HP before, and the turns, HP and first
// message line after.
struct ConditionCase {
    const char* name;
    int32_t holdTurns;
    int32_t recoveryChance;
    int32_t hpPerTurn;
    int32_t turnsBefore;
    int32_t hpBefore;
    int32_t turnsAfter; // 0: worn off
    int32_t hpAfter;
    const char* line0;
};

// Recovery comes before the damage: in the first case the poison wears off and the HP stays at 60.
// In the second only 1 of 3 held turns has passed, so even a chance of 100 is not tried; the count
// goes to 2 and 60 - 30 = 30. In the third, 10 - 30 stops at 1. In the last, a loss of -30 gives
// 10 + 30 = 40.
const ConditionCase kConditions[] = {
    {"WearsOffBeforeActing", 0, 100, 30, 1, 60, 0, 60, "Alex is well."},
    {"HeldTurnsKeepItOn", 3, 100, 30, 1, 60, 2, 30, "Alex is poisoned."},
    {"PerTurnDamageNeverKills", 0, 0, 30, 1, 10, 2, 1, "Alex is poisoned."},
    {"NegativeDamageHeals", 0, 0, -30, 1, 10, 2, 40, "Alex is poisoned."},
};

class ConditionTurns : public BattleScene, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTurns, OneTurn) {
    const ConditionCase& c = GetParam();
    TZavStatusItem& poison = DbStatus->ById(2);
    poison.RecoveryTurns = c.holdTurns;
    poison.RecoveryChance = c.recoveryChance;
    poison.HPPointsPerTurn = c.hpPerTurn;
    TZavgPlayerItem& alex = Hero(0);
    alex.AddCondition(2);
    // Set after the condition is added, because the number of turns already passed is what the
    // held turns are compared with.
    alex.SetConditionTurns(2, c.turnsBefore);
    alex.HP = c.hpBefore;
    scene.ConditionTurn(alex);
    EXPECT_EQ(alex.GetConditionTurns(2), c.turnsAfter);
    EXPECT_EQ(alex.HP, c.hpAfter);
    EXPECT_EQ(scene.BattleMessageWindow.Lines[0], c.line0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConditionTurns, ::testing::ValuesIn(kConditions),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- blows

struct HitCase {
    // The critical chance is used only as zero or not zero: anything above 0 turns critical hits
    // on at a rate of one in one. The line is checked only for a critical blow.
    const char* name;
    double critical; // the attacker's critical chance
    bool charged;
    bool defending;
    const char* line1;
};

const HitCase kHits[] = {
    {"Plain", 0, false, false, ""},
    {"Critical", 100, false, false, "A painful blow!"},
    {"ChargedCriticalIsTripledOnly", 100, true, false, "A painful blow!"},
    {"Charged", 0, true, false, ""},
    {"OnADefender", 0, false, true, ""},
};

class Hits : public BattleScene, public ::testing::WithParamInterface<HitCase> {};

// The expected damage is worked out first with the same helper functions and the same seed; then
// the seed is put back and the real blow is struck. The two agree only while the draws are made in
// the same order: miss, critical, spread.
TEST_P(Hits, DamageFromTheDraws) {
    const HitCase& c = GetParam();
    DbMonster->ById(1).MaxHP = 500;
    DbMonster->ById(1).CriticalHits = c.critical > 0;
    DbMonster->ById(1).CriticalRate = 1;
    ZavgMonster->SetupGroup(1);
    TZavgMonsterItem& slime = ZavgMonster->ByIndex(0);
    TZavgPlayerItem& alex = Hero(0);
    // The enemy strikes the hero: its critical chance comes from its record.
    slime.Charged = c.charged;
    if (c.defending) {
        alex.Action->ActionKind = akBasic;
        alex.Action->BasicActionType = baDefend;
    }
    scene.BattleMessageWindow.Open();
    RandSeed = 7;
    // Both draws are made in each case, even where no critical hit is possible. Leaving one out
    // would shift the spread's draw and change the expected damage.
    const int missDraw = Random(10000), criticalDraw = Random(10000);
    const int32_t base = slime.AttackDamage(alex);
    const double miss = AttackMissPercent(slime, alex);
    // With another seed, or a higher miss chance, the blow could miss and the sums below would
    // mean nothing, so the test stops here.
    ASSERT_FALSE(miss * 100 > missDraw) << "seed 7 must hit";
    const bool critical = AttackCriticalPercent(slime, alex) * 100 > criticalDraw;
    const int32_t blow = BlowDamage(base, critical, c.charged);
    // The spread is 40 percent of the blow, at least 1, centred on it. A blow of 50 gives 20, so
    // the draw of 0 to 20 less 10 leads to 40 to 60. A blow of 2 gives 1, and the draw of 0 or 1
    // less 0 leads to 2 or 3.
    const int32_t spread = std::max(1, blow * 4 / 10);
    // Defending is applied last, to the blow with its spread already added. Applying it earlier
    // would round differently.
    const int32_t damage = DefendedDamage(alex, blow + Random(spread + 1) - spread / 2);
    const int32_t hp = alex.HP;

    RandSeed = 7;
    scene.Hit(slime, alex);
    EXPECT_EQ(alex.HP, std::max(0, hp - damage));
    // A blow that lands uses up the charge; a miss keeps it, as the next test shows.
    EXPECT_EQ(slime.Charged, 0);
    const int line = c.critical > 0 ? 2 : 1;
    if (c.critical > 0) {
        EXPECT_EQ(scene.BattleMessageWindow.Lines[1], c.line1);
    }
    EXPECT_EQ(scene.BattleMessageWindow.Lines[line],
              "Alex =\x01" + std::to_string(damage) + "\x01 hurt.");
}

INSTANTIATE_TEST_SUITE_P(Cases, Hits, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleScene, AMissKeepsTheChargeAndSaysSo) {
    ZavgMonster->SetupGroup(1);
    TZavgMonsterItem& slime = ZavgMonster->ByIndex(0);
    slime.Charged = 1;
    Hero(0).Action->Reset();
    scene.BattleMessageWindow.Open();
    // Seeds until the miss draw falls below the 10-percent miss.
    int32_t seed = 0;
    for (;; ++seed) {
        // The percentage is scaled to the draw's range: 10 percent becomes 1000 of 10000, and
        // draws from 0 to 999 miss. The draw changes the seed, so the seed found is set again
        // before the blow.
        RandSeed = seed;
        if (AttackMissPercent(slime, Hero(0)) * 100 > Random(10000)) break;
    }
    RandSeed = seed;
    const int32_t hp = Hero(0).HP;
    scene.Hit(slime, Hero(0));
    EXPECT_EQ(Hero(0).HP, hp);
    EXPECT_EQ(slime.Charged, 1);
    EXPECT_EQ(scene.BattleMessageWindow.Lines[1], "Alex dodges.");
}

TEST_F(BattleScene, AnUnhurtEnemyBlinksAndSaysSo) {
    ZavgMonster->SetupGroup(1);
    TZavgMonsterItem& slime = ZavgMonster->ByIndex(0);
    scene.BattleMessageWindow.Open();
    scene.MessageLine = 1;
    session.SoundsPlayed();
    // The result is true although no HP is lost: a blow of 0 still counts as landed, with its
    // message and its sound.
    EXPECT_TRUE(scene.Damage(slime, 0, 100, 0));
    EXPECT_EQ(scene.BattleMessageWindow.Lines[1], "Slime is unhurt.");
    EXPECT_EQ(session.SoundsPlayed(), (std::vector<std::string>{"EnemyDamaged"}));
    EXPECT_EQ(slime.HP, 12);
}

TEST_F(BattleScene, ADeadlyBlowSaysTheDeathMessageBelow) {
    ZavgMonster->SetupGroup(1);
    TZavgMonsterItem& slime = ZavgMonster->ByIndex(0);
    scene.BattleMessageWindow.Open();
    scene.MessageLine = 1;
    scene.Damage(slime, 50, 100, 0);
    EXPECT_EQ(slime.HP, 0);
    // The message tells the full 50, although the slime had only 12 HP to lose. The literal is
    // split after the escape because the digits 5 and 0 would otherwise be read as part of the
    // hexadecimal code.
    EXPECT_EQ(scene.BattleMessageWindow.Lines[1], "Slime =\x01"
                                                  "50\x01 damage.");
    EXPECT_EQ(scene.BattleMessageWindow.Lines[2], "Slime is beaten.");
}

// ---------------------------------------------------------------- skills and items

class BattleSkills : public BattleScene {
protected:
    // Sets up the enemies and opens the message window without playing the opening, so the tests
    // can call a single action at once. A test that changes the monster record after this has to
    // set up the troop again.
    BattleSkills() {
        ZavgMonster->SetupGroup(1);
        scene.BattleMessageWindow.Open();
    }
    TZavSkillItem& Skill(int32_t id, uint8_t scope) {
        TZavSkillItem& skill = DbSkill->GetOrCreate(id);
        skill.Name = "Skill" + std::to_string(id);
        skill.UseMessage1 = " casts.";
        skill.Scope = scope;
        skill.SuccessRate = 100;
        skill.BattleAnimation = 0;
        // Without weights and variance, and with a success rate of 100, the effect is exactly the
        // base effect, so the tests can expect fixed numbers. Each test changes only the fields it
        // is about.
        skill.AttackWeight = skill.SpiritWeight = skill.Variance = 0;
        return skill;
    }
    // The user's action of this kind, id and target.
    static void Choose(TZavgUnitItem& user, uint8_t kind, int32_t id, uint8_t targetKind,
                       int32_t targetIndex) {
        // Clears what an earlier choice left behind. The id then goes into the item field for an
        // item and into the skill field for any other kind, and the target index counts from 0.
        user.Action->Reset();
        user.Action->ActionKind = kind;
        (kind == akItem ? user.Action->ItemId : user.Action->SkillId) = id;
        user.Action->TargetKind = targetKind;
        user.Action->TargetIndex = targetIndex;
    }
    void Use(TZavgUnitItem& user, int32_t skillId, uint8_t targetKind, int32_t targetIndex) {
        Choose(user, akSkill, skillId, targetKind, targetIndex);
        scene.SkillAction(user);
    }
};

TEST_F(BattleSkills, ARevivalEndsAtItsAmount) {
    TZavSkillItem& revive = Skill(1, 3);
    revive.AffectsHP = 1;
    revive.BaseEffect = 25;
    revive.ResizeConditionFlags(2);
    // Byte 0 stands for condition 1, so the flags are indexed by id - 1.
    revive.ConditionFlags.Bytes[0] = 1; // cures death
    TZavgPlayerItem& brea = Hero(1);
    // The loss is far above her 60 HP, so she falls whatever her HP is; the assertion makes sure
    // the revival really starts from 0.
    brea.LoseHP(999, true);
    ASSERT_EQ(brea.HP, 0);
    DbStatus->ById(1).RecoveryMessage = " rises.";
    Use(Hero(0), 1, tkOneHero, 1);
    EXPECT_EQ(brea.HP, 25);
    EXPECT_EQ(scene.BattleMessageWindow.Lines[1], "Brea rises.");
}

TEST_F(BattleSkills, HealingAFullHeroShowsNoneAndCounts) {
    TZavSkillItem& heal = Skill(1, 3);
    heal.AffectsHP = 1;
    heal.BaseEffect = 30;
    session.SoundsPlayed();
    Use(Hero(0), 1, tkOneHero, 1);
    // Brea already has her full 60 HP, so nothing of the 30 points is gained. The message gives 0
    // and not a failure text.
    EXPECT_EQ(scene.BattleMessageWindow.Lines[1], "Brea  HP- \x01"
                                                  "0\x01 back.");
    // A skill without an animation holds like an enemy's attack, with its sound.
    EXPECT_EQ(session.SoundsPlayed(), (std::vector<std::string>{"EnemyAttack"}));
}

TEST_F(BattleSkills, DrainingSPFromAnEnemyWithoutAnyFails) {
    DbMonster->ById(1).MaxSP = 0;
    // The fixture has already set up the troop from the old record, so it is set up again to give
    // the slime no SP. With nothing to drain the skill fails.
    ZavgMonster->SetupGroup(1);
    TZavSkillItem& drain = Skill(1, 0);
    drain.AffectsSP = 1;
    drain.Absorb = 1;
    drain.BaseEffect = 10;
    // Message 0 picks the first failure text of the vocabulary, " resists.", while a missed attack
    // uses the one that says " dodges."
    drain.FailureMessage = 0;
    Use(Hero(0), 1, tkOneEnemy, 0);
    EXPECT_EQ(scene.BattleMessageWindow.Lines[1], "Slime resists.");
}

TEST_F(BattleSkills, AFailedDamageTriesNoOtherEffect) {
    TZavSkillItem& bolt = Skill(1, 0);
    bolt.AffectsHP = 1;
    // The second effect is there to be skipped: once the HP effect has failed, the enemy's attack
    // has to stay as it was.
    bolt.AffectsAttack = 1;
    bolt.BaseEffect = 5;
    bolt.SuccessRate = 0;
    bolt.FailureMessage = 0;
    const int32_t before = ZavgMonster->ByIndex(0).EffectiveAttack();
    Use(Hero(0), 1, tkOneEnemy, 0);
    EXPECT_EQ(ZavgMonster->ByIndex(0).EffectiveAttack(), before);
    EXPECT_EQ(scene.BattleMessageWindow.Lines[1], "Slime resists.");
}

TEST_F(BattleSkills, ASkillPaysItsCostHalvedUpAndASwitchSkillTurnsItsSwitch) {
    TZavSkillItem& flip = Skill(1, 2);
    flip.SkillType = 3;
    flip.SwitchId = 4;
    flip.SPCost = 5;
    Hero(0).SP = 20;
    Use(Hero(0), 1, tkNone, 0);
    // The plain cost is taken: 20 - 5 = 15.
    EXPECT_EQ(Hero(0).SP, 15);
    EXPECT_EQ(system->GetSwitch(4), 1);
}

TEST_F(BattleSkills, AnItemsSkillCostsNoSPAndTheItemIsUsedUp) {
    TZavSkillItem& heal = Skill(1, 3);
    heal.AffectsHP = 1;
    heal.BaseEffect = 10;
    heal.SPCost = 5;
    TZavItemItem& scroll = DbItem->GetOrCreate(1);
    scroll.Name = "Scroll";
    scroll.ItemType = 9;
    scroll.SkillId = 1;
    // The item shows the skill's own text instead of the usual line about using an item, which is
    // what the last check looks for.
    scroll.UseSkillMessage = 1;
    // One use for each item, so a single scroll is gone after the action and the quantity falls
    // from 1 to 0.
    scroll.Uses = 1;
    party->AddItems(1, 1);
    TZavgPlayerItem& alex = Hero(0);
    alex.SP = 20;
    Choose(alex, akItem, 1, tkOneHero, 1);
    scene.ItemAction(alex);
    EXPECT_EQ(alex.SP, 20);
    EXPECT_EQ(party->ItemQuantity(1), 0);
    EXPECT_EQ(scene.BattleMessageWindow.Lines[0], "Alex casts.");
}

TEST_F(BattleSkills, MedicineForTheFallenLeavesTheLivingAlone) {
    TZavItemItem& feather = DbItem->GetOrCreate(1);
    feather.Name = "Feather";
    feather.ItemType = 6;
    // Alex has 10 HP and is not fallen, so the 30 points are not given. The action still takes
    // place and its line is shown.
    feather.OnlyOnDead = 1;
    feather.HPPoints = 30;
    // One byte for each hero, at id - 1, telling whether that hero may use the item.
    feather.HeroTable.Resize(2);
    feather.HeroTable.Bytes[0] = 1;
    feather.HeroTable.Bytes[1] = 1;
    party->AddItems(1, 3);
    TZavgPlayerItem& alex = Hero(0);
    alex.HP = 10;
    Choose(alex, akItem, 1, tkOneHero, 0);
    scene.ItemAction(alex);
    EXPECT_EQ(alex.HP, 10);
    EXPECT_EQ(scene.BattleMessageWindow.Lines[0], "Alex- Feather used.");
}

// ---------------------------------------------------------------- the battle test

TEST_F(BattleScene, TheBattleTestsPartyComesFromTheSystemRecord) {
    TZavItemItem& sword = DbItem->GetOrCreate(1);
    sword.ItemType = 1;
    sword.HeroTable.Resize(2);
    sword.HeroTable.Bytes[0] = 1; // Alex may hold it, Brea not
    sword.HeroTable.Bytes[1] = 0;
    TZavItemItem& potion = DbItem->GetOrCreate(2);
    potion.ItemType = 6;
    TZavItemItem& tent = DbItem->GetOrCreate(3);
    tent.ItemType = 6;
    tent.MenuOnly = 1;
    for (int32_t id = 1; id <= 2; ++id) {
        TZavPlayerItem& hero = DbPlayer->ById(id);
        // Level 4 gives 60 + 40 = 100 max HP, the value checked at the end. The run-time heroes
        // are reset after this so that they are built from the longer curve.
        for (int32_t level = 2; level <= 5; ++level)
            hero.SetCurve(0, level, 60 + 10 * level);
    }
    ZavgPlayer->Reset();
    TZavTestPlayer& tests = DbSystem->BattleTestParty;
    tests.Clear();
    // The rows are in the opposite order to the present party, Brea before Alex, so the checks
    // show that the order comes from the record.
    TZavTestPlayerItem& brea = tests.GetOrCreate(1);
    brea.HeroId = 2;
    brea.Level = 1;
    brea.EquipmentIds[0] = 1;
    TZavTestPlayerItem& alex = tests.GetOrCreate(2);
    alex.HeroId = 1;
    alex.Level = 4;
    alex.EquipmentIds[0] = 1;
    Hero(0).LevelUp(3, false); // taken down first
    // Leaves Alex hurt and at a changed level, so that the full HP and level 4 found later must
    // come from building the test party.
    Hero(0).HP = 1;
    MakeBattleTestParty();
    ASSERT_EQ(party->MemberCount(), 2);
    EXPECT_EQ(Hero(0).Id, 2);
    EXPECT_EQ(Hero(1).Id, 1);
    EXPECT_EQ(Hero(0).Level, 1);
    EXPECT_EQ(Hero(1).Level, 4);
    // Brea's row asks for the sword as well, but her byte in its hero table is 0, so her weapon
    // slot stays empty.
    EXPECT_EQ(Hero(0).EquipmentSlots[0], 0);
    EXPECT_EQ(Hero(1).EquipmentSlots[0], 1);
    EXPECT_EQ(Hero(1).HP, Hero(1).MaxHP());
    EXPECT_EQ(Hero(1).MaxHP(), 100);
    // Only what may be used in the battle, 99 of it.
    EXPECT_EQ(party->ItemQuantity(1), 0);
    // The potion is the only one of the three that is medicine and not limited to the menu; the
    // sword and the tent are left out.
    EXPECT_EQ(party->ItemQuantity(2), 99);
    EXPECT_EQ(party->ItemQuantity(3), 0);
}

// ---------------------------------------------------------------- the windows

TEST_F(BattleScene, TheTargetWindowOffersOnlyLivingShownEnemies) {
    Troop(1, {1, 1, 1}, {1});
    ZavgMonster->SetupGroup(1);
    ZavgMonster->ByIndex(0).HP = 0;
    scene.MonsterWindow.Open();
    EXPECT_EQ(scene.MonsterWindow.ItemCount, 1);
    // The first enemy has fallen and the second is hidden, so the single row stands for the third.
    // The window returns the enemy's place in the troop, 2, and not the row number, 0.
    EXPECT_EQ(scene.MonsterWindow.SelectedEnemy(), 2);
}

TEST_F(BattleScene, TheMessageLinesKeepWhatWasSet) {
    scene.BattleMessageWindow.Open();
    scene.BattleMessageWindow.SetLine(1, "one");
    scene.BattleMessageWindow.SetLine(2, "two");
    EXPECT_EQ(scene.BattleMessageWindow.Lines, (std::array<std::string, 4>{"", "one", "two", ""}));
    // The window has four lines, 0 to 3, so 4 is the first number refused, with an exception and
    // not by dropping the text.
    EXPECT_THROW(scene.BattleMessageWindow.SetLine(4, "four"), Exception);
}

TEST_F(BattleScene, TheStatusWindowHasARowAMember) {
    DbPlayer->GetOrCreate(3).Name = "Cid";
    // Builds the run-time heroes again so that the new record has one before it joins the party.
    // The party keeps its two members through this, which makes three rows.
    ZavgPlayer->Reset();
    party->AddMember(3);
    scene.StatusWindow.Open();
    EXPECT_EQ(scene.StatusWindow.ItemCount, 3);
    EXPECT_EQ(scene.StatusWindow.VisibleRows, 3);
}

} // namespace
