#pragma once

// The sample game's window skin, drawn by code: a 160 by 80 8-bit picture
// laid out as every system graphic is (window background and frame, cursor,
// arrows, equipment marks, timer digits, vehicle shadow, twenty text colours).

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "Bitmap.h"

namespace sample {

namespace skin {

// Palette indices.
constexpr uint8_t kClear = 0;
constexpr uint8_t kBlueFirst = 1; // 1..16: the background's blues, dark to light
constexpr uint8_t kFrameDark = 17;
constexpr uint8_t kFrameLight = 18;
constexpr uint8_t kWhite = 19;
constexpr uint8_t kShadow = 20;
constexpr uint8_t kCursorDark = 21;
constexpr uint8_t kCursorLight = 22;
constexpr uint8_t kScreenBack = 23;
constexpr uint8_t kTextFirst = 32; // 32..71: twenty text colours, two shades each

struct Rgb {
    uint8_t r, g, b;
};

// Text colours: normal, label, (2) and disabled first, as windows use them.
constexpr std::array<Rgb, 20> kTextColours = {{
    {248, 248, 248}, {160, 200, 248}, {248, 160, 120}, {136, 136, 136}, {248, 232, 120},
    {136, 224, 136}, {248, 136, 200}, {120, 208, 224}, {208, 160, 248}, {248, 192, 96},
    {200, 200, 200}, {96, 160, 248},  {248, 96, 96},   {96, 200, 96},   {248, 248, 160},
    {160, 248, 248}, {232, 168, 232}, {176, 144, 96},  {112, 112, 176}, {248, 216, 216},
}};

inline void Put(TBitmap& b, int x, int y, uint8_t index) {
    if (x >= 0 && y >= 0 && x < b.Width && y < b.Height) b.Row(y)[x] = index;
}

inline void Fill(TBitmap& b, int x, int y, int w, int h, uint8_t index) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) Put(b, x + i, y + j, index);
}

// A seven-segment digit in an 8 by 16 cell.
inline void Digit(TBitmap& b, int x, int y, int d) {
    static constexpr uint8_t kSegments[10] = {0x77, 0x24, 0x5D, 0x6D, 0x2E, 0x6B, 0x7B, 0x25, 0x7F, 0x6F};
    const uint8_t s = kSegments[d];
    const auto h = [&](int row) { Fill(b, x + 2, y + row, 4, 2, kWhite); };
    const auto v = [&](int col, int row) { Fill(b, x + col, y + row, 2, 5, kWhite); };
    if (s & 0x01) h(1);
    if (s & 0x02) v(1, 3);
    if (s & 0x04) v(5, 3);
    if (s & 0x08) h(7);
    if (s & 0x10) v(1, 9);
    if (s & 0x20) v(5, 9);
    if (s & 0x40) h(13);
}

} // namespace skin

inline TBitmap SampleSystemSkin() {
    using namespace skin;
    TBitmap b;
    b.SetSize(160, 80, 8);
    b.Palette.resize(256);
    const auto set = [&](int i, int r, int g, int bl) {
        b.Palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                             static_cast<uint8_t>(bl), 0};
    };
    for (int i = 0; i < 16; ++i) set(kBlueFirst + i, 16 + 4 * i, 32 + 6 * i, 96 + 8 * i);
    set(kFrameDark, 72, 88, 136);
    set(kFrameLight, 224, 232, 248);
    set(kWhite, 248, 248, 248);
    set(kShadow, 16, 16, 32);
    set(kCursorDark, 120, 176, 232);
    set(kCursorLight, 200, 232, 255);
    set(kScreenBack, 0, 0, 0);
    for (int c = 0; c < 20; ++c) {
        const Rgb& t = kTextColours[static_cast<size_t>(c)];
        set(kTextFirst + 2 * c, t.r, t.g, t.b);
        set(kTextFirst + 2 * c + 1, t.r * 3 / 4, t.g * 3 / 4, t.b * 3 / 4);
    }

    // Window background: a vertical gradient of blues.
    for (int y = 0; y < 32; ++y) Fill(b, 0, y, 32, 1, static_cast<uint8_t>(kBlueFirst + 15 - y / 2));

    // Window frame: a light line inside a dark one, corners rounded off.
    for (int i = 0; i < 32; ++i) {
        Put(b, 32 + i, 0, kFrameDark);
        Put(b, 32 + i, 31, kFrameDark);
        Put(b, 32, i, kFrameDark);
        Put(b, 63, i, kFrameDark);
        Put(b, 32 + i, 1, kFrameLight);
        Put(b, 32 + i, 30, kFrameLight);
        Put(b, 33, i, kFrameLight);
        Put(b, 62, i, kFrameLight);
    }
    for (int cx : {32, 63})
        for (int cy : {0, 31}) Put(b, cx, cy, kClear);
    // The arrows sit in the middle of the frame block, which the frame does not use.
    Fill(b, 40, 8, 16, 16, kClear);
    for (int row = 0; row < 4; ++row) {
        Fill(b, 48 - row - 1, 10 + row, 2 * row + 2, 1, kWhite); // up
        Fill(b, 48 - row - 1, 21 - row, 2 * row + 2, 1, kWhite); // down
    }

    // Cursor, two frames: a bright border that pulses between them.
    for (int f = 0; f < 2; ++f) {
        const int x0 = 64 + 32 * f;
        const uint8_t edge = f == 0 ? kCursorLight : kCursorDark;
        for (int i = 1; i < 31; ++i) {
            Put(b, x0 + i, 0, edge);
            Put(b, x0 + i, 31, edge);
            Put(b, x0, i, edge);
            Put(b, x0 + 31, i, edge);
            Put(b, x0 + i, 1, kCursorDark);
            Put(b, x0 + i, 30, kCursorDark);
            Put(b, x0 + 1, i, kCursorDark);
            Put(b, x0 + 30, i, kCursorDark);
        }
    }

    // Equipment marks: 4 by 4 little markers in 8 by 8 cells.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            Fill(b, 128 + 8 * c + 2, 8 * r + 2, 4, 4, static_cast<uint8_t>(kTextFirst + 2 * (4 + r + c)));

    // The screen background colour and the text shadow colour.
    Put(b, 0, 32, kScreenBack);
    Put(b, 16, 32, kShadow);

    // Timer digits and colon.
    for (int d = 0; d < 10; ++d) skin::Digit(b, 32 + 8 * d, 32, d);
    Fill(b, 115, 37, 2, 2, kWhite);
    Fill(b, 115, 43, 2, 2, kWhite);

    // The vehicle shadow, two layers of a soft ellipse.
    for (int layer = 0; layer < 2; ++layer)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int dx = 2 * x - 15, dy = 4 * y - 30;
                if (dx * dx + dy * dy < (layer == 0 ? 200 : 120)) Put(b, 128 + 16 * layer + x, 32 + y, kShadow);
            }

    // Text colours: each 16 by 16 cell a gradient of its two shades, lighter on top.
    for (int c = 0; c < 20; ++c) {
        const int x0 = 16 * (c % 10), y0 = 48 + 16 * (c / 10);
        for (int y = 0; y < 16; ++y)
            Fill(b, x0, y0 + y, 16, 1, static_cast<uint8_t>(kTextFirst + 2 * c + (y >= 10 ? 1 : 0)));
    }
    return b;
}

} // namespace sample
