#include "SoundRecorder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "../canzovo/CanzovoExports.h"
#include "Exception.h"
#include "Files.h"
#include "HeadlessPlatform.h"
#include "WaveFile.h"

namespace platform {
namespace {

SoundRecorder* g_recorder = nullptr;

std::string Ints(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += (s.empty() ? "" : " ") + std::to_string(v);
    return s;
}

int Record(const char* entry, const std::string& args = "") {
    if (g_recorder) g_recorder->Call(entry, args);
    return 1;
}

std::string PathArg(const char* path) {
    return g_recorder ? g_recorder->TracePath(path) : "";
}

// The recorder's entry points, one for each of the library's.
int GetVersion() {
    return Record("CanzovoGetVersion"), 0x100;
}
int Create() {
    return Record("CanzovoCreate");
}
int Release() {
    return Record("CanzovoRelease");
}
int InitMidi() {
    return Record("CanzovoInitMidi");
}
int InitWave() {
    return Record("CanzovoInitWave");
}
int TermMidi() {
    return Record("CanzovoTermMidi");
}
int TermWave() {
    return Record("CanzovoTermWave");
}
int CheckValidMidi() {
    return Record("CanzovoCheckValidMidi"), 0;
}
int CheckValidWave() {
    return Record("CanzovoCheckValidWave"), 0;
}
int FadeInMusic(int ms) {
    return Record("CanzovoFadeInMusic", Ints({ms}));
}
int FadeOutMusic(int ms) {
    Record("CanzovoFadeOutMusic", Ints({ms}));
    if (g_recorder) g_recorder->FadeOutMusic(ms);
    return 1;
}
int SetMusicVolume(int v) {
    return Record("CanzovoSetMusicVolume", Ints({v}));
}
int SetMusicSpeed(int v) {
    Record("CanzovoSetMusicSpeed", Ints({v}));
    if (g_recorder) g_recorder->SetMusicSpeed(v);
    return 1;
}
int SetMusicPanpot(int v) {
    return Record("CanzovoSetMusicPanpot", Ints({v}));
}
int PlayMusic(const char* path) {
    Record("CanzovoPlayMusic", PathArg(path));
    return g_recorder ? g_recorder->PlayMusic(path) : 0;
}
int StopMusic() {
    Record("CanzovoStopMusic");
    if (g_recorder) g_recorder->StopMusic();
    return 1;
}
int GetMusicPlaying() {
    return g_recorder && g_recorder->MusicPlaying() ? 1 : 0;
}
int GetMusicLooping() {
    return g_recorder && g_recorder->MusicLooping() ? 1 : 0;
}
int PlaySound(const char* path) {
    return Record("CanzovoPlaySound", PathArg(path));
}
int PlaySoundEx(const char* path, int volume, int tempo, int balance) {
    return Record("CanzovoPlaySoundEx", PathArg(path) + " " + Ints({volume, tempo, balance}));
}
int StopSound() {
    return Record("CanzovoStopSound");
}
int CacheSound(const char* path) {
    return Record("CanzovoCacheSound", PathArg(path));
}
int ReserveSound(const char* path) {
    return Record("CanzovoReserveSound", PathArg(path));
}
int CancelSound(const char* path) {
    return Record("CanzovoCancelSound", PathArg(path));
}
int GetMidiTick() {
    return g_recorder ? g_recorder->MidiTick() : 0;
}

struct EntryPoint {
    const char* name;
    void* function;
};

// Each entry keeps the library's own signature, so the bridge calls either alike.
template <typename F, typename G> void* Checked(G* g) {
    static_assert(std::is_same_v<F, G>, "recorder entry differs from the library's");
    return reinterpret_cast<void*>(g);
}
#define ENTRY(name, fn)                                                                            \
    { #name, Checked < decltype(name)>(fn) }

const EntryPoint kEntries[] = {
    ENTRY(CanzovoGetVersion, GetVersion),
    ENTRY(CanzovoCreate, Create),
    ENTRY(CanzovoRelease, Release),
    ENTRY(CanzovoInitMidi, InitMidi),
    ENTRY(CanzovoInitWave, InitWave),
    ENTRY(CanzovoTermMidi, TermMidi),
    ENTRY(CanzovoTermWave, TermWave),
    ENTRY(CanzovoCheckValidMidi, CheckValidMidi),
    ENTRY(CanzovoCheckValidWave, CheckValidWave),
    ENTRY(CanzovoFadeInMusic, FadeInMusic),
    ENTRY(CanzovoFadeOutMusic, FadeOutMusic),
    ENTRY(CanzovoSetMusicVolume, SetMusicVolume),
    ENTRY(CanzovoSetMusicSpeed, SetMusicSpeed),
    ENTRY(CanzovoSetMusicPanpot, SetMusicPanpot),
    ENTRY(CanzovoPlayMusic, PlayMusic),
    ENTRY(CanzovoStopMusic, StopMusic),
    ENTRY(CanzovoGetMusicPlaying, GetMusicPlaying),
    ENTRY(CanzovoGetMusicLooping, GetMusicLooping),
    ENTRY(CanzovoPlaySound, PlaySound),
    ENTRY(CanzovoPlaySoundEx, PlaySoundEx),
    ENTRY(CanzovoStopSound, StopSound),
    ENTRY(CanzovoCacheSound, CacheSound),
    ENTRY(CanzovoReserveSound, ReserveSound),
    ENTRY(CanzovoCancelSound, CancelSound),
    ENTRY(CanzovoGetMidiTick, GetMidiTick),
};

} // namespace

SoundRecorder::SoundRecorder(HeadlessPlatform& owner) : owner_(owner) {
    g_recorder = this;
}

SoundRecorder::~SoundRecorder() {
    if (g_recorder == this) g_recorder = nullptr;
}

void* SoundRecorder::Entry(const char* name) {
    for (const auto& e : kEntries)
        if (std::strcmp(e.name, name) == 0) return e.function;
    return nullptr;
}

void SoundRecorder::Call(const char* entry, const std::string& args) {
    owner_.Trace("sound " + std::to_string(owner_.Frame() + 1) + " " + entry +
                 (args.empty() ? "" : " " + args));
}

std::string SoundRecorder::TracePath(const char* path) const {
    std::string p = path ? path : "";
    const std::string folder = std::filesystem::path(ExecutablePath()).parent_path().string() + "/";
    if (folder.size() > 1 && p.rfind(folder, 0) == 0) p = p.substr(folder.size());
    return p;
}

int SoundRecorder::PlayMusic(const char* path) {
    musicOn_ = false;
    tune_.reset();
    std::ifstream in(path ? path : "", std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = std::move(read).str();
    try {
        if (MidiFile::LooksLike(bytes)) {
            tune_ = MidiFile::Read(bytes);
            unitsPerMicrosecond_ = tune_->UnitsPerMicrosecond();
            passLength_ = tune_->EndUnits();
        } else {
            const WaveFile wave = WaveFile::ReadHeader(bytes);
            if (wave.frames == 0) return 0;
            unitsPerMicrosecond_ = wave.sampleRate;
            passLength_ = static_cast<int64_t>(wave.frames) * 1000000;
        }
    } catch (const Exception&) {
        return 0; // refused, as the library refuses it: no music plays
    }
    musicOn_ = true;
    position_ = 0;
    lastUpdate_ = owner_.Milliseconds();
    musicEnd_ = UINT64_MAX;
    return 1;
}

void SoundRecorder::Advance() {
    const uint64_t now = owner_.Milliseconds();
    if (musicOn_ && now >= musicEnd_) musicOn_ = false;
    if (musicOn_) {
        // Each millisecond moves the file on by 10 x speed microseconds.
        const int64_t elapsed = static_cast<int64_t>(std::min(now, musicEnd_) - lastUpdate_);
        position_ += elapsed * 10 * speed_ * unitsPerMicrosecond_;
    }
    lastUpdate_ = now;
}

void SoundRecorder::StopMusic() {
    musicOn_ = false;
}

void SoundRecorder::FadeOutMusic(int milliseconds) {
    Advance();
    if (musicOn_)
        musicEnd_ = owner_.Milliseconds() + static_cast<uint64_t>(std::max(0, milliseconds));
}

void SoundRecorder::SetMusicSpeed(int percent) {
    Advance();
    speed_ = std::clamp<int>(percent, CanzovoMinSpeed, CanzovoMaxSpeed);
}

bool SoundRecorder::MusicPlaying() {
    Advance();
    return musicOn_;
}

bool SoundRecorder::MusicLooping() {
    return MusicPlaying() && position_ >= passLength_;
}

int SoundRecorder::MidiTick() {
    if (!MusicPlaying() || !tune_) return 0;
    return static_cast<int>(tune_->TickAt(position_ % passLength_));
}

} // namespace platform
