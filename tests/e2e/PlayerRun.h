#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "JsonValue.h"

namespace e2e {

// What a headless run of the real player left behind.
struct RunResult {
    int exitCode = -1;
    std::vector<std::string> trace;
    std::string errors; // what it wrote on standard error
    // The trace lines that start with this word ("present", "scene", ...).
    std::vector<std::string> Lines(const std::string& word) const;
    bool Has(const std::string& line) const;
    // The frame of the first trace line that starts with this text; -1 without one.
    int FrameOf(const std::string& start) const;
    // The checksum of the last picture presented in the frame; empty without one.
    std::string PictureOf(int frame) const;
};

// A script of key and shot directives for a run; a key tapped at frame N acts
// in frame N + 2.
class Keys {
public:
    void Tap(int frame, const std::string& name);
    // One key going down or up.
    void Key(int frame, const std::string& name, bool down);
    // Down at From, up at To.
    void Hold(int from, int to, const std::string& name);
    // N steps at the party's speed of 8 frames a step, the first in frame
    // Start; returns the frame after the last step. Against a wall or a
    // person the party only turns.
    int Walk(const std::string& direction, int steps, int start);
    void Shot(int frame, const std::string& file);
    // The directives and the quit at that frame.
    std::string Script(int quit) const;

private:
    std::ostringstream out_;
};

// A folder to play in, with the player as a link named Talmor (or a copy), an
// empty map tree, a database of only its header and a settings folder of its own.
class GameFolder {
public:
    enum class Player { Link, Copy };
    explicit GameFolder(Player player = Player::Link);
    ~GameFolder();
    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& ConfigHome() const { return config_; }
    void Write(const std::string& name, const std::string& bytes) const;
    void FullPackage() const { Write("Talmor.ini", "[Talmor]\nFullPackageFlag=1\n"); }
    // Writes the sample game into the folder, beside its player.
    void BuildSample() const;
    void SetPackagePath(const std::string& folder) const;
    // An environment variable of the runs: set to the value, or unset for nullopt.
    // XDG_CONFIG_HOME starts as ConfigHome().
    void SetEnvironment(const std::string& name, const std::optional<std::string>& value);
    // Runs hold the player to the permission bits of files even as root.
    void HoldToPermissionBits() { permissionBits_ = true; }
    // Runs the player headless with the script and parameters; the script and
    // the trace live in a folder of their own.
    RunResult Run(const std::string& script, const std::vector<std::string>& params = {}) const;
    // A file of the folder as the JSON tool prints it (a save as the game
    // loads it); raises std::runtime_error when the tool fails.
    JsonValue PrintedAsJson(const std::string& name) const;

private:
    std::filesystem::path path_, config_, run_;
    std::map<std::string, std::optional<std::string>> environment_;
    bool permissionBits_ = false;
};

// The player's own build folder (where Talmor and libcanzovo.so are).
std::filesystem::path BuildFolder();

} // namespace e2e
