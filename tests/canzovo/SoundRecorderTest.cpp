/*
 * Plays the same music twice over in step: once through the exported music functions, which Entry
 * looks up by name in platform::SoundRecorder, and once through an offline SoundEngine. Both sides
 * get the same file, speed and fade, and time moves on both by equal amounts before the playing,
 * looped and tick values are compared. A second test gives the recorder damaged and missing files
 * and checks its answers and the trace.
 */
#include <gtest/gtest.h>

#include "CanzovoExports.h"
#include "HeadlessPlatform.h"
#include "SoundEngine.h"
#include "SoundFixtures.h"
#include "SoundRecorder.h"
#include "TestSupport.h"

using namespace sound_fixtures;

namespace {

// F cannot be deduced from the name, so each caller passes the decltype of the export's own
// declaration. The cast checks nothing: a name paired with another function's type would compile
// and then call through the wrong signature.
template <typename F> F* Entry(const char* name) {
    return reinterpret_cast<F*>(platform::SoundRecorder::Entry(name));
}

struct Case {
    const char* name;
    std::string bytes;
    int speed;
};

} // namespace

// Headless runs read back what the library would answer: the same music, the
// same speed, the same moments give the same playing, looped and tick values.
TEST(SoundRecorder, KeepsTheStatesOfTheLibrary) {
    // The tempo case changes speed inside the tune: tick 0 to 96 takes 0.4 s, and the remaining 54
    // ticks up to the note's end at 200000 microseconds a quarter take 0.1125 s, before its speed
    // of 80 is applied.
    const Case cases[] = {
        {"tune.mid", Tune(2), 100},
        {"tune.mid", Tune(2), 150},
        {"tempo.mid",
         MidiBytes(96, {{0, 400000}, {96, 200000}}, {{{0, {0x90, 60, 90}}, {150, {0x80, 60, 0}}}}),
         80},
        {"music.wav", SineWave(22050, 1, 0.45, 440), 100},
        {"music.wav", SineWave(11025, 2, 0.3, 440), 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.speed));
        testing_support::TempDir folder;
        const std::string path = folder.Write(c.name, c.bytes).string();
        platform::HeadlessPlatform headless(platform::HeadlessOptions{});
        auto engine = canzovo::SoundEngine::Offline(44100);
        engine->InitMidi();
        engine->InitWave();

        ASSERT_EQ(Entry<decltype(CanzovoPlayMusic)>("CanzovoPlayMusic")(path.c_str()), 1);
        Entry<decltype(CanzovoSetMusicSpeed)>("CanzovoSetMusicSpeed")(c.speed);
        ASSERT_TRUE(engine->PlayMusic(path));
        engine->FadeInMusic(0);
        engine->SetMusicVolume(100);
        engine->SetMusicSpeed(c.speed);
        engine->SetMusicBalance(50);

        // 30 ms at 44100 Hz is 1323 frames, or 441 * 3, with two floats for each.
        std::vector<float> frames(2 * 441 * 3);
        for (int step = 1; step <= 70; ++step) { // 30 ms a step
            // The fade starts after 49 steps, at 1470 ms, and is over by 1870 ms, so the steps up
            // to 2100 ms also cover the stopped state.
            if (step == 50) {
                Entry<decltype(CanzovoFadeOutMusic)>("CanzovoFadeOutMusic")(400);
                engine->FadeOutMusic(400);
            }
            headless.AdvanceClock(30);
            engine->Render(frames.data(), 441 * 3);
            const int ms = step * 30;
            EXPECT_EQ(Entry<decltype(CanzovoGetMusicPlaying)>("CanzovoGetMusicPlaying")() != 0,
                      engine->MusicPlaying())
                << ms;
            EXPECT_EQ(Entry<decltype(CanzovoGetMusicLooping)>("CanzovoGetMusicLooping")() != 0,
                      engine->MusicLooped())
                << ms;
            EXPECT_NEAR(Entry<decltype(CanzovoGetMidiTick)>("CanzovoGetMidiTick")(),
                        engine->MidiTick(), 2)
                << ms;
        }
        EXPECT_FALSE(engine->MusicPlaying());
    }
}

TEST(SoundRecorder, RefusesWhatTheLibraryRefuses) {
    testing_support::TempDir folder;
    platform::HeadlessPlatform headless(platform::HeadlessOptions{});
    const auto play = Entry<decltype(CanzovoPlayMusic)>("CanzovoPlayMusic");
    std::string badMidi = Tune(2);
    // Bytes 12 and 13 of a MIDI file are the division in its header; zero leaves ticks without a
    // length.
    badMidi[12] = badMidi[13] = 0;
    EXPECT_EQ(play(folder.Write("good.mid", Tune(2)).string().c_str()), 1);
    EXPECT_EQ(play(folder.Write("bad.mid", badMidi).string().c_str()), 0);
    // The refused file also ended good.mid, which had been started just before.
    EXPECT_EQ(Entry<decltype(CanzovoGetMusicPlaying)>("CanzovoGetMusicPlaying")(), 0);
    EXPECT_EQ(play(folder.Write("bad.wav", "RIFF....WAVEjunk").string().c_str()), 0);
    EXPECT_EQ(play((folder / "missing.mid").string().c_str()), 0);
    // Every call is still traced.
    int traced = 0;
    for (const std::string& line : headless.TraceLines())
        traced += line.find("CanzovoPlayMusic") != std::string::npos;
    EXPECT_EQ(traced, 4);
}
