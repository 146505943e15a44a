#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

uint32_t Crc32(const void* data, size_t size);

// Appends one PNG chunk: length, type, data and the CRC over type and data.
void AppendPngChunk(std::string& out, const char type[4], const std::string& data);

// Writes a picture of RGB565 pixels (rows packed) as a 24-bit PNG file.
bool WriteRgb565Png(const std::string& fileName, const uint16_t* pixels, int width, int height);

} // namespace platform
