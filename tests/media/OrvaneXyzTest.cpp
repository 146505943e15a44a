#include <gtest/gtest.h>

#include <random>
#include <zlib.h>

#include "OrvaneXyz.h"
#include "TestSupport.h"

namespace {

TBitmap Indexed(int width, int height) {
    TBitmap image;
    image.SetSize(width, height, 8);
    image.Palette.resize(256);
    std::mt19937 random(3);
    for (auto& entry : image.Palette)
        entry = {uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    for (auto& p : image.Pixels)
        p = static_cast<uint8_t>(random() % 5);
    return image;
}

std::string Written(const TBitmap& image) {
    std::string xyz;
    WriteXyz(image, xyz);
    return xyz;
}

TBitmap Read(const std::string& xyz) {
    TBitmap image;
    ReadXyz(image, xyz);
    return image;
}

std::string Inflated(const std::string& xyz, size_t size) {
    std::string raw(size + 16, '\0');
    uLongf length = raw.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &length,
                         reinterpret_cast<const Bytef*>(xyz.data() + 8), xyz.size() - 8),
              Z_OK);
    raw.resize(length);
    return raw;
}

std::string Xyz(int width, int height, const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size,
             reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::string xyz = "XYZ1";
    for (int v : {width, height}) {
        xyz += static_cast<char>(v & 0xFF);
        xyz += static_cast<char>(v >> 8);
    }
    return xyz + packed;
}

TEST(XyzTest, WritesTheLayoutAndReadsItBack) {
    const TBitmap image = Indexed(320, 240);
    const std::string xyz = Written(image);
    EXPECT_EQ(xyz.substr(0, 8), std::string("XYZ1\x40\x01\xF0\x00", 8));
    const std::string raw = Inflated(xyz, 77568);
    ASSERT_EQ(raw.size(), 77568u) << "768 + 320 * 240";
    EXPECT_EQ(uint8_t(raw[3 * 7 + 1]), image.Palette[7].Green);
    EXPECT_EQ(uint8_t(raw[768 + 321]), image.Row(1)[1]);
    const TBitmap back = Read(xyz);
    EXPECT_EQ(back.Width, 320);
    EXPECT_EQ(back.Height, 240);
    EXPECT_EQ(back.BitsPerPixel, 8);
    EXPECT_EQ(back.Pixels, image.Pixels);
    EXPECT_EQ(back.Palette, image.Palette);
}

TEST(XyzTest, AShortPaletteIsWrittenWithBlackEntries) {
    TBitmap image;
    image.SetSize(2, 1, 8);
    image.Palette = {{1, 2, 3, 0}};
    const TBitmap back = Read(Written(image));
    EXPECT_EQ(back.Palette.size(), 256u);
    EXPECT_EQ(back.Palette[0], (TPaletteEntry{1, 2, 3, 0}));
    EXPECT_EQ(back.Palette[1], TPaletteEntry{});
}

TEST(XyzTest, AStreamThatEndsEarlyLeavesTheRestAtZero) {
    std::string raw(768, '\x11');
    raw += "\x05\x06\x07";
    const TBitmap image = Read(Xyz(4, 2, raw));
    EXPECT_EQ(image.Pixels, (std::vector<uint8_t>{5, 6, 7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(image.Palette[255], (TPaletteEntry{0x11, 0x11, 0x11, 0}));
}

TEST(XyzTest, ZeroSizeGivesAnEmptyImage) {
    EXPECT_TRUE(Read(Xyz(0, 5, std::string(768, '\0'))).Empty());
}

struct BadXyz {
    const char* name;
    std::string bytes;
    const char* message;
};

class BadXyzTest : public ::testing::TestWithParam<BadXyz> {};

TEST_P(BadXyzTest, IsRefused) {
    const BadXyz& c = GetParam();
    EXPECT_EQ(testing_support::Raised([&] { Read(c.bytes); }), c.message) << c.name;
}

const std::string kGood = Xyz(4, 2, std::string(776, '\1'));

INSTANTIATE_TEST_SUITE_P(
    Cases, BadXyzTest,
    ::testing::Values(
        BadXyz{"wrong magic", "XYZ2" + kGood.substr(4), "Invalid XYZ Image"},
        BadXyz{"shorter than the magic", "XY", "Stream read error"},
        BadXyz{"shorter than the header", "XYZ1\x04", "Stream read error"},
        BadXyz{"no zlib data", kGood.substr(0, 8), "Zlib Error"},
        BadXyz{"zlib data cut short", kGood.substr(0, kGood.size() - 6), "Zlib Error"},
        BadXyz{"more data than the picture", Xyz(4, 2, std::string(900, '\1')), "Zlib Error"},
        BadXyz{"not zlib data", std::string("XYZ1\x04\x00\x02\x00garbage!", 16), "Zlib Error"},
        BadXyz{"65535 by 65535", Xyz(65535, 65535, ""), "Invalid XYZ Image"}),
    [](const auto& info) { return testing_support::CaseName(info.param.name); });

TEST(XyzTest, WritesOnlyEightBitImages) {
    TBitmap image;
    image.SetSize(2, 2, 24);
    std::string out;
    EXPECT_THROW(WriteXyz(image, out), EInvalidGraphic);
}

} // namespace
