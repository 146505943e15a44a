#pragma once

// The sound library's entry points, listed once. The library declares its
// exports from this list, the player's bridge looks each one up by name and
// calls it through a pointer of its type, and the headless recorder stands in
// for each one. Every entry returns an int, every argument is 32 bits wide and
// a path is a zero-terminated full path.
//
// CANZOVO_ENTRIES(X, Path) expands X(Name, Parameters, Arguments) for every
// entry in the library's table order: the entry's name without its "Canzovo"
// prefix, its parameter list with Path as the type of a path, and the names of
// its parameters as a call passes them on.
#define CANZOVO_ENTRIES(X, Path)                                                                   \
    X(GetVersion, (void), ())                                                                      \
    X(Create, (void), ())                                                                          \
    X(Release, (void), ())                                                                         \
    X(InitMidi, (void), ())                                                                        \
    X(InitWave, (void), ())                                                                        \
    X(TermMidi, (void), ())                                                                        \
    X(TermWave, (void), ())                                                                        \
    X(CheckValidMidi, (void), ())                                                                  \
    X(CheckValidWave, (void), ())                                                                  \
    X(FadeInMusic, (int milliseconds), (milliseconds))                                             \
    X(FadeOutMusic, (int milliseconds), (milliseconds))                                            \
    X(SetMusicVolume, (int volume), (volume))                                                      \
    X(SetMusicSpeed, (int tempo), (tempo))                                                         \
    X(SetMusicPanpot, (int balance), (balance))                                                    \
    X(PlayMusic, (Path path), (path))                                                              \
    X(StopMusic, (void), ())                                                                       \
    X(GetMusicPlaying, (void), ())                                                                 \
    X(GetMusicLooping, (void), ())                                                                 \
    X(PlaySound, (Path path), (path))                                                              \
    X(PlaySoundEx, (Path path, int volume, int tempo, int balance),                                \
      (path, volume, tempo, balance))                                                              \
    X(StopSound, (void), ())                                                                       \
    X(CacheSound, (Path path), (path))                                                             \
    X(ReserveSound, (Path path), (path))                                                           \
    X(CancelSound, (Path path), (path))                                                            \
    X(GetMidiTick, (void), ())

#define CANZOVO_ENTRY_ENUMERATOR(name, parameters, arguments) name,
// The entries by their place in the table.
enum class CanzovoEntry { CANZOVO_ENTRIES(CANZOVO_ENTRY_ENUMERATOR, ) };
#undef CANZOVO_ENTRY_ENUMERATOR

#define CANZOVO_ENTRY_NAME(name, parameters, arguments) "Canzovo" #name,
// The name each entry is exported under, by its place in the table.
inline constexpr const char* kCanzovoEntryNames[] = {CANZOVO_ENTRIES(CANZOVO_ENTRY_NAME, )};
#undef CANZOVO_ENTRY_NAME

inline constexpr const char* CanzovoEntryName(CanzovoEntry entry) {
    return kCanzovoEntryNames[static_cast<int>(entry)];
}

// What CanzovoGetVersion answers.
inline constexpr int CanzovoVersion = 0x100;
// The range a music or sound speed (percent) is held to; the headless recorder
// keeps to it too.
inline constexpr int CanzovoMinSpeed = 10;
inline constexpr int CanzovoMaxSpeed = 1000;
