#pragma once

#include <memory>
#include <string>
#include <vector>

class TIniFile;

// The game folder: the folder of the executable, with a trailing '/'. Set by the
// program's main block before anything is loaded; empty until then.
extern std::string GameFolder;

using ExtensionList = std::vector<std::string>;
extern const ExtensionList ImageExtensions; // "bmp", "png", "xyz"
extern const ExtensionList MusicExtensions; // "mid", "wav"
extern const ExtensionList SoundExtensions; // "wav"
extern const ExtensionList MovieExtensions; // "avi", "mpg"

// Creates the per-user settings store (and its file when absent); frees it again.
void InitRuntimeData();
void FinalizeRuntimeData();

// A file that game data names, found in the game folder (see platform::ResolveFile);
// empty when there is none.
std::string ResolveGamePath(const std::string& name);

// Whether a path may be opened as a game file: a regular file inside the game
// folder or the package folder (links followed). Names from game data that no
// search found must not reach anything outside them. Without a game folder (tools
// and tests) every path may.
bool IsGameFile(const std::string& path);

// RuntimePackagePath from the settings store, with a trailing '/' when not empty.
std::string RuntimePackageFolder();
// FullPackageFlag of section [Talmor] in the game folder's Talmor.ini.
bool IsFullPackage();
// The first existing file of Folder\Name.E over the extensions, in the game
// folder and then in the package folder; the bare name when none exists (which
// names nothing: every opener resolves names inside those folders); empty for
// an empty name.
std::string FindResourceFile(const std::string& name, const std::string& folder,
                             const ExtensionList& extensions);
// The file starts with "RIFF"; any failure gives false.
bool IsRiffFile(const std::string& fileName);
