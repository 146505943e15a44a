/*
 * Builds a PNG file in memory from RGB565 pixels and writes it out in one go. The rows are widened
 * to 24 bits, packed with zlib and wrapped in three chunks, whose lengths and checksums come from
 * Put32 and Crc32.
 */
#include "PngWrite.h"

#include <algorithm>
#include <fstream>
#include <zlib.h>

namespace platform {
namespace {

// PNG numbers go most significant byte first: 320 becomes 00 00 01 40.
void Put32(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

} // namespace

uint32_t Crc32(const void* data, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* bytes = static_cast<const Bytef*>(data);
    while (size > 0) {
        // zlib takes a 32-bit length, so larger data goes through in steps of 1 GiB, with the
        // checksum carried from one to the next.
        const uInt step = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
        crc = crc32(crc, bytes, step);
        bytes += step;
        size -= step;
    }
    return static_cast<uint32_t>(crc);
}

void AppendPngChunk(std::string& out, const char type[4], const std::string& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    // The checksum leaves out the length, which is why type and data are joined apart from it.
    const std::string body = std::string(type, 4) + data;
    out += body;
    Put32(out, Crc32(body.data(), body.size()));
}

bool WriteRgb565Png(const std::string& fileName, const uint16_t* pixels, int width, int height) {
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (1 + width * 3));
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x) {
            const uint16_t p = pixels[y * width + x];
            // Widen each field by repeating its top bits, so white stays white.
            const int r5 = p >> 11, g6 = (p >> 5) & 63, b5 = p & 31;
            // A red of 16 becomes 128 | 4 = 132, and 31 becomes 248 | 7 = 255.
            raw += static_cast<char>((r5 << 3) | (r5 >> 2));
            raw += static_cast<char>((g6 << 2) | (g6 >> 4));
            raw += static_cast<char>((b5 << 3) | (b5 >> 2));
        }
    }
    // Room for the worst case. compress2 then puts the true size into packedSize, and the string
    // is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_SPEED) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    AppendPngChunk(png, "IHDR", header);
    AppendPngChunk(png, "IDAT", packed);
    AppendPngChunk(png, "IEND", "");
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened makes the write fail, and so gives false.
    return static_cast<bool>(out);
}

} // namespace platform
