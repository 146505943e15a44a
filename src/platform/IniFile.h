#pragma once

#include <string>
#include <utility>
#include <vector>

// An ini file as the original platform reads them: sections and keys match
// without regard to letter case, white space around keys and values is dropped,
// a value in double quotes loses its quotes, lines starting with ';' are comments.
// The file is read when the object is made; writes go to disk at once.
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

// The per-user settings store: section [Velmora] of $XDG_CONFIG_HOME/Brevant/Velmora.ini,
// created (with its folders) when absent.
std::string SettingsFileName();
TIniFile OpenSettings();
constexpr const char* kSettingsSection = "Velmora";

} // namespace platform
