// The sound engine's cost: mixing one device buffer with a MIDI tune and four
// effects playing, and decoding an effect that is not reserved. "audio_per_cpu"
// is seconds of sound made per second of CPU; its inverse is the CPU share.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SoundEngine.h"
#include "WaveDecoder.h"

namespace {

// kBuffer counts frames, not floats: 512 frames at 44100 a second are about 11.6 ms of sound.
constexpr int kRate = 44100;
constexpr int kBuffer = 512;

// Most significant byte first, as MIDI files store numbers: Big(480, 2) gives 01 E0.
std::string Big(uint32_t v, int bytes) {
    std::string s;
    for (int i = bytes; i-- > 0;)
        s += static_cast<char>(v >> (8 * i));
    return s;
}
std::string Little(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>(v >> (8 * i));
    return s;
}

// Sixteen bars at 120 beats a minute: piano chords, a string pad, a bass line
// and drums in eighths, the kind of texture a game's field music has.
std::string DenseTune() {
    std::string track;
    // The delta is written as a MIDI variable-length number, seven bits a byte, with the top bit
    // set on all but the last. For 220 the last byte is 5C, then the remaining 1 goes in front as
    // 81, giving 81 5C.
    const auto event = [&](uint32_t delta, std::initializer_list<int> bytes) {
        std::string v(1, static_cast<char>(delta & 0x7F));
        while (delta >>= 7)
            v.insert(v.begin(), static_cast<char>(0x80 | (delta & 0x7F)));
        track += v;
        for (int b : bytes)
            track += static_cast<char>(b);
    };
    event(0, {0xC0, 0});
    event(0, {0xC1, 48});
    event(0, {0xC2, 33});
    const int roots[4] = {48, 45, 41, 43};
    for (int bar = 0; bar < 16; ++bar) {
        const int root = roots[bar % 4];
        for (int n : {0, 4, 7})
            event(0, {0x90, root + 12 + n, 90});
        for (int n : {0, 7})
            event(0, {0x91, root + n, 70});
        // Each eighth takes 220 + 20 = 240 ticks, half the 480-tick beat of the header, so eight
        // fill a bar of 1920. The chord events around this loop have delta 0 and so last exactly
        // one bar.
        for (int eighth = 0; eighth < 8; ++eighth) {
            event(0, {0x92, root - 12 + (eighth % 2) * 7, 100});
            event(0, {0x99, 42, 80});
            if (eighth % 4 == 0) event(0, {0x99, 36, 110});
            if (eighth % 4 == 2) event(0, {0x99, 38, 100});
            event(220, {0x82, root - 12 + (eighth % 2) * 7, 0});
            event(0, {0x89, 42, 0});
            // Carries the eighth's last 20 ticks, so it is sent even where note 36 was not struck;
            // leaving it out there would shorten the bar.
            event(20, {0x89, 36, 0});
        }
        for (int n : {0, 4, 7})
            event(0, {0x80, root + 12 + n, 0});
        for (int n : {0, 7})
            event(0, {0x81, root + n, 0});
    }
    event(0, {0xFF, 0x2F, 0});
    return "MThd" + Big(6, 4) + Big(0, 2) + Big(1, 2) + Big(480, 2) + "MTrk" +
           Big(static_cast<uint32_t>(track.size()), 4) + track;
}

std::string NoiseBurst(int rate, double seconds) {
    const int frames = static_cast<int>(rate * seconds);
    std::string data;
    uint32_t seed = 1;
    for (int i = 0; i < frames; ++i) {
        // Unsigned wrap-around is intended, and the fixed seed makes the same noise on every run.
        seed = seed * 1664525 + 1013904223;
        const double envelope = 1.0 - static_cast<double>(i) / frames;
        // The top half of seed less 32768 spans -32768 to 32767; halved and faded, it fits a
        // 16-bit sample.
        data += Little(static_cast<uint16_t>(static_cast<int16_t>(
                           (static_cast<int32_t>(seed >> 16) - 32768) * envelope * 0.5)),
                       2);
    }
    const std::string format =
        Little(1, 2) + Little(1, 2) + Little(static_cast<uint32_t>(rate), 4) +
        Little(static_cast<uint32_t>(rate * 2), 4) + Little(2, 2) + Little(16, 2);
    // Each size counts only the bytes after it: 16 for the format fields, 44100 of data for one
    // second at 22050, and 44136 for the whole body.
    const std::string body = "WAVEfmt " + Little(16, 4) + format + "data" +
                             Little(static_cast<uint32_t>(data.size()), 4) + data;
    return "RIFF" + Little(static_cast<uint32_t>(body.size()), 4) + body;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
    const auto path = std::filesystem::temp_directory_path() / ("bench_sound_" + name);
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is handed on.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

void Mix(benchmark::State& state, bool withMidi) {
    auto engine = canzovo::SoundEngine::Offline(kRate);
    engine->InitMidi();
    engine->InitWave();
    if (withMidi) {
        engine->PlayMusic(WriteTemp("tune.mid", DenseTune()));
        engine->FadeInMusic(0);
        engine->SetMusicVolume(100);
        engine->SetMusicSpeed(100);
        engine->SetMusicBalance(50);
    }
    const std::string effect = WriteTemp("effect.wav", NoiseBurst(22050, 1.0));
    engine->ReserveSound(effect);
    std::vector<float> out(2 * kBuffer);
    int64_t buffers = 0;
    for (auto _ : state) {
        // 44100 / 512 is 86 in whole numbers, so the effects start at buffer 0 and again every 86
        // buffers, or 0.998 seconds.
        if (buffers++ % (kRate / kBuffer) == 0) // about a second: four effects again
            for (int tempo : {100, 90, 120, 150})
                engine->PlaySound(effect, 80, tempo, 50);
        engine->Render(out.data(), kBuffer);
        benchmark::DoNotOptimize(out.data());
    }
    // The library multiplies the value by the iterations and divides by the time taken: 11.6 ms of
    // sound mixed in 58 microseconds shows as about 200, a CPU share of 0.5 percent.
    state.counters["audio_per_cpu"] = benchmark::Counter(
        static_cast<double>(kBuffer) / kRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MidiAndFourEffects(benchmark::State& state) {
    Mix(state, true);
}
void BM_FourEffects(benchmark::State& state) {
    Mix(state, false);
}

void BM_DecodeEffect(benchmark::State& state) {
    // Built in memory before the loop, so no file access is timed.
    const std::string bytes = NoiseBurst(22050, 1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(canzovo::DecodeWave(bytes, kRate));
}

} // namespace

BENCHMARK(BM_MidiAndFourEffects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FourEffects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeEffect)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
