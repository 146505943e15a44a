#pragma once

#include <memory>

namespace canzovo {

class Mixer;

// Where the mixer's frames go: the SDL audio device, or, where none can be
// opened, a clock of its own that moves the mixer on in real time without sound.
class AudioOutput {
public:
    static constexpr int kPreferredRate = 44100;

    // The default device, else the silent clock. Nothing runs until Start.
    static std::unique_ptr<AudioOutput> Open();
    virtual ~AudioOutput() = default;

    virtual int Rate() const = 0;
    virtual bool Silent() const = 0;
    // Frames the device asks for at a time (its buffer).
    virtual int BufferFrames() const = 0;
    // Starts calling the mixer; it must outlive the output.
    virtual void Start(Mixer& mixer) = 0;
};

} // namespace canzovo
