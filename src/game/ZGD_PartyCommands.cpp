#include "ZGD_PartyCommands.h"

#include <algorithm>
#include <climits>

#include "Canzovo.h"
#include "RunTime.h"
#include "ZGD_Character.h"
#include "ZGD_Monster.h"
#include "ZGD_Party.h"
#include "ZGD_PartyInfo.h"
#include "ZGD_Player.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

namespace {

using Line = TZavEventScriptLine;
using Scripter = TZavgBaseScripter;
using Frame = TZavgScriptData;

constexpr int32_t kMinVariable = -999999;
constexpr int32_t kMaxVariable = 999999;

// ---------------------------------------------------------------- target ranges

// The ids a switch or variable command writes, in increasing order. Only ids
// from 1 to the limit can be written (the system state ignores the others and
// reads them as off or 0), so a range is visited only there: a range of two
// billion ids costs no more than the limit.
struct IdRange {
    int64_t First;
    int64_t Last; // below First: none
};

IdRange TargetIds(const Line& line, int32_t limit) {
    int32_t first = line.Param(1);
    int32_t last = first;
    switch (line.Param(0)) {
    case 1: last = line.Param(2); break;
    case 2: first = last = ZavgSystem->GetVariable(line.Param(1)); break;
    default: break;
    }
    return {std::max(first, 1), std::min(last, limit)};
}

// ---------------------------------------------------------------- switches

void CmdSetSwitch(Scripter&, Frame&, const Line& line) {
    TZavgSystem& system = *ZavgSystem;
    const IdRange ids = TargetIds(line, TZavgSystem::SwitchIdLimit());
    const int32_t operation = line.Param(3);
    for (int64_t i = ids.First; i <= ids.Last; ++i) {
        const auto id = static_cast<int32_t>(i);
        switch (operation) {
        case 0: system.SetSwitch(id, true); break;
        case 1: system.SetSwitch(id, false); break;
        case 2: system.SetSwitch(id, system.GetSwitch(id) == 0); break;
        default: break;
        }
    }
    WorldLink().RefreshPages();
}

// ---------------------------------------------------------------- variable operands

enum OperandKind : int32_t {
    okConstant = 0,
    okVariable = 1,
    okVariableByIndex = 2,
    okRandom = 3,
    okItem = 4,
    okHero = 5,
    okCharacter = 6,
    okOther = 7,
    okEnemy = 8,
};

// Either order; a span wider than the generator's draws as wide as it draws.
int32_t RandomBetween(int32_t a, int32_t b) {
    const int64_t lo = std::min(a, b);
    const int64_t span = int64_t{std::max(a, b)} - lo + 1;
    return static_cast<int32_t>(lo + Random(static_cast<int>(std::min<int64_t>(span, INT_MAX))));
}

int32_t ItemValue(int32_t itemId, int32_t kind) {
    switch (kind) {
    case 0: return ZavgPartyInfo->ItemQuantity(itemId);
    // Beside the carried quantity, the one the shop shows beside it: how many
    // equipment slots of the members hold the item.
    case 1: return ZavgPartyInfo->EquippedCount(itemId);
    default: return 0;
    }
}

int32_t HeroValue(int32_t heroId, int32_t kind) {
    const TZavgPlayerItem& hero = ZavgPlayer->ById(heroId);
    switch (kind) {
    case 0: return hero.Level;
    case 1: return hero.Exp;
    case 2: return hero.HP;
    case 3: return hero.SP;
    case 4: return hero.MaxHP();
    case 5: return hero.MaxSP();
    case 6: return hero.EffectiveAttack();
    case 7: return hero.EffectiveDefense();
    case 8: return hero.EffectiveSpirit();
    case 9: return hero.EffectiveAgility();
    case 10:
    case 11:
    case 12:
    case 13:
    case 14: return hero.EquipmentSlots[static_cast<size_t>(kind - 10)];
    default: return 0;
    }
}

// The facing as a keypad direction.
int32_t KeypadFacing(uint8_t facing) {
    switch (facing) {
    case 0: return 8;
    case 1: return 6;
    case 2: return 2;
    case 3: return 4;
    default: return 0;
    }
}

int32_t CharacterValue(const Scripter& scripter, const Frame& frame, int32_t target,
                       int32_t kind) {
    const TZavgCharacter& character = scripter.FindCharacter(frame, target);
    switch (kind) {
    case 0: return character.MapId;
    case 1: return character.X;
    case 2: return character.Y;
    case 3: return KeypadFacing(character.Facing);
    case 4: return character.ScreenX();
    case 5: return character.ScreenY();
    default: return 0;
    }
}

int32_t OtherValue(int32_t kind) {
    const TZavgPartyInfo& party = *ZavgPartyInfo;
    switch (kind) {
    case 0: return party.Gold;
    case 1: return party.TimerSeconds();
    case 2: return party.MemberCount();
    case 3: return ZavgSystem->GameSaveCount;
    case 4: return party.BattleStatistics.Battles;
    case 5: return party.BattleStatistics.Victories;
    case 6: return party.BattleStatistics.Defeats;
    case 7: return party.BattleStatistics.Escapes;
    case 8: return CanzovoGetMidiTick();
    default: return 0;
    }
}

// "Invalid Monster Chara" for a troop position without an enemy.
int32_t EnemyValue(int32_t position, int32_t kind) {
    const TZavgMonsterItem& enemy = ZavgMonster->ByIndex(position);
    switch (kind) {
    case 0: return enemy.HP;
    case 1: return enemy.SP;
    case 2: return enemy.MaxHP();
    case 3: return enemy.MaxSP();
    case 4: return enemy.EffectiveAttack();
    case 5: return enemy.EffectiveDefense();
    case 6: return enemy.EffectiveSpirit();
    case 7: return enemy.EffectiveAgility();
    default: return 0;
    }
}

int32_t Operand(const Scripter& scripter, const Frame& frame, const Line& line) {
    const TZavgSystem& system = *ZavgSystem;
    const int32_t p5 = line.Param(5);
    const int32_t p6 = line.Param(6);
    switch (line.Param(4)) {
    case okConstant: return p5;
    case okVariable: return system.GetVariable(p5);
    case okVariableByIndex: return system.GetVariable(system.GetVariable(p5));
    case okRandom: return RandomBetween(p5, p6);
    case okItem: return ItemValue(p5, p6);
    case okHero: return HeroValue(p5, p6);
    case okCharacter: return CharacterValue(scripter, frame, p5, p6);
    case okOther: return OtherValue(p5);
    case okEnemy: return EnemyValue(p5, p6);
    default: return 0;
    }
}

// In 64 bits, so every result of two 32-bit values is exact before the clamp.
int64_t Operate(int64_t v, int64_t b, int32_t operation) {
    switch (operation) {
    case 0: return b;
    case 1: return v + b;
    case 2: return v - b;
    case 3: return v * b;
    case 4: return v / b;
    case 5: return v % b;
    default: return v;
    }
}

void CmdSetVariable(Scripter& scripter, Frame& frame, const Line& line) {
    TZavgSystem& system = *ZavgSystem;
    const IdRange ids = TargetIds(line, TZavgSystem::VariableIdLimit());
    const int32_t operation = line.Param(3);
    for (int64_t i = ids.First; i <= ids.Last; ++i) {
        const auto id = static_cast<int32_t>(i);
        // Anew for each target: a random operand draws for each, and one that
        // reads a variable of the range sees what was written before it.
        int64_t b = Operand(scripter, frame, line);
        if ((operation == 4 || operation == 5) && b == 0) b = 1;
        const int64_t v = Operate(system.GetVariable(id), b, operation);
        system.SetVariable(id, static_cast<int32_t>(std::clamp<int64_t>(v, kMinVariable, kMaxVariable)));
    }
    WorldLink().RefreshPages();
}

// ---------------------------------------------------------------- timer, gold, items and party

void CmdTimer(Scripter&, Frame&, const Line& line) {
    TZavgPartyInfo& party = *ZavgPartyInfo;
    switch (line.Param(0)) {
    case 0:
        // Only a literal or a variable sets the timer.
        if (line.Param(1) == 0 || line.Param(1) == 1)
            party.SetTimer(ValueOperand(line.Param(1), line.Param(2)));
        break;
    case 1:
        party.StartTimer(static_cast<uint8_t>(line.Param(3)) != 0,
                         static_cast<uint8_t>(line.Param(4)) != 0);
        break;
    case 2: party.StopTimer(); break;
    default: break;
    }
    WorldLink().RefreshPages();
}

// No page refresh: no page condition asks for gold.
void CmdChangeGold(Scripter&, Frame&, const Line& line) {
    const int32_t n = ValueOperand(line.Param(1), line.Param(2));
    switch (line.Param(0)) {
    case 0: ZavgPartyInfo->AddGold(n); break;
    case 1: ZavgPartyInfo->RemoveGold(n); break;
    default: break;
    }
}

void CmdChangeItems(Scripter&, Frame&, const Line& line) {
    const int32_t itemId = ValueOperand(line.Param(1), line.Param(2));
    const int32_t quantity = ValueOperand(line.Param(3), line.Param(4));
    switch (line.Param(0)) {
    case 0: ZavgPartyInfo->AddItems(itemId, quantity); break;
    case 1: ZavgPartyInfo->RemoveItems(itemId, quantity); break;
    default: break;
    }
    WorldLink().RefreshPages();
}

void CmdChangeParty(Scripter&, Frame&, const Line& line) {
    const int32_t heroId = ValueOperand(line.Param(1), line.Param(2));
    switch (line.Param(0)) {
    case 0: ZavgPartyInfo->AddMember(heroId); break;
    case 1: ZavgPartyInfo->RemoveMember(heroId); break;
    default: break;
    }
    ZavgParty->RefreshGraphic();
    WorldLink().RefreshPages();
    // In the battle its own end decides.
    if (ZavgSystem->SceneRequest == snField) SceneLink().AllDeadCheck();
}

} // namespace

void RegisterPartyCommands(TZavgCommandTable& table) {
    table.Set(ecSetSwitch, CmdSetSwitch);
    table.Set(ecSetVariable, CmdSetVariable);
    table.Set(ecTimer, CmdTimer);
    table.Set(ecChangeGold, CmdChangeGold);
    table.Set(ecChangeItems, CmdChangeItems);
    table.Set(ecChangeParty, CmdChangeParty);
}
