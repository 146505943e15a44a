#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Exception.h"
#include "ReadError.h"

// A picture that cannot be read or used as an image.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

struct TPaletteEntry {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Flags = 0;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

// The image the readers deliver and the writers take: 8 bits a pixel with a
// palette, or 24 bits a pixel stored blue, green, red. Rows from the top, packed.
struct TBitmap {
    // No image file gets past these: a few header bytes must not be able to ask
    // for gigabytes.
    static constexpr uint32_t kMaxSide = 65535;
    static constexpr uint64_t kMaxPixels = uint64_t{1} << 26;
    static bool SizeAllowed(uint64_t width, uint64_t height) {
        return width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
    }

    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 8;
    std::vector<uint8_t> Pixels;
    // Up to 256 entries; an 8-bit image's indices may point past the end.
    std::vector<TPaletteEntry> Palette;

    // Sizes the image and zero-fills its pixels; the palette is kept.
    void SetSize(int width, int height, int bitsPerPixel);
    bool Empty() const { return Width <= 0 || Height <= 0; }
    size_t RowBytes() const { return static_cast<size_t>(Width) * (BitsPerPixel / 8); }
    uint8_t* Row(int y) { return Pixels.data() + y * RowBytes(); }
    const uint8_t* Row(int y) const { return Pixels.data() + y * RowBytes(); }
};

// Bounded reading over an image file's bytes held in memory; every read past
// the end raises EReadError. (The data files' chunks have TByteReader.)
class TImageByteReader {
public:
    explicit TImageByteReader(std::string_view data) : data_(data) {}

    size_t Remaining() const { return data_.size() - pos_; }
    std::string_view Take(size_t count);
    void Skip(size_t count) { Take(count); }
    uint8_t Byte();
    uint16_t U16LE();
    uint32_t U32LE();
    uint32_t U32BE();

private:
    std::string_view data_;
    size_t pos_ = 0;
};

// "Stream read error", as every reader gives for data that end too soon.
[[noreturn]] void RaiseReadError();

// Windows bitmap files with 8-bit palettes, uncompressed or RLE8. A bitmap of
// another depth is refused as "invalid image format" unless it is empty.
void ReadBmp(TBitmap& bitmap, std::string_view data);
