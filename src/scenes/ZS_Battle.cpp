/*
 * Runs one battle as a small state machine: Update starts it on the first pass, then waits for the
 * party command (phase 0), for each member's command (phase 1), or performs one fighter's action
 * per pass from ActionList (phase 2). Menus and messages block in frame loops of their own, which
 * call Step so that the troop, the windows and the scripter keep moving. Effect methods share
 * MessageLine, the first battle message line they may overwrite. A battle ends by BattleEnd
 * throwing EZavBattleEnd, which unwinds every nested loop up to Update.
 */
#include "ZS_Battle.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "GR_System.h"
#include "GameDataUnit.h"
#include "GameScenes.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "Platform.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "ZD_Attrib.h"
#include "ZD_Item.h"
#include "ZD_Skill.h"
#include "ZD_Status.h"
#include "ZD_Vocabulary.h"
#include "ZGD_Monster.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_Screen.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_System.h"

namespace {

constexpr int32_t kBoardWidth = 320;
constexpr int32_t kBackdropHeight = 160;
// The command and message windows stand below the backdrop.
constexpr int32_t kLowerTop = 160;
constexpr int32_t kCommandWidth = 76;
constexpr int32_t kLowerHeight = 80;
// The party command window is 76 wide and the status window 244, so side by side they fill the 320
// pixels of the board.
constexpr int32_t kStatusX = 76;
// 320 - 76: the hero command window ends at the right edge once the status window has moved to x
// 0.
constexpr int32_t kHeroCommandX = 244;

constexpr uint8_t kNormalSkill = 0;
constexpr uint8_t kScopeOneEnemy = 0;
constexpr uint8_t kScopeAllEnemies = 1;
constexpr uint8_t kScopeUser = 2;
constexpr uint8_t kScopeOneAlly = 3;
constexpr uint8_t kScopeAllAllies = 4;
constexpr uint8_t kMedicine = 6;
constexpr uint8_t kSpecialItem = 9; // uses a skill

const TZavVocabulary& Words() {
    return *DbVocabulary;
}
TZavgPartyInfo& Party() {
    return *ZavgPartyInfo;
}
TZavgMonster& Enemies() {
    return *ZavgMonster;
}
int32_t PartySize() {
    return Party().MemberCount();
}
TZavgPlayerItem& MemberAt(int32_t index) {
    return *Party().Member(index);
}

// The buffer holds 16 bytes and snprintf cuts off what doesn't fit. With the "%3d" used here, 7
// becomes two spaces and a 7, which keeps columns aligned; the longest int32_t with a slash still
// fits.
std::string Format(const char* format, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void Play(const TZavSound& sound) {
    ZavgSystem->PlaySound(sound);
}

// True when at least one button of the mask is set. It reads what the latest MultiInput->Update
// left, so a loop must call that once per frame before asking.
bool Pressed(uint16_t buttons) {
    return (MultiInput->Pressed & buttons) != 0;
}

} // namespace

// ---------------------------------------------------------------- the battle's windows

void TZavBattleStatusWindow::Open() {
    Setup(kStatusX, kLowerTop, 244, kLowerHeight, false);
    const TZavVocabulary& words = Words();
    for (int32_t a = 0; a < PartySize(); ++a) {
        const TZavgPlayerItem& hero = MemberAt(a);
        // Rows are 16 pixels apart and start at 8, so the fourth member's row starts at y 56 and
        // still fits the 80 pixel window.
        const int32_t y = 16 * a + 8;
        DrawText(8, y, hero.Name(), 0, true);
        DrawText(90, y, hero.TopConditionName(), hero.TopConditionColor(), true);
        DrawText(146, y, words.ShortHP, 1, true);
        DrawText(206, y, words.ShortSP, 1, true);
        DrawText(158, y, Format("%3d", hero.HP), hero.HPColor(), true);
        DrawText(218, y, Format("%3d", hero.SP), hero.SPColor(), true);
        DrawText(176, y, Format("/%3d", hero.MaxHP()), 0, true);
    }
    // The cursor moves over the members.
    VisibleRows = ItemCount = PartySize();
}

// Rebuilds EnemyList, which maps a window row to a troop index, leaving out absent and fallen
// enemies. If enemy 1 of a troop of three has fallen, the list is {0, 2} and row 1 means enemy 2.
// The list isn't kept up to date afterwards, so the window is opened anew for each choice.
void TZavBattleMonsterWindow::Open() {
    Setup(0, kLowerTop, 136, kLowerHeight, false);
    EnemyList.clear();
    for (int32_t i = 0; i < Enemies().Count(); ++i) {
        const TZavgMonsterItem& enemy = Enemies().ByIndex(i);
        if (enemy.Present && enemy.HP != 0) EnemyList.push_back(i);
    }
    ItemCount = static_cast<int32_t>(EnemyList.size());
    SetActive(true);
    Refresh();
}

// The index is a row, not a troop index, and must lie within EnemyList, as it isn't checked here.
void TZavBattleMonsterWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
    DrawText(x, y, Enemies().ByIndex(EnemyList[index]).DisplayName(), 0, true);
}

// Translates the cursor row back to a troop index. With the cursor on no row the answer is 0,
// which can't be told apart from a real choice of enemy 0; Retarget later moves the action on if
// that enemy isn't alive.
int32_t TZavBattleMonsterWindow::SelectedEnemy() const {
    return ItemIndex >= 0 && ItemIndex < static_cast<int32_t>(EnemyList.size())
               ? EnemyList[ItemIndex]
               : 0;
}

// Opening also blanks all lines, so callers open the window again to begin a fresh page even when
// it is already showing.
void TZavBattleMessageWindow::Open() {
    Setup(0, kLowerTop, kBoardWidth, kLowerHeight, false);
    Lines.fill({});
    Refresh();
}

// A line outside 0 to kLines - 1 fails the assertion. Effects that write to MessageLine + 1
// therefore need MessageLine to be at most kLines - 2 when they are called.
void TZavBattleMessageWindow::SetLine(int32_t line, const std::string& text) {
    ASSERT_TRUE_OR_FAIL(line >= 0 && line < kLines);
    Lines[line] = text;
    Refresh();
}

// The texts are kept in Lines and drawn after the base refresh, so a redraw for any reason brings
// them back.
void TZavBattleMessageWindow::Refresh() {
    TZavWindow::Refresh();
    for (int32_t i = 0; i < kLines; ++i)
        DrawText(8, 8 + 16 * i, Lines[i], 0, true);
}

// ---------------------------------------------------------------- the scene

TZavBattleScene::TZavBattleScene() {
    // Inside a constructor this calls the version of Reset in this class, not one of a derived
    // class. Reset uses the troop and the battle scripter, so those globals must exist before the
    // scene is created.
    Reset();
}

// The order matters to Draw, which paints the windows in this order, so a later one covers an
// earlier one where they overlap.
std::array<TZavWindow*, 8> TZavBattleScene::Windows() {
    return {&StatusWindow, &PartyCommandWindow, &HeroCommandWindow, &SkillWindow,
            &ItemWindow,   &AllyTargetWindow,   &MonsterWindow,     &BattleMessageWindow};
}

// Runs at construction, at the start of a battle and at its end. It leaves TroopId, BackdropName,
// PartyStrikesFirst, EscapeAllowed, DefeatContinues and StartedOnBlackScreen alone: Start and
// BattleEnd still read several of them after calling it, so clearing them here would lose the
// battle's settings.
void TZavBattleScene::Reset() {
    TZavScene::Reset();
    Started = 0;
    BattlePhase = 0;
    BackdropSheet.FreePixels();
    for (TZavWindow* window : Windows())
        window->Hide();
    HeroIndex = 0;
    CurrentHero = nullptr;
    ItemTopRow = 0;
    ItemCursor = 0;
    EscapeChance = 0;
    // ActionList holds plain pointers into the party and the troop and owns nothing, so it is
    // emptied before the troop is reset.
    ActionList.clear();
    Enemies().Reset();
    ZavgBattleScripter->Reset();
}

// Advances everything that moves by one frame, without drawing, waiting or reading input; the
// blocking loops do those around it. It can throw EZavBattleEnd, from the timer or from a battle
// script, so a caller must not count on the code after it being reached.
void TZavBattleScene::Step() {
    ZavgScreen->Update();
    Enemies().Update();
    for (TZavWindow* window : Windows())
        window->Update();
    ZavMessageWindow->Update();
    ZavgBattleScripter->RunBattle();
    if (Party().PartyTimer.InBattle) {
        // The party timer runs down here only if it is set to run in battle. At 0 seconds the
        // battle stops with brEnded, which is neither victory, escape nor defeat.
        Party().TickTimer();
        if (Party().TimerSeconds() == 0) BattleEnd(brEnded);
    }
    if (IsTestPlay && platform::Get().KeyHeld(vk::F9)) {
        // The debug scene runs on its own frames and hands the battle back
        // where it was.
        ZavgSystem->SceneRequest = snDebug;
        for (;;) {
            // The main loop is not running while this nested loop does, so input has to be polled
            // here.
            MultiInput->Update();
            ZavDebugScene->Update();
            // Leaving before the paint keeps the debug scene from being drawn once more after it
            // has asked for another scene.
            if (ZavgSystem->SceneRequest != snDebug) break;
            if (!FrameLags()) {
                ZavDebugScene->Paint();
                OrvaneDraw->Present();
            }
            OrvaneDraw->WaitFrame();
        }
    }
}

// Shows the battle for up to max frames, and lets a held decision or shift button cut that short
// after min. The test comes after frame i, so Wait(20, 60) lasts at least 21 frames and at most
// 60, while Wait(4, 4) is always 4 because i never reaches min.
void TZavBattleScene::Wait(int32_t min, int32_t max) {
    OrvaneDraw->ResetClock();
    for (int32_t i = 0; i < max; ++i) {
        MultiInput->Update();
        Step();
        WaitFrame();
        if (i >= min && (MultiInput->Held & (ibDecision | ibShift)) != 0) break;
    }
    // Holding cancel keeps the current text on screen for as long as the button stays down, even
    // after max frames.
    while ((MultiInput->Held & ibCancel) != 0) {
        MultiInput->Update();
        Step();
        WaitFrame();
    }
    // Without the flush, a button used to hurry the text could also count as a choice in the next
    // menu.
    MultiInput->Flush();
}

void TZavBattleScene::LoadBackdrop() {
    BackdropSheet.SetSize(kBoardWidth, kBackdropHeight);
    BackdropSheet.LoadFromFile(FindResourceFile(BackdropName, "Backdrop", ImageExtensions), true);
}

// Ends the battle without a winner. Like BattleEnd, it doesn't return to its caller.
void TZavBattleScene::EndByEvent() {
    BattleEnd(brEnded);
}

// Reports the result, leaves the battle picture and requests the next scene. It always finishes by
// throwing, so callers such as Victory and Escape need no return after it, and nothing placed
// after a call will run.
void TZavBattleScene::BattleEnd(uint8_t result) {
    BranchPointer.Write(result);
    for (int32_t i = 0; i < ZavgPlayer->Count(); ++i)
        ZavgPlayer->ByIndex(i).EndBattle();
    TZavgSystem& system = *ZavgSystem;
    // The screen is erased before Reset, because Reset frees the backdrop and hides the windows
    // that the transition still has to show.
    EraseScreen(system.BattleEndEraseTransition());
    Reset();
    ZavgScreen->SetFlash(0, 0, 0, 0, 0);
    // A test battle goes to game over after a fixed 30 frames, whatever the result, and nothing is
    // counted.
    if (IsBattleTest) {
        Wait(30, 30);
        system.SceneRequest = snGameOver;
    } else if (result == brDefeat && !DefeatContinues) {
        system.SceneRequest = snGameOver;
    } else {
        // Each battle that returns to the field adds to the total, and at most one of the three
        // result counts goes up with it. A battle stopped with brEnded adds to the total alone.
        Party().CountBattle();
        if (result == brVictory) Party().CountVictory();
        if (result == brEscape) Party().CountEscape();
        if (result == brDefeat) Party().CountDefeat();
        WorldLink().RefreshPages();
        system.SceneRequest = snField;
        // Clearing the fade-in first makes the field music come back without a gradual start.
        system.MusicBeforeBattle.FadeIn = 0;
        system.PlayMusic(system.MusicBeforeBattle, false);
        // When the battle began on a black screen the field is not revealed here, so the screen
        // stays dark.
        if (!StartedOnBlackScreen) ZavFieldScene->ShowScreen(system.BattleEndShowTransition());
        // The field is on screen: it does not fade in again.
        ZavFieldScene->Started = 1;
    }
    // The exception leaves any depth of nested waiting, choosing or scripting at once; Update
    // catches it.
    throw EZavBattleEnd();
}

// Blanks from MessageLine to the bottom and keeps the lines above. With MessageLine at 1, the line
// saying who acts stays while the results of the previous target disappear.
void TZavBattleScene::ClearRemainingLines() {
    for (int32_t line = MessageLine; line < TZavBattleMessageWindow::kLines; ++line)
        BattleMessageWindow.SetLine(line, "");
}

void TZavBattleScene::SetMessage(int32_t line, const std::string& text) {
    BattleMessageWindow.SetLine(line, text);
}

// ---------------------------------------------------------------- the opening

void TZavBattleScene::Start() {
    // Reset sets Started to 0, so the flag has to be raised after it; the other way round, Update
    // would start the battle again on each pass.
    Reset();
    Started = 1;
    LoadBackdrop();
    Enemies().SetupGroup(TroopId);
    Party().ResetTurns();
    ZavgScreen->SetFlash(0, 0, 0, 0, 0);
    // Both averages must be known, so this comes after SetupGroup has filled the troop. The chance
    // is set once here and then only grows, through failed escapes.
    EscapeChance = EscapeChanceOf(Enemies().AverageAgility(), Party().AverageAgility());
    // The empty message window is opened before the transition so that it is already part of the
    // picture being revealed.
    BattleMessageWindow.Open();
    ShowScreen(ZavgSystem->BattleStartShowTransition());
    ShowAppearances();
    if (PartyStrikesFirst) {
        BattleMessageWindow.Open();
        SetMessage(0, Words().FirstStrike);
        Wait(30, 90);
    }
    BattleMessageWindow.Hide();
    PartyCommand();
}

void TZavBattleScene::ShowAppearances() {
    TZavMessagePool& pool = *ZavMessagePool;
    pool.Clear();
    for (int32_t i = 0; i < Enemies().Count(); ++i) {
        const TZavgMonsterItem& enemy = Enemies().ByIndex(i);
        if (enemy.Present) pool.Add(enemy.DisplayName() + Words().EnemyAppears);
    }
    // Four lines a page.
    MessageLine = 0;
    while (pool.Count() > 0) {
        if (MessageLine == 0) {
            BattleMessageWindow.Open();
            Wait(4, 4);
        }
        SetMessage(MessageLine, pool.Take());
        MessageLine = (MessageLine + 1) % TZavBattleMessageWindow::kLines;
        // Lines of the same page follow each other after a fixed 8 frames. The longer hold, which
        // a button can shorten, comes when the page is full or the pool is empty.
        if (MessageLine != 0 && pool.Count() > 0)
            Wait(8, 8);
        else
            Wait(30, 90);
    }
}

// ---------------------------------------------------------------- commands

void TZavBattleScene::PartyCommand() {
    // Events and the end test come before the menu, so this call may end the battle instead of
    // returning. It also happens when the player cancels back from the first member.
    RunBattleEvents();
    BattleMessageWindow.Hide();
    if (!Party().AnyoneNeedsCommand()) {
        // NextHero increments before it looks, so -1 makes it begin with member 0. With nobody to
        // command it gives everyone an action and starts the turn directly.
        HeroIndex = -1;
        NextHero();
        return;
    }
    HeroCommandWindow.SetCursorVisible(false);
    StatusWindow.Open();
    StatusWindow.WindowX = kStatusX;
    StatusWindow.SetCursorVisible(false);
    const TZavVocabulary& words = Words();
    PartyCommandWindow.Setup(0, kLowerTop, kCommandWidth, kLowerHeight, false);
    PartyCommandWindow.DrawText(8, 8, words.CmdFight, 0, true);
    PartyCommandWindow.DrawText(8, 24, words.CmdAuto, 0, true);
    // Colour 3 marks escape as unavailable, but the entry can still be selected;
    // PartyCommandChosen answers that with the buzzer.
    PartyCommandWindow.DrawText(8, 40, words.CmdEscape, EscapeAllowed ? 0 : 3, true);
    PartyCommandWindow.ItemCount = 3;
    PartyCommandWindow.SetActive(true);
    BattlePhase = 0;
}

// Opens the menu for the member at HeroIndex, which must be a valid party index. The party menu is
// made inactive first so that the two menus don't both follow the cursor keys.
void TZavBattleScene::HeroCommand() {
    PartyCommandWindow.SetActive(false);
    CurrentHero = &MemberAt(HeroIndex);
    StatusWindow.SetIndex(HeroIndex);
    StatusWindow.SetCursorVisible(true);
    const TZavVocabulary& words = Words();
    HeroCommandWindow.Setup(kHeroCommandX, kLowerTop, kCommandWidth, kLowerHeight, false);
    HeroCommandWindow.DrawText(8, 8, words.CmdAttack, 0, true);
    HeroCommandWindow.DrawText(8, 24, CurrentHero->SkillCommandName(), 0, true);
    HeroCommandWindow.DrawText(8, 40, words.CmdDefend, 0, true);
    HeroCommandWindow.DrawText(8, 56, words.CmdItem, 0, true);
    HeroCommandWindow.ItemCount = 4;
    HeroCommandWindow.SetActive(true);
    BattlePhase = 1;
}

// Moves on from HeroIndex to the next member the player must command. Others are settled on the
// way: an AI-controlled one gets akChoose, which TurnStart turns into a real action, and one who
// can't act gets akNone. Past the last member the turn starts. In a party of three with member 1
// under AI control, the player commands 0, then 2.
void TZavBattleScene::NextHero() {
    for (;;) {
        ++HeroIndex;
        if (HeroIndex >= PartySize()) {
            TurnStart();
            return;
        }
        TZavgPlayerItem& member = MemberAt(HeroIndex);
        if (member.NeedsCommand()) {
            HeroCommand();
            return;
        }
        member.Action->ActionKind = member.IsAiControlled() ? akChoose : akNone;
    }
}

// Walks backwards over the members that need no command, mirroring NextHero. Before the first one
// it returns to the party menu.
void TZavBattleScene::PrevHero() {
    for (;;) {
        --HeroIndex;
        if (HeroIndex < 0) {
            // PartyCommand sets up the windows at their resting places, and SlideBack then moves
            // them in from the left, so the order can't be swapped.
            PartyCommand();
            SlideBack();
            return;
        }
        if (MemberAt(HeroIndex).NeedsCommand()) {
            HeroCommand();
            return;
        }
    }
}

// Treats the three windows as one strip that moves as a whole. At partyX 0 they stand at 0, 76 and
// 320, the hero menu just outside the right edge; at -76 they stand at -76, 0 and 244, the party
// menu just outside the left edge.
void TZavBattleScene::PlaceCommandWindows(int32_t partyX) {
    PartyCommandWindow.WindowX = partyX;
    StatusWindow.WindowX = partyX + kStatusX;
    HeroCommandWindow.WindowX = partyX + kBoardWidth;
}

// Nine frames of 8 pixels each: the first puts the strip at -12 and the last at -76, where the
// hero menu is fully visible.
void TZavBattleScene::SlideIn() {
    OrvaneDraw->ResetClock();
    for (int32_t i = 1; i <= 9; ++i) {
        PlaceCommandWindows(-8 * i - 4);
        Step();
        WaitFrame();
    }
    MultiInput->Flush();
}

// The way back, also nine frames, from -64 to 0.
void TZavBattleScene::SlideBack() {
    for (int32_t n = 8; n >= 0; --n) {
        PlaceCommandWindows(-8 * n);
        Step();
        WaitFrame();
    }
    MultiInput->Flush();
}

void TZavBattleScene::Update() {
    try {
        // The opening runs within the first pass and blocks until the party command is ready, so
        // the rest of that pass already deals with the menu.
        if (!Started) Start();
        Step();
        switch (BattlePhase) {
        case 0:
            if (Pressed(ibDecision)) PartyCommandChosen();
            break;
        case 1:
            if (Pressed(ibDecision)) {
                HeroCommandChosen();
            } else if (Pressed(ibCancel)) {
                Play(ZavgSystem->CancelSound());
                PrevHero();
            }
            break;
        case 2:
            // Events run before each fighter, not once per turn. They also test for the end, so
            // nobody acts after one side is down.
            RunBattleEvents();
            if (!ActionList.empty()) {
                TZavgUnitItem& fighter = *ActionList.front();
                Act(fighter);
                // The entry leaves the list only after Act is done. If the battle ends inside Act,
                // this line is skipped and the list has already been emptied by Reset.
                ActionList.erase(ActionList.begin());
            } else {
                // The first strike covers a single turn, so it is dropped once every fighter of
                // that turn has had a go.
                PartyStrikesFirst = 0;
                PartyCommand();
            }
            break;
        default:
            break;
        }
    } catch (const EZavBattleEnd&) {
        // The battle has ended; the scene now requested takes over.
    }
}

void TZavBattleScene::PartyCommandChosen() {
    const TZavgSystem& system = *ZavgSystem;
    switch (PartyCommandWindow.ItemIndex) {
    case 0:
        Play(system.DecisionSound());
        HeroIndex = -1;
        // NextHero sets the hero menu up at its final place, and SlideIn moves it out to the right
        // before any frame shows it there.
        NextHero();
        SlideIn();
        return;
    case 1:
        Play(system.DecisionSound());
        AutoBattle();
        return;
    case 2:
        // The phase stays at 0 after the buzzer, so the player simply chooses again.
        if (!EscapeAllowed) {
            Play(system.BuzzerSound());
            return;
        }
        Play(system.DecisionSound());
        Escape();
        return;
    default:
        return;
    }
}

// Writes the choice into the member's own Action, then asks for the target, skill or item it
// needs. A cancelled sub-choice gives the menu back to the same member; otherwise the next member
// follows.
void TZavBattleScene::HeroCommandChosen() {
    Play(ZavgSystem->DecisionSound());
    HeroCommandWindow.SetActive(false);
    TZavgUnitActItem& action = *CurrentHero->Action;
    bool chosen = true;
    switch (HeroCommandWindow.ItemIndex) {
    case 0:
        action.ActionKind = akBasic;
        action.BasicActionType = baAttack;
        // A hero whose attack strikes everyone has no target to pick, so the enemy list is
        // skipped.
        if (CurrentHero->AttacksAll())
            action.TargetKind = tkAllEnemies;
        else
            chosen = ChooseMonsterTarget();
        break;
    case 1:
        action.ActionKind = akSkill;
        chosen = ChooseSkill();
        break;
    case 2:
        action.ActionKind = akBasic;
        action.BasicActionType = baDefend;
        break;
    case 3:
        action.ActionKind = akItem;
        chosen = ChooseItem();
        break;
    default:
        return;
    }
    if (chosen)
        NextHero();
    else
        HeroCommandWindow.SetActive(true);
}

// One frame of a choice loop. Input is read before Step so that the windows move their cursors
// with fresh buttons, and the caller then tests the same buttons.
void TZavBattleScene::ChoiceFrame() {
    MultiInput->Update();
    Step();
    WaitFrame();
}

// Blocks until an enemy is picked or the choice is cancelled. The target is written only on a
// decision; false means the action's target is as it was before.
bool TZavBattleScene::ChooseMonsterTarget() {
    const TZavgSystem& system = *ZavgSystem;
    OrvaneDraw->ResetClock();
    MonsterWindow.Open();
    bool chosen = false;
    for (;;) {
        ChoiceFrame();
        if (Pressed(ibDecision)) {
            Play(system.DecisionSound());
            CurrentHero->Action->TargetKind = tkOneEnemy;
            CurrentHero->Action->TargetIndex = MonsterWindow.SelectedEnemy();
            chosen = true;
            break;
        }
        if (Pressed(ibCancel)) {
            Play(system.CancelSound());
            break;
        }
    }
    MonsterWindow.Hide();
    MultiInput->Flush();
    return chosen;
}

bool TZavBattleScene::ChooseAllyTarget() {
    const TZavgSystem& system = *ZavgSystem;
    OrvaneDraw->ResetClock();
    AllyTargetWindow.Open();
    // Open places this window at x 76, beside the party menu; for picking an ally it belongs at
    // the left edge.
    AllyTargetWindow.WindowX = 0;
    AllyTargetWindow.SetActive(true);
    bool chosen = false;
    for (;;) {
        ChoiceFrame();
        if (Pressed(ibDecision)) {
            Play(system.DecisionSound());
            CurrentHero->Action->TargetKind = tkOneHero;
            // The window has one row for each member in party order, fallen ones included, so the
            // row can be used as the party index as it is.
            CurrentHero->Action->TargetIndex = AllyTargetWindow.ItemIndex;
            chosen = true;
            break;
        }
        if (Pressed(ibCancel)) {
            Play(system.CancelSound());
            break;
        }
    }
    AllyTargetWindow.Hide();
    MultiInput->Flush();
    return chosen;
}

// Sets the target the skill's scope calls for and returns false if the player backs out or the
// scope is unknown, which sends ChooseSkill back to its list. Skills that aren't of the normal
// type need no target.
bool TZavBattleScene::ChooseSkillTarget(int32_t skillId) {
    const TZavSkillItem& skill = DbSkill->ById(skillId);
    TZavgUnitActItem& action = *CurrentHero->Action;
    if (skill.SkillType != kNormalSkill) {
        action.TargetKind = tkNone;
        return true;
    }
    switch (skill.Scope) {
    case kScopeOneEnemy:
        return ChooseMonsterTarget();
    case kScopeAllEnemies:
        action.TargetKind = tkAllEnemies;
        return true;
    case kScopeUser:
        action.TargetKind = tkOneHero;
        // HeroIndex is the member being commanded, so a skill on the user aims at that party
        // index.
        action.TargetIndex = HeroIndex;
        return true;
    case kScopeOneAlly:
        return ChooseAllyTarget();
    case kScopeAllAllies:
        action.TargetKind = tkAllHeroes;
        return true;
    default:
        return false;
    }
}

// Medicine asks for an ally or takes the whole party, and a special item follows the rules of its
// skill. Other items are accepted without a question, as ItemAction uses no target for them.
bool TZavBattleScene::ChooseItemTarget(int32_t itemId) {
    const TZavItemItem& item = DbItem->ById(itemId);
    if (item.ItemType == kMedicine) {
        if (item.TargetAll == 0) return ChooseAllyTarget();
        CurrentHero->Action->TargetKind = tkAllHeroes;
        return true;
    }
    if (item.ItemType == kSpecialItem) return ChooseSkillTarget(item.SkillId);
    return true;
}

// Runs the skill list until a usable skill with a target is chosen or the player cancels.
// Cancelling the target choice leads back to the list, not to the hero menu.
bool TZavBattleScene::ChooseSkill() {
    const TZavgSystem& system = *ZavgSystem;
    TZavgUnitActItem& action = *CurrentHero->Action;
    OrvaneDraw->ResetClock();
    SkillWindow.Open(CurrentHero->Id);
    // The list reopens where this hero last left it. An id of 0 means nothing was picked before,
    // and the list keeps its opening position.
    if (action.SkillId > 0) {
        SkillWindow.SetTopRow(action.SkillListTopRow);
        SkillWindow.SelectSkill(action.SkillId);
    }
    bool chosen = false;
    for (;;) {
        ChoiceFrame();
        if (Pressed(ibDecision)) {
            // The position is stored before the skill is tested, so even a refused skill is
            // remembered as the last place in the list.
            action.SkillListTopRow = SkillWindow.TopRow;
            action.SkillId = SkillWindow.SelectedSkill();
            if (!CurrentHero->CanUseSkill(action.SkillId)) {
                Play(system.BuzzerSound());
                continue;
            }
            Play(system.DecisionSound());
            // The list stops following the cursor keys while the target window has them, and gets
            // them back only if that choice is cancelled.
            SkillWindow.SetActive(false);
            if (ChooseSkillTarget(action.SkillId)) {
                SkillWindow.Hide();
                chosen = true;
                break;
            }
            SkillWindow.SetActive(true);
        } else if (Pressed(ibCancel)) {
            Play(system.CancelSound());
            SkillWindow.Hide();
            break;
        }
    }
    MultiInput->Flush();
    return chosen;
}

// Works like ChooseSkill, except that the list position lives in the scene, not in the hero's
// action: the next member to open the items starts where the last one decided, until Reset clears
// it.
bool TZavBattleScene::ChooseItem() {
    const TZavgSystem& system = *ZavgSystem;
    TZavgUnitActItem& action = *CurrentHero->Action;
    OrvaneDraw->ResetClock();
    ItemWindow.Open(CurrentHero->Id);
    if (ItemCursor > 0) {
        ItemWindow.SetTopRow(ItemTopRow);
        ItemWindow.SetIndex(ItemCursor);
    }
    bool chosen = false;
    for (;;) {
        ChoiceFrame();
        if (Pressed(ibDecision)) {
            ItemTopRow = ItemWindow.TopRow;
            ItemCursor = ItemWindow.ItemIndex;
            action.ItemId = ItemWindow.SelectedItem();
            if (!CurrentHero->CanUseItem(action.ItemId)) {
                Play(system.BuzzerSound());
                continue;
            }
            Play(system.DecisionSound());
            ItemWindow.SetActive(false);
            if (ChooseItemTarget(action.ItemId)) {
                ItemWindow.Hide();
                chosen = true;
                break;
            }
            ItemWindow.SetActive(true);
        } else if (Pressed(ibCancel)) {
            Play(system.CancelSound());
            ItemWindow.Hide();
            break;
        }
    }
    MultiInput->Flush();
    return chosen;
}

// Leaves every member's action open as akChoose; TurnStart then lets each fighter pick for itself.
void TZavBattleScene::AutoBattle() {
    for (int32_t i = 0; i < PartySize(); ++i)
        MemberAt(i).Action->ActionKind = akChoose;
    TurnStart();
}

void TZavBattleScene::Escape() {
    // The party's actions are cleared before the attempt, so a failed escape costs the whole turn.
    for (int32_t i = 0; i < PartySize(); ++i)
        MemberAt(i).Action->ActionKind = akNone;
    BattleMessageWindow.Open();
    // The draw is made even when the first strike makes success certain, so the sequence of random
    // numbers doesn't depend on that. A chance of 100 or more can't fail.
    if (Random(100) < EscapeChance || PartyStrikesFirst) {
        SetMessage(0, Words().EscapeSuccess);
        Wait(10, 40);
        Play(ZavgSystem->EscapeSound());
        BattleEnd(brEscape);
    }
    SetMessage(0, Words().EscapeFailure);
    Wait(10, 40);
    // Each failure makes the next attempt easier: a chance of 60 becomes 70, then 80. Nothing
    // lowers it before Reset.
    EscapeChance += 10;
    // The enemies act; the party does nothing this turn.
    TurnStart();
}

// Fixes what each fighter will do and in which order, then hands over to phase 2. The steps depend
// on each other: actions first, then the list, then the initiative, then the sort.
void TZavBattleScene::TurnStart() {
    Party().NextTurn();
    if (PartyStrikesFirst) {
        for (int32_t i = 0; i < Enemies().Count(); ++i)
            Enemies().ByIndex(i).Action->ActionKind = akNone;
    } else {
        Enemies().ChooseActions();
    }
    StatusWindow.Hide();
    PartyCommandWindow.Hide();
    HeroCommandWindow.Hide();
    BattleMessageWindow.Open();
    ActionList.clear();
    for (int32_t i = 0; i < PartySize(); ++i)
        ActionList.push_back(&MemberAt(i));
    for (int32_t i = 0; i < Enemies().Count(); ++i) {
        TZavgMonsterItem& enemy = Enemies().ByIndex(i);
        // Absent enemies don't enter the list, so one that appears during the turn acts only from
        // the next turn on.
        if (enemy.Present) ActionList.push_back(&enemy);
    }
    for (TZavgUnitItem* fighter : ActionList)
        if (fighter->Action->ActionKind == akChoose) fighter->ChooseAction();
    // Initiative is rolled once per fighter before sorting. Rolling inside the comparison would
    // give contradictory answers, which the sort doesn't allow.
    for (TZavgUnitItem* fighter : ActionList)
        fighter->RollInitiative();
    // Fighters of equal initiative may act in any order; keeping the list's
    // order among them makes a battle repeat exactly under a seed.
    std::stable_sort(ActionList.begin(), ActionList.end(),
                     [](const TZavgUnitItem* a, const TZavgUnitItem* b) {
                         // The highest initiative comes first, since phase 2 takes fighters from
                         // the front.
                         return a->Initiative > b->Initiative;
                     });
    ZavgBattleScripter->ClearPageFlags();
    BattlePhase = 2;
}

// ---------------------------------------------------------------- troop pages and the end

void TZavBattleScene::RunBattleEvents() {
    // Runs troop pages one after another until none starts, with the end test before the first and
    // after each. It returns only with the scripter idle and both sides still in the fight;
    // otherwise it leaves by exception.
    TZavgBattleScripter& scripter = *ZavgBattleScripter;
    EndChecks();
    BattleMessageWindow.Open();
    for (;;) {
        while (scripter.IsRunning()) {
            MultiInput->Update();
            Step();
            // The second test saves an idle frame when the page finished during this Step.
            if (scripter.IsRunning()) WaitFrame();
        }
        // A game-over command has taken the game elsewhere: no result, no end.
        if (ZavgSystem->SceneRequest == snGameOver) throw EZavBattleEnd();
        // A page may have brought down one side, so this is tested again before another page can
        // start.
        EndChecks();
        scripter.StartTroopPages(TroopId);
        if (!scripter.IsRunning()) return;
    }
}

// The party is tested first, so if both sides are down the battle is lost. An empty party also
// counts as down. Defeat and Victory don't return, so getting past this call means that the battle
// goes on.
void TZavBattleScene::EndChecks() {
    bool partyDown = true;
    for (int32_t i = 0; i < PartySize(); ++i)
        if (!MemberAt(i).IsIncapacitated()) partyDown = false;
    if (partyDown) Defeat();
    bool enemyAlive = false;
    for (int32_t i = 0; i < Enemies().Count(); ++i)
        if (Enemies().ByIndex(i).IsAlive()) enemyAlive = true;
    if (!enemyAlive) Victory();
}

// Adds up the rewards, announces them, hands them out and ends the battle with brVictory.
void TZavBattleScene::Victory() {
    TZavgSystem& system = *ZavgSystem;
    const TZavVocabulary& words = Words();
    system.PlayMusic(system.VictoryMusic(), false);
    BattleMessageWindow.Hide();
    ZavMessageWindow->BeginMessage();

    // Summed wide: no troop can overflow the rewards.
    int64_t exp = 0;
    int64_t gold = 0;
    std::vector<int32_t> drops;
    for (int32_t i = 0; i < Enemies().Count(); ++i) {
        const TZavgMonsterItem& enemy = Enemies().ByIndex(i);
        // Enemies that stayed hidden, ran away or blew themselves up are not present and give
        // nothing.
        if (!enemy.Present) continue;
        exp += enemy.RewardExp();
        gold += enemy.RewardGold();
        if (enemy.DropItem() > 0 && enemy.DropChance() >= Random(100))
            drops.push_back(enemy.DropItem());
    }
    // The 64-bit totals are brought back into 32 bits here: a sum of 3,000,000,000 becomes
    // 2,147,483,647 instead of turning negative.
    const auto expGained = static_cast<int32_t>(std::clamp<int64_t>(exp, INT_MIN, INT_MAX));
    const auto goldFound = static_cast<int32_t>(std::clamp<int64_t>(gold, INT_MIN, INT_MAX));

    TZavMessagePool& pool = *ZavMessagePool;
    pool.Clear();
    pool.Add(words.Victory + "\\|");
    // Lines for experience and gold are left out when there is nothing to report, but the victory
    // text is always shown.
    if (expGained > 0) pool.Add(std::to_string(expGained) + '\x01' + words.ExpGained + "\\.");
    if (goldFound > 0)
        pool.Add(words.GoldFoundPrefix + '\x01' + std::to_string(goldFound) + words.Currency +
                 words.GoldFoundSuffix + "\\.");
    for (const int32_t item : drops)
        pool.Add(DbItem->ById(item).Name + words.ItemFound + "\\.");
    ShowPooledMessages();

    // Each member still standing gets the full amount, not a share: 100 experience for a party of
    // four is 100 each. Fallen members get none.
    for (int32_t i = 0; i < PartySize(); ++i)
        if (MemberAt(i).HP > 0) MemberAt(i).GainExp(expGained, true);
    Party().AddGold(goldFound);
    for (const int32_t item : drops)
        Party().AddItems(item, 1);
    // The first call emptied the pool, so this one shows only messages added while the rewards
    // were handed out, and returns without a page if there are none.
    ShowPooledMessages();
    BattleMessageWindow.Open();
    BattleEnd(brVictory);
}

// Shows the defeat text over the battle and waits for it to be closed. Whether the game is over or
// goes on in the field is decided in BattleEnd, by DefeatContinues.
void TZavBattleScene::Defeat() {
    TZavgSystem& system = *ZavgSystem;
    system.PlayMusic(system.GameOverMusic(), false);
    BattleMessageWindow.Hide();
    ZavMessageWindow->BeginMessage();
    ZavMessageWindow->AddLine(Words().Defeat);
    WaitForMessageWindow();
    ZavMessageWindow->Hide();
    BattleMessageWindow.Open();
    BattleEnd(brDefeat);
}

// Step updates the message window, so it is the Step in this loop that lets the window close. The
// second test avoids a wasted frame after closing.
void TZavBattleScene::WaitForMessageWindow() {
    const TZavMessageWindow& window = *ZavMessageWindow;
    while (window.IsOpen()) {
        MultiInput->Update();
        Step();
        if (window.IsOpen()) WaitFrame();
    }
}

// Empties the pool page by page, each page holding up to kMaxLines lines. The pool entries "A", ""
// and "B" give two pages, one with A and one with B.
void TZavBattleScene::ShowPooledMessages() {
    TZavMessagePool& pool = *ZavMessagePool;
    TZavMessageWindow& window = *ZavMessageWindow;
    MessageLine = 0;
    while (pool.Count() > 0) {
        ZavgSystem->FaceAllowed = 0;
        window.BeginMessage();
        while (pool.Count() > 0 && window.LineCount() < TZavMessageWindow::kMaxLines) {
            const std::string line = pool.Take();
            // Any empty line ends the page, also before its first line.
            if (line.empty()) break;
            window.AddLine(line);
        }
        // A page that begins with an empty line has nothing to show, so no wait is made. The loop
        // still ends, because that line has been taken from the pool.
        if (window.LineCount() == 0) continue;
        WaitForMessageWindow();
    }
    window.Hide();
}

// ---------------------------------------------------------------- drawing

void TZavBattleScene::Draw() {
    // Paints from back to front: backdrop, enemies, weather, windows, message window, timer. The
    // order decides what covers what, so moving a step changes the picture.
    TOrvaneBoard& board = *OrvaneDraw->Board;
    const TZavgScreen& screen = *ZavgScreen;
    board.Clear();
    screen.ApplyToneAndFlash(BackdropSheet.Tone2, screen.TintRed(), screen.TintGreen(),
                             screen.TintBlue(), screen.TintGray());
    board.Draw(screen.ShakeOffsetX, screen.ShakeOffsetY, BackdropSheet,
               {0, 0, kBoardWidth, kBackdropHeight});
    Enemies().Draw(board);
    ZavgScreen->DrawWeather(board);
    for (TZavWindow* window : Windows())
        window->Draw();
    ZavMessageWindow->Draw();
    const auto& timer = Party().PartyTimer;
    if (timer.InBattle && timer.Visible) SystemGraphic->DrawTimer(4, 140, timer.Frames);
}

// ---------------------------------------------------------------- actions

namespace {

constexpr uint8_t kSwitchSkill = 3;
constexpr uint8_t kSwitchItem = 10;
// Used as a stat number next to the ones in TZavgUnitItem, so it must differ from those for
// attack, defence, spirit and agility.
constexpr int32_t kSPStat = 1;

// The cast is made only after IsEnemy says so; for a hero the result is null, which callers use to
// tell the sides apart.
TZavgMonsterItem* AsEnemy(TZavgUnitItem& fighter) {
    return fighter.IsEnemy() ? static_cast<TZavgMonsterItem*>(&fighter) : nullptr;
}

// The turn count doubles as the flag: above 0 the fighter has the condition, and ConditionTurn
// raises the count on each of the fighter's turns.
bool Holds(const TZavgUnitItem& fighter, int32_t conditionId) {
    return fighter.GetConditionTurns(conditionId) > 0;
}

int32_t ConditionCount() {
    return DbStatus->Count();
}
int32_t AttributeCount() {
    return DbAttrib->Count();
}

bool EnemyScope(uint8_t scope) {
    return scope == kScopeOneEnemy || scope == kScopeAllEnemies;
}
bool AllyScope(uint8_t scope) {
    return scope == kScopeUser || scope == kScopeOneAlly || scope == kScopeAllAllies;
}

// A percentage of a value, in 64 bits and brought back into range.
int32_t PercentOf(int32_t value, int32_t percent) {
    // The product is taken in 64 bits, as 30,000,000 times 100 would not fit in 32. The division
    // drops the fraction: 50 percent of 7 is 3.
    return static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{value} * percent / 100, INT_MIN, INT_MAX));
}
// Stops at the ends of the int32_t range instead of wrapping round.
int32_t Sum(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

// A cost halved, rounding up, for a fighter that pays half.
int32_t CostFor(const TZavgUnitItem& fighter, int32_t cost) {
    // A cost of 7 becomes 4, a cost of 1 stays 1, and 0 stays 0.
    return fighter.HalfSPCost() ? Sum(cost, 1) / 2 : cost;
}

// A rate test: a draw below 100 under the percentage.
bool Happens(int32_t rate) {
    // Draws run from 0 to 99, so a rate of 0 never succeeds and one of 100 always does.
    return Random(100) < rate;
}

const std::string kHalfSpace = "\x01";

// Every number without a case of its own gets the agility term, so callers must pass a real stat.
const std::string& StatTerm(int32_t stat) {
    const TZavVocabulary& words = Words();
    switch (stat) {
    case kSPStat:
        return words.TermSP;
    case TZavgUnitItem::kAttack:
        return words.TermAttack;
    case TZavgUnitItem::kDefense:
        return words.TermDefense;
    case TZavgUnitItem::kSpirit:
        return words.TermSpirit;
    default:
        return words.TermAgility;
    }
}

std::string DamageLine(const TZavgUnitItem& target, int32_t amount, const std::string& word) {
    return target.DisplayName() + " =" + kHalfSpace + std::to_string(amount) + kHalfSpace + word;
}

std::string StatLine(const TZavgUnitItem& target, const std::string& term, int32_t amount,
                     const std::string& word) {
    return target.DisplayName() + "  " + term + "- " + kHalfSpace + std::to_string(amount) +
           kHalfSpace + word;
}

std::string DrainLine(const TZavgUnitItem& target, bool hp, int32_t amount) {
    const TZavVocabulary& words = Words();
    const std::string& term = hp ? words.TermHP : words.TermSP;
    const std::string joint = target.IsEnemy() ? "  " : hp ? "= " : " =";
    return target.DisplayName() + joint + term + " ?" + kHalfSpace + std::to_string(amount) +
           kHalfSpace + (target.IsEnemy() ? words.AbsorbedFromEnemy : words.AbsorbedFromHero);
}

const std::string& FailureText(int32_t kind) {
    const TZavVocabulary& words = Words();
    // The function returns a reference, so the empty text for unknown kinds has to outlive the
    // call.
    static const std::string none;
    switch (kind) {
    case 0:
        return words.SkillFailureA;
    case 1:
        return words.SkillFailureB;
    case 2:
        return words.SkillFailureC;
    case 3:
        return words.SkillFailureD;
    default:
        return none;
    }
}

} // namespace

// Carries out the action a fighter chose at the start of the turn. Much may have changed since
// then, so the choice is tested again first; a dropped action shows no message and skips the
// fighter's condition turn as well.
void TZavBattleScene::Act(TZavgUnitItem& fighter) {
    TZavgUnitActItem& action = *fighter.Action;
    TZavgMonsterItem* enemy = AsEnemy(fighter);
    // Actions that no longer make sense are dropped without a word.
    if (PartyStrikesFirst && enemy) return;
    // A script may have taken the hero out of the party after the list was made.
    if (fighter.IsHero() && !Party().HasMember(fighter.Id)) return;
    // SP may have been lost, or a condition gained, since the skill was chosen.
    if (action.ActionKind == akSkill && !fighter.CanUseSkill(action.SkillId)) return;
    // Another fighter may have used up the last one earlier in the same turn.
    if (action.ActionKind == akItem && !Party().Owns(action.ItemId)) return;
    if (action.TargetKind == tkOneHero && action.TargetIndex >= PartySize()) return;
    // An enemy doesn't waste a supporting skill on a companion that has nothing to gain from it
    // any more.
    if (enemy && action.ActionKind == akSkill && action.TargetKind == tkOneEnemy &&
        !Enemies().ByIndex(action.TargetIndex).WouldBenefit(action.SkillId))
        return;

    // A fighter that has lost control chooses again at the moment it acts, which replaces whatever
    // was commanded at the start of the turn.
    if (action.ActionKind == akChoose || fighter.AttacksRandomly() || fighter.AttacksAllies())
        fighter.ChooseAction();
    if (enemy) enemy->Flash(31, 31, 31, 10, 10);
    // Conditions take their turn before akNone is tested, so a fighter that does nothing still
    // recovers or suffers from them.
    ConditionTurn(fighter);
    if (action.ActionKind == akNone) {
        if (enemy) enemy->Flash(31, 31, 31, 0, 0);
        return;
    }
    BattleMessageWindow.Open();
    Wait(4, 4);
    switch (action.ActionKind) {
    case akBasic:
        BasicAction(fighter);
        break;
    case akSkill:
        SkillAction(fighter);
        break;
    case akTransform:
        TransformAction(fighter);
        break;
    case akItem:
        ItemAction(fighter);
        break;
    default:
        break;
    }
    // The switches are set after the action whether or not it hit anything.
    if (action.SwitchOnId > 0) ZavgSystem->SetSwitch(action.SwitchOnId, true);
    if (action.SwitchOffId > 0) ZavgSystem->SetSwitch(action.SwitchOffId, false);
}

// Gives each condition the fighter holds its turn: it either ends, or its count goes up and it
// takes its HP and SP. With RecoveryTurns 3, counts 1 to 3 pass without a draw, and from 4 on each
// turn draws against RecoveryChance.
void TZavBattleScene::ConditionTurn(TZavgUnitItem& fighter) {
    // Taken before the loop, because recoveries inside it can change which condition is on top.
    // Only this one is announced, so several conditions don't fill the turn with messages.
    const int32_t top = fighter.TopCondition();
    for (int32_t id = 1; id <= ConditionCount(); ++id) {
        const int32_t turns = fighter.GetConditionTurns(id);
        if (turns < 1) continue;
        const TZavStatusItem& condition = DbStatus->ById(id);
        // The recovery draw is made only once the hold turns are over.
        if (turns > condition.RecoveryTurns && Happens(condition.RecoveryChance)) {
            fighter.RemoveCondition(id);
            if (id == top) {
                BattleMessageWindow.Open();
                Wait(4, 4);
                SetMessage(0, fighter.DisplayName() + condition.RecoveryMessage);
                Wait(20, 60);
            }
            continue;
        }
        // Reached only if the condition stays, so the turn of recovery costs no HP or SP. With 200
        // maximum HP, 5 percent and 3 points, the loss is 10 + 3 = 13.
        fighter.SetConditionTurns(id, turns + 1);
        fighter.LoseHP(
            Sum(PercentOf(fighter.MaxHP(), condition.HPPercentPerTurn), condition.HPPointsPerTurn),
            false);
        fighter.LoseSP(
            Sum(PercentOf(fighter.MaxSP(), condition.SPPercentPerTurn), condition.SPPointsPerTurn));
    }
    // Holds is asked again since the loop may just have removed the condition; its continuing text
    // would then contradict the recovery text.
    if (top > 0 && Holds(fighter, top)) {
        const std::string& message = DbStatus->ById(top).ContinueMessage;
        if (message.empty()) return;
        BattleMessageWindow.Open();
        Wait(4, 4);
        SetMessage(0, fighter.DisplayName() + message);
        Wait(20, 60);
    }
}

// Keeps a living target, or moves the action to the first living fighter on the same side. If
// enemy 0 has fallen and enemy 1 lives, a TargetIndex of 0 becomes 1. False means nobody there is
// alive; actions without a single target always pass.
bool TZavBattleScene::Retarget(TZavgUnitItem& fighter) {
    TZavgUnitActItem& action = *fighter.Action;
    const auto retarget = [&action](int32_t count, auto fighterAt) {
        // The range is tested before the fighter is fetched, so an index outside the group simply
        // counts as not alive.
        const auto alive = [&](int32_t i) { return i >= 0 && i < count && fighterAt(i).IsAlive(); };
        if (!alive(action.TargetIndex))
            for (int32_t i = 0; i < count; ++i)
                if (alive(i)) {
                    // The new index is written into the action itself, so the animation and the
                    // target list that follow agree with it.
                    action.TargetIndex = i;
                    break;
                }
        return alive(action.TargetIndex);
    };
    if (action.TargetKind == tkOneHero)
        return retarget(PartySize(), [](int32_t i) -> TZavgUnitItem& { return MemberAt(i); });
    if (action.TargetKind == tkOneEnemy)
        return retarget(Enemies().Count(),
                        [](int32_t i) -> TZavgUnitItem& { return Enemies().ByIndex(i); });
    return true;
}

// Turns the action's target into pointers, which stay owned by the party and the troop. Fallen and
// absent fighters are included, so AttackTarget, SkillOn and ItemOn each decide for themselves
// whom to skip. With no target the list is empty.
std::vector<TZavgUnitItem*> TZavBattleScene::Targets(const TZavgUnitItem& fighter) const {
    const TZavgUnitActItem& action = *fighter.Action;
    std::vector<TZavgUnitItem*> targets;
    switch (action.TargetKind) {
    case tkOneHero:
        if (action.TargetIndex >= 0 && action.TargetIndex < PartySize())
            targets.push_back(&MemberAt(action.TargetIndex));
        break;
    case tkAllHeroes:
        for (int32_t i = 0; i < PartySize(); ++i)
            targets.push_back(&MemberAt(i));
        break;
    case tkOneEnemy:
        // The enemy index is not range-checked here, unlike the hero index above, so it has to be
        // valid already.
        targets.push_back(&Enemies().ByIndex(action.TargetIndex));
        break;
    case tkAllEnemies:
        for (int32_t i = 0; i < Enemies().Count(); ++i)
            targets.push_back(&Enemies().ByIndex(i));
        break;
    default:
        break;
    }
    return targets;
}

// Everything that isn't aimed at enemies, including an action without a target, plays on the party
// side.
void TZavBattleScene::PlayOnTarget(int32_t animationId, const TZavgUnitItem& fighter) {
    const TZavgUnitActItem& action = *fighter.Action;
    const int32_t target = action.TargetKind == tkAllEnemies ? kAllEnemies
                           : action.TargetKind == tkOneEnemy ? action.TargetIndex
                                                             : kPartySide;
    Enemies().PlayAnimation(animationId, target);
}

// Holds at least 21 frames even if no animation plays, then goes on frame by frame until it has
// finished. Decision can shorten the first part but not the animation.
void TZavBattleScene::WaitForAnimation() {
    Wait(20, 40);
    while (Enemies().AnimationRunning)
        Wait(1, 1);
}

void TZavBattleScene::BasicAction(TZavgUnitItem& fighter) {
    const TZavVocabulary& words = Words();
    switch (fighter.Action->BasicActionType) {
    // Both kinds share one path; AttackTarget looks at the type again to decide on a second blow.
    case baAttack:
    case baDoubleAttack:
        Attack(fighter);
        return;
    // Only the text is shown. The action stays in the fighter's Action, where it can still be seen
    // while others strike later in the turn.
    case baDefend:
        SetMessage(0, fighter.DisplayName() + words.Defending);
        Wait(20, 60);
        return;
    case baObserve:
        SetMessage(0, fighter.DisplayName() + words.Observing);
        Wait(20, 60);
        return;
    case baChargeUp:
        SetMessage(0, fighter.DisplayName() + words.ChargingUp);
        Wait(20, 60);
        // The charge waits in the fighter until a blow lands; Hit uses it up.
        fighter.Charged = 1;
        return;
    case baSelfDestruct:
        SelfDestructAction(fighter);
        return;
    case baEscape:
        RunAway(fighter);
        return;
    default:
        return;
    }
}

void TZavBattleScene::Attack(TZavgUnitItem& fighter) {
    // With nobody left to hit, the attack ends here, before any text or SP cost.
    if (!Retarget(fighter)) return;
    SetMessage(0, fighter.DisplayName() + Words().NormalAttack);
    // The weapon's cost is paid once per attack, before the blows, so a miss costs as much as a
    // hit.
    fighter.LoseSP(CostFor(fighter, fighter.WeaponSPCost()));
    if (fighter.IsEnemy()) {
        // No picture: the enemy-attack sound and a hold.
        Enemies().PlayAnimation(0, kPartySide);
        WaitForAnimation();
    } else {
        const auto& hero = static_cast<const TZavgPlayerItem&>(fighter);
        if (const int32_t first = hero.AttackAnimation(); first > 0) PlayOnTarget(first, fighter);
        if (const int32_t second = hero.SecondAttackAnimation(); second > 0) {
            // The second weapon's animation may start only after the first has ended.
            while (Enemies().AnimationRunning)
                Wait(1, 1);
            PlayOnTarget(second, fighter);
        }
        WaitForAnimation();
    }
    for (TZavgUnitItem* target : Targets(fighter))
        AttackTarget(fighter, *target);
}

void TZavBattleScene::AttackTarget(TZavgUnitItem& attacker, TZavgUnitItem& target) {
    // Attacks on a whole group also list fallen fighters, and they are passed over here.
    if (target.IsAlive()) Hit(attacker, target);
    // No retarget between the blows: a target that fell takes no second.
    const TZavgUnitActItem& action = *attacker.Action;
    // The action is tested again because the attacker may have lost it since the first blow.
    if ((attacker.AttacksTwice() || action.BasicActionType == baDoubleAttack) && target.IsAlive() &&
        action.ActionKind != akNone)
        Hit(attacker, target);
}

void TZavBattleScene::Hit(TZavgUnitItem& attacker, TZavgUnitItem& target) {
    MessageLine = 1;
    ClearRemainingLines();
    Wait(4, 4);
    // The percentage is compared in hundredths: 25 percent is 2500 against a draw of 0 to 9999. So
    // 0 never misses and 100 always does.
    if (AttackMissPercent(attacker, target) * 100 > Random(10000)) {
        Miss(target); // a charge stays for the next blow
        return;
    }
    const bool critical = AttackCriticalPercent(attacker, target) * 100 > Random(10000);
    if (critical) {
        SetMessage(1, target.IsHero() ? Words().EnemyCritical : Words().HeroCritical);
        MessageLine = 2;
        Wait(10, 10);
    }
    const int32_t damage = BlowDamage(attacker.AttackDamage(target), critical, attacker.Charged);
    // Cleared only after BlowDamage has read it, so a charge strengthens the first blow that lands
    // and not the second.
    attacker.Charged = 0;
    // Rate 100 makes the damage certain, and influence 10 means that a survivor's conditions
    // always get their chance of being knocked out.
    Damage(target, DamageWithVariance(damage), 100, 10);
    if (target.HP <= 0) return;
    for (int32_t id = 1; id <= ConditionCount(); ++id) {
        const int32_t chance = attacker.WeaponConditionChance(id);
        // Conditions the target already holds are skipped, since InflictCondition would otherwise
        // announce them again after each blow.
        if (chance > 0 && !Holds(target, id)) InflictCondition(target, id, chance);
    }
}

void TZavBattleScene::Miss(TZavgUnitItem& target) {
    ClearRemainingLines();
    Wait(4, 4);
    SetMessage(MessageLine, target.DisplayName() + Words().SkillFailureD);
    Play(ZavgSystem->EvasionSound());
    Wait(20, 60);
}

void TZavBattleScene::SelfDestructAction(TZavgUnitItem& fighter) {
    TZavgMonsterItem& enemy = static_cast<TZavgMonsterItem&>(fighter);
    SetMessage(0, enemy.DisplayName() + Words().SelfDestruct);
    // Gone from the battle at once: it keeps its HP but gives no reward.
    enemy.Present = 0;
    Play(ZavgSystem->EnemyDefeatedSound());
    enemy.StartExplode();
    Wait(20, 40);
    for (int32_t i = 0; i < PartySize(); ++i) {
        TZavgPlayerItem& member = MemberAt(i);
        if (!member.IsAlive()) continue;
        MessageLine = 1;
        ClearRemainingLines();
        Wait(4, 4);
        // Half the defence is taken off and the result can't go below 0: attack 100 against
        // defence 60 gives 70 before the variance.
        const int32_t damage = std::max(0, enemy.EffectiveAttack() - member.EffectiveDefense() / 2);
        Damage(member, DamageWithVariance(damage), 100, 10);
    }
}

void TZavBattleScene::RunAway(TZavgUnitItem& fighter) {
    TZavgMonsterItem& enemy = static_cast<TZavgMonsterItem&>(fighter);
    SetMessage(0, enemy.DisplayName() + Words().EnemyEscapes);
    // Once it is no longer present, the enemy is left out of the rewards and of the next turn's
    // list.
    enemy.Present = 0;
    Play(ZavgSystem->EscapeSound());
    enemy.StartFadeOut();
    Wait(36, 60);
}

void TZavBattleScene::TransformAction(TZavgUnitItem& fighter) {
    TZavgMonsterItem& enemy = static_cast<TZavgMonsterItem&>(fighter);
    ClearRemainingLines();
    Wait(4, 4);
    // The name is taken before Transform, so the text speaks of the old form.
    SetMessage(0, enemy.DisplayName() + Words().EnemyTransforms);
    enemy.Transform(enemy.Action->TransformMonsterId);
    Wait(20, 60);
}

// Takes HP and tells about it. False means only that the rate draw failed; damage of 0 still
// counts as a hit, with its own text. A fall or a cure is written one line lower, so MessageLine
// must leave room for it.
bool TZavBattleScene::Damage(TZavgUnitItem& target, int32_t amount, int32_t rate,
                             int32_t influence) {
    if (!Happens(rate)) return false;
    ClearRemainingLines();
    amount = DefendedDamage(target, amount);
    const TZavVocabulary& words = Words();
    const TZavgSystem& system = *ZavgSystem;
    if (TZavgMonsterItem* enemy = AsEnemy(target)) {
        const std::string line = amount > 0 ? DamageLine(target, amount, words.EnemyDamaged)
                                            : target.DisplayName() + words.EnemyUndamaged;
        Wait(4, 4);
        SetMessage(MessageLine, line);
        Play(system.EnemyDamagedSound());
        enemy->Blink(20);
    } else {
        const std::string line = amount > 0 ? DamageLine(target, amount, words.HeroDamaged)
                                            : target.DisplayName() + words.HeroUndamaged;
        Wait(4, 4);
        SetMessage(MessageLine, line);
        Play(system.HeroDamagedSound());
        // The screen shakes only when a hero is really hurt, not for a blow that does nothing.
        if (amount > 0) ZavgScreen->SetShake(3, 5, 8);
    }
    Wait(20, 40);
    target.LoseHP(amount, true);
    // Only a survivor can be cured by the blow. Influence is measured in tenths: 4 lets
    // DamageCures run in 4 blows out of 10.
    if (target.HP == 0)
        DeathMessage(target, MessageLine + 1);
    else if (Random(10) < influence)
        DamageCures(target, MessageLine + 1);
    Wait(0, 20);
    return true;
}

// Shows a fall that has already happened: text, and for an enemy the sound and the fade. It
// changes no HP, so the caller has to have set that before.
bool TZavBattleScene::DeathMessage(TZavgUnitItem& target, int32_t line) {
    const TZavStatusItem& death = DbStatus->ById(DeathCondition);
    TZavgMonsterItem* enemy = AsEnemy(target);
    SetMessage(line, target.DisplayName() + (enemy ? death.EnemyMessage : death.HeroMessage));
    if (enemy) {
        Play(ZavgSystem->EnemyDefeatedSound());
        enemy->StartFadeOut();
    }
    Wait(36, 40);
    return true;
}

// Each condition held draws separately, so one blow can cure several. All cures use the same line,
// one after the other.
bool TZavBattleScene::DamageCures(TZavgUnitItem& target, int32_t line) {
    for (int32_t id = 1; id <= ConditionCount(); ++id) {
        if (!Holds(target, id)) continue;
        const TZavStatusItem& condition = DbStatus->ById(id);
        if (!Happens(condition.DamageRecoveryChance)) continue;
        target.RemoveCondition(id);
        // The lines below stay where the action left MessageLine.
        for (int32_t l = line; l < TZavBattleMessageWindow::kLines; ++l)
            SetMessage(l, "");
        Wait(4, 4);
        SetMessage(line, target.DisplayName() + condition.RecoveryMessage);
        Wait(20, 40);
    }
    return true;
}

// Tries to give the target a condition and returns whether it counts as having worked. The chance
// is scaled by the target's rank, then by its armour: 80 with a rank rate of 50 gives 40, and a
// guard of 25 leaves 30.
bool TZavBattleScene::InflictCondition(TZavgUnitItem& target, int32_t conditionId, int32_t chance) {
    const TZavStatusItem& condition = DbStatus->ById(conditionId);
    const bool enemy = target.IsEnemy();
    if (Holds(target, conditionId)) {
        if (!condition.AlreadyMessage.empty()) {
            ClearRemainingLines();
            Wait(4, 4);
            SetMessage(MessageLine, target.DisplayName() + condition.AlreadyMessage);
            Wait(20, 60);
        }
        // Having the condition already counts as success, so SkillOn adds no failure text of its
        // own.
        return true;
    }
    const std::array<int32_t, 5> rates{condition.ChanceA, condition.ChanceB, condition.ChanceC,
                                       condition.ChanceD, condition.ChanceE};
    const int32_t rank = target.ConditionRank(conditionId);
    // A rank outside 0 to 4 has no rate and leaves the chance as it is.
    if (rank >= 0 && rank <= 4) chance = PercentOf(chance, rates[rank]);
    const int32_t guard = target.ArmorConditionGuard(conditionId);
    if (!Happens(PercentOf(chance, 100 - guard))) return false;
    target.AddCondition(conditionId);
    // The priority rule may have taken it away again at once.
    if (!Holds(target, conditionId)) return false;
    ClearRemainingLines();
    // A condition can bring the target down at once; then the death text takes the place of the
    // usual one.
    if (target.HP == 0) DeathMessage(target, MessageLine);
    Wait(4, 4);
    if (target.HP > 0) {
        SetMessage(MessageLine,
                   target.DisplayName() + (enemy ? condition.EnemyMessage : condition.HeroMessage));
        Wait(20, 60);
    }
    return true;
}

// ---------------------------------------------------------------- skills and items

void TZavBattleScene::SkillAction(TZavgUnitItem& fighter) {
    const TZavgUnitActItem& action = *fighter.Action;
    const TZavSkillItem& skill = DbSkill->ById(action.SkillId);
    SetMessage(0, fighter.DisplayName() + skill.UseMessage1);
    // Effects write below the announcement, so MessageLine must be the first free line: 1, or 2 if
    // the skill has a second text.
    MessageLine = 1;
    if (!skill.UseMessage2.empty()) {
        Wait(20, 40);
        SetMessage(1, skill.UseMessage2);
        MessageLine = 2;
    }
    // An item's skill costs nothing.
    if (action.ActionKind != akItem) fighter.LoseSP(CostFor(fighter, skill.SPCost));
    SkillEffects(fighter);
}

// The part of a skill without its announcement and cost, so that an item with a text of its own
// can use it directly. Types other than normal and switch skills do nothing.
void TZavBattleScene::SkillEffects(TZavgUnitItem& fighter) {
    const TZavgUnitActItem& action = *fighter.Action;
    const TZavSkillItem& skill = DbSkill->ById(action.SkillId);
    if (skill.SkillType == kNormalSkill) {
        // A revival may aim at a fallen hero.
        const bool revival = AllyScope(skill.Scope) && skill.ConditionFlag(DeathCondition);
        if (!revival && !Retarget(fighter)) return;
        PlayOnTarget(skill.BattleAnimation, fighter);
        WaitForAnimation();
        for (TZavgUnitItem* target : Targets(fighter))
            SkillOn(fighter, *target);
    } else if (skill.SkillType == kSwitchSkill) {
        Play(skill.Sound);
        ZavgSystem->SetSwitch(skill.SwitchId, true);
        Wait(20, 60);
    }
}

// Applies every effect of the skill to one target and shows the failure text if none of them took.
void TZavBattleScene::SkillOn(TZavgUnitItem& user, TZavgUnitItem& target) {
    if (!target.Present) return;
    const TZavSkillItem& skill = DbSkill->ById(user.Action->SkillId);
    // The amount is worked out once and shared by all effects on this target, so HP, SP and the
    // stats move by the same figure.
    const int32_t amount = user.SkillEffect(skill.Id, target);
    int32_t rate = skill.SuccessRate;
    // Gathered with |=, which always evaluates its right side, so an early success doesn't stop
    // the later effects from being tried.
    bool took = false;
    if (skill.FailureMessage == 3 && EnemyScope(skill.Scope))
        rate = EvadableSkillRate(user, target, rate);

    if (AllyScope(skill.Scope)) {
        // A fallen ally is passed over in silence unless the skill can lift the death condition.
        if (target.HP == 0 && !skill.ConditionFlag(DeathCondition)) return;
        ClearRemainingLines();
        // Read before the cures, as afterwards the revival could no longer be told from an
        // ordinary heal.
        const bool wasDead = target.HP == 0;
        // HealHP refuses a fallen target, so a revival takes nothing from this line and gets its
        // HP at the end instead.
        if (skill.AffectsHP) took |= HealHP(target, amount, rate);
        if (skill.AffectsSP) took |= RaiseStat(target, kSPStat, amount, rate);
        // Adding k to kAttack relies on the stats being numbered in this order: attack, defence,
        // spirit, agility.
        const std::array<uint8_t, 4> stats{skill.AffectsAttack, skill.AffectsDefense,
                                           skill.AffectsSpirit, skill.AffectsAgility};
        for (int32_t k = 0; k < 4; ++k)
            if (stats[k]) took |= RaiseStat(target, TZavgUnitItem::kAttack + k, amount, rate);
        for (int32_t id = 1; id <= ConditionCount(); ++id)
            if (skill.ConditionFlag(id)) took |= CureCondition(target, id, rate);
        if (skill.AffectsResistance)
            for (int32_t id = 1; id <= AttributeCount(); ++id)
                if (skill.AttributeFlag(id)) took |= RaiseResistance(target, id, rate);
        // A revival's cure gave 1 HP: the target ends at the amount, or at
        // that percentage of its maximum.
        if (wasDead && target.HP > 0) {
            // One less, since the target already stands at 1: an amount of 50 adds 49, and 30
            // percent of 200 adds 59 to reach 60.
            if (skill.AffectsHP)
                target.GainHP(Sum(amount, -1));
            else
                target.GainHP(Sum(PercentOf(target.MaxHP(), amount), -1));
        }
    } else if (EnemyScope(skill.Scope)) {
        if (!target.IsAlive()) return;
        ClearRemainingLines();
        // Once the target has fallen, the skill's other effects are not tried.
        [&] {
            if (skill.AffectsHP && skill.Absorb) {
                took |= DrainHP(user, target, amount, rate);
                // This return leaves only the lambda, so the failure test below still runs.
                if (target.HP == 0) return;
            }
            if (skill.AffectsSP && skill.Absorb) took |= DrainSP(user, target, amount, rate);
            if (skill.AffectsHP && !skill.Absorb) {
                took |= Damage(target, amount, rate, skill.AttackWeight);
                if (target.HP == 0) return;
            }
            if (skill.AffectsSP && !skill.Absorb) took |= LowerStat(target, kSPStat, amount, rate);
            // If the skill was meant to take HP or SP and failed to, its lesser effects are not
            // tried either.
            if (!took && (skill.AffectsHP || skill.AffectsSP)) return;
            const std::array<uint8_t, 4> stats{skill.AffectsAttack, skill.AffectsDefense,
                                               skill.AffectsSpirit, skill.AffectsAgility};
            for (int32_t k = 0; k < 4; ++k)
                if (stats[k]) took |= LowerStat(target, TZavgUnitItem::kAttack + k, amount, rate);
            for (int32_t id = 1; id <= ConditionCount(); ++id) {
                if (!skill.ConditionFlag(id)) continue;
                took |= InflictCondition(target, id, rate);
                if (target.HP == 0) return;
            }
            if (skill.AffectsResistance)
                for (int32_t id = 1; id <= AttributeCount(); ++id)
                    if (skill.AttributeFlag(id)) took |= LowerResistance(target, id, rate);
        }();
    }
    if (took) return;
    ClearRemainingLines();
    Wait(4, 4);
    SetMessage(MessageLine, target.DisplayName() + FailureText(skill.FailureMessage));
    // Kind 3 is the text Miss shows as well, so it gets the same evasion sound.
    if (skill.FailureMessage == 3) Play(ZavgSystem->EvasionSound());
    Wait(20, 60);
}

// Uses one of the item and applies it according to its type.
void TZavBattleScene::ItemAction(TZavgUnitItem& fighter) {
    TZavgUnitActItem& action = *fighter.Action;
    const TZavItemItem& item = DbItem->ById(action.ItemId);
    // The item is used up before its effect, so it is gone even if nothing comes of it.
    Party().UseItem(action.ItemId);
    const bool skillMessages = item.ItemType == kSpecialItem && item.UseSkillMessage;
    if (!skillMessages) {
        SetMessage(0, fighter.DisplayName() + "- " + item.Name + Words().ItemUsed);
        MessageLine = 1;
    }
    switch (item.ItemType) {
    case kSpecialItem:
        // The skill methods read the skill from the action, so the item's skill is placed there.
        // ActionKind stays akItem, which is what spares the user the SP cost.
        action.SkillId = item.SkillId;
        if (skillMessages)
            SkillAction(fighter);
        else
            SkillEffects(fighter);
        return;
    case kMedicine:
        Play(ZavgSystem->ItemUseSound());
        Wait(20, 60);
        // Medicine works on heroes only; any other target kind spends the item without effect.
        if (action.TargetKind == tkOneHero || action.TargetKind == tkAllHeroes)
            for (TZavgUnitItem* target : Targets(fighter))
                ItemOn(fighter, *target);
        return;
    case kSwitchItem:
        Play(ZavgSystem->ItemUseSound());
        ZavgSystem->SetSwitch(item.SwitchId, true);
        Wait(20, 60);
        return;
    default:
        return;
    }
}

// Gives a medicine's effects to one member, at a rate of 100 so that none can fail by chance.
void TZavBattleScene::ItemOn(TZavgUnitItem& user, TZavgUnitItem& target) {
    const TZavItemItem& item = DbItem->ById(user.Action->ItemId);
    ClearRemainingLines();
    if (item.OnlyOnDead && target.HP > 0) return;
    if (!item.UsableBy(target.Id)) return;
    // Kept for the last line, which must know whether the member had fallen before the cures.
    const int32_t hpBefore = target.HP;
    // The percentage and the fixed points add up: 20 percent of 300 plus 10 points is 70.
    const int32_t hp = Sum(PercentOf(target.MaxHP(), item.HPPercent), item.HPPoints);
    if (item.HPPercent > 0 || item.HPPoints > 0) HealHP(target, hp, 100);
    if (item.SPPercent > 0 || item.SPPoints > 0)
        RaiseStat(target, kSPStat, Sum(PercentOf(target.MaxSP(), item.SPPercent), item.SPPoints),
                  100);
    for (int32_t id = 1; id <= ConditionCount(); ++id)
        if (item.ConditionFlag(id)) CureCondition(target, id, 100);
    // The cure has already given 1 HP, so the rest is added here. The floor of 0 keeps a medicine
    // that restores no HP from taking that point away again.
    if (hpBefore == 0 && target.HP > 0) target.GainHP(std::max(0, Sum(hp, -1)));
}

// Heals a living target by at most 999. A fallen one is refused, since only lifting the death
// condition brings it back.
bool TZavBattleScene::HealHP(TZavgUnitItem& target, int32_t amount, int32_t rate) {
    if (!Happens(rate)) return false;
    ClearRemainingLines();
    const int32_t a = std::min(999, amount);
    if (target.HP == 0 || a == 0) return false;
    const int32_t gained = target.GainHP(a);
    Wait(4, 4);
    SetMessage(MessageLine, StatLine(target, Words().TermHP, gained, Words().Recovery));
    Wait(20, 60);
    return true;
}

// Lowers SP or a battle stat, by at most 999. The text gives what was really lost, and if nothing
// could be lost the effect counts as failed.
bool TZavBattleScene::LowerStat(TZavgUnitItem& target, int32_t stat, int32_t amount, int32_t rate) {
    if (!Happens(rate)) return false;
    const int32_t a = std::min(999, amount);
    const int32_t lost = stat == kSPStat ? target.LoseSP(a) : target.LowerModifier(stat, a);
    if (lost == 0) return false;
    ClearRemainingLines();
    Wait(4, 4);
    SetMessage(MessageLine, StatLine(target, StatTerm(stat), lost, Words().ParameterLowered));
    Wait(20, 60);
    return true;
}

// Restores SP or raises a battle stat, by at most 999. A stat that can't go higher counts as a
// failure and shows no text of its own.
bool TZavBattleScene::RaiseStat(TZavgUnitItem& target, int32_t stat, int32_t amount, int32_t rate) {
    if (!Happens(rate)) return false;
    const int32_t a = std::min(999, amount);
    const TZavVocabulary& words = Words();
    int32_t gained = 0;
    if (stat == kSPStat) {
        // SP restored counts even when none was missing.
        gained = target.GainSP(a);
    } else {
        gained = target.RaiseModifier(stat, a);
        if (gained == 0) return false;
    }
    ClearRemainingLines();
    Wait(4, 4);
    SetMessage(MessageLine, StatLine(target, StatTerm(stat), gained,
                                     stat == kSPStat ? words.Recovery : words.ParameterRaised));
    Wait(20, 60);
    return true;
}

bool TZavBattleScene::DrainHP(TZavgUnitItem& user, TZavgUnitItem& target, int32_t amount,
                              int32_t rate) {
    if (!Happens(rate)) return false;
    // No more can be drained than the target has left: a drain of 50 on a target with 30 HP takes
    // 30, and the user gains 30.
    const int32_t drained = std::min(target.HP, DefendedDamage(target, amount));
    if (drained <= 0) return false;
    ClearRemainingLines();
    Wait(4, 4);
    SetMessage(MessageLine, DrainLine(target, true, drained));
    Wait(20, 40);
    target.LoseHP(drained, true);
    user.GainHP(drained);
    // The fall is written below the drain text, as in Damage.
    if (target.HP == 0) DeathMessage(target, MessageLine + 1);
    Wait(0, 20);
    return true;
}

// Moves SP from target to user, limited to 999 and to what the target has. A target without SP
// makes it fail.
bool TZavBattleScene::DrainSP(TZavgUnitItem& user, TZavgUnitItem& target, int32_t amount,
                              int32_t rate) {
    if (!Happens(rate)) return false;
    const int32_t drained = std::min(target.SP, std::min(999, amount));
    if (drained <= 0) return false;
    target.LoseSP(drained);
    user.GainSP(drained);
    ClearRemainingLines();
    Wait(4, 4);
    SetMessage(MessageLine, DrainLine(target, false, drained));
    Wait(20, 60);
    return true;
}

bool TZavBattleScene::CureCondition(TZavgUnitItem& target, int32_t conditionId, int32_t rate) {
    // The draw comes before the test for the condition, so a random number is used even if there
    // is nothing to cure; swapping the two would change how a seeded battle runs.
    if (!Happens(rate)) return false;
    if (!Holds(target, conditionId)) return false;
    target.RemoveCondition(conditionId);
    ClearRemainingLines();
    Wait(4, 4);
    SetMessage(MessageLine, target.DisplayName() + DbStatus->ById(conditionId).RecoveryMessage);
    Wait(20, 60);
    return true;
}

// The shift itself reports whether there was room to go lower. If not, nothing is written and the
// effect counts as failed.
bool TZavBattleScene::LowerResistance(TZavgUnitItem& target, int32_t attributeId, int32_t rate) {
    if (!Happens(rate)) return false;
    if (!target.ShiftAttributeDown(attributeId)) return false;
    ClearRemainingLines();
    Wait(4, 4);
    SetMessage(MessageLine, target.DisplayName() + "= " + DbAttrib->ById(attributeId).Name +
                                Words().ResistanceLowered);
    Wait(20, 60);
    return true;
}

// The counterpart for allies, with the same rule: no text and no success when the resistance can't
// rise.
bool TZavBattleScene::RaiseResistance(TZavgUnitItem& target, int32_t attributeId, int32_t rate) {
    if (!Happens(rate)) return false;
    if (!target.ShiftAttributeUp(attributeId)) return false;
    ClearRemainingLines();
    Wait(4, 4);
    SetMessage(MessageLine, target.DisplayName() + "= " + DbAttrib->ById(attributeId).Name +
                                Words().ResistanceRaised);
    Wait(20, 60);
    return true;
}
