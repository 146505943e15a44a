#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "MidiFile.h"

namespace platform {

class HeadlessPlatform;

// Stands in for the sound library in headless runs: every call becomes a
// "sound" line of the trace, and what the game reads back (music playing, the
// has-looped flag, the MIDI tick) follows the virtual clock as the library's
// would: the music's file is read for its length (and a MIDI file for its
// tempo map), it repeats at its end at the speed set, a fade-out stops it, and
// the tick counts within the current pass.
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
    void SetMusicSpeed(int percent);
    bool MusicPlaying();
    bool MusicLooping();
    int MidiTick();

    // A path as the trace shows it: relative to the game folder when inside it.
    std::string TracePath(const char* path) const;

private:
    // Moves the music's position on to the virtual clock's time.
    void Advance();

    HeadlessPlatform& owner_;
    bool musicOn_ = false;
    uint64_t musicEnd_ = UINT64_MAX; // when a fade-out silences it
    uint64_t lastUpdate_ = 0;        // the clock's time of `position_`
    int speed_ = 100; // percent; kept from one music to the next, as the library does
    // The position since the start of play and the length of one pass, in units
    // of 1/unitsPerMicrosecond_ microseconds of the file's own time.
    int64_t position_ = 0;
    int64_t passLength_ = 1;
    int64_t unitsPerMicrosecond_ = 1;
    std::optional<soundfiles::MidiFile> tune_; // the MIDI music, for its ticks
};

} // namespace platform
