/*
 * Builds bitmap files byte by byte in memory, decodes them with ReadBmp and compares the size,
 * palette and pixels with values worked out by hand. Bmp puts the headers, palette and pixel bytes
 * together from Le16 and Le32, and Read decodes them into a fresh image. Files that must be
 * refused sit in one table with the exact message expected. The last test decodes files from disk
 * instead, whose colours follow a formula.
 */
#include <gtest/gtest.h>

#include "Bitmap.h"
#include "TestSupport.h"

namespace {

// Low byte first, keeping only the low 16 bits: 0x0102 gives the bytes 02 01. The braced list
// keeps zero bytes, which a C string would end at.
std::string Le16(int v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF)};
}
// Negative values come out in two's complement, which top-down heights need: -2 gives FE FF FF FF.
std::string Le32(int64_t v) {
    return Le16(int(v & 0xFFFF)) + Le16(int(v >> 16 & 0xFFFF));
}

// A bitmap file with an information header, a palette of Colors entries (256
// when Colors is 0, as the header then means) and the given pixel bytes.
std::string Bmp(int width, int height, int bitCount, int compression, int colors,
                const std::string& pixels) {
    std::string palette;
    // Entry i holds i, 2i and 3i, each cut to a byte, so swapped channels show up: entry 3 is
    // stored as 3, 6, 9.
    for (int i = 0; i < (colors == 0 ? 256 : colors); ++i)
        palette += {char(i), char(i * 2), char(i * 3), '\0'};
    // The pixels follow both headers and the palette: 14 + 40 + 16 = 70 for four colours.
    const int offset = 14 + 40 + static_cast<int>(palette.size());
    return "BM" + Le32(offset + static_cast<int64_t>(pixels.size())) + Le32(0) + Le32(offset) +
           Le32(40) + Le32(width) + Le32(height) + Le16(1) + Le16(bitCount) + Le32(compression) +
           Le32(static_cast<int64_t>(pixels.size())) + Le32(2835) + Le32(2835) + Le32(colors) +
           Le32(0) + palette + pixels;
}

TBitmap Read(const std::string& bytes) {
    TBitmap image;
    ReadBmp(image, bytes);
    return image;
}

TEST(BmpTest, RowsAreStoredBottomUpAndPaddedToFourBytes) {
    // Three pixels take one padding byte per row. The length 8 is passed because the data contain
    // zero bytes. The row 1 2 3 comes first in the file and last in Pixels.
    const TBitmap image = Read(Bmp(3, 2, 8, 0, 4, std::string("\1\2\3\0\4\5\6\0", 8)));
    EXPECT_EQ(image.Width, 3);
    EXPECT_EQ(image.BitsPerPixel, 8);
    EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{4, 5, 6, 1, 2, 3}));
    ASSERT_EQ(image.Palette.size(), 4u);
    EXPECT_EQ(image.Palette[3], (TPaletteEntry{9, 6, 3, 0})) << "stored blue, green, red";
}

TEST(BmpTest, ANegativeHeightIsTopDown) {
    const TBitmap image = Read(Bmp(3, -2, 8, 0, 0, std::string("\1\2\3\0\4\5\6\0", 8)));
    EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(image.Palette.size(), 256u) << "no count means all 256";
}

TEST(BmpTest, TheOldCoreHeaderHasThreeBytePaletteEntries) {
    std::string palette;
    for (int i = 0; i < 256; ++i)
        palette += {char(i), char(1), char(2)};
    // The 12-byte header has 16-bit width and height, here 2 and 1, and the palette takes 256 * 3
    // = 768 bytes. Two padding bytes follow the two pixels.
    const std::string bytes = "BM" + Le32(0) + Le32(0) + Le32(14 + 12 + 768) + Le32(12) + Le16(2) +
                              Le16(1) + Le16(1) + Le16(8) + palette + std::string("\7\x08\0\0", 4);
    const TBitmap image = Read(bytes);
    EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{7, 8}));
    EXPECT_EQ(image.Palette[9], (TPaletteEntry{2, 1, 9, 0}));
}

TEST(BmpTest, RunLengthDataWithEveryEscape) {
    // 6 by 3, bottom row first: a run of four 9s, a literal run of three (padded),
    // end of row; a jump of (2, 1) and a run of two 5s; end of picture.
    const std::string rle("\x04\x09\x00\x03\x01\x02\x03\x00\x00\x00"
                          "\x00\x02\x02\x01\x02\x05\x00\x01",
                          18);
    // The literal run starts at x = 4, so 1 and 2 fill the row and the 3 is dropped. The jump from
    // (0, 1), counted from the bottom, lands at (2, 2), the top row. Pixels passed over stay 0.
    const TBitmap image = Read(Bmp(6, 3, 8, 1, 16, rle));
    EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{0, 0, 5, 5, 0, 0, //
                                                  0, 0, 0, 0, 0, 0, //
                                                  9, 9, 9, 9, 1, 2}));
}

TEST(BmpTest, RunLengthDataOutsideThePictureAreDropped) {
    // A run of 255 fills the four pixels of the bottom row and doesn't wrap into the next. The
    // jump by (255, 255) then leaves the picture, so the run of 7s draws nothing, and the end mark
    // is still reached.
    const std::string rle("\xFF\x03\x00\x02\xFF\xFF\xFF\x07\x00\x01", 10);
    const TBitmap image = Read(Bmp(4, 2, 8, 1, 0, rle));
    EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{0, 0, 0, 0, 3, 3, 3, 3}));
}

// The name serves both as the failure text and, through CaseName, as the test's name, so it must
// differ between cases.
struct BadBmp {
    const char* name;
    std::string bytes;
    const char* message;
};

class BadBmpTest : public ::testing::TestWithParam<BadBmp> {};

TEST_P(BadBmpTest, IsRefused) {
    const BadBmp& c = GetParam();
    EXPECT_EQ(testing_support::Raised([&] { Read(c.bytes); }), c.message) << c.name;
}

// Each case spoils one thing. Pixel data are complete where the depth is at fault: two 24-bit rows
// of 6 bytes, padded to 8, make 16. The size 20 overwrites the header size at offset 14. The 60000
// by 60000 picture has no pixel data, yet must fail on its size and not as a short read. Four rows
// of 4 bytes need 16, one more than given.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBmpTest,
    ::testing::Values(
        BadBmp{"not a bitmap", "GIF89a", "Invalid BMP Image"},
        BadBmp{"24 bits", Bmp(2, 2, 24, 0, 0, std::string(16, '\0')), "invalid image format"},
        BadBmp{"4 bits", Bmp(2, 2, 4, 0, 16, std::string(8, '\0')), "invalid image format"},
        BadBmp{"bit fields", Bmp(2, 2, 8, 3, 0, std::string(8, '\0')), "Invalid BMP Image"},
        BadBmp{"odd header size", Bmp(2, 2, 8, 0, 0, "").replace(14, 4, Le32(20)),
               "Invalid BMP Image"},
        BadBmp{"too large", Bmp(60000, 60000, 8, 1, 0, ""), "Invalid BMP Image"},
        BadBmp{"negative width", Bmp(-4, 2, 8, 0, 0, std::string(8, '\0')), "Invalid BMP Image"},
        BadBmp{"rows cut short", Bmp(4, 4, 8, 0, 0, std::string(15, '\0')), "Stream read error"},
        BadBmp{"run-length data without an end", Bmp(4, 4, 8, 1, 0, "\x02\x01"),
               "Stream read error"},
        BadBmp{"header cut short", Bmp(4, 4, 8, 0, 0, "").substr(0, 30), "Stream read error"}),
    [](const auto& info) { return testing_support::CaseName(info.param.name); });

// With no width the picture is accepted even at 24 bits, a depth refused above for a 2 by 2
// picture.
TEST(BmpTest, AnEmptyPictureOfAnyDepthIsEmpty) {
    EXPECT_TRUE(Read(Bmp(0, 3, 24, 0, 0, "")).Empty());
}

// tests/media/images/make_fixtures.py had ImageMagick convert a 6 by 4 picture of
// 24 colours (colour i at x + 6 y) to 8-bit bitmaps, plain and run-length.
TEST(BmpTest, PicturesWrittenByImageMagick) {
    for (const char* name : {"imagemagick_8bit.bmp", "imagemagick_rle8.bmp"}) {
        TBitmap image;
        ReadBmp(image, testing_support::ReadFileBytes(
                           testing_support::SourcePath(std::string("tests/media/images/") + name)));
        ASSERT_EQ(image.Width, 6) << name;
        ASSERT_EQ(image.Height, 4);
        // Colours are compared through the palette, since the converter may number them in any
        // order. Pixel 7 has red 270 % 256 = 14, green 642 % 256 = 130 and blue 255 - 70 = 185.
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ(image.Palette.at(image.Pixels[i]),
                      (TPaletteEntry{uint8_t((i * 37 + 11) % 256), uint8_t((i * 91 + 5) % 256),
                                     uint8_t(255 - i * 10), 0}))
                << name << " colour " << i;
    }
}

} // namespace
