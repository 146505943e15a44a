// The player reads the sample game's map tree at start-up, before the
// database; a damaged or missing one ends the start in a message and exit
// status 1.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "PlayerRun.h"
#include "TestSupport.h"

using e2e::GameFolder;
using e2e::RunResult;

namespace {

// Returns void because ASSERT_EQ can only stand in a function that does.
void BuildSampleGame(const GameFolder& game) {
    const std::string command = "'" + testing_support::BuildPath("build_sample_game").string() +
                                "' '" + game.Path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

std::string SampleTree(const GameFolder& game) {
    return testing_support::ReadFileBytes(game.Path() / "Talmor.zmt");
}

} // namespace

TEST(MapTreeFile, ThePlayerStartsOnTheSampleGameWithItsMapTreeRead) {
    GameFolder game;
    BuildSampleGame(game);
    // GameFolder's constructor already wrote a tree of 15 bytes, so only a larger file shows that
    // the sample's own tree replaced it.
    ASSERT_GT(SampleTree(game).size(), 100u);
    const RunResult r = game.Run("quit 30");
    // The streamed front() is evaluated only when the check fails, and then there is at least one
    // line to show.
    EXPECT_TRUE(r.Lines("message").empty()) << r.Lines("message").front();
    EXPECT_TRUE(r.Has("scene 21 6"));
    EXPECT_EQ(r.trace.back(), "exit 0");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(MapTreeFile, TheFileIsFoundWhateverItsLetterCase) {
    GameFolder game;
    BuildSampleGame(game);
    const std::string image = SampleTree(game);
    // The usual spelling has to go first, or the player could still open it and the other one
    // would prove nothing.
    std::filesystem::remove(game.Path() / "Talmor.zmt");
    game.Write("talmor.ZMT", image);
    const RunResult r = game.Run("quit 30");
    EXPECT_TRUE(r.Lines("message").empty());
    EXPECT_EQ(r.exitCode, 0);
}

TEST(MapTreeFile, ADamagedTreeEndsTheStartWithItsError) {
    GameFolder game;
    BuildSampleGame(game);
    const std::string image = SampleTree(game);
    std::string wrongHeader = image;
    // Byte 0 is the header's length and byte 1 its first letter, so the name changes while its
    // length still fits.
    wrongHeader[1] = 'z';
    // The display order begins after the nodes: naming map 9 in place of its
    // first id leaves every node loaded but one id without a node.
    const size_t order = image.rfind(std::string("\x05\x00\x01\x03\x02\x04", 6));
    // Without a match, order + 1 would wrap round to 0 and the edit below would hit the header's
    // length byte instead.
    ASSERT_NE(order, std::string::npos);
    std::string missingMap = image;
    // The match is the count 5 and the ids 0, 1, 3, 2, 4; order + 1 is the id 0. One byte replaces
    // another, so nothing after it shifts.
    missingMap[order + 1] = '\x09';
    const std::vector<std::tuple<std::string, std::string, std::string>> damaged = {
        {"truncated", image.substr(0, image.size() / 2), "Stream read error"},
        {"wrong header", wrongHeader, "Stream read error"},
        {"no start positions", image.substr(0, image.size() - 1), "Stream read error"},
        {"a display order naming no map", missingMap, "Invalid Map"},
    };
    for (const auto& [what, bytes, message] : damaged) {
        // Each round overwrites the whole file, so a run meets only its own damage.
        game.Write("Talmor.zmt", bytes);
        const RunResult r = game.Run("quit 30");
        EXPECT_EQ(r.Lines("message"), std::vector<std::string>{"message Sample Quest | " + message})
            << what;
        EXPECT_TRUE(r.Lines("scene").empty()) << what;
        EXPECT_EQ(r.exitCode, 1) << what;
    }
}

TEST(MapTreeFile, AMissingTreeEndsTheStartBeforeTheDatabaseIsRead) {
    GameFolder game;
    BuildSampleGame(game);
    std::filesystem::remove(game.Path() / "Talmor.zmt");
    // With both files gone, a message that names the tree shows which of the two is opened first.
    std::filesystem::remove(game.Path() / "Talmor.zdb");
    const RunResult r = game.Run("quit 30");
    EXPECT_EQ(r.Lines("message"),
              std::vector<std::string>{"message Sample Quest | Cannot open file \"" +
                                       game.Path().string() + "/Talmor.zmt\""});
    EXPECT_EQ(r.exitCode, 1);
}
