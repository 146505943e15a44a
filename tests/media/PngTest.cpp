#include <gtest/gtest.h>

#include <random>
#include <zlib.h>

#include "OrvanePng.h"
#include "PngWrite.h"
#include "TestSupport.h"

namespace {

struct Chunk {
    std::string type;
    std::string data;
};

uint32_t Big32(std::string_view b, size_t at) {
    return uint32_t{uint8_t(b[at])} << 24 | uint32_t{uint8_t(b[at + 1])} << 16 |
           uint32_t{uint8_t(b[at + 2])} << 8 | uint8_t(b[at + 3]);
}

std::vector<Chunk> Chunks(const std::string& png) {
    std::vector<Chunk> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = Big32(png, at);
        chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

std::string Assemble(const std::vector<Chunk>& chunks) {
    std::string png = "\x89PNG\r\n\x1a\n";
    for (const Chunk& c : chunks)
        platform::AppendPngChunk(png, c.type.c_str(), c.data);
    return png;
}

std::string Header(uint32_t width, uint32_t height, int depth, int colorType, int interlace = 0) {
    std::string h;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            h += static_cast<char>(v >> shift);
    return h + char(depth) + char(colorType) + '\0' + '\0' + char(interlace);
}

std::string Deflate(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(size);
    return packed;
}

TBitmap Indexed(int width, int height, unsigned seed = 1) {
    TBitmap image;
    image.SetSize(width, height, 8);
    image.Palette.resize(256);
    std::mt19937 random(seed);
    for (auto& entry : image.Palette)
        entry = {uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    for (auto& p : image.Pixels)
        p = static_cast<uint8_t>(random());
    return image;
}

std::string Written(const TBitmap& image) {
    std::string png;
    WritePng(image, png);
    return png;
}

TBitmap Read(const std::string& png) {
    TBitmap image;
    TImageByteReader stream(png);
    ReadPng(image, stream);
    return image;
}

// The IDAT data of a PNG cut into pieces of Size bytes, the last one as it falls.
std::string Rechunked(const std::string& png, size_t size) {
    std::string data;
    std::vector<Chunk> before, after;
    for (const Chunk& c : Chunks(png)) {
        if (c.type == "IDAT")
            data += c.data;
        else
            (data.empty() ? before : after).push_back(c);
    }
    std::vector<Chunk> chunks = before;
    for (size_t at = 0; at < data.size(); at += size)
        chunks.push_back({"IDAT", data.substr(at, size)});
    chunks.insert(chunks.end(), after.begin(), after.end());
    return Assemble(chunks);
}

TEST(PngTest, WritesHeaderPaletteDataAndEndAndReadsThemBack) {
    const TBitmap image = Indexed(21, 13);
    const std::string png = Written(image);
    const auto chunks = Chunks(png);
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[0].data, Header(21, 13, 8, 3));
    EXPECT_EQ(chunks[1].type, "PLTE");
    EXPECT_EQ(chunks[1].data.size(), 768u);
    EXPECT_EQ(chunks[2].type, "IDAT");
    EXPECT_EQ(chunks.back().type, "IEND");
    EXPECT_EQ(chunks.back().data, "");
    const TBitmap back = Read(png);
    EXPECT_EQ(back.Width, 21);
    EXPECT_EQ(back.BitsPerPixel, 8);
    EXPECT_EQ(back.Pixels, image.Pixels);
    EXPECT_EQ(back.Palette, image.Palette);
}

TEST(PngTest, TruecolourRoundTripKeepsBlueGreenRedRows) {
    TBitmap image;
    image.SetSize(3, 2, 24);
    for (size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = static_cast<uint8_t>(i * 13);
    const std::string png = Written(image);
    EXPECT_EQ(Chunks(png)[0].data, Header(3, 2, 8, 2));
    EXPECT_EQ(Chunks(png)[1].type, "IDAT") << "no palette for truecolour";
    // The file holds red first: the first pixel is blue 0, green 13, red 26.
    std::string raw(1 + 9, '\0');
    uLongf size = raw.size();
    uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
               reinterpret_cast<const Bytef*>(Chunks(png)[1].data.data()),
               Chunks(png)[1].data.size());
    EXPECT_EQ(uint8_t(raw[1]), 26);
    EXPECT_EQ(uint8_t(raw[3]), 0);
    EXPECT_EQ(Read(png).Pixels, image.Pixels);
}

TEST(PngTest, ImageDataGoesOutIn64KiBChunks) {
    const TBitmap image = Indexed(400, 400); // noise: deflates to more than 128 KiB
    const auto chunks = Chunks(Written(image));
    std::vector<size_t> sizes;
    for (const Chunk& c : chunks)
        if (c.type == "IDAT") sizes.push_back(c.data.size());
    ASSERT_GE(sizes.size(), 3u);
    for (size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], 65536u);
    EXPECT_GT(sizes.back(), 0u);
    EXPECT_LE(sizes.back(), 65536u);
    EXPECT_EQ(Read(Written(image)).Pixels, image.Pixels);
}

TEST(PngTest, ImageDataSplitAnywhereLoadsCompletely) {
    const TBitmap image = Indexed(17, 9);
    const std::string png = Written(image);
    for (size_t size : {1, 2, 5, 17, 18, 100})
        EXPECT_EQ(Read(Rechunked(png, size)).Pixels, image.Pixels) << size;
    // The last chunk holding only the end of the zlib stream (its checksum).
    std::string data;
    for (const Chunk& c : Chunks(png))
        if (c.type == "IDAT") data += c.data;
    const std::string cut = Assemble({{"IHDR", Header(17, 9, 8, 3)},
                                      {"IDAT", data.substr(0, data.size() - 4)},
                                      {"IDAT", data.substr(data.size() - 4)},
                                      {"IDAT", ""},
                                      {"IEND", ""}});
    EXPECT_EQ(Read(cut).Pixels, image.Pixels);
}

TEST(PngTest, AncillaryChunksAndWrongChecksumsDoNotMatter) {
    const TBitmap image = Indexed(6, 5);
    auto chunks = Chunks(Written(image));
    chunks.insert(chunks.begin() + 1, {{"gAMA", std::string(4, '\1')}, {"tEXt", "Title\0x"}});
    chunks.insert(chunks.begin() + 4, {"tRNS", std::string(3, '\0')});
    std::string png = Assemble(chunks);
    png[png.size() - 1] ^= 0x55; // IEND's CRC
    png[8 + 8 + 13] ^= 0x55;     // IHDR's CRC
    const TBitmap back = Read(png);
    EXPECT_EQ(back.Pixels, image.Pixels);
    EXPECT_EQ(back.Palette, image.Palette);
}

TEST(PngTest, ShortChunksFillWithZero) {
    // A 10-byte header leaves filter and interlace 0 ... and the palette's missing entries black.
    const std::string raw = std::string(1, '\0') + "\x01\x02";
    const std::string png = Assemble({{"IHDR", Header(2, 1, 8, 3).substr(0, 10)},
                                      {"PLTE", "\x10\x20\x30\x40\x50\x60"},
                                      {"IDAT", Deflate(raw)},
                                      {"IEND", ""}});
    const TBitmap image = Read(png);
    EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(image.Palette.size(), 256u);
    EXPECT_EQ(image.Palette[1], (TPaletteEntry{0x40, 0x50, 0x60, 0}));
    EXPECT_EQ(image.Palette[2], TPaletteEntry{});
}

TEST(PngTest, UnfilterRowUndoesEachFilter) {
    // Three-byte pixels; the previous row's data are 10, 20, ..., 90.
    const uint8_t previous[10] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    struct Case {
        uint8_t type;
        uint8_t in[9];
        uint8_t out[9];
    } cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {1, {1, 2, 3, 4, 5, 6, 250, 8, 9}, {1, 2, 3, 5, 7, 9, 255, 15, 18}},
        {2, {1, 2, 3, 4, 5, 6, 200, 8, 9}, {11, 22, 33, 44, 55, 66, 14, 88, 99}},
        {3, {1, 2, 3, 4, 5, 6, 255, 8, 9}, {6, 12, 18, 27, 36, 45, 47, 66, 76}},
        // Paeth: up for the first pixel (left = upLeft = 0), then the nearest of
        // left, up and upper-left with left winning ties.
        {4, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {11, 22, 33, 44, 55, 66, 77, 88, 99}},
        {7, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        uint8_t row[10];
        row[0] = c.type;
        std::copy_n(c.in, 9, row + 1);
        UnfilterRow(row, previous, 3, 9);
        EXPECT_TRUE(std::equal(row + 1, row + 10, c.out)) << "filter " << int(c.type);
    }
    // One-byte pixels: the first decodes to the left value, the second shows the
    // choice. Average of left 119 and up 250 is 184, not a sum wrapped at 256.
    struct Tie {
        uint8_t type, first, second;
        uint8_t up[2];
        uint8_t expected;
    } ties[] = {
        {3, 250, 0, {250, 250}, 184},
        // Paeth, left 0, up 3, upper-left 2: left and upper-left tie, left wins.
        {4, 254, 100, {2, 3}, 100},
        // Left 0, up 3, upper-left 1: up and upper-left tie, up wins.
        {4, 255, 100, {1, 3}, 103},
    };
    for (const Tie& t : ties) {
        uint8_t tieRow[3] = {t.type, t.first, t.second};
        const uint8_t tieUp[3] = {0, t.up[0], t.up[1]};
        UnfilterRow(tieRow, tieUp, 1, 2);
        EXPECT_EQ(tieRow[2], t.expected) << "filter " << int(t.type);
    }
}

struct BadPng {
    const char* name;
    std::string png;
    const char* message;
};

class BadPngTest : public ::testing::TestWithParam<BadPng> {};

TEST_P(BadPngTest, IsRefused) {
    const BadPng& c = GetParam();
    EXPECT_EQ(testing_support::Raised([&] { Read(c.png); }), c.message) << c.name;
}

std::string Minimal(const std::string& header, const std::string& raw = std::string(3, '\0')) {
    return Assemble({{"IHDR", header}, {"IDAT", Deflate(raw)}, {"IEND", ""}});
}

std::string WithChunk(Chunk extra, size_t at) {
    auto chunks = Chunks(Minimal(Header(2, 1, 8, 3)));
    chunks.insert(chunks.begin() + static_cast<long>(at), extra);
    return Assemble(chunks);
}

std::string CutAfter(const std::string& png, size_t count) {
    return png.substr(0, count);
}

const std::vector<BadPng> kBadPngs = {
    {"wrong signature", "\x89PNG\r\n\x1a\r" + Minimal(Header(2, 1, 8, 3)).substr(8),
     "Invalid PNG Image"},
    {"header of 14 bytes", Minimal(Header(2, 1, 8, 3) + "x"), "Invalid PNG Image"},
    {"palette of 771 bytes", WithChunk({"PLTE", std::string(771, 'p')}, 1), "Invalid PNG Image"},
    {"IEND with data",
     Assemble(
         {{"IHDR", Header(2, 1, 8, 3)}, {"IDAT", Deflate(std::string(3, '\0'))}, {"IEND", "x"}}),
     "Invalid PNG Image"},
    {"a row continued by another chunk",
     Assemble({{"IHDR", Header(2, 2, 8, 3)},
               {"IDAT", Deflate(std::string(6, '\0')).substr(0, 5)},
               {"tEXt", "x"},
               {"IEND", ""}}),
     "Invalid PNG Image"},
    {"zlib data cut short",
     Assemble({{"IHDR", Header(40, 40, 8, 3)},
               {"IDAT", Deflate(std::string(41 * 40, 'a')).substr(0, 9)},
               {"IEND", ""}}),
     "Invalid PNG Image"},
    {"corrupt zlib data",
     Assemble(
         {{"IHDR", Header(4, 4, 8, 3)}, {"IDAT", "\x78\x9c\xff\xff\xff\xff\xff"}, {"IEND", ""}}),
     "Invalid PNG Image"},
    {"a second header", WithChunk({"IHDR", Header(4000, 4000, 8, 3)}, 1), "Invalid PNG Image"},
    {"too many pixels", Minimal(Header(65535, 65535, 8, 3)), "Invalid PNG Image"},
    {"too wide", Minimal(Header(0x7FFFFFFF, 1, 8, 3)), "Invalid PNG Image"},
    {"16-bit", Minimal(Header(2, 1, 16, 3)), "Unsupported PNG Image"},
    {"grey", Minimal(Header(2, 1, 8, 0)), "Unsupported PNG Image"},
    {"grey with alpha", Minimal(Header(2, 1, 8, 4)), "Unsupported PNG Image"},
    {"RGBA", Minimal(Header(2, 1, 8, 6)), "Unsupported PNG Image"},
    {"interlaced", Minimal(Header(2, 1, 8, 3, 1)), "Unsupported PNG Image"},
    {"ends before IEND", CutAfter(Minimal(Header(2, 1, 8, 3)), 8 + 25 + 12), "Stream read error"},
    {"chunk longer than the file", CutAfter(WithChunk({"tEXt", std::string(100, 't')}, 1), 60),
     "Stream read error"},
    {"only a signature", "\x89PNG\r\n\x1a\n", "Stream read error"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadPngTest, ::testing::ValuesIn(kBadPngs), [](const auto& info) {
    return testing_support::CaseName(info.param.name);
});

TEST(PngTest, DataPastTheLastRowAreIgnored) {
    const std::string raw = std::string("\0\x05\x06", 3) + std::string(50, '\x07');
    const TBitmap image = Read(Minimal(Header(2, 1, 8, 3), raw));
    EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{5, 6}));
}

TEST(PngTest, ChunksBeforeTheHeaderDecodeNothing) {
    const std::string png = Assemble(
        {{"IDAT", Deflate(std::string(3, '\1'))}, {"IHDR", Header(2, 1, 8, 3)}, {"IEND", ""}});
    TBitmap image;
    image.SetSize(5, 5, 8); // whatever the bitmap held before plays no part
    TImageByteReader stream(png);
    ReadPng(image, stream);
    EXPECT_EQ(image.Width, 2);
    EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{0, 0})) << "rows never reached stay 0";
}

// --- pictures written by other tools ------------------------------------------------

TBitmap LoadFixture(const std::string& name) {
    TBitmap image;
    LoadPngFile(image, testing_support::SourcePath("tests/media/images/" + name).string());
    return image;
}

// tests/media/images/make_fixtures.py wrote these with Python's zlib: every filter
// type in turn, the data in 5-byte chunks, ancillary chunks, a wrong CRC.
TEST(PngFromOtherToolsTest, PythonPalettePicture) {
    const TBitmap image = LoadFixture("python_palette.png");
    ASSERT_EQ(image.Width, 13);
    ASSERT_EQ(image.Height, 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(image.Row(y)[x], (x * x * 3 + y * 5 + x * y * 7) & 255) << x << "," << y;
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(image.Palette[i],
                  (TPaletteEntry{uint8_t(i), uint8_t(255 - i), uint8_t(i * 37), 0}));
}

TEST(PngFromOtherToolsTest, PythonTruecolourPicture) {
    const TBitmap image = LoadFixture("python_rgb.png");
    ASSERT_EQ(image.BitsPerPixel, 24);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x) {
            const uint8_t* p = image.Row(y) + x * 3;
            ASSERT_EQ(p[2], (x * 19 + y) & 255) << "red";
            ASSERT_EQ(p[1], (y * 23) & 255) << "green";
            ASSERT_EQ(p[0], (x * y) & 255) << "blue";
        }
}

// ImageMagick converted a 6 by 4 picture of 24 colours (colour i at x + 6 y); it
// chooses its own palette order, so the colours are compared through the palette.
TEST(PngFromOtherToolsTest, ImageMagickPalettePicture) {
    const TBitmap image = LoadFixture("imagemagick_palette.png");
    ASSERT_EQ(image.Width, 6);
    ASSERT_EQ(image.Height, 4);
    ASSERT_EQ(image.BitsPerPixel, 8);
    for (int i = 0; i < 24; ++i) {
        const TPaletteEntry& c = image.Palette.at(image.Pixels[i]);
        EXPECT_EQ(c, (TPaletteEntry{uint8_t((i * 37 + 11) % 256), uint8_t((i * 91 + 5) % 256),
                                    uint8_t(255 - i * 10), 0}))
            << i;
    }
}

} // namespace
