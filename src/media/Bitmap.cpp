/*
 * Turns a BMP file held in memory into an 8-bit TBitmap with its palette. ReadBmp takes headers
 * and palette through one bounded reader, then opens a second at the pixel offset the file gives.
 * Plain rows are copied from there, while run-length data goes through DecodeRle8; both store the
 * top row first. Data that end too soon surface as EReadError, other refusals as EInvalidGraphic.
 */
#include "Bitmap.h"

#include <algorithm>

// Negative sides become 0 before RowBytes converts Width to size_t, where -1 would turn into a
// huge size.
void TBitmap::SetSize(int width, int height, int bitsPerPixel) {
    Width = std::max(width, 0);
    Height = std::max(height, 0);
    BitsPerPixel = bitsPerPixel;
    Pixels.assign(RowBytes() * Height, 0);
}

void RaiseReadError() {
    throw EReadError("Stream read error");
}

std::string_view TImageByteReader::Take(size_t count) {
    // Comparing with what remains, not adding to pos_, keeps a huge count from wrapping past the
    // check.
    if (count > Remaining()) RaiseReadError();
    const std::string_view part = data_.substr(pos_, count);
    pos_ += count;
    return part;
}

uint8_t TImageByteReader::Byte() {
    return static_cast<uint8_t>(Take(1)[0]);
}

uint16_t TImageByteReader::U16LE() {
    const std::string_view b = Take(2);
    // Without the uint8_t casts a signed char from 0x80 up would extend its sign over the other
    // byte.
    return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8);
}

uint32_t TImageByteReader::U32LE() {
    const std::string_view b = Take(4);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<uint8_t>(b[i]);
    return v;
}

uint32_t TImageByteReader::U32BE() {
    const std::string_view b = Take(4);
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | static_cast<uint8_t>(b[i]);
    return v;
}

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;
constexpr uint32_t kRle8 = 1;

[[noreturn]] void RaiseInvalidBmp() {
    throw EInvalidGraphic("Invalid BMP Image");
}

// Run-length data: pairs of count and index, or escapes for the end of a row, the
// end of the picture, a jump, or a run of literal indices (padded to 16 bits).
// Rows are counted from the bottom; whatever lands outside the picture is dropped.
void DecodeRle8(TBitmap& bitmap, TImageByteReader& in) {
    const int64_t width = bitmap.Width, height = bitmap.Height;
    int64_t x = 0, y = 0;
    const auto put = [&](uint8_t index) {
        // x advances even when the pixel is dropped, so an overlong run never spills into the next
        // row.
        if (x < width && y < height) bitmap.Row(static_cast<int>(height - 1 - y))[x] = index;
        ++x;
    };
    for (;;) {
        const uint8_t count = in.Byte();
        const uint8_t value = in.Byte();
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            // A jump is relative and keeps the column, unlike the end of a row, which returns x to
            // 0.
            x += in.Byte();
            y += in.Byte();
        } else {
            for (int i = 0; i < value; ++i)
                put(in.Byte());
            if (value % 2 != 0) in.Skip(1);
        }
        // Past the last row nothing more can land in the picture.
        if (y >= height) return;
    }
}

} // namespace

void ReadBmp(TBitmap& bitmap, std::string_view data) {
    TImageByteReader in(data);
    if (in.Take(2) != "BM") RaiseInvalidBmp();
    in.Skip(8); // file size and two reserved words
    const uint32_t pixelOffset = in.U32LE();
    const uint32_t headerSize = in.U32LE();
    int64_t width = 0, height = 0;
    uint32_t bitCount = 0, compression = kUncompressed, colorsUsed = 0;
    if (headerSize == kCoreHeaderSize) {
        width = in.U16LE();
        height = in.U16LE();
        in.Skip(2); // planes
        bitCount = in.U16LE();
    } else if (headerSize >= kInfoHeaderSize) {
        width = static_cast<int32_t>(in.U32LE());
        height = static_cast<int32_t>(in.U32LE());
        in.Skip(2);
        bitCount = in.U16LE();
        compression = in.U32LE();
        in.Skip(12); // image size and resolution
        colorsUsed = in.U32LE();
        // 36 header bytes are consumed by now, so a 40-byte header skips 4 more and a longer one
        // ends at its palette too.
        in.Skip(headerSize - 36);
    } else {
        RaiseInvalidBmp();
    }
    const bool topDown = height < 0;
    // In 64 bits even -2147483648 can be negated.
    height = topDown ? -height : height;
    if (width < 0 || !TBitmap::SizeAllowed(width, height)) RaiseInvalidBmp();
    // Leaves before the depth check, so an empty picture of any depth passes; the old palette
    // stays.
    if (width == 0 || height == 0) {
        bitmap.SetSize(0, 0, 8);
        return;
    }
    if (bitCount != 8) throw EInvalidGraphic("invalid image format");
    if (compression != kUncompressed && (compression != kRle8 || topDown)) RaiseInvalidBmp();

    const bool core = headerSize == kCoreHeaderSize;
    // 0 colours used stands for the full 256; larger counts are capped.
    const uint32_t paletteCount =
        core || colorsUsed == 0 ? 256 : std::min<uint32_t>(colorsUsed, 256);
    bitmap.Palette.assign(paletteCount, TPaletteEntry{});
    for (TPaletteEntry& entry : bitmap.Palette) {
        entry.Blue = in.Byte();
        entry.Green = in.Byte();
        entry.Red = in.Byte();
        if (!core) in.Skip(1);
    }

    // Past the end substr would throw std::out_of_range instead of EReadError.
    if (pixelOffset > data.size()) RaiseReadError();
    TImageByteReader pixels(data.substr(pixelOffset));
    if (compression == kRle8) {
        // Zero-filled first, so pixels the runs jump over keep index 0.
        bitmap.SetSize(static_cast<int>(width), static_cast<int>(height), 8);
        DecodeRle8(bitmap, pixels);
        return;
    }
    // File rows are padded to 4 bytes: width 5 gives (5 + 3) & ~3 = 8.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    // Taken before SetSize, so a short file fails with the old pixels untouched.
    const std::string_view rows = pixels.Take(stride * height);
    bitmap.SetSize(static_cast<int>(width), static_cast<int>(height), 8);
    for (int y = 0; y < bitmap.Height; ++y) {
        // Bottom-up with height 3, row 0 comes from file row 2.
        const int fileRow = topDown ? y : bitmap.Height - 1 - y;
        std::copy_n(rows.data() + fileRow * stride, bitmap.Width, bitmap.Row(y));
    }
}
