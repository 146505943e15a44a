#pragma once

#include <cstdint>
#include <string>

#include "Geometry.h"

namespace platform {

// Result codes of movie playback, in the numbering of the original's media
// framework (the program names them in its error messages).
constexpr uint32_t kMovieOk = 0;
constexpr uint32_t kMovieNotFound = 0x80040216;       // the file is missing
constexpr uint32_t kMovieCannotRender = 0x80040218;   // no stream can be shown
constexpr uint32_t kMovieUnknownFileType = 0x80040240;
constexpr uint32_t kMovieNoDecompressor = 0x80040255; // a stream's codec is missing
constexpr uint32_t kMovieNoAudioHardware = 0x80040256;

// Events of a playing movie.
constexpr int kMovieNoEvent = 0;
constexpr int kMovieComplete = 1;
constexpr int kMovieErrorAbort = 3;

// One movie file played into a rectangle of the window's client area (or of
// the display in full screen), over the last presented picture.
class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;
    // Prepares the file; kMovieOk or a result code.
    virtual uint32_t Open(const std::string& path) = 0;
    virtual void SetRect(const TRect& rect) = 0;
    virtual void Run() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Plays on for at most this long; returns the event that ended the wait.
    virtual int WaitForEvent(int milliseconds) = 0;
};

// What a movie file holds, read with the media libraries without decoding.
struct MovieInfo {
    uint32_t result = kMovieOk;
    int64_t durationMs = 0;
    bool hasVideo = false;
    bool hasAudio = false;
};
MovieInfo ProbeMovie(const std::string& path);

} // namespace platform
