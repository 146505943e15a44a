#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Exception.h"
#include "GameWindows.h"
#include "OrvaneSheet.h"
#include "ZGD_Scripter.h"
#include "ZS_Base.h"
#include "ZS_BattleRules.h"

class TZavgUnitItem;
class TZavgPlayerItem;

// How a battle ended, as written through the scene's branch byte.
enum BattleResult : uint8_t {
    brVictory = 0,
    brEscape = 1,
    brDefeat = 2,
    brEnded = 3, // by the end-battle command or the party timer
};

// Leaves every nested loop of a battle once it has ended; only the scene's
// Update catches it, and it is never shown.
class EZavBattleEnd : public Exception {};

// ---------------------------------------------------------------- the battle's windows

// The party's names, conditions, HP and SP, one row a member; also the chooser
// of one hero as a target.
class TZavBattleStatusWindow : public TZavWindow {
public:
    void Open();
};

// The enemies that can be chosen as a target, by name.
class TZavBattleMonsterWindow : public TZavWindow {
public:
    void Open();
    void DrawItem(int32_t x, int32_t y, int32_t index) override;
    // The index of the enemy under the cursor.
    int32_t SelectedEnemy() const;

    // Enemy indices of the rows, in index order.
    std::vector<int32_t> EnemyList;
};

// The four lines of battle messages.
class TZavBattleMessageWindow : public TZavWindow {
public:
    static constexpr int32_t kLines = 4;

    // Shown empty.
    void Open();
    // Line 0..3; another line number is a slip of the caller.
    void SetLine(int32_t line, const std::string& text);
    void Refresh() override;

    std::array<std::string, kLines> Lines;
};

// ---------------------------------------------------------------- the battle scene

// Scene 2, the turn-based battle. Whoever opens it (the battle command, a
// random encounter, the battle test) writes the parameters first; the first
// Update sets the battle up. Waits, target choices and message pages run
// nested frame loops, each frame through Step; the end raises EZavBattleEnd
// to leave them all.
class TZavBattleScene : public TZavScene {
public:
    // Enemy-side targets of a battle animation.
    static constexpr int32_t kAllEnemies = -1;
    static constexpr int32_t kPartySide = -2;

    TZavBattleScene();
    // The battle's state; the parameters stay.
    void Reset() override;
    void Update() override;
    void Draw() override;

    // One frame of battle life: screen effects, enemies, windows, the battle
    // interpreter, the party timer, and the debug scene on F9 in test play.
    void Step();
    // At least Min and at most Max frames; decision or Shift held ends it after
    // Min, cancel held prolongs it.
    void Wait(int32_t min, int32_t max);
    // The backdrop of BackdropName, 320 by 160; a load failure is raised.
    void LoadBackdrop();
    // The end-battle command.
    [[noreturn]] void EndByEvent();
    [[noreturn]] void BattleEnd(uint8_t result);
    // Empties the message lines from MessageLine on.
    void ClearRemainingLines();
    // A side that is down ends the battle.
    void EndChecks();
    // Runs the troop pages whose conditions hold, one after another.
    void RunBattleEvents();
    // The message pool page by page through the message window.
    void ShowPooledMessages();

    // --- carrying out one fighter's action ---

    void Act(TZavgUnitItem& fighter);
    // The fighter's conditions take their turn: they wear off or hurt.
    void ConditionTurn(TZavgUnitItem& fighter);
    // A dead single target is replaced by the first living one; whether the
    // target can be acted on.
    bool Retarget(TZavgUnitItem& fighter);
    void BasicAction(TZavgUnitItem& fighter);
    void Attack(TZavgUnitItem& fighter);
    void AttackTarget(TZavgUnitItem& attacker, TZavgUnitItem& target);
    void Hit(TZavgUnitItem& attacker, TZavgUnitItem& target);
    void Miss(TZavgUnitItem& target);
    void SelfDestructAction(TZavgUnitItem& enemy);
    void RunAway(TZavgUnitItem& enemy);
    void TransformAction(TZavgUnitItem& enemy);
    // Each says whether it took effect. Rate: the percentage of it happening at
    // all; influence: the chance in ten of the blow curing conditions.
    bool Damage(TZavgUnitItem& target, int32_t amount, int32_t rate, int32_t influence);
    bool DeathMessage(TZavgUnitItem& target, int32_t line);
    bool DamageCures(TZavgUnitItem& target, int32_t line);
    bool InflictCondition(TZavgUnitItem& target, int32_t conditionId, int32_t chance);

    // --- skills and items ---

    void SkillAction(TZavgUnitItem& fighter);
    void SkillEffects(TZavgUnitItem& fighter);
    void SkillOn(TZavgUnitItem& user, TZavgUnitItem& target);
    void ItemAction(TZavgUnitItem& fighter);
    void ItemOn(TZavgUnitItem& user, TZavgUnitItem& target);
    // Stat numbers: 1 SP, then the fighter's kAttack .. kAgility.
    bool HealHP(TZavgUnitItem& target, int32_t amount, int32_t rate);
    bool LowerStat(TZavgUnitItem& target, int32_t stat, int32_t amount, int32_t rate);
    bool RaiseStat(TZavgUnitItem& target, int32_t stat, int32_t amount, int32_t rate);
    bool DrainHP(TZavgUnitItem& user, TZavgUnitItem& target, int32_t amount, int32_t rate);
    bool DrainSP(TZavgUnitItem& user, TZavgUnitItem& target, int32_t amount, int32_t rate);
    bool CureCondition(TZavgUnitItem& target, int32_t conditionId, int32_t rate);
    bool LowerResistance(TZavgUnitItem& target, int32_t attributeId, int32_t rate);
    bool RaiseResistance(TZavgUnitItem& target, int32_t attributeId, int32_t rate);

    // --- the parameters, written before the scene is requested ---

    int32_t TroopId = 0;
    std::string BackdropName;    // image in the "Backdrop" folder
    uint8_t EscapeAllowed = 0;   // else the escape command is refused
    uint8_t DefeatContinues = 0; // a defeat returns to the field, not to the game over
    // The enemies do nothing in the first turn and escaping cannot fail.
    uint8_t PartyStrikesFirst = 0;
    // Where the result is written: the calling command's branch byte; a handle
    // that writes nothing for random encounters and the battle test.
    TZavgBranchByte BranchPointer;

    // --- the battle's state ---

    TOrvaneSheet BackdropSheet;
    uint8_t BattlePhase = 0; // 0 party command, 1 hero command, 2 actions
    uint8_t Started = 0;
    TZavBattleStatusWindow StatusWindow;
    TZavWindow PartyCommandWindow; // fight, auto, escape
    TZavWindow HeroCommandWindow;  // attack, skill, defend, item
    TZavSkillWindow SkillWindow;
    TZavItemWindow ItemWindow;
    TZavBattleStatusWindow AllyTargetWindow;
    TZavBattleMonsterWindow MonsterWindow;
    TZavBattleMessageWindow BattleMessageWindow;
    // The line of BattleMessageWindow the next action message goes to.
    int32_t MessageLine = 0;
    // The party index of the hero being commanded; -1 before the first.
    int32_t HeroIndex = 0;
    TZavgPlayerItem* CurrentHero = nullptr;
    // The item window opens where the last item choice of the battle left it.
    int32_t ItemTopRow = 0;
    int32_t ItemCursor = 0;
    int32_t EscapeChance = 0; // percent; 10 more after each failed escape
    // The turn's fighters in acting order.
    std::vector<TZavgUnitItem*> ActionList;
    // Written by the field: the screen was black as the battle began, so the
    // field is not shown again at its end.
    uint8_t StartedOnBlackScreen = 0;

private:
    // The eight windows in the order they update and draw.
    std::array<TZavWindow*, 8> Windows();
    void Start();
    void ShowAppearances();
    void PartyCommand();
    void HeroCommand();
    void NextHero();
    void PrevHero();
    void SlideIn();
    void SlideBack();
    void PlaceCommandWindows(int32_t partyX);
    void PartyCommandChosen();
    void HeroCommandChosen();
    void AutoBattle();
    void Escape();
    void TurnStart();
    [[noreturn]] void Victory();
    [[noreturn]] void Defeat();
    // Frames while the message window shows a page.
    void WaitForMessageWindow();

    // Target and choice loops: each true when a choice was made.
    bool ChooseMonsterTarget();
    bool ChooseAllyTarget();
    bool ChooseSkillTarget(int32_t skillId);
    bool ChooseItemTarget(int32_t itemId);
    bool ChooseSkill();
    bool ChooseItem();
    // One frame of a choice loop: input, Step, a frame wait.
    void ChoiceFrame();

    // Waits with the animation: Wait (20, 40), then while it runs.
    void WaitForAnimation();
    void PlayOnTarget(int32_t animationId, const TZavgUnitItem& fighter);
    // Every target of the fighter's action, in order.
    std::vector<TZavgUnitItem*> Targets(const TZavgUnitItem& fighter) const;
    void SetMessage(int32_t line, const std::string& text);
};
