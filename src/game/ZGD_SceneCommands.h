#pragma once

class TZavgCommandTable;

// The event commands that hand the game to another scene (shop, name entry,
// save screen, menu, game over), the inn's dialogue, and the save and menu
// permissions.
void RegisterSceneCommands(TZavgCommandTable& table);
