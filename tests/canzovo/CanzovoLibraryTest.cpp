#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "CanzovoExports.h"
#include "SoundFixtures.h"
#include "TestSupport.h"

using namespace sound_fixtures;
using Clock = std::chrono::steady_clock;

namespace {

// Waits (at most `limit`) until `condition` holds; the time it took.
template <typename F> Clock::duration WaitFor(F condition, Clock::duration limit) {
    const Clock::time_point start = Clock::now();
    while (!condition() && Clock::now() - start < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return Clock::now() - start;
}

void StartMusic(const std::string& path) {
    ASSERT_EQ(CanzovoPlayMusic(path.c_str()), 1);
    CanzovoFadeInMusic(0);
    CanzovoSetMusicVolume(100);
    CanzovoSetMusicSpeed(100);
    CanzovoSetMusicPanpot(50);
}

} // namespace

// A machine without a sound card: the library still loads, plays nothing
// audible, and keeps the states the game reads on a clock of its own.
TEST(CanzovoLibrary, AnswersSilentlyWithoutADevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing_support::TempDir folder;
    EXPECT_EQ(CanzovoPlayMusic("x"), 0); // nothing before the library is created
    ASSERT_EQ(CanzovoCreate(), 1);
    EXPECT_EQ(CanzovoInitMidi(), 1);
    EXPECT_EQ(CanzovoInitWave(), 1);

    StartMusic(folder.Write("music.wav", SineWave(22050, 1, 0.3, 440)).string());
    EXPECT_EQ(CanzovoGetMusicPlaying(), 1);
    const auto waveLoop =
        WaitFor([] { return CanzovoGetMusicLooping() != 0; }, std::chrono::seconds(5));
    EXPECT_GE(waveLoop, std::chrono::milliseconds(250)); // not before its end in real time
    EXPECT_EQ(CanzovoGetMusicLooping(), 1);

    StartMusic(folder.Write("tune.mid", Tune(1)).string()); // half a second a pass
    EXPECT_EQ(CanzovoGetMusicLooping(), 0);
    WaitFor([] { return CanzovoGetMidiTick() > 0; }, std::chrono::seconds(5));
    EXPECT_GT(CanzovoGetMidiTick(), 0);
    EXPECT_LT(CanzovoGetMidiTick(), 480);
    WaitFor([] { return CanzovoGetMusicLooping() != 0; }, std::chrono::seconds(5));
    EXPECT_EQ(CanzovoGetMusicLooping(), 1);
    CanzovoFadeOutMusic(100);
    WaitFor([] { return CanzovoGetMusicPlaying() == 0; }, std::chrono::seconds(5));
    EXPECT_EQ(CanzovoGetMusicPlaying(), 0);
    EXPECT_EQ(CanzovoGetMidiTick(), 0);

    const std::string effect = folder.Write("effect.wav", SineWave(22050, 1, 0.1, 440)).string();
    EXPECT_EQ(CanzovoReserveSound(effect.c_str()), 1);
    EXPECT_EQ(CanzovoPlaySoundEx(effect.c_str(), 100, 100, 50), 1);
    EXPECT_EQ(CanzovoPlaySoundEx(folder.Write("bad.wav", "RIFF").string().c_str(), 100, 100, 50),
              0);
    EXPECT_EQ(CanzovoPlayMusic(folder.Write("bad.mid", "MThd").string().c_str()), 0);
    EXPECT_EQ(CanzovoPlaySoundEx(nullptr, 100, 100, 50), 0);
    EXPECT_EQ(CanzovoCancelSound(effect.c_str()), 1);
    EXPECT_EQ(CanzovoStopSound(), 1);

    // The player releases the library twice: when the form closes and when it goes.
    EXPECT_EQ(CanzovoRelease(), 1);
    EXPECT_EQ(CanzovoRelease(), 1);
    EXPECT_EQ(CanzovoGetMusicPlaying(), 0);
    unsetenv("SDL_AUDIODRIVER");
}
