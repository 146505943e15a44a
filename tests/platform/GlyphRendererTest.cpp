/*
 * Renders single characters into 12 by 12 cells and checks which half the ink falls in, whether
 * two font names give the same picture, and what a code without a glyph leaves behind. A helper
 * renders in its constructor, and the tests then measure or compare its cell.
 */
#include "GlyphRenderer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Glyph {
    uint8_t ink[144];
    bool found;
    Glyph(const std::string& font, const std::string& character)
        : found(platform::RenderGlyph(font, character, ink)) {}
    int Count() const {
        int n = 0;
        for (uint8_t p : ink) n += p;
        return n;
    }
    // The cell is stored row by row, 12 bytes a row, so index 30 is row 2, column 6, the first
    // column of the right half. A blank cell gives -1, which would also pass a check for less than
    // 6.
    int RightmostColumn() const {
        int right = -1;
        for (int i = 0; i < 144; ++i)
            if (ink[i]) right = std::max(right, i % 12);
        return right;
    }
    bool operator==(const Glyph& o) const { return std::equal(ink, ink + 144, o.ink); }
};

} // namespace

TEST(GlyphRenderer, HalfWidthBytesStayInTheLeftHalfAndFullWidthCharactersUseTheCell) {
    const Glyph a("Quendra", "A");
    ASSERT_TRUE(a.found) << "the 12-pixel fonts are missing";
    EXPECT_GT(a.Count(), 10);
    EXPECT_LT(a.RightmostColumn(), 6);
    const Glyph hiragana("Quendra", "\x82\xA0"); // a hiragana letter
    EXPECT_TRUE(hiragana.found);
    EXPECT_GE(hiragana.RightmostColumn(), 6);
    const Glyph kana("Quendra", "\xB1"); // a half-width katakana byte
    EXPECT_TRUE(kana.found);
    EXPECT_LT(kana.RightmostColumn(), 6);
}

TEST(GlyphRenderer, TheTwoFontsDrawFullWidthCharactersApart) {
    EXPECT_FALSE(Glyph("Quendra", "\x82\xA0") == Glyph("Pimlor", "\x82\xA0"));
    // Single bytes come from the one half-width face in both.
    EXPECT_TRUE(Glyph("Quendra", "g") == Glyph("Pimlor", "g"));
    EXPECT_TRUE(Glyph("Other", "\x82\xA0") == Glyph("Quendra", "\x82\xA0"));
}

TEST(GlyphRenderer, CodesWithoutAGlyphGiveABlankCell) {
    for (const std::string& c : {std::string("\x85\x40"), std::string("\xFC\xFC"), std::string()}) {
        const Glyph g("Quendra", c);
        EXPECT_FALSE(g.found);
        EXPECT_EQ(g.Count(), 0);
    }
    EXPECT_EQ(Glyph("Quendra", " ").Count(), 0);
}
