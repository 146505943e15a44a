#pragma once

class TZavgCommandTable;

// The event commands that change the game's counters: switches, variables,
// the party timer, gold, the inventory and the party's members.
void RegisterPartyCommands(TZavgCommandTable& table);
