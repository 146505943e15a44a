#include "Canzovo.h"

#include "Platform.h"
#include "RuntimeData.h"

namespace {

constexpr const char* kLibraryName = "libcanzovo.so";

using NoArgs = int (*)();
using IntArg = int (*)(int);
using PathArg = int (*)(const char*);
using SoundExArgs = int (*)(const char*, int, int, int);

// The entry points in the library's table order.
enum Entry {
    eGetVersion, eCreate, eRelease, eInitMidi, eInitWave, eTermMidi, eTermWave,
    eCheckValidMidi, eCheckValidWave, eFadeInMusic, eFadeOutMusic, eSetMusicVolume,
    eSetMusicSpeed, eSetMusicPanpot, ePlayMusic, eStopMusic, eGetMusicPlaying,
    eGetMusicLooping, ePlaySound, ePlaySoundEx, eStopSound, eCacheSound, eReserveSound,
    eCancelSound, eGetMidiTick, eEntryCount
};

const char* const kEntryNames[eEntryCount] = {
    "CanzovoGetVersion",     "CanzovoCreate",          "CanzovoRelease",
    "CanzovoInitMidi",       "CanzovoInitWave",        "CanzovoTermMidi",
    "CanzovoTermWave",       "CanzovoCheckValidMidi",  "CanzovoCheckValidWave",
    "CanzovoFadeInMusic",    "CanzovoFadeOutMusic",    "CanzovoSetMusicVolume",
    "CanzovoSetMusicSpeed",  "CanzovoSetMusicPanpot",  "CanzovoPlayMusic",
    "CanzovoStopMusic",      "CanzovoGetMusicPlaying", "CanzovoGetMusicLooping",
    "CanzovoPlaySound",      "CanzovoPlaySoundEx",     "CanzovoStopSound",
    "CanzovoCacheSound",     "CanzovoReserveSound",    "CanzovoCancelSound",
    "CanzovoGetMidiTick",
};

void* g_library = nullptr;
void* g_entries[eEntryCount] = {};

template <typename F, typename... Args> int Call(Entry e, Args... args) {
    auto f = reinterpret_cast<F>(g_entries[e]);
    return f ? f(args...) : 0;
}

int CallNoArgs(Entry e) { return Call<NoArgs>(e); }
int CallInt(Entry e, int v) { return Call<IntArg>(e, v); }
// A name that no search found reaches the library as an empty path, which it
// refuses: it must not open anything outside the game and package folders.
std::string GamePath(const std::string& path) { return IsGameFile(path) ? path : ""; }

int CallPath(Entry e, const std::string& path) { return Call<PathArg>(e, GamePath(path).c_str()); }

} // namespace

void LoadCanzovo(const std::string& dir) {
    if (g_library) return;
    std::string path = kLibraryName;
    if (!dir.empty()) path = (dir.back() == '/' ? dir : dir + "/") + kLibraryName;
    platform::Platform& p = platform::Get();
    g_library = p.LoadLibrary(path);
    if (!g_library) return;
    for (int i = 0; i < eEntryCount; ++i) g_entries[i] = p.GetProcAddress(g_library, kEntryNames[i]);
}

bool CanzovoLoaded() { return g_library != nullptr; }

void UnloadCanzovo() {
    if (!g_library) return;
    for (auto& e : g_entries) e = nullptr;
    platform::Get().FreeLibrary(g_library);
    g_library = nullptr;
}

int CanzovoGetVersion() { return CallNoArgs(eGetVersion); }
int CanzovoCreate() { return CallNoArgs(eCreate); }
int CanzovoRelease() { return CallNoArgs(eRelease); }
int CanzovoInitMidi() { return CallNoArgs(eInitMidi); }
int CanzovoInitWave() { return CallNoArgs(eInitWave); }
int CanzovoTermMidi() { return CallNoArgs(eTermMidi); }
int CanzovoTermWave() { return CallNoArgs(eTermWave); }
int CanzovoCheckValidMidi() { return CallNoArgs(eCheckValidMidi); }
int CanzovoCheckValidWave() { return CallNoArgs(eCheckValidWave); }
int CanzovoFadeInMusic(int milliseconds) { return CallInt(eFadeInMusic, milliseconds); }
int CanzovoFadeOutMusic(int milliseconds) { return CallInt(eFadeOutMusic, milliseconds); }
int CanzovoSetMusicVolume(int volume) { return CallInt(eSetMusicVolume, volume); }
int CanzovoSetMusicSpeed(int tempo) { return CallInt(eSetMusicSpeed, tempo); }
int CanzovoSetMusicPanpot(int balance) { return CallInt(eSetMusicPanpot, balance); }
int CanzovoPlayMusic(const std::string& path) { return CallPath(ePlayMusic, path); }
int CanzovoStopMusic() { return CallNoArgs(eStopMusic); }
int CanzovoGetMusicPlaying() { return CallNoArgs(eGetMusicPlaying); }
int CanzovoGetMusicLooping() { return CallNoArgs(eGetMusicLooping); }
int CanzovoPlaySound(const std::string& path) { return CallPath(ePlaySound, path); }
int CanzovoPlaySoundEx(const std::string& path, int volume, int tempo, int balance) {
    return Call<SoundExArgs>(ePlaySoundEx, GamePath(path).c_str(), volume, tempo, balance);
}
int CanzovoStopSound() { return CallNoArgs(eStopSound); }
int CanzovoCacheSound(const std::string& path) { return CallPath(eCacheSound, path); }
int CanzovoReserveSound(const std::string& path) { return CallPath(eReserveSound, path); }
int CanzovoCancelSound(const std::string& path) { return CallPath(eCancelSound, path); }
int CanzovoGetMidiTick() { return CallNoArgs(eGetMidiTick); }
