#include "WaveDecoder.h"

#include <SDL.h>

#include "../platform/Exception.h"

namespace canzovo {
namespace {

struct WaveBuffer {
    Uint8* data = nullptr;
    ~WaveBuffer() { SDL_FreeWAV(data); }
};

struct StreamHandle {
    SDL_AudioStream* stream = nullptr;
    ~StreamHandle() { SDL_FreeAudioStream(stream); }
};

} // namespace

std::shared_ptr<const Pcm> DecodeWave(std::string_view bytes, int outputRate) {
    if (bytes.size() > INT32_MAX) throw Exception("The sound is too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) throw Exception("Cannot read the sound");
    SDL_AudioSpec spec{};
    WaveBuffer wave;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &wave.data, &length))
        throw Exception(std::string("Cannot decode the sound: ") + SDL_GetError());

    auto pcm = std::make_shared<Pcm>();
    pcm->channels = spec.channels == 1 ? 1 : 2;
    StreamHandle convert;
    convert.stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                        static_cast<Uint8>(pcm->channels), outputRate);
    if (!convert.stream || SDL_AudioStreamPut(convert.stream, wave.data, static_cast<int>(length)) ||
        SDL_AudioStreamFlush(convert.stream))
        throw Exception(std::string("Cannot convert the sound: ") + SDL_GetError());
    const int available = SDL_AudioStreamAvailable(convert.stream);
    pcm->samples.resize(static_cast<size_t>(available) / sizeof(int16_t));
    const int got = SDL_AudioStreamGet(convert.stream, pcm->samples.data(), available);
    if (got < 0) throw Exception(std::string("Cannot convert the sound: ") + SDL_GetError());
    pcm->samples.resize(static_cast<size_t>(got) / sizeof(int16_t));
    pcm->frames = static_cast<int64_t>(pcm->samples.size()) / pcm->channels;
    if (pcm->frames == 0) throw Exception("The sound is empty");
    return pcm;
}

} // namespace canzovo
