#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "MidiSong.h"
#include "SpscQueue.h"
#include "WaveDecoder.h"

namespace canzovo {

class Synthesizer;

// The decoded sound a command hands to the audio thread. The calling thread
// makes it and, once the audio thread hands it back, frees it, so the audio
// thread never frees memory.
struct Payload {
    std::shared_ptr<const Pcm> pcm;
    std::shared_ptr<const MidiSong> song;
};

struct Command {
    enum Kind : uint8_t {
        PlaySound, // payload; a volume, b tempo, c balance
        StopSounds,
        PlayMusic, // payload; a generation
        StopMusic,
        FadeInMusic,  // a milliseconds
        FadeOutMusic, // a milliseconds
        MusicVolume,  // a
        MusicSpeed,   // a
        MusicBalance, // a
        StopWaves,    // every sound effect and wave music
        AttachSynth,  // synth
    };
    Kind kind = StopSounds;
    int a = 0;
    int b = 0;
    int c = 0;
    Payload* payload = nullptr;
    Synthesizer* synth = nullptr;
};

// What the audio thread last reported about the music it plays.
struct MusicStatus {
    uint32_t generation = 0; // of the music started last by the audio thread
    bool looped = false;     // it has reached its end at least once
    bool ended = false;      // a fade-out has silenced it
    uint32_t tick = 0;       // MIDI tick within the current pass
};

// The audio thread's side: sound effects and one music mixed into stereo
// float frames. It takes commands from the calling thread through a lock-free
// queue and never blocks, allocates or frees.
class Mixer {
public:
    static constexpr int kVoices = 32;
    static constexpr int kChunk = 256; // frames mixed at a time; also the length of a de-click
    static constexpr int kCommands = 256;

    explicit Mixer(int rate);
    ~Mixer(); // only once the audio thread no longer runs
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int Rate() const { return rate_; }

    // --- calling thread ---
    // False when the queue is full; the payload then stays the caller's.
    bool Post(const Command& command);
    // One payload the audio thread is done with, or null.
    Payload* TakeRetired();
    MusicStatus Status() const;
    // While open, a new music waits (at most 20 ms) for its settings to follow
    // it, so its first sample already has its fade, volume, speed and balance.
    void SetMusicBatchOpen(bool open) { batchOpen_.store(open, std::memory_order_release); }

    // --- audio thread ---
    // Writes `frames` interleaved stereo frames to out; with a null out, moves
    // every position on just the same without making sound.
    void Process(float* out, int frames) noexcept;

private:
    struct Voice {
        Payload* payload = nullptr; // null: free
        uint64_t position = 0;      // 32.32 fixed-point frames
        uint64_t step = 0;
        float gainLeft = 0;
        float gainRight = 0;
        uint64_t order = 0;
    };
    struct Music {
        Payload* payload = nullptr; // null: none
        uint32_t generation = 0;
        uint64_t wavePosition = 0; // 32.32 fixed-point frames
        int64_t songPosition = 0;  // song frames x 100 (the speed is in percent)
        size_t nextEvent = 0;
        bool looped = false;
        float fade = 1;
        float fadeStep = 0;
        int64_t fadeLeft = 0;
        bool fadingOut = false;
    };

    void TakeCommands(int frames);
    void Apply(const Command& command);
    Music* NewestMusic();
    void StartFade(Music& music, int milliseconds, bool out);
    void EndMusicNow(Music& music);
    void Retire(Payload*& payload);
    void MixChunk(float* out, int frames);
    void MixMusic(float* out, int frames);
    void RenderSong(Music& music, bool sounding, int frames);
    void MixVoice(Voice& voice, float* out, int frames);
    void PublishStatus();

    const int rate_;
    SpscQueue<Command, kCommands> commands_;
    SpscQueue<Payload*, kCommands * 2> retired_; // never full: see Post
    std::atomic<bool> batchOpen_{false};
    std::atomic<uint64_t> status_{0};

    // Audio thread only from here on.
    Synthesizer* synth_ = nullptr;
    std::array<Voice, kVoices> voices_{};
    uint64_t voiceOrder_ = 0;
    Music current_;
    Music pending_;
    bool ending_ = false; // the current music dies away over the next chunk
    int batchWait_ = 0;
    uint32_t lastGeneration_ = 0;
    uint32_t endedGeneration_ = 0;
    bool endedValid_ = false;
    int volume_ = 100;
    int speed_ = 100;
    int balance_ = 50;
    float musicLeft_ = 1;
    float musicRight_ = 1;
    std::array<float, kChunk> songLeft_{};
    std::array<float, kChunk> songRight_{};
};

} // namespace canzovo
