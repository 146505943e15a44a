#include "Files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cerrno>
#include <iconv.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string g_executablePath;
std::vector<std::string> g_params;

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Home() {
    std::string home = Env("HOME");
    return home.empty() ? "/" : home;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// One entry of user-dirs.dirs, such as XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string UserDir(const std::string& key) {
    std::ifstream in(WithSlash(ConfigFolder()) + "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string value = line.substr(key.size() + 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = Home() + value.substr(5);
        return value;
    }
    return "";
}

std::string XdgUserFolder(const char* key, const char* fallbackName) {
    std::string folder = Env(key);
    if (folder.empty()) folder = UserDir(key);
    if (folder.empty()) folder = WithSlash(Home()) + fallbackName;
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
        while (start <= searchPath.size()) {
            size_t end = searchPath.find(':', start);
            if (end == std::string::npos) end = searchPath.size();
            fs::path candidate = fs::path(searchPath.substr(start, end - start)) / name;
            if (access(candidate.c_str(), X_OK) == 0) {
                path = candidate;
                break;
            }
            start = end + 1;
        }
    }
    std::error_code ec;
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

std::string ConfigFolder() {
    std::string folder = Env("XDG_CONFIG_HOME");
    if (folder.empty()) folder = WithSlash(Home()) + ".config";
    return WithSlash(folder);
}

std::string DocumentsFolder() {
    std::string folder = XdgUserFolder("XDG_DOCUMENTS_DIR", "Documents");
    if (folder.empty()) folder = DesktopFolder();
    return folder;
}

std::string DesktopFolder() {
    std::string folder = XdgUserFolder("XDG_DESKTOP_DIR", "Desktop");
    return folder.empty() ? WithSlash(Home()) : folder;
}

std::string TempFolder() {
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    return WithSlash(ec ? std::string("/tmp") : temp.string());
}

bool FolderWritable(const std::string& folder) {
    return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace {

// Converts, marking each byte that does not convert with '?'; counts them.
std::string ConvertCp932(const std::string& text, int& failures) {
    failures = 0;
    iconv_t cd = iconv_open("UTF-8", "CP932");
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
    utf8 = ConvertCp932(text, failures);
    return failures == 0;
}

} // namespace platform
