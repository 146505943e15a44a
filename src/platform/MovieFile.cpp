/*
 * Opens a movie file just long enough to learn its length and which kinds of stream have a
 * decoder, and turns each failure on the way into a result code.
 */
#include <sys/stat.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "MoviePlayer.h"

namespace platform {

MovieInfo ProbeMovie(const std::string& path) {
    MovieInfo info;
    struct stat st {};
    // A folder is refused here like a missing file.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        info.result = kMovieNotFound;
        return info;
    }
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) != 0) {
        info.result = kMovieUnknownFileType;
        return info;
    }
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        info.result = kMovieUnknownFileType;
        return info;
    }
    bool missingCodec = false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type != AVMEDIA_TYPE_VIDEO && p->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        // A missing decoder is fatal only if nothing else can play: a film with readable sound but
        // an unknown picture codec still ends as kMovieOk.
        if (!avcodec_find_decoder(p->codec_id)) {
            missingCodec = true;
            continue;
        }
        (p->codec_type == AVMEDIA_TYPE_VIDEO ? info.hasVideo : info.hasAudio) = true;
    }
    // Durations come in microseconds, so the divisor is 1000: 2500000 becomes 2500 ms. An unknown
    // length stays 0.
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        info.durationMs = format->duration / (AV_TIME_BASE / 1000);
    avformat_close_input(&format);
    if (!info.hasVideo && !info.hasAudio) info.result = missingCodec ? kMovieNoDecompressor : kMovieCannotRender;
    return info;
}

} // namespace platform
