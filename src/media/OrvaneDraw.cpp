/*
 * Runs the game's frame loop, display and movies on top of the platform layer. Once Initialize has
 * made the window and set the handlers, an idle event calls OnMain and then WaitFrame, which pumps
 * messages until the next frame tick. Ending and resetting travel as exceptions: an abort unwinds
 * the game code, while a reset is caught in ApplicationIdle, so a later idle event starts OnMain
 * afresh. Screen mode, zoom and low resolution together decide ScreenRect, which places both the
 * picture and the movie.
 */
#include "OrvaneDraw.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "DirectShow.h"
#include "RuntimeData.h"

TSingleton<TOrvaneDraw> OrvaneDraw;

namespace {
constexpr int kBoardWidth = 320;
constexpr int kBoardHeight = 240;
constexpr const char* kOutOfMemoryText = "Out of memory.";
constexpr const char* kNoMoviesText = "Unable to use DirectShow";
} // namespace

void AbortDrawing() {
    if (Application) Application->Terminate();
    throw EOrvaneDrawAbort();
}

TOrvaneDraw::TOrvaneDraw(TForm* owner) : startTime_(platform::Get().Milliseconds()) {
    if (!owner) return;
    form_ = owner;
    Board = std::make_unique<TOrvaneBoard>();
    Board->SetSize(kBoardWidth, kBoardHeight);
    previousCloseQuery_ = owner->OnCloseQuery;
    owner->OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

TOrvaneDraw::~TOrvaneDraw() {
    if (platform::Get().Sink() == this) platform::Get().SetEventSink(nullptr);
    if (Application && Application->EventTarget == this) Application->EventTarget = nullptr;
}

void TOrvaneDraw::SetFrameRate(int value) {
    if (value <= 0) return;
    frameRate_ = value;
    framePeriod_ = 1000.0 / value;
}

void TOrvaneDraw::SetMaxLag(int value) { maxLag_ = value < 2 ? 1 : value; }

void TOrvaneDraw::Initialize() {
    if (Application) {
        Application->OnException = [this](std::exception_ptr e) { ApplicationException(e); };
        Application->EventTarget = this;
    }
    // The window must exist before displayReady_ is set, because ApplyScreenMode changes the
    // display only once that flag is true.
    platform::Get().CreateMainWindow();
    displayReady_ = true;
    if (Application)
        Application->OnIdle = [this](bool& done) { ApplicationIdle(done); };
    if (useMovie_) CreateFilterGraph();
    screenSaverWasActive_ = platform::Get().SetScreenSaverEnabled(false);
    ApplyScreenMode();
    UpdateCursor();
}

// --- frame clock ---

int64_t TOrvaneDraw::Elapsed() const {
    return static_cast<int64_t>(platform::Get().Milliseconds() - startTime_);
}

int TOrvaneDraw::FramesBehind() const {
    const long double period = framePeriod_;
    // At 60 frames a second, 100 ms after the base with 3 frames counted, this is (100 - 50) /
    // 16.67, so 3 behind. Ahead of time it is negative.
    const long double behind =
        (static_cast<long double>(Elapsed() - baseTime_) - framesThisSecond_ * period) / period;
    return static_cast<int>(std::nearbyintl(behind));
}

void TOrvaneDraw::ResetClock() {
    baseTime_ = Elapsed();
    framesThisSecond_ = 0;
}

void TOrvaneDraw::WaitFrame() {
    platform::Platform& p = platform::Get();
    for (;;) {
        p.Sleep(1);
        // A lag beyond the limit is forgiven by starting the clock anew, so the game slows down
        // instead of racing to catch up.
        if (FramesBehind() > maxLag_) ResetClock();
        const int64_t start = Elapsed();
        int64_t now = start;
        const auto tick = [this] {
            return baseTime_ + framesThisSecond_ * static_cast<long double>(framePeriod_);
        };
        do {
            // The frame ends at the first millisecond past its tick: events are
            // waited for until then at most (a millisecond when already late).
            const long double wait = std::floor(tick() - static_cast<long double>(now)) + 1;
            // With the tick at 16.67 and now at 10 the wait is floor(6.67) + 1 = 7 ms, which ends
            // at 17, just past the tick.
            ProcessMessagesOrWait(static_cast<int>(std::clamp<long double>(wait, 1, 1000)));
            now = Elapsed();
        } while (tick() >= now);
        if (++framesThisSecond_ >= frameRate_) {
            // Re-anchor by exactly one second, so fractional periods never add up.
            baseTime_ += 1000;
            framesThisSecond_ = 0;
        }
        if (Elapsed() > start + 2 * static_cast<long double>(framePeriod_)) ResetClock();
        // While the application is inactive or the colour depth is below 16, the loop goes on
        // waiting for events and does not return to the game. The reset keeps that time from
        // counting as lag.
        if (ColorDepth() >= 16 && (!Application || Application->Active())) break;
        p.WaitEvent();
        ResetClock();
    }
    p.FrameCompleted();
}

void TOrvaneDraw::ProcessMessages() {
    if (!Application) return;
    Application->ProcessMessages();
    if (Application->Terminated()) AbortDrawing();
}

void TOrvaneDraw::ProcessMessagesOrWait(int ms) {
    if (!Application) return;
    Application->ProcessMessagesOrWait(ms);
    if (Application->Terminated()) AbortDrawing();
}

void TOrvaneDraw::Reset() { throw EOrvaneDrawReset(); }

// --- handlers ---

void TOrvaneDraw::ApplicationIdle(bool& done) {
    // OnMain can pump messages and so bring on another idle event; the flag keeps it from being
    // entered twice.
    if (inMain_) return;
    inMain_ = true;
    // A destructor clears the flag on each way out, exceptions included; otherwise an abort would
    // leave later idle events doing nothing.
    struct Leave {
        TOrvaneDraw* self;
        bool& done;
        ~Leave() {
            done = false;
            self->inMain_ = false;
        }
    } leave{this, done};
    try {
        if (OnMain) OnMain();
        WaitFrame();
    } catch (const EOrvaneDrawReset&) {
        platform::Get().NoteReset();
    }
}

void TOrvaneDraw::ApplicationException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const EOrvaneDrawReset&) {
        // A reset raised inside a window message goes on to the frame loop that pumped it.
        Reset();
    } catch (...) {
    }
    if (screenMode_ == smFullScreen) SetScreenMode(smWindow);
    std::string text;
    bool show = true;
    try {
        // Thrown again to sort it by type. bad_alloc has to be caught before std::exception, its
        // base. EAbort ends the program without a message and leaves ExitCode alone.
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        text = kOutOfMemoryText;
    } catch (const EAbort&) {
        show = false;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "Unknown error.";
    }
    if (Application) {
        if (show) {
            Application->MessageBox(text, Application->Title);
            Application->ExitCode = 1;
        }
        Application->Terminate();
    }
}

void TOrvaneDraw::KeyDown(int virtualKey, bool alt) {
    // The shortcuts count only while OnMain or WaitFrame is running, so an F12 reset has
    // ApplicationIdle to catch it.
    if (!inMain_) return;
    if (virtualKey == vk::F4 && !alt) ToggleScreenMode();
    if (virtualKey == vk::Return && alt) ToggleScreenMode();
    if (virtualKey == vk::F5) SetScreenZoom(!screenZoom_);
    if (virtualKey == vk::F12) Reset();
}

void TOrvaneDraw::FormCloseQuery(bool& canClose) {
    // A null Board means closing was already agreed to, so the screen saver is restored only once.
    // Dropping Board also stops Present from drawing.
    if (!Board) return;
    if (previousCloseQuery_) previousCloseQuery_(canClose);
    if (!canClose) return;
    platform::Get().SetScreenSaverEnabled(screenSaverWasActive_);
    Board.reset();
}

void TOrvaneDraw::UpdateCursor() {
    // The pointer is hidden over the picture while the game has the focus.
    if (form_) platform::Get().ShowCursor(!(Application && Application->Active()));
}

// --- display ---

void TOrvaneDraw::Present() {
    if (!Board) return;
    if (screenMode_ == smWindow && ColorDepth() <= 15) return;
    Board->StretchTo(ScreenRect);
}

void TOrvaneDraw::PaintBoxPaint() {
    if (screenMode_ == smWindow && ColorDepth() >= 16) Present();
}

void TOrvaneDraw::ToggleScreenMode() {
    SetScreenMode(screenMode_ == smWindow ? smFullScreen : smWindow);
}

void TOrvaneDraw::SizeWindow() {
    ScreenRect = screenZoom_ ? Rect(0, 0, 640, 480) : Rect(0, 0, 320, 240);
    platform::Get().SetWindowed(ScreenRect.Right, ScreenRect.Bottom);
}

void TOrvaneDraw::ApplyScreenMode() {
    platform::Platform& p = platform::Get();
    // A playing movie is paused across the change and placed again before it runs, because
    // ScreenRect may have moved.
    if (MoviePlaying) movie_->Pause();
    if (!displayReady_) {
        // Before Initialize only the listeners hear of it.
    } else if (screenMode_ == smFullScreen) {
        if (lowResolution_) {
            ScreenRect = Rect(0, 0, 320, 240);
            p.SetFullScreen(320, 240);
        } else {
            // Unzoomed, the 320 by 240 picture sits in the middle: (640 - 320) / 2 = 160 and (480
            // - 240) / 2 = 120.
            ScreenRect = screenZoom_ ? Rect(0, 0, 640, 480) : Rect(160, 120, 480, 360);
            p.SetFullScreen(640, 480);
        }
    } else {
        SizeWindow();
    }
    if (OnModeChange) OnModeChange();
    if (MoviePlaying) {
        PositionVideo();
        movie_->Run();
    }
}

void TOrvaneDraw::SetScreenMode(TScreenMode value) {
    if (value == screenMode_) return;
    if (screenMode_ == smFullScreen)
        for (int i = 0; i < 3; ++i) Present();
    // Read before the mode changes, since the conversion depends on it: unzoomed full-screen (260,
    // 200) is (100, 80) in the game, and that is where the pointer goes in the window.
    const TPoint mouse = GetGameMousePos();
    screenMode_ = value;
    ApplyScreenMode();
    if (MoviePlaying) PositionVideo();
    SetGameMousePos(mouse);
    ResetClock();
}

void TOrvaneDraw::SetScreenZoom(bool value) {
    if (value == screenZoom_) return;
    screenZoom_ = value;
    if (screenMode_ == smFullScreen) {
        // The zoom moves the picture within the 640 by 480 mode without a mode change; in low
        // resolution it is only remembered.
        if (!lowResolution_) ScreenRect = value ? Rect(0, 0, 640, 480) : Rect(160, 120, 480, 360);
    } else {
        SizeWindow();
    }
    if (MoviePlaying) PositionVideo();
    ResetClock();
}

void TOrvaneDraw::SetLowResolution(bool value) {
    if (value == lowResolution_) return;
    lowResolution_ = value;
    if (screenMode_ == smFullScreen) ApplyScreenMode();
}

// --- movies ---

void TOrvaneDraw::SetUseMovie(bool value) {
    if (value == useMovie_) return;
    useMovie_ = value;
    if (value) CreateFilterGraph();
    else movie_.reset();
}

void TOrvaneDraw::CreateFilterGraph() {
    if (movie_) return;
    movie_ = platform::Get().CreateMoviePlayer();
    if (!movie_) throw EDirectShowError(kNoMoviesText, 0);
}

void TOrvaneDraw::PlayMovie(const std::string& fileName, int x, int y, int w, int h) {
    if (!movie_) return;
    // Every movie starts with a fresh player.
    movie_.reset();
    CreateFilterGraph();
    MovieRect = Bounds(x, y, w, h);
    // Runs on each way out, a failed Open or an abort from ProcessMessages included. The clock
    // restarts because the movie's length would otherwise count as lag.
    struct CleanUp {
        TOrvaneDraw& d;
        ~CleanUp() {
            d.MoviePlaying = false;
            d.movie_->Stop();
            d.MovieRect = TRect{};
            d.PositionVideo();
            d.ResetClock();
        }
    } cleanUp{*this};
    CheckDirectShow(movie_->Open(IsGameFile(fileName) ? fileName : ""));
    PositionVideo();
    MoviePlaying = true;
    movie_->Run();
    for (;;) {
        const int event = movie_->WaitForEvent(100);
        if (event == platform::kMovieComplete || event == 2 || event == platform::kMovieErrorAbort) break;
        ProcessMessages();
        // Losing the focus pauses the movie and shows the pointer. Messages are still pumped in
        // here, so closing the program gets through as an abort.
        if (Application && !Application->Active()) {
            movie_->Pause();
            platform::Get().ShowCursor(true);
            while (!Application->Active()) {
                platform::Get().WaitEvent();
                ProcessMessages();
            }
            movie_->Run();
            platform::Get().ShowCursor(false);
        }
    }
}

void TOrvaneDraw::PositionVideo() {
    if (!movie_) return;
    const TRect& r = ScreenRect;
    const TRect& m = MovieRect;
    // A width of 640 means the picture is doubled: a movie Left of 10 lands at 0 + 20 = 20.
    // Unzoomed full screen gives 160 + 10 = 170.
    if (r.Width() == 640)
        movie_->SetRect(Bounds(r.Left + 2 * m.Left, r.Top + 2 * m.Top, 2 * m.Width(), 2 * m.Height()));
    else
        movie_->SetRect(Bounds(r.Left + m.Left, r.Top + m.Top, m.Width(), m.Height()));
}

int TOrvaneDraw::ColorDepth() const { return platform::Get().ColorDepth(); }

TPoint TOrvaneDraw::GetGameMousePos() const {
    const TPoint p = platform::Get().GetMousePos();
    if (screenMode_ == smWindow || lowResolution_) return p;
    if (screenZoom_) return {p.X / 2, p.Y / 2};
    return {p.X - 160, p.Y - 120};
}

void TOrvaneDraw::SetGameMousePos(const TPoint& pos) {
    TPoint p = pos;
    // The inverse of GetGameMousePos: (100, 80) becomes (200, 160) when zoomed and (260, 200) when
    // not.
    if (screenMode_ == smFullScreen && !lowResolution_)
        p = screenZoom_ ? TPoint{pos.X * 2, pos.Y * 2} : TPoint{pos.X + 160, pos.Y + 120};
    platform::Get().SetMousePos(p);
}
