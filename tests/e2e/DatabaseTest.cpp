// The player reads the sample game's database at start-up; a damaged one ends
// the start in a message and exit status 1.
#include <cstdlib>
#include <gtest/gtest.h>

#include "PlayerRun.h"
#include "TestSupport.h"

using e2e::GameFolder;
using e2e::RunResult;

namespace {

// Reads the built database as raw bytes, so BuildSample must have run and the file must still bear
// its own name.
std::string SampleDataBase(const GameFolder& game) {
    return testing_support::ReadFileBytes(game.Path() / "Talmor.zdb");
}

} // namespace

TEST(Database, ThePlayerStartsOnTheSampleGameAndReadsItsDatabase) {
    GameFolder game;
    game.BuildSample();
    // Quitting at frame 30 leaves room for the title scene, expected at frame 21.
    const RunResult r = game.Run("quit 30");
    // The streamed front() is evaluated only when the check fails, so an empty list never reaches
    // it.
    EXPECT_TRUE(r.Lines("message").empty()) << r.Lines("message").front();
    EXPECT_TRUE(r.Has("scene 21 6"));
    EXPECT_EQ(r.trace.back(), "exit 0");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(Database, TheFileIsFoundWhateverItsLetterCase) {
    GameFolder game;
    game.BuildSample();
    const std::string image = SampleDataBase(game);
    // The bytes are read before this removal, and the old name must go, or the player could open
    // it and the test would prove nothing about letter case.
    std::filesystem::remove(game.Path() / "Talmor.zdb");
    game.Write("TALMOR.ZDB", image);
    const RunResult r = game.Run("quit 30");
    EXPECT_TRUE(r.Lines("message").empty());
    EXPECT_EQ(r.exitCode, 0);
}

TEST(Database, ADamagedDatabaseEndsTheStartWithTheReadError) {
    GameFolder game;
    game.BuildSample();
    const std::string image = SampleDataBase(game);
    std::string wrongHeader = image;
    wrongHeader[1] = 'z';
    // Each entry starts from the intact image, so one case's damage never carries into the next.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"truncated", image.substr(0, image.size() / 2)},
        {"wrong header", wrongHeader},
        // Switch names claiming 100 bytes where two follow.
        {"chunk length past the end", image + "\x17\x64\x01\x01"},
        {"header only half there", image.substr(0, 6)},
    };
    for (const auto& [what, bytes] : damaged) {
        game.Write("Talmor.zdb", bytes);
        const RunResult r = game.Run("quit 30");
        // Comparing the whole list also fails on a second message, not just on a wrong one.
        EXPECT_EQ(r.Lines("message"),
                  std::vector<std::string>{"message Sample Quest | Stream read error"})
            << what;
        EXPECT_TRUE(r.Lines("scene").empty()) << what;
        EXPECT_EQ(r.trace.back(), "exit 1") << what;
        EXPECT_EQ(r.exitCode, 1) << what;
    }
}

TEST(Database, AMissingDatabaseEndsTheStartWithTheOpenError) {
    GameFolder game;
    game.BuildSample();
    std::filesystem::remove(game.Path() / "Talmor.zdb");
    const RunResult r = game.Run("quit 30");
    const std::vector<std::string> messages = r.Lines("message");
    // Stops the test here on an empty list, since messages[0] is read next.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "message Sample Quest | Cannot open file \"" + game.Path().string() +
                               "/Talmor.zdb\"");
    EXPECT_EQ(r.exitCode, 1);
}
