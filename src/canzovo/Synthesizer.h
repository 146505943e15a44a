#pragma once

#include <memory>
#include <string>

#include "MidiFile.h"

struct _fluid_hashtable_t;
struct _fluid_synth_t;

namespace canzovo {

// The MIDI synthesiser: FluidSynth with a General MIDI SoundFont. Made and
// freed on the calling thread; everything else runs on the audio thread only.
class Synthesizer {
public:
    // The SoundFont to play with: the larger General MIDI set when installed,
    // else the small one; empty when neither is.
    static std::string FindSoundFont();
    // A synthesiser at the output's rate, or null when no SoundFont loads.
    static std::unique_ptr<Synthesizer> Create(int rate);
    ~Synthesizer();

    void Send(const soundfiles::MidiEvent& event, const soundfiles::MidiFile& file);
    // Releases every held note (their sound dies away as it would).
    void ReleaseAllNotes();
    // Silences everything and returns every channel to its initial state.
    void Reset();
    void Render(float* left, float* right, int frames);

private:
    Synthesizer() = default;
    _fluid_hashtable_t* settings_ = nullptr;
    _fluid_synth_t* synth_ = nullptr;
};

} // namespace canzovo
