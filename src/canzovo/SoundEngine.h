#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Mixer.h"

namespace canzovo {

class AudioOutput;
class Synthesizer;

// The calling thread's side of the sound library: it reads and decodes files,
// keeps the reserved sounds, hands everything to the mixer and answers what
// the game asks about its music. Every call is safe from any thread; none
// waits for the audio thread.
class SoundEngine {
public:
    // On the audio device, or silently on a clock of its own when there is none.
    static std::unique_ptr<SoundEngine> Open();
    // Without any output: Render makes the frames (for tests and measurements).
    static std::unique_ptr<SoundEngine> Offline(int rate);
    ~SoundEngine();

    int Rate() const { return mixer_->Rate(); }
    bool Silent() const;

    void InitMidi();
    void TermMidi();
    void InitWave();
    void TermWave();
    bool MidiReady();
    bool WaveReady();

    // False when the file cannot be read or decoded; the music then stops.
    bool PlayMusic(const std::string& path);
    void StopMusic();
    void FadeInMusic(int milliseconds);
    void FadeOutMusic(int milliseconds);
    void SetMusicVolume(int volume);
    void SetMusicSpeed(int percent);
    void SetMusicBalance(int balance);
    bool MusicPlaying();
    bool MusicLooped();
    int MidiTick();

    bool PlaySound(const std::string& path, int volume, int percent, int balance);
    void StopSounds();
    bool ReserveSound(const std::string& path);
    bool CancelSound(const std::string& path);

    // Offline engines only: the next frames, interleaved stereo.
    void Render(float* out, int frames);

private:
    SoundEngine(std::unique_ptr<AudioOutput> output, int rate);
    // Every call but the music settings ends the batch a music play begins.
    void EndMusicBatch();
    void Post(const Command& command);
    void FreeRetired();
    std::shared_ptr<const Pcm> LoadSound(const std::string& path);

    std::mutex mutex_;
    std::unique_ptr<AudioOutput> output_; // stopped before the mixer and synth go
    std::unique_ptr<Synthesizer> synth_;
    std::unique_ptr<Mixer> mixer_;
    bool midiReady_ = false;
    bool waveReady_ = false;
    bool musicOn_ = false;
    bool musicIsMidi_ = false;
    bool musicIsWave_ = false;
    uint32_t generation_ = 0;
    struct Reserved {
        std::shared_ptr<const Pcm> pcm;
        int count = 0;
    };
    std::map<std::string, Reserved> reserved_;
};

} // namespace canzovo
