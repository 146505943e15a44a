/*
 * Walks a game's file name down from a root folder, one component at a time, and finds for each
 * the real entry on a case-sensitive disk. SplitGameName cuts the name, MatchComponent picks the
 * entry, and ResolveFile checks the path reached after every step before going deeper. A failed
 * step gives an empty result.
 */
#include "NameResolver.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>

#include "Files.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// First bytes of double-byte Shift-JIS characters. The gap from 0xA0 to 0xDF holds the single-byte
// katakana.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// lstat looks at a link itself, so a link counts as present even when its target is gone.
bool Exists(const fs::path& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0;
}

// The entry of Folder that Component names, or empty.
fs::path MatchComponent(const fs::path& folder, const std::string& component) {
    std::vector<std::string> spellings{component};
    std::string utf8;
    if (TryCp932ToUtf8(component, utf8) && utf8 != component) spellings.push_back(utf8);
    // An exact spelling wins before the folder is listed. Otherwise the first match in byte order
    // is taken: of "SAVE" and "Save", the name "save" finds "SAVE".
    for (const auto& s : spellings)
        if (Exists(folder / s)) return folder / s;
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder, ec)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end()); // the same choice on every machine
    for (const auto& name : names)
        for (const auto& s : spellings)
            if (SameIgnoringCase(name, s)) return folder / name;
    return {};
}

} // namespace

std::vector<std::string> SplitGameName(const std::string& name) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Both bytes are copied together, so 0x83 0x5C stays one character. A lead byte that ends
        // the name has no partner and is kept as it is.
        if (IsLeadByte(c) && i + 1 < name.size()) {
            parts.back() += name.substr(i, 2);
            ++i;
        } else if (c == '\\' || c == '/') {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(c);
        }
    }
    return parts;
}

std::string ResolveFile(const std::string& root, const std::string& name) {
    if (root.empty() || name.empty()) return "";
    if (name[0] == '\\' || name[0] == '/' || (name.size() >= 2 && name[1] == ':')) return "";
    std::error_code ec;
    const fs::path base = fs::canonical(root, ec);
    if (ec) return "";
    const FolderList roots{base.string()};
    fs::path current = base;
    for (const std::string& part : SplitGameName(name)) {
        if (part == "..") return "";
        // Doubled separators and "." change nothing: "a//b" and "a/./b" lead where "a/b" does.
        if (part.empty() || part == ".") continue;
        current = MatchComponent(current, part);
        // Links may point anywhere: no step may lead out of the root, so that
        // not even a folder outside is looked into.
        if (current.empty() || ConfinedPath(current.string(), roots).empty()) return "";
    }
    return ConfinedFile(current.string(), roots);
}

} // namespace platform
