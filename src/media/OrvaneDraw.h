#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "Application.h"
#include "Exception.h"
#include "Geometry.h"
#include "OrvaneSheet.h"
#include "Platform.h"
#include "Singleton.h"

// Back to the title: unwinds every frame loop up to the idle handler.
class EOrvaneDrawReset : public Exception {};
// The application is terminating: unwinds every frame loop silently.
class EOrvaneDrawAbort : public EAbort {};

enum TScreenMode { smWindow, smFullScreen };

// The screen and frame-clock component: owns the 320 by 240 screen board, keeps
// the frame clock with its lag rule, turns the application's idle time into the
// game loop, and handles the hot keys and the application's exceptions.
class TOrvaneDraw : public platform::EventSink {
public:
    // With a form as owner the board is made and the form's close query chained.
    explicit TOrvaneDraw(TForm* owner);
    ~TOrvaneDraw() override;
    TOrvaneDraw(const TOrvaneDraw&) = delete;
    TOrvaneDraw& operator=(const TOrvaneDraw&) = delete;

    // --- published properties ---
    int FrameRate() const { return frameRate_; }
    void SetFrameRate(int value);
    int MaxLag() const { return maxLag_; }
    void SetMaxLag(int value);
    TScreenMode ScreenMode() const { return screenMode_; }
    void SetScreenMode(TScreenMode value);
    bool ScreenZoom() const { return screenZoom_; }
    void SetScreenZoom(bool value);
    bool LowResolution() const { return lowResolution_; }
    void SetLowResolution(bool value);
    bool UseMovie() const { return useMovie_; }
    // True makes the movie player, false releases it.
    void SetUseMovie(bool value);
    std::function<void()> OnMain;
    std::function<void()> OnModeChange;

    std::unique_ptr<TOrvaneBoard> Board;
    // Where the board is shown in the client area (window) or on the display.
    TRect ScreenRect;

    void Initialize();

    // --- frame clock ---
    // Milliseconds since the component was made.
    int64_t Elapsed() const;
    int FramesBehind() const;
    void WaitFrame();
    void ResetClock();
    void ProcessMessages();
    [[noreturn]] void Reset();

    // --- display ---
    void Present();
    void ToggleScreenMode();
    void ApplyScreenMode();
    void SizeWindow();
    int ColorDepth() const;
    TPoint GetGameMousePos() const;
    void SetGameMousePos(const TPoint& pos);

    // --- movies ---
    void CreateFilterGraph();
    // Plays the file at board point (X, Y), W by H board pixels, and returns when
    // it has ended. Nothing without a movie player.
    void PlayMovie(const std::string& fileName, int x, int y, int w, int h);
    // Places the movie over MovieRect on the current ScreenRect.
    void PositionVideo();
    TRect MovieRect;
    bool MoviePlaying = false;

    // --- handlers installed on the application and the form ---
    void ApplicationIdle(bool& done);
    void ApplicationException(std::exception_ptr error);
    void FormCloseQuery(bool& canClose);
    void UpdateCursor();
    void PaintBoxPaint();

    // Window events.
    void KeyDown(int virtualKey, bool alt) override;
    void ActiveChanged(bool active) override { UpdateCursor(); }
    void MouseMoved() override { UpdateCursor(); }
    void PaintRequested() override { PaintBoxPaint(); }

    bool InMain() const { return inMain_; }

    // Clock state, exposed for tests of its arithmetic.
    int64_t BaseTime() const { return baseTime_; }
    int FramesThisSecond() const { return framesThisSecond_; }
    double FramePeriod() const { return framePeriod_; }

private:
    void ProcessMessagesOrWait(int ms);
    int frameRate_ = 20;
    int maxLag_ = 4;
    TScreenMode screenMode_ = smFullScreen;
    bool screenZoom_ = false;
    bool lowResolution_ = true;
    bool useMovie_ = true;

    TForm* form_ = nullptr;
    std::function<void(bool&)> previousCloseQuery_;
    bool inMain_ = false;
    bool displayReady_ = false; // the window exists: modes can be applied
    bool screenSaverWasActive_ = false;
    uint64_t startTime_ = 0;
    int64_t baseTime_ = 0;
    int framesThisSecond_ = 0;
    double framePeriod_ = 50.0;
    std::unique_ptr<platform::MoviePlayer> movie_;
};

// The one screen component, made by the main form.
extern TSingleton<TOrvaneDraw> OrvaneDraw;

// Posts the quit message and raises the silent EOrvaneDrawAbort.
[[noreturn]] void AbortDrawing();
