/*
 * Mixes one music and up to 32 sound effects into stereo frames, driven by Process on the audio
 * thread. Process applies the waiting commands, mixes in chunks of at most 256 frames, and then
 * publishes one status word for the calling thread. A change of music is a handover: ending_ lets
 * current_ die away over a chunk, and MixChunk then moves pending_ into its place. Payloads come
 * in through commands_ and go back through retired_, so deleting them during play is left to the
 * calling thread.
 */
#include "Mixer.h"

#include <algorithm>
#include <cmath>

#include "Synthesizer.h"

namespace canzovo {
namespace {

constexpr uint64_t kOne = uint64_t{1} << 32; // one frame in 32.32 fixed point
constexpr float kSampleScale = 1.0f / 32768.0f;

// Gains of the two channels for a balance of 0 (left) .. 50 (centre) .. 100
// (right): the far side falls away, the near side keeps its level.
float LeftOf(int balance) {
    // A balance of 75 gives 25 / 50 = 0.5 here and a capped 1.0 in RightOf; at 50 both are 1.0.
    return std::min(1.0f, static_cast<float>(100 - balance) / 50.0f);
}
float RightOf(int balance) {
    return std::min(1.0f, static_cast<float>(balance) / 50.0f);
}

// A sample of one channel; outside the sound it wraps (music) or is silence.
float SampleAt(const Pcm& pcm, int64_t frame, int channel, bool wrap) {
    if (frame < 0 || frame >= pcm.frames) {
        if (!wrap) return 0;
        frame %= pcm.frames;
        // A C++ remainder keeps the sign: in a sound of 100 frames, frame -1 stays -1 and becomes
        // 99 here.
        if (frame < 0) frame += pcm.frames;
    }
    return pcm.samples[static_cast<size_t>(frame * pcm.channels + channel)] * kSampleScale;
}

// The sound between two frames by cubic (Catmull-Rom) interpolation; exactly
// the stored sample at whole positions, so normal speed plays the file as it is.
float Interpolate(const Pcm& pcm, uint64_t position, int channel, bool wrap) {
    const int64_t i = static_cast<int64_t>(position >> 32);
    const uint32_t fraction = static_cast<uint32_t>(position);
    const float p1 = SampleAt(pcm, i, channel, wrap);
    if (fraction == 0) return p1;
    const float t = static_cast<float>(fraction) / static_cast<float>(kOne);
    const float p0 = SampleAt(pcm, i - 1, channel, wrap);
    const float p2 = SampleAt(pcm, i + 1, channel, wrap);
    const float p3 = SampleAt(pcm, i + 2, channel, wrap);
    return p1 +
           0.5f * t *
               (p2 - p0 +
                t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
}

// Leaves the sound as it is up to 0.8 and bends louder peaks smoothly under
// 1.0, so several loud sounds at once do not crackle as hard clipping would.
float SoftClip(float x) {
    constexpr float kKnee = 0.8f;
    const float magnitude = std::fabs(x);
    if (magnitude <= kKnee) return x;
    // The curve leaves the knee with slope 1, so it joins the straight part without a corner; an
    // input of 1.0 gives about 0.95.
    const float bent = kKnee + (1.0f - kKnee) * std::tanh((magnitude - kKnee) / (1.0f - kKnee));
    return std::copysign(bent, x);
}

uint64_t StepOf(int percent) {
    // 150 percent gives 1.5 x 2^32, one and a half source frames for each output frame.
    return static_cast<uint64_t>(percent) * kOne / 100;
}

// Everything shares one 64-bit word, so a reader never pairs one music's flags with another's
// generation. The generation takes the upper 32 bits, looped bit 31 and ended bit 30; the tick is
// capped so that it cannot spill into the flags.
constexpr uint64_t PackStatus(const MusicStatus& s) {
    return uint64_t{s.generation} << 32 | uint64_t{s.looped} << 31 | uint64_t{s.ended} << 30 |
           std::min<uint32_t>(s.tick, (1u << 30) - 1);
}

} // namespace

Mixer::Mixer(int rate) : rate_(rate) {}

Mixer::~Mixer() {
    // A payload can be in an unread command, in the return queue, in a voice or in either music,
    // but in only one of them, so nothing is deleted twice.
    Command command;
    while (commands_.Pop(command))
        delete command.payload;
    while (Payload* p = TakeRetired())
        delete p;
    for (Voice& v : voices_)
        delete v.payload;
    delete current_.payload;
    delete pending_.payload;
}

bool Mixer::Post(const Command& command) {
    return commands_.Push(command);
}

Payload* Mixer::TakeRetired() {
    Payload* p = nullptr;
    return retired_.Pop(p) ? p : nullptr;
}

MusicStatus Mixer::Status() const {
    const uint64_t packed = status_.load(std::memory_order_acquire);
    MusicStatus s;
    s.generation = static_cast<uint32_t>(packed >> 32);
    s.looped = packed >> 31 & 1;
    s.ended = packed >> 30 & 1;
    s.tick = static_cast<uint32_t>(packed & ((1u << 30) - 1));
    return s;
}

void Mixer::Process(float* out, int frames) noexcept {
    TakeCommands(frames);
    for (int done = 0; done < frames; done += kChunk) {
        const int n = std::min(kChunk, frames - done);
        float* chunk = out ? out + 2 * done : nullptr;
        if (chunk) std::fill(chunk, chunk + 2 * n, 0.0f);
        MixChunk(chunk, n);
        if (chunk)
            for (int i = 0; i < 2 * n; ++i)
                chunk[i] = SoftClip(chunk[i]);
    }
    PublishStatus();
}

void Mixer::TakeCommands(int frames) {
    // A command is only looked at until it has been applied: a play that must wait stays at the
    // head and holds back those behind it, which keeps their order.
    while (const Command* c = commands_.Front()) {
        if (c->kind == Command::PlayMusic) {
            // The limit is 882 frames at a rate of 44100. With calls of 512 frames the count goes
            // 0, 512, 1024, so a play is held for two calls and passes on the third even if the
            // batch is still open.
            if (batchOpen_.load(std::memory_order_acquire) && batchWait_ < rate_ / 50) {
                batchWait_ += frames;
                return;
            }
            batchWait_ = 0;
        }
        Apply(*c);
        commands_.PopFront();
    }
}

void Mixer::Retire(Payload*& payload) {
    // The queue has room for every payload there can be; were it ever full,
    // a lost payload would only leak, never be freed here.
    if (payload) retired_.Push(payload);
    // The null also marks the voice or music slot as empty.
    payload = nullptr;
}

// Picks the music a fade applies to: one still waiting comes before the one sounding, and one
// already dying away is left alone.
Mixer::Music* Mixer::NewestMusic() {
    if (pending_.payload) return &pending_;
    if (current_.payload && !ending_) return &current_;
    return nullptr;
}

void Mixer::Apply(const Command& c) {
    switch (c.kind) {
    case Command::PlaySound: {
        Voice* voice = &voices_[0];
        for (Voice& v : voices_) {
            if (!v.payload) {
                voice = &v;
                break;
            }
            if (v.order < voice->order) voice = &v; // all busy: the oldest gives way
        }
        Retire(voice->payload);
        const float gain = static_cast<float>(c.a) / 100.0f;
        *voice = {c.payload,    0, StepOf(c.b), gain * LeftOf(c.c), gain * RightOf(c.c),
                  ++voiceOrder_};
        break;
    }
    case Command::StopSounds:
        for (Voice& v : voices_)
            Retire(v.payload);
        break;
    case Command::PlayMusic:
        // Of two plays taken before the next chunk only the later is heard; the first goes back
        // unplayed.
        Retire(pending_.payload);
        pending_ = Music{};
        pending_.payload = c.payload;
        pending_.generation = static_cast<uint32_t>(c.a);
        if (current_.payload) ending_ = true;
        break;
    case Command::StopMusic:
        Retire(pending_.payload);
        if (current_.payload) ending_ = true;
        break;
    case Command::FadeInMusic:
    case Command::FadeOutMusic:
        if (Music* m = NewestMusic()) StartFade(*m, c.a, c.kind == Command::FadeOutMusic);
        break;
    case Command::MusicVolume:
        volume_ = c.a;
        break;
    case Command::MusicSpeed:
        // RenderSong divides by the speed, so it must not be zero.
        speed_ = std::max(c.a, 1);
        break;
    case Command::MusicBalance:
        balance_ = c.a;
        break;
    case Command::StopWaves:
        for (Voice& v : voices_)
            Retire(v.payload);
        if (pending_.payload && pending_.payload->pcm) Retire(pending_.payload);
        if (current_.payload && current_.payload->pcm) ending_ = true;
        break;
    case Command::AttachSynth:
        synth_ = c.synth;
        break;
    }
}

void Mixer::StartFade(Music& m, int milliseconds, bool out) {
    const int64_t frames = int64_t{std::max(milliseconds, 0)} * rate_ / 1000;
    if (frames == 0) {
        if (out)
            EndMusicNow(m);
        else
            m.fade = 1, m.fadeLeft = 0;
        return;
    }
    // A fade-in starts from silence, a fade-out from the level reached so far: halfway through a
    // fade-in it falls from 0.5, without a jump.
    if (!out) m.fade = 0;
    m.fadeStep = ((out ? 0.0f : 1.0f) - m.fade) / static_cast<float>(frames);
    m.fadeLeft = frames;
    m.fadingOut = out;
}

// Also covers a music that never sounded: lastGeneration_ lets PublishStatus report it as ended
// once no music is current.
void Mixer::EndMusicNow(Music& m) {
    endedGeneration_ = lastGeneration_ = m.generation;
    endedValid_ = true;
    if (&m == &pending_)
        Retire(pending_.payload);
    else
        ending_ = true;
}

void Mixer::MixChunk(float* out, int frames) {
    // The old music must be retired first, so the new one starts in the chunk after the old one's
    // last, and resetting the synthesiser cannot cut the old tune off.
    if (!current_.payload && pending_.payload) {
        current_ = pending_;
        pending_ = Music{};
        lastGeneration_ = current_.generation;
        if (current_.payload->song && synth_) synth_->Reset();
        // A new music starts at its settings, not sliding from the last one's.
        const float volume = static_cast<float>(volume_) / 100.0f;
        musicLeft_ = volume * LeftOf(balance_);
        musicRight_ = volume * RightOf(balance_);
    }
    if (current_.payload) MixMusic(out, frames);
    for (Voice& v : voices_)
        if (v.payload) MixVoice(v, out, frames);
}

void Mixer::MixMusic(float* out, int frames) {
    Music& m = current_;
    const Pcm* pcm = m.payload->pcm.get();
    const MidiSong* song = m.payload->song.get();
    // Without an output or a synthesiser, RenderSong still moves a song on, so its tick and loop
    // flag stay right in silence.
    const bool sounding = out && (pcm || synth_);
    if (song) RenderSong(m, sounding, frames);

    const float volume = static_cast<float>(volume_) / 100.0f;
    const float left = volume * LeftOf(balance_);
    const float right = volume * RightOf(balance_);
    // Changes of volume and balance slide over the chunk, since a jump in level would click.
    const float stepLeft = (left - musicLeft_) / static_cast<float>(frames);
    const float stepRight = (right - musicRight_) / static_cast<float>(frames);
    const uint64_t step = StepOf(speed_);
    const uint64_t waveEnd = pcm ? static_cast<uint64_t>(pcm->frames) << 32 : 0;
    bool silenced = false;
    for (int i = 0; i < frames; ++i) {
        float gain = m.fade;
        // Over 256 frames this factor runs from 255/256 to exactly 0, so retiring the music after
        // the loop makes no step.
        if (ending_) gain *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(frames);
        if (sounding && !silenced) {
            const float gl = gain * (musicLeft_ + stepLeft * static_cast<float>(i));
            const float gr = gain * (musicRight_ + stepRight * static_cast<float>(i));
            if (pcm) {
                const float l = Interpolate(*pcm, m.wavePosition, 0, true);
                const float r = pcm->channels == 2 ? Interpolate(*pcm, m.wavePosition, 1, true) : l;
                out[2 * i] += l * gl;
                out[2 * i + 1] += r * gr;
            } else {
                out[2 * i] += songLeft_[static_cast<size_t>(i)] * gl;
                out[2 * i + 1] += songRight_[static_cast<size_t>(i)] * gr;
            }
        }
        if (pcm && !silenced) {
            m.wavePosition += step;
            if (m.wavePosition >= waveEnd) {
                // The remainder keeps whatever part of a step went past the end, so the repeat
                // does not slip in time.
                m.wavePosition %= waveEnd;
                m.looped = true;
            }
        }
        if (m.fadeLeft > 0 && --m.fadeLeft == 0) {
            // Set outright on the last frame, because adding fadeStep many times gathers rounding
            // errors.
            m.fade = m.fadingOut ? 0.0f : 1.0f;
            if (m.fadingOut && !silenced) {
                silenced = true;
                EndMusicNow(m);
            }
        } else if (m.fadeLeft > 0) {
            m.fade += m.fadeStep;
        }
    }
    musicLeft_ = left;
    musicRight_ = right;
    if (ending_) {
        Retire(current_.payload);
        ending_ = false;
    }
}

// Cuts the chunk at each event, so that notes change on their own frame and not at a chunk's edge.
// Without a synthesiser or an output it makes the same moves and sends nothing.
void Mixer::RenderSong(Music& m, bool sounding, int frames) {
    const MidiSong& song = *m.payload->song;
    const auto& events = song.file.Events();
    const int64_t end = song.endFrame * 100;
    const int64_t speed = speed_;
    const bool toSynth = synth_ && sounding;
    int done = 0;
    for (;;) {
        while (m.nextEvent < events.size() &&
               song.eventFrames[m.nextEvent] * 100 <= m.songPosition) {
            if (toSynth) synth_->Send(events[m.nextEvent], song.file);
            ++m.nextEvent;
        }
        // Tested after the events, so those lying on the last frame are sent before the wrap.
        if (m.songPosition >= end) {
            // The pass is over: the tune starts again from its first event.
            m.songPosition -= end;
            m.nextEvent = 0;
            m.looped = true;
            // Notes still held at the end would otherwise sound on into the next pass.
            if (toSynth) synth_->ReleaseAllNotes();
            continue;
        }
        if (done == frames) break;
        const int64_t target =
            m.nextEvent < events.size() ? song.eventFrames[m.nextEvent] * 100 : end;
        // Rounded up so that the stretch reaches the event: at speed 150 and 1000 hundredths of a
        // frame away, (1000 + 149) / 150 gives 7 frames, which end at 1050.
        const int n = static_cast<int>(
            std::min<int64_t>((target - m.songPosition + speed - 1) / speed, frames - done));
        if (toSynth) synth_->Render(songLeft_.data() + done, songRight_.data() + done, n);
        m.songPosition += n * speed;
        done += n;
    }
    if (sounding && !synth_) {
        songLeft_.fill(0);
        songRight_.fill(0);
    }
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const Pcm& pcm = *v.payload->pcm;
    const uint64_t end = static_cast<uint64_t>(pcm.frames) << 32;
    if (!out) {
        // Unheard sounds must run out too, or their voices would stay taken.
        v.position += v.step * static_cast<uint64_t>(frames);
    } else {
        for (int i = 0; i < frames && v.position < end; ++i) {
            const float l = Interpolate(pcm, v.position, 0, false);
            const float r = pcm.channels == 2 ? Interpolate(pcm, v.position, 1, false) : l;
            out[2 * i] += l * v.gainLeft;
            out[2 * i + 1] += r * v.gainRight;
            v.position += v.step;
        }
    }
    if (v.position >= end) Retire(v.payload);
}

void Mixer::PublishStatus() {
    MusicStatus s;
    s.generation = current_.payload ? current_.generation : lastGeneration_;
    s.looped = current_.payload && current_.looped;
    // Before any music has ended both generations can be 0; endedValid_ keeps that from reading as
    // ended.
    s.ended = endedValid_ && endedGeneration_ == s.generation;
    if (current_.payload && current_.payload->song)
        s.tick = current_.payload->song->TickAtFrame(current_.songPosition / 100);
    status_.store(PackStatus(s), std::memory_order_release);
}

} // namespace canzovo
