/*
 * Answers calls meant for the sound library without making a sound. Entry looks up a name and
 * hands out one of the functions generated here; each runs Recorded, which writes a trace line
 * unless the entry is a polled query, then answers with a constant or from the recorder in
 * g_recorder. Music is only arithmetic: PlayMusic sets the length of a pass, and Advance catches
 * the position up with the platform's clock when the music is asked about, faded or given a new
 * speed.
 */
#include "SoundRecorder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "CanzovoEntries.h"
#include "Files.h"
#include "FormatError.h"
#include "HeadlessPlatform.h"
#include "WaveFile.h"

namespace platform {
namespace {

SoundRecorder* g_recorder = nullptr;

// The game polls what it reads back every frame; those calls stay out of the trace.
constexpr bool Traced(CanzovoEntry entry) {
    return entry != CanzovoEntry::GetMusicPlaying && entry != CanzovoEntry::GetMusicLooping &&
           entry != CanzovoEntry::GetMidiTick;
}

std::string TraceArgument(int value) {
    return std::to_string(value);
}
// Uses g_recorder unchecked, so it may run only where Recorded has already found a recorder.
std::string TraceArgument(const char* path) {
    return g_recorder->TracePath(path);
}

// The recorder's stand-in for one entry: the call's trace line, then what the
// library would answer.
template <CanzovoEntry E, typename... Args> int Recorded(Args... args) {
    using enum CanzovoEntry;
    // With no recorder alive nothing is traced or changed, yet the entries still answer: PlayMusic
    // and the three music queries give 0.
    SoundRecorder* const r = g_recorder;
    if constexpr (Traced(E)) {
        if (r) {
            std::string text;
            bool first = true;
            ((text += (first ? "" : " ") + TraceArgument(args), first = false), ...);
            r->Call(CanzovoEntryName(E), text);
        }
    }
    if constexpr (E == GetVersion) {
        return CanzovoVersion;
    } else if constexpr (E == CheckValidMidi || E == CheckValidWave) {
        return 0;
    } else if constexpr (E == PlayMusic) {
        return r ? r->PlayMusic(args...) : 0;
    } else if constexpr (E == GetMusicPlaying) {
        return r && r->MusicPlaying() ? 1 : 0;
    } else if constexpr (E == GetMusicLooping) {
        return r && r->MusicLooping() ? 1 : 0;
    } else if constexpr (E == GetMidiTick) {
        return r ? r->MidiTick() : 0;
    } else {
        if (r) {
            if constexpr (E == FadeOutMusic) r->FadeOutMusic(args...);
            if constexpr (E == SetMusicSpeed) r->SetMusicSpeed(args...);
            if constexpr (E == StopMusic) r->StopMusic();
        }
        return 1;
    }
}

// Each entry with the library's own signature, so the bridge calls either alike.
#define RECORDER_ENTRY(name, parameters, arguments)                                                \
    int name parameters {                                                                          \
        return Recorded<CanzovoEntry::name> arguments;                                             \
    }
// The arguments come with their own parentheses, which turns the macro's return into a call.
// kEntries is filled from the same list, and Entry relies on kCanzovoEntryNames having that order
// too.
CANZOVO_ENTRIES(RECORDER_ENTRY, const char*)
#undef RECORDER_ENTRY

#define RECORDER_FUNCTION(name, parameters, arguments) reinterpret_cast<void*>(&name),
// The recorder's entries by their place in the library's table.
void* const kEntries[] = {CANZOVO_ENTRIES(RECORDER_FUNCTION, )};
#undef RECORDER_FUNCTION

} // namespace

SoundRecorder::SoundRecorder(HeadlessPlatform& owner) : owner_(owner) {
    g_recorder = this;
}

SoundRecorder::~SoundRecorder() {
    // A recorder made later may have taken the pointer over, and must keep it.
    if (g_recorder == this) g_recorder = nullptr;
}

void* SoundRecorder::Entry(const char* name) {
    for (size_t i = 0; i < std::size(kCanzovoEntryNames); ++i)
        if (std::strcmp(kCanzovoEntryNames[i], name) == 0) return kEntries[i];
    return nullptr;
}

void SoundRecorder::Call(const char* entry, const std::string& args) {
    owner_.Trace("sound " + std::to_string(owner_.Frame() + 1) + " " + entry +
                 (args.empty() ? "" : " " + args));
}

std::string SoundRecorder::TracePath(const char* path) const {
    std::string p = path ? path : "";
    const std::string folder = std::filesystem::path(ExecutablePath()).parent_path().string() + "/";
    // A program folder of /g/ turns /g/s/a.wav into s/a.wav. Without a parent folder the prefix is
    // a bare slash, which the size test keeps from being cut off absolute paths.
    if (folder.size() > 1 && p.rfind(folder, 0) == 0) p = p.substr(folder.size());
    return p;
}

int SoundRecorder::PlayMusic(const char* path) {
    // Cleared first, so a refused file leaves no music on and no old tune for MidiTick.
    musicOn_ = false;
    tune_.reset();
    std::ifstream in(path ? path : "", std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = std::move(read).str();
    try {
        if (soundfiles::MidiFile::LooksLike(bytes)) {
            tune_ = soundfiles::MidiFile::Read(bytes);
            unitsPerMicrosecond_ = tune_->UnitsPerMicrosecond();
            passLength_ = tune_->EndUnits();
        } else {
            const soundfiles::WaveFile wave = soundfiles::WaveFile::ReadHeader(bytes);
            if (wave.frames == 0) return 0;
            // One frame is exactly 1000000 of these units, so the sums stay whole: at 22050 Hz,
            // 22050 frames make 22050000000 units, which Advance covers in 1000 ms at speed 100.
            unitsPerMicrosecond_ = wave.sampleRate;
            passLength_ = static_cast<int64_t>(wave.frames) * 1000000;
        }
    } catch (const soundfiles::FormatError&) {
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
    // A fade that has already run out must switch the music off first, or the new end would revive
    // it.
    Advance();
    if (musicOn_)
        musicEnd_ = owner_.Milliseconds() + static_cast<uint64_t>(std::max(0, milliseconds));
}

void SoundRecorder::SetMusicSpeed(int percent) {
    // Time up to now is counted at the old speed; changing speed_ first would apply the new one to
    // it as well.
    Advance();
    speed_ = std::clamp<int>(percent, CanzovoMinSpeed, CanzovoMaxSpeed);
}

bool SoundRecorder::MusicPlaying() {
    Advance();
    return musicOn_;
}

bool SoundRecorder::MusicLooping() {
    // position_ runs on past the end of a pass, so reaching one pass length means a repeat.
    // MusicPlaying comes first because it brings position_ up to date.
    return MusicPlaying() && position_ >= passLength_;
}

int SoundRecorder::MidiTick() {
    if (!MusicPlaying() || !tune_) return 0;
    return static_cast<int>(tune_->TickAt(position_ % passLength_));
}

} // namespace platform
