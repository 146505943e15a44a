/*
 * Runs event commands by their numeric code, the way a script would, and checks what they leave in
 * the game state, in the scripter and in the recorded calls to the sound library. A test builds a
 * command line with Run, which looks up the handler and calls it at once, then reads the system
 * object or asks Calls for the sound traffic since its last look. Calls therefore has to be read
 * once before a step whose traffic is to be compared exactly, or earlier calls would be counted
 * in.
 */
#include "ZGD_SystemCommands.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

#include "Canzovo.h"
#include "GameObjects.h"
#include "Headless.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "RuntimeData.h"
#include "TestSupport.h"
#include "ZD_System.h"
#include "ZGD_Scripter.h"
#include "ZGD_System.h"

namespace {

// The session and the temporary folder are declared first, so they outlive the game objects and
// are still there while the destructor body runs.
struct SystemCommands : ::testing::Test {
    testing_support::HeadlessSession session;
    testing_support::TempDir game;
    std::optional<TZavgGameObjects> objects;
    TZavgSystem* system = nullptr;
    TZavgScripter scripter;
    TZavgScriptData frame{1};

    // Folder, library and files are in place before the game objects are built. The system pointer
    // is taken from the global after that and is good until the objects are reset.
    SystemCommands() {
        GameFolder = game.Path().string() + "/";
        LoadCanzovo(TALMOR_BUILD_DIR); // the headless recorder answers for it
        for (const char* f : {"Music/Town.mid", "Music/Sea.wav", "Sound/Bell.wav"}) game.Write(f, "RIFF");
        objects.emplace();
        system = ZavgSystem;
    }
    // The game objects go while the folder and the library are still set; the library is unloaded
    // last.
    ~SystemCommands() override {
        objects.reset();
        GameFolder.clear();
        UnloadCanzovo();
    }
    // The parameter count is set before the parameters are filled in. An unknown code fails the
    // assertion, which leaves Run alone: the calling test carries on.
    void Run(int32_t code, std::vector<int32_t> params, const std::string& text = "") {
        TZavEventScriptLine line;
        line.Code = code;
        line.Text = text;
        line.SetParamCount(static_cast<int32_t>(params.size()));
        for (size_t i = 0; i < params.size(); ++i) line.SetParam(static_cast<int32_t>(i), params[i]);
        auto handler = EventCommandTable().Find(code);
        ASSERT_NE(handler, nullptr) << code;
        handler(scripter, frame, line);
    }
    // The sound calls since the last look, without their frame numbers.
    std::vector<std::string> Calls() {
        // The whole trace is read again on each look. In "sound 12 CanzovoStopSound" the search
        // from position 6 finds the space after 12, so "CanzovoStopSound" is kept.
        std::vector<std::string> calls;
        for (const auto& l : session.Platform().TraceLines())
            if (l.rfind("sound ", 0) == 0) calls.push_back(l.substr(l.find(' ', 6) + 1));
        // Here seen_ counts sound lines, not trace lines, and relies on the trace never getting
        // shorter.
        const std::vector<std::string> fresh(calls.begin() + static_cast<long>(seen_), calls.end());
        seen_ = calls.size();
        return fresh;
    }
    // canonical throws when the file does not exist, so this serves only files already written.
    std::string Path(const std::string& relative) {
        return std::filesystem::canonical(game.Path() / relative).string();
    }

private:
    size_t seen_ = 0;
};

} // namespace

TEST_F(SystemCommands, SystemMusicsAndSoundsTakeOverridesBySlot) {
    // The first number picks the slot and the second is the fade-in, so 500 ends in FadeIn.
    Run(10660, {0, 500, 80, 90, 40}, "Town");
    EXPECT_EQ(system->BattleMusic().FileName, "Town");
    EXPECT_EQ(system->BattleMusic().FadeIn, 500);
    Run(10660, {6, 0, 100, 100, 50}, "Sea");
    EXPECT_EQ(system->GameOverMusic().FileName, "Sea");
    Run(10660, {7, 0, 100, 100, 50}, "Other"); // the title music cannot be changed
    EXPECT_EQ(system->TitleMusic().FileName, "(OFF)");

    Calls();
    // The cancel carries no path because the decision sound held until now names no file.
    Run(10670, {1, 100, 100, 50}, "Bell"); // decision: the reservation moves
    EXPECT_EQ(Calls(), (std::vector<std::string>{"CanzovoCancelSound", "CanzovoReserveSound " + Path("Sound/Bell.wav")}));
    Run(10670, {12, 100, 100, 50}, "Bell"); // no such slot
    EXPECT_TRUE(Calls().empty());
    // Slot 3 is the show transition of the battle start, the same place it has in TransitionSlot.
    Run(10690, {3, 7});
    EXPECT_EQ(system->BattleStartShowTransition(), 7);
}

TEST_F(SystemCommands, SoundsPlayOrStopAll) {
    Calls();
    // Sounds have no fade-in, so the numbers are volume, tempo and balance. "(OFF)" stops all
    // sounds here, while TZavgSystem::PlaySound makes no call for that name.
    Run(11550, {90, 110, 30}, "Bell");
    Run(11550, {100, 100, 50}, "(OFF)");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"CanzovoPlaySoundEx " + Path("Sound/Bell.wav") + " 90 110 30",
                                                 "CanzovoStopSound"}));
}

TEST_F(SystemCommands, TheMemorizedMusicComesBackWithoutItsFadeIn) {
    // 11510 plays with a fade-in of 300, 11530 memorizes what plays, and 11540 plays the memorized
    // music.
    Run(11510, {300, 100, 100, 50}, "Town");
    Run(11530, {});
    Calls();
    Run(11540, {}); // the same music still plays: nothing to hear
    EXPECT_EQ(Calls(), (std::vector<std::string>{"CanzovoSetMusicVolume 100", "CanzovoSetMusicSpeed 100",
                                                 "CanzovoSetMusicPanpot 50"}));
    EXPECT_EQ(system->MemorizedMusic.FadeIn, 0);
    Run(11520, {1000});
    Calls();
    Run(11540, {}); // stopped by the fade-out: it starts again
    EXPECT_EQ(Calls().front(), "CanzovoPlayMusic " + Path("Music/Town.mid"));
}

TEST_F(SystemCommands, KeyInputWithoutWaitStoresTheHeldKeyAndWithWaitStartsWaiting) {
    // With no key held the variable gets 0, and the scripter does not start to wait.
    Run(11610, {5, 0, 1, 1, 1});
    EXPECT_EQ(system->GetVariable(5), 0);
    EXPECT_EQ(scripter.WaitingForKey, 0);
    session.Platform().PressKey(vk::Space);
    session.Platform().AdvanceClock(20);
    // The press reaches the command through this update; without it the key would not yet count as
    // held.
    MultiInput->Update();
    Run(11610, {5, 0, 1, 1, 1});
    // The first 5 is the variable's id, the second the number stored for the held key.
    EXPECT_EQ(system->GetVariable(5), 5);
    // The second number asks for waiting; the third and fourth become AcceptDirections and
    // AcceptDecision.
    Run(11610, {6, 1, 0, 1, 0});
    EXPECT_EQ(scripter.WaitingForKey, 1);
    EXPECT_EQ(scripter.KeyVariable, 6);
    EXPECT_EQ(scripter.AcceptDirections, 0);
    EXPECT_EQ(scripter.AcceptDecision, 1);
}

TEST_F(SystemCommands, AMovieStopsWaveMusicFreesTheWaveOutputAndRestoresItAfterwards) {
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg missing";
    const std::string movie = (game / "Movie/intro.avi").string();
    std::filesystem::create_directories(game / "Movie");
    // Makes a clip of 0.3 seconds at 10 frames a second, about three frames.
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -f lavfi -i testsrc=duration=0.3:size=32x24:rate=10 "
                           "-c:v mjpeg '" + movie + "'")
                              .c_str()),
              0);
    TForm form;
    TOwned<TOrvaneDraw> draw{OrvaneDraw, &form};
    draw->Initialize();
    Run(11510, {0, 100, 100, 50}, "Sea"); // a wave music
    Calls();
    Run(11560, {0, 10, 20, 160, 120}, "intro");
    const auto calls = Calls();
    // Guards the fixed indexes below, which would read past the end of a shorter list.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "CanzovoFadeOutMusic 0");
    EXPECT_EQ(calls[1], "CanzovoTermWave");
    EXPECT_EQ(calls[2], "CanzovoInitWave");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "CanzovoPlayMusic " + Path("Music/Sea.wav")), calls.end());

    // A movie that cannot play still gives the wave output back.
    Calls();
    EXPECT_THROW(Run(11560, {0, 0, 0, 320, 240}, "missing"), Exception);
    const auto failed = Calls();
    EXPECT_NE(std::find(failed.begin(), failed.end(), "CanzovoInitWave"), failed.end());
}
