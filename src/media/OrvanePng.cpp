/*
 * Converts PNG streams to bitmaps and back for two pixel kinds, 8-bit palette and 24-bit
 * truecolour. Reading checks the signature, then walks the chunks: the header sizes the bitmap and
 * two row buffers, and image data is inflated one row at a time, unfiltered against the row above
 * and copied into the bitmap. Writing runs the other way, feeding rows through one deflate stream
 * whose output leaves as IDAT chunks. PNG stores red first and the bitmap blue first, so both
 * directions swap those channels in truecolour rows.
 */
#include "OrvanePng.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <zlib.h>

#include "PngWrite.h"
#include "RuntimeData.h"

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr size_t kOutputArea = 65536;

[[noreturn]] void RaiseInvalidPng() {
    throw EInvalidGraphic("Invalid PNG Image");
}
[[noreturn]] void RaiseUnsupportedPng() {
    throw EInvalidGraphic("Unsupported PNG Image");
}
[[noreturn]] void RaiseZlibError() {
    throw Exception("Zlib Error");
}

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Most significant byte first, the order PNG uses for its integers.
void Put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(v >> shift);
}

// Predicts a byte from its neighbours by picking the one nearest to left + up - upLeft. For left
// 10, up 20, upLeft 15 the estimate is 15, so upLeft is returned. Ties must fall to left, then up,
// as below, because the encoder chose its differences by the same order.
uint8_t Paeth(int left, int up, int upLeft) {
    const int p = left + up - upLeft;
    const int toLeft = std::abs(p - left), toUp = std::abs(p - up), toUpLeft = std::abs(p - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<uint8_t>(left);
    if (toUp <= toUpLeft) return static_cast<uint8_t>(up);
    return static_cast<uint8_t>(upLeft);
}

// Decodes one image chunk by chunk; rows are taken from the zlib stream as soon
// as their bytes arrive, so image data may be split anywhere.
class PngDecoder {
public:
    PngDecoder(TBitmap& bitmap, TImageByteReader& in) : bitmap_(bitmap), in_(in) {
        if (inflateInit(&zs_) != Z_OK) RaiseZlibError();
    }
    ~PngDecoder() { inflateEnd(&zs_); }
    PngDecoder(const PngDecoder&) = delete;
    PngDecoder& operator=(const PngDecoder&) = delete;

    // Leaves the loop at IEND or through an exception. ImageData may read past the chunk it was
    // called for, but it stops before the CRC of the last one it took, so the skip at the bottom
    // fits every branch.
    void Run() {
        for (bool done = false; !done;) {
            const uint32_t length = in_.U32BE();
            const std::string_view type = in_.Take(4);
            if (type == "IHDR") {
                Header(length);
            } else if (type == "PLTE") {
                Palette(length);
            } else if (type == "IDAT") {
                ImageData(length);
            } else if (type == "IEND") {
                if (length != 0) RaiseInvalidPng();
                done = true;
            } else {
                in_.Skip(length);
            }
            in_.Skip(4); // the CRC, not checked
        }
    }

private:
    void Header(uint32_t length) {
        if (length > 13) RaiseInvalidPng();
        // The row buffers are sized by the header: a second one would not fit them.
        if (haveHeader_) RaiseInvalidPng();
        haveHeader_ = true;
        // A header shorter than 13 bytes leaves the missing fields zero. Below 9 bytes the bit
        // depth is then 0 and the image is refused as unsupported.
        uint8_t h[13] = {};
        const std::string_view bytes = in_.Take(length);
        std::memcpy(h, bytes.data(), bytes.size());
        const uint32_t width = BigEndian32(h), height = BigEndian32(h + 4);
        const uint8_t bitDepth = h[8], interlace = h[12];
        colorType_ = h[9];
        if ((colorType_ != 2 && colorType_ != 3) || bitDepth != 8 || interlace != 0)
            RaiseUnsupportedPng();
        // Tested while the sizes are still unsigned, before they are narrowed to int and memory is
        // taken for them.
        if (!TBitmap::SizeAllowed(width, height)) RaiseInvalidPng();
        const int bitsPerPixel = colorType_ == 2 ? 24 : 8;
        bytesPerPixel_ = bitsPerPixel / 8;
        bitmap_.SetSize(static_cast<int>(width), static_cast<int>(height), bitsPerPixel);
        rows_ = bitmap_.Height;
        // Each row in the stream is one filter type byte followed by the pixel bytes. For a first
        // row the row above counts as zeros, which the zero fill of previous_ provides.
        rowSize_ = bitmap_.RowBytes() + 1;
        current_.assign(rowSize_, 0);
        previous_.assign(rowSize_, 0);
    }

    void Palette(uint32_t length) {
        if (length > 768) RaiseInvalidPng();
        uint8_t rgb[768] = {};
        const std::string_view bytes = in_.Take(length);
        std::memcpy(rgb, bytes.data(), bytes.size());
        // Always 256 entries, so any pixel byte has a colour. Entries that a short chunk does not
        // give are black.
        bitmap_.Palette.resize(256);
        for (int i = 0; i < 256; ++i)
            bitmap_.Palette[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 0};
    }

    void SetInput(uint32_t length) {
        const std::string_view data = in_.Take(length);
        // zlib reads straight from this view and keeps the pointer between calls, so the bytes
        // must stay in place until the chunk is used up. The cast drops const because next_in is
        // declared without it; inflate does not write to its input.
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        zs_.avail_in = static_cast<uInt>(data.size());
    }

    // Continues at nextRow_, which outlives the call, so each IDAT chunk carries on where the last
    // one stopped. Data left over after the last row is ignored, and so is image data before the
    // header, as rows_ is still 0 then.
    void ImageData(uint32_t length) {
        SetInput(length);
        for (; nextRow_ < rows_; ++nextRow_) {
            if (zs_.avail_in == 0) return; // the rest comes with the next chunk
            zs_.next_out = current_.data();
            zs_.avail_out = static_cast<uInt>(rowSize_);
            // zlib's result is not looked at: a stream that stops giving bytes
            // leaves the row incomplete, which only another IDAT can continue.
            inflate(&zs_, Z_NO_FLUSH);
            // The row runs past the end of this chunk. If it needs 301 bytes and 200 came,
            // avail_out is 101 and the next chunk is opened here to go on filling the same buffer.
            // Another chunk type in between is an error, as IDAT chunks must follow each other
            // directly.
            while (zs_.avail_out > 0) {
                in_.Skip(4); // the CRC of the present chunk
                const uint32_t nextLength = in_.U32BE();
                if (in_.Take(4) != "IDAT") RaiseInvalidPng();
                SetInput(nextLength);
                inflate(&zs_, Z_NO_FLUSH);
            }
            FinishRow();
        }
    }

    void FinishRow() {
        UnfilterRow(current_.data(), previous_.data(), bytesPerPixel_,
                    static_cast<int>(rowSize_ - 1));
        uint8_t* row = bitmap_.Row(nextRow_);
        std::copy(current_.begin() + 1, current_.end(), row);
        // Saved in the file's channel order, before the swap below, which touches the bitmap's row
        // alone. The next row's filter refers to the unfiltered bytes as stored, so a swapped copy
        // would give wrong colours.
        previous_ = current_;
        if (colorType_ == 2)
            for (int x = 0; x < bitmap_.Width; ++x)
                std::swap(row[x * 3], row[x * 3 + 2]);
    }

    TBitmap& bitmap_;
    TImageByteReader& in_;
    z_stream zs_{};
    bool haveHeader_ = false;
    int colorType_ = 0;
    int bytesPerPixel_ = 1;
    size_t rowSize_ = 0;
    std::vector<uint8_t> current_, previous_;
    int rows_ = 0; // none before the header
    int nextRow_ = 0;
};

// Deflates into one 64 KiB area that goes out as an IDAT chunk each time it fills.
class PngEncoder {
public:
    explicit PngEncoder(std::string& out) : out_(out), area_(kOutputArea, '\0') {
        if (deflateInit(&zs_, Z_DEFAULT_COMPRESSION) != Z_OK) RaiseZlibError();
        ResetArea();
    }
    ~PngEncoder() { deflateEnd(&zs_); }
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    // Returns once zlib has taken in the whole input, so the caller may reuse the vector for the
    // next row.
    void Add(const std::vector<uint8_t>& bytes) {
        zs_.next_in = const_cast<Bytef*>(bytes.data());
        zs_.avail_in = static_cast<uInt>(bytes.size());
        while (zs_.avail_in > 0)
            Step(Z_NO_FLUSH);
    }

    void Finish() {
        while (Step(Z_FINISH) != Z_STREAM_END) {
        }
        // Step may have sent a full area on the very call that ended the stream. The area is then
        // empty again and no zero-length IDAT is written.
        const size_t used = kOutputArea - zs_.avail_out;
        if (used > 0) platform::AppendPngChunk(out_, "IDAT", area_.substr(0, used));
    }

private:
    // Entered with room in the area, since a full one is sent and reset before returning. Together
    // with pending input or Z_FINISH this lets deflate make progress, so a negative result is a
    // real error.
    int Step(int flush) {
        const int result = deflate(&zs_, flush);
        if (result < 0) RaiseZlibError();
        if (zs_.avail_out == 0) {
            platform::AppendPngChunk(out_, "IDAT", area_);
            ResetArea();
        }
        return result;
    }

    void ResetArea() {
        zs_.next_out = reinterpret_cast<Bytef*>(area_.data());
        zs_.avail_out = static_cast<uInt>(kOutputArea);
    }

    std::string& out_;
    std::string area_;
    z_stream zs_{};
};

} // namespace

void UnfilterRow(uint8_t* current, const uint8_t* previous, int bytesPerPixel, int count) {
    // Both pointers step over the filter type byte. The row is rebuilt in place from left to
    // right, so c[i - bpp] is already the restored left neighbour when byte i needs it.
    uint8_t* c = current + 1;
    const uint8_t* p = previous + 1;
    const int bpp = bytesPerPixel;
    switch (current[0]) {
    case 1: // Sub
        // The first pixel has no left neighbour and stands as stored, hence the start at bpp.
        for (int i = bpp; i < count; ++i)
            c[i] = static_cast<uint8_t>(c[i] + c[i - bpp]);
        break;
    case 2: // Up
        for (int i = 0; i < count; ++i)
            c[i] = static_cast<uint8_t>(c[i] + p[i]);
        break;
    case 3: // Average
        for (int i = 0; i < count; ++i) {
            // The sum of left and above is formed in int, so its ninth bit is not lost before
            // halving. With left 200, above 100 and a stored 120, the average is 150 and the
            // result 270, kept as 14.
            const int left = i >= bpp ? c[i - bpp] : 0;
            c[i] = static_cast<uint8_t>(c[i] + (left + p[i]) / 2);
        }
        break;
    case 4: // Paeth
        for (int i = 0; i < count; ++i) {
            const int left = i >= bpp ? c[i - bpp] : 0;
            const int upLeft = i >= bpp ? p[i - bpp] : 0;
            c[i] = static_cast<uint8_t>(c[i] + Paeth(left, p[i], upLeft));
        }
        break;
    default: // None, and filter types this format does not know
        break;
    }
}

void ReadPng(TBitmap& bitmap, TImageByteReader& stream) {
    if (stream.Take(kSignature.size()) != kSignature) RaiseInvalidPng();
    // Rows go directly into the bitmap, so after an exception it may be resized and partly filled.
    PngDecoder decoder(bitmap, stream);
    decoder.Run();
}

void WritePng(const TBitmap& image, std::string& out) {
    if (image.BitsPerPixel != 8 && image.BitsPerPixel != 24)
        throw EInvalidGraphic("invalid image format");
    const bool palette = image.BitsPerPixel == 8;
    // Made before the first byte is appended, so a failing zlib start leaves out untouched.
    PngEncoder encoder(out);
    out += kSignature;
    std::string header;
    Put32(header, static_cast<uint32_t>(image.Width));
    Put32(header, static_cast<uint32_t>(image.Height));
    header += static_cast<char>(8);
    header += static_cast<char>(palette ? 3 : 2);
    header += std::string(3, '\0'); // deflate, adaptive filters, no interlace
    platform::AppendPngChunk(out, "IHDR", header);
    if (palette) {
        // The chunk has 256 entries whatever the palette's size; missing ones are written as
        // black.
        std::string rgb(768, '\0');
        for (size_t i = 0; i < std::min<size_t>(image.Palette.size(), 256); ++i) {
            rgb[i * 3] = static_cast<char>(image.Palette[i].Red);
            rgb[i * 3 + 1] = static_cast<char>(image.Palette[i].Green);
            rgb[i * 3 + 2] = static_cast<char>(image.Palette[i].Blue);
        }
        platform::AppendPngChunk(out, "PLTE", rgb);
    }
    std::vector<uint8_t> row(image.RowBytes() + 1);
    for (int y = 0; y < image.Height; ++y) {
        row[0] = 0; // no filter
        const uint8_t* source = image.Row(y);
        std::copy_n(source, image.RowBytes(), row.begin() + 1);
        // Swapped in the copy, as the image itself is const.
        if (!palette)
            for (int x = 0; x < image.Width; ++x)
                std::swap(row[1 + x * 3], row[3 + x * 3]);
        encoder.Add(row);
    }
    encoder.Finish();
    platform::AppendPngChunk(out, "IEND", "");
}

void LoadPngFile(TBitmap& bitmap, const std::string& fileName) {
    const std::string bytes = ReadGameFile(fileName).Bytes;
    TImageByteReader stream(bytes);
    ReadPng(bitmap, stream);
}
