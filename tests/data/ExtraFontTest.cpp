/*
 * Checks the picture that ExtraFontImage draws of the letters A to Z and a to z, first cell by
 * cell against the glyph art and then as a whole against a stored PNG. The helpers cut one glyph's
 * cell out of the image, build the same cell from the art, and convert between letters and glyph
 * numbers. For the stored picture the image is enlarged to grey, and a small PNG writer and reader
 * handle just that one format and size. When UpdateExpected() is true the last test writes the
 * picture instead of comparing it, so the reader has to accept what the writer produces.
 */
#include "ExtraFont.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <zlib.h>

#include "PngWrite.h"
#include "TestSupport.h"

using namespace testing_support;

namespace {

// At scale 4 the stored picture is 624 by 192. Another scale changes that size, and ReadGreyPng
// then rejects the old file until it is written again.
constexpr int kScale = 4;
constexpr int kPngWidth = kExtraFontWidth * kScale;
constexpr int kPngHeight = kExtraFontHeight * kScale;

// The letter whose glyph covers pixel (x, y) of the image.
char LetterAt(int x, int y) {
    // Pixel (12, 36) gives 3 * 13 + 1 = 40, which is 14 past the capitals and so 'o'.
    const int glyph = (y / kExtraGlyphSize) * kExtraGlyphsPerRow + x / kExtraGlyphSize;
    return static_cast<char>(glyph < 26 ? 'A' + glyph : 'a' + glyph - 26);
}

// One glyph's cell as 144 indices, row by row.
std::vector<uint8_t> Cell(const TExtraFontImage& image, int left, int top) {
    std::vector<uint8_t> cell;
    // The order matches ArtCell, so the two vectors can be compared whole; left and top are
    // pixels, not cell numbers.
    for (int y = 0; y < kExtraGlyphSize; ++y)
        for (int x = 0; x < kExtraGlyphSize; ++x)
            cell.push_back(image.Pixels[(top + y) * kExtraFontWidth + left + x]);
    return cell;
}

std::vector<uint8_t> ArtCell(char letter) {
    // The inverse of LetterAt: 'o' is 26 + 14 = 40. The result indexes the art directly, so the
    // argument has to be a letter.
    const int glyph = letter >= 'a' ? 26 + letter - 'a' : letter - 'A';
    std::vector<uint8_t> cell;
    for (std::string_view row : kExtraGlyphArt[glyph])
        for (char c : row)
            cell.push_back(c == '#' ? 1 : 0);
    return cell;
}

// The image scaled up, each index as its palette colour's grey.
std::vector<uint8_t> Enlarged(const TExtraFontImage& image) {
    // Red alone is enough because both palette colours are greys, as the first test checks.
    std::vector<uint8_t> grey(kPngWidth * kPngHeight);
    for (int y = 0; y < kPngHeight; ++y)
        for (int x = 0; x < kPngWidth; ++x)
            grey[y * kPngWidth + x] =
                image.Palette[image.Pixels[(y / kScale) * kExtraFontWidth + x / kScale]].Red;
    return grey;
}

// PNG stores its numbers with the high byte first: 624 becomes 00 00 02 70.
void Put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(v >> shift);
}

// The cast to uint8_t keeps a byte of 80 or more from being sign-extended over the bytes already
// read. The caller makes sure that four bytes are there.
uint32_t Get32(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<uint8_t>(in[at + i]);
    return v;
}

// An 8-bit grey PNG, rows unfiltered.
void WriteGreyPng(const std::filesystem::path& path, const std::vector<uint8_t>& grey) {
    std::string raw;
    for (int y = 0; y < kPngHeight; ++y) {
        // Each row starts with its filter type, 0 for none, which makes it 625 bytes long.
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&grey[y * kPngWidth]), kPngWidth);
    }
    // Holds the buffer's capacity going into compress2 and the real length coming out, hence the
    // resize afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                        Z_BEST_COMPRESSION),
              Z_OK);
    packed.resize(packedSize);
    std::string header;
    Put32(header, kPngWidth);
    Put32(header, kPngHeight);
    // The length is given because the literal holds zero bytes, at which a plain conversion would
    // stop.
    header +=
        std::string("\x08\x00\x00\x00\x00", 5); // 8 bits, grey, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    platform::AppendPngChunk(png, "IHDR", header);
    platform::AppendPngChunk(png, "IDAT", packed);
    platform::AppendPngChunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    ASSERT_TRUE(out) << "cannot write " << path;
}

// Reads back a PNG as written above; anything else is a test failure.
void ReadGreyPng(const std::filesystem::path& path, std::vector<uint8_t>& grey) {
    const std::string png = ReadFileBytes(path);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    std::string header, packed;
    // A chunk is its length, type, data and checksum, so 12 bytes besides the data; the loop needs
    // that many to be left before it reads the length.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = Get32(png, at);
        ASSERT_LE(at + 12 + length, png.size());
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") header = png.substr(at + 8, length);
        if (type == "IDAT") packed += png.substr(at + 8, length);
        at += 12 + length;
    }
    ASSERT_EQ(header.size(), 13u);
    ASSERT_EQ(Get32(header, 0), static_cast<uint32_t>(kPngWidth));
    ASSERT_EQ(Get32(header, 4), static_cast<uint32_t>(kPngHeight));
    ASSERT_EQ(header.substr(8), std::string("\x08\x00\x00\x00\x00", 5)) << "not 8-bit grey";
    // Sized for exactly the expected rows: longer data makes uncompress fail, and shorter data
    // shows in rawSize.
    std::string raw(static_cast<size_t>(kPngHeight) * (1 + kPngWidth), '\0');
    uLongf rawSize = static_cast<uLongf>(raw.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                         reinterpret_cast<const Bytef*>(packed.data()),
                         static_cast<uLong>(packed.size())),
              Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    grey.clear();
    for (int y = 0; y < kPngHeight; ++y) {
        const size_t row = static_cast<size_t>(y) * (1 + kPngWidth);
        ASSERT_EQ(raw[row], '\0') << "row " << y << " is filtered";
        grey.insert(grey.end(), raw.begin() + row + 1, raw.begin() + row + 1 + kPngWidth);
    }
}

} // namespace

TEST(ExtraFont, IsA156By48ImageOfInkOnBlack) {
    const TExtraFontImage image = ExtraFontImage();
    ASSERT_EQ(image.Pixels.size(), 156u * 48u);
    EXPECT_EQ(image.Palette[0], (TExtraFontColor{0, 0, 0}));
    EXPECT_EQ(image.Palette[1], (TExtraFontColor{255, 255, 255}));
    for (uint8_t index : image.Pixels)
        ASSERT_LE(index, 1);
}

TEST(ExtraFont, EachLetterSitsInItsRowOfThirteen) {
    const TExtraFontImage image = ExtraFontImage();
    const struct {
        char letter;
        int left, top;
    } cases[] = {{'A', 0, 0},  {'B', 12, 0},   {'M', 144, 0}, {'N', 0, 12},  {'Z', 144, 12},
                 {'a', 0, 24}, {'m', 144, 24}, {'n', 0, 36},  {'o', 12, 36}, {'z', 144, 36}};
    for (const auto& c : cases)
        EXPECT_EQ(Cell(image, c.left, c.top), ArtCell(c.letter)) << c.letter;
}

TEST(ExtraFont, EveryGlyphHasInkLeavesRoomForItsShadowAndDiffersFromTheOthers) {
    const TExtraFontImage image = ExtraFontImage();
    std::set<std::vector<uint8_t>> seen;
    for (int top = 0; top < kExtraFontHeight; top += kExtraGlyphSize) {
        for (int left = 0; left < kExtraFontWidth; left += kExtraGlyphSize) {
            const char letter = LetterAt(left, top);
            const std::vector<uint8_t> cell = Cell(image, left, top);
            EXPECT_NE(std::count(cell.begin(), cell.end(), 1), 0) << letter;
            // Column 11 and row 11 of the cell have to stay empty, so a glyph may use only the
            // upper left 11 by 11 pixels.
            for (int i = 0; i < kExtraGlyphSize; ++i) {
                EXPECT_EQ(cell[i * kExtraGlyphSize + 11], 0)
                    << letter << " right column, row " << i;
                EXPECT_EQ(cell[11 * kExtraGlyphSize + i], 0)
                    << letter << " bottom row, column " << i;
            }
            EXPECT_TRUE(seen.insert(cell).second) << letter << " repeats another glyph";
        }
    }
}

TEST(ExtraFont, MatchesTheExpectedPicture) {
    const std::vector<uint8_t> drawn = Enlarged(ExtraFontImage());
    const auto path = SourcePath("tests/data/expected/exfont.png");
    if (UpdateExpected()) {
        WriteGreyPng(path, drawn);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: run with --update-expected";
    std::vector<uint8_t> expected;
    ReadGreyPng(path, expected);
    // A failed ASSERT in ReadGreyPng returns from that function only. Without this stop, mismatch
    // could run past the end of a vector that is empty or too short.
    ASSERT_FALSE(HasFatalFailure());
    const auto differ = std::mismatch(drawn.begin(), drawn.end(), expected.begin());
    if (differ.first != drawn.end()) {
        const int at = static_cast<int>(differ.first - drawn.begin());
        // Back from the enlarged picture to font pixels: index 2544 is column 48 of row 4, so
        // pixel (12, 1), which lies in 'B'.
        const int x = at % kPngWidth / kScale, y = at / kPngWidth / kScale;
        ADD_FAILURE() << "glyph " << LetterAt(x, y) << " differs first at image pixel (" << x
                      << ", " << y << ")";
    }
}
