// The file layer: the one confinement check, reading, the atomic writer and warnings.
#include "Files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "HeadlessPlatform.h"
#include "Permissions.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

struct Folders : ::testing::Test {
    TempDir game, package, outside;
    Folders() {
        game.Write("Talmor.zdb", "db");
        game.Write("Map/Map0001.qor", "map");
        package.Write("Sound/bell.wav", "bell");
        outside.Write("secret.txt", "secret");
        fs::create_directories(outside / "folder");
        outside.Write("folder/inner.png", "inner");
    }
    platform::FolderList Both() const { return {game.Path().string(), package.Path().string()}; }
    std::string Link(const std::string& name, const fs::path& target) const {
        fs::create_directories((game / name).parent_path());
        fs::create_symlink(target, game / name);
        return (game / name).string();
    }
};

} // namespace

TEST_F(Folders, OnlyRegularFilesWhoseRealPathLiesInsideAreAllowed) {
    mkfifo((game / "pipe.wav").c_str(), 0600);
    const struct {
        std::string path;
        bool allowed;
    } cases[] = {
        {(game / "Talmor.zdb").string(), true},
        {(game / "Map/../Talmor.zdb").string(), true},
        {Link("inside.zdb", game / "Talmor.zdb"), true},
        {Link("Sound/package.wav", package / "Sound/bell.wav"), true}, // the package counts too
        {(package / "Sound/bell.wav").string(), true},
        {Link("Talmor.zmt", outside / "secret.txt"), false},
        {Link("Picture/out", outside / "folder"), false},
        {(game / "Picture/out/inner.png").string(), false},
        {(game / "Map/../../" / outside.Path().filename() / "secret.txt").string(), false},
        {Link("dangling.png", outside / "none.png"), false},
        {(game / "Map").string(), false},
        {(game / "pipe.wav").string(), false},
        {(game / "missing.wav").string(), false},
        {"", false},
        {"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        const std::string real = platform::ConfinedFile(c.path, Both());
        EXPECT_EQ(!real.empty(), c.allowed) << c.path;
        if (c.allowed) {
            EXPECT_EQ(real, fs::canonical(c.path).string());
        }
        EXPECT_EQ(platform::InputFile(c.path, Both()).IsOpen(), c.allowed) << c.path;
    }
    // A folder may be a place inside, but is no file; an empty entry confines to nothing.
    EXPECT_EQ(platform::ConfinedPath((game / "Map").string(), Both()), fs::canonical(game / "Map").string());
    EXPECT_EQ(platform::ConfinedFile((outside / "secret.txt").string(), {game.Path().string(), ""}), "");
    // Without folders (tools, tests) any regular file will do.
    EXPECT_NE(platform::ConfinedFile((outside / "secret.txt").string(), {}), "");
    EXPECT_EQ(platform::ConfinedFile((game / "pipe.wav").string(), {}), "");
}

TEST_F(Folders, AnInputFileReadsTheWholeFileOrAsMuchAsAsked) {
    const std::string big(200000, 'x');
    game.Write("big.bin", big);
    platform::InputFile file((game / "big.bin").string(), Both());
    ASSERT_TRUE(file.IsOpen());
    struct stat st {};
    ASSERT_EQ(stat((game / "big.bin").c_str(), &st), 0);
    EXPECT_EQ(file.ModifiedSeconds(), st.st_mtim.tv_sec);
    std::string bytes;
    ASSERT_TRUE(file.Read(bytes, 4));
    EXPECT_EQ(bytes, "xxxx");
    ASSERT_TRUE(file.Read(bytes));
    EXPECT_EQ(bytes, big);
    std::string none;
    platform::InputFile refused((game / "Talmor.zmt").string(), Both());
    EXPECT_FALSE(refused.Read(none));
}

namespace {

struct Writes : ::testing::Test {
    TempDir dir;
    std::string target = (dir / "Save01.zsd").string();
    Writes() { dir.Write("Save01.zsd", "the old save"); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
        return names;
    }
};

} // namespace

TEST_F(Writes, TheNewBytesReplaceTheFileWithItsPermissions) {
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(platform::WriteFileAtomically(target, "a new save"), std::nullopt);
    EXPECT_EQ(testing_support::ReadFileBytes(target), "a new save");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(platform::WriteFileAtomically((dir / "Save02.zsd").string(), ""), std::nullopt);
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(Writes, AFailureLeavesTheOldFileAndNoTemporaryFileAndSaysWhy) {
    const std::string inFolder = (dir / "Folder.zsd").string();
    fs::create_directories(inFolder);
    const std::string missing = (dir / "none/Save01.zsd").string();
    auto failure = platform::WriteFileAtomically(inFolder, "x");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Text(), "Cannot write \"" + inFolder + "\": Is a directory");
    failure = platform::WriteFileAtomically(missing, "x");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Text(), "Cannot write \"" + missing + "\": No such file or directory");

    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    {
        const testing_support::PermissionBitsHeld held;
        failure = platform::WriteFileAtomically(target, "a new save");
    }
    fs::permissions(dir.Path(), fs::perms::owner_all);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Text(), "Cannot write \"" + target + "\": Permission denied");
    EXPECT_EQ(testing_support::ReadFileBytes(target), "the old save");
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(Writes, AWriteThatFailsPartWayLeavesTheOldFile) {
    // Files may grow to 4096 bytes: the first write stops there, the next one fails.
    std::optional<platform::WriteFailure> failure;
    testing_support::WithFileSizeLimit(
        4096, [&] { failure = platform::WriteFileAtomically(target, std::string(100000, 's')); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Text(), "Cannot write \"" + target + "\": File too large");
    EXPECT_EQ(testing_support::ReadFileBytes(target), "the old save");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Save01.zsd"});
}

TEST(Warnings, GoToTheHeadlessTrace) {
    platform::HeadlessPlatform headless({});
    platform::Install(&headless);
    platform::Warn("Cannot write \"/x\": Permission denied");
    platform::Install(nullptr);
    EXPECT_EQ(headless.TraceLines(), std::vector<std::string>{"warning Cannot write \"/x\": Permission denied"});
}
