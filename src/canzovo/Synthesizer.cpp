/*
 * Turns MIDI events into stereo float sound through FluidSynth. Create finds a SoundFont, builds
 * the settings, makes the synth from them and loads the font; a failure on the way gives null.
 * Send then changes the synth's state and Render draws the next frames from it, so an event is
 * heard only in frames rendered after it. These calls use the synth without a null check and rely
 * on Create having succeeded.
 */
#include "Synthesizer.h"

#include <fluidsynth.h>

#include <cstdio>
#include <filesystem>

namespace canzovo {
namespace {

constexpr const char* kSoundFonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};
// A dense tune then peaks about -7 dBFS: near the effects, with room below the mixer's knee.
constexpr double kGain = 0.6;

} // namespace

std::string Synthesizer::FindSoundFont() {
    for (const char* path : kSoundFonts) {
        // With an error_code, a path that cannot be examined counts as no file instead of raising.
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return {};
}

std::unique_ptr<Synthesizer> Synthesizer::Create(int rate) {
    // Our own messages tell what matters; the synthesiser's chatter stays quiet.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);
    const std::string soundFont = FindSoundFont();
    if (soundFont.empty()) {
        std::fprintf(stderr,
                     "canzovo: no General MIDI SoundFont installed; MIDI music is silent\n");
        return nullptr;
    }
    // The private constructor rules out make_unique. From here on, an early return frees whatever
    // exists through the destructor.
    std::unique_ptr<Synthesizer> s(new Synthesizer);
    s->settings_ = new_fluid_settings();
    if (!s->settings_) return nullptr;
    // Set before new_fluid_synth, which reads these values as it builds the synth.
    fluid_settings_setnum(s->settings_, "synth.sample-rate", rate);
    fluid_settings_setnum(s->settings_, "synth.gain", kGain);
    // Only the audio thread talks to it, so it needs no lock of its own.
    fluid_settings_setint(s->settings_, "synth.threadsafe-api", 0);
    s->synth_ = new_fluid_synth(s->settings_);
    if (!s->synth_ || fluid_synth_sfload(s->synth_, soundFont.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "canzovo: cannot load the SoundFont %s; MIDI music is silent\n",
                     soundFont.c_str());
        return nullptr;
    }
    return s;
}

Synthesizer::~Synthesizer() {
    // The synth goes first, as it still refers to its settings.
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
}

void Synthesizer::Send(const soundfiles::MidiEvent& e, const soundfiles::MidiFile& file) {
    const int channel = e.status & 0x0F;
    switch (e.status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth_, channel, e.data1);
        break;
    case 0x90:
        fluid_synth_noteon(synth_, channel, e.data1, e.data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth_, channel, e.data1, e.data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth_, channel, e.data1, e.data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth_, channel, e.data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth_, channel, e.data1);
        break;
    case 0xE0:
        // Two 7-bit halves, low one first: data1 0 and data2 64 give 64 << 7 = 8192, the centre of
        // the bend range.
        fluid_synth_pitch_bend(synth_, channel, e.data1 | e.data2 << 7);
        break;
    case 0xF0:
        // The event carries only an offset and a length, so the file must be the one it came from.
        if (e.sysexLength > 0)
            fluid_synth_sysex(
                synth_, reinterpret_cast<const char*>(file.SysexBytes().data() + e.sysexOffset),
                static_cast<int>(e.sysexLength), nullptr, nullptr, nullptr, 0);
        break;
    }
}

void Synthesizer::ReleaseAllNotes() {
    // Channel -1 stands for all channels.
    fluid_synth_all_notes_off(synth_, -1);
}

void Synthesizer::Reset() {
    fluid_synth_system_reset(synth_);
}

void Synthesizer::Render(float* left, float* right, int frames) {
    // Offset 0 and step 1 on each side fill two separate buffers, not one interleaved.
    fluid_synth_write_float(synth_, frames, left, 0, 1, right, 0, 1);
}

} // namespace canzovo
