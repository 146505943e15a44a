#pragma once

// The 25 entry points of the sound library, with C linkage. The player looks
// them up by name at run time; every argument is 32 bits wide and every path a
// zero-terminated full path.
#ifdef __cplusplus
extern "C" {
#endif

#define CANZOVO_EXPORT __attribute__((visibility("default")))

// The range a music or sound speed (percent) is held to; the headless recorder
// keeps to it too.
enum { CanzovoMinSpeed = 10, CanzovoMaxSpeed = 1000 };

CANZOVO_EXPORT int CanzovoGetVersion(void);
CANZOVO_EXPORT int CanzovoCreate(void);
CANZOVO_EXPORT int CanzovoRelease(void);
CANZOVO_EXPORT int CanzovoInitMidi(void);
CANZOVO_EXPORT int CanzovoInitWave(void);
CANZOVO_EXPORT int CanzovoTermMidi(void);
CANZOVO_EXPORT int CanzovoTermWave(void);
CANZOVO_EXPORT int CanzovoCheckValidMidi(void);
CANZOVO_EXPORT int CanzovoCheckValidWave(void);
CANZOVO_EXPORT int CanzovoFadeInMusic(int milliseconds);
CANZOVO_EXPORT int CanzovoFadeOutMusic(int milliseconds);
CANZOVO_EXPORT int CanzovoSetMusicVolume(int volume);
CANZOVO_EXPORT int CanzovoSetMusicSpeed(int tempo);
CANZOVO_EXPORT int CanzovoSetMusicPanpot(int balance);
CANZOVO_EXPORT int CanzovoPlayMusic(const char* path);
CANZOVO_EXPORT int CanzovoStopMusic(void);
CANZOVO_EXPORT int CanzovoGetMusicPlaying(void);
CANZOVO_EXPORT int CanzovoGetMusicLooping(void);
CANZOVO_EXPORT int CanzovoPlaySound(const char* path);
CANZOVO_EXPORT int CanzovoPlaySoundEx(const char* path, int volume, int tempo, int balance);
CANZOVO_EXPORT int CanzovoStopSound(void);
CANZOVO_EXPORT int CanzovoCacheSound(const char* path);
CANZOVO_EXPORT int CanzovoReserveSound(const char* path);
CANZOVO_EXPORT int CanzovoCancelSound(const char* path);
CANZOVO_EXPORT int CanzovoGetMidiTick(void);

#ifdef __cplusplus
}
#endif
