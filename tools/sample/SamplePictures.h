/*
 * Paints two palette pictures in memory and returns them as bitmaps. Each one fixes its palette
 * first, then paints from back to front, so later shapes cover earlier ones, and ends with its
 * lettering. The drawing helpers work in colour indexes and clip at the picture's edges through
 * Put, so shapes may hang over them. The title picture also reads its own pixels back to build the
 * lake's reflection, so whatever the lake should show must be drawn before that step. Scattered
 * details take their places from a Dice with a fixed seed, which makes the order of rolls part of
 * the result.
 */
#pragma once

// The sample game's title and game-over pictures, drawn by code as 320 by 240
// 8-bit pixel art: a castle by a lake at sunset under the game's name, and a
// sword left in a grave mound under a crescent moon.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "Bitmap.h"

namespace sample {

namespace pictures {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
    uint8_t r, g, b;
};

// The palette gets all 256 entries at once, so SetColour can reach whatever index a pixel byte can
// hold.
inline TBitmap BlankPicture() {
    TBitmap b;
    b.SetSize(kWidth, kHeight, 8);
    b.Palette.resize(256);
    return b;
}

inline void SetColour(TBitmap& b, int index, Rgb c) {
    b.Palette[static_cast<size_t>(index)] = {c.r, c.g, c.b, 0};
}

// T must stay within 0 to 1 for the result to fit a byte. The difference is taken as an int, so
// falling channels work too: from 200 to 100 at 0.25 gives 175.
inline Rgb Blend(Rgb a, Rgb b, double t) {
    const auto mix = [t](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(std::lround(from + (to - from) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

// Entries First .. First + Count - 1 run evenly through Keys.
inline void SetRamp(TBitmap& b, int first, int count, std::initializer_list<Rgb> keys) {
    // The formula needs at least two keys and a count of at least two: one key would make the size
    // less two wrap round, and a count of one would divide by zero.
    const std::vector<Rgb> k(keys);
    for (int i = 0; i < count; ++i) {
        // Position along the keys, whose whole part picks a pair and whose fraction blends it.
        // With 24 entries and 5 keys, entry 10 lies at 40 / 23 = 1.74, so it is 74 percent of the
        // way from key 1 to key 2.
        const double at = static_cast<double>(i) * static_cast<double>(k.size() - 1) / (count - 1);
        // The last entry lands exactly on the last key, which has no key after it. Holding the
        // pair back by one makes it a full blend into that key instead of a read past the end.
        const size_t from = std::min(static_cast<size_t>(at), k.size() - 2);
        SetColour(b, first + i, Blend(k[from], k[from + 1], at - static_cast<double>(from)));
    }
}

inline bool Inside(int x, int y) {
    return x >= 0 && y >= 0 && x < kWidth && y < kHeight;
}

// Unlike Put, this does not check the position, so the caller must keep it inside the picture.
inline uint8_t Get(const TBitmap& b, int x, int y) {
    return b.Row(y)[x];
}

// Points outside are dropped silently, which lets the shape helpers and the tufts of grass run
// over an edge.
inline void Put(TBitmap& b, int x, int y, uint8_t index) {
    if (Inside(x, y)) b.Row(y)[x] = index;
}

inline void Fill(TBitmap& b, int x, int y, int w, int h, uint8_t index) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            Put(b, x + i, y + j, index);
}

// Fills the triangle with corners A, B, C (pixel centres inside it).
inline void Triangle(TBitmap& b, double ax, double ay, double bx, double by, double cx, double cy,
                     uint8_t index) {
    // The sign of this cross product tells on which side of the line from the first point to the
    // second the point P lies; zero means on the line.
    const auto side = [](double x0, double y0, double x1, double y1, double px, double py) {
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
    };
    const int left = static_cast<int>(std::floor(std::min({ax, bx, cx})));
    const int right = static_cast<int>(std::ceil(std::max({ax, bx, cx})));
    const int top = static_cast<int>(std::floor(std::min({ay, by, cy})));
    const int bottom = static_cast<int>(std::ceil(std::max({ay, by, cy})));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d1 = side(ax, ay, bx, by, px, py), d2 = side(bx, by, cx, cy, px, py),
                         d3 = side(cx, cy, ax, ay, px, py);
            // Accepting all signs positive or all negative makes the order of the corners
            // irrelevant. Zero counts as inside, so a pixel centre exactly on an edge is filled.
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0))
                Put(b, x, y, index);
        }
}

// Distances are measured to pixel centres, so a whole-number centre lies between two pixels and
// one ending in .5 lies in the middle of a pixel. The scanned box is a pixel wider on each side to
// make up for the casts cutting off fractions.
inline void Disc(TBitmap& b, double cx, double cy, double radius, uint8_t index) {
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y)
        for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x)
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) Put(b, x, y, index);
}

// A 4 by 4 ordered dither: thresholds in [0, 1).
inline double Threshold(int x, int y) {
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The half keeps the thresholds off both ends, from 1/32 to 31/32, so a fraction of exactly
    // zero never steps up to the next entry.
    return (kBayer[y & 3][x & 3] + 0.5) / 16;
}

// The entry at T (0 to 1) along a ramp of Count entries from First, dithered
// between its two nearest entries.
inline uint8_t RampIndex(int first, int count, double t, int x, int y) {
    // For 24 entries from 1 and T 0.5 this is 11.5. The fraction 0.5 exceeds 8 of the 16
    // thresholds, so half the pixels get entry 13 and the others entry 12.
    const double at = std::clamp(t, 0.0, 1.0) * (count - 1);
    const int below = static_cast<int>(at);
    const int step = at - below > Threshold(x, y) ? 1 : 0;
    return static_cast<uint8_t>(first + std::min(below + step, count - 1));
}

// Repeatable pseudo-random numbers, so the picture is the same on every build.
class Dice {
public:
    explicit Dice(uint32_t seed) : state_(seed) {}
    // 0 .. Sides - 1.
    int Roll(int sides) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform.
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, the lowest one simply
        // alternating, so the bottom eight are dropped before the remainder is taken. Sides must
        // be above zero.
        return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(sides));
    }

private:
    uint32_t state_;
};

// Capitals of five by seven pixels: the letters the pictures' names use.
inline std::array<std::string_view, 7> LetterRows(char c) {
    // A glyph must have seven rows of five characters, because DrawName indexes them without a
    // check. A character with no case here, such as the space, gets blank rows but still takes up
    // its width.
    switch (c) {
    case 'A':
        return {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
    case 'E':
        return {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
    case 'G':
        return {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."};
    case 'L':
        return {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};
    case 'M':
        return {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"};
    case 'O':
        return {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    case 'P':
        return {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."};
    case 'Q':
        return {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"};
    case 'R':
        return {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"};
    case 'S':
        return {".####", "#....", "#....", ".###.", "....#", "....#", "####."};
    case 'T':
        return {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
    case 'U':
        return {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."};
    case 'V':
        return {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."};
    default:
        return {".....", ".....", ".....", ".....", ".....", ".....", "....."};
    }
}

// A name in pixel capitals Scale times their size, centred, from Top down:
// four shades from FirstShade downward, a one-pixel outline and a drop shadow
// two pixels down and to the right.
inline void DrawName(TBitmap& b, std::string_view text, int top, int scale, int firstShade,
                     uint8_t outline, uint8_t shadow) {
    // Five columns and one of spacing per letter. The last letter's spacing is taken off the width
    // so that the ink itself is centred: 12 letters at scale 3 give 12 * 18 - 3 = 213 pixels,
    // starting at x 53.
    const int advance = 6 * scale;
    const int width = static_cast<int>(text.size()) * advance - scale;
    const int left = (kWidth - width) / 2;
    // The letters go into a mask first, so that the shadow and outline passes can ask about
    // neighbouring ink without mistaking background pixels for letters.
    std::vector<bool> ink(static_cast<size_t>(kWidth * kHeight));
    const auto inked = [&](int x, int y) {
        return Inside(x, y) && ink[static_cast<size_t>(y * kWidth + x)];
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto rows = LetterRows(text[i]);
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[static_cast<size_t>(row)][static_cast<size_t>(col)] == '#')
                    for (int j = 0; j < scale; ++j)
                        for (int k = 0; k < scale; ++k) {
                            const int x = left + static_cast<int>(i) * advance + col * scale + k;
                            const int y = top + row * scale + j;
                            if (Inside(x, y)) ink[static_cast<size_t>(y * kWidth + x)] = true;
                        }
    }
    // The shadow is laid down first, so the letters and their outlines cover it where they
    // overlap.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (inked(x - 2, y - 2)) Put(b, x, y, shadow);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (inked(x, y)) {
                // Splits the letter height into four bands. At scale 3 the 21 rows give shade 0
                // for rows 0 to 5, 1 for 6 to 10, 2 for 11 to 15 and 3 for 16 to 20, so the result
                // never passes the fourth shade.
                Put(b, x, y, static_cast<uint8_t>(firstShade + (y - top) * 4 / (7 * scale)));
                continue;
            }
            // A pixel without ink that touches ink on a side or a corner becomes outline, inside
            // the letters' openings as well. Neighbours beyond the picture count as no ink.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (inked(x + dx, y + dy)) Put(b, x, y, outline);
        }
}

} // namespace pictures

// "Title": the castle on its hill by a lake at sunset, under "SAMPLE QUEST".
inline TBitmap SampleTitlePicture() {
    using namespace pictures;
    TBitmap b = BlankPicture();

    // The ramps take up runs of entries: sky 1 to 24, water 50 to 61, gold 64 to 67. Single
    // colours must stay out of these runs, and things that reflect differently need different
    // indexes, since the lake is worked out from indexes and not from colours.
    constexpr int kSky = 1, kSkyCount = 24; // the sky, top to horizon
    constexpr uint8_t kSun = 30, kSunRim = 31;
    constexpr uint8_t kStar = 32, kDimStar = 33;
    constexpr uint8_t kFarRange = 40, kFarRidge = 41;
    constexpr uint8_t kHills = 42, kHillRidge = 43;
    constexpr uint8_t kLand = 44, kLandRidge = 45;
    constexpr uint8_t kCastle = 46, kWindow = 47;
    constexpr uint8_t kRangeInWater = 48, kHillsInWater = 49, kLandInWater = 73;
    constexpr int kWater = 50, kWaterCount = 12; // the sky seen in the lake
    constexpr uint8_t kGlint = 62, kDimGlint = 63;
    constexpr int kGold = 64; // four shades of the name
    constexpr uint8_t kOutline = 68, kShadow = 69;
    constexpr uint8_t kCloud = 70, kCloudLit = 71, kCloudInWater = 72;

    SetRamp(b, kSky, kSkyCount,
            {{20, 16, 56}, {48, 34, 100}, {118, 64, 130}, {210, 110, 120}, {248, 184, 120}});
    SetColour(b, kSun, {255, 244, 200});
    SetColour(b, kSunRim, {255, 214, 130});
    SetColour(b, kStar, {236, 236, 255});
    SetColour(b, kDimStar, {140, 136, 196});
    SetColour(b, kFarRange, {104, 72, 128});
    SetColour(b, kFarRidge, {150, 96, 140});
    SetColour(b, kHills, {60, 44, 92});
    SetColour(b, kHillRidge, {86, 60, 112});
    SetColour(b, kLand, {26, 22, 48});
    SetColour(b, kLandRidge, {44, 34, 70});
    SetColour(b, kCastle, {18, 14, 34});
    SetColour(b, kWindow, {255, 208, 96});
    SetColour(b, kRangeInWater, {70, 50, 96});
    SetColour(b, kHillsInWater, {44, 32, 72});
    SetColour(b, kLandInWater, {20, 18, 40});
    SetRamp(b, kWater, kWaterCount, {{24, 22, 62}, {74, 48, 104}, {150, 86, 112}, {190, 132, 116}});
    SetColour(b, kGlint, {255, 228, 168});
    SetColour(b, kDimGlint, {200, 140, 130});
    // With as many keys as entries, each entry is exactly its key and nothing is blended.
    SetRamp(b, kGold, 4, {{255, 246, 184}, {255, 214, 96}, {240, 160, 48}, {200, 112, 24}});
    SetColour(b, kOutline, {44, 20, 12});
    SetColour(b, kShadow, {14, 10, 30});
    SetColour(b, kCloud, {176, 100, 136});
    SetColour(b, kCloudLit, {240, 160, 150});
    SetColour(b, kCloudInWater, {132, 84, 116});

    constexpr int kHorizon = 170;
    // The power holds the dark upper colours longer: halfway down, 0.5 becomes about 0.38.
    // Dividing by the horizon less one, as a double, makes the last sky row reach exactly 1.
    for (int y = 0; y < kHorizon; ++y)
        for (int x = 0; x < kWidth; ++x)
            Put(b, x, y, RampIndex(kSky, kSkyCount, std::pow(y / (kHorizon - 1.0), 1.4), x, y));

    // One sequence places the stars, then the trees, then the glints on the water, so one roll
    // more or less at an early step moves everything after it.
    Dice dice(7);
    for (int i = 0; i < 60; ++i) {
        // The two are initialised in the order written, so x always takes the first roll. Stars
        // stay in rows 0 to 79, and about one in three is bright.
        const int x = dice.Roll(kWidth), y = dice.Roll(80);
        Put(b, x, y, dice.Roll(3) == 0 ? kStar : kDimStar);
    }

    // The smaller disc on top leaves a two-pixel rim. At x 214 the far range drawn later peaks at
    // row 136, the sun's own centre, so the lower half of the sun sinks behind it.
    Disc(b, 214, 136, 19, kSunRim);
    Disc(b, 214, 136, 17, kSun);

    // Long thin clouds lit from below by the low sun.
    for (const auto& [cx, cy, half] : {std::array{70, 104, 46}, {236, 96, 58}, {170, 122, 40}})
        for (int y = cy - 3; y <= cy + 3; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                // An ellipse. Dividing by 3.5 and not 3 keeps the outermost rows about half as
                // wide as the cloud; with 3 they would shrink to a single pixel.
                const double dx = (x - cx) / static_cast<double>(half), dy = (y - cy) / 3.5;
                if (dx * dx + dy * dy > 1) continue;
                Put(b, x, y, y >= cy + 2 ? kCloudLit : kCloud);
            }

    // Fills each column from the row that Height returns down to the horizon, with the top two
    // rows in the edge colour. Smaller rows are higher, and a height at or below the horizon draws
    // nothing. Calls must go from the farthest ridge to the nearest.
    const auto ridge = [&](auto height, uint8_t fill, uint8_t edge) {
        for (int x = 0; x < kWidth; ++x) {
            const int top = static_cast<int>(std::lround(height(x)));
            for (int y = top; y < kHorizon; ++y)
                Put(b, x, y, y < top + 2 ? edge : fill);
        }
    };
    ridge(
        [](int x) {
            return 136 + 12 * std::sin(x * 0.021 + 1) + 7 * std::sin(x * 0.057 + 2) +
                   3 * std::sin(x * 0.13);
        },
        kFarRange, kFarRidge);
    ridge([](int x) { return 156 + 5 * std::sin(x * 0.033 + 4) + 3 * std::sin(x * 0.09 + 1); },
          kHills, kHillRidge);

    // The castle's hill on the left and a wooded shore on the right.
    ridge([](int x) { return std::min(118 + std::pow((x - 62) / 40.0, 2) * 34, 171.0); }, kLand,
          kLandRidge);
    // The value 171 is past the last sky row, 169, so columns left of x 236 stay untouched. From
    // there the shore rises gently from row 163 to 156 at the right edge. The castle's hill uses
    // the same limit and so spans only x 13 to 111.
    ridge([](int x) { return x < 236 ? 171.0 : 163 - (x - 236) * 0.08; }, kLand, kLandRidge);
    for (int i = 0; i < 9; ++i) {
        // The base follows the shore's slope three rows below its surface, so the trees stand in
        // the land and not on its bright edge.
        const double x = 240 + i * 10 + dice.Roll(5), base = 166 - (x - 236) * 0.08;
        const double height = 18 + dice.Roll(14);
        for (int tier = 0; tier < 3; ++tier) {
            // Three overlapping tiers, each half the tree's height and wider than the one above.
            // With height 20 and base 160 they span 140 to 150, 145 to 155 and 150 to 160, the
            // last ending at the base.
            const double top = base - height + tier * height / 4, half = 3 + tier * 2;
            Triangle(b, x, top, x - half, top + height / 2, x + half, top + height / 2, kLand);
        }
        Fill(b, static_cast<int>(x), static_cast<int>(base - 4), 1, 5, kLand);
    }

    // The castle: a keep with a spire between two round-roofed towers, battlements on each.
    Fill(b, 52, 92, 20, 30, kCastle);
    Fill(b, 40, 102, 10, 22, kCastle);
    Fill(b, 74, 102, 10, 22, kCastle);
    Fill(b, 48, 108, 28, 14, kCastle);
    for (int x = 52; x < 72; x += 4)
        Fill(b, x, 89, 2, 3, kCastle);
    // The tower roofs overhang their walls by one pixel on each side.
    Triangle(b, 39, 102, 45, 90, 51, 102, kCastle);
    Triangle(b, 73, 102, 79, 90, 85, 102, kCastle);
    Triangle(b, 57, 89, 62, 70, 67, 89, kCastle);
    Fill(b, 61, 64, 1, 7, kCastle);
    Fill(b, 62, 65, 4, 2, kWindow); // a pennant catching the sun
    for (const auto& [x, y] : {std::array{56, 98}, {66, 98}, {61, 106}, {44, 108}, {78, 108}})
        Fill(b, x, y, 2, 3, kWindow);
    Fill(b, 59, 114, 6, 8, kLand); // the gate

    // The lake mirrors what stands above it, rippled, and glints under the sun.
    std::array<uint8_t, 256> mirrored{};
    // Two neighbouring sky entries share one water entry: 1 and 2 become 50, 23 and 24 become 61.
    // Every index drawn above the horizon needs a place in this table, because one left out
    // reflects as entry 0.
    for (int i = 0; i < kSkyCount; ++i)
        mirrored[static_cast<size_t>(kSky + i)] =
            static_cast<uint8_t>(kWater + i * kWaterCount / kSkyCount);
    mirrored[kSun] = mirrored[kSunRim] = kGlint;
    mirrored[kStar] = mirrored[kDimStar] = static_cast<uint8_t>(kWater);
    mirrored[kFarRange] = mirrored[kFarRidge] = kRangeInWater;
    mirrored[kHills] = mirrored[kHillRidge] = kHillsInWater;
    mirrored[kLand] = mirrored[kLandRidge] = mirrored[kCastle] = kLandInWater;
    mirrored[kWindow] = kDimGlint;
    mirrored[kCloud] = mirrored[kCloudLit] = kCloudInWater;
    for (int y = kHorizon; y < kHeight; ++y) {
        const int depth = y - kHorizon;
        // Row 170 reflects row 169, and the bottom row 239 reflects row 100, so the castle's spire
        // and the stars are too high to appear. Sources lie above the horizon and writes below it,
        // so the reflection never reads itself.
        const int sourceY = std::max(0, kHorizon - 1 - depth);
        for (int x = 0; x < kWidth; ++x) {
            const int wobble =
                static_cast<int>(std::lround((1 + depth / 24.0) * std::sin(y * 1.7 + x * 0.05)));
            // The ripple grows from one pixel at the shore to about four at the bottom. Near the
            // sides it would point outside the picture, where Get must not read.
            const int sourceX = std::clamp(x + wobble, 0, kWidth - 1);
            Put(b, x, y, mirrored[Get(b, sourceX, sourceY)]);
        }
    }
    for (int i = 0; i < 90; ++i) {
        const int y = kHorizon + 2 + dice.Roll(kHeight - kHorizon - 2);
        // The glints widen toward the viewer in a path below the sun at x 214, from 9 pixels
        // either side at row 172 to 42 at row 239.
        const int spread = 8 + (y - kHorizon) / 2;
        const int x = 214 - spread + dice.Roll(2 * spread), length = 2 + dice.Roll(6);
        Fill(b, x, y, length, 1, dice.Roll(2) == 0 ? kGlint : kDimGlint);
    }

    // Drawn after the reflection, so the name's colours need no entries in the mirror table.
    DrawName(b, "SAMPLE QUEST", 24, 3, kGold, kOutline, kShadow);
    return b;
}

// "GameOver": a sword left in a grave mound on a dark field with far grave
// markers, under a crescent moon and "GAME OVER".
inline TBitmap SampleGameOverPicture() {
    using namespace pictures;
    TBitmap b = BlankPicture();

    constexpr int kSky = 1, kSkyCount = 16;
    constexpr uint8_t kMoon = 20, kMoonShade = 21;
    constexpr uint8_t kGround = 30, kMound = 31, kGrass = 32, kMarker = 33;
    constexpr uint8_t kBlade = 40, kBladeLight = 41, kBladeDark = 42;
    constexpr uint8_t kGuard = 43, kGrip = 44, kGem = 45;
    constexpr int kRed = 50; // four shades of the words
    constexpr uint8_t kOutline = 54, kShadow = 55;

    SetRamp(b, kSky, kSkyCount, {{4, 4, 10}, {18, 10, 24}, {58, 20, 34}});
    SetColour(b, kMoon, {216, 208, 192});
    SetColour(b, kMoonShade, {150, 138, 120});
    SetColour(b, kGround, {14, 10, 14});
    SetColour(b, kMound, {38, 28, 32});
    SetColour(b, kGrass, {52, 42, 38});
    SetColour(b, kMarker, {34, 22, 30});
    SetColour(b, kBlade, {150, 156, 172});
    SetColour(b, kBladeLight, {208, 216, 232});
    SetColour(b, kBladeDark, {88, 94, 110});
    SetColour(b, kGuard, {140, 106, 48});
    SetColour(b, kGrip, {84, 60, 32});
    SetColour(b, kGem, {170, 30, 48});
    SetRamp(b, kRed, 4, {{240, 88, 80}, {200, 40, 40}, {144, 24, 24}, {96, 16, 16}});
    SetColour(b, kOutline, {16, 0, 4});
    SetColour(b, kShadow, {0, 0, 0});

    constexpr int kHorizon = 172;
    for (int y = 0; y < kHorizon; ++y)
        for (int x = 0; x < kWidth; ++x)
            Put(b, x, y, RampIndex(kSky, kSkyCount, std::pow(y / (kHorizon - 1.0), 1.6), x, y));
    // With the sky above, this gives every pixel a colour before the details go on.
    Fill(b, 0, kHorizon, kWidth, kHeight - kHorizon, kGround);

    // A crescent: the moon's disc less a disc shifted toward its lower left.
    for (int y = 20; y < 64; ++y)
        for (int x = 232; x < 278; ++x) {
            // Testing both distances per pixel, instead of painting a second disc over the first,
            // leaves the dithered sky intact in the bite. Pixel (249, 46) is 7.9 from the moon's
            // centre but only 0.7 from the other, so it stays sky.
            const double d = std::hypot(x + 0.5 - 256, y + 0.5 - 42);
            const double shadowDistance = std::hypot(x + 0.5 - 249, y + 0.5 - 47);
            if (d <= 14 && shadowDistance > 12) Put(b, x, y, d > 12.5 ? kMoonShade : kMoon);
        }

    // Grave markers along the horizon, small with the distance.
    Dice dice(11);
    // The gap of 18 to 37 pixels is rolled after the marker's height, and both come from the
    // sequence that later places the grass.
    for (int x = 8; x < kWidth; x += 18 + dice.Roll(20)) {
        const int height = 6 + dice.Roll(6);
        Fill(b, x, kHorizon - height, 2, height, kMarker);
        Fill(b, x - 2, kHorizon - height + 2, 6, 2, kMarker);
    }

    // The mound with tufts of grass, and the sword sunk in its top.
    for (int y = kHorizon; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // An ellipse centred on row 226 whose top just reaches row 200; the picture's bottom
            // edge cuts off the rest. Only the upper rim is grassy.
            const double dx = (x - 160) / 78.0, dy = (y - 226) / 26.0;
            const double d = dx * dx + dy * dy;
            if (d <= 1) Put(b, x, y, d > 0.9 && y < 226 ? kGrass : kMound);
        }
    for (int i = 0; i < 40; ++i) {
        const int x = dice.Roll(kWidth), y = kHorizon + 4 + dice.Roll(kHeight - kHorizon - 4);
        // Three pixels form a small lopsided V. The sword comes later and covers tufts that fall
        // behind it.
        Put(b, x, y, kGrass);
        Put(b, x - 1, y - 1, kGrass);
        Put(b, x + 1, y - 2, kGrass);
    }
    Fill(b, 157, 152, 7, 49, kBlade);
    // The light and dark strips go over the full blade, leaving the plain colour in columns 159 to
    // 162.
    Fill(b, 157, 152, 2, 49, kBladeLight);
    Fill(b, 163, 152, 1, 49, kBladeDark);
    // Covers the blade's last row, 200, which is also the top of the mound, so the sword seems to
    // go into the earth.
    Fill(b, 153, 200, 15, 2, kGrass); // earth heaped round the blade
    Fill(b, 140, 146, 41, 6, kGuard); // cross-guard
    // Recolours the guard's lower two rows as its shaded underside.
    Fill(b, 140, 150, 41, 2, kGrip);
    Fill(b, 157, 124, 7, 22, kGrip); // grip
    for (int y = 127; y < 145; y += 3)
        Fill(b, 157, y, 7, 1, kGuard);
    // The .5 centres the pommel on column 160, the middle of the seven-pixel grip.
    Disc(b, 160.5, 120, 5, kGuard); // pommel with its red stone
    Disc(b, 160.5, 120, 2.5, kGem);

    DrawName(b, "GAME OVER", 70, 4, kRed, kOutline, kShadow);
    return b;
}

} // namespace sample
