#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Bitmap.h"
#include "Geometry.h"

// --- byte angles: 256 steps a full turn (64 = 90 degrees) ---

// Fills the sine and cosine tables; start-up calls it once, later calls do nothing.
void BuildTrigTables();
double ByteSin(uint8_t angle);
double ByteCos(uint8_t angle);

// Loads an image file recognised by its first four bytes (PNG, XYZ, else Windows
// bitmap); the name's extension plays no part. An empty result is refused.
void LoadImageFile(TBitmap& bitmap, const std::string& fileName);

// --- clipping, one axis at a time; 64-bit so that no far-off position can wrap ---

// A negative Pos shortens Len and becomes 0; Len is then cut at Limit.
void ClipSpan(int64_t& pos, int64_t& len, int64_t limit);
void ClipFillRect(int64_t& x, int64_t& y, int64_t& width, int64_t& height, int64_t targetWidth,
                  int64_t targetHeight);
// As ClipSpan, moving the other side's position along.
inline void ClipSpanPair(int64_t& pos, int64_t& otherPos, int64_t& len, int64_t limit) {
    if (pos < 0) {
        len += pos;
        otherPos -= pos;
        pos = 0;
    }
    if (pos + len > limit) len = limit - pos;
}

// Source X and Y against the source's size, then destination X and Y against the
// destination's; nothing is to be drawn when Width or Height ends at 0 or less.
inline void ClipBlit(int64_t& srcX, int64_t& srcY, int64_t& dstX, int64_t& dstY, int64_t& width,
                     int64_t& height, int64_t srcWidth, int64_t srcHeight, int64_t dstWidth,
                     int64_t dstHeight) {
    ClipSpanPair(srcX, dstX, width, srcWidth);
    ClipSpanPair(srcY, dstY, height, srcHeight);
    ClipSpanPair(dstX, srcX, width, dstWidth);
    ClipSpanPair(dstY, srcY, height, dstHeight);
}

// For scaled blits, where the other side's length differs and shrinks in proportion.
void ClipSpanScaled(int64_t& pos, int64_t& otherPos, int64_t& len, int64_t& otherLen,
                    int64_t limit);
void ClipStretchBlit(int64_t& srcX, int64_t& srcY, int64_t& srcWidth, int64_t& srcHeight,
                     int64_t& dstX, int64_t& dstY, int64_t& dstWidth, int64_t& dstHeight,
                     int64_t sheetWidth, int64_t sheetHeight, int64_t boardWidth,
                     int64_t boardHeight);
void ClipStretchRows(int64_t& srcY, int64_t& srcHeight, int64_t& dstY, int64_t& dstHeight,
                     int64_t sheetHeight, int64_t boardHeight);

class TOrvaneSheet;

// A tone and a flash applied to a sheet's colour table.
class TOrvaneColorControl {
public:
    explicit TOrvaneColorControl(TOrvaneSheet* sheet);

    void Reset(bool update);
    // Each setter does nothing at all when the values are the ones stored; else it
    // stores them and, when Update, rebuilds the sheet's colours.
    void SetTone(int red, int green, int blue, int gray, bool update);
    void SetFlash(int flashRed, int flashGreen, int flashBlue, int flashLevel, bool update);
    void SetAll(int red, int green, int blue, int gray, int flashRed, int flashGreen, int flashBlue,
                int flashLevel, bool update);

    TOrvaneSheet* Sheet;
    // Tone percentages: 100 neutral, 0..200.
    int Red = 100;
    int Green = 100;
    int Blue = 100;
    // Saturation percentage: below 100 toward grey, above 100 more saturated.
    int Gray = 100;
    // Flash colour on the 5-bit scale (0..31 each) and its weight 0..32.
    int FlashRed = 0;
    int FlashGreen = 0;
    int FlashBlue = 0;
    int FlashLevel = 0;
};

// An 8-bit indexed image with its palette and the RGB565 colour table derived
// from it, through which every colour effect works.
class TOrvaneSheet {
public:
    TOrvaneSheet();
    TOrvaneSheet(const TOrvaneSheet&) = delete;
    TOrvaneSheet& operator=(const TOrvaneSheet&) = delete;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    TRect BoundsRect() const { return {0, 0, width_, height_}; }
    // Row Y's indices; Y is not checked.
    uint8_t* RowPointer(int y) { return pixels_.data() + static_cast<ptrdiff_t>(y) * width_; }
    const uint8_t* RowPointer(int y) const {
        return pixels_.data() + static_cast<ptrdiff_t>(y) * width_;
    }

    // Keeps the pixels when the size is unchanged, else makes zeroed ones.
    void SetSize(int width, int height);
    // Zeroes pixels, palette and colour table, without a rebuild.
    void Clear();
    void FreePixels();
    // No rebuild: the colour table stays as it was until the next one.
    void SetPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue);
    void RebuildColors();
    // Rotates the hue of entries 1..255 by Degrees (0..359), then rebuilds.
    void HueShift(int degrees);

    void LoadFromBitmap(const TBitmap& bitmap, TPoint origin);
    // Every loader clears first; when loading fails the sheet stays cleared and
    // the failure is raised only when RaiseErrors.
    void LoadFromFileAt(const std::string& fileName, TPoint origin, bool raiseErrors);
    void LoadFromFile(const std::string& fileName, bool raiseErrors);
    // A built-in XYZ picture, given as its bytes.
    void LoadFromXyzResource(std::string_view data, bool raiseErrors);

    void MirrorHorizontal();
    // False when either rectangle is not inside the sheet or their sizes differ.
    bool SameContent(const TRect& a, const TRect& b) const;
    // Over the part of Rect inside the sheet: no pixel, or every pixel, is index 0.
    bool IsRectEmpty(const TRect& rect) const;
    bool IsRectFull(const TRect& rect) const;
    void FillRect(const TRect& rect, uint8_t index);
    // Indices as they are; a transparent source leaves the pixels under its index 0.
    void CopyFrom(int x, int y, const TOrvaneSheet& source, const TRect& srcRect);

    std::array<TPaletteEntry, 256> Palette{};
    std::array<uint16_t, 256> Colors{};
    // Colors[i] in the low half and, above it, all ones unless i is 0 (the index
    // that keyed and blended blits leave out): both found with one load. Kept
    // with Colors by their one writer, RebuildColors (and Clear).
    const uint32_t* KeyedColors() const { return keyedColors_.data(); }
    // Index 0 is not drawn.
    bool Transparent = false;
    // 0..255; below 255 the sheet is blended and index 0 never drawn.
    int Opacity = 255;
    // Loading resizes the sheet to the image.
    bool AutoSize = false;
    TOrvaneColorControl Tone1{this};
    TOrvaneColorControl Tone2{this};
    // Percentage: 0 black, 100 unchanged, up to 200 toward white.
    int Brightness = 100;

private:
    bool Inside(const TRect& rect) const;
    template <class Test> bool EveryPixel(const TRect& rect, Test test) const;
    void RebuildKeyedColors();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::array<uint32_t, 256> keyedColors_;
};

// A 16-bit RGB565 drawing surface (red bits 11..15, green 5..10, blue 0..4).
// The game screen is one 320 by 240 board; scenes keep more as off-screen copies.
class TOrvaneBoard {
public:
    TOrvaneBoard() = default;

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    // Resizes (or only clears, when the size is unchanged).
    void SetSize(int width, int height);
    void Clear();

    // Bytes from one row to the next; 0 below two rows.
    int Pitch() const { return height_ < 2 ? 0 : width_ * 2; }
    uint16_t* FirstRowPointer() { return pixels_.data(); }
    const uint16_t* FirstRowPointer() const { return pixels_.data(); }
    uint16_t* RowPointer(int y) { return pixels_.data() + static_cast<ptrdiff_t>(y) * width_; }
    const uint16_t* RowPointer(int y) const {
        return pixels_.data() + static_cast<ptrdiff_t>(y) * width_;
    }

    // Shows the whole board, scaled by nearest pixel, in Dest of the screen.
    void StretchTo(const TRect& dest) const;

    // Rgb is 0xRRGGBB; the colour is darkened or lightened by Brightness first.
    void FillRect(const TRect& rect, uint32_t rgb);
    // Board to board, pixels unchanged; Source may be this board.
    void CopyFrom(int x, int y, const TOrvaneBoard& source, const TRect& srcRect);

    // The sheet blits. Each hands the board's Brightness to the sheet first
    // (rebuilding its colours when they differ) and clips to sheet and board.
    void Draw(int x, int y, TOrvaneSheet& sheet, const TRect& srcRect);
    // Nearest-pixel scaling of SrcRect onto Dest.
    void StretchDraw(const TRect& dest, TOrvaneSheet& sheet, const TRect& srcRect);
    // Scaled by Zoom around (X, Y); CX and CY are the source's half-width and height.
    void DrawZoomed(int x, int y, TOrvaneSheet& sheet, const TRect& srcRect, int cx, int cy,
                    double zoom);
    // Turned clockwise by Angle and scaled by Zoom around source point
    // (SrcRect.Left + CX, SrcRect.Top + CY), which lands on (X, Y).
    void DrawRotated(int x, int y, TOrvaneSheet& sheet, const TRect& srcRect, int cx, int cy,
                     uint8_t angle, double zoom);
    // As DrawZoomed, each row shifted sideways by a sine of Amplitude pixels
    // (before zooming) whose phase advances a full turn every Period rows.
    void DrawWaved(int x, int y, TOrvaneSheet& sheet, const TRect& srcRect, int cx, int cy,
                   int amplitude, int period, uint8_t phase, double zoom);

    // Percentage: 0 black, 100 unchanged, up to 200 toward white.
    int Brightness = 100;

private:
    void HandOverBrightness(TOrvaneSheet& sheet) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint16_t> pixels_;
    // Source columns and rows of the scaled blits, and the source positions that
    // turned rows start at (U, V by turns), kept to spare an allocation a call.
    std::vector<int> columnMap_;
    std::vector<int> rowMap_;
    std::vector<uint32_t> rowStarts_;
};
