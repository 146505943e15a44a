/*
 * Builds small MIDI and WAVE files as byte strings and measures rendered stereo frames. MIDI files
 * go through Chunk and Track with big-endian numbers, WAVE files through Riff with little-endian
 * ones. The sounds are computed from the arguments alone, so a test can work out in advance how
 * long and how loud they are.
 */
#include "SoundFixtures.h"

#include <algorithm>
#include <cmath>

namespace sound_fixtures {
namespace {

std::string Big32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}
std::string Big16(uint16_t v) {
    return {static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Little32(uint32_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
            static_cast<char>(v >> 24)};
}
std::string Little16(uint16_t v) {
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}

// The length counts the body only, without the 8 bytes of id and length.
std::string Chunk(const std::string& id, const std::string& body) {
    return id + Big32(static_cast<uint32_t>(body.size())) + body;
}

// Event bytes go in as given, so a test can use running status or a broken message. endDelta puts
// silence between the last event and the end of the track.
std::string Track(const std::vector<TrackEvent>& events, uint32_t endDelta) {
    std::string body;
    for (const TrackEvent& e : events)
        body += VarLen(e.delta) + std::string(e.bytes.begin(), e.bytes.end());
    // The closing zero is added as a counted string, because a zero inside the literal would end
    // it.
    body += VarLen(endDelta) + "\xFF\x2F" + std::string(1, '\0');
    return Chunk("MTrk", body);
}

std::string Riff(const std::string& format, const std::string& data,
                 const std::string& extra = "") {
    // The outer size covers everything after its own field, from "WAVE" on; extra goes between the
    // format and the data.
    const std::string body = "WAVE" + std::string("fmt ") +
                             Little32(static_cast<uint32_t>(format.size())) + format + extra +
                             "data" + Little32(static_cast<uint32_t>(data.size())) + data;
    return "RIFF" + Little32(static_cast<uint32_t>(body.size())) + body;
}

int16_t SineSample(int i, int rate, double hertz) {
    // 16383 is half of full scale, so the mean square is 0.5 * 0.5 / 2 = 0.125.
    return static_cast<int16_t>(std::lround(16383.0 * std::sin(2 * M_PI * hertz * i / rate)));
}

} // namespace

// Seven bits a byte, highest group first, with the top bit set on all but the last. 480 is 3 * 128
// + 96 and becomes 0x83 0x60; 0 still gives one byte.
std::string VarLen(uint32_t value) {
    std::string bytes(1, static_cast<char>(value & 0x7F));
    while (value >>= 7)
        bytes.insert(bytes.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    return bytes;
}

std::string MidiBytes(uint16_t division, const std::vector<std::pair<uint32_t, uint32_t>>& tempos,
                      const std::vector<std::vector<TrackEvent>>& tracks, uint32_t endDelta) {
    std::vector<TrackEvent> tempoTrack;
    uint32_t last = 0;
    // Tempos come with absolute ticks and must be in ascending order, or the unsigned difference
    // wraps. The tempo itself is microseconds a quarter in three bytes: 500000 is 07 A1 20.
    for (const auto& [tick, tempo] : tempos) {
        tempoTrack.push_back({tick - last,
                              {0xFF, 0x51, 3, static_cast<uint8_t>(tempo >> 16),
                               static_cast<uint8_t>(tempo >> 8), static_cast<uint8_t>(tempo)}});
        last = tick;
    }
    std::string file =
        Chunk("MThd", Big16(1) + Big16(static_cast<uint16_t>(tracks.size() + 1)) + Big16(division));
    file += Track(tempoTrack, 0);
    for (const auto& t : tracks)
        file += Track(t, endDelta);
    return file;
}

std::string Tune(int beats) {
    // Each beat: a note of 400 ticks, then 80 ticks of rest.
    std::vector<TrackEvent> notes = {{0, {0xC0, 0}}, {0, {0xB0, 7, 127}}};
    for (int i = 0; i < beats; ++i) {
        const uint8_t key = static_cast<uint8_t>(60 + i % 12);
        // The 80 ticks of rest stand before each note but the first, and the last rest is the
        // track's end delta. So each beat takes 480 ticks, and Tune(2) ends at 960.
        notes.push_back({i == 0 ? 0u : 80u, {0x90, key, 110}});
        notes.push_back({400, {0x80, key, 0}});
    }
    return MidiBytes(480, {{0, 500000}}, {notes}, 80);
}

std::string SineWave(int rate, int channels, double seconds, double hertz, bool leftOnly) {
    const int frames = static_cast<int>(std::lround(rate * seconds));
    std::string data;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            data += Little16(
                static_cast<uint16_t>(c == 1 && leftOnly ? 0 : SineSample(i, rate, hertz)));
    const std::string format = Little16(1) + Little16(static_cast<uint16_t>(channels)) +
                               Little32(static_cast<uint32_t>(rate)) +
                               Little32(static_cast<uint32_t>(rate * channels * 2)) +
                               Little16(static_cast<uint16_t>(channels * 2)) + Little16(16);
    return Riff(format, data);
}

// Encodes a mono sine by following the decoder's arithmetic step by step, so rounding errors
// correct themselves instead of adding up.
std::string ImaAdpcmWave(int rate, double seconds, double hertz, int blockAlign) {
    static const int kSteps[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    static const int kIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
    // A block's 4 header bytes hold one sample and every other byte two: 256 bytes make 505
    // samples.
    const int perBlock = (blockAlign - 4) * 2 + 1;
    const int frames = static_cast<int>(std::lround(rate * seconds));
    // Rounded up to whole blocks, so the sound can last longer than asked: 3308 frames at 505 a
    // block take 7 blocks, or 3535 frames.
    const int blocks = (frames + perBlock - 1) / perBlock;
    std::string data;
    int sample = 0;
    for (int b = 0; b < blocks; ++b) {
        // Each block starts from an exact sample and the smallest step, so it decodes without the
        // one before.
        int predictor = SineSample(b * perBlock, rate, hertz);
        int index = 0;
        data += Little16(static_cast<uint16_t>(predictor)) +
                std::string(1, static_cast<char>(index)) + std::string(1, '\0');
        std::vector<int> nibbles;
        for (int i = 1; i < perBlock; ++i) {
            sample = SineSample(b * perBlock + i, rate, hertz);
            const int step = kSteps[index];
            int diff = sample - predictor;
            int nibble = 0;
            if (diff < 0) nibble = 8, diff = -diff;
            // delta gathers what the decoder will add. With step 7 and a difference of 10 it
            // starts at 0, takes 7, then 3: nibble 6, delta 10, and the index rises by 6.
            int delta = step >> 3;
            if (diff >= step) nibble |= 4, diff -= step, delta += step;
            if (diff >= step / 2) nibble |= 2, diff -= step / 2, delta += step / 2;
            if (diff >= step / 4) nibble |= 1, delta += step / 4;
            predictor = std::clamp(predictor + (nibble & 8 ? -delta : delta), -32768, 32767);
            index = std::clamp(index + kIndexShift[nibble & 7], 0, 88);
            nibbles.push_back(nibble);
        }
        // The earlier sample goes in the low nibble. perBlock - 1 is even, so i + 1 stays in
        // range.
        for (size_t i = 0; i < nibbles.size(); i += 2)
            data += static_cast<char>(nibbles[i] | nibbles[i + 1] << 4);
    }
    const std::string format = Little16(0x11) + Little16(1) +
                               Little32(static_cast<uint32_t>(rate)) +
                               Little32(static_cast<uint32_t>(rate * blockAlign / perBlock)) +
                               Little16(static_cast<uint16_t>(blockAlign)) + Little16(4) +
                               Little16(2) + Little16(static_cast<uint16_t>(perBlock));
    return Riff(format, data);
}

std::string MsAdpcmWave(int rate, int blocks, int blockAlign) {
    static const int16_t kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                                {240, 0}, {460, -208}, {392, -232}};
    // The 7 header bytes hold two samples: 256 bytes make 500.
    const int perBlock = (blockAlign - 7) * 2 + 2;
    std::string data;
    for (int b = 0; b < blocks; ++b) {
        data += std::string(1, '\1') + Little16(64) + Little16(0) +
                Little16(0); // predictor 1, delta 64
        // As signed nibbles 7 and 9 are +7 and -7; runs of two bytes each push the wave up and
        // down by turns.
        for (int i = 7; i < blockAlign; ++i)
            data += static_cast<char>(i % 4 < 2 ? 0x77 : 0x99);
    }
    // Frames a block, the number of coefficient pairs, then the seven pairs: 32 bytes in all.
    std::string extension = Little16(static_cast<uint16_t>(perBlock)) + Little16(7);
    for (const auto& c : kCoefficients)
        extension += Little16(static_cast<uint16_t>(c[0])) + Little16(static_cast<uint16_t>(c[1]));
    const std::string format = Little16(2) + Little16(1) + Little32(static_cast<uint32_t>(rate)) +
                               Little32(static_cast<uint32_t>(rate * blockAlign / perBlock)) +
                               Little16(static_cast<uint16_t>(blockAlign)) + Little16(4) +
                               Little16(static_cast<uint16_t>(extension.size())) + extension;
    return Riff(format, data);
}

Energy EnergyOf(const std::vector<float>& frames, size_t first, size_t count) {
    Energy e;
    // SIZE_MAX stands for "to the end" and is tested first, since adding it to first would
    // overflow. A range past the end is cut; one that starts there gives 0.
    const size_t end = std::min(frames.size() / 2, count == SIZE_MAX ? SIZE_MAX : first + count);
    for (size_t i = first; i < end; ++i) {
        // Sums, not means: callers divide by the frame count where they need a level.
        e.left += double{frames[2 * i]} * frames[2 * i];
        e.right += double{frames[2 * i + 1]} * frames[2 * i + 1];
    }
    return e;
}

long LastAudibleFrame(const std::vector<float>& frames, float threshold) {
    // Counts down with the test before the decrement, so the unsigned index stops at 0 and an
    // empty buffer is never read. One channel over the threshold is enough; -1 means silence
    // throughout.
    for (size_t i = frames.size() / 2; i-- > 0;)
        if (std::fabs(frames[2 * i]) > threshold || std::fabs(frames[2 * i + 1]) > threshold)
            return static_cast<long>(i);
    return -1;
}

} // namespace sound_fixtures
