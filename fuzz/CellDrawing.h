#pragma once

// What the fuzz targets of the chipset and charset graphics share: a game
// folder of their own with one noise image, and the input read as fields.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "Bitmap.h"
#include "OrvanePng.h"
#include "RuntimeData.h"

namespace cell_drawing {

// Makes the target's game folder with an 8-bit image of that size at
// Relative, every pixel an index 1..255, and sets GameFolder to it. The image
// is written beside and renamed into place, so runs of the same target at
// once never read a half-written one.
inline void MakeGameFolder(const std::string& target, const std::string& relative, int width,
                           int height) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / target;
    std::filesystem::create_directories((folder / relative).parent_path());
    TBitmap image;
    image.SetSize(width, height, 8);
    image.Palette.assign(256, TPaletteEntry{});
    for (int i = 0; i < 256; ++i)
        image.Palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 128, 0};
    std::minstd_rand random(7);
    for (uint8_t& pixel : image.Pixels)
        pixel = static_cast<uint8_t>(1 + random() % 255);
    std::string png;
    WritePng(image, png);
    const std::filesystem::path written =
        folder / (relative + "." + std::to_string(std::random_device()()));
    std::ofstream(written, std::ios::binary) << png;
    std::filesystem::rename(written, folder / relative);
    GameFolder = folder.string() + "/";
}

// The input's bytes taken front to back as little-endian fields.
class TFields {
public:
    TFields(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Has(size_t bytes) const { return size_ - at_ >= bytes; }
    template <class T> T Take() {
        T value;
        std::memcpy(&value, data_ + at_, sizeof value);
        at_ += sizeof value;
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

} // namespace cell_drawing
