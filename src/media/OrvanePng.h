#pragma once

#include <cstdint>
#include <string>

#include "Bitmap.h"

// PNG images of the two kinds that become drawing sheets: 8-bit palette images
// and 8-bit-per-channel truecolour images, not interlaced.

// Reads one image from the reader's position into Bitmap (8 bits with a palette,
// or 24 bits blue, green, red).
void ReadPng(TBitmap& bitmap, TImageReader& stream);
// Appends the image: an 8-bit image as a palette PNG, a 24-bit one as truecolour.
void WritePng(const TBitmap& image, std::string& out);
void LoadPngFile(TBitmap& bitmap, const std::string& fileName);

// Undoes the filter of one row in place: Current holds the filter type byte and
// Count data bytes; Previous the same for the row above (all zero for the first).
void UnfilterRow(uint8_t* current, const uint8_t* previous, int bytesPerPixel, int count);
