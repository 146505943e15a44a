/*
 * Runs the program's window, input, timers and drawing on SDL2. PumpEventsOrWait takes events on
 * the main thread and HandleEvent passes them to keys_ and the sink, while joystick readings are
 * copied into members for ReadJoystick. CreateMainWindow must come before the other window calls
 * and settles how pictures are drawn: through renderer_, or through surfacePresenter_ onto the
 * window's surface. WindowRect and FullScreenScale turn the program's coordinates into window
 * pixels for both ways.
 */
#include "SdlPlatform.h"

#include <SDL.h>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string_view>

#include "Exception.h"
#include "Files.h"

namespace platform {
namespace {

// Goes by scancode, the key's place on the keyboard, so the user's layout does not matter. Keys
// without a code give 0.
int VirtualKeyOf(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return vk::LetterA + (sc - SDL_SCANCODE_A);
    // SDL puts 0 after 9, so the run starts at 1 and 0 has a case of its own below. The 3 key
    // gives 0x30 + 1 + 2 = 0x33.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return vk::Digit0 + 1 + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return vk::Numpad0 + 1 + (sc - SDL_SCANCODE_KP_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return vk::F1 + (sc - SDL_SCANCODE_F1);
    switch (sc) {
    case SDL_SCANCODE_0: return vk::Digit0;
    case SDL_SCANCODE_KP_0: return vk::Numpad0;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return vk::Return;
    case SDL_SCANCODE_ESCAPE: return vk::Escape;
    case SDL_SCANCODE_SPACE: return vk::Space;
    case SDL_SCANCODE_BACKSPACE: return vk::Back;
    case SDL_SCANCODE_TAB: return vk::Tab;
    case SDL_SCANCODE_LEFT: return vk::Left;
    case SDL_SCANCODE_RIGHT: return vk::Right;
    case SDL_SCANCODE_UP: return vk::Up;
    case SDL_SCANCODE_DOWN: return vk::Down;
    case SDL_SCANCODE_INSERT: return vk::Insert;
    case SDL_SCANCODE_DELETE: return vk::Delete;
    case SDL_SCANCODE_HOME: return vk::Home;
    case SDL_SCANCODE_END: return vk::End;
    case SDL_SCANCODE_PAGEUP: return vk::Prior;
    case SDL_SCANCODE_PAGEDOWN: return vk::Next;
    case SDL_SCANCODE_PAUSE: return vk::Pause;
    case SDL_SCANCODE_KP_MULTIPLY: return vk::Multiply;
    case SDL_SCANCODE_KP_PLUS: return vk::Add;
    case SDL_SCANCODE_KP_MINUS: return vk::Subtract;
    case SDL_SCANCODE_KP_PERIOD: return vk::Decimal;
    case SDL_SCANCODE_KP_DIVIDE: return vk::Divide;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return vk::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return vk::Control;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return vk::Menu;
    default: return 0;
    }
}

// Whether a renderer that calls itself accelerated draws on the processor all
// the same: OpenGL on a software rasteriser, as where there is no GPU.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    // The prefix also covers the OpenGL ES renderers. Others are taken at their word.
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Asked for through SDL, which needs no link to an OpenGL library. glGetString answers for the
    // current context, so this has to follow the renderer's creation.
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kRendererName = 0x1F01; // GL_RENDERER
    const unsigned char* name = getString ? getString(kRendererName) : nullptr;
    if (!name) return false;
    const std::string_view drawer(reinterpret_cast<const char*>(name));
    for (std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (drawer.find(software) != std::string_view::npos) return true;
    return false;
}

} // namespace

// Lives on the heap, so the pointer its thread holds stays good when the list of timers grows or
// shrinks.
struct SdlPlatform::Timer {
    int id;
    std::atomic<bool> stop{false};
    std::thread thread;
};

SdlPlatform::SdlPlatform() {
    // SDL reads this hint when a texture is created, so it has to be set before then.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0)
        throw Exception(std::string("Cannot open the display: ") + SDL_GetError());
    if (SDL_NumJoysticks() > 0) joystick_ = SDL_JoystickOpen(0);
}

SdlPlatform::~SdlPlatform() {
    {
        std::lock_guard lock(timersMutex_);
        // All timers are told to stop before the first join, so they wind down together rather
        // than one after another. The joins run outside the lock, so a callback waiting for the
        // mutex can still finish.
        for (auto& t : timers_) t->stop = true;
    }
    for (auto& t : timers_)
        if (t->thread.joinable()) t->thread.join();
    if (joystick_) SDL_JoystickClose(joystick_);
    // Texture, renderer, window: each is destroyed before the thing it was made from.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

uint64_t SdlPlatform::Milliseconds() { return SDL_GetTicks64(); }

// A negative time would turn into a wait of weeks when cast: -1 becomes 4294967295 ms.
void SdlPlatform::Sleep(int ms) { SDL_Delay(static_cast<Uint32>(std::max(ms, 0))); }

void SdlPlatform::PumpEventsOrWait(int ms) {
    SDL_Event event;
    bool any = false;
    while (SDL_PollEvent(&event)) {
        any = true;
        HandleEvent(event);
    }
    // Polling has just refreshed SDL's joystick state, which is copied here on the main thread.
    UpdateJoystick();
    // Waits only if the queue was empty. One event ends the wait and is handled; those behind it
    // stay for the next call.
    if (!any && ms > 0 && SDL_WaitEventTimeout(&event, ms)) HandleEvent(event);
}

// The null argument leaves the event in the queue, so the next pump still delivers it.
void SdlPlatform::WaitEvent() { SDL_WaitEvent(nullptr); }

void SdlPlatform::HandleEvent(const SDL_Event& event) {
    EventSink* sink = Sink();
    switch (event.type) {
    case SDL_KEYDOWN: {
        const int key = VirtualKeyOf(event.key.keysym.scancode);
        keys_.Press(key);
        // A held key repeats this event, so the sink hears KeyDown again and again. Keys without a
        // code are kept from it.
        if (sink && key) sink->KeyDown(key, (event.key.keysym.mod & KMOD_ALT) != 0);
        break;
    }
    case SDL_KEYUP: keys_.Release(VirtualKeyOf(event.key.keysym.scancode)); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Mouse buttons are kept among the keys, as the key codes foresee, but are not reported to
        // the sink as KeyDown.
        const int key = event.button.button == SDL_BUTTON_LEFT    ? vk::LButton
                        : event.button.button == SDL_BUTTON_RIGHT ? vk::RButton
                                                                  : 0;
        if (event.type == SDL_MOUSEBUTTONDOWN) keys_.Press(key);
        else keys_.Release(key);
        break;
    }
    case SDL_MOUSEMOTION:
        if (sink) sink->MouseMoved();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            const bool active = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            active_ = active;
            // A key let go while another window has the input might never be reported here and
            // would seem stuck.
            if (!active) keys_.ReleaseAll();
            if (sink) sink->ActiveChanged(active);
        } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            if (sink) sink->PaintRequested();
        } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (sink) sink->CloseRequested();
        }
        break;
    // SDL also sends this when the last window closes, so the sink may hear one request twice.
    case SDL_QUIT:
        if (sink) sink->CloseRequested();
        break;
    case SDL_JOYDEVICEADDED:
        // In this event the number is a device index, as SDL_JoystickOpen expects; in the removal
        // below it is an instance id. A second joystick is ignored while one is open.
        if (!joystick_) joystick_ = SDL_JoystickOpen(event.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        if (joystick_ && SDL_JoystickInstanceID(joystick_) == event.jdevice.which) {
            SDL_JoystickClose(joystick_);
            joystick_ = nullptr;
        }
        break;
    default: break;
    }
}

void SdlPlatform::UpdateJoystick() {
    if (!joystick_) {
        joystickPresent_ = false;
        return;
    }
    // Axes on the 0..65535 scale of the original joystick interface.
    joyX_ = static_cast<uint32_t>(SDL_JoystickGetAxis(joystick_, 0) + 32768);
    // The offset moves -32768 to 0, the centre to 32768 and 32767 to 65535.
    joyY_ = static_cast<uint32_t>(SDL_JoystickGetAxis(joystick_, 1) + 32768);
    uint32_t buttons = 0;
    for (int i = 0; i < 3; ++i)
        if (SDL_JoystickGetButton(joystick_, i)) buttons |= 1u << i;
    joyButtons_ = buttons;
    joystickPresent_ = true;
}

bool SdlPlatform::GetJoystickCaps(JoystickCaps& caps) {
    if (!joystick_) return false;
    // The range that UpdateJoystick's offset produces.
    caps = {0, 65535, 0, 65535};
    return true;
}

bool SdlPlatform::ReadJoystick(JoystickPos& pos) {
    if (!joystickPresent_) return false;
    pos.X = joyX_;
    pos.Y = joyY_;
    // Read once, so that the three flags come from the same sample.
    const uint32_t buttons = joyButtons_;
    for (int i = 0; i < 3; ++i) pos.Buttons[i] = (buttons >> i) & 1;
    return true;
}

int SdlPlatform::StartTimer(int periodMs, std::function<void()> callback) {
    auto timer = std::make_unique<Timer>();
    timer->id = nextTimerId_++;
    Timer* t = timer.get();
    t->thread = std::thread([t, periodMs, callback = std::move(callback)] {
        // Due times advance by whole periods from the start, so the time a callback takes does not
        // add up to a drift. At 10 ms, a callback that runs from 10 to 35 is followed at once by
        // those due at 20 and 30.
        auto next = std::chrono::steady_clock::now();
        while (!t->stop) {
            next += std::chrono::milliseconds(periodMs);
            std::this_thread::sleep_until(next);
            // Tested again because the stop may have been asked for during the sleep.
            if (!t->stop) callback();
        }
    });
    std::lock_guard lock(timersMutex_);
    timers_.push_back(std::move(timer));
    return t->id;
}

// Once this returns, the callback does not run again. It may wait for the rest of a period and a
// callback under way, and must not be called from that timer's own callback, since a thread cannot
// join itself. An unknown id does nothing.
void SdlPlatform::StopTimer(int id) {
    std::unique_ptr<Timer> timer;
    {
        std::lock_guard lock(timersMutex_);
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if ((*it)->id == id) {
                // Taken out of the list under the lock but joined outside it, so other timers can
                // be started or stopped meanwhile.
                timer = std::move(*it);
                timers_.erase(it);
                break;
            }
    }
    if (!timer) return;
    timer->stop = true;
    if (timer->thread.joinable()) timer->thread.join();
}

void SdlPlatform::CreateMainWindow() {
    if (window_) return;
    // Stays hidden until SetWindowed or SetFullScreen shows it at its proper size.
    window_ = SDL_CreateWindow(" ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                               SDL_WINDOW_HIDDEN);
    if (!window_) throw Exception(std::string("Cannot open a window: ") + SDL_GetError());
    // A GPU draws the scaled board; without one, the board is scaled straight
    // into the window's surface.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ && DrawsOnTheProcessor(renderer_)) {
        // Must go before the surface is asked for: SDL does not let a window use both.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        // SDL would back the surface with a renderer of its own: the window
        // system's shared memory is the plain copy wanted here.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!SDL_GetWindowSurface(window_))
            throw Exception(std::string("Cannot draw into the window: ") + SDL_GetError());
        surfacePresenter_ = std::make_unique<WindowSurfacePresenter>();
        return;
    }
    // Holds one whole board. Present clips larger pictures to this size.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, 320, 240);
    if (!texture_) throw Exception(std::string("Cannot draw into the window: ") + SDL_GetError());
}

void SdlPlatform::SetCaption(const std::string& caption) {
    if (window_) SDL_SetWindowTitle(window_, Cp932ToUtf8(caption).c_str());
}

void SdlPlatform::SetWindowed(int clientWidth, int clientHeight) {
    if (!window_) return;
    fullScreen_ = false;
    // Full screen is left first, so that size and position apply to an ordinary window.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, clientWidth, clientHeight);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

void SdlPlatform::SetFullScreen(int displayWidth, int displayHeight) {
    if (!window_) return;
    fullScreen_ = true;
    // FullScreenScale divides by these, so neither may be 0.
    displayWidth_ = displayWidth;
    displayHeight_ = displayHeight;
    SDL_ShowWindow(window_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_RaiseWindow(window_);
}

int SdlPlatform::FullScreenScale(int& offsetX, int& offsetY) const {
    int w = 0, h = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    else if (const SDL_Surface* surface = SDL_GetWindowSurface(window_))
        w = surface->w, h = surface->h;
    // A 320 by 240 display on a 1920 by 1080 desktop gets min(6, 4) = 4, fills 1280 by 960 and
    // starts at (320, 60). The scale never drops below 1, so on a smaller desktop the offsets turn
    // negative and the edges are cut.
    const int scale = std::max(1, std::min(w / displayWidth_, h / displayHeight_));
    offsetX = (w - displayWidth_ * scale) / 2;
    offsetY = (h - displayHeight_ * scale) / 2;
    return scale;
}

void SdlPlatform::Present(const uint16_t* pixels, int width, int height, int pitchBytes,
                          const TRect& dest) {
    if (surfacePresenter_) {
        // Remembered so that ShowMovieFrame can put the board back in the same place.
        boardTarget_ = WindowRect(dest);
        // The surface is fetched anew every time, because SDL discards the old one when the window
        // changes size.
        surfacePresenter_->Present(SDL_GetWindowSurface(window_), pixels, width, height,
                                   pitchBytes, boardTarget_);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (!renderer_) return;
    const SDL_Rect source{0, 0, std::min(width, 320), std::min(height, 240)};
    SDL_UpdateTexture(texture_, &source, pixels, pitchBytes);
    boardTarget_ = WindowRect(dest);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, &source, &boardTarget_);
    SDL_RenderPresent(renderer_);
}

void SdlPlatform::ShowMovieFrame(SDL_Texture* frameTexture, const uint8_t* bgra, int width,
                                 int height, const TRect& rect) {
    const SDL_Rect target = WindowRect(rect);
    if (surfacePresenter_) {
        // The board stays on the surface from its last showing; the frame goes over it.
        surfacePresenter_->ShowFrame(SDL_GetWindowSurface(window_), bgra, width, height, target);
        SDL_UpdateWindowSurface(window_);
        return;
    }
    if (!renderer_ || !frameTexture) return;
    // Movie rows are packed, four bytes a pixel.
    SDL_UpdateTexture(frameTexture, nullptr, bgra, width * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect board{0, 0, 320, 240};
    // What a renderer holds after presenting is not defined, so the board is drawn again from its
    // last upload, under the movie frame.
    SDL_RenderCopy(renderer_, texture_, &board, &boardTarget_);
    SDL_RenderCopy(renderer_, frameTexture, nullptr, &target);
    SDL_RenderPresent(renderer_);
}

SDL_Rect SdlPlatform::WindowRect(const TRect& rect) const {
    if (!fullScreen_) return {rect.Left, rect.Top, rect.Width(), rect.Height()};
    int ox = 0, oy = 0;
    const int scale = FullScreenScale(ox, oy);
    // At scale 4 with offsets (320, 60), a rectangle at (10, 20) starts at (360, 140).
    return {ox + rect.Left * scale, oy + rect.Top * scale, rect.Width() * scale, rect.Height() * scale};
}

int SdlPlatform::ColorDepth() {
    SDL_DisplayMode mode;
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    // A window whose display is unknown is taken to be on the first one, and a failed query counts
    // as 32 bits.
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return 32;
    const int bits = SDL_BITSPERPIXEL(mode.format);
    // SDL reports 24 for formats that use 24 bits of a 32-bit pixel.
    return bits == 24 ? 32 : bits;
}

void SdlPlatform::ShowCursor(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

TPoint SdlPlatform::GetMousePos() {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    if (fullScreen_ && window_) {
        int ox = 0, oy = 0;
        const int scale = FullScreenScale(ox, oy);
        // Undoes WindowRect's mapping: 360 with offset 320 and scale 4 gives 10. On the black
        // border the result can lie outside the display, as 300 gives -5.
        return {(x - ox) / scale, (y - oy) / scale};
    }
    return {x, y};
}

void SdlPlatform::SetMousePos(const TPoint& pos) {
    if (!window_) return;
    TPoint p = pos;
    if (fullScreen_) {
        int ox = 0, oy = 0;
        const int scale = FullScreenScale(ox, oy);
        // Aims at the top left pixel of the scaled block, which GetMousePos turns back into the
        // same point.
        p = {ox + pos.X * scale, oy + pos.Y * scale};
    }
    SDL_WarpMouseInWindow(window_, p.X, p.Y);
}

bool SdlPlatform::SetScreenSaverEnabled(bool enabled) {
    // Read before the switch, so the caller can restore it later.
    const bool was = SDL_IsScreenSaverEnabled() == SDL_TRUE;
    if (enabled) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
    return was;
}

void SdlPlatform::MessageBox(const std::string& caption, const std::string& text) {
    const std::string c = Cp932ToUtf8(caption), t = Cp932ToUtf8(text);
    // Written before the box opens, since the box blocks until it is dismissed. With no window
    // yet, the box has no parent.
    std::cerr << c << ": " << t << std::endl;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c.c_str(), t.c_str(), window_);
}

} // namespace platform
