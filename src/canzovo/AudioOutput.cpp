/*
 * Plays a mixer through the SDL audio device or, when none can be opened, through a thread that
 * advances it in real time and discards the sound. Either way Start hands over the mixer and
 * Process then runs on another thread, so the mixer must outlive the output.
 */
#include "AudioOutput.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "Mixer.h"

namespace canzovo {
namespace {

constexpr int kDeviceBufferFrames = 512; // about 12 ms at 44.1 kHz

class DeviceOutput : public AudioOutput {
public:
    // Closing the device ends the callback before the members it reads go away. The quit balances
    // the SDL_InitSubSystem made in AudioOutput::Open, also when opening the device failed.
    ~DeviceOutput() override {
        if (device_) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // False when the audio system or its default device cannot be opened.
    bool Open() {
        SDL_AudioSpec want{};
        want.freq = kPreferredRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kDeviceBufferFrames;
        want.callback = Callback;
        want.userdata = this;
        // The device's own rate and buffer are taken as they come; SDL converts
        // the sample format and channels to ours.
        device_ =
            SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        return device_ != 0;
    }

    int Rate() const override { return spec_.freq; }
    bool Silent() const override { return false; }
    int BufferFrames() const override { return spec_.samples; }
    void Start(Mixer& mixer) override {
        // The device opens paused. The lock keeps the callback out while the mixer is set, and
        // only then does playback begin.
        SDL_LockAudioDevice(device_);
        mixer_ = &mixer;
        SDL_UnlockAudioDevice(device_);
        SDL_PauseAudioDevice(device_, 0);
    }

private:
    static void Callback(void* self, Uint8* stream, int bytes) {
        Mixer* mixer = static_cast<DeviceOutput*>(self)->mixer_;
        // A frame is two floats, 8 bytes, so a 4096-byte buffer asks for 512 frames.
        const int frames = bytes / static_cast<int>(2 * sizeof(float));
        if (mixer)
            mixer->Process(reinterpret_cast<float*>(stream), frames);
        else
            SDL_memset(stream, 0, static_cast<size_t>(bytes));
    }

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    Mixer* mixer_ = nullptr;
};

// Moves the mixer on every 10 ms by the frames that real time has brought.
class SilentOutput : public AudioOutput {
public:
    ~SilentOutput() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        // The thread uses this object's members, so it must end first. It is not joinable if Start
        // was never called.
        if (thread_.joinable()) thread_.join();
    }
    int Rate() const override { return kPreferredRate; }
    bool Silent() const override { return true; }
    int BufferFrames() const override { return kPreferredRate / 100; }
    void Start(Mixer& mixer) override {
        thread_ = std::thread([this, &mixer] { Run(mixer); });
    }

private:
    void Run(Mixer& mixer) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        int64_t done = 0;
        std::unique_lock lock(mutex_);
        // The wait releases the mutex, but Process runs with it held, so the destructor can set
        // the flag only between two steps.
        while (!wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stop_; })) {
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
            // Counted from the start, not from the last wake, so late wakes and rounding don't add
            // up: at 44100 Hz, 25 ms make 1102 frames due, and if 441 are done, 661 are processed.
            const int64_t due = elapsed.count() * kPreferredRate / 1000000;
            if (due > done) mixer.Process(nullptr, static_cast<int>(due - done));
            done = due;
        }
    }

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

} // namespace

std::unique_ptr<AudioOutput> AudioOutput::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        auto device = std::make_unique<DeviceOutput>();
        if (device->Open()) return device;
        // The failed device is destroyed only at the end of this block, after its error text has
        // been read.
        std::fprintf(stderr, "canzovo: no audio device (%s); playing silently\n", SDL_GetError());
    } else {
        std::fprintf(stderr, "canzovo: no audio (%s); playing silently\n", SDL_GetError());
    }
    return std::make_unique<SilentOutput>();
}

} // namespace canzovo
