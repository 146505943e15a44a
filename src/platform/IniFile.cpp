/*
 * Reads ini text into a list of sections with their entries, looks values up there, and writes the
 * whole list back on a change. The TIniFile constructor does all the parsing, the typed readers go
 * through Find, and WriteString changes the list before Save replaces the file. SettingsStore sits
 * on top: it settles once where the settings file is, then makes a fresh TIniFile for each read.
 * An empty file name there means that there is no file and that defaults apply.
 */
#include "IniFile.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "Files.h"
#include "Platform.h"

namespace {

// Text of nothing but white space gives an empty string, as start then meets end.
std::string Trim(const std::string& s) {
    size_t start = 0, end = s.size();
    while (start < end && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(start, end - start);
}

// The sizes are compared first, which also keeps std::equal from reading past the end of b.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

// Accepts an optional sign, then decimal digits or "$" or "0x" and hexadecimal ones. The whole
// trimmed text must fit, so "12a" fails, and value is left alone on failure.
bool ParseInteger(const std::string& text, int& value) {
    std::string s = Trim(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Turns down empty text, a lone sign and a prefix without digits.
    if (i >= s.size()) return false;
    long long result = 0;
    for (; i < s.size(); ++i) {
        int digit;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else return false;
        // The range is checked after each digit, so result stays far below the limits of long long
        // however long the text is.
        result = result * base + digit;
        // Hexadecimal spells the 32-bit pattern; decimal must fit the signed range.
        if (result > (base == 16 ? 0xFFFFFFFFLL : static_cast<long long>(INT_MAX) + 1)) return false;
    }
    // The loop lets 2147483648 through so that "-2147483648" can be read; without the minus sign
    // it is out of range.
    if (base == 10 && !negative && result > INT_MAX) return false;
    const long long signedResult = negative ? -result : result;
    // Hexadecimal goes through uint32_t to keep the bit pattern: "$FFFFFFFF" gives -1, and "$1F"
    // gives 31.
    value = base == 16 ? static_cast<int>(static_cast<uint32_t>(signedResult))
                       : static_cast<int>(signedResult);
    return true;
}

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    // A game's ini files reach here resolved inside the game folder already;
    // the settings file is the user's own.
    platform::InputFile file(fileName_, {});
    std::string text;
    file.Read(text);
    std::istringstream in(text);
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[') {
            const size_t close = t.find(']');
            // Without a closing bracket the rest of the line is the name. In "[ab]" the bracket is
            // at 3, so two characters are taken from 1.
            sections_.push_back({Trim(t.substr(1, close == std::string::npos ? t.npos : close - 1)), {}});
            // Set again after each push_back, which may move the sections and leave the old
            // pointer dangling.
            current = &sections_.back();
            continue;
        }
        const size_t eq = t.find('=');
        // Lines before the first section header or without '=' are passed over.
        if (!current || eq == std::string::npos) continue;
        std::string value = Trim(t.substr(eq + 1));
        // The size test keeps a single quote character from counting as both ends. White space
        // inside the quotes survives, because trimming came first.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        current->entries.emplace_back(Trim(t.substr(0, eq)), value);
    }
}

// The search goes on past a matching section that lacks the key, so sections of the same name read
// as one and the first match wins. The pointer leads into sections_ and holds only until that
// changes.
const std::string* TIniFile::Find(const std::string& section, const std::string& key) const {
    for (const auto& s : sections_) {
        if (!SameText(s.name, section)) continue;
        for (const auto& [k, v] : s.entries)
            if (SameText(k, key)) return &v;
    }
    return nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const std::string* value = Find(section, key);
    return value ? *value : defaultValue;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key,
                          int defaultValue) const {
    const std::string* text = Find(section, key);
    int value = 0;
    return text && ParseInteger(*text, value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
    // Any number but 0 is true; a word such as "yes" is not a number and gives the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    Section* target = nullptr;
    for (auto& s : sections_)
        if (SameText(s.name, section)) target = &s;
    if (!target) {
        sections_.push_back({section, {}});
        target = &sections_.back();
    }
    auto it = std::find_if(target->entries.begin(), target->entries.end(),
                           [&](const auto& e) { return SameText(e.first, key); });
    if (it != target->entries.end()) it->second = value;
    else target->entries.emplace_back(key, value);
    // The value is already changed in memory, so this object returns it even if the write fails.
    return Save();
}

bool TIniFile::Save() const {
    std::string text;
    for (const auto& s : sections_) {
        text += '[' + s.name + "]\n";
        for (const auto& [k, v] : s.entries) text += k + '=' + v + '\n';
    }
    // WriteFileAtomically returns a failure or nothing, so an empty result means success.
    return !platform::WriteFileAtomically(fileName_, text);
}

namespace platform {
namespace {

constexpr const char* kForThisRun = "; the settings last for this run only";

// The settings file, its folders made; empty, said why, when it cannot be.
std::string MakeSettingsFile() {
    const std::string config = ConfigFolder();
    if (config.empty()) {
        const char* home = std::getenv("HOME");
        // An empty HOME is reported the same way as one that is not set.
        Warn(home && *home ? "Cannot keep the settings: the home folder \"" + std::string(home) +
                                 "\" is not a folder" + kForThisRun
                           : std::string("Cannot keep the settings: HOME is not set") + kForThisRun);
        return "";
    }
    const std::string fileName = config + "Brevant/Velmora.ini";
    // An existing file is taken as it is, without trying to write to it.
    if (FileExists(fileName)) return fileName;
    // Each step runs only if those before it worked, as the folders must exist before the file,
    // and failure keeps the first reason.
    std::optional<WriteFailure> failure = CreateFolder(config);
    if (!failure) failure = CreateFolder(config + "Brevant");
    if (!failure) failure = WriteFileAtomically(fileName, "[" + std::string(kSettingsSection) + "]\n");
    if (!failure) return fileName;
    // The warning names the settings file whichever step failed, with that step's reason.
    Warn(WriteFailure{fileName, failure->reason}.Text() + kForThisRun);
    return "";
}

} // namespace

SettingsStore::SettingsStore() : fileName_(MakeSettingsFile()) {}

std::string SettingsStore::ReadString(const std::string& key, const std::string& defaultValue) const {
    if (fileName_.empty()) return defaultValue;
    return TIniFile(fileName_).ReadString(kSettingsSection, key, defaultValue);
}

} // namespace platform
