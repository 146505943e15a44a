#pragma once

#include <atomic>
#include <cstdint>
#include "Singleton.h"

// The logical buttons, bits of a 16-bit set.
enum InputButton : uint16_t {
    ibDown = 0x0001,
    ibLeft = 0x0002,
    ibRight = 0x0004,
    ibUp = 0x0008,
    ibDecision = 0x0010,
    ibCancel = 0x0020,
    ibMouseLeft = 0x0040,
    ibMouseRight = 0x0080,
    ibShift = 0x0100,
    ibCtrl = 0x0200,
};

// Keyboard, mouse buttons and joystick 1 as ten logical buttons. A 10 ms timer
// samples the devices on its own thread; once per frame Update takes what it saw.
class TMultiInput {
public:
    static constexpr int kGroups = 10;
    static constexpr int kSlots = 8;

    TMultiInput();
    ~TMultiInput();
    TMultiInput(const TMultiInput&) = delete;
    TMultiInput& operator=(const TMultiInput&) = delete;

    // One sample of the devices (the timer thread).
    void Poll();
    // The frame update (the main thread).
    void Update();
    // Two updates: drops presses made while nobody read the input.
    void Flush();
    void SetDefaultKeys();
    void InitJoystick();

    uint32_t JoystickId = 0;
    int RepeatInterval = 4;
    // Group i feeds button bit i; each slot is a virtual-key code, 0 empty.
    int KeyMap[kGroups][kSlots] = {};

    // This frame's results.
    uint16_t Held = 0;
    uint16_t Pressed = 0;
    uint16_t Repeated = 0;
    // 0 none, 2 down, 4 left, 6 right, 8 up.
    int Direction = 0;

    uint16_t Polled() const { return polled_.load(std::memory_order_acquire); }
    int RepeatCounter() const { return repeatCounter_; }

private:
    void UpdateRepeat();
    void UpdateDirection();

    std::atomic<uint16_t> polled_{0};
    std::atomic<uint16_t> newPresses_{0};
    uint32_t joyXLow_ = 0, joyXHigh_ = 0, joyYLow_ = 0, joyYHigh_ = 0;
    uint8_t lastButton_ = 0;
    int repeatCounter_ = 0;
    uint8_t lastAxis_ = 0;
    int timerId_ = 0;
};

// The one input object, made when the main form is first shown.
extern TSingleton<TMultiInput> MultiInput;
