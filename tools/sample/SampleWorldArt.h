#pragma once

// The sample world's images, drawn by code as 8-bit pixel art: the chipset
// (water, the plain ground tiles and the upper tiles), the charsets of the
// heroes, the villagers, the objects and the vehicles, the heroes' faces and
// the plains' sky panorama. Each image is laid out as the player cuts it.

#include <array>
#include <cmath>
#include <cstdint>

#include "Bitmap.h"

namespace sample {

namespace art {

struct Rgb {
    uint8_t r, g, b;
};

inline TBitmap Blank(int width, int height) {
    TBitmap b;
    b.SetSize(width, height, 8);
    b.Palette.assign(256, TPaletteEntry{});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.Row(y)[x] = 0;
    return b;
}

inline void SetColour(TBitmap& b, int index, Rgb c) {
    b.Palette[static_cast<size_t>(index)] = {c.r, c.g, c.b, 0};
}

inline void Put(TBitmap& b, int x, int y, uint8_t index) {
    if (x >= 0 && y >= 0 && x < b.Width && y < b.Height) b.Row(y)[x] = index;
}

inline void Fill(TBitmap& b, int x, int y, int w, int h, uint8_t index) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) Put(b, x + i, y + j, index);
}

// Repeatable noise in 0..n-1, the same on every build.
inline int Noise(int x, int y, int n) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) % static_cast<uint32_t>(n));
}

// Palette of the chipset and the charsets (index 0 is the clear colour).
enum : uint8_t {
    kClear = 0,
    kOutline = 1,
    kWater = 2, // 2..5 dark to light
    kGrass = 6, // 6..8
    kLeaf = 9,  // 9..11
    kTrunk = 12,
    kStone = 13, // 13..15
    kSwamp = 16, // 16..18
    kWood = 19,  // 19..21
    kRoof = 22,  // 22..23
    kWhite = 24,
    kSkin = 25,
    kHairBrown = 26,
    kHairRed = 27,
    kTunicBlue = 28,
    kTunicGreen = 29,
    kRobePurple = 30,
    kApronRed = 31,
    kGold = 32,
    kSail = 33,
    kHairGrey = 34,
    kSky = 40, // 40..47 the panorama's blues
};

inline void WorldPalette(TBitmap& b) {
    const std::array<std::pair<uint8_t, Rgb>, 35> colours = {{
        {kOutline, {24, 20, 28}},       {kWater, {24, 56, 120}},       {kWater + 1, {40, 88, 168}},
        {kWater + 2, {64, 120, 200}},   {kWater + 3, {144, 192, 240}}, {kGrass, {64, 136, 56}},
        {kGrass + 1, {88, 168, 72}},    {kGrass + 2, {120, 192, 96}},  {kLeaf, {24, 80, 40}},
        {kLeaf + 1, {40, 112, 48}},     {kLeaf + 2, {72, 144, 64}},    {kTrunk, {96, 64, 40}},
        {kStone, {88, 88, 100}},        {kStone + 1, {128, 128, 140}}, {kStone + 2, {168, 168, 180}},
        {kSwamp, {72, 48, 96}},         {kSwamp + 1, {104, 72, 128}},  {kSwamp + 2, {152, 200, 88}},
        {kWood, {120, 80, 48}},         {kWood + 1, {160, 112, 64}},   {kWood + 2, {200, 152, 96}},
        {kRoof, {160, 48, 40}},         {kRoof + 1, {208, 88, 64}},    {kWhite, {248, 248, 240}},
        {kSkin, {240, 192, 152}},       {kHairBrown, {112, 64, 32}},   {kHairRed, {200, 72, 48}},
        {kTunicBlue, {56, 88, 200}},    {kTunicGreen, {56, 152, 72}},  {kRobePurple, {128, 64, 168}},
        {kApronRed, {200, 56, 72}},     {kGold, {232, 192, 64}},       {kSail, {232, 224, 200}},
        {kHairGrey, {176, 176, 176}},   {kClear, {0, 0, 0}},
    }};
    for (const auto& [index, rgb] : colours) SetColour(b, index, rgb);
    for (int i = 0; i < 8; ++i)
        SetColour(b, kSky + i,
                  {static_cast<uint8_t>(96 + 16 * i), static_cast<uint8_t>(144 + 12 * i), 240});
}

// --- the chipset: 480 by 256 ---

inline void WaterTexture(TBitmap& b, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const int wave = (x + 2 * (y / 4)) % 8;
            uint8_t index = kWater + 1;
            if (wave == 0 && y % 4 == 0) index = kWater + 3;
            else if (wave < 3 && y % 4 == 1) index = kWater + 2;
            else if (Noise(x, y, 9) == 0) index = kWater;
            Put(b, x, y, index);
        }
}

inline void GrassTile(TBitmap& b, int x0, int y0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int n = Noise(x0 + x, y0 + y, 11);
            Put(b, x0 + x, y0 + y, n == 0 ? kGrass + 2 : n < 3 ? kGrass : kGrass + 1);
        }
}

inline void ForestTile(TBitmap& b, int x0, int y0) {
    GrassTile(b, x0, y0);
    for (const auto& [cx, cy] : {std::pair{4, 5}, std::pair{11, 10}}) {
        Fill(b, x0 + cx, y0 + cy + 2, 2, 4, kTrunk);
        for (int y = -4; y <= 2; ++y)
            for (int x = -4; x <= 4; ++x)
                if (x * x + y * y * 2 <= 18)
                    Put(b, x0 + cx + x, y0 + cy + y, x + y < -2 ? kLeaf + 2 : x + y > 2 ? kLeaf : kLeaf + 1);
    }
}

inline void WallTile(TBitmap& b, int x0, int y0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int row = y / 4, offset = row % 2 ? 4 : 0;
            const bool mortar = y % 4 == 3 || (x + offset) % 8 == 7;
            Put(b, x0 + x, y0 + y, mortar ? kStone : Noise(x0 + x, y0 + y, 5) ? kStone + 1 : kStone + 2);
        }
}

inline void SwampTile(TBitmap& b, int x0, int y0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int n = Noise(x0 + x, y0 + y, 13);
            Put(b, x0 + x, y0 + y, n == 0 ? kSwamp + 2 : (x + y) % 7 == 0 ? kSwamp + 1 : kSwamp);
        }
}

inline void FloorTile(TBitmap& b, int x0, int y0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            Put(b, x0 + x, y0 + y, y % 4 == 3 ? kWood : (x + 5 * (y / 4)) % 16 == 0 ? kWood : kWood + 1);
}

inline void PathTile(TBitmap& b, int x0, int y0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            Put(b, x0 + x, y0 + y, Noise(x0 + x, y0 + y, 6) == 0 ? kWood + 1 : kWood + 2);
}

// Upper tiles: drawn over the ground, colour 0 shows it.
inline void TreeTop(TBitmap& b, int x0, int y0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int dx = x - 8, dy = y - 9;
            if (dx * dx + dy * dy <= 56)
                Put(b, x0 + x, y0 + y, dx + dy < -4 ? kLeaf + 2 : dx + dy > 4 ? kLeaf : kLeaf + 1);
        }
}

inline void Counter(TBitmap& b, int x0, int y0) {
    Fill(b, x0, y0 + 2, 16, 10, kWood + 2);
    Fill(b, x0, y0 + 2, 16, 1, kWhite);
    Fill(b, x0, y0 + 12, 16, 4, kWood);
}

inline void Signpost(TBitmap& b, int x0, int y0) {
    Fill(b, x0 + 7, y0 + 8, 2, 8, kTrunk);
    Fill(b, x0 + 2, y0 + 2, 12, 7, kWood + 2);
    Fill(b, x0 + 4, y0 + 4, 8, 1, kWood);
    Fill(b, x0 + 4, y0 + 6, 6, 1, kWood);
}

inline void Fence(TBitmap& b, int x0, int y0) {
    for (int x : {1, 7, 13}) Fill(b, x0 + x, y0 + 3, 2, 12, kWood + 2);
    Fill(b, x0, y0 + 5, 16, 2, kWood + 1);
    Fill(b, x0, y0 + 10, 16, 2, kWood + 1);
}

inline void RoofTile(TBitmap& b, int x0, int y0) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) Put(b, x0 + x, y0 + y, y % 4 == 0 ? kRoof : kRoof + 1);
}

// Where plain lower tile k (id 5000 + k) and plain upper tile i (id 10000 + i) lie.
inline std::pair<int, int> LowerTileAt(int k) {
    return {192 + 96 * (k / 96) + 16 * (k % 6), 16 * ((k % 96) / 6)};
}
inline std::pair<int, int> UpperTileAt(int i) {
    const int m = i + 48;
    return {288 + 96 * (m / 96) + 16 * (i % 6), 16 * ((m % 96) / 6)};
}

} // namespace art

// The sample chipset "World". Lower tiles: 5000 forest, 5001 wall, 5002 grass,
// 5003 swamp, 5004 wooden floor, 5005 path; upper tiles: 10001 tree top,
// 10002 counter, 10003 fence, 10004 roof, 10005 signpost.
inline TBitmap SampleChipSet() {
    using namespace art;
    TBitmap b = Blank(480, 256);
    WorldPalette(b);
    // Every water kind and quarter the water tables address.
    WaterTexture(b, 0, 0, 96, 64);
    WaterTexture(b, 0, 64, 48, 64);
    const auto lower = [&](int k, void (*draw)(TBitmap&, int, int)) {
        const auto [x, y] = LowerTileAt(k);
        draw(b, x, y);
    };
    lower(0, ForestTile);
    lower(1, WallTile);
    lower(2, GrassTile);
    lower(3, SwampTile);
    lower(4, FloorTile);
    lower(5, PathTile);
    const auto upper = [&](int i, void (*draw)(TBitmap&, int, int)) {
        const auto [x, y] = UpperTileAt(i);
        draw(b, x, y);
    };
    upper(1, TreeTop);
    upper(2, Counter);
    upper(3, Fence);
    upper(4, RoofTile);
    upper(5, Signpost);
    return b;
}

namespace art {

// The looks of one walking figure of a charset.
struct Figure {
    uint8_t hair, body, legs;
    bool longHair = false;
};

// One 24 by 32 cell: the figure facing 0 up, 1 right, 2 down, 3 left, in
// walking pattern 0, 1 or 2 (1 standing).
inline void FigureCell(TBitmap& b, int x0, int y0, const Figure& f, int facing, int pattern) {
    const int stride = pattern == 0 ? -2 : pattern == 2 ? 2 : 0;
    const int bob = pattern == 1 ? 0 : 1;
    const int top = y0 + 8 + bob;
    // Legs.
    Fill(b, x0 + 8 - (facing % 2 ? 0 : 0), top + 17, 3, 6 + (stride < 0 ? -1 : 0), f.legs);
    Fill(b, x0 + 13, top + 17, 3, 6 + (stride > 0 ? -1 : 0), f.legs);
    if (facing % 2 == 1) {
        Fill(b, x0 + 10 + stride, top + 17, 4, 6, f.legs);
    }
    // Body.
    Fill(b, x0 + 7, top + 9, 10, 9, f.body);
    Fill(b, x0 + 7, top + 9, 10, 1, kOutline);
    // Arms swing against the legs.
    Fill(b, x0 + 5, top + 10 + (stride > 0 ? 1 : 0), 2, 6, kSkin);
    Fill(b, x0 + 17, top + 10 + (stride < 0 ? 1 : 0), 2, 6, kSkin);
    // Head.
    Fill(b, x0 + 7, top, 10, 9, kSkin);
    Fill(b, x0 + 6, top - 1, 12, 3, f.hair);
    if (f.longHair || facing == 0) Fill(b, x0 + 6, top, 12, facing == 0 ? 9 : 6, f.hair);
    if (f.longHair && facing != 0) Fill(b, x0 + 8, top + 2, 8, 5, kSkin);
    // Eyes where the figure looks.
    if (facing == 2) {
        Put(b, x0 + 9, top + 4, kOutline);
        Put(b, x0 + 14, top + 4, kOutline);
    } else if (facing == 1) {
        Put(b, x0 + 14, top + 4, kOutline);
        Fill(b, x0 + 6, top, 4, 7, f.hair);
    } else if (facing == 3) {
        Put(b, x0 + 9, top + 4, kOutline);
        Fill(b, x0 + 14, top, 4, 7, f.hair);
    }
}

// Character c of a charset: three patterns in four facings.
inline void FigureBlock(TBitmap& b, int c, const Figure& f) {
    for (int facing = 0; facing < 4; ++facing)
        for (int pattern = 0; pattern < 3; ++pattern)
            FigureCell(b, 72 * (c % 4) + 24 * pattern, 128 * (c / 4) + 32 * facing, f, facing, pattern);
}

inline TBitmap BlankCharSet() {
    TBitmap b = Blank(288, 256);
    WorldPalette(b);
    return b;
}

} // namespace art

// "Heroes": 0 Alex, a swordsman in blue; 1 Brianna, a mage in purple; 2 Cora,
// a duelist in red.
inline TBitmap SampleHeroCharSet() {
    using namespace art;
    TBitmap b = BlankCharSet();
    FigureBlock(b, 0, {kHairBrown, kTunicBlue, kTrunk});
    FigureBlock(b, 1, {kHairRed, kRobePurple, kRobePurple, true});
    FigureBlock(b, 2, {kGold, kApronRed, kTrunk});
    return b;
}

// "People": 0 the guide, 1 the innkeeper, 2 a farmer, 3 and 4 the wanderer
// walking and waiting.
inline TBitmap SamplePeopleCharSet() {
    using namespace art;
    TBitmap b = BlankCharSet();
    FigureBlock(b, 0, {kHairGrey, kTunicGreen, kTrunk});
    FigureBlock(b, 1, {kHairBrown, kApronRed, kWood, true});
    FigureBlock(b, 2, {kGold, kWood + 1, kTunicBlue});
    FigureBlock(b, 3, {kHairRed, kTunicGreen, kWood});
    FigureBlock(b, 4, {kHairRed, kTunicBlue, kWood});
    return b;
}

namespace art {

// A chest in character c's block: closed in every cell.
inline void ChestBlock(TBitmap& b, int c) {
    for (int facing = 0; facing < 4; ++facing)
        for (int pattern = 0; pattern < 3; ++pattern) {
            const int x = 72 * (c % 4) + 24 * pattern, y = 128 * (c / 4) + 32 * facing;
            Fill(b, x + 4, y + 16, 16, 14, kWood + 1);
            Fill(b, x + 4, y + 16, 16, 1, kOutline);
            Fill(b, x + 4, y + 21, 16, 1, kWood);
            Fill(b, x + 11, y + 20, 2, 4, kGold);
        }
}

// A vehicle seen from above in character c's block, bobbing with the pattern.
inline void VehicleBlock(TBitmap& b, int c, int kind) {
    for (int facing = 0; facing < 4; ++facing)
        for (int pattern = 0; pattern < 3; ++pattern) {
            const int x = 72 * (c % 4) + 24 * pattern, y = 128 * (c / 4) + 32 * facing + (pattern == 1 ? 0 : 1);
            const bool across = facing % 2 == 1;
            if (kind == 2) { // the airship: a balloon over a gondola
                for (int j = 0; j < 12; ++j)
                    for (int i = 0; i < 22; ++i) {
                        const double dx = (i - 10.5) / 11, dy = (j - 5.5) / 6;
                        if (dx * dx + dy * dy <= 1) Put(b, x + 1 + i, y + 6 + j, j < 4 ? kSail : kRoof + 1);
                    }
                Fill(b, x + 7, y + 20, 10, 6, kWood + 1);
                Fill(b, x + 8, y + 18, 1, 2, kOutline);
                Fill(b, x + 15, y + 18, 1, 2, kOutline);
                continue;
            }
            const int length = kind == 0 ? 20 : 24, width = kind == 0 ? 12 : 14;
            const int w = across ? length : width, h = across ? width : length;
            const int left = x + 12 - w / 2, top = y + 30 - h;
            Fill(b, left, top, w, h, kWood + 1);
            Fill(b, left + 1, top + 1, w - 2, h - 2, kWood + 2);
            if (kind == 1) { // the ship's sail
                Fill(b, x + 6, y + 4, 12, 10, kSail);
                Fill(b, x + 11, y + 4, 2, 18, kTrunk);
            }
        }
}

} // namespace art

// "Objects": 0 a chest.
inline TBitmap SampleObjectCharSet() {
    using namespace art;
    TBitmap b = BlankCharSet();
    ChestBlock(b, 0);
    return b;
}

// "Vehicles": 0 the boat, 1 the ship, 2 the airship.
inline TBitmap SampleVehicleCharSet() {
    using namespace art;
    TBitmap b = BlankCharSet();
    for (int kind = 0; kind < 3; ++kind) art::VehicleBlock(b, kind, kind);
    return b;
}

// "Faces": 192 by 192, four 48 by 48 faces a row; 0 Alex, 1 Brianna, 2 the guide.
inline TBitmap SampleFaces() {
    using namespace art;
    TBitmap b = Blank(192, 192);
    WorldPalette(b);
    const std::array<Figure, 3> faces = {{{kHairBrown, kTunicBlue, kTrunk},
                                          {kHairRed, kRobePurple, kRobePurple, true},
                                          {kHairGrey, kTunicGreen, kTrunk}}};
    for (int i = 0; i < 3; ++i) {
        const int x = 48 * (i % 4), y = 48 * (i / 4);
        Fill(b, x, y, 48, 48, kWater + 3);
        Fill(b, x + 8, y + 36, 32, 12, faces[i].body);
        Fill(b, x + 12, y + 10, 24, 26, kSkin);
        Fill(b, x + 10, y + 6, 28, 8, faces[i].hair);
        if (faces[i].longHair) {
            Fill(b, x + 8, y + 8, 6, 30, faces[i].hair);
            Fill(b, x + 34, y + 8, 6, 30, faces[i].hair);
        }
        Fill(b, x + 17, y + 20, 3, 3, kOutline);
        Fill(b, x + 28, y + 20, 3, 3, kOutline);
        Fill(b, x + 20, y + 29, 8, 2, kApronRed);
    }
    return b;
}

// "Sky": the plains' panorama, 160 by 120, a gradient with soft clouds.
inline TBitmap SampleSkyPanorama() {
    using namespace art;
    TBitmap b = Blank(160, 120);
    WorldPalette(b);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const double cloud = std::sin(x * 0.08) + std::sin(y * 0.15 + x * 0.03);
            const int shade = std::min(7, y / 15 + (cloud > 1.3 ? 3 : 0));
            Put(b, x, y, static_cast<uint8_t>(kSky + shade));
        }
    return b;
}

} // namespace sample
