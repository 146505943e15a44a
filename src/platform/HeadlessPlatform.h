#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KeyTable.h"
#include "Platform.h"

namespace platform {

class SoundRecorder;

struct HeadlessOptions {
    std::string script;    // the directives, one a line
    std::string tracePath; // where the trace goes; empty keeps it in memory only
    // TALMOR_SCRIPT names the script file, TALMOR_TRACE the trace file.
    static HeadlessOptions FromEnvironment();
};

// The test back end: a virtual clock that moves only when the program sleeps,
// blocks or polls an empty event queue, input and quit requests from a script,
// and a trace of what the program presented, played and said.
class HeadlessPlatform : public Platform {
public:
    static constexpr uint64_t kStartTime = 1000000;
    static constexpr int kDefaultQuitFrame = 3600;
    // 1 January 2000, as a day count since 30 December 1899.
    static constexpr double kStartDay = 36526.0;

    explicit HeadlessPlatform(HeadlessOptions options);
    ~HeadlessPlatform() override;

    uint64_t Milliseconds() override { return now_; }
    void Sleep(int ms) override;
    // An empty poll takes a millisecond of virtual time whatever the wait (a
    // wait may end early), so a loop that polls until a deadline reaches it.
    void PumpEventsOrWait(int) override;
    void WaitEvent() override;
    bool IsActive() override { return active_; }
    int StartTimer(int periodMs, std::function<void()> callback) override;
    void StopTimer(int id) override;
    // A fixed day at midnight when the clock starts, moving with the virtual clock.
    double LocalDateTime() override;

    void CreateMainWindow() override {}
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    void SetWindowed(int clientWidth, int clientHeight) override;
    void SetFullScreen(int displayWidth, int displayHeight) override;
    void Present(const uint16_t* pixels, int width, int height, int pitchBytes,
                 const TRect& dest) override;
    int ColorDepth() override { return 32; }
    void ShowCursor(bool visible) override {}
    TPoint GetMousePos() override { return mouse_; }
    void SetMousePos(const TPoint& pos) override { mouse_ = pos; }
    bool SetScreenSaverEnabled(bool enabled) override;

    bool SampleKey(int virtualKey) override { return keys_.Sample(virtualKey); }
    bool KeyHeld(int virtualKey) override { return keys_.Held(virtualKey); }
    bool GetJoystickCaps(JoystickCaps& caps) override { return false; }
    bool ReadJoystick(JoystickPos& pos) override { return false; }

    void MessageBox(const std::string& caption, const std::string& text) override;
    void Warning(const std::string& text) override;

    void* GetProcAddress(void* library, const char* name) override;

    // Movies play on the virtual clock for their own length; the trace shows them.
    std::unique_ptr<MoviePlayer> CreateMoviePlayer() override;

    void FrameCompleted() override;
    void NoteScene(int scene) override;
    void NoteReset() override;
    void NoteExit(int code) override;

    // --- for tests and the script ---
    void AdvanceClock(uint64_t ms);
    void PressKey(int virtualKey);
    void ReleaseKey(int virtualKey);
    void RequestClose();
    void SetActive(bool active);
    // Frames are completed frame waits: the first wait is frame 1.
    int Frame() const { return frame_; }
    const std::vector<std::string>& TraceLines() const { return traceLines_; }
    void Trace(const std::string& line);
    const std::string& Caption() const { return caption_; }
    // What the last Present showed, 320 by 240 RGB565 (black before any).
    const std::vector<uint16_t>& LastPresented() const { return lastPresented_; }
    // Called after every Present (tests look at each frame).
    std::function<void()> OnPresent;
    SoundRecorder& Sound() { return *sound_; }
    // The size of the window's client area, or of the display in full screen.
    bool FullScreen() const { return fullScreen_; }
    TPoint ScreenSize() const { return screenSize_; }

private:
    struct Directive {
        int frame;
        std::function<void()> action;
    };
    struct Timer {
        int id;
        uint64_t period;
        uint64_t due;
        std::function<void()> callback;
    };
    void ParseScript(const std::string& script);
    void WriteShot(const std::string& fileName) const;

    uint64_t now_ = kStartTime;
    int frame_ = 0;
    bool active_ = true;
    bool screenSaver_ = true;
    bool fullScreen_ = false;
    TPoint screenSize_;
    TPoint mouse_;
    std::string caption_;
    KeyTable keys_;
    std::deque<std::function<void(EventSink&)>> events_;
    std::vector<Directive> directives_;
    std::vector<Timer> timers_;
    int nextTimerId_ = 1;
    std::vector<std::string> traceLines_;
    std::FILE* trace_ = nullptr;
    std::vector<uint16_t> lastPresented_;
    std::unique_ptr<SoundRecorder> sound_;
};

} // namespace platform
