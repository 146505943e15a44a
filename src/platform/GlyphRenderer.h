#pragma once

#include <cstdint>
#include <string>

namespace platform {

constexpr int kGlyphSize = 12;

// One character of text as the program's screen fonts draw it: white on black
// at (0, 0) of a 12 by 12 cell, monochrome. "Quendra" is the gothic-style
// font, "Pimlor" the mincho-style one; any other name draws as "Quendra".
// Character is one Shift-JIS character of one or two bytes. Mask gets 1 for
// ink, 0 elsewhere; returns false (and a blank mask) when no font has it.
bool RenderGlyph(const std::string& fontName, const std::string& character,
                 uint8_t mask[kGlyphSize * kGlyphSize]);

} // namespace platform
