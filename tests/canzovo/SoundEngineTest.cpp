/*
 * Plays generated files through an engine without a device and judges the samples it returns. Each
 * test gets a fresh engine and folder; Render moves the engine's time on by an exact number of
 * frames, so fades, loops and ticks are checked without waiting. Loudness is compared as sums of
 * squares and length by the last audible frame. Render calls within one test follow on from each
 * other, so their order and durations matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Exception.h"
#include "SoundEngine.h"
#include "SoundFixtures.h"
#include "Synthesizer.h"
#include "TestSupport.h"
#include "WaveFile.h"

using namespace sound_fixtures;

namespace {

// Twice 22050 and four times 11025, so the fixtures' source frames map to a whole number of output
// frames.
constexpr int kRate = 44100;

// An engine without a device, rendered by hand, with its files in a folder.
class SoundEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = canzovo::SoundEngine::Offline(kRate);
        engine->InitMidi();
        engine->InitWave();
    }

    std::string File(const std::string& name, const std::string& bytes) {
        return folder.Write(name, bytes).string();
    }

    // The calls the game makes to start a music.
    void PlayMusic(const std::string& path, int fadeIn = 0, int volume = 100, int speed = 100,
                   int balance = 50) {
        // A failed assertion leaves only this helper, not the calling test. The settings come
        // after the start, since a new music begins with its own.
        ASSERT_TRUE(engine->PlayMusic(path));
        engine->FadeInMusic(fadeIn);
        engine->SetMusicVolume(volume);
        engine->SetMusicSpeed(speed);
        engine->SetMusicBalance(balance);
    }

    // Left and right samples alternate, hence two floats a frame: 0.05 seconds are 2205 frames and
    // 4410 floats.
    std::vector<float> Render(double seconds) {
        std::vector<float> frames(2 * static_cast<size_t>(std::lround(seconds * kRate)));
        engine->Render(frames.data(), static_cast<int>(frames.size() / 2));
        return frames;
    }

    static void RequireSoundFont() {
        if (canzovo::Synthesizer::FindSoundFont().empty()) GTEST_SKIP() << "no SoundFont installed";
    }

    testing_support::TempDir folder;
    std::unique_ptr<canzovo::SoundEngine> engine;
};

} // namespace

TEST_F(SoundEngineTest, MidiMusicSounds) {
    RequireSoundFont();
    PlayMusic(File("tune.mid", Tune(4)));
    const std::vector<float> frames = Render(1.0);
    // Total energy over the number of samples is the mean square of both channels; silence would
    // give 0.
    EXPECT_GT(EnergyOf(frames).Total() / static_cast<double>(frames.size()), 1e-4);
    EXPECT_TRUE(engine->MusicPlaying());
}

TEST_F(SoundEngineTest, WaveMusicAndSoundEffectSound) {
    PlayMusic(File("music.wav", SineWave(22050, 2, 1.0, 440)));
    std::vector<float> frames = Render(0.5);
    // A full-scale half-amplitude sine: mean square 0.125 a channel.
    EXPECT_NEAR(EnergyOf(frames).left / (frames.size() / 2), 0.125, 0.01);
    engine->StopMusic();
    EXPECT_FALSE(engine->MusicPlaying());
    // Lets the end of the stopped music run out, so it isn't measured as part of the effect.
    Render(0.05);

    const std::string adpcm = ImaAdpcmWave(11025, 0.3, 660); // whole blocks: a little longer
    ASSERT_TRUE(engine->PlaySound(File("effect.wav", adpcm), 100, 100, 50));
    frames = Render(0.5);
    // The first quarter second lies wholly inside the 0.3 second effect, so no silence lowers the
    // mean.
    EXPECT_NEAR(EnergyOf(frames, 0, kRate / 4).left / (kRate / 4), 0.125, 0.02);
    // One frame at 11025 Hz becomes four at kRate; the tolerance of 8 is two source frames.
    EXPECT_NEAR(LastAudibleFrame(frames), soundfiles::WaveFile::ReadHeader(adpcm).frames * 4, 8);
}

TEST_F(SoundEngineTest, FadeOutReachesSilenceInItsTime) {
    PlayMusic(File("music.wav", SineWave(44100, 1, 2.0, 440)));
    Render(0.1);
    engine->FadeOutMusic(500);
    std::vector<float> frames = Render(0.45);
    EXPECT_TRUE(engine->MusicPlaying());
    // Compares the first 50 ms of the fade with the 50 ms from 400 ms on. A straight-line fade
    // would take the level from 1..0.9 to 0.2..0.1, an energy ratio of about 39, well over the 20
    // asked for.
    const double early = EnergyOf(frames, 0, kRate / 20).left;
    const double late = EnergyOf(frames, kRate * 4 / 10, kRate / 20).left;
    EXPECT_LT(late, early / 20); // the level falls all along
    frames = Render(0.1);
    // After 0.45 seconds only 0.05 of the half second is left; whatever sounds later would be a
    // fade that overran.
    EXPECT_LE(LastAudibleFrame(frames), 0.05 * kRate + 1);
    EXPECT_FALSE(engine->MusicPlaying());
    EXPECT_FALSE(engine->MusicLooped());
}

TEST_F(SoundEngineTest, FadeOutOfNoTimeStopsAtOnce) {
    PlayMusic(File("music.wav", SineWave(44100, 1, 2.0, 440)));
    Render(0.1);
    engine->FadeOutMusic(0);
    // The state changes at the call itself, before another frame is rendered.
    EXPECT_FALSE(engine->MusicPlaying());
    const std::vector<float> frames = Render(0.1);
    EXPECT_LT(LastAudibleFrame(frames), canzovo::Mixer::kChunk); // after a short de-click
}

TEST_F(SoundEngineTest, FadeInStartsFromSilence) {
    PlayMusic(File("music.wav", SineWave(44100, 1, 2.0, 440)), 1000);
    const std::vector<float> frames = Render(1.0);
    // A straight-line rise gives the last tenth about 270 times the energy of the first, so a
    // factor of 50 leaves room.
    const double first = EnergyOf(frames, 0, kRate / 10).left;
    const double last = EnergyOf(frames, kRate * 9 / 10, kRate / 10).left;
    EXPECT_LT(first, last / 50);
    // Indices 0 and 2 are the left samples of the first two frames. A sine starts at 0 anyway, but
    // at full level its second sample would be about 0.03.
    EXPECT_LT(std::fabs(frames[0]) + std::fabs(frames[2]), 1e-4); // not a sample at full level
}

TEST_F(SoundEngineTest, BalanceMovesEnergyBetweenChannels) {
    const std::string effect = File("effect.wav", SineWave(22050, 1, 0.2, 440));
    for (const int balance : {0, 25, 50, 75, 100}) {
        ASSERT_TRUE(engine->PlaySound(effect, 100, 100, balance));
        // Rendering 0.25 seconds outlasts the 0.2 second effect, so no balance leaks into the next
        // round.
        const Energy e = EnergyOf(Render(0.25));
        // The side turned away from falls in a straight line while the other stays full. At 25 the
        // right level is 0.5, its energy 0.25, so the left share is 1 / 1.25 = 0.8; at 75 it is
        // 0.2.
        EXPECT_NEAR(e.left / e.Total(),
                    balance <= 50 ? 1 / (1 + std::pow(balance / 50.0, 2))
                                  : 1 - 1 / (1 + std::pow((100 - balance) / 50.0, 2)),
                    0.01)
            << balance;
    }
    PlayMusic(File("music.wav", SineWave(22050, 2, 1.0, 440)), 0, 100, 100, 100);
    const Energy music = EnergyOf(Render(0.3));
    EXPECT_LT(music.left, music.right / 1000);
}

TEST_F(SoundEngineTest, SpeedChangesTheLength) {
    const std::string effect = File("effect.wav", SineWave(22050, 1, 0.4, 440));
    for (const int speed : {50, 100, 200}) {
        ASSERT_TRUE(engine->PlaySound(effect, 100, speed, 50));
        // The 17640 frames at normal speed become 35280 at 50 and 8820 at 200. One second of
        // rendering holds the longest of them.
        EXPECT_NEAR(LastAudibleFrame(Render(1.0)), 0.4 * kRate * 100 / speed, 0.005 * kRate)
            << speed;
    }
}

TEST_F(SoundEngineTest, WaveMusicSetsLoopedAfterOnePass) {
    // At double speed the half second file lasts 0.25 seconds; the two renders stop at 0.24 and
    // 0.26, on either side of its end.
    PlayMusic(File("music.wav", SineWave(22050, 1, 0.5, 440)), 0, 100, 200);
    Render(0.24);
    EXPECT_FALSE(engine->MusicLooped());
    Render(0.02);
    EXPECT_TRUE(engine->MusicLooped());
    EXPECT_TRUE(engine->MusicPlaying());
    const std::vector<float> frames = Render(0.5);
    EXPECT_GT(EnergyOf(frames, kRate * 4 / 10).Total(), 0); // goes on after the end
    EXPECT_EQ(engine->MidiTick(), 0);
}

// One pass of the tune is two beats: one second at normal speed.
TEST_F(SoundEngineTest, MidiTickCountsTheCurrentPass) {
    // The tune has 480 ticks a beat and two beats a second, so 0.75 seconds are 720 ticks. At 1.25
    // seconds the count is 1200, less the 960 of the finished pass: 240.
    PlayMusic(File("tune.mid", Tune(2)));
    Render(0.75);
    EXPECT_NEAR(engine->MidiTick(), 720, 12);
    EXPECT_FALSE(engine->MusicLooped());
    Render(0.5);
    EXPECT_TRUE(engine->MusicLooped());
    EXPECT_NEAR(engine->MidiTick(), 240, 12); // the second pass started from tick 0

    // Starting another music clears the looped flag. Double speed makes 1920 ticks a second: 864
    // after 0.45 seconds, with the pass over at 0.5.
    PlayMusic(File("fast.mid", Tune(2)), 0, 100, 200);
    Render(0.45);
    EXPECT_FALSE(engine->MusicLooped());
    EXPECT_NEAR(engine->MidiTick(), 864, 24);
    Render(0.1);
    EXPECT_TRUE(engine->MusicLooped());
}

TEST_F(SoundEngineTest, LoopedMidiKeepsPlaying) {
    RequireSoundFont();
    PlayMusic(File("tune.mid", Tune(1)));
    const std::vector<float> frames = Render(2.0); // four passes
    for (int pass = 0; pass < 4; ++pass)
        EXPECT_GT(EnergyOf(frames, static_cast<size_t>(pass) * kRate / 2, kRate / 4).Total(), 1e-2)
            << pass;
}

TEST_F(SoundEngineTest, DamagedFilesAreRefused) {
    std::string badWave = SineWave(22050, 1, 0.5, 440);
    // Byte 20 is the low byte of the format tag, after 12 bytes of RIFF header and 8 of chunk
    // header.
    badWave[20] = 0x55;
    std::string badMidi = Tune(2);
    // Bytes 12 and 13 are the header's division; with 0 a tick has no length.
    badMidi[12] = badMidi[13] = 0;
    const std::string cases[] = {File("a.wav", badWave),
                                 File("b.mid", badMidi),
                                 File("c.wav", "RIFF\x10\0\0\0WAVEfmt "),
                                 File("d.bin", "garbage"),
                                 (folder / "missing.wav").string(),
                                 folder.Path().string()};
    for (const std::string& path : cases) {
        // Restarted for each path, so that the check below sees music stopped by the failed call
        // and not by an earlier round.
        PlayMusic(File("music.wav", SineWave(22050, 1, 0.5, 440)));
        EXPECT_THROW(engine->PlayMusic(path), Exception) << path;
        EXPECT_FALSE(engine->MusicPlaying()) << path; // the old music stopped
        EXPECT_THROW(engine->PlaySound(path, 100, 100, 50), Exception) << path;
        EXPECT_THROW(engine->ReserveSound(path), Exception) << path;
    }
}

TEST_F(SoundEngineTest, StopSoundsStopsOnlyWhatPlaysAlready) {
    const std::string effect = File("effect.wav", SineWave(22050, 1, 0.5, 440));
    ASSERT_TRUE(engine->PlaySound(effect, 100, 100, 0));
    ASSERT_TRUE(engine->PlaySound(effect, 100, 100, 0));
    Render(0.1);
    engine->StopSounds();
    ASSERT_TRUE(engine->PlaySound(effect, 100, 100, 100)); // right only
    // The stopped pair played on the left only, so an exact 0 there means they add nothing from
    // the next frame on.
    const Energy e = EnergyOf(Render(0.2));
    EXPECT_EQ(e.left, 0);
    EXPECT_GT(e.right, 0);
}

TEST_F(SoundEngineTest, ReservedSoundsStayLoaded) {
    const std::string path = File("cursor.wav", SineWave(22050, 1, 0.1, 440));
    ASSERT_TRUE(engine->ReserveSound(path));
    ASSERT_TRUE(engine->ReserveSound(path)); // two interface sounds share the file
    // With the file gone, a successful play can only come from the copy held in memory.
    std::filesystem::remove(path);
    EXPECT_TRUE(engine->PlaySound(path, 100, 100, 50));
    // Reservations are counted: the first cancel leaves one, the second drops the sound, and a
    // third finds nothing and returns false.
    EXPECT_TRUE(engine->CancelSound(path));
    EXPECT_TRUE(engine->PlaySound(path, 100, 100, 50));
    EXPECT_TRUE(engine->CancelSound(path));
    EXPECT_THROW(engine->PlaySound(path, 100, 100, 50), Exception);
    EXPECT_FALSE(engine->CancelSound(path));
}

TEST_F(SoundEngineTest, WaveOutputCanBeFreedForAMovie) {
    RequireSoundFont();
    const std::string effect = File("effect.wav", SineWave(22050, 1, 0.5, 440));
    ASSERT_TRUE(engine->ReserveSound(effect));
    PlayMusic(File("tune.mid", Tune(8)));
    ASSERT_TRUE(engine->PlaySound(effect, 100, 100, 50));
    Render(0.1);
    engine->TermWave();
    // With wave output off a play is declined with false, not with an exception.
    EXPECT_FALSE(engine->PlaySound(effect, 100, 100, 50));
    EXPECT_TRUE(engine->MusicPlaying()); // MIDI music goes on through a movie
    Render(0.05);
    // Removed so that a play must fail unless the reservation outlived TermWave.
    std::filesystem::remove(effect);
    engine->InitWave();
    EXPECT_THROW(engine->PlaySound(effect, 100, 100, 50), Exception); // reservations went too
    EXPECT_TRUE(engine->MusicPlaying());
}

TEST_F(SoundEngineTest, ReplacedMusicStartsFromItsOwnSettings) {
    PlayMusic(File("loud.wav", SineWave(22050, 1, 1.0, 440)), 0, 100);
    Render(0.2);
    PlayMusic(File("quiet.wav", SineWave(22050, 1, 1.0, 440)), 0, 10);
    const std::vector<float> frames = Render(0.3);
    // After the de-click of the old music, the new one plays at a tenth from its first chunk.
    const size_t from = 2 * canzovo::Mixer::kChunk;
    // A tenth of the amplitude is a hundredth of the energy: 0.125 * 0.01 = 0.00125. Had the old
    // volume carried over, the mean would be near 0.125.
    EXPECT_NEAR(EnergyOf(frames, from, canzovo::Mixer::kChunk).left / canzovo::Mixer::kChunk,
                0.125 * 0.01, 0.0005);
}

TEST_F(SoundEngineTest, LoudSoundsTogetherBendUnderFullScale) {
    const std::string effect = File("effect.wav", SineWave(22050, 1, 0.2, 440));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(engine->PlaySound(effect, 100, 100, 50));
    const std::vector<float> frames = Render(0.2);
    // Both channels are searched. The strict upper bound matters: plain clipping would sit at
    // exactly 1.
    float peak = 0;
    for (float v : frames)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.9f); // four half-scale sines in phase would reach 2
    EXPECT_LT(peak, 1.0f);
}
