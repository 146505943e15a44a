#pragma once

class TZavgCommandTable;

// The event commands of system settings, music, sounds, movies and key input.
void RegisterSystemCommands(TZavgCommandTable& table);
