#include "WaveDecoder.h"

#include <SDL.h>

#include <algorithm>

#include "../platform/Exception.h"

namespace canzovo {
namespace {

struct WaveBuffer {
    Uint8* data = nullptr;
    ~WaveBuffer() { SDL_FreeWAV(data); }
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
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(pcm->channels), outputRate) < 0)
        throw Exception(std::string("Cannot convert the sound: ") + SDL_GetError());
    if (uint64_t{length} * static_cast<uint64_t>(cvt.len_mult) > INT32_MAX)
        throw Exception("The sound is too large");
    cvt.len = static_cast<int>(length);
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::copy(wave.data, wave.data + length, buffer.begin());
    cvt.buf = buffer.data();
    if (SDL_ConvertAudio(&cvt) < 0)
        throw Exception(std::string("Cannot convert the sound: ") + SDL_GetError());
    const auto* converted = reinterpret_cast<const int16_t*>(buffer.data());
    pcm->samples.assign(converted, converted + cvt.len_cvt / static_cast<int>(sizeof(int16_t)));
    pcm->frames = static_cast<int64_t>(pcm->samples.size()) / pcm->channels;
    if (pcm->frames == 0) throw Exception("The sound is empty");
    return pcm;
}

} // namespace canzovo
