/*
 * Checks reading, number parsing and writing of ini files, then where the settings store puts its
 * file and what it reports when it cannot. The second half is driven by a table: each case builds
 * a folder tree, sets or unsets HOME and XDG_CONFIG_HOME, creates the store and compares the tree,
 * the traced warning and one setting with the expected ones. The environment is process-wide, so a
 * guard object puts the old values back before the checks.
 */
#include "IniFile.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>

#include "HeadlessPlatform.h"
#include "Permissions.h"
#include "TestSupport.h"

TEST(IniFile, ReadsLikeTheOriginalPlatform) {
    testing_support::TempDir dir;
    const auto path = dir.Write("Game.ini", "; a comment\n"
                                            "[Talmor]\n"
                                            "  GameTitle =  \"Dragon Tale\"  \n"
                                            "FullPackageFlag=0x10\n"
                                            "Broken=12ab\n"
                                            "[Other]\n"
                                            "GameTitle=Wrong\n");
    const TIniFile ini(path.string());
    // Section and key match without regard to case, and the blanks and the quotes around the value
    // are dropped.
    EXPECT_EQ(ini.ReadString("talmor", "GAMETITLE", "Untitled"), "Dragon Tale");
    EXPECT_EQ(ini.ReadString("Talmor", "Missing", "Untitled"), "Untitled");
    EXPECT_EQ(ini.ReadInteger("Talmor", "FullPackageFlag", 0), 16);
    // 12ab is not a number as a whole, so the default comes back rather than the leading 12.
    EXPECT_EQ(ini.ReadInteger("Talmor", "Broken", 7), 7);
    EXPECT_TRUE(ini.ReadBool("Talmor", "FullPackageFlag", false));
    EXPECT_FALSE(ini.ReadBool("Nowhere", "FullPackageFlag", false));
    EXPECT_EQ(TIniFile((dir / "none.ini").string()).ReadString("A", "B", "d"), "d");
}

TEST(IniFile, IntegerForms) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"42", true, 42},          {" -7 ", true, -7},       {"$FF", true, 255},
                 {"0x7fffffff", true, INT32_MAX}, {"$FFFFFFFF", true, -1}, {"2147483648", false, 0},
                 {"-2147483648", true, INT32_MIN}, {"", false, 0},      {"1.5", false, 0}};
    // Hexadecimal text is taken as a 32-bit pattern, so $FFFFFFFF gives -1, while decimal
    // 2147483648 is one past INT32_MAX and fails. After a failure the value is not looked at.
    for (const auto& c : cases) {
        int value = 0;
        EXPECT_EQ(ParseInteger(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(IniFile, WritesKeepOtherEntries) {
    testing_support::TempDir dir;
    const auto path = dir.Write("s.ini", "[Velmora]\nOther=1\n");
    TIniFile ini(path.string());
    ASSERT_TRUE(ini.WriteString("velmora", "RuntimePackagePath", "/opt/pkg"));
    // A second object opens the file afresh, so the checks see what was written to disk and not
    // what the first one remembers.
    const TIniFile again(path.string());
    EXPECT_EQ(again.ReadString("Velmora", "runtimepackagepath", ""), "/opt/pkg");
    EXPECT_EQ(again.ReadInteger("Velmora", "Other", 0), 1);
}

namespace {

// The paths below a folder, its own left out.
std::set<std::string> Tree(const std::filesystem::path& folder) {
    std::set<std::string> paths;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        paths.insert(std::filesystem::relative(e.path(), folder).string());
    return paths;
}

// An environment variable set or unset for as long as the object lives.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string at once, since the pointer from getenv may no longer hold after
        // setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~EnvironmentValue() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Kept as a bare pointer, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct SettingsCase {
    const char* name;
    // HOME and XDG_CONFIG_HOME below the test's folder ("" a folder of that name
    // that does not exist is meant the same way), nullopt for unset.
    std::optional<std::string> home, configHome;
    // Made before the store: folders ending in '/', files with the text after '='.
    std::vector<std::string> before;
    // Folders made read-only before the store.
    std::vector<std::string> readOnly;
    // What the store adds below the test's folder, and what it says ("" nothing).
    std::set<std::string> made;
    // An @ stands for the path of the test's folder, which is not known until the test runs.
    std::string warning;
    // What RuntimePackagePath reads, with "none" as the default.
    std::string package = "none";
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsPlaces : public ::testing::TestWithParam<SettingsCase> {};

// Must stay above the table, which appends it: within one file such objects are initialised in the
// order of their definitions.
const std::string kForTheRun = "; the settings last for this run only";

const SettingsCase kSettingsCases[] = {
    {"HomeGetsItsConfigFolder", "home", std::nullopt, {"home/"}, {},
     {"home/.config", "home/.config/Brevant", "home/.config/Brevant/Velmora.ini"}, ""},
    {"TheXdgFolderIsMadeWhereItsParentIs", std::nullopt, "xdg", {}, {},
     {"xdg", "xdg/Brevant", "xdg/Brevant/Velmora.ini"}, ""},
    {"AnExistingFileIsKeptInAReadOnlyFolder", "home", std::nullopt,
     {"home/.config/Brevant/Velmora.ini=[Velmora]\nRuntimePackagePath=/opt/pkg\n"}, {"home/.config/Brevant"}, {}, "", "/opt/pkg"},
    {"AMissingHomeIsNotMade", "missing", std::nullopt, {}, {}, {},
     "Cannot keep the settings: the home folder \"@/missing\" is not a folder" + kForTheRun},
    {"AHomeThatIsAFileIsNoHome", "file", std::nullopt, {"file=x"}, {}, {},
     "Cannot keep the settings: the home folder \"@/file\" is not a folder" + kForTheRun},
    {"AnUnsetHomeLeavesTheRootAlone", std::nullopt, std::nullopt, {}, {}, {},
     "Cannot keep the settings: HOME is not set" + kForTheRun},
    {"AnXdgFolderInAMissingFolderIsNotMade", "home", "none/xdg", {"home/"}, {}, {},
     "Cannot write \"@/none/xdg/Brevant/Velmora.ini\": No such file or directory" + kForTheRun},
    {"AReadOnlyConfigFolder", "home", std::nullopt, {"home/.config/"}, {"home/.config"}, {},
     "Cannot write \"@/home/.config/Brevant/Velmora.ini\": Permission denied" + kForTheRun},
    {"AConfigThatIsAFile", "home", std::nullopt, {"home/.config=x"}, {}, {},
     "Cannot write \"@/home/.config/Brevant/Velmora.ini\": Not a directory" + kForTheRun},
    {"ASettingsFileThatIsAFolder", "home", std::nullopt, {"home/.config/Brevant/Velmora.ini/"}, {}, {},
     "Cannot write \"@/home/.config/Brevant/Velmora.ini\": Is a directory" + kForTheRun},
};

// The name must hold a value; the callers test that before they call.
std::string Below(const testing_support::TempDir& dir, const std::optional<std::string>& name) {
    return (dir / *name).string();
}

} // namespace

TEST_P(SettingsPlaces, NeverMakeAHomeAndSayOnceWhatCannotBeKept) {
    const SettingsCase& c = GetParam();
    testing_support::TempDir dir;
    for (const std::string& entry : c.before) {
        // The first equals sign divides name from text, so a text such as
        // RuntimePackagePath=/opt/pkg keeps its own.
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) dir.Write(entry.substr(0, eq), entry.substr(eq + 1));
        else std::filesystem::create_directories(dir / entry);
    }
    // Read and execute rights stay, so Tree can still list the folder while nothing new can be
    // made in it.
    for (const std::string& folder : c.readOnly)
        std::filesystem::permissions(dir / folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Taken after the setup, so that a difference later comes from the store.
    const std::set<std::string> before = Tree(dir.Path());
    const bool rootHadConfig = std::filesystem::exists("/.config");

    platform::HeadlessPlatform headless({});
    platform::Install(&headless);
    std::string fileName, package;
    {
        const EnvironmentValue home("HOME", c.home ? std::optional(Below(dir, c.home)) : std::nullopt);
        const EnvironmentValue config("XDG_CONFIG_HOME",
                                      c.configHome ? std::optional(Below(dir, c.configHome)) : std::nullopt);
        // Made before the store and so destroyed after it, as are the two environment values: the
        // store lives wholly under these conditions.
        const testing_support::PermissionBitsHeld held;
        const platform::SettingsStore settings;
        fileName = settings.FileName();
        package = settings.ReadString("RuntimePackagePath", "none");
    }
    platform::Install(nullptr);
    // With the write right back, the folder's contents can be deleted again when the test's folder
    // goes.
    for (const std::string& folder : c.readOnly)
        std::filesystem::permissions(dir / folder, std::filesystem::perms::owner_all);

    std::set<std::string> expected = before;
    expected.insert(c.made.begin(), c.made.end());
    EXPECT_EQ(Tree(dir.Path()), expected);
    // An unset HOME taken as an empty text would lead to /.config; the check is left out where
    // that folder was there before the test.
    if (!rootHadConfig) {
        EXPECT_FALSE(std::filesystem::exists("/.config"));
    }
    std::string warning = c.warning;
    if (const size_t at = warning.find('@'); at != std::string::npos) warning.replace(at, 1, dir.Path().string());
    EXPECT_EQ(headless.TraceLines(),
              warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{"warning " + warning});
    EXPECT_EQ(package, c.package);
    if (warning.empty()) {
        // The header and its line break are 10 characters. The check holds for a file the store
        // made and for one it found.
        EXPECT_EQ(testing_support::ReadFileBytes(fileName).substr(0, 10), "[Velmora]\n");
    } else {
        EXPECT_EQ(fileName, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsPlaces, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });
