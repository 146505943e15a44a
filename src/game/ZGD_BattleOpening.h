#pragma once

#include "ZGD_Scripter.h"

// The command that opens a battle from an event (10710); its outcome cases
// are the interpreter's block rule.
void RegisterBattleOpening(TZavgCommandTable& table);
