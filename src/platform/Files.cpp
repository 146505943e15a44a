/*
 * Locates the user's folders, reads files confined to given folders, replaces files in one step
 * and converts Shift-JIS text. Reading goes from ConfinedPath, which resolves links, through
 * ConfinedFile to InputFile, which checks once more what it opened. Writing goes through a
 * temporary file beside the target. Failed lookups give empty strings, and failed writes give a
 * WriteFailure holding the system's reason. SetCommandLine must run before ExecutablePath or
 * ParamStr has anything to return.
 */
#include "Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string g_executablePath;
// Entry 0 is the program's own name, which ParamStr does not hand out.
std::vector<std::string> g_params;

// An empty folder would become "/", the root, so callers that may hold an empty one test for it
// first.
std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// Home without its trailing '/', as user-dirs.dirs spells it.
std::string Home() {
    // "/home/u/" becomes "/home/u", while the root "/" stays as it is.
    const std::string home = HomeFolder();
    return home.size() > 1 ? home.substr(0, home.size() - 1) : home;
}

// One entry of user-dirs.dirs, such as XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string UserDir(const std::string& key) {
    const std::string config = ConfigFolder();
    if (config.empty()) return "";
    std::ifstream in(config + "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        // The "=" is part of the prefix, so a longer key that begins the same way does not match.
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/u", "$HOME/Documents" becomes "/home/u/Documents". Without a home
        // folder the entry cannot be expanded and counts as missing.
        if (value.rfind("$HOME", 0) == 0) {
            if (Home().empty()) return "";
            value = Home() + value.substr(5);
        }
        return value;
    }
    return "";
}

// Asks the environment first, then user-dirs.dirs, then tries the fallback name under the home
// folder. A later source is used only when the earlier one gave nothing: a value naming a folder
// that does not exist ends in an empty result, not in the next source.
std::string XdgUserFolder(const char* key, const char* fallbackName) {
    std::string folder = Env(key);
    if (folder.empty()) folder = UserDir(key);
    if (folder.empty() && !Home().empty()) folder = HomeFolder() + fallbackName;
    // A user-dirs entry that names the home folder itself means "not set up".
    if (!IsFolder(folder) || fs::path(folder) == fs::path(Home())) return "";
    return WithSlash(folder);
}

void SetExecutablePath(const char* argv0) {
    std::string name = argv0 ? argv0 : "";
    fs::path path(name);
    if (name.find('/') == std::string::npos) {
        // Started through $PATH: find the file the shell found.
        std::string searchPath = Env("PATH");
        size_t start = 0;
        // The "<=" lets an empty entry at the end of the list have its turn.
        while (start <= searchPath.size()) {
            size_t end = searchPath.find(':', start);
            if (end == std::string::npos) end = searchPath.size();
            // An empty entry leaves the bare name, which means the current folder, as it does for
            // the shell.
            fs::path candidate = fs::path(searchPath.substr(start, end - start)) / name;
            if (access(candidate.c_str(), X_OK) == 0) {
                path = candidate;
                break;
            }
            start = end + 1;
        }
    }
    std::error_code ec;
    // Normalising works on the text alone: started as ./Talmor in /games, the path is
    // /games/Talmor even when that is a link. Resolving the link would give the folder of its
    // target instead.
    g_executablePath = fs::absolute(path, ec).lexically_normal().string();
}

} // namespace

void SetCommandLine(int argc, char** argv) {
    g_params.assign(argv, argv + argc);
    SetExecutablePath(argc > 0 ? argv[0] : "");
}

std::string ParamStr(int index) {
    return index >= 1 && index < static_cast<int>(g_params.size()) ? g_params[index] : "";
}

std::string ExecutablePath() { return g_executablePath; }

std::string HomeFolder() {
    const std::string home = Env("HOME");
    return !home.empty() && home.front() == '/' && IsFolder(home) ? WithSlash(home) : "";
}

std::string ConfigFolder() {
    // A relative XDG path is not valid and is ignored, as the XDG rules say.
    const std::string folder = Env("XDG_CONFIG_HOME");
    if (!folder.empty() && folder.front() == '/') return WithSlash(folder);
    const std::string home = HomeFolder();
    return home.empty() ? "" : home + ".config/";
}

std::string DocumentsFolder() {
    std::string folder = XdgUserFolder("XDG_DOCUMENTS_DIR", "Documents");
    if (folder.empty()) folder = DesktopFolder();
    return folder;
}

std::string DesktopFolder() {
    const std::string folder = XdgUserFolder("XDG_DESKTOP_DIR", "Desktop");
    return folder.empty() ? HomeFolder() : folder;
}

std::string TempFolder() {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    // The standard call reports an error when the folder the environment names is not usable; /tmp
    // stands in then.
    return WithSlash(ec ? std::string("/tmp") : temp.string());
}

bool FolderWritable(const std::string& folder) {
    // An empty folder stands for the current one, as in a path without a folder part.
    return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

bool FileExists(const std::string& path) {
    // stat follows links, so a link to a regular file counts and a folder does not.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// Whether Path starts with every component of Root (both real paths).
bool Inside(const fs::path& path, const fs::path& root) {
    auto r = root.begin(), p = path.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == path.end() || *p != *r) return false;
    return true;
}

std::string Reason(int error) { return std::strerror(error); }

WriteFailure Failure(const std::string& path, int error) { return {path, Reason(error)}; }

} // namespace

std::string ConfinedPath(const std::string& path, const FolderList& folders) {
    std::error_code ec;
    // Resolves links and ".." and fails for a path that does not exist, so what is judged is the
    // place the path really leads to.
    const fs::path real = fs::canonical(path, ec);
    if (ec) return "";
    if (folders.empty()) return real.string();
    for (const std::string& folder : folders) {
        // A list of nothing but empty entries therefore refuses every path, unlike an empty list.
        if (folder.empty()) continue;
        const fs::path root = fs::canonical(folder, ec);
        // A folder that cannot be resolved is passed over, and the next one is tried.
        if (!ec && Inside(real, root)) return real.string();
    }
    return "";
}

std::string ConfinedFile(const std::string& path, const FolderList& folders) {
    const std::string real = ConfinedPath(path, folders);
    std::error_code ec;
    return !real.empty() && fs::is_regular_file(real, ec) ? real : "";
}

// Does not throw: on any failure fd_ stays -1, which IsOpen reports and both Read methods answer
// with their error result.
InputFile::InputFile(const std::string& path, const FolderList& folders) {
    const std::string real = ConfinedFile(path, folders);
    if (real.empty()) return;
    // Not blocking on a pipe or a device put there in place of the checked file;
    // what was opened is checked again below.
    fd_ = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat st {};
    // fstat asks about the descriptor, not the path, so the type, time and size are those of the
    // file actually opened.
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    modified_ = st.st_mtim.tv_sec;
    // openedSize_ stays fixed for Size(), while size_ counts down as the string Read proceeds.
    size_ = openedSize_ = static_cast<uint64_t>(st.st_size);
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool InputFile::Read(std::string& bytes, uint64_t limit) {
    if (fd_ < 0) return false;
    // Read straight into the string, sized for the file as it was at opening;
    // a file that grows meanwhile is read on in steps.
    constexpr uint64_t kStep = 65536;
    while (limit > 0) {
        const size_t start = bytes.size();
        // For a file of 100000 bytes the first pass makes room for 100000. After that size_ is 0,
        // so the next pass offers 65536, reads nothing and ends the loop. A limit of 4 makes room
        // for only 4.
        const uint64_t room = std::min(limit, std::max(size_, kStep));
        bytes.resize(start + room);
        const ssize_t got = ::read(fd_, bytes.data() + start, room);
        // Cuts the string back to what arrived. This comes before the retry and error checks, so
        // that an interrupted or failed read leaves no filler bytes behind.
        bytes.resize(start + static_cast<size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        // The end of the file is not an error; callers that need an exact length must check it
        // themselves.
        if (got == 0) break;
        limit -= static_cast<uint64_t>(got);
        // The file may have grown past its opening size, and an unsigned subtraction would wrap,
        // so the count stops at 0.
        size_ = size_ > static_cast<uint64_t>(got) ? size_ - static_cast<uint64_t>(got) : 0;
    }
    return true;
}

// Shares the file position with the string Read. It loops because one system read may return less
// than was asked. After an error the result is -1, even if part of the destination has been
// filled.
int64_t InputFile::Read(void* destination, uint64_t count) {
    if (fd_ < 0) return -1;
    uint64_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd_, static_cast<char*>(destination) + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<uint64_t>(got);
    }
    return static_cast<int64_t>(done);
}

std::string WriteFailure::Text() const { return "Cannot write \"" + path + "\": " + reason; }

namespace {

// A new file beside Path that no one else has; -1 with errno set when none can be made.
int CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
    // The process id keeps programs apart and the counter keeps calls within one program apart:
    // a.sav gives names such as .a.sav.1234.0.tmp.
    static unsigned counter = 0;
    const fs::path target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = (target.parent_path() / ("." + target.filename().string() + "." +
                                            std::to_string(::getpid()) + "." + std::to_string(counter++) +
                                            ".tmp"))
                       .string();
        // O_EXCL makes the call fail if the name exists, even as a link, so another file is never
        // overwritten. The target's own folder is used because rename cannot cross file systems.
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try; any other error would come back each
        // time.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The system may accept only part of the bytes, so the written part is dropped from the view and
// the rest offered again.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return false;
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

} // namespace

std::optional<WriteFailure> WriteFileAtomically(const std::string& path, std::string_view bytes) {
    std::string tempPath;
    const int fd = CreateTemporaryBeside(path, tempPath);
    if (fd < 0) return Failure(path, errno);
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    // The steps stop at the first failure. When there is no old file, stat fails and the
    // permission step is skipped. The flush must come before the rename, or a crash could leave
    // the final name on a file whose bytes never reached the disk.
    bool written = (::stat(path.c_str(), &old) != 0 || ::fchmod(fd, old.st_mode & 07777) == 0) &&
                   WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved at once, because close and unlink may change errno.
    int error = errno;
    // A failed close matters only if nothing failed before it, so the first reason is the one
    // reported.
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(tempPath.c_str());
        return Failure(path, error);
    }
    // The rename itself reaches the disk with the folder.
    const std::string folder = fs::path(path).parent_path().string();
    // The new file is already in place here, so a failure to open or flush the folder does not
    // change the result.
    const int folderFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

std::optional<WriteFailure> CreateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) return std::nullopt;
    const int error = errno;
    // A folder that was there already is accepted with the permissions it has.
    if (error == EEXIST && IsFolder(folder)) return std::nullopt;
    // When something other than a folder holds the name, "not a directory" explains more than
    // "file exists".
    return Failure(folder, error == EEXIST ? ENOTDIR : error);
}

namespace {

// Converts, marking each byte that does not convert with '?'; counts them.
std::string ConvertCp932(const std::string& text, int& failures) {
    failures = 0;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // Without a converter the text comes back unchanged, and the one counted failure makes
    // TryCp932ToUtf8 return false.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        failures = 1;
        return text;
    }
    std::string out;
    out.reserve(text.size() * 2);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Appended before the error check, so that the characters converted ahead of a bad byte
        // stand before its '?'. A full buffer (E2BIG) just leads to another pass, since iconv has
        // moved the input pointer on.
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or cut-off sequence: one '?' and on after the byte.
            out += '?';
            ++failures;
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string Cp932ToUtf8(const std::string& text) {
    int failures = 0;
    return ConvertCp932(text, failures);
}

bool TryCp932ToUtf8(const std::string& text, std::string& utf8) {
    int failures = 0;
    // The output is filled in even when the result is false.
    utf8 = ConvertCp932(text, failures);
    return failures == 0;
}

} // namespace platform
