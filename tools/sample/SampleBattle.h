#pragma once

// The sample game's battles, beside the troops of the database: the two
// backdrops drawn by code (a meadow under a wide sky, a forest clearing), the
// cells of the two battle animations (a slash and a burst of flame), the
// battle's sounds, and a knight in grey armour in the house who asks the
// party to spar: an event battle whose victory, escape and defeat each have
// their words.

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "SampleAudio.h"
#include "SampleMedia.h"
#include "SamplePictures.h"
#include "SampleWorldArt.h"
#include "SampleScript.h"
#include "ZD_Item.h"
#include "ZD_Map.h"
#include "ZD_Skill.h"
#include "ZD_System.h"

namespace sample {

namespace battle {

using pictures::Rgb;

constexpr int kBackdropWidth = 320;
constexpr int kBackdropHeight = 160;
constexpr int kCell = 96;

// Command codes of the knight's script.
constexpr int32_t kBattle = 10710;
constexpr int32_t kVictoryCase = 20710;
constexpr int32_t kEscapeCase = 20711;
constexpr int32_t kDefeatCase = 20712;

inline TBitmap Blank(int width, int height) {
    TBitmap b;
    b.SetSize(width, height, 8);
    b.Palette.resize(256);
    return b;
}

inline void Put(TBitmap& b, int x, int y, int index) {
    if (x >= 0 && y >= 0 && x < b.Width && y < b.Height)
        b.Pixels[static_cast<size_t>(y) * b.Width + x] = static_cast<uint8_t>(index);
}

// A small hash of a cell: the same picture on every run.
inline uint32_t Noise(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Sky ramp 1..40, hills 41..56, grass 57..80, flowers 81..84.
inline TBitmap Meadow() {
    TBitmap b = Blank(kBackdropWidth, kBackdropHeight);
    pictures::SetRamp(b, 1, 40, {{70, 120, 210}, {130, 180, 235}, {225, 235, 240}});
    pictures::SetRamp(b, 41, 16, {{90, 130, 120}, {120, 160, 130}});
    pictures::SetRamp(b, 57, 24, {{120, 190, 80}, {60, 140, 50}, {30, 90, 30}});
    pictures::SetColour(b, 81, {240, 230, 120});
    pictures::SetColour(b, 82, {240, 150, 170});
    pictures::SetColour(b, 83, {255, 255, 255});
    const int horizon = 78;
    for (int y = 0; y < kBackdropHeight; ++y)
        for (int x = 0; x < kBackdropWidth; ++x) {
            const double hill = horizon - 14 - 10 * std::sin(x / 37.0) - 6 * std::sin(x / 13.0 + 1);
            int index;
            if (y < hill) {
                index = 1 + y * 39 / horizon;
                // Two soft clouds.
                const double c1 = std::hypot((x - 70) / 2.4, y - 22), c2 = std::hypot((x - 230) / 3.0, y - 34);
                if (c1 < 11 || c2 < 8) index = 83;
            } else if (y < horizon) {
                index = 41 + static_cast<int>(y - hill) * 15 / std::max(1, static_cast<int>(horizon - hill));
            } else {
                const int depth = (y - horizon) * 23 / (kBackdropHeight - horizon);
                index = 57 + std::min(23, depth + static_cast<int>(Noise(x, y) % 3));
                const uint32_t n = Noise(x / 3, y / 3);
                if (n % 97 == 0) index = 81 + static_cast<int>(n % 2);
            }
            Put(b, x, y, index);
        }
    return b;
}

// Canopy 1..24, trunks 25..32, light 33..56, ground 57..80.
inline TBitmap Clearing() {
    TBitmap b = Blank(kBackdropWidth, kBackdropHeight);
    pictures::SetRamp(b, 1, 24, {{10, 40, 20}, {40, 90, 40}});
    pictures::SetRamp(b, 25, 8, {{50, 30, 20}, {90, 60, 35}});
    pictures::SetRamp(b, 33, 24, {{60, 110, 60}, {170, 210, 120}});
    pictures::SetRamp(b, 57, 24, {{110, 120, 60}, {60, 80, 30}});
    const int ground = 100;
    for (int y = 0; y < kBackdropHeight; ++y)
        for (int x = 0; x < kBackdropWidth; ++x) {
            int index;
            if (y >= ground) {
                index = 57 + std::min(23, (y - ground) * 23 / (kBackdropHeight - ground) +
                                              static_cast<int>(Noise(x, y) % 3));
            } else {
                // Light falls into the middle of the clearing.
                const double d = std::hypot((x - 160) / 1.6, y - 40) / 120.0;
                index = 33 + std::clamp(static_cast<int>((1 - d) * 23), 0, 23);
                const double leaf = 30 + 18 * std::sin(x / 11.0) + 10 * std::sin(x / 5.0 + 2);
                if (y < leaf || (x < 60 && y < ground - 20) || (x > 260 && y < ground - 26))
                    index = 1 + static_cast<int>(Noise(x / 2, y / 2) % 24);
            }
            // Trunks at the edges.
            for (const int trunk : {24, 48, 276, 300})
                if (std::abs(x - trunk) < 6 && y < ground + 6) index = 25 + std::abs(x - trunk);
            Put(b, x, y, index);
        }
    return b;
}

// Cells of 96 by 96, five a row: a bright slash growing out from the centre.
inline TBitmap SlashCells() {
    TBitmap b = Blank(5 * kCell, kCell);
    pictures::SetRamp(b, 1, 8, {{255, 255, 255}, {255, 230, 140}, {240, 160, 60}});
    for (int cell = 0; cell < 3; ++cell)
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // Distance from the diagonal, and from the cell's centre along it.
                const double along = std::abs((x + y) / 2.0 - 48), off = std::abs(x - y) / std::sqrt(2.0);
                const double reach = 16 + 16 * cell, width = 7 - 2 * cell;
                if (along > reach || off > width) continue;
                Put(b, cell * kCell + x, y, 1 + static_cast<int>(off * 7 / width));
            }
    return b;
}

// One cell: rings of flame.
inline TBitmap FlameCell() {
    TBitmap b = Blank(5 * kCell, kCell);
    pictures::SetRamp(b, 1, 12, {{255, 250, 200}, {255, 180, 40}, {200, 40, 10}});
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const double r = std::hypot(x - 48.0, y - 48.0);
            const double edge = 40 + 5 * std::sin(std::atan2(y - 48.0, x - 48.0) * 7);
            if (r < edge) Put(b, x, y, 1 + static_cast<int>(r * 11 / edge));
        }
    return b;
}

// "Knight": the sparring knight in grey armour, the only figure.
inline TBitmap KnightCharSet() {
    TBitmap b = art::BlankCharSet();
    art::FigureBlock(b, 0, {art::kHairGrey, art::kStone + 1, art::kStone});
    return b;
}

// A short noisy strike.
inline std::string StrikeSound(double pitch, double length) {
    std::vector<double> samples(static_cast<size_t>(audio::Frames(length)));
    uint32_t noise = 777;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / audio::kRate;
        noise = noise * 1664525u + 1013904223u;
        const double white = (noise >> 8) / 8388608.0 - 1;
        samples[i] = 0.5 * std::exp(-t / (length / 4)) *
                     (0.6 * white + 0.4 * std::sin(2 * std::numbers::pi * pitch * t));
    }
    return audio::WaveBytes(samples);
}

// A falling pair of tones.
inline std::string FallSound(double high, double low) {
    std::vector<double> samples;
    audio::AddTone(samples, 0, 0.12, high, 0.45, 0.06);
    audio::AddTone(samples, 0.1, 0.25, low, 0.45, 0.1);
    return audio::WaveBytes(samples);
}

} // namespace battle

// The battle's sounds in the system record; the sword slashes and the Fire
// skill burns in the battle's animations.
inline void FillBattleRecords() {
    DbItem->ById(1).AttackAnimation = 1;
    DbSkill->ById(2).BattleAnimation = 2;
    TZavSystem& s = *DbSystem;
    s.EscapeSound.FileName = "Escape";
    s.EnemyAttackSound.FileName = "Bite";
    s.EnemyDamagedSound.FileName = "Hit";
    s.HeroDamagedSound.FileName = "Hurt";
    s.EvasionSound.FileName = "Dodge";
    s.EnemyDefeatedSound.FileName = "Defeated";
    s.ItemUseSound.FileName = "Heal";
}

inline void WriteBattleMedia(const std::filesystem::path& folder) {
    using namespace battle;
    WriteMediaFile(folder / "Backdrop" / "Grassland.png", PngBytes(Meadow()));
    WriteMediaFile(folder / "Backdrop" / "Forest.png", PngBytes(Clearing()));
    WriteMediaFile(folder / "Battle" / "Hit.png", PngBytes(SlashCells()));
    WriteMediaFile(folder / "Battle" / "Flame.png", PngBytes(FlameCell()));
    WriteMediaFile(folder / "CharSet" / "Knight.png", PngBytes(KnightCharSet()));
    WriteMediaFile(folder / "Sound" / "Hit.wav", StrikeSound(220, 0.18));
    WriteMediaFile(folder / "Sound" / "Bite.wav", StrikeSound(520, 0.12));
    WriteMediaFile(folder / "Sound" / "Hurt.wav", StrikeSound(140, 0.25));
    WriteMediaFile(folder / "Sound" / "Dodge.wav", FallSound(1200, 1600));
    WriteMediaFile(folder / "Sound" / "Defeated.wav", FallSound(660, 220));
    WriteMediaFile(folder / "Sound" / "Escape.wav", FallSound(900, 450));
    WriteMediaFile(folder / "Sound" / "Heal.wav", FallSound(1040, 1560));
}

// The knight at (2, 5) of the house spars with the party (troop 1, on the
// meadow): escaping goes on with its own words, and a defeat returns to him.
inline void AddSparringKnight(TZavMap& house) {
    using namespace battle;
    TZavEventPageItem& knight = AddEvent(house, "Knight", 2, 5).Pages.ById(1);
    knight.CharSetName = "Knight";
    knight.Priority = 1; // on the party's level: spoken to from the next cell
    knight.SetScript(Script({
        Line(kShowMessage, 0, "Care for a practice fight?"),
        // Troop 1, the backdrop named here, escape goes on, defeat goes on.
        Line(kBattle, 0, "Grassland", {0, 1, 1, 2, 1, 0}),
        Line(kVictoryCase, 0, ""),
        Line(kShowMessage, 1, "Well fought!"),
        Line(kEscapeCase, 0, ""),
        Line(kShowMessage, 1, "Running is a skill too."),
        Line(kDefeatCase, 0, ""),
        Line(kShowMessage, 1, "Rest, then try again."),
    }));
}

} // namespace sample
