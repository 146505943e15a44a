/*
 * Loads a sound library from a folder, calls its entries through the Canzovo functions and
 * compares the answers and the trace lines a headless session records. The load is global state: a
 * second load does nothing while a library is present, so the fixture unloads after each test. The
 * cases cover a full library, one with entries missing, a folder with none, and file names outside
 * the game folder. The last test walks through a table of calls, each with its answer and its
 * trace line.
 */
#include "Canzovo.h"

#include <gtest/gtest.h>

#include "Headless.h"
#include "RuntimeData.h"
#include "TestSupport.h"

namespace {

struct BridgeFixture : ::testing::Test {
    testing_support::HeadlessSession session;
    // The body of a destructor runs before the members are destroyed, so the library is unloaded
    // while the session still exists. Without the unload, the next test's LoadCanzovo would be
    // ignored.
    ~BridgeFixture() override { UnloadCanzovo(); }
    // rfind with position 0 matches only at the start of a line, so this keeps the sound lines in
    // the order of the calls and drops what else the platform traces.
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
    // GameFolder is empty in this test, and the path reaches the recorder unchanged.
    CanzovoPlayMusic("/x/Music/theme.mid");
    CanzovoSetMusicVolume(80);
    CanzovoPlaySoundEx("/x/Sound/door.wav", 90, 110, 40);
    // This query leaves no line of its own, so the list below has three entries for four calls.
    EXPECT_EQ(CanzovoGetMusicPlaying(), 0); // there is no such file: refused
    EXPECT_EQ(SoundLines(), (std::vector<std::string>{
                                "sound 1 CanzovoPlayMusic /x/Music/theme.mid",
                                "sound 1 CanzovoSetMusicVolume 80",
                                "sound 1 CanzovoPlaySoundEx /x/Sound/door.wav 90 110 40"}));
}

TEST_F(BridgeFixture, MissingEntriesDoNothingAndGiveZero) {
    LoadCanzovo(std::string(TALMOR_BUILD_DIR) + "/tests/partial/");
    ASSERT_TRUE(CanzovoLoaded());
    // If this second load took effect, CanzovoStopMusic below would find its entry and answer 1.
    LoadCanzovo(TALMOR_BUILD_DIR); // already loaded: nothing happens
    EXPECT_EQ(CanzovoCreate(), 1);  // the recorder answers for an entry the library has
    // An entry the library lacks gives 0 and leaves no trace line, which is why only CanzovoCreate
    // shows up at the end.
    EXPECT_EQ(CanzovoStopMusic(), 0);
    EXPECT_EQ(CanzovoGetMidiTick(), 0);
    EXPECT_EQ(CanzovoPlaySoundEx("a.wav", 1, 2, 3), 0);
    EXPECT_EQ(SoundLines(), std::vector<std::string>{"sound 1 CanzovoCreate"});
}

TEST_F(BridgeFixture, AFolderWithoutTheLibraryLoadsNothing) {
    testing_support::TempDir empty;
    LoadCanzovo(empty.Path().string());
    EXPECT_FALSE(CanzovoLoaded());
    // With nothing loaded a call must still be harmless and give 0, so callers need not ask
    // CanzovoLoaded first.
    EXPECT_EQ(CanzovoCreate(), 0);
}

TEST_F(BridgeFixture, NamesOutsideTheGameFolderReachTheLibraryEmpty) {
    testing_support::TempDir game, outside;
    // Set with a closing slash, before the sounds are played, because names are compared with the
    // folder at that time.
    GameFolder = game.Path().string() + "/";
    const std::string inside = game.Write("Sound/door.wav", "RIFF").string();
    const std::string secret = outside.Write("secret.wav", "RIFF").string();
    LoadCanzovo(TALMOR_BUILD_DIR);
    CanzovoPlaySoundEx(inside, 100, 100, 50);
    CanzovoPlaySoundEx(secret, 100, 100, 50);
    // A bare name with no folder is emptied like the path outside.
    CanzovoPlaySoundEx("door", 100, 100, 50);
    // GameFolder is global, so it is cleared before the checks: a failing ASSERT leaves the test
    // at once and would hand the folder to the tests after it.
    GameFolder.clear();
    const auto lines = SoundLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "sound 1 CanzovoPlaySoundEx " + inside + " 100 100 50");
    // Two blanks in a row: the name between them is empty. The call itself still arrives, with its
    // numbers intact.
    EXPECT_EQ(lines[1], "sound 1 CanzovoPlaySoundEx  100 100 50");
    EXPECT_EQ(lines[2], "sound 1 CanzovoPlaySoundEx  100 100 50");
}

// Every entry reaches the recorder under its own name with its arguments as the
// trace shows them; what the game reads back every frame is answered untraced.
TEST_F(BridgeFixture, EveryEntryIsTracedUnderItsNameWithItsArguments) {
    struct Case {
        // A plain function pointer, so the lambdas in the table cannot capture anything and carry
        // their arguments as constants.
        int (*call)();
        int answer;
        const char* trace; // empty: no line
    };
    // CanzovoPlayMusic answers 0 because its file does not exist, while the sound calls answer 1
    // for files that do not exist either. The -5 of CanzovoFadeOutMusic is passed on as it is.
    // Calls placed after CanzovoRelease are still answered.
    const Case cases[] = {
        {[] { return CanzovoGetVersion(); }, 0x100, "CanzovoGetVersion"},
        {[] { return CanzovoCreate(); }, 1, "CanzovoCreate"},
        {[] { return CanzovoRelease(); }, 1, "CanzovoRelease"},
        {[] { return CanzovoInitMidi(); }, 1, "CanzovoInitMidi"},
        {[] { return CanzovoInitWave(); }, 1, "CanzovoInitWave"},
        {[] { return CanzovoTermMidi(); }, 1, "CanzovoTermMidi"},
        {[] { return CanzovoTermWave(); }, 1, "CanzovoTermWave"},
        {[] { return CanzovoCheckValidMidi(); }, 0, "CanzovoCheckValidMidi"},
        {[] { return CanzovoCheckValidWave(); }, 0, "CanzovoCheckValidWave"},
        {[] { return CanzovoFadeInMusic(300); }, 1, "CanzovoFadeInMusic 300"},
        {[] { return CanzovoFadeOutMusic(-5); }, 1, "CanzovoFadeOutMusic -5"},
        {[] { return CanzovoSetMusicVolume(80); }, 1, "CanzovoSetMusicVolume 80"},
        {[] { return CanzovoSetMusicSpeed(5); }, 1, "CanzovoSetMusicSpeed 5"},
        {[] { return CanzovoSetMusicPanpot(50); }, 1, "CanzovoSetMusicPanpot 50"},
        {[] { return CanzovoPlayMusic("/x/a.mid"); }, 0, "CanzovoPlayMusic /x/a.mid"},
        {[] { return CanzovoStopMusic(); }, 1, "CanzovoStopMusic"},
        {[] { return CanzovoGetMusicPlaying(); }, 0, ""},
        {[] { return CanzovoGetMusicLooping(); }, 0, ""},
        {[] { return CanzovoPlaySound("/x/b.wav"); }, 1, "CanzovoPlaySound /x/b.wav"},
        {[] { return CanzovoPlaySoundEx("/x/c.wav", 1, 2, 3); }, 1,
         "CanzovoPlaySoundEx /x/c.wav 1 2 3"},
        {[] { return CanzovoStopSound(); }, 1, "CanzovoStopSound"},
        {[] { return CanzovoCacheSound("/x/d.wav"); }, 1, "CanzovoCacheSound /x/d.wav"},
        {[] { return CanzovoReserveSound("/x/e.wav"); }, 1, "CanzovoReserveSound /x/e.wav"},
        {[] { return CanzovoCancelSound("/x/f.wav"); }, 1, "CanzovoCancelSound /x/f.wav"},
        {[] { return CanzovoGetMidiTick(); }, 0, ""},
    };
    LoadCanzovo(TALMOR_BUILD_DIR);
    for (const Case& c : cases) {
        // The trace grows through the whole loop, so the count before the call is needed to see
        // that it added exactly one line, or none.
        const size_t before = SoundLines().size();
        EXPECT_EQ(c.call(), c.answer) << c.trace;
        const auto lines = SoundLines();
        if (*c.trace) {
            // Has to be an ASSERT: lines.back() below must not run on an empty list.
            ASSERT_EQ(lines.size(), before + 1) << c.trace;
            EXPECT_EQ(lines.back(), std::string("sound 1 ") + c.trace);
        } else {
            EXPECT_EQ(lines.size(), before);
        }
    }
}
