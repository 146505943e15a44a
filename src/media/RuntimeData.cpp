#include "RuntimeData.h"

#include <filesystem>
#include <fstream>

#include "Files.h"
#include "IniFile.h"
#include "NameResolver.h"

std::string GameFolder;

const ExtensionList ImageExtensions = {"bmp", "png", "xyz"};
const ExtensionList MusicExtensions = {"mid", "wav"};
const ExtensionList SoundExtensions = {"wav"};
const ExtensionList MovieExtensions = {"avi", "mpg"};

namespace {
bool g_settingsReady = false;

std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}
} // namespace

void InitRuntimeData() {
    platform::OpenSettings();
    g_settingsReady = true;
}

void FinalizeRuntimeData() { g_settingsReady = false; }

std::string RuntimePackageFolder() {
    // Read afresh on every call, so a package set up while the game runs is seen.
    if (!g_settingsReady) return "";
    const TIniFile settings(platform::SettingsFileName());
    return WithSlash(settings.ReadString(platform::kSettingsSection, "RuntimePackagePath", ""));
}

std::string ResolveGamePath(const std::string& name) {
    return platform::ResolveFile(GameFolder, name);
}

namespace {

bool Inside(const std::filesystem::path& path, const std::string& folder) {
    std::error_code ec;
    if (folder.empty()) return false;
    const std::filesystem::path root = std::filesystem::canonical(folder, ec);
    if (ec) return false;
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == path.end() || *p != *r) return false;
    return true;
}

} // namespace

bool IsGameFile(const std::string& path) {
    if (GameFolder.empty()) return true;
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(path, ec);
    if (ec || !std::filesystem::is_regular_file(real, ec)) return false;
    return Inside(real, GameFolder) || Inside(real, RuntimePackageFolder());
}

bool IsFullPackage() {
    return TIniFile(ResolveGamePath("Talmor.ini")).ReadBool("Talmor", "FullPackageFlag", false);
}

std::string FindResourceFile(const std::string& name, const std::string& folder,
                             const ExtensionList& extensions) {
    if (name.empty()) return "";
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
    std::ifstream in(fileName, std::ios::binary);
    char head[4] = {};
    return in.read(head, 4) && head[0] == 'R' && head[1] == 'I' && head[2] == 'F' && head[3] == 'F';
}
