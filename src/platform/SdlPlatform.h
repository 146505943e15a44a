#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "KeyTable.h"
#include <SDL_rect.h>

#include "Platform.h"
#include "WindowSurfacePresenter.h"

struct SDL_Window;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_Joystick;
union SDL_Event;

namespace platform {

// The back end for people: one SDL2 window, shown at the window size or as a
// desktop full-screen window with the picture scaled by whole multiples.
class SdlPlatform : public Platform {
public:
    SdlPlatform();
    ~SdlPlatform() override;

    uint64_t Milliseconds() override;
    void Sleep(int ms) override;
    void PumpEventsOrWait(int ms) override;
    void WaitEvent() override;
    bool IsActive() override { return active_.load(); }
    int StartTimer(int periodMs, std::function<void()> callback) override;
    void StopTimer(int id) override;

    void CreateMainWindow() override;
    void SetCaption(const std::string& caption) override;
    void SetWindowed(int clientWidth, int clientHeight) override;
    void SetFullScreen(int displayWidth, int displayHeight) override;
    void Present(const uint16_t* pixels, int width, int height, int pitchBytes,
                 const TRect& dest) override;
    int ColorDepth() override;
    void ShowCursor(bool visible) override;
    TPoint GetMousePos() override;
    void SetMousePos(const TPoint& pos) override;
    bool SetScreenSaverEnabled(bool enabled) override;

    bool SampleKey(int virtualKey) override { return keys_.Sample(virtualKey); }
    bool KeyHeld(int virtualKey) override { return keys_.Held(virtualKey); }
    bool GetJoystickCaps(JoystickCaps& caps) override;
    bool ReadJoystick(JoystickPos& pos) override;

    void MessageBox(const std::string& caption, const std::string& text) override;

    std::unique_ptr<MoviePlayer> CreateMoviePlayer() override;

private:
    friend class SdlMoviePlayer;
    struct Timer;
    void HandleEvent(const SDL_Event& event);
    void UpdateJoystick();
    // Where a point of the display lands in the window in full screen.
    int FullScreenScale(int& offsetX, int& offsetY) const;
    // A rectangle of the client area (window) or display (full screen) in window pixels.
    SDL_Rect WindowRect(const TRect& rect) const;
    // A movie frame (32-bit BGRA, through FrameTexture where a GPU draws) over the
    // board in Rect.
    void ShowMovieFrame(SDL_Texture* frameTexture, const uint8_t* bgra, int width, int height,
                        const TRect& rect);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // Without a GPU, in place of the renderer.
    std::unique_ptr<WindowSurfacePresenter> surfacePresenter_;
    bool fullScreen_ = false;
    SDL_Rect boardTarget_{0, 0, 0, 0}; // where the last Present put the board
    int displayWidth_ = 320, displayHeight_ = 240;
    std::atomic<bool> active_{true};
    KeyTable keys_;
    _SDL_Joystick* joystick_ = nullptr;
    std::atomic<bool> joystickPresent_{false};
    std::atomic<uint32_t> joyX_{0}, joyY_{0}, joyButtons_{0};
    std::mutex timersMutex_;
    std::vector<std::unique_ptr<Timer>> timers_;
    int nextTimerId_ = 1;
};

} // namespace platform
