#pragma once

class TZavEventScriptLine;
class TZavgCommandTable;

// The event commands that talk through the message window (messages, their
// options, the face, choices, number input) and those that steer the script:
// the conditional branch, ending and erasing the event, calling another
// script and returning to the title.
void RegisterMessageCommands(TZavgCommandTable& table);

// The switch and variable conditions of a branch line, which the battle's
// branch asks as the map's does: p1 the switch, p2 0 asks for on, other for off;
// p1 the variable, compared by p4 (0 =, 1 >=, 2 <=, 3 >, 4 <, 5 <>, other
// false) with p3, a value when p2 is 0, else a variable's id.
bool SwitchCondition(const TZavEventScriptLine& line);
bool VariableCondition(const TZavEventScriptLine& line);
