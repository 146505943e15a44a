#pragma once

class TZavgCommandTable;

// The event commands that change heroes: experience, level, parameters,
// skills, equipment, HP, SP, conditions, full recovery and formula damage for
// the party or one hero, and the names, titles, graphics and faces of heroes
// and the graphics of vehicles.
void RegisterHeroCommands(TZavgCommandTable& table);
