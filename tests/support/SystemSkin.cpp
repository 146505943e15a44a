/*
 * Paints a system image for tests from code. PaintSkin sizes and clears the sheet, fills the
 * palette and then draws each part at fixed coordinates, through helpers that all end in Put.
 * Sizing has to come first, because Put writes straight into the row it is given. Parts that share
 * an area are drawn from back to front: the frame block comes before the dots and scroll arrows
 * inside it. RebuildColors closes the work once palette and pixels are both set.
 */
#include "SystemSkin.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb kTextColors[20] = {
    {248, 248, 248}, {160, 208, 255}, {255, 176, 96},  {144, 144, 144}, {128, 232, 128},
    {255, 112, 112}, {255, 240, 112}, {112, 240, 240}, {240, 128, 240}, {208, 168, 120},
    {255, 200, 200}, {200, 255, 200}, {200, 200, 255}, {255, 255, 200}, {96, 160, 255},
    {255, 144, 32},  {160, 96, 255},  {64, 200, 160},  {224, 224, 96},  {255, 96, 176},
};

// Stores a palette index, not a colour. The caller keeps x and y inside the sheet, as they are not
// checked here.
void Put(TOrvaneSheet& s, int x, int y, uint8_t index) {
    s.RowPointer(y)[x] = index;
}

// Each '#' sets one pixel and other characters leave the sheet as it was, so a shape can lie over
// a background. With flipped, row r lands at rows.size() - 1 - r: of eight rows the first goes to
// offset 7, which turns the up arrow into the down arrow.
void Art(TOrvaneSheet& s, int left, int top, const std::vector<std::string_view>& rows,
         uint8_t index, bool flipped = false) {
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#')
                Put(s, left + static_cast<int>(c),
                    top + static_cast<int>(flipped ? rows.size() - 1 - r : r), index);
}

// A 32 by 32 block with a rounded two-tone border, as the frame and the cursor
// blocks are laid out: 8 by 8 corners, edge pieces between them. The inside is
// a checker of Fill, or left alone when Fill is 0.
void BorderBlock(TOrvaneSheet& s, int left, uint8_t edge, uint8_t shade, uint8_t fill) {
    // The top-left corner; 'o' lies outside the rounded border.
    static constexpr std::string_view kCorner[8] = {"ooEEEEEE", "oESSSSSS", "ES......", "ES......",
                                                    "ES......", "ES......", "ES......", "ES......"};
    for (int v = 0; v < 32; ++v)
        for (int u = 0; u < 32; ++u) {
            // Folds both axes onto the top-left quarter: u = 0 and u = 31 both give cu = 0, so one
            // corner table and one set of edge tests serve all four sides.
            const int cu = std::min(u, 31 - u), cv = std::min(v, 31 - v);
            char role = '.';
            if (cu < 8 && cv < 8)
                role = kCorner[cv][cu];
            else if (cv == 0 || cu == 0)
                role = 'E';
            else if (cv == 1 || cu == 1)
                role = 'S';
            // An 'o', or a '.' where u + v is odd, gives 0 and is skipped. With a fill set, (10,
            // 10) is drawn and (11, 10) keeps what the sheet held.
            const uint8_t index = role == 'E'                       ? edge
                                  : role == 'S'                     ? shade
                                  : role == '.' && (u + v) % 2 == 0 ? fill
                                                                    : 0;
            if (index != 0) Put(s, left + u, v, index);
        }
}

// The digit indexes the table directly, so it has to be 0 to 9. Segments overlap where they meet,
// and the same index is then written twice.
void DigitArt(TOrvaneSheet& s, int left, int digit) {
    // Segments a to g of a seven-segment figure.
    static constexpr const char* kSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                                  "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    // Both ends are inclusive: fill(1, 1, 6, 2) covers six by two pixels. The offset of 32 moves
    // every digit down to its row of the sheet.
    const auto fill = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                Put(s, left + x, 32 + y, kDigit);
    };
    for (const char* seg = kSegments[digit]; *seg; ++seg)
        switch (*seg) {
        case 'a':
            fill(1, 1, 6, 2);
            break;
        case 'b':
            fill(5, 1, 6, 8);
            break;
        case 'c':
            fill(5, 7, 6, 14);
            break;
        case 'd':
            fill(1, 13, 6, 14);
            break;
        case 'e':
            fill(1, 7, 2, 14);
            break;
        case 'f':
            fill(1, 1, 2, 8);
            break;
        case 'g':
            fill(1, 7, 6, 8);
            break;
        }
}

// The centre at 7.5 lies between two columns, so the shape is symmetric from left to right. With
// rx = 7.2, column 0 is 7.5 away and stays empty, while column 1, 6.5 away, is reached near the
// middle rows.
void Ellipse(TOrvaneSheet& s, int left, double rx, double ry, uint8_t index) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double dx = (x - 7.5) / rx, dy = (y - 9.5) / ry;
            if (dx * dx + dy * dy <= 1) Put(s, left + x, 32 + y, index);
        }
}

} // namespace

void PaintSkin(TOrvaneSheet& s) {
    s.SetSize(160, 80);
    s.Clear();
    const auto colour = [&](int index, Rgb c) { s.SetPaletteEntry(index, c.r, c.g, c.b); };
    colour(kEdge, {248, 248, 248});
    colour(kEdgeShade, {120, 128, 168});
    colour(kCursorEdge, {255, 224, 96});
    colour(kCursorShade, {200, 150, 40});
    colour(kCursorFill, {150, 130, 70});
    colour(kCursorEdge1, {120, 232, 255});
    colour(kCursorShade1, {40, 150, 200});
    colour(kCursorFill1, {60, 110, 150});
    colour(kShadowIndex, {16, 16, 32});
    colour(kBackdrop, {24, 40, 72});
    colour(kDigit, {255, 255, 255});
    colour(kArrow, {255, 240, 160});
    const Rgb marks[4] = {{96, 224, 96}, {232, 80, 80}, {96, 144, 255}, {200, 200, 200}};
    for (int c = 0; c < 4; ++c)
        colour(kMarkFirst + c, marks[c]);
    colour(kVehicleOuter, {56, 56, 56});
    colour(kVehicleInner, {20, 20, 20});
    for (int c = 0; c < 20; ++c) {
        const Rgb light = kTextColors[c];
        // Text colour c owns two neighbouring entries, the second at two thirds of the first: c =
        // 1 fills 22 with (160, 208, 255) and 23 with (106, 138, 170).
        colour(kTextFirst + 2 * c, light);
        colour(kTextFirst + 2 * c + 1,
               {static_cast<uint8_t>(light.r * 2 / 3), static_cast<uint8_t>(light.g * 2 / 3),
                static_cast<uint8_t>(light.b * 2 / 3)});
    }
    // The gradient runs from (40, 56, 176) at r = 0 to (25, 41, 83) at r = 31, so each value stays
    // within a byte.
    for (int r = 0; r < 32; ++r)
        colour(kWindowFirst + r,
               {static_cast<uint8_t>(40 - r / 2), static_cast<uint8_t>(56 - r / 2),
                static_cast<uint8_t>(176 - 3 * r)});
    colour(kWindowLine, {64, 96, 208});

    // Window background: a gradient crossed by diagonal lines.
    for (int r = 0; r < 32; ++r)
        for (int i = 0; i < 32; ++i)
            Put(s, i, r, (i + r) % 8 == 0 ? kWindowLine : kWindowFirst + r);
    // Window frame, with a dot on every second edge piece to show their order.
    BorderBlock(s, 32, kEdge, kEdgeShade, 0);
    // Each pair is the top-left pixel of a 2 by 2 dot. x = 51 is column 19 of the block at 32,
    // inside the second top edge piece, which spans columns 16 to 23.
    for (auto [x, y] : {std::pair{51, 3}, {51, 27}, {35, 19}, {59, 19}})
        for (int d = 0; d < 4; ++d)
            Put(s, x + d % 2, y + d / 2, kEdge);
    // Scroll arrows inside the frame block.
    const std::vector<std::string_view> arrow = {
        "................", ".......##.......", "......####......", ".....######.....",
        "....########....", "...##########...", "..############..", "................"};
    // The frame was drawn with a fill of 0, so these 16 by 16 pixels are still empty.
    Art(s, 40, 8, arrow, kArrow);
    Art(s, 40, 16, arrow, kArrow, true);
    // Cursor, both frames.
    BorderBlock(s, 64, kCursorEdge, kCursorShade, kCursorFill);
    BorderBlock(s, 96, kCursorEdge1, kCursorShade1, kCursorFill1);
    // Equipment marks: up, down, equal and diamond a row, one colour a column.
    const std::vector<std::string_view> shapes[4] = {
        {"...##...", "..####..", ".######.", "...##...", "...##...", "...##..."},
        {"...##...", "...##...", "...##...", ".######.", "..####..", "...##..."},
        {"........", ".######.", ".######.", "........", ".######.", ".######."},
        {"...#....", "..###...", ".#####..", "#######.", ".#####..", "..###...", "...#...."}};
    // Marks sit in cells of 8 by 8, one pixel down from the top. The tallest shape has seven rows
    // and so ends on its cell's last row.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            Art(s, 128 + 8 * c, 8 * r + 1, shapes[r], kMarkFirst + c);
    // The two single pixels.
    Put(s, 0, 32, kBackdrop);
    Put(s, 16, 32, kShadowIndex);
    // Timer digits and colon.
    for (int d = 0; d < 10; ++d)
        DigitArt(s, 32 + 8 * d, d);
    Art(s, 112, 36,
        {"...##...", "...##...", "........", "........", "........", "........", "...##...",
         "...##..."},
        kDigit);
    // Vehicle shadow: a wide layer and a dark core.
    Ellipse(s, 128, 7.2, 4.2, kVehicleOuter);
    Ellipse(s, 144, 4.2, 2.2, kVehicleInner);
    // Text colours: light in the upper rows of the glyph area, dark below.
    for (int c = 0; c < 20; ++c) {
        // Ten cells make a row: c = 13 lands at x = 48, y = 64. The comparison below adds 1 from
        // row 10 on, which picks the dark entry of the pair.
        const int x0 = 16 * (c % 10), y0 = 48 + 16 * (c / 10);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                Put(s, x0 + x, y0 + y, kTextFirst + 2 * c + (y >= 10));
    }
    s.RebuildColors();
}

} // namespace testing_support
