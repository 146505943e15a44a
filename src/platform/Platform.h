#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <memory>

#include "Geometry.h"
#include "Keys.h"
#include "MoviePlayer.h"

namespace platform {

// What the window system reports while events are pumped. The program sets one
// sink (its screen component); every call arrives on the main thread from inside
// Platform::PumpEventsOrWait.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void KeyDown(int virtualKey, bool alt) {}
    virtual void ActiveChanged(bool active) {}
    virtual void MouseMoved() {}
    virtual void CloseRequested() {}
    virtual void PaintRequested() {}
};

struct JoystickCaps {
    uint32_t XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

struct JoystickPos {
    uint32_t X = 0, Y = 0;
    bool Buttons[3] = {false, false, false};
};

// The one wall between the program and the machine. Two back ends implement it:
// SDL2 for people, headless for tests (deterministic, on a virtual clock).
class Platform {
public:
    // 1 January 1970 counted in days since 30 December 1899.
    static constexpr double kUnixEpochDay = 25569.0;

    virtual ~Platform() = default;

    // --- clock and loop ---
    // A monotonic millisecond clock.
    virtual uint64_t Milliseconds() = 0;
    virtual void Sleep(int ms) = 0;
    // Delivers every pending event to the sink; when none is pending, first
    // waits up to Ms milliseconds for one (a wait may end early).
    virtual void PumpEventsOrWait(int ms) = 0;
    // The same with a rest of a millisecond: loops that poll until a deadline
    // read the millisecond clock, which moves no more often, where shorter
    // rests cost the window system's round trips.
    void PumpEvents() { PumpEventsOrWait(1); }
    // Blocks until at least one event is pending.
    virtual void WaitEvent() = 0;
    virtual bool IsActive() = 0;
    void SetEventSink(EventSink* sink) { sink_ = sink; }
    EventSink* Sink() const { return sink_; }

    // A periodic timer whose callback runs on a thread of its own (headless: on
    // the virtual clock). Returns 0 when no timer can be started.
    virtual int StartTimer(int periodMs, std::function<void()> callback) = 0;
    virtual void StopTimer(int id) = 0;
    // The local date and time: days since 30 December 1899, the fraction being
    // the time of day (what save files store).
    virtual double LocalDateTime();

    // --- window and screen ---
    virtual void CreateMainWindow() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // Window mode with a client area of this size.
    virtual void SetWindowed(int clientWidth, int clientHeight) = 0;
    // Full screen showing a display of this size (320 by 240 or 640 by 480), scaled
    // by whole multiples and centred on the desktop.
    virtual void SetFullScreen(int displayWidth, int displayHeight) = 0;
    // Shows a 320 by 240 RGB565 picture scaled by nearest pixel into Dest of the
    // client area (window) or of the display (full screen); the rest is black.
    virtual void Present(const uint16_t* pixels, int width, int height, int pitchBytes,
                         const TRect& dest) = 0;
    virtual int ColorDepth() = 0;
    virtual void ShowCursor(bool visible) = 0;
    // The mouse in client (window) or display (full screen) coordinates.
    virtual TPoint GetMousePos() = 0;
    virtual void SetMousePos(const TPoint& pos) = 0;
    // Switches the screen saver on or off; returns whether it was on before.
    virtual bool SetScreenSaverEnabled(bool enabled) = 0;

    // --- input, safe to call from the sampling thread ---
    // Down now, or went down since the last sample: a tap shorter than a sample
    // period still reads as down once.
    virtual bool SampleKey(int virtualKey) = 0;
    // Down at this moment (direct queries such as F12 held).
    virtual bool KeyHeld(int virtualKey) = 0;
    virtual bool GetJoystickCaps(JoystickCaps& caps) = 0;
    virtual bool ReadJoystick(JoystickPos& pos) = 0;

    // --- message box (caption, text, error icon); also written to standard error ---
    virtual void MessageBox(const std::string& caption, const std::string& text) = 0;

    // --- a warning: what went wrong while the program goes on; on standard error ---
    virtual void Warning(const std::string& text);

    // --- movies: null when no media framework is at hand ---
    virtual std::unique_ptr<MoviePlayer> CreateMoviePlayer() = 0;

    // --- shared libraries ---
    virtual void* LoadLibrary(const std::string& path);
    virtual void* GetProcAddress(void* library, const char* name);
    virtual void FreeLibrary(void* library);

    // --- what a headless run writes to its trace; nothing on SDL ---
    virtual void FrameCompleted() {}
    virtual void NoteScene(int scene) {}
    virtual void NoteReset() {}
    virtual void NoteExit(int code) {}

private:
    EventSink* sink_ = nullptr;
};

// Chooses the back end from TALMOR_PLATFORM ("sdl" or unset, "headless").
void Init(int argc, char** argv);
void Shutdown();
Platform& Get();
bool IsHeadless();
// Says on standard error, and in a headless run's trace, what went wrong when
// the program goes on regardless (a settings or save file not written).
void Warn(const std::string& text);

// Installs a back end directly (tests use this with their own headless instance).
void Install(Platform* instance);

} // namespace platform
