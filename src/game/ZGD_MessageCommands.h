#pragma once

class TZavgCommandTable;

// The event commands that talk through the message window (messages, their
// options, the face, choices, number input) and those that steer the script:
// the conditional branch, ending and erasing the event, calling another
// script and returning to the title.
void RegisterMessageCommands(TZavgCommandTable& table);
