/*
 * Samples keyboard, mouse and joystick on a timer and turns the samples into per-frame input. Poll
 * stores the current buttons and gathers new presses in two atomics, which carry the samples from
 * the timer thread to the main thread. Update takes both once a frame, then works out the repeat
 * from Held and Pressed and the direction from Held, so it has to run before the results are read.
 */
#include "MultiInput.h"

#include "Exception.h"
#include "Platform.h"

TSingleton<TMultiInput> MultiInput;

namespace {
constexpr int kSamplePeriodMs = 10;
constexpr const char* kNoTimerText = "No timer available.";
} // namespace

TMultiInput::TMultiInput() {
    SetDefaultKeys();
    InitJoystick();
    // Started last, since Poll may run at once and reads the key map and thresholds set above.
    timerId_ = platform::Get().StartTimer(kSamplePeriodMs, [this] { Poll(); });
    if (timerId_ == 0) throw Exception(kNoTimerText);
}

TMultiInput::~TMultiInput() { platform::Get().StopTimer(timerId_); }

void TMultiInput::SetDefaultKeys() {
    for (auto& group : KeyMap)
        for (int& slot : group) slot = 0;
    // Rows follow the button bits. Rows 6 to 9 stay zero, as Poll sets the mouse, Shift and Ctrl
    // bits itself.
    const int defaults[kGroups][kSlots] = {
        {0x28, 0x62, 0x4A},
        {0x25, 0x64, 0x48},
        {0x27, 0x66, 0x4C},
        {0x26, 0x68, 0x4B},
        {0x20, 0x0D, 0, 0x5A},
        {0x1B, 0x60, 0x2D, 0x58, 0x43, 0x56, 0x42, 0x4E},
    };
    for (int g = 0; g < kGroups; ++g)
        for (int s = 0; s < kSlots; ++s) KeyMap[g][s] = defaults[g][s];
}

void TMultiInput::InitJoystick() {
    platform::JoystickCaps caps;
    if (!platform::Get().GetJoystickCaps(caps)) caps = {};
    const auto thresholds = [](uint32_t min, uint32_t max, uint32_t& low, uint32_t& high) {
        // The dead zone is a quarter of the half range: 0 to 65535 gives half 32767, dead 8191 and
        // centre 32767, so low is 24576 and high 40958.
        const uint32_t half = (max - min) >> 1;
        const uint32_t dead = half * 25 / 100;
        const uint32_t centre = (max + min) >> 1;
        low = centre - dead;
        high = centre + dead;
    };
    thresholds(caps.XMin, caps.XMax, joyXLow_, joyXHigh_);
    thresholds(caps.YMin, caps.YMax, joyYLow_, joyYHigh_);
}

void TMultiInput::Poll() {
    platform::Platform& p = platform::Get();
    if (!p.IsActive()) {
        polled_.store(0, std::memory_order_release);
        newPresses_.store(0, std::memory_order_release);
        return;
    }
    const uint16_t previous = polled_.load(std::memory_order_relaxed);
    uint16_t now = 0;
    platform::JoystickPos joy;
    if (p.ReadJoystick(joy)) {
        if (joy.X < joyXLow_) now |= ibLeft;
        if (joy.X > joyXHigh_) now |= ibRight;
        if (joy.Y < joyYLow_) now |= ibUp;
        if (joy.Y > joyYHigh_) now |= ibDown;
        if (joy.Buttons[0]) now |= ibDecision;
        if (joy.Buttons[1]) now |= ibCancel;
        if (joy.Buttons[2]) now |= ibDecision;
    }
    // Keys are sampled even while Alt is held, so a tap made meanwhile is dropped
    // rather than counted once Alt comes up.
    const bool alt = p.KeyHeld(vk::Menu);
    for (int g = 0; g < kGroups; ++g)
        for (int s = 0; s < kSlots; ++s)
            if (KeyMap[g][s] != 0 && p.SampleKey(KeyMap[g][s]) && !alt) now |= uint16_t(1u << g);
    if (p.SampleKey(vk::LButton)) now |= ibMouseLeft;
    if (p.SampleKey(vk::RButton)) now |= ibMouseRight;
    if (p.SampleKey(vk::Shift)) now |= ibShift;
    if (p.SampleKey(vk::Control)) now |= ibCtrl;
    polled_.store(now, std::memory_order_release);
    // Presses add up across samples, so a tap shorter than a frame still reaches Update. Going
    // from 0x0010 to 0x0011 adds 0x0001.
    newPresses_.fetch_or(static_cast<uint16_t>(now & ~previous), std::memory_order_acq_rel);
}

void TMultiInput::Update() {
    Held = polled_.load(std::memory_order_acquire);
    Pressed = newPresses_.exchange(0, std::memory_order_acq_rel);
    UpdateRepeat();
    UpdateDirection();
}

void TMultiInput::Flush() {
    Update();
    Update();
}

void TMultiInput::UpdateRepeat() {
    if (Pressed != 0) {
        repeatCounter_ = 1;
        int highest = 15;
        while (!(Pressed & (1u << highest))) --highest;
        lastButton_ = static_cast<uint8_t>(highest);
    }
    Repeated = 0;
    const uint16_t button = static_cast<uint16_t>(1u << lastButton_);
    if (repeatCounter_ > 0 && (Held & button)) {
        // With an interval of 4 it fires at count 1, then at 24, 28, 32. The interval must not be
        // 0, since the remainder divides by it.
        if (repeatCounter_ == 1 ||
            (repeatCounter_ >= 6 * RepeatInterval && repeatCounter_ % RepeatInterval == 0))
            Repeated = button;
        ++repeatCounter_;
    }
}

void TMultiInput::UpdateDirection() {
    int dx = 0, dy = 0;
    if (Held & ibLeft) --dx;
    if (Held & ibRight) ++dx;
    if (Held & ibDown) ++dy;
    if (Held & ibUp) --dy;
    // The axis that joins later wins a diagonal: Right alone sets lastAxis_ to 1, and adding Up
    // then clears dx and gives 8.
    if (dx != 0 && dy != 0) {
        if (lastAxis_ == 0) dy = 0;
        else dx = 0;
    } else if (dx != 0) {
        lastAxis_ = 1;
    } else if (dy != 0) {
        lastAxis_ = 0;
    }
    Direction = dy > 0 ? 2 : dx < 0 ? 4 : dx > 0 ? 6 : dy < 0 ? 8 : 0;
}
