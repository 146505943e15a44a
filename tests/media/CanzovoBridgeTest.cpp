#include "Canzovo.h"

#include <gtest/gtest.h>

#include "Headless.h"
#include "TestSupport.h"

namespace {

struct BridgeFixture : ::testing::Test {
    testing_support::HeadlessSession session;
    ~BridgeFixture() override { UnloadCanzovo(); }
    std::vector<std::string> SoundLines() {
        std::vector<std::string> lines;
        for (const auto& l : session.Platform().TraceLines())
            if (l.rfind("sound ", 0) == 0) lines.push_back(l);
        return lines;
    }
};

} // namespace

TEST_F(BridgeFixture, LoadsFromAFolderAndRoutesHeadlessCallsToTheRecorder) {
    LoadCanzovo(TALMOR_BUILD_DIR);
    ASSERT_TRUE(CanzovoLoaded());
    CanzovoPlayMusic("/x/Music/theme.mid");
    CanzovoSetMusicVolume(80);
    CanzovoPlaySoundEx("/x/Sound/door.wav", 90, 110, 40);
    EXPECT_EQ(CanzovoGetMusicPlaying(), 0); // there is no such file: refused
    EXPECT_EQ(SoundLines(), (std::vector<std::string>{
                                "sound 1 CanzovoPlayMusic /x/Music/theme.mid",
                                "sound 1 CanzovoSetMusicVolume 80",
                                "sound 1 CanzovoPlaySoundEx /x/Sound/door.wav 90 110 40"}));
}

TEST_F(BridgeFixture, MissingEntriesDoNothingAndGiveZero) {
    LoadCanzovo(std::string(TALMOR_BUILD_DIR) + "/tests/partial/");
    ASSERT_TRUE(CanzovoLoaded());
    LoadCanzovo(TALMOR_BUILD_DIR); // already loaded: nothing happens
    EXPECT_EQ(CanzovoCreate(), 1);  // the recorder answers for an entry the library has
    EXPECT_EQ(CanzovoStopMusic(), 0);
    EXPECT_EQ(CanzovoGetMidiTick(), 0);
    EXPECT_EQ(CanzovoPlaySoundEx("a.wav", 1, 2, 3), 0);
    EXPECT_EQ(SoundLines(), std::vector<std::string>{"sound 1 CanzovoCreate"});
}

TEST_F(BridgeFixture, AFolderWithoutTheLibraryLoadsNothing) {
    testing_support::TempDir empty;
    LoadCanzovo(empty.Path().string());
    EXPECT_FALSE(CanzovoLoaded());
    EXPECT_EQ(CanzovoCreate(), 0);
}
