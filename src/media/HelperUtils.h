#pragma once

#include <string>

// Path ends with a single-byte backslash: unchanged; otherwise a backslash is
// added. A 0x5C that is the second byte of a double-byte character does not count.
std::string IncludeTrailingDelimiter(const std::string& path);

// Folders of this machine, each with a trailing '/'.
std::string TempFolder();
// The user's documents folder, else the desktop folder.
std::string DocumentsFolder();
std::string DesktopFolder();

// Min when Value < Min, else Max when Value > Max, else Value (the Min test first).
int Clamp(int value, int min, int max);
bool IsLatinLetter(char c);

// Shift-JIS: whether a byte starts a double-byte character.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
