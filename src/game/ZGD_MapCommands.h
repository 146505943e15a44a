#pragma once

class TZavgCommandTable;

// The event commands that move the party, the vehicles and the events, ask
// what lies on a cell, erase and show the screen, drive the screen effects,
// show and move pictures, play map animations, give characters forced move
// routes, wait, and change the map's settings and the teleport places.
void RegisterMapCommands(TZavgCommandTable& table);
