#include "IniFile.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(ini.ReadString("talmor", "GAMETITLE", "Untitled"), "Dragon Tale");
    EXPECT_EQ(ini.ReadString("Talmor", "Missing", "Untitled"), "Untitled");
    EXPECT_EQ(ini.ReadInteger("Talmor", "FullPackageFlag", 0), 16);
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
    const TIniFile again(path.string());
    EXPECT_EQ(again.ReadString("Velmora", "runtimepackagepath", ""), "/opt/pkg");
    EXPECT_EQ(again.ReadInteger("Velmora", "Other", 0), 1);
}
