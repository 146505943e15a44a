// Game folders from strangers and settings that cannot be kept: the real player
// run headless opens nothing that a link leads to outside the game folder, never
// makes a home folder, and says what it cannot write while the game goes on.
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>

#include "Bytes.h"
#include "FolderWatch.h"
#include "PlayerRun.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using e2e::GameFolder;
using e2e::RunResult;

namespace {

// The paths below a folder, its own left out.
std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> paths;
    for (const auto& e : fs::recursive_directory_iterator(folder)) paths.insert(fs::relative(e.path(), folder).string());
    return paths;
}

std::string WithGameFolder(std::string text, const GameFolder& game) {
    for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, game.Path().string());
    return text;
}

// In test play the title's music starts at frame 21, its window asks for the
// interface sounds; a key moves the cursor.
constexpr const char* kTitleScript = "key 60 Down down\nkey 61 Down up\nquit 70\n";

struct LinkCase {
    const char* name;
    std::string file; // of the sample game, moved outside and linked to
    // The trace lines that show how the player took the refusal: exactly these
    // messages, and each of the other lines somewhere in the trace.
    std::vector<std::string> messages, lines;
    int exitCode;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

const LinkCase kLinkCases[] = {
    {"Database", "Talmor.zdb", {"message Sample Quest | Cannot open file \"@/Talmor.zdb\""}, {}, 1},
    {"MapTree", "Talmor.zmt", {"message Sample Quest | Cannot open file \"@/Talmor.zmt\""}, {}, 1},
    {"Ini", "Talmor.ini", {"message Kelvane | Kelvane Runtime Package Setup"}, {}, 0},
    // An image found nowhere is the bare name, which opens nothing.
    {"TitleImage", "Title/Title.png", {"message Sample Quest | Cannot open file \"Title\""}, {"scene 21 6"}, 1},
    {"SystemImage", "System/System.png", {"message Sample Quest | Cannot open file \"System\""}, {}, 1},
    // The sound library is given an empty name, which it refuses; the game goes on.
    {"Music", "Music/Title.mid", {}, {"sound 21 CanzovoPlayMusic", "exit 0"}, 0},
    {"Sound", "Sound/Cursor.wav", {}, {"sound 62 CanzovoPlaySoundEx  100 100 50", "exit 0"}, 0},
};

class HostileLinks : public ::testing::TestWithParam<LinkCase> {
protected:
    GameFolder game;
    testing_support::TempDir outside;
    HostileLinks() { game.BuildSample(); }
};

} // namespace

TEST_P(HostileLinks, AreNotOpenedWhateverTheKindOfFile) {
    const LinkCase& c = GetParam();
    const fs::path target = outside / "target";
    fs::rename(game.Path() / c.file, target);
    fs::create_symlink(target, game.Path() / c.file);
    testing_support::FolderWatch watch(outside.Path());
    const RunResult r = game.Run(kTitleScript, {"TestPlay"});
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
    std::vector<std::string> messages;
    for (const std::string& m : c.messages) messages.push_back(WithGameFolder(m, game));
    EXPECT_EQ(r.Lines("message"), messages);
    for (const std::string& line : c.lines) EXPECT_TRUE(r.Has(line)) << line;
    EXPECT_EQ(r.exitCode, c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileLinks, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct PlaceCase {
    const char* name;
    // HOME and XDG_CONFIG_HOME below a folder of the test's ("@" in the texts),
    // nullopt for unset; XDG_CONFIG_HOME nullopt too leaves the game's own.
    std::optional<std::string> home;
    bool unsetConfigHome;
    // Made below that folder before the run: folders end in '/', files do not.
    std::vector<std::string> before;
    // Made read-only: the folder below the test's, or "game" for the game folder.
    std::string readOnly;
    std::string warning; // what the player says once, "" nothing
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const std::string kForTheRun = "; the settings last for this run only";

const PlaceCase kPlaceCases[] = {
    {"AMissingHome", "missing", true, {}, "",
     "Cannot keep the settings: the home folder \"@/missing\" is not a folder" + kForTheRun},
    {"AnUnsetHome", std::nullopt, true, {}, "", "Cannot keep the settings: HOME is not set" + kForTheRun},
    {"AReadOnlyConfigFolder", "home", true, {"home/.config/"}, "home/.config",
     "Cannot write \"@/home/.config/Brevant/Velmora.ini\": Permission denied" + kForTheRun},
    {"AConfigThatIsAFile", "home", true, {"home/.config"}, "",
     "Cannot write \"@/home/.config/Brevant/Velmora.ini\": Not a directory" + kForTheRun},
    {"ASettingsFileThatIsAFolder", "home", true, {"home/.config/Brevant/Velmora.ini/"}, "",
     "Cannot write \"@/home/.config/Brevant/Velmora.ini\": Is a directory" + kForTheRun},
    // Its saves go to the documents folder, here the home folder, where reading
    // the slots at the title makes nothing.
    {"AReadOnlyGameFolder", "home", false, {"home/"}, "game", ""},
};

class HostilePlaces : public ::testing::TestWithParam<PlaceCase> {
protected:
    GameFolder game;
    testing_support::TempDir place;
    HostilePlaces() { game.BuildSample(); }
};

} // namespace

TEST_P(HostilePlaces, NeverMakeAHomeAndSayWhatCannotBeWrittenWhileTheGameGoesOn) {
    const PlaceCase& c = GetParam();
    for (const std::string& entry : c.before) {
        if (entry.back() == '/') fs::create_directories(place / entry);
        else place.Write(entry, "x");
    }
    game.SetEnvironment("HOME", c.home ? std::optional((place / *c.home).string()) : std::nullopt);
    if (c.unsetConfigHome) game.SetEnvironment("XDG_CONFIG_HOME", std::nullopt);
    game.HoldToPermissionBits();
    const fs::path readOnly = c.readOnly == "game" ? game.Path() : place / c.readOnly;
    const auto readOnlyBits = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    if (!c.readOnly.empty()) fs::permissions(readOnly, readOnlyBits);
    const std::set<std::string> placeBefore = Tree(place.Path()), gameBefore = Tree(game.Path());
    const bool rootHadConfig = fs::exists("/.config");

    const RunResult r = game.Run(kTitleScript, {"TestPlay"});
    if (!c.readOnly.empty()) fs::permissions(readOnly, fs::perms::owner_all, fs::perm_options::add);

    std::string warning = c.warning;
    for (size_t at; (at = warning.find('@')) != std::string::npos;) warning.replace(at, 1, place.Path().string());
    EXPECT_EQ(r.Lines("warning"), warning.empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"warning " + warning});
    EXPECT_EQ(r.errors, warning.empty() ? "" : "Talmor: " + warning + "\n");
    EXPECT_TRUE(r.Has("scene 21 6"));
    EXPECT_TRUE(r.Lines("message").empty());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(Tree(place.Path()), placeBefore);
    EXPECT_EQ(Tree(game.Path()), gameBefore);
    if (!rootHadConfig) {
        EXPECT_FALSE(fs::exists("/.config"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostilePlaces, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostileSaves, ASlotThatIsALinkLeadingOutsideIsNeitherOpenedNorOffered) {
    GameFolder game;
    game.BuildSample();
    testing_support::TempDir outside;
    // A save whose header has a save time.
    using namespace testing_support;
    const Bytes header = ChunkList().Double(1, 36526.25);
    const Bytes save =
        CompactString("ZavSaveData") + Hex("64") + CompactInt(static_cast<int32_t>(header.size())) + header;
    const fs::path target = outside.Write("Elsewhere.zsd", std::string(save.begin(), save.end()));
    fs::create_symlink(target, game.Path() / "Save01.zsd");
    testing_support::FolderWatch watch(outside.Path());
    // Continue, with no slot holding a save, buzzes.
    const RunResult r = game.Run("key 80 Down down\nkey 81 Down up\nkey 84 Return down\nkey 85 Return up\nquit 100\n",
                                 {"TestPlay"});
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
    EXPECT_TRUE(r.Has("sound 86 CanzovoPlaySoundEx Sound/Buzzer.wav 100 100 50"));
    EXPECT_EQ(r.exitCode, 0);
}
