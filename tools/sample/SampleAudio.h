#pragma once

// The sample game's music and sounds, made by code: four General MIDI tunes
// (standard MIDI files of format 0) and five short synthesized sound effects
// (16-bit mono PCM WAVE files at 22050 Hz).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sample {

namespace audio {

// --- tunes ---

constexpr uint32_t kTicksPerBeat = 480;
constexpr uint32_t kEighth = kTicksPerBeat / 2;
constexpr uint32_t kBar = 4 * kTicksPerBeat; // every tune is in four-four time
constexpr uint8_t kDrums = 9;                // the General MIDI percussion channel

inline void AppendBig(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>(value >> (8 * i) & 0xFF);
}

inline void AppendVarLen(std::string& out, uint32_t value) {
    std::string reversed(1, static_cast<char>(value & 0x7F));
    while (value >>= 7)
        reversed += static_cast<char>(0x80 | (value & 0x7F));
    out.append(reversed.rbegin(), reversed.rend());
}

// A key from its name: a letter, an optional '#' or 'b' and an octave, "C4"
// being middle C (60).
inline int Key(std::string_view name) {
    static constexpr int kSteps[7] = {9, 11, 0, 2, 4, 5, 7}; // A .. G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::invalid_argument("bad note " + std::string(name));
    int key = kSteps[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#')
        ++key, ++at;
    else if (name[at] == 'b')
        --key, ++at;
    return key + 12 * (std::stoi(std::string(name.substr(at))) + 1);
}

// The words of a text separated by spaces.
inline std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// A tune being written: channel messages at ticks, written out as one track.
class Song {
public:
    explicit Song(int beatsPerMinute) : tempo_(60000000u / static_cast<uint32_t>(beatsPerMinute)) {}

    // Program (1 to 128 as General MIDI counts them; on the drum channel 1 is
    // the standard kit), volume, pan and reverb.
    void Channel(uint8_t channel, int program, int volume, int pan, int reverb) {
        Add(0, 1, {0xC0 | channel, program - 1});
        Add(0, 1, {0xB0 | channel, 7, volume});
        Add(0, 1, {0xB0 | channel, 10, pan});
        Add(0, 1, {0xB0 | channel, 91, reverb});
    }

    void Note(uint8_t channel, uint32_t tick, uint32_t length, int key, int velocity) {
        Add(tick, 2, {0x90 | channel, key, velocity});
        Add(tick + length, 0, {0x80 | channel, key, 0});
    }

    // Notes one after another from Tick: each word a note name or "R" for a
    // rest, a slash and its length in Units ("E5/2 D5/1 R/1"). A note sounds
    // for Gate sixteenths of its length. Returns the tick after the last.
    uint32_t Line(uint8_t channel, uint32_t tick, uint32_t unit, std::string_view notes,
                  int velocity, int gate = 15) {
        for (std::string_view word : Words(notes)) {
            const size_t slash = word.find('/');
            const uint32_t length =
                unit * static_cast<uint32_t>(std::stoi(std::string(word.substr(slash + 1))));
            const std::string_view name = word.substr(0, slash);
            if (name != "R")
                Note(channel, tick, length * static_cast<uint32_t>(gate) / 16, Key(name), velocity);
            tick += length;
        }
        return tick;
    }

    // Every note of Keys (names separated by spaces) at once.
    void Chord(uint8_t channel, uint32_t tick, uint32_t length, std::string_view keys,
               int velocity) {
        for (std::string_view name : Words(keys))
            Note(channel, tick, length, Key(name), velocity);
    }

    // The file: format 0, its one track ending at EndTick, one pass of the tune.
    std::string Bytes(uint32_t endTick) const {
        std::vector<Event> events = events_;
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::string track;
        AppendVarLen(track, 0);
        track += "\xFF\x51\x03";
        AppendBig(track, tempo_, 3);
        AppendVarLen(track, 0);
        track += std::string("\xFF\x58\x04\x04\x02\x18\x08", 7);
        uint32_t now = 0;
        for (const Event& e : events) {
            if (e.tick > endTick) throw std::logic_error("a note outlasts its tune");
            AppendVarLen(track, e.tick - now);
            track += e.bytes;
            now = e.tick;
        }
        AppendVarLen(track, endTick - now);
        track += std::string("\xFF\x2F\x00", 3);

        std::string file = "MThd";
        AppendBig(file, 6, 4);
        AppendBig(file, 0, 2); // format 0
        AppendBig(file, 1, 2);
        AppendBig(file, kTicksPerBeat, 2);
        file += "MTrk";
        AppendBig(file, static_cast<uint32_t>(track.size()), 4);
        return file + track;
    }

private:
    // At one tick, notes end (order 0) before settings change (1) and notes begin (2).
    struct Event {
        uint32_t tick;
        int order;
        std::string bytes;
    };
    void Add(uint32_t tick, int order, std::initializer_list<int> bytes) {
        std::string b;
        for (int v : bytes)
            b += static_cast<char>(v);
        events_.push_back({tick, order, b});
    }

    uint32_t tempo_;
    std::vector<Event> events_;
};

// A bar's harmony: the bass note and the chord's notes.
struct Harmony {
    std::string_view bass;
    std::string_view chord;
};

// --- sounds ---

constexpr int kRate = 22050;

// A RIFF WAVE file of 16-bit mono PCM from samples in -1 to 1.
inline std::string WaveBytes(const std::vector<double>& samples) {
    const auto little = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    little(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    little(out, 16, 4);
    little(out, 1, 2); // PCM
    little(out, 1, 2); // mono
    little(out, kRate, 4);
    little(out, kRate * 2, 4);
    little(out, 2, 2);
    little(out, 16, 2);
    out += "data";
    little(out, dataBytes, 4);
    for (double s : samples)
        little(out,
               static_cast<uint16_t>(
                   static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767))),
               2);
    return out;
}

inline int Frames(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// A soft-edged tone: a few odd harmonics for a little bite, a quick rise and
// an exponential fall, from Start (seconds) for Length, added into Samples.
inline void AddTone(std::vector<double>& samples, double start, double length, double frequency,
                    double level, double decay, int harmonics = 2) {
    const int first = Frames(start), count = Frames(length);
    samples.resize(std::max(samples.size(), static_cast<size_t>(first + count)));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double rise = std::min(1.0, t / 0.002), fall = std::min(1.0, (length - t) / 0.004);
        double wave = 0;
        for (int h = 0; h < harmonics; ++h) {
            const int n = 2 * h + 1;
            wave += std::sin(2 * std::numbers::pi * frequency * n * t) / n;
        }
        samples[static_cast<size_t>(first + i)] +=
            level * rise * fall * std::exp(-t / decay) * wave;
    }
}

} // namespace audio

// "Title": sixteen bars of a gentle tune for flute, harp, strings and bass in
// C major, ending on the dominant so that it runs on into its first bar.
inline std::string SampleTitleMusic() {
    using namespace audio;
    Song song(100);
    song.Channel(0, 74, 100, 64, 50); // flute
    song.Channel(1, 47, 84, 44, 60);  // harp
    song.Channel(2, 49, 56, 84, 70);  // strings
    song.Channel(3, 33, 92, 64, 30);  // acoustic bass
    const Harmony bars[16] = {
        {"C3", "C4 E4 G4"}, {"A2", "A3 C4 E4"}, {"F2", "A3 C4 F4"}, {"G2", "B3 D4 G4"},
        {"C3", "C4 E4 G4"}, {"E2", "B3 E4 G4"}, {"F2", "A3 C4 F4"}, {"G2", "B3 D4 G4"},
        {"A2", "A3 C4 E4"}, {"F2", "A3 C4 F4"}, {"C3", "G3 C4 E4"}, {"G2", "G3 B3 D4"},
        {"F2", "A3 C4 F4"}, {"G2", "B3 D4 G4"}, {"C3", "G3 C4 E4"}, {"G2", "G3 B3 D4"},
    };
    song.Line(0, 0, kEighth,
              "E5/3 D5/1 C5/2 E5/2 A5/4 G5/2 E5/2 F5/3 E5/1 D5/2 C5/2 D5/6 R/2 "
              "E5/3 D5/1 C5/2 E5/2 G5/4 B5/2 G5/2 A5/3 G5/1 F5/2 A5/2 G5/6 R/2 "
              "C6/3 B5/1 A5/2 E5/2 F5/3 G5/1 A5/4 G5/3 E5/1 C5/2 E5/2 D5/6 R/2 "
              "A5/3 G5/1 F5/2 A5/2 G5/3 F5/1 E5/2 D5/2 E5/4 C5/4 D5/2 B4/2 G4/2 B4/2",
              92);
    for (uint32_t bar = 0; bar < 16; ++bar) {
        const uint32_t at = bar * kBar;
        const auto chord = Words(bars[bar].chord);
        const int low = Key(bars[bar].bass) + 12, n0 = Key(chord[0]), n1 = Key(chord[1]),
                  n2 = Key(chord[2]);
        const int harp[8] = {low, n1, n2, n0 + 12, n1 + 12, n0 + 12, n2, n1};
        // Each harp note rings over the next, the last only to the bar's end.
        for (uint32_t i = 0; i < 8; ++i)
            song.Note(1, at + i * kEighth, (i < 7 ? 2 : 1) * kEighth, harp[i], i == 0 ? 76 : 60);
        song.Chord(2, at, kBar, bars[bar].chord, 48);
        song.Note(3, at, 2 * kTicksPerBeat - 40, Key(bars[bar].bass), 88);
        song.Note(3, at + 2 * kTicksPerBeat, 2 * kTicksPerBeat - 40, Key(bars[bar].bass) + 7, 76);
    }
    return song.Bytes(16 * kBar);
}

// "GameOver": four slow bars in A minor for piano and strings, and a last
// chord left to ring.
inline std::string SampleGameOverMusic() {
    using namespace audio;
    Song song(66);
    song.Channel(0, 1, 96, 60, 70);  // piano
    song.Channel(1, 49, 70, 70, 80); // strings
    song.Channel(2, 43, 80, 64, 60); // cello
    const Harmony bars[5] = {
        {"A2", "A3 C4 E4"},  {"F2", "A3 C4 F4"}, {"D2", "A3 D4 F4"},
        {"E2", "G#3 B3 E4"}, {"A2", "A3 C4 E4"},
    };
    song.Line(0, 0, kEighth,
              "A4/2 C5/2 E5/4 F5/3 E5/1 C5/4 D5/3 C5/1 A4/2 F4/2 G#4/4 B4/2 E4/2 A4/8", 80, 16);
    for (uint32_t bar = 0; bar < 5; ++bar) {
        song.Chord(1, bar * kBar, kBar, bars[bar].chord, 56);
        song.Note(2, bar * kBar, kBar, Key(bars[bar].bass), 70);
    }
    return song.Bytes(5 * kBar);
}

// "Battle": eight driving bars in E minor for brass, strings, bass and drums,
// ending on B major to lead back to the start.
inline std::string SampleBattleMusic() {
    using namespace audio;
    Song song(150);
    song.Channel(0, 62, 100, 64, 40);     // brass section
    song.Channel(1, 49, 80, 40, 40);      // strings
    song.Channel(2, 39, 100, 64, 10);     // synth bass
    song.Channel(kDrums, 1, 100, 64, 30); // drum kit
    const Harmony bars[8] = {
        {"E2", "E4 G4 B4"}, {"C2", "E4 G4 C5"}, {"D2", "D4 F#4 A4"}, {"B1", "D#4 F#4 B4"},
        {"E2", "E4 G4 B4"}, {"C2", "E4 G4 C5"}, {"A1", "E4 A4 C5"},  {"B1", "D#4 F#4 B4"},
    };
    song.Line(
        0, 0, kEighth,
        "E5/2 B4/1 E5/1 G5/2 F#5/2 E5/3 D5/1 C5/2 G4/2 A4/2 D5/1 F#5/1 A5/2 F#5/2 B5/4 A5/2 F#5/2 "
        "E5/2 B4/1 E5/1 G5/2 B5/2 C6/3 B5/1 G5/2 E5/2 A5/3 G5/1 E5/2 C5/2 D#5/4 F#5/2 B4/2",
        100, 13);
    for (uint32_t bar = 0; bar < 8; ++bar) {
        const uint32_t at = bar * kBar;
        const int root = Key(bars[bar].bass);
        for (uint32_t i = 0; i < 8; ++i) {
            song.Note(2, at + i * kEighth, kEighth - 30, i % 4 == 2 ? root + 12 : root,
                      i % 2 ? 84 : 100);
            song.Note(kDrums, at + i * kEighth, kEighth / 2, 42, i % 2 ? 60 : 80); // closed hi-hat
            if (i % 2) song.Chord(1, at + i * kEighth, kEighth - 40, bars[bar].chord, 70);
        }
        for (uint32_t beat = 0; beat < 4; ++beat)
            song.Note(kDrums, at + beat * kTicksPerBeat, kEighth, beat % 2 ? 38 : 36,
                      beat % 2 ? 96 : 110);
        if (bar % 4 == 0) song.Note(kDrums, at, kBar / 2, 49, 100); // crash cymbal
    }
    song.Note(kDrums, 7 * kBar + 7 * kEighth, kEighth / 2, 38, 90); // a last snare into the repeat
    return song.Bytes(8 * kBar);
}

// "Victory": a short fanfare in C major for trumpet, brass and timpani.
inline std::string SampleVictoryMusic() {
    using namespace audio;
    Song song(132);
    song.Channel(0, 57, 110, 64, 50);    // trumpet
    song.Channel(1, 62, 90, 50, 50);     // brass section
    song.Channel(2, 48, 100, 78, 50);    // timpani
    song.Channel(kDrums, 1, 90, 64, 50); // drum kit
    song.Line(0, 0, kEighth,
              "G4/1 C5/1 E5/1 G5/3 E5/1 G5/1 A5/3 F5/1 G5/3 E5/1 F5/2 D5/2 B4/2 G4/2 C5/8", 110,
              14);
    song.Chord(1, 0, kBar - 60, "E4 G4 C5", 84);
    song.Chord(1, kBar, 2 * kTicksPerBeat - 40, "F4 A4 C5", 84);
    song.Chord(1, kBar + 2 * kTicksPerBeat, 2 * kTicksPerBeat - 40, "G4 B4 D5", 84);
    song.Chord(1, 2 * kBar, kBar - 60, "F4 G4 B4 D5", 84);
    song.Chord(1, 3 * kBar, kBar, "E4 G4 C5 E5", 90);
    song.Line(2, 0, kEighth, "C3/2 G2/2 C3/4 F2/4 G2/4 G2/2 G2/2 G2/1 G2/1 G2/2 C3/8", 100, 12);
    song.Note(kDrums, 3 * kBar, kBar, 49, 110); // crash on the last chord
    return song.Bytes(4 * kBar);
}

// "Village": eight calm bars in G major for recorder and guitar.
inline std::string SampleVillageMusic() {
    using namespace audio;
    Song song(96);
    song.Channel(0, 75, 96, 64, 50); // recorder
    song.Channel(1, 25, 80, 50, 40); // nylon guitar
    const Harmony bars[8] = {
        {"G2", "G3 B3 D4"}, {"C3", "G3 C4 E4"}, {"D3", "F#3 A3 D4"}, {"G2", "G3 B3 D4"},
        {"E2", "G3 B3 E4"}, {"C3", "G3 C4 E4"}, {"D3", "F#3 A3 D4"}, {"G2", "G3 B3 D4"},
    };
    song.Line(0, 0, kEighth,
              "D5/2 B4/2 G4/2 B4/2 C5/3 B4/1 A4/4 A4/2 F#4/2 A4/2 D5/2 B4/8 "
              "E5/2 D5/2 B4/2 G4/2 C5/3 D5/1 E5/4 D5/2 C5/2 A4/2 F#4/2 G4/8",
              84);
    for (uint32_t bar = 0; bar < 8; ++bar) {
        const uint32_t at = bar * kBar;
        const auto chord = Words(bars[bar].chord);
        const int notes[4] = {Key(bars[bar].bass), Key(chord[0]), Key(chord[1]), Key(chord[2])};
        for (uint32_t i = 0; i < 8; ++i)
            song.Note(1, at + i * kEighth, kEighth, notes[i % 4], i == 0 ? 72 : 56);
    }
    return song.Bytes(8 * kBar);
}

// "Field": eight striding bars in D major for strings and horn.
inline std::string SampleFieldMusic() {
    using namespace audio;
    Song song(120);
    song.Channel(0, 61, 100, 64, 50); // French horn
    song.Channel(1, 49, 76, 44, 60);  // strings
    song.Channel(2, 33, 90, 64, 30);  // acoustic bass
    const Harmony bars[8] = {
        {"D2", "D4 F#4 A4"}, {"B1", "D4 F#4 B4"}, {"G1", "D4 G4 B4"}, {"A1", "C#4 E4 A4"},
        {"D2", "D4 F#4 A4"}, {"G1", "D4 G4 B4"},  {"A1", "C#4 E4 A4"}, {"D2", "D4 F#4 A4"},
    };
    song.Line(0, 0, kEighth,
              "A4/3 D5/1 F#5/4 E5/2 D5/2 B4/4 B4/3 D5/1 G5/4 E5/2 C#5/2 A4/4 "
              "A4/3 D5/1 F#5/4 G5/2 F#5/2 E5/4 E5/3 F#5/1 E5/2 C#5/2 D5/8",
              96);
    for (uint32_t bar = 0; bar < 8; ++bar) {
        const uint32_t at = bar * kBar;
        song.Chord(1, at, kBar, bars[bar].chord, 52);
        song.Note(2, at, 2 * kTicksPerBeat - 40, Key(bars[bar].bass), 88);
        song.Note(2, at + 2 * kTicksPerBeat, 2 * kTicksPerBeat - 40, Key(bars[bar].bass) + 7, 76);
    }
    return song.Bytes(8 * kBar);
}

// "Sailing": four rolling bars in A minor for accordion and bass, the boat's tune.
inline std::string SampleSailingMusic() {
    using namespace audio;
    Song song(108);
    song.Channel(0, 22, 96, 64, 40); // accordion
    song.Channel(1, 33, 90, 64, 20); // acoustic bass
    song.Line(0, 0, kEighth, "A4/3 C5/1 E5/2 A5/2 G5/3 E5/1 C5/4 F5/3 E5/1 D5/2 C5/2 B4/2 E5/2 A4/4", 90);
    const char* roots[4] = {"A2", "C3", "F2", "E2"};
    for (uint32_t bar = 0; bar < 4; ++bar)
        for (uint32_t beat = 0; beat < 4; ++beat)
            song.Note(1, bar * kBar + beat * kTicksPerBeat, kTicksPerBeat - 40,
                      Key(roots[bar]) + (beat % 2 ? 7 : 0), beat == 0 ? 96 : 80);
    return song.Bytes(4 * kBar);
}

// "Inn": a lullaby of four quick bars on the music box, played once while the
// party sleeps: the rest ends when it has played through.
inline std::string SampleInnMusic() {
    using namespace audio;
    Song song(144);
    song.Channel(0, 11, 100, 64, 70); // music box
    song.Line(0, 0, kEighth, "E5/2 G5/2 C6/4 B5/2 G5/2 D5/4 F5/2 A5/2 G5/2 E5/2 C5/8", 80);
    return song.Bytes(4 * kBar);
}

// "Cursor": a short, soft blip.
inline std::string SampleCursorSound() {
    std::vector<double> samples;
    audio::AddTone(samples, 0, 0.045, 1480, 0.45, 0.014);
    return audio::WaveBytes(samples);
}

// "Decision": two rising notes, a bright confirming chime.
inline std::string SampleDecisionSound() {
    std::vector<double> samples;
    audio::AddTone(samples, 0, 0.07, 988, 0.45, 0.03);
    audio::AddTone(samples, 0.06, 0.16, 1319, 0.5, 0.05);
    return audio::WaveBytes(samples);
}

// "Cancel": two falling notes.
inline std::string SampleCancelSound() {
    std::vector<double> samples;
    audio::AddTone(samples, 0, 0.07, 784, 0.45, 0.03);
    audio::AddTone(samples, 0.06, 0.11, 523, 0.45, 0.04);
    return audio::WaveBytes(samples);
}

// "Buzzer": two low, rough pulses: not allowed.
inline std::string SampleBuzzerSound() {
    std::vector<double> samples;
    audio::AddTone(samples, 0, 0.11, 147, 0.35, 0.4, 8);
    audio::AddTone(samples, 0.13, 0.11, 147, 0.35, 0.4, 8);
    return audio::WaveBytes(samples);
}

// "BattleStart": a whoosh, noise through a band that sweeps up and back down,
// over a rising tone.
inline std::string SampleBattleStartSound() {
    using audio::kRate;
    const double length = 0.9;
    std::vector<double> samples(static_cast<size_t>(audio::Frames(length)));
    uint32_t noise = 12345;
    double low = 0, band = 0, phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate, x = t / length;
        const double centre = 300 + 2700 * std::sin(std::numbers::pi * std::pow(x, 0.7));
        const double f = 2 * std::sin(std::numbers::pi * centre / kRate);
        noise = noise * 1664525u + 1013904223u;
        const double white = (noise >> 8) / 8388608.0 - 1;
        const double high = white - low - 0.6 * band;
        band += f * high;
        low += f * band;
        const double envelope = std::sin(std::numbers::pi * x) * std::sin(std::numbers::pi * x);
        phase += 2 * std::numbers::pi * (180 + 520 * x) / kRate;
        samples[i] = envelope * (band + 0.3 * std::sin(phase));
    }
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    for (double& s : samples)
        s *= 0.8 / peak;
    return audio::WaveBytes(samples);
}

} // namespace sample
