// The sound library: its entry points over one SoundEngine.
//
// Music is a MIDI file (played by FluidSynth with a General MIDI SoundFont) or
// a WAVE file, recognised by its content; it always repeats from its start.
// Sound effects are WAVE files, several at once. Without an audio device
// everything runs the same on a clock of the library's own, silently.
//
// What the game reads back:
// - CanzovoGetMusicPlaying: non-zero from a successful CanzovoPlayMusic until
//   CanzovoStopMusic, a fade-out's end, or a play call that is refused.
// - CanzovoGetMusicLooping ("has looped once"): non-zero once the current music
//   has reached the end of its file at least once and so started its second
//   pass; cleared by the next play call, and zero whenever no music plays.
// - CanzovoGetMidiTick: the position of the current MIDI music in ticks of the
//   file's own division, counted from the start of the current pass (it starts
//   again at 0 when the tune repeats), so a script that waits for a tick of the
//   tune meets it on every pass. The speed setting changes how fast it runs,
//   not what a tick is. Zero for wave music and when no music plays.
//
// Every call returns 1 on success and 0 when it was refused (a file that cannot
// be read or decoded, a call before CanzovoCreate or after CanzovoRelease). No
// exception leaves the library.
#include <memory>

#include "CanzovoExports.h"
#include "SoundEngine.h"

namespace {

std::unique_ptr<canzovo::SoundEngine> g_engine;

// Runs a call on the engine; 0 when there is none or the call fails.
template <typename F> int Call(F&& f) {
    if (!g_engine) return 0;
    try {
        return f(*g_engine);
    } catch (...) {
        return 0;
    }
}

} // namespace

extern "C" {

int CanzovoGetVersion(void) {
    return CanzovoVersion;
}

int CanzovoCreate(void) {
    if (g_engine) return 1;
    try {
        g_engine = canzovo::SoundEngine::Open();
        return 1;
    } catch (...) {
        return 0;
    }
}

int CanzovoRelease(void) {
    g_engine.reset();
    return 1;
}

int CanzovoInitMidi(void) {
    return Call([](auto& e) { return e.InitMidi(), 1; });
}
int CanzovoInitWave(void) {
    return Call([](auto& e) { return e.InitWave(), 1; });
}
int CanzovoTermMidi(void) {
    return Call([](auto& e) { return e.TermMidi(), 1; });
}
int CanzovoTermWave(void) {
    return Call([](auto& e) { return e.TermWave(), 1; });
}
int CanzovoCheckValidMidi(void) {
    return Call([](auto& e) { return e.MidiReady() ? 1 : 0; });
}
int CanzovoCheckValidWave(void) {
    return Call([](auto& e) { return e.WaveReady() ? 1 : 0; });
}
int CanzovoFadeInMusic(int milliseconds) {
    return Call([=](auto& e) { return e.FadeInMusic(milliseconds), 1; });
}
int CanzovoFadeOutMusic(int milliseconds) {
    return Call([=](auto& e) { return e.FadeOutMusic(milliseconds), 1; });
}
int CanzovoSetMusicVolume(int volume) {
    return Call([=](auto& e) { return e.SetMusicVolume(volume), 1; });
}
int CanzovoSetMusicSpeed(int tempo) {
    return Call([=](auto& e) { return e.SetMusicSpeed(tempo), 1; });
}
int CanzovoSetMusicPanpot(int balance) {
    return Call([=](auto& e) { return e.SetMusicBalance(balance), 1; });
}
int CanzovoPlayMusic(const char* path) {
    return Call([=](auto& e) { return path && e.PlayMusic(path) ? 1 : 0; });
}
int CanzovoStopMusic(void) {
    return Call([](auto& e) { return e.StopMusic(), 1; });
}
int CanzovoGetMusicPlaying(void) {
    return Call([](auto& e) { return e.MusicPlaying() ? 1 : 0; });
}
int CanzovoGetMusicLooping(void) {
    return Call([](auto& e) { return e.MusicLooped() ? 1 : 0; });
}
int CanzovoPlaySound(const char* path) {
    return Call([=](auto& e) { return path && e.PlaySound(path, 100, 100, 50) ? 1 : 0; });
}
int CanzovoPlaySoundEx(const char* path, int volume, int tempo, int balance) {
    return Call([=](auto& e) { return path && e.PlaySound(path, volume, tempo, balance) ? 1 : 0; });
}
int CanzovoStopSound(void) {
    return Call([](auto& e) { return e.StopSounds(), 1; });
}
// Caching keeps a sound decoded just as a reservation does.
int CanzovoCacheSound(const char* path) {
    return Call([=](auto& e) { return path && e.ReserveSound(path) ? 1 : 0; });
}
int CanzovoReserveSound(const char* path) {
    return Call([=](auto& e) { return path && e.ReserveSound(path) ? 1 : 0; });
}
int CanzovoCancelSound(const char* path) {
    return Call([=](auto& e) { return path && e.CancelSound(path) ? 1 : 0; });
}
int CanzovoGetMidiTick(void) {
    return Call([](auto& e) { return e.MidiTick(); });
}
}
