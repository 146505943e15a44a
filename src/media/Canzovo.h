#pragma once

#include <string>

#include "CanzovoEntries.h"

// The bridge to the sound library, loaded at run time. Each call goes to the
// library's entry point of the same name; an entry the library lacks does
// nothing and gives 0.

// Loads the library once: by its plain name when Dir is empty (the system's
// library search, which includes the player's own folder), else from Dir.
void LoadCanzovo(const std::string& dir);
bool CanzovoLoaded();
void UnloadCanzovo();

// One function for each entry point, with the entry's name and parameters and a
// path as a std::string: CanzovoPlayMusic(path), CanzovoSetMusicVolume(volume), ...
#define CANZOVO_BRIDGE_DECLARATION(name, parameters, arguments) int Canzovo##name parameters;
CANZOVO_ENTRIES(CANZOVO_BRIDGE_DECLARATION, const std::string&)
#undef CANZOVO_BRIDGE_DECLARATION
