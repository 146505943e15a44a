// The SDL back end under a virtual X display: the window opens at the doubled
// size and a termination request closes it cleanly.
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "PlayerRun.h"
#include "TestSupport.h"

namespace {
bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}
} // namespace

TEST(Window, OpensAt640By480AndClosesCleanly) {
    if (!Have("xvfb-run") || !Have("xwininfo")) GTEST_SKIP() << "xvfb-run or xwininfo missing";
    e2e::GameFolder game;
    game.Write("Talmor.ini", "[Talmor]\nFullPackageFlag=1\nGameTitle=Window Test\n");
    const std::string out = (game.Path() / "xwininfo.txt").string();
    const std::string script = (game.Path() / "x.sh").string();
    std::ofstream(script) << "cd '" << game.Path().string() << "'\n"
                          << "XDG_CONFIG_HOME='" << game.ConfigHome().string()
                          << "' TALMOR_PLATFORM=sdl SDL_AUDIODRIVER=dummy timeout 60 ./Talmor '' '' Window &\n"
                          << "pid=$!\n"
                          << "for i in $(seq 50); do xwininfo -name 'Window Test' >'" << out
                          << "' 2>/dev/null && break; sleep 0.1; done\n"
                          << "sleep 0.5\n"
                          << "kill -TERM $pid\n"
                          << "wait $pid\n";
    const int status = std::system(("xvfb-run -a -s '-screen 0 1024x768x24' bash '" + script +
                                    "' >/dev/null 2>&1")
                                       .c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0); // the player's own status, passed on by wait
    const std::string info = testing_support::ReadFileBytes(out);
    EXPECT_NE(info.find("Width: 640"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 480"), std::string::npos) << info;
}
