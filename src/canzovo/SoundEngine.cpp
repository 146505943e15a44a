/*
 * Turns the library's calls into mixer commands and answers questions about the music from what
 * the mixer last reported. Files are read and decoded on the calling thread, under mutex_, and
 * reach the mixer as finished payloads. Each accepted play gets a new generation_, and a status
 * counts as news of the current music only when its generation matches. PlayMusic leaves a batch
 * open for the settings that follow it; fade-in, volume and speed keep it open, while balance or
 * another playback call closes it.
 */
#include "SoundEngine.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AudioOutput.h"
#include "CanzovoEntries.h"
#include "Exception.h"
#include "MidiFile.h"
#include "Synthesizer.h"
#include "WaveFile.h"

namespace canzovo {
namespace {

// The whole of a regular file; raises Exception when it cannot be read.
std::string ReadFile(const std::string& path) {
    std::error_code error;
    // With an error_code a failed lookup reads as false and does not throw a filesystem error, so
    // callers see only Exception.
    if (!std::filesystem::is_regular_file(path, error)) throw Exception("No such file " + path);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Catches a file that could not be opened; an empty file passes and gives an empty string.
    if (!in) throw Exception("Cannot read " + path);
    return std::move(bytes).str();
}

int Percent(int value) {
    return std::clamp(value, 0, 100);
}
int Speed(int percent) {
    return std::clamp<int>(percent, CanzovoMinSpeed, CanzovoMaxSpeed);
}

} // namespace

std::unique_ptr<SoundEngine> SoundEngine::Open() {
    std::unique_ptr<AudioOutput> output = AudioOutput::Open();
    const int rate = output->Rate();
    std::unique_ptr<SoundEngine> engine(new SoundEngine(std::move(output), rate));
    // Started last, because the mixer may be called from here on.
    engine->output_->Start(*engine->mixer_);
    return engine;
}

// With no output, the mixer moves on only when Render is called.
std::unique_ptr<SoundEngine> SoundEngine::Offline(int rate) {
    return std::unique_ptr<SoundEngine>(new SoundEngine(nullptr, rate));
}

SoundEngine::SoundEngine(std::unique_ptr<AudioOutput> output, int rate)
    : output_(std::move(output)), mixer_(std::make_unique<Mixer>(rate)) {}

SoundEngine::~SoundEngine() {
    output_.reset(); // no callback runs past this line
    // The synthesiser outlives the mixer, which holds a bare pointer to it.
    mixer_.reset();
    synth_.reset();
}

bool SoundEngine::Silent() const {
    return output_ && output_->Silent();
}

void SoundEngine::Post(const Command& command) {
    if (!mixer_->Post(command)) {
        // Callers have already released the payload, and a refused command leaves it here. For
        // commands without one this deletes null, which does nothing.
        delete command.payload;
        throw Exception("The sound queue is full");
    }
}

// Runs before each new payload is made, which bounds the return queue: at most 256 queued, 32 in
// voices and 2 musics are then outstanding, well under its 512 places.
void SoundEngine::FreeRetired() {
    while (Payload* p = mixer_->TakeRetired())
        delete p;
}

void SoundEngine::EndMusicBatch() {
    mixer_->SetMusicBatchOpen(false);
}

void SoundEngine::InitMidi() {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    // Without a device nothing is heard, so the synthesiser is not even loaded.
    if (!synth_ && !Silent()) {
        synth_ = Synthesizer::Create(Rate());
        if (synth_) {
            Command c;
            c.kind = Command::AttachSynth;
            c.synth = synth_.get();
            Post(c);
        }
    }
    // Set even when no synthesiser was made: MIDI music then plays silently but still counts
    // ticks.
    midiReady_ = true;
}

void SoundEngine::TermMidi() {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    if (musicIsMidi_) {
        Post({Command::StopMusic});
        musicOn_ = false;
    }
    // The synthesiser is kept, since the mixer still points to it; a later InitMidi finds it in
    // place.
    midiReady_ = false;
}

void SoundEngine::InitWave() {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    waveReady_ = true;
}

void SoundEngine::TermWave() {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    Post({Command::StopWaves});
    if (musicIsWave_) musicOn_ = false;
    // Voices still sounding hold their own share of the decoded sound, so dropping these entries
    // does not pull it from under them.
    reserved_.clear();
    waveReady_ = false;
}

bool SoundEngine::MidiReady() {
    std::lock_guard lock(mutex_);
    return midiReady_;
}

bool SoundEngine::WaveReady() {
    std::lock_guard lock(mutex_);
    return waveReady_;
}

bool SoundEngine::PlayMusic(const std::string& path) {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    FreeRetired();
    auto payload = std::make_unique<Payload>();
    try {
        const std::string bytes = ReadFile(path);
        if (soundfiles::MidiFile::LooksLike(bytes) && midiReady_)
            payload->song = MidiSong::Prepare(bytes, Rate());
        else if (soundfiles::WaveFile::LooksLike(bytes) && waveReady_)
            payload->pcm = DecodeWave(bytes, Rate());
        else
            throw Exception("Not a music file " + path);
    } catch (const Exception&) {
        // The game asked for other music: what played before does not go on.
        Post({Command::StopMusic});
        musicOn_ = false;
        throw;
    }
    musicOn_ = true;
    musicIsMidi_ = payload->song != nullptr;
    musicIsWave_ = payload->pcm != nullptr;
    Command c;
    c.kind = Command::PlayMusic;
    // Until the mixer starts this music its status carries an older number, so an old loop or end
    // is not taken for this one's.
    c.a = static_cast<int>(++generation_);
    c.payload = payload.release();
    // Opened before posting; otherwise the audio thread could take the play before its settings
    // arrive.
    mixer_->SetMusicBatchOpen(true);
    Post(c);
    return true;
}

void SoundEngine::StopMusic() {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    Post({Command::StopMusic});
    musicOn_ = false;
}

void SoundEngine::FadeInMusic(int milliseconds) {
    std::lock_guard lock(mutex_);
    // The batch stays open, so a fade-in right after a play can apply before the first sample.
    Post({Command::FadeInMusic, milliseconds});
}

void SoundEngine::FadeOutMusic(int milliseconds) {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    Post({Command::FadeOutMusic, milliseconds});
    // A longer fade leaves musicOn_ set, and MusicPlaying turns false once the mixer reports the
    // end.
    if (milliseconds <= 0) musicOn_ = false; // stops at once
}

void SoundEngine::SetMusicVolume(int volume) {
    std::lock_guard lock(mutex_);
    Post({Command::MusicVolume, Percent(volume)});
}

void SoundEngine::SetMusicSpeed(int percent) {
    std::lock_guard lock(mutex_);
    Post({Command::MusicSpeed, Speed(percent)});
}

void SoundEngine::SetMusicBalance(int balance) {
    std::lock_guard lock(mutex_);
    // The balance is the last of the settings that follow a play.
    Post({Command::MusicBalance, Percent(balance)});
    EndMusicBatch();
}

bool SoundEngine::MusicPlaying() {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    const MusicStatus s = mixer_->Status();
    // A play the mixer has not reached yet already counts as playing, because the generations
    // differ.
    return musicOn_ && !(s.generation == generation_ && s.ended);
}

bool SoundEngine::MusicLooped() {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    const MusicStatus s = mixer_->Status();
    return musicOn_ && s.generation == generation_ && s.looped && !s.ended;
}

int SoundEngine::MidiTick() {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    const MusicStatus s = mixer_->Status();
    const bool current = musicOn_ && musicIsMidi_ && s.generation == generation_ && !s.ended;
    return current ? static_cast<int>(s.tick) : 0;
}

std::shared_ptr<const Pcm> SoundEngine::LoadSound(const std::string& path) {
    // A reserved sound is shared, not decoded again; others are read from disk on each play.
    if (const auto it = reserved_.find(path); it != reserved_.end()) return it->second.pcm;
    return DecodeWave(ReadFile(path), Rate());
}

bool SoundEngine::PlaySound(const std::string& path, int volume, int percent, int balance) {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    FreeRetired();
    if (!waveReady_) return false;
    auto payload = std::make_unique<Payload>();
    payload->pcm = LoadSound(path);
    Command c{Command::PlaySound, Percent(volume), Speed(percent), Percent(balance)};
    c.payload = payload.release();
    Post(c);
    return true;
}

void SoundEngine::StopSounds() {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    Post({Command::StopSounds});
}

bool SoundEngine::ReserveSound(const std::string& path) {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    if (!waveReady_) return false;
    Reserved& r = reserved_[path];
    if (!r.pcm) {
        try {
            r.pcm = DecodeWave(ReadFile(path), Rate());
        } catch (const Exception&) {
            // The lookup above has already made an entry. Left behind without sound, it would be
            // found by LoadSound and played as a null pointer.
            reserved_.erase(path);
            throw;
        }
    }
    ++r.count;
    return true;
}

bool SoundEngine::CancelSound(const std::string& path) {
    std::lock_guard lock(mutex_);
    EndMusicBatch();
    const auto it = reserved_.find(path);
    if (it == reserved_.end()) return false;
    // Reservations are counted: after two for the same path, the first cancel leaves the sound
    // cached and the second drops it.
    if (--it->second.count == 0) reserved_.erase(it);
    return true;
}

void SoundEngine::Render(float* out, int frames) {
    // With an output present its thread already calls Process, and two threads must not drive the
    // mixer at once.
    if (output_) throw Exception("Only an offline engine renders on request");
    mixer_->Process(out, frames);
    std::lock_guard lock(mutex_);
    FreeRetired();
}

} // namespace canzovo
