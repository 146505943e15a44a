// The SDL back end under a virtual X display: the window opens at the doubled
// size and a termination request closes it cleanly.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PlayerRun.h"
#include "TestSupport.h"

namespace {
bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command under a virtual display of this screen size. Servers
// started at once by tests running in parallel can race for one display
// number, so they take turns.
int UnderVirtualDisplay(const std::string& screen, const std::string& command) {
    const std::string lock = (std::filesystem::temp_directory_path() / "talmor-xvfb.lock").string();
    return std::system(("flock '" + lock + "' xvfb-run -a -s '-screen 0 " + screen + "' " + command).c_str());
}
} // namespace

TEST(Window, OpensAt640By480AndClosesCleanly) {
    if (!Have("xvfb-run") || !Have("xwininfo") || !Have("flock")) GTEST_SKIP() << "xvfb-run, xwininfo or flock missing";
    e2e::GameFolder game;
    game.Write("Talmor.ini", "[Talmor]\nFullPackageFlag=1\nGameTitle=Window Test\n");
    const std::string out = (game.Path() / "xwininfo.txt").string();
    const std::string script = (game.Path() / "x.sh").string();
    std::ofstream(script) << "cd '" << game.Path().string() << "'\n"
                          << "XDG_CONFIG_HOME='" << game.ConfigHome().string()
                          << "' TALMOR_PLATFORM=sdl SDL_AUDIODRIVER=dummy timeout 60 ./Talmor '' '' Window &\n"
                          << "pid=$!\n"
                          // a loaded machine may be slow to show it
                          << "for i in $(seq 300); do xwininfo -name 'Window Test' >'" << out
                          << "' 2>/dev/null && grep -q 'Width: 640' '" << out << "' && break; sleep 0.1; done\n"
                          << "kill -TERM $pid\n"
                          << "wait $pid\n";
    const int status = UnderVirtualDisplay("1024x768x24", "bash '" + script + "' >/dev/null 2>&1");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0); // the player's own status, passed on by wait
    const std::string info = testing_support::ReadFileBytes(out);
    EXPECT_NE(info.find("Width: 640"), std::string::npos) << info;
    EXPECT_NE(info.find("Height: 480"), std::string::npos) << info;
}

// Runs the platform tests that need a display under a virtual one.
void RunUnderDisplay(const std::string& filter) {
    const std::string log =
        (std::filesystem::temp_directory_path() / ("talmor-" + filter + "-" + std::to_string(::getpid()) + ".log")).string();
    const int status = UnderVirtualDisplay(
        "640x480x24", "env SDL_AUDIODRIVER=dummy '" + testing_support::BuildPath("tests/platform_tests").string() +
                          "' --gtest_filter='" + filter + ".*' >'" + log + "' 2>&1");
    const std::string output = testing_support::ReadFileBytes(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

TEST(Window, PresentingScalesWithoutSmoothing) {
    if (!Have("xvfb-run") || !Have("import")) GTEST_SKIP() << "xvfb-run or ImageMagick missing";
    RunUnderDisplay("SdlPresent");
}

TEST(Window, MoviesPlayInTheirRectangle) {
    if (!Have("xvfb-run") || !Have("import") || !Have("ffmpeg")) GTEST_SKIP() << "tools missing";
    RunUnderDisplay("SdlMovie");
}

TEST(Window, HotKeysSwitchTheDoubledPictureAndFullScreen) {
    for (const char* tool : {"xvfb-run", "xwininfo", "xdotool", "openbox", "flock"})
        if (!Have(tool)) GTEST_SKIP() << tool << " missing";
    e2e::GameFolder game;
    game.Write("Talmor.ini", "[Talmor]\nFullPackageFlag=1\nGameTitle=Key Test\n");
    const std::string sizes = (game.Path() / "sizes.txt").string();
    const std::string script = (game.Path() / "keys.sh").string();
    // Full screen needs a window manager. The keys act once the game loop runs, so
    // each key is pressed again until the window's size changes (a loaded machine
    // may be slow to start).
    std::ofstream(script)
        << "cd '" << game.Path().string() << "'\n"
        << "openbox >/dev/null 2>&1 & sleep 0.5\n"
        << "XDG_CONFIG_HOME='" << game.ConfigHome().string()
        << "' TALMOR_PLATFORM=sdl SDL_AUDIODRIVER=dummy timeout 120 ./Talmor '' '' Window &\n"
        << "pid=$!\n"
        << "for i in $(seq 100); do xwininfo -name 'Key Test' >/dev/null 2>&1 && break; sleep 0.1; done\n"
        << "size() { xwininfo -name 'Key Test' | awk '/Width:/ {w=$2} /Height:/ {h=$2} END "
           "{print w \"x\" h}'; }\n"
        << "last=$(size); echo $last >>'" << sizes << "'\n"
        << "id=$(xdotool search --name 'Key Test' | head -1)\n"
        << "for k in F5 F5 F4 alt+Return F4 F4; do\n"
        << "  for try in $(seq 20); do\n"
        << "    xdotool key --window $id $k\n"
        << "    for i in $(seq 10); do sleep 0.1; now=$(size); [ \"$now\" != \"$last\" ] && break 2; done\n"
        << "  done\n"
        << "  last=$now; echo $now >>'" << sizes << "'\n"
        << "done\n"
        << "kill -TERM $pid\n"
        << "wait $pid\n";
    const int status = UnderVirtualDisplay("1024x768x24", "bash '" + script + "' >/dev/null 2>&1");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testing_support::ReadFileBytes(sizes),
              "640x480\n320x240\n640x480\n1024x768\n640x480\n1024x768\n640x480\n");
}

// When the display goes away the window system's library ends the process;
// the player must not hang in its exit handlers talking to the lost display.
TEST(Window, LosingTheDisplayEndsThePlayer) {
    for (const char* tool : {"Xvfb", "xwininfo"})
        if (!Have(tool)) GTEST_SKIP() << tool << " missing";
    e2e::GameFolder game;
    game.Write("Talmor.ini", "[Talmor]\nFullPackageFlag=1\nGameTitle=Lost Display\n");
    const std::filesystem::path dir = game.Path();
    const std::string status = (dir / "status.txt").string(), display = (dir / "display.txt").string();
    std::ofstream(dir / "lost.sh")
        << "cd '" << dir.string() << "'\n"
        << "Xvfb -displayfd 3 -screen 0 1024x768x24 3>'" << display << "' >/dev/null 2>&1 &\n"
        << "server=$!\n"
        << "for i in $(seq 100); do [ -s '" << display << "' ] && break; sleep 0.1; done\n"
        << "export DISPLAY=:$(cat '" << display << "')\n"
        << "XDG_CONFIG_HOME='" << game.ConfigHome().string()
        << "' TALMOR_PLATFORM=sdl SDL_AUDIODRIVER=dummy timeout -s KILL 60 ./Talmor '' '' Window &\n"
        << "pid=$!\n"
        << "for i in $(seq 300); do xwininfo -name 'Lost Display' >/dev/null 2>&1 && break; sleep 0.1; done\n"
        << "kill -KILL $server\n"
        << "wait $pid\n"
        << "echo $? >'" << status << "'\n";
    ASSERT_EQ(std::system(("bash '" + (dir / "lost.sh").string() + "' >/dev/null 2>&1").c_str()), 0);
    // The library's own status 1; killed by the timeout it would be 137.
    EXPECT_EQ(testing_support::ReadFileBytes(status), "1\n");
}
