#pragma once

#include <string>

// Where things live on this machine. Folders come back with a trailing '/'.
namespace platform {

// The path the program was started by, made absolute without following the
// last symlink, so a link named Talmor inside a game folder plays that game.
std::string ExecutablePath();
// Takes the command line; argv[0] gives the executable's path.
void SetCommandLine(int argc, char** argv);
// Parameter I of the command line (1 the first), empty when missing.
std::string ParamStr(int index);

// $XDG_CONFIG_HOME, else ~/.config.
std::string ConfigFolder();
// The XDG documents folder, else the XDG desktop folder, else $HOME; empty when none.
std::string DocumentsFolder();
std::string DesktopFolder();
std::string TempFolder();
bool FolderWritable(const std::string& folder);
bool FileExists(const std::string& path);

// Shift-JIS (code page 932) text to UTF-8 for the window system; bytes that do
// not convert come out as '?'.
std::string Cp932ToUtf8(const std::string& text);
// The same, false when some bytes do not convert.
bool TryCp932ToUtf8(const std::string& text, std::string& utf8);

} // namespace platform
