#pragma once

#include <string>
#include <vector>

namespace platform {

// Finds a file that game data or a save file names, below Root (a folder of
// this machine). Each component of Name is matched without regard to letter
// case, as raw bytes and converted from Shift-JIS to UTF-8; '\' and '/' separate
// components, except a 0x5C that is the second byte of a double-byte character.
// An absolute name, a ".." component, anything that resolves outside Root and
// anything but a regular file is not found. Returns the file's path, or empty.
std::string ResolveFile(const std::string& root, const std::string& name);

// The components of a name as ResolveFile splits it.
std::vector<std::string> SplitGameName(const std::string& name);

} // namespace platform
