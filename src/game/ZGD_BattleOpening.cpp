#include "ZGD_BattleOpening.h"

#include "ZD_Ground.h"
#include "ZGD_Character.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_System.h"

namespace {

// Escape: 0 not allowed, 1 an escape ends the event, 2 the escape case runs.
constexpr int32_t kEscapeEndsEvent = 1;

// The backdrop the command names, else the encounters' own, else the one of
// the terrain under the party.
std::string BackdropOf(const TZavEventScriptLine& line) {
    if (line.Param(2) == 1) return line.Text;
    const TZavgSystem& system = *ZavgSystem;
    if (!system.EncounterBackdrop.empty()) return system.EncounterBackdrop;
    return DbGround->ById(WorldLink().Party().TerrainId()).Backdrop;
}

void CmdBattle(TZavgBaseScripter& scripter, TZavgScriptData& frame,
               const TZavEventScriptLine& line) {
    TZavgSceneLink& scenes = SceneLink();
    const int32_t troopId = ValueOperand(line.Param(0), line.Param(1));
    const std::string backdrop = BackdropOf(line);
    const int32_t escape = line.Param(3);
    // The outcome goes to the branch byte of this line's indent (made here),
    // which the case lines below it test.
    scenes.SetBattleParameters(troopId, backdrop, escape > 0, line.Param(4) > 0,
                               static_cast<uint8_t>(line.Param(5)) != 0,
                               frame.BranchByte(line.Indent));
    scenes.BattleStart();
    scripter.EndOnEscape = escape == kEscapeEndsEvent ? 1 : 0;
}

} // namespace

void RegisterBattleOpening(TZavgCommandTable& table) {
    table.Set(ecBattle, CmdBattle);
}
