/*
 * Builds small folder trees and asks for files in them by names with either slash, in another case
 * or in Shift-JIS. A match is expected to give the full path as spelled on disk, and an empty
 * string stands for not found, which is also the answer for folders and for names or links that
 * lead out of the root.
 */
#include "NameResolver.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "FolderWatch.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using platform::ResolveFile;

namespace {

struct ResolverFixture : ::testing::Test {
    testing_support::TempDir root, outside;
    std::string Root() const { return root.Path().string(); }
    std::string In(const std::string& relative) const { return (root / relative).string(); }
};

} // namespace

TEST_F(ResolverFixture, MatchesEachComponentWithoutRegardToCase) {
    root.Write("CharSet/Hero.PNG", "x");
    root.Write("Talmor.zdb", "x");
    EXPECT_EQ(ResolveFile(Root(), "charset\\hero.png"), In("CharSet/Hero.PNG"));
    EXPECT_EQ(ResolveFile(Root(), "CHARSET/HERO.png"), In("CharSet/Hero.PNG"));
    EXPECT_EQ(ResolveFile(Root(), "talmor.ZDB"), In("Talmor.zdb"));
    // A single dot and a doubled separator add no component.
    EXPECT_EQ(ResolveFile(Root(), ".\\CharSet\\\\Hero.png"), In("CharSet/Hero.PNG"));
    EXPECT_EQ(ResolveFile(Root(), "CharSet\\Heroine.png"), "");
    EXPECT_EQ(ResolveFile(Root(), ""), "");
}

TEST_F(ResolverFixture, ShiftJisNamesMatchTheirUtf8SpellingAndKeepTheirTrailBytes) {
    // 0x95 0x5C is one character whose second byte is a backslash.
    root.Write("Picture/\xE8\xA1\xA8.png", "x"); // the same character in UTF-8
    EXPECT_EQ(ResolveFile(Root(), "Picture\\\x95\x5C.png"), In("Picture/\xE8\xA1\xA8.png"));
    // A name stored on disk with its Shift-JIS bytes is found as it is.
    root.Write("Music/\x83\x65\x83\x58\x83\x67.mid", "x");
    // Trail bytes 0x65, 0x58 and 0x67 equal the ASCII letters e, X and g, yet belong to two-byte
    // characters; the real letters in MID still match in either case.
    EXPECT_EQ(ResolveFile(Root(), "music\\\x83\x65\x83\x58\x83\x67.MID"),
              In("Music/\x83\x65\x83\x58\x83\x67.mid"));
}

TEST_F(ResolverFixture, NamesThatLeaveTheRootAreNotFound) {
    outside.Write("secret.txt", "x");
    root.Write("Sound/ok.wav", "x");
    fs::create_symlink(outside / "secret.txt", root / "Sound/link.wav");
    fs::create_symlink(outside.Path(), root / "Escape");
    // Climbs out to a file that does exist, so an empty result cannot come from a missing file.
    const std::string rel = fs::relative(outside / "secret.txt", root.Path()).string();
    // Started after the outside file is written and its path worked out, so that those accesses
    // are not recorded.
    testing_support::FolderWatch watch(outside.Path());
    for (const std::string& name :
         {std::string("..\\..\\x"), rel, std::string("Sound\\..\\..\\secret.txt"),
          (outside / "secret.txt").string(), std::string("/etc/passwd"), std::string("\\etc\\passwd"),
          std::string("C:\\Windows\\win.ini"), std::string("Sound\\link.wav"),
          std::string("Escape\\secret.txt"), std::string("escape\\SECRET.TXT")})
        EXPECT_EQ(ResolveFile(Root(), name), "") << name;
    // Not even the folder a link leads to outside is looked into.
    EXPECT_EQ(watch.Events(), std::vector<std::string>{});
    EXPECT_EQ(ResolveFile(Root(), "Sound\\ok.wav"), In("Sound/ok.wav"));
}

TEST_F(ResolverFixture, OnlyRegularFilesAreFound) {
    root.Write("Movie/intro.avi/inner", "x"); // a folder named like a file
    fs::create_symlink(root / "Movie/intro.avi/inner", root / "Movie/good.avi");
    EXPECT_EQ(ResolveFile(Root(), "Movie\\intro.avi"), "");
    // A link that stays inside the root is followed, and the result names its target, not the
    // link.
    EXPECT_EQ(ResolveFile(Root(), "Movie\\good.avi"), In("Movie/intro.avi/inner"));
    EXPECT_EQ(ResolveFile(Root(), "Movie"), "");
}
