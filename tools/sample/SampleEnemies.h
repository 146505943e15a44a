#pragma once

// The sample game's enemies: the slime and the bat with their battler images
// drawn by code, and the two troops the encounters and the knight's spar
// fight, each with a page that speaks: the troop of both kinds hides its bat
// until its page calls it in.

#include <cmath>
#include <filesystem>

#include "DataBaseObj.h"
#include "SampleMedia.h"
#include "SamplePictures.h"
#include "SampleScript.h"
#include "ZD_MonGroup.h"
#include "ZD_Monster.h"
#include "ZD_Status.h"

namespace sample {

namespace enemies {

using pictures::Rgb;

// Battle event command codes of the troops' pages.
constexpr int32_t kShowHiddenMonster = 13150;

inline TBitmap Canvas(int width, int height) {
    TBitmap b;
    b.SetSize(width, height, 8);
    b.Palette.resize(256);
    return b;
}

inline void Dot(TBitmap& b, int x, int y, uint8_t index) {
    if (x >= 0 && y >= 0 && x < b.Width && y < b.Height) b.Row(y)[x] = index;
}

// A slime of 64 by 48: a shaded green dome on its flat base, lit from the
// upper left, with a dark rim, two eyes and a shine. Ramp 1..16 shades the
// body, 20 the rim, 21 the eyes, 22 the shine; 0 is not drawn.
inline TBitmap Slime() {
    TBitmap b = Canvas(64, 48);
    pictures::SetRamp(b, 1, 16, {{20, 90, 40}, {70, 170, 70}, {170, 240, 150}});
    pictures::SetColour(b, 20, {15, 50, 25});
    pictures::SetColour(b, 21, {20, 25, 30});
    pictures::SetColour(b, 22, {250, 255, 245});
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const double dx = (x + 0.5 - 32) / 31, dy = (y + 0.5 - 47) / 38;
            const double d = dx * dx + dy * dy;
            if (d > 1) continue;
            // Brighter toward the light at the upper left.
            const double light = std::clamp(0.75 - 0.5 * dx - 0.45 * (dy + 0.5), 0.0, 1.0);
            Dot(b, x, y, d > 0.86 ? 20 : pictures::RampIndex(1, 16, light, x, y));
        }
    for (const int eye : {24, 40}) {
        pictures::Disc(b, eye, 29, 3.2, 21);
        Dot(b, eye - 1, 28, 22);
    }
    for (int i = 0; i < 6; ++i)
        Dot(b, 13 + i, 20 - i / 2, 22);
    return b;
}

// A bat of 80 by 48: two ribbed wings spread from a round furred body, ears,
// red eyes and two fangs. 1..8 shade the wings, 10..13 the body, 20 the
// ribs, 21 the eyes, 22 the fangs.
inline TBitmap Bat() {
    TBitmap b = Canvas(80, 48);
    pictures::SetRamp(b, 1, 8, {{50, 20, 70}, {120, 60, 150}});
    pictures::SetRamp(b, 10, 4, {{60, 40, 70}, {140, 110, 150}});
    pictures::SetColour(b, 20, {30, 10, 40});
    pictures::SetColour(b, 21, {255, 60, 50});
    pictures::SetColour(b, 22, {245, 245, 235});
    for (const int side : {-1, 1}) {
        // Each wing: a fan from the shoulder to three tips, scalloped below.
        const double sx = 40 + side * 8.0, sy = 18;
        const double tips[3][2] = {{40 + side * 39.0, 6}, {40 + side * 34.0, 30},
                                   {40 + side * 20.0, 36}};
        for (int t = 0; t < 2; ++t)
            pictures::Triangle(b, sx, sy, tips[t][0], tips[t][1], tips[t + 1][0], tips[t + 1][1],
                               static_cast<uint8_t>(3 + 2 * t));
        pictures::Triangle(b, sx, sy, tips[0][0], tips[0][1], sx, sy + 14, 6);
        for (const auto& tip : tips)
            for (int i = 0; i <= 24; ++i) {
                const double at = i / 24.0;
                Dot(b, static_cast<int>(sx + (tip[0] - sx) * at),
                    static_cast<int>(sy + (tip[1] - sy) * at), 20);
            }
    }
    for (int y = 8; y < 40; ++y)
        for (int x = 28; x < 52; ++x) {
            const double dx = (x + 0.5 - 40) / 11, dy = (y + 0.5 - 24) / 14;
            if (dx * dx + dy * dy <= 1)
                Dot(b, x, y, pictures::RampIndex(10, 4, 0.8 - 0.4 * dy - 0.2 * dx, x, y));
        }
    pictures::Triangle(b, 31, 13, 35, 2, 38, 12, 10);
    pictures::Triangle(b, 42, 12, 45, 2, 49, 13, 10);
    for (const int eye : {36, 43})
        pictures::Disc(b, eye + 0.5, 20.5, 2.2, 21);
    pictures::Triangle(b, 36, 29, 39, 29, 37.5, 34, 22);
    pictures::Triangle(b, 41, 29, 44, 29, 42.5, 34, 22);
    return b;
}

} // namespace enemies

// The slime is slow and plain; the bat is quick, bites with Fire every
// second turn and never sleeps.
inline void AddMonsters() {
    TZavDataBase::ResetTable(*DbMonster, 2);
    TZavMonsterItem& slime = DbMonster->ById(1);
    slime.Name = "Slime";
    slime.GraphicName = "Slime";
    slime.MaxHP = 30;
    slime.RewardExp = 5;
    slime.RewardGold = 8;
    slime.DropItem = 3;
    slime.DropChance = 25;
    TZavMonsterItem& bat = DbMonster->ById(2);
    bat.Name = "Bat";
    bat.GraphicName = "Bat";
    bat.Hue = 120;
    bat.MaxHP = 22;
    bat.Agility = 25;
    bat.RewardExp = 7;
    bat.RewardGold = 5;
    TZavMonsterActItem& bite = bat.Actions.Append();
    bite.ActionKind = 1;
    bite.SkillId = 2;
    bite.ConditionType = 2; // every second turn
    bite.ConditionA = 2;
    bite.Rating = 40;
    bat.ResizeConditionRanks(DbStatus->Count());
    bat.ConditionRanks.Bytes[2] = 4; // never sleeps
}

// Troop 1, two slimes, wobbles at the party in its first turn. Troop 2, a
// slime and a bat that waits hidden in the trees, calls the bat in at once
// (turn 0, before the first command) with a word; it is not met in the forest.
inline void AddTroops() {
    TZavDataBase::ResetTable(*DbMonGroup, 2);
    TZavMonGroupItem& slimes = DbMonGroup->ById(1);
    slimes.Name = "Slime x2";
    for (int32_t id = 1; id <= 2; ++id) {
        TZavMonGroupMonsterItem& member = slimes.Members.GetOrCreate(id);
        member.X = 100 + 80 * (id - 1);
        member.Y = 100;
    }
    TZavBattleEventPageItem& taunt = slimes.Pages.GetOrCreate(1);
    taunt.Trigger.Flags = TZavBattleEventTrigger::kTurn;
    taunt.Trigger.TurnStart = 1;
    taunt.SetScript(Script({Line(kShowMessage, 0, "The slimes wobble at you.")}));

    TZavMonGroupItem& mixed = DbMonGroup->ById(2);
    mixed.Name = "Slime and Bat";
    TZavMonGroupMonsterItem& slime = mixed.Members.GetOrCreate(1);
    slime.X = 110;
    slime.Y = 110;
    TZavMonGroupMonsterItem& bat = mixed.Members.GetOrCreate(2);
    bat.MonsterId = 2;
    bat.X = 210;
    bat.Y = 70;
    bat.Hidden = 1;
    TZavBattleEventPageItem& call = mixed.Pages.GetOrCreate(1);
    call.Trigger.Flags = TZavBattleEventTrigger::kTurn;
    call.Trigger.TurnStart = 0;
    call.SetScript(Script({Line(kShowMessage, 0, "Something stirs in the branches above..."),
                           Line(enemies::kShowHiddenMonster, 0, "", {1}),
                           Line(kShowMessage, 0, "A bat swoops down beside the slime!")}));
    mixed.Terrains.Resize(2);
    mixed.Terrains.Bytes[1] = 0; // not met in the forest
}

inline void WriteEnemyImages(const std::filesystem::path& folder) {
    WriteMediaFile(folder / "Monster" / "Slime.png", PngBytes(enemies::Slime()));
    WriteMediaFile(folder / "Monster" / "Bat.png", PngBytes(enemies::Bat()));
}

} // namespace sample
