// Movies on the SDL back end: decoded with the media libraries on the main
// thread while the frame loop waits, shown over the last presented picture,
// the sound through an audio device of its own.
#include <SDL.h>
#include <algorithm>
#include <deque>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "SdlPlatform.h"

namespace platform {

namespace {
constexpr int kAudioRate = 44100;
// Stereo 16-bit sound takes 44100 * 2 * 2 = 176400 bytes a second, so the limit below, 88200
// bytes, is half a second.
constexpr int kAudioChannels = 2;
// Sound is decoded ahead of its time by at most this much.
constexpr Uint32 kAudioAheadBytes = kAudioRate * kAudioChannels * 2 / 2;
} // namespace

// Plays one file without a thread of its own: Open prepares the decoders and outputs, Run and
// Pause move the clock and the sound device, and reading, decoding and showing happen inside
// WaitForEvent. The movie therefore stands still on screen unless that is called again and again.
class SdlMoviePlayer : public MoviePlayer {
public:
    explicit SdlMoviePlayer(SdlPlatform& owner) : owner_(owner) {}
    ~SdlMoviePlayer() override { Close(); }

    uint32_t Open(const std::string& path) override;
    void SetRect(const TRect& rect) override { rect_ = rect; }
    void Run() override;
    void Pause() override;
    void Stop() override { Close(); }
    int WaitForEvent(int milliseconds) override;

private:
    // A decoded picture, due at ms on the movie's own clock, with rows packed at four bytes a
    // pixel.
    struct Frame {
        int64_t ms;
        std::vector<uint8_t> bgra;
    };
    void Close();
    int64_t Now() const;
    bool ReadPacket();
    void DecodeVideo(AVPacket* packet);
    void DecodeAudio(AVPacket* packet);
    void Show(const Frame& frame);

    // The platform must outlive the player, because texture_ belongs to its renderer.
    SdlPlatform& owner_;
    TRect rect_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    // Negative while there is no such stream, so that no packet matches it.
    int videoStream_ = -1, audioStream_ = -1;
    SwsContext* scaler_ = nullptr;
    SwrContext* resampler_ = nullptr;
    // Shared by both decoders, and emptied after every use.
    AVFrame* frame_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    // Frames waiting to be shown, in the order the decoder gave them.
    std::deque<Frame> pending_;
    // Set when ReadPacket finds nothing more; the decoders have been drained by then.
    bool ended_ = false;
    bool running_ = false;
    uint64_t startedAt_ = 0; // the clock when play time 0 was, moved on by pauses
    uint64_t pausedAt_ = 0;
};

std::unique_ptr<MoviePlayer> SdlPlatform::CreateMoviePlayer() {
    return std::make_unique<SdlMoviePlayer>(*this);
}

uint32_t SdlMoviePlayer::Open(const std::string& path) {
    Close();
    // The probe opens and closes the file by itself and supplies the exact result code; the file
    // is then opened again for playing.
    const MovieInfo info = ProbeMovie(path);
    if (info.result != kMovieOk) return info.result;
    if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) != 0 ||
        avformat_find_stream_info(format_, nullptr) < 0) {
        Close();
        return kMovieUnknownFileType;
    }
    // Picks the best stream of a type and opens its decoder. One type may fail: the movie then
    // plays with the other alone.
    const auto openCodec = [this](AVMediaType type, int& stream) -> AVCodecContext* {
        const AVCodec* codec = nullptr;
        stream = av_find_best_stream(format_, type, -1, -1, &codec, 0);
        if (stream < 0 || !codec) return nullptr;
        AVCodecContext* context = avcodec_alloc_context3(codec);
        if (!context || avcodec_parameters_to_context(context, format_->streams[stream]->codecpar) < 0 ||
            avcodec_open2(context, codec, nullptr) < 0) {
            avcodec_free_context(&context);
            // ReadPacket goes by this index alone. Left at the stream's number, it would send
            // packets to a decoder that does not exist.
            stream = -1;
            return nullptr;
        }
        return context;
    };
    video_ = openCodec(AVMEDIA_TYPE_VIDEO, videoStream_);
    audio_ = openCodec(AVMEDIA_TYPE_AUDIO, audioStream_);
    if (!video_ && !audio_) {
        Close();
        return kMovieNoDecompressor;
    }
    frame_ = av_frame_alloc();
    // ARGB8888 names a 32-bit value, which lies in memory as B, G, R, A on a little-endian
    // machine, matching the decoded frames. Without a renderer there is no texture, and the raw
    // pixels are drawn instead.
    if (video_ && owner_.renderer_)
        texture_ = SDL_CreateTexture(owner_.renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, video_->width, video_->height);
    // The platform's constructor leaves the audio subsystem out, so the first movie with sound
    // starts it.
    if (audio_ && (SDL_WasInit(SDL_INIT_AUDIO) || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)) {
        SDL_AudioSpec want{}, have{};
        want.freq = kAudioRate;
        want.format = AUDIO_S16SYS;
        want.channels = kAudioChannels;
        want.samples = 1024;
        // With no changes allowed, SDL converts to the hardware's format itself. No callback is
        // set, so sound is queued, and the device stays paused until Run.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        AVChannelLayout stereo;
        av_channel_layout_default(&stereo, kAudioChannels);
        if (device_ && swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, kAudioRate,
                                           &audio_->ch_layout, audio_->sample_fmt,
                                           audio_->sample_rate, 0, nullptr) == 0)
            swr_init(resampler_);
        // Without a sound device the movie plays silently.
    }
    return kMovieOk;
}

void SdlMoviePlayer::Close() {
    // Also runs on a half-opened or already closed player, so every handle is null or zero
    // afterwards. The media libraries' free calls that take an address clear the pointer
    // themselves; sws_freeContext does not.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    swr_free(&resampler_);
    av_frame_free(&frame_);
    avcodec_free_context(&video_);
    avcodec_free_context(&audio_);
    avformat_close_input(&format_);
    pending_.clear();
    ended_ = running_ = false;
    videoStream_ = audioStream_ = -1;
}

int64_t SdlMoviePlayer::Now() const {
    // While paused the clock stands at the moment of the pause.
    const uint64_t at = running_ ? SDL_GetTicks64() : pausedAt_;
    return static_cast<int64_t>(at - startedAt_);
}

void SdlMoviePlayer::Run() {
    if (running_ || !format_) return;
    const uint64_t now = SDL_GetTicks64();
    // The start moves on by the length of the pause: started at 1000, paused at 3000 and resumed
    // at 8000, it becomes 6000, and play time goes on from 2000.
    startedAt_ = startedAt_ == 0 ? now : startedAt_ + (now - pausedAt_);
    running_ = true;
    if (device_) SDL_PauseAudioDevice(device_, 0);
}

void SdlMoviePlayer::Pause() {
    if (!running_) return;
    pausedAt_ = SDL_GetTicks64();
    running_ = false;
    if (device_) SDL_PauseAudioDevice(device_, 1);
}

bool SdlMoviePlayer::ReadPacket() {
    AVPacket* packet = av_packet_alloc();
    // A read error counts as the end of the file too.
    const bool got = av_read_frame(format_, packet) >= 0;
    if (got) {
        if (packet->stream_index == videoStream_) DecodeVideo(packet);
        else if (packet->stream_index == audioStream_) DecodeAudio(packet);
    } else {
        // Drain the decoders.
        if (video_) DecodeVideo(nullptr);
        // A null packet tells a decoder to give out the frames it still holds back; without it the
        // last ones would be lost.
        if (audio_) DecodeAudio(nullptr);
    }
    av_packet_free(&packet);
    return got;
}

void SdlMoviePlayer::DecodeVideo(AVPacket* packet) {
    // A packet the decoder refuses is skipped and the movie goes on.
    if (avcodec_send_packet(video_, packet) < 0) return;
    const AVRational base = format_->streams[videoStream_]->time_base;
    // One packet may yield no frame or several.
    while (avcodec_receive_frame(video_, frame_) == 0) {
        Frame f;
        // A frame without a time counts as 0 and is due at once.
        const int64_t pts = frame_->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : frame_->best_effort_timestamp;
        // With a time base of 1/90000, a stamp of 180000 becomes 2000 ms.
        f.ms = av_rescale_q(pts, base, AVRational{1, 1000});
        // The scaler is kept while size and format stay the same and rebuilt when they change.
        scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height,
                                       static_cast<AVPixelFormat>(frame_->format), video_->width,
                                       video_->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
        f.bgra.resize(static_cast<size_t>(video_->width) * video_->height * 4);
        uint8_t* planes[1] = {f.bgra.data()};
        const int strides[1] = {video_->width * 4};
        if (scaler_) sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
        pending_.push_back(std::move(f));
        av_frame_unref(frame_);
    }
}

void SdlMoviePlayer::DecodeAudio(AVPacket* packet) {
    if (avcodec_send_packet(audio_, packet) < 0) return;
    while (avcodec_receive_frame(audio_, frame_) == 0) {
        // Without a device the sound is still decoded, then dropped.
        if (device_ && resampler_) {
            // An upper bound that includes samples the resampler still holds. Just the count
            // really converted is queued.
            const int outSamples = swr_get_out_samples(resampler_, frame_->nb_samples);
            std::vector<int16_t> out(static_cast<size_t>(std::max(outSamples, 0)) * kAudioChannels);
            uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(out.data())};
            const int converted = swr_convert(resampler_, outPlanes, outSamples,
                                              const_cast<const uint8_t**>(frame_->extended_data),
                                              frame_->nb_samples);
            if (converted > 0)
                SDL_QueueAudio(device_, out.data(),
                               static_cast<Uint32>(converted * kAudioChannels * sizeof(int16_t)));
        }
        av_frame_unref(frame_);
    }
}

void SdlMoviePlayer::Show(const Frame& frame) {
    owner_.ShowMovieFrame(texture_, frame.bgra.data(), video_->width, video_->height, rect_);
}

int SdlMoviePlayer::WaitForEvent(int milliseconds) {
    if (!format_) return kMovieErrorAbort;
    // A negative wait counts as 0. The deadline is tested at the end of a round, so one round of
    // playing is done even then.
    const uint64_t deadline = SDL_GetTicks64() + static_cast<uint64_t>(std::max(milliseconds, 0));
    for (;;) {
        // A paused movie just waits out the time. In a running one, reading on for sound stops at
        // eight waiting frames, since each is a whole uncompressed picture.
        if (running_) {
            // Keep a frame in hand and the sound a little ahead of its time.
            while (!ended_ && (pending_.empty() || (device_ && SDL_GetQueuedAudioSize(device_) < kAudioAheadBytes &&
                                                     pending_.size() < 8)))
                ended_ = !ReadPacket();
            // The latest frame that is due is shown; late ones before it are dropped.
            const int64_t now = Now();
            while (pending_.size() >= 2 && pending_[1].ms <= now) pending_.pop_front();
            // With frames at 0, 40 and 80 ms and the clock at 50, the first has just been dropped,
            // the second is shown and the third stays for a later round.
            if (!pending_.empty() && pending_.front().ms <= now) {
                Show(pending_.front());
                pending_.pop_front();
            }
            // The end waits for both the last picture and the last queued sound.
            if (ended_ && pending_.empty() && (!device_ || SDL_GetQueuedAudioSize(device_) == 0))
                return kMovieComplete;
        }
        if (SDL_GetTicks64() >= deadline) return kMovieNoEvent;
        SDL_Delay(2);
    }
}

} // namespace platform
