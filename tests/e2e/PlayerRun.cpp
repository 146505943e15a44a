/*
 * Runs the player as a child process in throwaway folders and turns what it leaves behind into
 * values a test can check. Keys gathers directives as text; GameFolder::Run writes them to a file,
 * hands the player the script and trace paths through its environment, and reads the trace,
 * standard error and exit status into a RunResult, which is then searched line by line. A
 * GameFolder owns its three folders until it is destroyed, so their files must be read before
 * then.
 */
#include "PlayerRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>

#include "Permissions.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

fs::path NewFolder(const std::string& stem) {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps folders
    // within one program apart.
    fs::path p = fs::temp_directory_path() /
                 (stem + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

} // namespace

void Keys::Tap(int frame, const std::string& name) { Hold(frame, frame + 1, name); }

void Keys::Key(int frame, const std::string& name, bool down) {
    out_ << "key " << frame << " " << name << (down ? " down\n" : " up\n");
}

void Keys::Hold(int from, int to, const std::string& name) {
    Key(from, name, true);
    Key(to, name, false);
}

int Keys::Walk(const std::string& direction, int steps, int start) {
    // Keys act two frames late, so the press goes out at start - 2. Walk("Up", 3, 200) holds from
    // 198 to 218: the release acts at 220, after the third step began at 216 and before a fourth
    // could at 224.
    Hold(start - 2, start + 8 * (steps - 1) + 2, direction);
    return start + 8 * steps;
}

void Keys::Shot(int frame, const std::string& file) { out_ << "shot " << frame << " " << file << "\n"; }

std::string Keys::Script(int quit) const { return out_.str() + "quit " + std::to_string(quit) + "\n"; }

// The added space makes the word match whole, and rfind from position 0 tests only the start of
// the line.
std::vector<std::string> RunResult::Lines(const std::string& word) const {
    std::vector<std::string> out;
    for (const auto& l : trace)
        if (l.rfind(word + " ", 0) == 0) out.push_back(l);
    return out;
}

bool RunResult::Has(const std::string& line) const {
    for (const auto& l : trace)
        if (l == line) return true;
    return false;
}

int RunResult::FrameOf(const std::string& start) const {
    for (const auto& line : trace)
        if (line.rfind(start, 0) == 0) {
            // In "scene 21 6" the spaces are at 5 and 8, which gives "21". In "reset 101" there is
            // no second space, and substr stops at the end of the line.
            const size_t first = line.find(' '), second = line.find(' ', first + 1);
            return std::stoi(line.substr(first + 1, second - first - 1));
        }
    return -1;
}

std::string RunResult::PictureOf(int frame) const {
    std::string picture;
    const std::string start = "present " + std::to_string(frame) + " ";
    // No early exit: a later present of the same frame replaces the earlier one.
    for (const auto& line : trace)
        if (line.rfind(start, 0) == 0) picture = line.substr(start.size());
    return picture;
}

fs::path BuildFolder() { return testing_support::BuildPath(""); }

GameFolder::GameFolder(Player player)
    : path_(NewFolder("talmor-game-")), config_(NewFolder("talmor-config-")), run_(NewFolder("talmor-run-")),
      environment_{{"XDG_CONFIG_HOME", config_.string()}} {
    const fs::path exe = BuildFolder() / "Talmor";
    // A link leads back to the build folder and the sound library there; a copy stands without it.
    if (player == Player::Link) fs::create_symlink(exe, path_ / "Talmor");
    else fs::copy_file(exe, path_ / "Talmor");
    // The player reads a map tree and a database at start-up: a tree of no
    // nodes, no display order, the kept integer 0 and no start positions, and
    // a database of only its header, which holds every table at its defaults.
    Write("Talmor.zmt", std::string("\x0AZavMapTree\0\0\0\0", 15));
    // No zero bytes here, so a plain literal will do; the tree above needs its length given.
    Write("Talmor.zdb", "\x0BZavDataBase");
}

GameFolder::~GameFolder() {
    // The error_code overloads keep a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
    fs::remove_all(config_, ec);
    fs::remove_all(run_, ec);
}

void GameFolder::Write(const std::string& name, const std::string& bytes) const {
    fs::create_directories((path_ / name).parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a run starts.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
}

void GameFolder::BuildSample() const {
    const std::string command = "'" + testing_support::BuildPath("build_sample_game").string() + "' " +
                                Quote(path_.string());
    if (std::system(command.c_str()) != 0) throw std::runtime_error("the sample game was not built");
}

void GameFolder::SetPackagePath(const std::string& folder) const {
    fs::create_directories(config_ / "Brevant");
    std::ofstream(config_ / "Brevant/Velmora.ini") << "[Velmora]\nRuntimePackagePath=" << folder << "\n";
}

void GameFolder::SetEnvironment(const std::string& name, const std::optional<std::string>& value) {
    // A nullopt stays in the map as an entry, since Run must still pass -u for that name.
    environment_[name] = value;
}

RunResult GameFolder::Run(const std::string& script, const std::vector<std::string>& params) const {
    const fs::path scriptFile = run_ / "run.script", traceFile = run_ / "run.trace", errorFile = run_ / "run.err";
    std::ofstream(scriptFile) << script;
    // env takes its -u options before the assignments, so the two are gathered apart.
    std::string unset = " -u LD_LIBRARY_PATH", set;
    for (const auto& [name, value] : environment_) {
        if (value) set += " " + name + "=" + Quote(*value);
        else unset += " -u " + name;
    }
    std::string command = "cd " + Quote(path_.string()) + " && " +
                          (permissionBits_ ? testing_support::PermissionBitsPrefix() : "") + "env" + unset +
                          " TALMOR_PLATFORM=headless" + set + " TALMOR_SCRIPT=" + Quote(scriptFile.string()) +
                          " TALMOR_TRACE=" + Quote(traceFile.string()) + " ./Talmor";
    // Quoting keeps an empty parameter as '', so those after it hold their positions.
    for (const auto& p : params) command += " " + Quote(p);
    command += " 2>" + Quote(errorFile.string());
    RunResult result;
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code; -1 stands for a shell that did not exit
    // normally.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) result.trace.push_back(line);
    result.errors = testing_support::ReadFileBytes(errorFile);
    return result;
}

JsonValue GameFolder::PrintedAsJson(const std::string& name) const {
    const fs::path out = run_ / "json.out", err = run_ / "json.err";
    const std::string command = Quote(testing_support::BuildPath("zav_json").string()) + " " +
                                Quote((path_ / name).string()) + " >" + Quote(out.string()) + " 2>" +
                                Quote(err.string());
    // The tool's two streams go to separate files, so error text never mixes with the JSON and can
    // be put in the exception.
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("zav_json " + name + ": " + testing_support::ReadFileBytes(err));
    return ParseJson(testing_support::ReadFileBytes(out));
}

} // namespace e2e
