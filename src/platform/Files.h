#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where things live on this machine. Folders come back with a trailing '/'.
namespace platform {

// The path the program was started by, made absolute without following the
// last symlink, so a link named Talmor inside a game folder plays that game.
std::string ExecutablePath();
// Takes the command line; argv[0] gives the executable's path.
void SetCommandLine(int argc, char** argv);
// Parameter I of the command line (1 the first), empty when missing.
std::string ParamStr(int index);

// $HOME when it names an existing folder by an absolute path; empty otherwise
// (unset, empty, relative, missing or not a folder).
std::string HomeFolder();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; empty without
// either. The folder need not exist yet.
std::string ConfigFolder();
// The XDG documents folder, else the XDG desktop folder, else $HOME; empty when none.
std::string DocumentsFolder();
std::string DesktopFolder();
std::string TempFolder();
bool FolderWritable(const std::string& folder);
bool FileExists(const std::string& path);

// ---- game files
// Game folders come from strangers: a file of theirs is opened only where its
// real path (every link followed) lies inside the folders a game may read,
// the game folder and the run-time package folder.

// Those folders. An empty list confines nothing (tools, and tests without a game
// folder); an empty entry is skipped.
using FolderList = std::vector<std::string>;

// The one confinement check: the real path of Path when it lies inside one of
// Folders, or empty.
std::string ConfinedPath(const std::string& path, const FolderList& folders);
// The same, for a regular file only: what every opener of a game file asks.
std::string ConfinedFile(const std::string& path, const FolderList& folders);

// A file opened for reading where ConfinedFile allows it.
class InputFile {
public:
    InputFile(const std::string& path, const FolderList& folders);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The time of its last change, in whole seconds since the epoch.
    int64_t ModifiedSeconds() const { return modified_; }
    // Its size at opening.
    uint64_t Size() const { return openedSize_; }
    // Appends up to Limit bytes from where the last read ended (fewer only at the
    // end of the file); false on a read error.
    bool Read(std::string& bytes, uint64_t limit = UINT64_MAX);
    // Up to Count bytes into Destination, from where the last read ended; how
    // many (fewer only at the end of the file), or -1 on a read error.
    int64_t Read(void* destination, uint64_t count);

private:
    int fd_ = -1;
    int64_t modified_ = 0;
    uint64_t openedSize_ = 0;
    uint64_t size_ = 0; // at opening: room to reserve, not a limit
};

// ---- writing

// What a write that did not succeed leaves to say: the file and the system's reason.
struct WriteFailure {
    std::string path;
    std::string reason;
    // Cannot write "PATH": REASON
    std::string Text() const;
};

// Replaces the file at Path with Bytes as one step: a temporary file in the same
// folder is written, flushed to the disk and renamed over Path. On a failure the
// old file is left as it was, byte for byte, and no temporary file stays behind.
std::optional<WriteFailure> WriteFileAtomically(const std::string& path, std::string_view bytes);
// Creates Folder (one level, readable by this user only) unless it is a folder already.
std::optional<WriteFailure> CreateFolder(const std::string& folder);

// Shift-JIS (code page 932) text to UTF-8 for the window system; bytes that do
// not convert come out as '?'.
std::string Cp932ToUtf8(const std::string& text);
// The same, false when some bytes do not convert.
bool TryCp932ToUtf8(const std::string& text, std::string& utf8);

} // namespace platform
