#pragma once

class TZavgCommandTable;

// The event commands that act on a battle: the enemies' HP, SP, conditions and
// appearance, the backdrop, battle animations, the battle branch and the end
// of the battle.
void RegisterBattleCommands(TZavgCommandTable& table);
