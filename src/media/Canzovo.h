#pragma once

#include <string>

// The bridge to the sound library, loaded at run time. Each call goes to the
// library's entry point of the same name; an entry the library lacks does
// nothing and gives 0.

// Loads the library once: by its plain name when Dir is empty (the system's
// library search, which includes the player's own folder), else from Dir.
void LoadCanzovo(const std::string& dir);
bool CanzovoLoaded();
void UnloadCanzovo();

int CanzovoGetVersion();
int CanzovoCreate();
int CanzovoRelease();
int CanzovoInitMidi();
int CanzovoInitWave();
int CanzovoTermMidi();
int CanzovoTermWave();
int CanzovoCheckValidMidi();
int CanzovoCheckValidWave();
int CanzovoFadeInMusic(int milliseconds);
int CanzovoFadeOutMusic(int milliseconds);
int CanzovoSetMusicVolume(int volume);
int CanzovoSetMusicSpeed(int tempo);
int CanzovoSetMusicPanpot(int balance);
int CanzovoPlayMusic(const std::string& path);
int CanzovoStopMusic();
int CanzovoGetMusicPlaying();
int CanzovoGetMusicLooping();
int CanzovoPlaySound(const std::string& path);
int CanzovoPlaySoundEx(const std::string& path, int volume, int tempo, int balance);
int CanzovoStopSound();
int CanzovoCacheSound(const std::string& path);
int CanzovoReserveSound(const std::string& path);
int CanzovoCancelSound(const std::string& path);
int CanzovoGetMidiTick();
