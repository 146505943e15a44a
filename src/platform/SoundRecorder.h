#pragma once

#include <cstdint>
#include <string>

namespace platform {

class HeadlessPlatform;

// Stands in for the sound library in headless runs: every call becomes a
// "sound" line of the trace, and what the game reads back (music playing, the
// has-looped flag, the MIDI tick) follows the virtual clock.
class SoundRecorder {
public:
    explicit SoundRecorder(HeadlessPlatform& owner);
    ~SoundRecorder();

    // The recorder's function for a sound-library entry point, or null for a
    // name the library does not have.
    static void* Entry(const char* name);

    void Call(const char* entry, const std::string& args);
    int PlayMusic(const char* path);
    void StopMusic();
    void FadeOutMusic(int milliseconds);
    bool MusicPlaying();
    bool MusicLooping();
    int MidiTick();

    // A path as the trace shows it: relative to the game folder when inside it.
    std::string TracePath(const char* path) const;

private:
    HeadlessPlatform& owner_;
    bool musicOn_ = false;
    uint64_t musicStart_ = 0;
    uint64_t musicEnd_ = UINT64_MAX; // when a fade-out silences it
};

} // namespace platform
