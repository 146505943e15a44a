#pragma once

// Images drawn by code for the chipset and charset tests, and a game folder
// to put them in.

#include <algorithm>
#include <random>
#include <string>

#include "Bitmap.h"
#include "OrvanePng.h"
#include "RuntimeData.h"
#include "TestSupport.h"

namespace graphic_images {

// The game folder of one test, emptied and forgotten again afterwards.
struct TGameFolder {
    testing_support::TempDir dir;
    TGameFolder() { GameFolder = dir.Path().string() + "/"; }
    ~TGameFolder() { GameFolder.clear(); }
    void WriteImage(const std::string& relative, const TBitmap& image) const {
        std::string png;
        WritePng(image, png);
        dir.Write(relative, png);
    }
};

inline TBitmap IndexedImage(int width, int height) {
    TBitmap image;
    image.SetSize(width, height, 8);
    image.Palette.assign(256, TPaletteEntry{});
    return image;
}

inline void SetColor(TBitmap& image, int index, uint32_t rgb) {
    image.Palette[index] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                            static_cast<uint8_t>(rgb), 0};
}

// A colour wheel of Count steps, at Value (0..255) brightness.
inline uint32_t Hue(int step, int count, int value) {
    const int h = step * 6 * 256 / count, sector = h / 256, f = h % 256;
    const int up = value * f / 256, down = value - up;
    const int rgb[6][3] = {{value, up, 0},   {down, value, 0}, {0, value, up},
                           {0, down, value}, {up, 0, value},   {value, 0, down}};
    return static_cast<uint32_t>(rgb[sector][0] << 16 | rgb[sector][1] << 8 | rgb[sector][2]);
}

inline void Fill(TBitmap& image, int x, int y, int w, int h, uint8_t index) {
    for (int row = std::max(y, 0); row < std::min(y + h, image.Height); ++row)
        for (int column = std::max(x, 0); column < std::min(x + w, image.Width); ++column)
            image.Row(row)[column] = index;
}

// A band of Thickness pixels inside the rectangle along the sides asked for.
struct TSides {
    bool Left = false, Top = false, Right = false, Bottom = false;
};
inline void Outline(TBitmap& image, int x, int y, int w, int h, TSides sides, int thickness,
                    uint8_t index) {
    if (sides.Left) Fill(image, x, y, thickness, h, index);
    if (sides.Right) Fill(image, x + w - thickness, y, thickness, h, index);
    if (sides.Top) Fill(image, x, y, w, thickness, index);
    if (sides.Bottom) Fill(image, x, y + h - thickness, w, thickness, index);
}

// Digits of a 3 by 5 font, one pixel apart, from (X, Y).
inline void Digits(TBitmap& image, int x, int y, int number, uint8_t index) {
    static const char* const kGlyphs[10][5] = {
        {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
        {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
        {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#."},
        {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"}};
    const std::string text = std::to_string(number);
    for (size_t i = 0; i < text.size(); ++i)
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (kGlyphs[text[i] - '0'][row][column] == '#')
                    Fill(image, x + 4 * static_cast<int>(i) + column, y + row, 1, 1, index);
}
// Width in pixels of Digits' text for Number.
inline int DigitsWidth(int number) {
    return 4 * static_cast<int>(std::to_string(number).size()) - 1;
}

// Every pixel an index 1..255 at random, so that no two pieces of the image
// look alike; each index has a colour of its own on the board.
inline TBitmap NoiseImage(int width, int height, unsigned seed) {
    TBitmap image = IndexedImage(width, height);
    for (int i = 0; i < 256; ++i)
        image.Palette[i] = {static_cast<uint8_t>((i & 31) << 3),
                            static_cast<uint8_t>((i >> 5) << 5), 128, 0};
    std::mt19937 random(seed);
    for (auto& p : image.Pixels)
        p = static_cast<uint8_t>(1 + random() % 255);
    return image;
}

} // namespace graphic_images
