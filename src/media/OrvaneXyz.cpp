/*
 * Converts XYZ pictures to 8-bit bitmaps and back through zlib. Both directions work on one buffer
 * laid out as 768 palette bytes followed by one index byte per pixel. Reading checks signature and
 * size, inflates into that buffer in a single call, then splits it into palette and pixels;
 * writing fills the same layout and deflates it behind an eight-byte header. Failures are thrown,
 * and a guard object ends the zlib stream on those paths too.
 */
#include "OrvaneXyz.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

#include "RuntimeData.h"

namespace {

constexpr size_t kPaletteBytes = 768;

[[noreturn]] void RaiseZlibError() {
    throw Exception("Zlib Error");
}

// Ends the zlib stream however the reader or writer leaves.
struct InflateGuard {
    z_stream& stream;
    ~InflateGuard() { inflateEnd(&stream); }
};
struct DeflateGuard {
    z_stream& stream;
    ~DeflateGuard() { deflateEnd(&stream); }
};

} // namespace

void ReadXyz(TBitmap& bitmap, std::string_view data) {
    TImageByteReader in(data);
    if (in.Take(4) != "XYZ1") throw EInvalidGraphic("Invalid XYZ Image");
    const int width = in.U16LE();
    const int height = in.U16LE();
    if (!TBitmap::SizeAllowed(width, height)) throw EInvalidGraphic("Invalid XYZ Image");
    bitmap.SetSize(width, height, 8);

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) RaiseZlibError();
    // Made only once inflateInit has succeeded, so inflateEnd never meets an uninitialised stream.
    InflateGuard guard{zs};
    const size_t pixelCount = static_cast<size_t>(width) * height;
    // A 320 by 240 image needs 768 + 76800 = 77568 bytes.
    std::vector<uint8_t> area(kPaletteBytes + pixelCount, 0);
    const std::string_view packed = in.Take(in.Remaining());
    // avail_in is an unsigned int; the cast below would silently cut a longer length.
    if (packed.size() > UINT_MAX) RaiseZlibError();
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    zs.next_out = area.data();
    zs.avail_out = static_cast<uInt>(area.size());
    // One call that must finish: data that inflate to more than the area, or a
    // stream cut short, are zlib errors; a complete stream that ends early leaves
    // the rest of the area at zero.
    if (inflate(&zs, Z_FINISH) < 0) RaiseZlibError();

    bitmap.Palette.resize(256);
    for (size_t i = 0; i < 256; ++i)
        bitmap.Palette[i] = {area[i * 3], area[i * 3 + 1], area[i * 3 + 2], 0};
    std::copy_n(area.data() + kPaletteBytes, pixelCount, bitmap.Pixels.data());
}

void WriteXyz(const TBitmap& image, std::string& out) {
    if (image.BitsPerPixel != 8) throw EInvalidGraphic("invalid image format");
    if (!TBitmap::SizeAllowed(image.Width, image.Height))
        throw EInvalidGraphic("Invalid XYZ Image");
    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) RaiseZlibError();
    DeflateGuard guard{zs};

    const auto put16 = [&out](int v) {
        // Low byte first: 320 (0x0140) goes out as 0x40, 0x01.
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    out += "XYZ1";
    put16(image.Width);
    put16(image.Height);

    const size_t pixelCount = static_cast<size_t>(image.Width) * image.Height;
    std::vector<uint8_t> input(kPaletteBytes + pixelCount, 0);
    // Entries missing from a short palette stay black, and those past 256 are dropped.
    for (size_t i = 0; i < std::min<size_t>(image.Palette.size(), 256); ++i) {
        input[i * 3] = image.Palette[i].Red;
        input[i * 3 + 1] = image.Palette[i].Green;
        input[i * 3 + 2] = image.Palette[i].Blue;
    }
    std::copy_n(image.Pixels.data(), pixelCount, input.data() + kPaletteBytes);

    // Twice the input, so at least 1536 bytes, covers zlib's overhead on incompressible data and
    // lets one deflate call finish.
    std::vector<uint8_t> output(input.size() * 2);
    zs.next_in = input.data();
    zs.avail_in = static_cast<uInt>(input.size());
    zs.next_out = output.data();
    zs.avail_out = static_cast<uInt>(output.size());
    if (deflate(&zs, Z_FINISH) < 0) RaiseZlibError();
    out.append(reinterpret_cast<const char*>(output.data()), zs.total_out);
}

void LoadXyzFile(TBitmap& bitmap, const std::string& fileName) {
    ReadXyz(bitmap, ReadGameFile(fileName).Bytes);
}
