#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

// The built-in picture of the 52 extra glyphs that text draws for "$" and a
// Latin letter: 12 by 12 cells in four rows of 13, "A".."M", "N".."Z",
// "a".."m", "n".."z". Each glyph keeps its right column and bottom row clear
// for the one-pixel shadow the text renderer adds to the lower right.
//
//   A sword       B shield      C helmet      D armour      E ring        F potion
//   G key         H coin        I staff       J book        K bow         L axe
//   M spear       N bag         O gem         P scroll      Q bomb        R boot
//   S crown       T hammer      U letter      V pennant     W chest       X bell
//   Y hourglass   Z skull
//   a heart       b empty heart c star        d empty star  e note        f two notes
//   g up arrow    h down arrow  i left arrow  j right arrow k spade       l club
//   m diamond     n happy face  o sad face    p angry face  q sun         r cloud
//   s umbrella    t snowflake   u lightning   v moon        w flame       x drop
//   y circle      z cross

constexpr int kExtraGlyphSize = 12;
constexpr int kExtraGlyphsPerRow = 13;
constexpr int kExtraGlyphCount = 52;
constexpr int kExtraFontWidth = kExtraGlyphSize * kExtraGlyphsPerRow;                       // 156
constexpr int kExtraFontHeight = kExtraGlyphSize * (kExtraGlyphCount / kExtraGlyphsPerRow); // 48

// A glyph as 12 rows of 12 characters: '#' ink, '.' background.
using TExtraGlyphArt = std::array<std::string_view, kExtraGlyphSize>;

// The glyphs in the image's order: "A" to "Z", then "a" to "z".
extern const std::array<TExtraGlyphArt, kExtraGlyphCount> kExtraGlyphArt;

struct TExtraFontColor {
    uint8_t Red;
    uint8_t Green;
    uint8_t Blue;
    bool operator==(const TExtraFontColor&) const = default;
};

struct TExtraFontImage {
    // Colour indices, kExtraFontWidth bytes a row, rows top to bottom:
    // 0 the background, 1 the ink.
    std::vector<uint8_t> Pixels;
    // Black, then white.
    std::array<TExtraFontColor, 2> Palette;
};

// Draws the glyphs into their 8-bit image.
TExtraFontImage ExtraFontImage();
