/*
 * Turns a script into actions tied to frame numbers and runs them from the program's own calls.
 * The constructor parses and sorts the directives, FrameCompleted runs those of the frame it has
 * just counted, and key presses, close requests and activity changes wait in events_ until
 * PumpEventsOrWait hands them to the sink. Sleeps, empty polls, stalls and movie waits all go
 * through AdvanceClock, which also fires the timers on the calling thread. Numbered trace lines
 * carry frame_ + 1, because frame_ counts completed frames and the line belongs to the one in
 * progress.
 */
#include "HeadlessPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "Exception.h"
#include "PngWrite.h"
#include "SoundRecorder.h"

namespace platform {
namespace {

constexpr int kBoardWidth = 320;
constexpr int kBoardHeight = 240;

std::string ReadScriptFile(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw Exception("Cannot read the script " + fileName);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Hex32(uint32_t value) {
    // Eight digits and the terminating zero; 255 gives "000000ff", so every checksum in the trace
    // has the same width.
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", value);
    return buffer;
}

} // namespace

// A variable that is set but empty counts as unset. A script that is named but cannot be read
// throws, so a run does not go on without its input.
HeadlessOptions HeadlessOptions::FromEnvironment() {
    HeadlessOptions options;
    if (const char* script = std::getenv("TALMOR_SCRIPT"); script && *script)
        options.script = ReadScriptFile(script);
    if (const char* trace = std::getenv("TALMOR_TRACE"); trace && *trace) options.tracePath = trace;
    return options;
}

HeadlessPlatform::HeadlessPlatform(HeadlessOptions options)
    : lastPresented_(kBoardWidth * kBoardHeight, 0), sound_(std::make_unique<SoundRecorder>(*this)) {
    if (!options.tracePath.empty()) {
        // Opening with "wb" empties a trace left by an earlier run and keeps line ends as a bare
        // '\n'.
        trace_ = std::fopen(options.tracePath.c_str(), "wb");
        if (!trace_) throw Exception("Cannot write the trace " + options.tracePath);
    }
    ParseScript(options.script);
}

HeadlessPlatform::~HeadlessPlatform() {
    if (trace_) std::fclose(trace_);
}

// Each line is a verb, a frame number and the verb's arguments. Anything else throws with the line
// number and the line's text, its '#' comment already cut off.
void HeadlessPlatform::ParseScript(const std::string& script) {
    bool hasQuit = false;
    std::istringstream lines(script);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        const auto fail = [&] {
            throw Exception("Script line " + std::to_string(lineNumber) + ": " + line);
        };
        int frame = 0;
        // The size test must come first, since w[1] exists only when there are two words. fail()
        // throws, so the code below can rely on a frame of zero or more.
        if (w.size() < 2 || !(std::istringstream(w[1]) >> frame) || frame < 0) fail();
        if (w[0] == "quit" && w.size() == 2) {
            hasQuit = true;
            directives_.push_back({frame, [this] { RequestClose(); }});
        } else if (w[0] == "key" && w.size() >= 4 && (w.back() == "down" || w.back() == "up")) {
            std::string name = w[2];
            // A key name may hold spaces, so the words between the frame and the final "down" or
            // "up" are joined again: "key 5 a b down" looks up "a b".
            for (size_t i = 3; i + 1 < w.size(); ++i) name += " " + w[i];
            const int key = VirtualKeyFromName(name);
            if (key == 0) fail();
            if (w.back() == "down") directives_.push_back({frame, [this, key] { PressKey(key); }});
            else directives_.push_back({frame, [this, key] { ReleaseKey(key); }});
        } else if (w[0] == "shot" && w.size() == 3) {
            const std::string file = w[2];
            directives_.push_back({frame, [this, file] { WriteShot(file); }});
        } else if (w[0] == "stall" && w.size() == 3) {
            int ms = 0;
            if (!(std::istringstream(w[2]) >> ms) || ms < 0) fail();
            // A stall moves the clock inside FrameCompleted, so timers fire during it while the
            // frame count stays put.
            directives_.push_back({frame, [this, ms] { AdvanceClock(static_cast<uint64_t>(ms)); }});
        } else {
            fail();
        }
    }
    // Without a quit line the run still ends, because a close request is added at the default
    // frame.
    if (!hasQuit) directives_.push_back({kDefaultQuitFrame, [this] { RequestClose(); }});
    // The sort must be stable, so that directives of one frame keep their script order.
    // FrameCompleted depends on ascending frames to stop early.
    std::stable_sort(directives_.begin(), directives_.end(),
                     [](const Directive& a, const Directive& b) { return a.frame < b.frame; });
}

// Steps from one due timer to the next, setting the clock to each due time before its callback
// runs, so the callback reads the moment it was due. With a 10 ms timer just started, advancing by
// 25 fires it at 10 and 20, then leaves the clock at 25 and the timer due at 30. Timers due at the
// same time fire in the order they stand in timers_.
void HeadlessPlatform::AdvanceClock(uint64_t ms) {
    const uint64_t target = now_ + ms;
    for (;;) {
        auto next = std::min_element(timers_.begin(), timers_.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (next == timers_.end() || next->due > target) break;
        now_ = next->due;
        // The next due time is set before the callback, which may change timers_ and so invalidate
        // the iterator. It counts from the old due time, so the period does not drift.
        next->due += next->period;
        auto callback = next->callback; // the callback may stop timers
        callback();
    }
    now_ = target;
}

void HeadlessPlatform::Sleep(int ms) { AdvanceClock(static_cast<uint64_t>(std::max(ms, 0))); }

// Either lets a millisecond pass or delivers events, never both in one call. Events queued by a
// handler during delivery go out in the same call, as the loop runs until the queue is empty.
void HeadlessPlatform::PumpEventsOrWait(int) {
    if (events_.empty()) {
        AdvanceClock(1);
        return;
    }
    while (!events_.empty()) {
        // Taken off the queue before it runs, so a handler can queue more events. Without a sink
        // the event is dropped.
        auto event = std::move(events_.front());
        events_.pop_front();
        if (Sink()) event(*Sink());
    }
}

// Delivers nothing itself; queued events stay for PumpEventsOrWait.
void HeadlessPlatform::WaitEvent() {
    if (events_.empty()) AdvanceClock(1);
}

int HeadlessPlatform::StartTimer(int periodMs, std::function<void()> callback) {
    // The period is at least 1, since with 0 the due time would never move on and AdvanceClock
    // would loop forever.
    const uint64_t period = static_cast<uint64_t>(std::max(periodMs, 1));
    timers_.push_back({nextTimerId_, period, now_ + period, std::move(callback)});
    return nextTimerId_++;
}

double HeadlessPlatform::LocalDateTime() {
    // The fraction is the part of the day gone by: 43,200,000 ms after the start gives 36526.5,
    // which is noon.
    return kStartDay + static_cast<double>(now_ - kStartTime) / 86400000.0;
}

void HeadlessPlatform::StopTimer(int id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

void HeadlessPlatform::SetWindowed(int clientWidth, int clientHeight) {
    fullScreen_ = false;
    screenSize_ = {clientWidth, clientHeight};
}

void HeadlessPlatform::SetFullScreen(int displayWidth, int displayHeight) {
    fullScreen_ = true;
    screenSize_ = {displayWidth, displayHeight};
}

// Keeps the top left 320 by 240 pixels at most and ignores dest. A smaller picture leaves the rest
// black, and the checksum covers the whole board, so no pixels of an earlier frame can affect it.
void HeadlessPlatform::Present(const uint16_t* pixels, int width, int height, int pitchBytes,
                               const TRect& dest) {
    const int w = std::min(width, kBoardWidth), h = std::min(height, kBoardHeight);
    std::fill(lastPresented_.begin(), lastPresented_.end(), 0);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may be more than width * 2, so the row address is worked out
        // on a byte pointer.
        const auto* row = reinterpret_cast<const uint16_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitchBytes);
        std::copy(row, row + w, lastPresented_.begin() + y * kBoardWidth);
    }
    Trace("present " + std::to_string(frame_ + 1) + " " +
          Hex32(Crc32(lastPresented_.data(), lastPresented_.size() * sizeof(uint16_t))));
    // Called last, so the hook already sees this frame in LastPresented and TraceLines.
    if (OnPresent) OnPresent();
}

bool HeadlessPlatform::SetScreenSaverEnabled(bool enabled) {
    const bool was = screenSaver_;
    screenSaver_ = enabled;
    return was;
}

void HeadlessPlatform::MessageBox(const std::string& caption, const std::string& text) {
    std::cerr << caption << ": " << text << std::endl;
    Trace("message " + caption + " | " + text);
}

void HeadlessPlatform::Warning(const std::string& text) {
    Platform::Warning(text);
    Trace("warning " + text);
}

void* HeadlessPlatform::GetProcAddress(void* library, const char* name) {
    // The library must really have the entry; the call then goes to the recorder.
    if (!Platform::GetProcAddress(library, name)) return nullptr;
    // Names the recorder knows get its entry; the others go to the real library.
    if (void* recorded = SoundRecorder::Entry(name)) return recorded;
    return Platform::GetProcAddress(library, name);
}

namespace {

// Shows no picture: it keeps the probed length and the time played, and moves the owner's clock in
// place of playback.
class HeadlessMoviePlayer : public MoviePlayer {
public:
    explicit HeadlessMoviePlayer(HeadlessPlatform& owner) : owner_(owner) {}
    uint32_t Open(const std::string& path) override {
        const MovieInfo info = ProbeMovie(path);
        owner_.Trace("movie " + std::to_string(owner_.Frame() + 1) + " " + owner_.Sound().TracePath(path.c_str()) +
                     " " + (info.result == kMovieOk ? std::to_string(info.durationMs) + " ms" : "refused"));
        length_ = info.durationMs;
        played_ = 0;
        return info.result;
    }
    void SetRect(const TRect& rect) override {}
    void Run() override { running_ = true; }
    void Pause() override { running_ = false; }
    void Stop() override { running_ = false; }
    int WaitForEvent(int milliseconds) override {
        // While running, a wait is cut at the movie's end: with 1000 ms in length and 900 played,
        // waiting 200 moves the clock by 100 and reports completion. While paused the full wait
        // passes and played_ stays.
        const int64_t step = running_ ? std::min<int64_t>(milliseconds, length_ - played_) : milliseconds;
        owner_.AdvanceClock(static_cast<uint64_t>(std::max<int64_t>(step, 0)));
        if (running_) played_ += std::max<int64_t>(step, 0);
        return running_ && played_ >= length_ ? kMovieComplete : kMovieNoEvent;
    }

private:
    HeadlessPlatform& owner_;
    int64_t length_ = 0, played_ = 0;
    bool running_ = false;
};

} // namespace

std::unique_ptr<MoviePlayer> HeadlessPlatform::CreateMoviePlayer() {
    return std::make_unique<HeadlessMoviePlayer>(*this);
}

void HeadlessPlatform::FrameCompleted() {
    ++frame_;
    // Directives of this frame run in script order; an action never adds directives.
    for (const auto& d : directives_) {
        // frame_ rises by one a call, so a directive matches once.
        if (d.frame == frame_) d.action();
        if (d.frame > frame_) break;
    }
}

void HeadlessPlatform::NoteScene(int scene) {
    Trace("scene " + std::to_string(frame_ + 1) + " " + std::to_string(scene));
}

void HeadlessPlatform::NoteReset() { Trace("reset " + std::to_string(frame_ + 1)); }

void HeadlessPlatform::NoteExit(int code) { Trace("exit " + std::to_string(code)); }

void HeadlessPlatform::PressKey(int virtualKey) {
    keys_.Press(virtualKey);
    // Read at the time of the press, so releasing Alt before the event is delivered does not
    // change what the sink gets.
    const bool alt = keys_.Held(vk::Menu);
    events_.push_back([virtualKey, alt](EventSink& sink) { sink.KeyDown(virtualKey, alt); });
}

// Only the key table changes; the sink gets no event for a release.
void HeadlessPlatform::ReleaseKey(int virtualKey) { keys_.Release(virtualKey); }

void HeadlessPlatform::RequestClose() {
    events_.push_back([](EventSink& sink) { sink.CloseRequested(); });
}

void HeadlessPlatform::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // Keys held when the program goes inactive count as up, though a press not yet sampled is
    // still reported once by KeyTable.
    if (!active) keys_.ReleaseAll();
    events_.push_back([active](EventSink& sink) { sink.ActiveChanged(active); });
}

void HeadlessPlatform::Trace(const std::string& line) {
    traceLines_.push_back(line);
    if (trace_) {
        std::fputs(line.c_str(), trace_);
        std::fputc('\n', trace_);
        // Flushed line by line, so the trace is on hand up to the last line if the program dies.
        std::fflush(trace_);
    }
}

// Saves the last presented picture, which may be from an earlier frame. A failed write is only
// reported and the run goes on.
void HeadlessPlatform::WriteShot(const std::string& fileName) const {
    if (!WriteRgb565Png(fileName, lastPresented_.data(), kBoardWidth, kBoardHeight))
        std::cerr << "Cannot write the shot " << fileName << std::endl;
}

} // namespace platform
