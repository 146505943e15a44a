#include "RuntimeData.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "Exception.h"
#include "HelperUtils.h"
#include "IniFile.h"
#include "RuntimeFolders.h"
#include "TestSupport.h"

using testing_support::TempDir;

namespace {

// A game folder, a per-user settings folder and a package folder of their own.
struct FolderFixture : ::testing::Test, testing_support::RuntimeFolders {
    TempDir package;
    void SetPackage(const std::string& value) {
        TIniFile settings(config.Path().string() + "/Brevant/Velmora.ini");
        settings.WriteString("Velmora", "RuntimePackagePath", value);
    }
};

} // namespace

TEST(HelperUtils, ClampTestsTheMinimumFirst) {
    const struct {
        int value, min, max, result;
    } cases[] = {{5, 10, 0, 10}, {-3, 0, 999, 0}, {1200, 1, 999, 999}, {7, 1, 999, 7}, {1, 1, 1, 1}};
    for (const auto& c : cases) EXPECT_EQ(Clamp(c.value, c.min, c.max), c.result);
}

TEST(HelperUtils, IncludeTrailingDelimiterKnowsDoubleByteCharacters) {
    EXPECT_EQ(IncludeTrailingDelimiter(""), "\\");
    EXPECT_EQ(IncludeTrailingDelimiter("Music"), "Music\\");
    EXPECT_EQ(IncludeTrailingDelimiter("Music\\"), "Music\\");
    // 0x95 0x5C is one double-byte character whose trail byte is a backslash.
    EXPECT_EQ(IncludeTrailingDelimiter("A\x95\x5C"), "A\x95\x5C\\");
    EXPECT_EQ(IncludeTrailingDelimiter("A\x95\x5C\\"), "A\x95\x5C\\");
}

TEST(HelperUtils, LatinLetters) {
    for (char c : std::string("AZaz")) EXPECT_TRUE(IsLatinLetter(c)) << c;
    for (char c : std::string("@[`{0 $")) EXPECT_FALSE(IsLatinLetter(c)) << c;
}

TEST_F(FolderFixture, FullPackageFlagIsAnyNonZeroInteger) {
    EXPECT_FALSE(IsFullPackage()); // no ini file
    const std::pair<const char*, bool> cases[] = {
        {"2", true}, {"1", true}, {"0", false}, {"yes", false}, {"$10", true}};
    for (auto [value, expected] : cases) {
        game.Write("Talmor.ini", std::string("[talmor]\nfullpackageflag = ") + value + "\n");
        EXPECT_EQ(IsFullPackage(), expected) << value;
    }
}

TEST_F(FolderFixture, PackageFolderComesFromTheSettingsWithATrailingSlash) {
    EXPECT_EQ(RuntimePackageFolder(), "");
    SetPackage(package.Path().string());
    EXPECT_EQ(RuntimePackageFolder(), package.Path().string() + "/");
}

TEST_F(FolderFixture, ResourceSearchTriesTheGameFolderThenThePackage) {
    game.Write("Title/title.png", "x");
    game.Write("Title/title.bmp", "x");
    package.Write("Title/logo.xyz", "x");
    SetPackage(package.Path().string());
    EXPECT_EQ(FindResourceFile("title", "Title", ImageExtensions), GameFolder + "Title/title.bmp");
    EXPECT_EQ(FindResourceFile("logo", "Title", ImageExtensions),
              package.Path().string() + "/Title/logo.xyz");
    EXPECT_EQ(FindResourceFile("none", "Music", MusicExtensions), "none");
    EXPECT_EQ(FindResourceFile("", "Music", MusicExtensions), "");
}

TEST_F(FolderFixture, RiffTestReadsTheFirstFourBytes) {
    EXPECT_TRUE(IsRiffFile(game.Write("a.avi", "RIFF....AVI ").string()));
    EXPECT_FALSE(IsRiffFile(game.Write("b.avi", "RIF").string()));
    EXPECT_FALSE(IsRiffFile(game.Write("c.mpg", "\x00\x00\x01\xBA").string()));
    EXPECT_FALSE(IsRiffFile((game / "missing.avi").string()));
}

TEST_F(FolderFixture, OnlyFilesInsideTheGameAndPackageFoldersAreGameFiles) {
    testing_support::TempDir outside;
    const std::string inGame = game.Write("Sound/door.wav", "x").string();
    const std::string inPackage = package.Write("Sound/bell.wav", "x").string();
    const std::string elsewhere = outside.Write("secret.wav", "x").string();
    std::filesystem::create_symlink(elsewhere, game / "Sound/link.wav");
    EXPECT_TRUE(IsGameFile(inGame));
    EXPECT_FALSE(IsGameFile(inPackage)); // no package set up yet
    SetPackage(package.Path().string());
    EXPECT_TRUE(IsGameFile(inPackage));
    for (const std::string& path : {elsewhere, (game / "Sound/link.wav").string(), std::string("door"),
                                    GameFolder + "Sound/../../" + outside.Path().filename().string() +
                                        "/secret.wav",
                                    (game / "Sound").string(), std::string("/etc/passwd")})
        EXPECT_FALSE(IsGameFile(path)) << path;
    // What the search gives back when it finds nothing names nothing that opens.
    const std::string bare = FindResourceFile(elsewhere, "Picture", ImageExtensions);
    EXPECT_EQ(bare, elsewhere);
    EXPECT_FALSE(IsGameFile(bare));
}

TEST_F(FolderFixture, GameFilesAreReadWholeFromTheGameAndPackageFoldersOnly) {
    testing_support::TempDir outside;
    SetPackage(package.Path().string());
    const std::string inPackage = package.Write("Music/Field.mid", "MThd").string();
    EXPECT_EQ(ReadGameFile(inPackage).Bytes, "MThd");
    std::filesystem::create_symlink(outside.Write("secret.avi", "RIFF").string(), game / "intro.avi");
    const std::string link = (game / "intro.avi").string();
    for (const std::string& path : {link, (game / "missing.qor").string(), game.Path().string()})
        EXPECT_EQ(testing_support::Raised([&] { ReadGameFile(path); }),
                  "Cannot open file \"" + path + "\"");
    EXPECT_FALSE(IsRiffFile(link));
}
