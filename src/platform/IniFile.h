#pragma once

#include <string>
#include <utility>
#include <vector>

// An ini file as the original platform reads them: sections and keys match
// without regard to letter case, white space around keys and values is dropped,
// a value in double quotes loses its quotes, lines starting with ';' are comments.
// The file is read when the object is made; writes go to disk at once, each
// replacing the whole file in one step.
class TIniFile {
public:
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The value as a decimal or hexadecimal ("$1F", "0x1F") integer; the default
    // when it is missing or not a number.
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    // Returns false when the file cannot be written.
    bool WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    const std::string* Find(const std::string& section, const std::string& key) const;
    bool Save() const;

    std::string fileName_;
    std::vector<Section> sections_;
};

// A number as the run-time library's string-to-integer conversion reads it.
bool ParseInteger(const std::string& text, int& value);

namespace platform {

constexpr const char* kSettingsSection = "Velmora";

// The per-user settings: section [Velmora] of $XDG_CONFIG_HOME/Brevant/Velmora.ini
// (by default ~/.config/Brevant/Velmora.ini).
class SettingsStore {
public:
    // Creates the file when absent, with its folder Brevant and, as the XDG rules
    // allow, the config folder itself, but never a home folder. Without a usable
    // place, or when the file cannot be written, the settings last for this run
    // only, and that is said once.
    SettingsStore();
    // Read from the file on every call, so a change made while the game runs is seen.
    std::string ReadString(const std::string& key, const std::string& defaultValue) const;
    // Where the settings are kept; empty while they last for this run only.
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

} // namespace platform
