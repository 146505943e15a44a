/*
 * Draws one random blit twice, with the scalar loops and with the level under test, on two boards
 * that start with equal pixels, and requires equal results. A single generator with a fixed seed
 * supplies the sheet, the board and the blit in turn, so adding or moving a random call changes
 * all later rounds. The level is shared state set through UseBlitLevel, so the tests put back the
 * one they found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "BlitKernels.h"
#include "OrvaneSheet.h"

namespace {

// Every level the processor runs draws exactly what the scalar loops draw, on
// random sheets, modes, positions and scales; the scalar loops themselves are
// checked against the golden images by the blit tests (run at each level).
class BlitKernelsTest : public ::testing::TestWithParam<BlitLevel> {
protected:
    void SetUp() override { BuildTrigTables(); }
    void TearDown() override { UseBlitLevel(chosen_); }

private:
    // Read when the fixture is constructed, before the test body switches levels. TearDown also
    // runs after a failed ASSERT, so later tests get this level back.
    const BlitLevel chosen_ = CurrentBlitLevel();
};

// Sprite-like runs of index 0 and of colour, and noise, in one sheet.
void FillRandomSheet(TOrvaneSheet& sheet, std::mt19937& random) {
    // From 1 by 1 up to 70 by 50, never empty. Many widths are no multiple of 16, the number of
    // 16-bit pixels in an AVX2 register.
    sheet.SetSize(1 + static_cast<int>(random() % 70), 1 + static_cast<int>(random() % 50));
    // A cleared sheet draws its indices in colour 0 until its next rebuild.
    const bool cleared = random() % 8 == 0;
    if (cleared) sheet.Clear();
    for (int y = 0; y < sheet.GetHeight(); ++y) {
        uint8_t* row = sheet.RowPointer(y);
        for (int x = 0; x < sheet.GetWidth(); ++x) {
            const unsigned kind = random() % 8;
            // Three in eight pixels are 0, two repeat their left neighbour and three are noise. In
            // column 0 there is no neighbour, so a repeat becomes noise.
            row[x] = kind < 3 ? 0 : kind < 5 && x > 0 ? row[x - 1] : static_cast<uint8_t>(random());
        }
    }
    if (!cleared) {
        for (int i = 0; i < 256; ++i)
            sheet.SetPaletteEntry(i, static_cast<uint8_t>(random()),
                                  static_cast<uint8_t>(random()), static_cast<uint8_t>(random()));
        sheet.RebuildColors();
    }
    sheet.Transparent = random() % 2 == 0;
    // Half the sheets take one of these edge values, including some outside 0 to 255, and the rest
    // any value from 0 to 255.
    const int opacities[] = {255, 255, 300, 254, 128, 1, 0, -1, -40};
    sheet.Opacity = random() % 2 ? static_cast<int>(random() % 256) : opacities[random() % 9];
}

void FillRandomBoard(TOrvaneBoard& board, std::mt19937& random) {
    for (int y = 0; y < board.GetHeight(); ++y)
        for (int x = 0; x < board.GetWidth(); ++x)
            board.RowPointer(y)[x] = static_cast<uint16_t>(random());
}

// One blit of a random kind, drawn the same way on whatever board it is given.
struct TRandomBlit {
    // Every choice is made here and DrawOn uses no randomness, so both boards get the same blit.
    explicit TRandomBlit(std::mt19937& random, const TOrvaneSheet& sheet) {
        const auto in = [&](int low, int high) {
            // Both ends are included: in(0, 4) takes the remainder by 5 and gives 0 to 4.
            return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
        };
        kind = in(0, 4);
        // The source may begin 8 pixels before the sheet or just past its far edge, and may run
        // beyond it, so clipping is covered. It is at least one pixel wide and high.
        source = {in(-8, sheet.GetWidth()), in(-8, sheet.GetHeight()), 0, 0};
        source.Right = source.Left + in(1, 80);
        source.Bottom = source.Top + in(1, 60);
        x = in(-60, 170);
        y = in(-60, 130);
        // Sized independently of the source, so StretchDraw both enlarges and shrinks.
        dest = {x, y, x + in(1, 150), y + in(1, 110)};
        cx = in(1, 40);
        cy = in(1, 30);
        angle = static_cast<uint8_t>(random());
        const double zooms[] = {1.0, 0.5, 1.5, 2.0, 0.3, 3.7, 1.25};
        zoom = zooms[random() % 7];
        amplitude = in(-20, 20);
        // A period of 0 is among the cases drawn.
        period = in(0, 40);
        phase = static_cast<uint8_t>(random());
    }

    void DrawOn(TOrvaneBoard& board, TOrvaneSheet& sheet) const {
        switch (kind) {
        case 0:
            return board.Draw(x, y, sheet, source);
        case 1:
            return board.StretchDraw(dest, sheet, source);
        case 2:
            return board.DrawZoomed(x, y, sheet, source, cx, cy, zoom);
        case 3:
            return board.DrawRotated(x, y, sheet, source, cx, cy, angle, zoom);
        // Kind 4, the last that the constructor picks.
        default:
            return board.DrawWaved(x, y, sheet, source, cx, cy, amplitude, period, phase, zoom);
        }
    }

    int kind, x, y, cx, cy, amplitude, period;
    TRect source, dest;
    uint8_t angle, phase;
    double zoom;
};

TEST_P(BlitKernelsTest, EveryBlitDrawsWhatTheScalarLoopsDraw) {
    std::mt19937 random(19);
    TOrvaneSheet sheet;
    TOrvaneBoard expected, actual;
    for (int round = 0; round < 3000; ++round) {
        FillRandomSheet(sheet, random);
        const int width = 1 + static_cast<int>(random() % 200);
        const int height = 1 + static_cast<int>(random() % 150);
        expected.SetSize(width, height);
        actual.SetSize(width, height);
        FillRandomBoard(expected, random);
        // Copied row by row through RowPointer, which assumes nothing about how rows lie in
        // memory. Both boards need the same background because blending and skipped pixels let it
        // show in the result.
        for (int y = 0; y < height; ++y)
            std::copy_n(expected.RowPointer(y), width, actual.RowPointer(y));
        const TRandomBlit blit(random, sheet);

        ASSERT_TRUE(UseBlitLevel(BlitLevel::Scalar));
        blit.DrawOn(expected, sheet);
        // Asserted, since after a refusal the second drawing would not test the requested level.
        ASSERT_TRUE(UseBlitLevel(GetParam()));
        blit.DrawOn(actual, sheet);
        // Compares the whole board, so a pixel written outside the blit's area is caught too. The
        // first difference ends the test and reports its round and settings.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(actual.RowPointer(y)[x], expected.RowPointer(y)[x])
                    << "round " << round << ", blit " << blit.kind << ", pixel " << x << ","
                    << y << ", opacity " << sheet.Opacity << ", transparent "
                    << sheet.Transparent;
    }
}

// The levels are asked for at run time, so the number of tests depends on the processor.
INSTANTIATE_TEST_SUITE_P(Levels, BlitKernelsTest, ::testing::ValuesIn(AvailableBlitLevels()),
                         [](const auto& info) { return std::string(BlitLevelName(info.param)); });

TEST(BlitLevels, TheScalarLevelIsAlwaysOfferedFirstAndLevelsNotOfferedAreRefused) {
    const BlitLevel chosen = CurrentBlitLevel();
    const std::vector<BlitLevel> levels = AvailableBlitLevels();
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), BlitLevel::Scalar);
    for (BlitLevel level : {BlitLevel::Scalar, BlitLevel::Avx2}) {
        // UseBlitLevel must return true exactly for the levels in the list; where AVX2 is not
        // offered, this checks the refusal.
        const bool offered = std::find(levels.begin(), levels.end(), level) != levels.end();
        EXPECT_EQ(UseBlitLevel(level), offered) << BlitLevelName(level);
    }
    // There is no fixture here to restore the level.
    UseBlitLevel(chosen);
}

} // namespace
