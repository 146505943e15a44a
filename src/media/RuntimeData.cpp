/*
 * Finds and reads the files of a game, looking first in the game folder and then in the run-time
 * package folder. Searches turn a name into a path; the readers then open that path only inside
 * the folders GameFileFolders lists. The code shares two globals: GameFolder, and the settings
 * store that gives the package folder. InitRuntimeData has to run before a package folder can be
 * found.
 */
#include "RuntimeData.h"

#include <memory>

#include "Files.h"
#include "IniFile.h"
#include "NameResolver.h"
#include "ReadError.h"

std::string GameFolder;

const ExtensionList ImageExtensions = {"bmp", "png", "xyz"};
const ExtensionList MusicExtensions = {"mid", "wav"};
const ExtensionList SoundExtensions = {"wav"};
const ExtensionList MovieExtensions = {"avi", "mpg"};

namespace {
std::unique_ptr<platform::SettingsStore> g_settings;

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The folders a game file may come from; none confine tools and tests, which
// set no game folder.
platform::FolderList GameFileFolders() {
    if (GameFolder.empty()) return {};
    // Without a package folder the second entry is empty; ConfinedPath skips it, so the game
    // folder still confines.
    return {GameFolder, RuntimePackageFolder()};
}

} // namespace

void InitRuntimeData() { g_settings = std::make_unique<platform::SettingsStore>(); }

void FinalizeRuntimeData() { g_settings.reset(); }

std::string RuntimePackageFolder() {
    // Before InitRuntimeData and after FinalizeRuntimeData, searches cover the game folder alone.
    if (!g_settings) return "";
    return WithSlash(g_settings->ReadString("RuntimePackagePath", ""));
}

std::string ResolveGamePath(const std::string& name) {
    return platform::ResolveFile(GameFolder, name);
}

bool IsGameFile(const std::string& path) {
    return GameFolder.empty() || !platform::ConfinedFile(path, GameFileFolders()).empty();
}

namespace {

TGameFile ReadConfinedFile(const std::string& path, const platform::FolderList& folders) {
    platform::InputFile file(path, folders);
    if (!file.IsOpen()) throw Exception("Cannot open file \"" + path + "\"");
    TGameFile result;
    if (!file.Read(result.Bytes)) throw EReadError();
    // The time was taken from the opened file itself, so it belongs to the same file as the bytes.
    result.ModifiedSeconds = file.ModifiedSeconds();
    return result;
}

} // namespace

TGameFile ReadGameFile(const std::string& path) { return ReadConfinedFile(path, GameFileFolders()); }

TGameFile ReadFileInside(const std::string& path, const std::string& folder) {
    // An empty list would confine nothing.
    if (folder.empty()) throw Exception("Cannot open file \"" + path + "\"");
    return ReadConfinedFile(path, {folder});
}

bool IsFullPackage() {
    return TIniFile(ResolveGamePath("Talmor.ini")).ReadBool("Talmor", "FullPackageFlag", false);
}

std::string FindResourceFile(const std::string& name, const std::string& folder,
                             const ExtensionList& extensions) {
    if (name.empty()) return "";
    // The whole extension list is tried in the game folder first, so a game's own tree.xyz wins
    // over the package's tree.bmp.
    for (const std::string& e : extensions) {
        const std::string path = ResolveGamePath(folder + "\\" + name + "." + e);
        if (!path.empty()) return path;
    }
    // Without a package folder there is nothing more to search: the names never
    // reach outside the game and package folders.
    const std::string package = RuntimePackageFolder();
    for (const std::string& e : extensions) {
        const std::string path = platform::ResolveFile(package, folder + "\\" + name + "." + e);
        if (!path.empty()) return path;
    }
    return name;
}

bool IsRiffFile(const std::string& fileName) {
    platform::InputFile file(fileName, GameFileFolders());
    std::string head;
    // A file shorter than four bytes still reads successfully; the comparison is what turns it
    // down.
    return file.Read(head, 4) && head == "RIFF";
}
