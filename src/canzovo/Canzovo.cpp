// First version of the sound library: every entry point answers and plays nothing.
#include "CanzovoExports.h"

extern "C" {

int CanzovoGetVersion(void) { return 0x100; }
int CanzovoCreate(void) { return 1; }
int CanzovoRelease(void) { return 1; }
int CanzovoInitMidi(void) { return 1; }
int CanzovoInitWave(void) { return 1; }
int CanzovoTermMidi(void) { return 1; }
int CanzovoTermWave(void) { return 1; }
int CanzovoCheckValidMidi(void) { return 0; }
int CanzovoCheckValidWave(void) { return 0; }
int CanzovoFadeInMusic(int) { return 1; }
int CanzovoFadeOutMusic(int) { return 1; }
int CanzovoSetMusicVolume(int) { return 1; }
int CanzovoSetMusicSpeed(int) { return 1; }
int CanzovoSetMusicPanpot(int) { return 1; }
int CanzovoPlayMusic(const char*) { return 0; }
int CanzovoStopMusic(void) { return 1; }
int CanzovoGetMusicPlaying(void) { return 0; }
int CanzovoGetMusicLooping(void) { return 0; }
int CanzovoPlaySound(const char*) { return 0; }
int CanzovoPlaySoundEx(const char*, int, int, int) { return 0; }
int CanzovoStopSound(void) { return 1; }
int CanzovoCacheSound(const char*) { return 0; }
int CanzovoReserveSound(const char*) { return 0; }
int CanzovoCancelSound(const char*) { return 0; }
int CanzovoGetMidiTick(void) { return 0; }
}
