#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game folder: the folder of the executable, with a trailing '/'. Set by the
// program's main block before anything is loaded; empty until then.
extern std::string GameFolder;

using ExtensionList = std::vector<std::string>;
extern const ExtensionList ImageExtensions; // "bmp", "png", "xyz"
extern const ExtensionList MusicExtensions; // "mid", "wav"
extern const ExtensionList SoundExtensions; // "wav"
extern const ExtensionList MovieExtensions; // "avi", "mpg"

// Opens the per-user settings store (making its file when absent); frees it again.
void InitRuntimeData();
void FinalizeRuntimeData();

// A file that game data names, found in the game folder (see platform::ResolveFile);
// empty when there is none.
std::string ResolveGamePath(const std::string& name);

// Whether a path may be opened as a game file: a regular file inside the game
// folder or the package folder (links followed). Names from game data that no
// search found must not reach anything outside them. Without a game folder (tools
// and tests) every path may. The openers that hand a path on (the sound library,
// movies) ask this; the others read through ReadGameFile.
bool IsGameFile(const std::string& path);

struct TGameFile {
    std::string Bytes;
    // The time of the file's last change, in whole seconds since the epoch.
    int64_t ModifiedSeconds = 0;
};
// The whole of a game file that IsGameFile allows. One it does not allow, or
// that cannot be opened, raises Exception "Cannot open file "PATH""; a failed
// read raises EReadError.
TGameFile ReadGameFile(const std::string& path);
// The same for a file that must lie inside Folder, links followed (a save file
// in the folder of the saves), with or without a game folder.
TGameFile ReadFileInside(const std::string& path, const std::string& folder);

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
