#pragma once

#include <cstdint>
#include <string>

// Start-up flags, set once from the command line and the game folder.
extern uint8_t IsBattleTest;   // parameter 1 is "BattleTest"
extern uint8_t IsTestPlay;     // a battle test, or parameter 1 is "TestPlay": test keys on
extern uint8_t ShowLogos;      // not test play: the title shows the logos once
extern uint8_t ShowTitle;      // parameter 2 is not "HideTitle"
extern uint8_t ExeReadOnly;    // the game folder is not writable: saves go elsewhere
extern std::string GameFolderName; // the game folder's own name
