/*
 * Small helpers for paths, folders, numbers and letters, where the path check reads Shift-JIS text
 * and the folder calls pass straight to the platform.
 */
#include "HelperUtils.h"

#include "Files.h"

std::string IncludeTrailingDelimiter(const std::string& path) {
    // Walk the characters so a trail byte 0x5C is not taken for a backslash.
    bool endsWithBackslash = false;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        // The pair 0x83 0x5C counts as one character, so a path ending in it still gains a
        // backslash, as an empty path does.
        if (IsLeadByte(c) && i + 1 < path.size()) {
            ++i;
            endsWithBackslash = false;
        } else {
            endsWithBackslash = c == '\\';
        }
    }
    return endsWithBackslash ? path : path + "\\";
}

std::string TempFolder() { return platform::TempFolder(); }
std::string DocumentsFolder() { return platform::DocumentsFolder(); }
std::string DesktopFolder() { return platform::DesktopFolder(); }

int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

bool IsLatinLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
