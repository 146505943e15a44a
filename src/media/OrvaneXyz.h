#pragma once

#include <string>
#include <string_view>

#include "Bitmap.h"

// The program's own compressed 8-bit image format: "XYZ1", the width and the
// height as 16-bit little-endian values, then one zlib stream holding the
// palette (256 entries of red, green, blue) and the rows of indices.

// Reads an image that fills the whole of Data.
void ReadXyz(TBitmap& bitmap, std::string_view data);
// Appends the image in this format; only 8-bit images within
// TBitmap::SizeAllowed.
void WriteXyz(const TBitmap& image, std::string& out);
void LoadXyzFile(TBitmap& bitmap, const std::string& fileName);
