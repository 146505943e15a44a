/*
 * Carries out the event commands that change a running battle and enters them in the command table
 * under their codes. Each handler takes its operands from the numbered parameters of its script
 * line and acts on the enemies or the scene directly. The first parameter is an enemy index in the
 * monster commands, an animation id in the animation command and the kind of condition in the
 * branch. Only the animation and branch commands touch the interpreter's state, through its wait
 * counter and the frame's branch byte.
 */
#include "ZGD_BattleCommands.h"

#include "ZD_Animation.h"
#include "ZGD_MessageCommands.h"
#include "ZGD_Monster.h"
#include "ZGD_Player.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

namespace {

using Line = TZavEventScriptLine;

void CmdChangeMonsterHP(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    TZavgMonsterItem& enemy = ZavgMonster->ByIndex(line.Param(0));
    // The HP before the change tells a kill from a command aimed at an enemy already at 0, which
    // must not play the sound and fade out again.
    const int32_t before = enemy.HP;
    const int32_t n = ValueOperand(line.Param(2), line.Param(3));
    switch (line.Param(1)) {
    case 0: enemy.GainHP(n); break;
    case 1: enemy.LoseHP(n, line.Param(4) != 0); break;
    default: break;
    }
    // Killed by the event: it falls as one defeated in the fight.
    if (before > 0 && enemy.HP == 0) {
        ZavgSystem->PlaySound(ZavgSystem->EnemyDefeatedSound());
        enemy.StartFadeOut();
    }
}

void CmdChangeMonsterSP(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    TZavgMonsterItem& enemy = ZavgMonster->ByIndex(line.Param(0));
    const int32_t n = ValueOperand(line.Param(2), line.Param(3));
    switch (line.Param(1)) {
    case 0: enemy.GainSP(n); break;
    case 1: enemy.LoseSP(n); break;
    default: break;
    }
}

void CmdChangeMonsterCondition(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    TZavgMonsterItem& enemy = ZavgMonster->ByIndex(line.Param(0));
    switch (line.Param(1)) {
    case 0: enemy.AddCondition(line.Param(2)); break;
    case 1: enemy.RemoveCondition(line.Param(2)); break;
    default: break;
    }
}

void CmdShowHiddenMonster(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    ZavgMonster->ByIndex(line.Param(0)).Present = 1;
}

void CmdChangeBattleBackdrop(TZavgBaseScripter&, TZavgScriptData&, const Line& line) {
    TZavgSceneLink& battle = SceneLink();
    battle.SetBackdropName(line.Text);
    battle.LoadBackdrop();
}

// The script waits only when the third parameter is not 0: an animation of 30 frames sets the
// counter to 60. The doubling is done in 64 bits, so it cannot overflow before the cast.
void CmdShowBattleAnimation(TZavgBaseScripter& scripter, TZavgScriptData&, const Line& line) {
    ZavgMonster->PlayAnimation(line.Param(0), line.Param(1));
    // Two game frames for each frame of the animation.
    if (line.Param(2) != 0)
        scripter.WaitCounter =
            static_cast<int32_t>(2 * int64_t{DbAnimation->ById(line.Param(0)).FrameCount()});
}

// Party members are looked up by id but enemies by index. An unknown kind counts as false, so the
// branch skips its true part.
bool BattleCondition(const Line& line) {
    switch (line.Param(0)) {
    case 0: return SwitchCondition(line);
    case 1: return VariableCondition(line);
    case 2: return ZavgPlayer->ById(line.Param(1)).ActsNormally();
    case 3: return ZavgMonster->ByIndex(line.Param(1)).ActsNormally();
    default: return false;
    }
}

// The block rule: the byte of the line's indent is 0 for true and 1 for
// false, and a false condition skips the true part at once.
void CmdBattleBranch(TZavgBaseScripter&, TZavgScriptData& frame, const Line& line) {
    const bool holds = BattleCondition(line);
    // Stored under the line's own indent, so a branch nested deeper writes another byte and leaves
    // this one for the lines that test it later.
    frame.SetBranchResult(line.Indent, holds ? 0 : 1);
    if (!holds) TZavgBaseScripter::SkipToSameIndent(frame, line);
}

void CmdEndBattle(TZavgBaseScripter&, TZavgScriptData&, const Line&) {
    SceneLink().EndByEvent();
}

} // namespace

void RegisterBattleCommands(TZavgCommandTable& table) {
    table.Set(ecChangeMonsterHP, CmdChangeMonsterHP);
    table.Set(ecChangeMonsterSP, CmdChangeMonsterSP);
    table.Set(ecChangeMonsterCondition, CmdChangeMonsterCondition);
    table.Set(ecShowHiddenMonster, CmdShowHiddenMonster);
    table.Set(ecChangeBattleBackdrop, CmdChangeBattleBackdrop);
    table.Set(ecShowBattleAnimation, CmdShowBattleAnimation);
    table.Set(ecBattleBranch, CmdBattleBranch);
    // ecBattleElse is a case line of the interpreter's own.
    table.Set(ecEndBattle, CmdEndBattle);
}
