/*
 * Creates the main form under a headless session with different command lines and checks the
 * start-up flags, screen mode and captions that result. The game folder and the command line are
 * global and must be set before the form is built, as the checks follow straight after its
 * construction.
 */
#include "GameMain.h"

#include <gtest/gtest.h>

#include "Files.h"
#include "GameDataUnit.h"
#include "Headless.h"
#include "RuntimeData.h"
#include "TestSupport.h"

namespace {

struct CommandLine {
    std::vector<std::string> params;
    bool battleTest, testPlay, showLogos, showTitle, window;
};

class CommandLineTest : public ::testing::TestWithParam<CommandLine> {};

} // namespace

TEST_P(CommandLineTest, ParametersAreComparedExactly) {
    const CommandLine& c = GetParam();
    testing_support::HeadlessSession session;
    testing_support::TempDir game;
    game.Write("Talmor.ini", "[Talmor]\nGameTitle=Dragon Tale\n");
    GameFolder = game.Path().string() + "/";
    std::vector<std::string> args{(game / "Talmor").string()};
    args.insert(args.end(), c.params.begin(), c.params.end());
    // The pointers lead into the strings of args, so args must not change while argv is in use.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    platform::SetCommandLine(static_cast<int>(argv.size()), argv.data());

    {
        TFormZavGameMain form;
        EXPECT_EQ(IsBattleTest, c.battleTest);
        EXPECT_EQ(IsTestPlay, c.testPlay);
        EXPECT_EQ(ShowLogos, c.showLogos);
        EXPECT_EQ(ShowTitle, c.showTitle);
        EXPECT_EQ(OrvaneDraw->ScreenMode(), c.window ? smWindow : smFullScreen);
        EXPECT_EQ(form.Caption(), "Dragon Tale");
        EXPECT_EQ(session.App().Title, "Dragon Tale");
        EXPECT_EQ(GameFolderName, game.Path().filename().string());
        EXPECT_EQ(OrvaneDraw->FrameRate(), 60);
        EXPECT_EQ(OrvaneDraw->MaxLag(), 20);
        EXPECT_TRUE(OrvaneDraw->ScreenZoom());
    }
    // The form is gone by now; the global is emptied so that a later test does not start with this
    // test's folder.
    GameFolder.clear();
}

// BattleTest turns on test play as well and skips the logos; a name in another case, an empty
// parameter or the 3 changes nothing.
INSTANTIATE_TEST_SUITE_P(
    GameMain, CommandLineTest,
    ::testing::Values(CommandLine{{}, false, false, true, true, false},
                      CommandLine{{"BattleTest"}, true, true, false, true, false},
                      CommandLine{{"battletest"}, false, false, true, true, false},
                      CommandLine{{"TestPlay", "HideTitle", "Window"}, false, true, false, false, true},
                      CommandLine{{"Testplay", "hidetitle", "window"}, false, false, true, true, false},
                      CommandLine{{"", "", "Window", "3"}, false, false, true, true, true}));

// No Talmor.ini is written here, so the title has nothing to come from but its default.
TEST(GameMain, TitleDefaultsToUntitled) {
    testing_support::HeadlessSession session;
    testing_support::TempDir game;
    GameFolder = game.Path().string() + "/";
    std::string exe = (game / "Talmor").string();
    char* argv[] = {exe.data()};
    platform::SetCommandLine(1, argv);
    TFormZavGameMain form;
    EXPECT_EQ(form.Caption(), "Untitled");
    EXPECT_EQ(session.Platform().Caption(), "Untitled");
    GameFolder.clear();
}
