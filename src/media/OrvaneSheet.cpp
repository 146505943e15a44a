/*
 * Draws pictures of palette indices onto a 16-bit board of 5 red, 6 green and 5 blue bits. A sheet
 * holds indices, a palette and two colour tables derived from it, and changes to palette, tone,
 * flash or brightness show once RebuildColors has run. A draw call clips the rectangles, hands the
 * board's brightness to the sheet, picks a pixel loop from the sheet's opacity and transparency,
 * and lets the blit kernels write the rows. Stretched and waved drawing share one column map
 * buffer on the board. BuildTrigTables must run before anything is rotated or waved.
 */
#include "OrvaneSheet.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "BlitKernels.h"
#include "Exception.h"
#include "Int32.h"
#include "OrvanePng.h"
#include "OrvaneXyz.h"
#include "Platform.h"
#include "RuntimeData.h"

// ---------------------------------------------------------------- byte angles

namespace {

double g_sin[256];
double g_cos[256];
bool g_trigBuilt = false;

} // namespace

void BuildTrigTables() {
    if (g_trigBuilt) return;
    for (int i = 0; i < 256; ++i) {
        // A full turn is 256 steps, so step 64 is a quarter turn with sine 1. The angle is worked
        // out in long double and rounded once, on storing.
        const long double angle = i * std::numbers::pi_v<long double> / 128;
        g_sin[i] = static_cast<double>(std::sin(angle));
        g_cos[i] = static_cast<double>(std::cos(angle));
    }
    g_trigBuilt = true;
}

// The argument's type wraps at 256, so no angle can index outside the table. Before
// BuildTrigTables has run, sine and cosine are both 0 for every angle.
double ByteSin(uint8_t angle) {
    return g_sin[angle];
}
double ByteCos(uint8_t angle) {
    return g_cos[angle];
}

// ---------------------------------------------------------------- loading images

void LoadImageFile(TBitmap& bitmap, const std::string& fileName) {
    const std::string bytes = ReadGameFile(fileName).Bytes;
    if (bytes.size() < 4) RaiseReadError();
    // The content decides the format, not the file name's extension. Whatever carries neither of
    // the two marks is handed to the BMP reader.
    const std::string_view magic = std::string_view(bytes).substr(0, 4);
    if (magic == "\x89PNG") {
        TImageByteReader stream(bytes);
        ReadPng(bitmap, stream);
    } else if (magic == "XYZ1") {
        ReadXyz(bitmap, bytes);
    } else {
        ReadBmp(bitmap, bytes);
    }
    if (bitmap.Empty()) throw EInvalidGraphic("bitmap is empty");
}

// ---------------------------------------------------------------- clipping

void ClipSpan(int64_t& pos, int64_t& len, int64_t limit) {
    // The part before 0 is cut off the length: position -3 and length 10 become 0 and 7, and a
    // limit of 5 then leaves 5. A span wholly outside ends with a length of zero or less, which
    // callers must test before using it.
    if (pos < 0) {
        len += pos;
        pos = 0;
    }
    if (pos + len > limit) len = limit - pos;
}

void ClipFillRect(int64_t& x, int64_t& y, int64_t& width, int64_t& height, int64_t targetWidth,
                  int64_t targetHeight) {
    ClipSpan(x, width, targetWidth);
    ClipSpan(y, height, targetHeight);
}

// Clips one span to [0, limit) and cuts its partner on the other surface in proportion. With pos
// -10, len 40, otherPos 100, otherLen 80 and limit 20, the near cut gives 0, 30, 120, 60 and the
// far cut then reduces the lengths to 20 and 40.
void ClipSpanScaled(int64_t& pos, int64_t& otherPos, int64_t& len, int64_t& otherLen,
                    int64_t limit) {
    if (pos < 0) {
        const int64_t oldLen = len;
        len += pos;
        // When nothing is left the partner stays as it was and len is zero or less, which tells
        // the caller. The test also keeps the division by len below from meeting zero.
        if (len > 0) {
            otherLen = otherLen * len / oldLen;
            otherPos -= pos * otherLen / len;
            pos = 0;
        }
    }
    if (pos + len > limit) {
        const int64_t oldLen = len;
        len = limit - pos;
        // An empty span stays empty (and must not be divided by).
        if (oldLen <= 0) return;
        otherLen = otherLen * len / oldLen;
        // A partner one pixel long, cut from 3 to 2, would round down to nothing. It keeps one
        // pixel, so the picture does not vanish while part of it is in view.
        if (otherLen == 0) otherLen = 1;
    }
}

void ClipStretchBlit(int64_t& srcX, int64_t& srcY, int64_t& srcWidth, int64_t& srcHeight,
                     int64_t& dstX, int64_t& dstY, int64_t& dstWidth, int64_t& dstHeight,
                     int64_t sheetWidth, int64_t sheetHeight, int64_t boardWidth,
                     int64_t boardHeight) {
    // Source first, then target. Each step also shortens the other side, so the later steps work
    // on spans that are already cut.
    ClipSpanScaled(srcX, dstX, srcWidth, dstWidth, sheetWidth);
    ClipSpanScaled(srcY, dstY, srcHeight, dstHeight, sheetHeight);
    ClipSpanScaled(dstX, srcX, dstWidth, srcWidth, boardWidth);
    ClipSpanScaled(dstY, srcY, dstHeight, srcHeight, boardHeight);
}

void ClipStretchRows(int64_t& srcY, int64_t& srcHeight, int64_t& dstY, int64_t& dstHeight,
                     int64_t sheetHeight, int64_t boardHeight) {
    // The vertical half of ClipStretchBlit alone, for waved drawing, where the visible columns
    // differ from row to row.
    ClipSpanScaled(srcY, dstY, srcHeight, dstHeight, sheetHeight);
    ClipSpanScaled(dstY, srcY, dstHeight, srcHeight, boardHeight);
}

// ---------------------------------------------------------------- colour controls

TOrvaneColorControl::TOrvaneColorControl(TOrvaneSheet* sheet) : Sheet(sheet) {
    // No update here, so making a control does not call into the sheet it belongs to.
    Reset(false);
}

void TOrvaneColorControl::Reset(bool update) {
    // Tones are percentages with 100 as neutral; a flash level of 0 switches the flash off.
    SetAll(100, 100, 100, 100, 0, 0, 0, 0, update);
}

void TOrvaneColorControl::SetTone(int red, int green, int blue, int gray, bool update) {
    // The flash is passed through as it stands, so tone and flash can be changed independently.
    SetAll(red, green, blue, gray, FlashRed, FlashGreen, FlashBlue, FlashLevel, update);
}

void TOrvaneColorControl::SetFlash(int flashRed, int flashGreen, int flashBlue, int flashLevel,
                                   bool update) {
    SetAll(Red, Green, Blue, Gray, flashRed, flashGreen, flashBlue, flashLevel, update);
}

void TOrvaneColorControl::SetAll(int red, int green, int blue, int gray, int flashRed,
                                 int flashGreen, int flashBlue, int flashLevel, bool update) {
    // Rebuilding means recomputing 256 colours, so a call that changes nothing ends here. Values
    // stored with update false and then repeated with update true also count as unchanged;
    // RebuildColors has to be called directly after such a batch.
    if (red == Red && green == Green && blue == Blue && gray == Gray && flashRed == FlashRed &&
        flashGreen == FlashGreen && flashBlue == FlashBlue && flashLevel == FlashLevel)
        return;
    Red = red;
    Green = green;
    Blue = blue;
    Gray = gray;
    FlashRed = flashRed;
    FlashGreen = flashGreen;
    FlashBlue = flashBlue;
    FlashLevel = flashLevel;
    if (update && Sheet) Sheet->RebuildColors();
}

// ---------------------------------------------------------------- sheets

TOrvaneSheet::TOrvaneSheet() {
    RebuildKeyedColors();
}

void TOrvaneSheet::SetSize(int width, int height) {
    // An unchanged size keeps the pixels; a changed one starts with all pixels 0 and negative
    // sizes count as 0.
    if (width == width_ && height == height_) return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Allocate first, so a failure leaves the sheet as it was.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
    pixels_.swap(pixels);
    width_ = width;
    height_ = height;
}

void TOrvaneSheet::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    Palette.fill({});
    // Set to black directly instead of through RebuildColors, so tone, flash and brightness do not
    // tint a cleared sheet. Those settings and the size are kept.
    Colors.fill(0);
    RebuildKeyedColors();
}

// Puts a mask in the high half of each entry: colour 0x1234 becomes 0xFFFF1234, while index 0
// keeps a clear high half. A loop can so tell the transparent index from a black pixel by the
// table value alone. It must follow every change of Colors.
void TOrvaneSheet::RebuildKeyedColors() {
    for (size_t i = 0; i < Colors.size(); ++i)
        keyedColors_[i] = Colors[i] | (i == 0 ? 0u : 0xFFFF0000u);
}

// Palette, colours and tones survive. With width and height 0, later clipping finds nothing to
// draw.
void TOrvaneSheet::FreePixels() {
    pixels_ = {};
    width_ = 0;
    height_ = 0;
}

void TOrvaneSheet::SetPaletteEntry(int index, uint8_t red, uint8_t green, uint8_t blue) {
    // Indices outside the palette are ignored. The drawn colour does not change until
    // RebuildColors runs.
    if (index < 0 || index > 255) return;
    Palette[index].Red = red;
    Palette[index].Green = green;
    Palette[index].Blue = blue;
}

namespace {

int EffectiveTone(int a, int b) {
    // Two tones add their distances from the neutral 100: 150 and 130 make 180, while 40 and 30
    // would make -30 and are held at 0.
    return std::clamp(a + b - 100, 0, 200);
}

} // namespace

// Derives every colour from the untouched palette, so repeated changes do not pile up rounding
// losses. Channels are first cut to 5, 6 and 5 bits, then pass through saturation, tone, the two
// flashes and brightness in that order; another order would give other colours.
void TOrvaneSheet::RebuildColors() {
    const int tR = EffectiveTone(Tone1.Red, Tone2.Red);
    const int tG = EffectiveTone(Tone1.Green, Tone2.Green);
    const int tB = EffectiveTone(Tone1.Blue, Tone2.Blue);
    const int tS = EffectiveTone(Tone1.Gray, Tone2.Gray);
    // Below 100 a channel is scaled toward 0, above it toward max. With max 31, a value of 10
    // becomes 5 at tone 50 and 10 + 21 * 50 / 100 = 20 at tone 150.
    const auto tone = [](int c, int t, int max) {
        if (t > 100) return c + (max - c) * (t - 100) / 100;
        if (t < 100) return c * t / 100;
        return c;
    };
    const int b = Brightness;
    for (int i = 0; i < 256; ++i) {
        int r = Palette[i].Red >> 3, g = Palette[i].Green >> 2, bl = Palette[i].Blue >> 3;
        // Saturation: toward a luminance on the 5-bit scale (green counts double).
        if (tS != 100) {
            // Green has six bits, so its weight of 3 here is really 6 of 10. White, 31, 63, 31,
            // gives 313 / 10 = 31, the top of the 5-bit scale.
            const int y = (3 * r + 3 * g + bl) / 10;
            if (tS < 100) {
                r = (y * (100 - tS) + r * tS) / 100;
                g = (2 * y * (100 - tS) + g * tS) / 100;
                bl = (y * (100 - tS) + bl * tS) / 100;
            } else {
                // Above 100 the colour is blended toward one three times as far from the gray: at
                // 200, a red of 20 with luminance 15 becomes 3 * 20 - 2 * 15 = 30. This can
                // overshoot either end, hence the clamps.
                const int w = 200 - tS, a = tS - 100;
                const int nr = std::clamp((w * r + a * (3 * r - 2 * y)) / 100, 0, 31);
                const int ng = std::clamp((w * g + a * (3 * g - 4 * y)) / 100, 0, 63);
                const int nb = std::clamp((w * bl + a * (3 * bl - 2 * y)) / 100, 0, 31);
                r = nr;
                g = ng;
                bl = nb;
            }
        }
        r = tone(r, tR, 31);
        g = tone(g, tG, 63);
        bl = tone(bl, tB, 31);
        // Tone2's flash goes over the result of Tone1's. The level is a weight out of 32: at 16, a
        // flash red of 31 over 10 gives (496 + 160) / 32 = 20, and at 32 the flash replaces the
        // colour. FlashGreen is on the 5-bit scale too, so it is doubled.
        for (const TOrvaneColorControl* control : {&Tone1, &Tone2}) {
            const int k = control->FlashLevel;
            if (k <= 0) continue;
            r = (control->FlashRed * k + (32 - k) * r) / 32;
            g = (2 * control->FlashGreen * k + (32 - k) * g) / 32;
            bl = (control->FlashBlue * k + (32 - k) * bl) / 32;
        }
        // Applied last, so that a darkened board darkens flashes as well. 0 gives black and 200
        // gives white.
        if (b < 100) {
            r = r * b / 100;
            g = g * b / 100;
            bl = bl * b / 100;
        } else if (b > 100) {
            r += (b - 100) * (31 - r) / 100;
            g += (b - 100) * (63 - g) / 100;
            bl += (b - 100) * (31 - bl) / 100;
        }
        // Packs by multiplication and does not clamp. Flash colours must stay within 0 to 31,
        // flash levels within 0 to 32 and brightness within 0 to 200, or one channel would spill
        // into its neighbour.
        Colors[i] = static_cast<uint16_t>(r * 2048 + g * 32 + bl);
    }
    RebuildKeyedColors();
}

namespace {

// Hue is in degrees; saturation and value run from 0 to 255.
struct THsvColor {
    double Hue = 0;
    double Saturation = 0;
    double Value = 0;
};

// Ties go to the even number under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

THsvColor RgbToHsv(int r, int g, int b) {
    const int max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
    THsvColor hsv;
    hsv.Value = max;
    // An integer division, so saturation is a whole number. As max is at most 255, any difference
    // between channels gives at least 1, and the test below therefore also keeps delta from being
    // 0 as a divisor. For 200, 100, 50 the saturation is 38250 / 200 = 191 and the hue 50 / 150 *
    // 60 = 20.
    hsv.Saturation = max == 0 ? 0 : delta * 255 / max;
    if (hsv.Saturation != 0) {
        if (r == max)
            hsv.Hue = (static_cast<double>(g - b) / delta) * 60;
        else if (g == max)
            hsv.Hue = (static_cast<double>(b - r) / delta + 2) * 60;
        else
            hsv.Hue = (static_cast<double>(r - g) / delta + 4) * 60;
        if (hsv.Hue < 0) hsv.Hue += 360;
    }
    return hsv;
}

TPaletteEntry HsvToRgb(const THsvColor& hsv) {
    const double v = hsv.Value;
    double r = v, g = v, b = v;
    if (hsv.Saturation > 0) {
        // c is the spread between the largest and smallest channel and m the smallest. Hue 20,
        // saturation 191 and value 200 give c 149.8, m 50.2 and x 50, which round back to 200,
        // 100, 50.
        const double c = v * hsv.Saturation / 255, m = v - c;
        const double sector = hsv.Hue / 60;
        const double x = RoundHalfEven((sector - std::trunc(sector)) * c);
        switch (static_cast<int>(std::trunc(sector))) {
        case 0:
            r = v, g = m + x, b = m;
            break;
        case 1:
            r = v - x, g = v, b = m;
            break;
        case 2:
            r = m, g = v, b = m + x;
            break;
        case 3:
            r = m, g = v - x, b = v;
            break;
        case 4:
            r = m + x, g = m, b = v;
            break;
        case 5:
            r = v, g = m, b = v - x;
            break;
        default:
            break;
        }
    }
    const auto byte = [](double channel) { return static_cast<uint8_t>(RoundHalfEven(channel)); };
    return {byte(r), byte(g), byte(b), 0};
}

} // namespace

void TOrvaneSheet::HueShift(int degrees) {
    if (degrees != 0) {
        // Index 0, the transparent one, keeps its entry. The palette itself is rewritten, so
        // successive shifts add up, unlike tones, which leave it alone.
        for (int i = 1; i < 256; ++i) {
            TPaletteEntry& entry = Palette[i];
            THsvColor hsv = RgbToHsv(entry.Red, entry.Green, entry.Blue);
            hsv.Hue = RoundHalfEven(degrees + hsv.Hue) % 360;
            const TPaletteEntry shifted = HsvToRgb(hsv);
            // Copied channel by channel to leave the entry's fourth field as it was.
            entry.Red = shifted.Red;
            entry.Green = shifted.Green;
            entry.Blue = shifted.Blue;
        }
    }
    RebuildColors();
}

void TOrvaneSheet::LoadFromBitmap(const TBitmap& bitmap, TPoint origin) {
    if (bitmap.BitsPerPixel != 8) throw EInvalidGraphic("invalid image format");
    if (AutoSize) SetSize(bitmap.Width, bitmap.Height);
    // The origin is the image point that lands on the sheet's top left corner. For an image 100
    // wide, origin 30 and a sheet 50 wide, columns 30 to 79 are taken. The sums are 64-bit so that
    // extreme origins cannot overflow.
    const int64_t w = std::min<int64_t>(int64_t{bitmap.Width} - origin.X, width_);
    const int64_t h = std::min<int64_t>(int64_t{bitmap.Height} - origin.Y, height_);
    // A negative origin would start outside the image: those pixels stay 0.
    const int64_t firstX = std::max<int64_t>(0, -int64_t{origin.X});
    const int64_t firstY = std::max<int64_t>(0, -int64_t{origin.Y});
    // An origin beyond the image makes w zero or negative, and the copy must not be given a
    // reversed range.
    if (w > firstX)
        for (int64_t y = firstY; y < h; ++y) {
            const uint8_t* source = bitmap.Row(static_cast<int>(origin.Y + y));
            std::copy(source + origin.X + firstX, source + origin.X + w,
                      RowPointer(static_cast<int>(y)) + firstX);
        }
    // A palette shorter than 256 replaces just the first entries; the rest stay as they are in the
    // sheet.
    const size_t count = std::min<size_t>(bitmap.Palette.size(), Palette.size());
    std::copy_n(bitmap.Palette.begin(), count, Palette.begin());
    RebuildColors();
}

void TOrvaneSheet::LoadFromFileAt(const std::string& fileName, TPoint origin, bool raiseErrors) {
    // Cleared before loading, so a failed load leaves a blank sheet and not the previous picture.
    // An empty name is a plain request to clear and raises nothing, even with raiseErrors set.
    Clear();
    if (fileName.empty()) return;
    try {
        TBitmap bitmap;
        LoadImageFile(bitmap, fileName);
        LoadFromBitmap(bitmap, origin);
    } catch (const std::exception&) {
        if (raiseErrors) throw;
    }
}

void TOrvaneSheet::LoadFromFile(const std::string& fileName, bool raiseErrors) {
    LoadFromFileAt(fileName, {0, 0}, raiseErrors);
}

// Follows the same rules as loading from a file: clear first, and without raiseErrors a failure
// shows just as a blank sheet.
void TOrvaneSheet::LoadFromXyzResource(std::string_view data, bool raiseErrors) {
    Clear();
    try {
        TBitmap bitmap;
        ReadXyz(bitmap, data);
        LoadFromBitmap(bitmap, {0, 0});
    } catch (const std::exception&) {
        if (raiseErrors) throw;
    }
}

// Mirrors the sheet as a whole, so column x moves to width - 1 - x and pictures lying side by side
// change places too.
void TOrvaneSheet::MirrorHorizontal() {
    for (int y = 0; y < height_; ++y)
        std::reverse(RowPointer(y), RowPointer(y) + width_);
}

bool TOrvaneSheet::Inside(const TRect& rect) const {
    return rect.Left >= 0 && rect.Top >= 0 && rect.Right <= width_ && rect.Bottom <= height_;
}

bool TOrvaneSheet::SameContent(const TRect& a, const TRect& b) const {
    const int64_t w = int64_t{a.Right} - a.Left, h = int64_t{a.Bottom} - a.Top;
    if (w != int64_t{b.Right} - b.Left || h != int64_t{b.Bottom} - b.Top) return false;
    if (h <= 0) return true;
    // Rows outside the sheet do not exist, so they cannot be equal.
    if (w > 0 && (!Inside(a) || !Inside(b))) return false;
    for (int y = 0; y < h; ++y)
        if (!std::equal(RowPointer(a.Top + y) + a.Left, RowPointer(a.Top + y) + a.Left + w,
                        RowPointer(b.Top + y) + b.Left))
            return false;
    return true;
}

template <class Test> bool TOrvaneSheet::EveryPixel(const TRect& rect, Test test) const {
    int64_t x = rect.Left, y = rect.Top;
    int64_t w = int64_t{rect.Right} - rect.Left, h = int64_t{rect.Bottom} - rect.Top;
    // Pixels beyond the sheet are not tested. A rectangle with nothing on the sheet passes any
    // test, so IsRectEmpty and IsRectFull are both true for it.
    ClipFillRect(x, y, w, h, width_, height_);
    if (w <= 0 || h <= 0) return true;
    for (int64_t row = y; row < y + h; ++row) {
        const uint8_t* p = RowPointer(static_cast<int>(row)) + x;
        if (!std::all_of(p, p + w, test)) return false;
    }
    return true;
}

bool TOrvaneSheet::IsRectEmpty(const TRect& rect) const {
    return EveryPixel(rect, [](uint8_t p) { return p == 0; });
}

bool TOrvaneSheet::IsRectFull(const TRect& rect) const {
    return EveryPixel(rect, [](uint8_t p) { return p != 0; });
}

void TOrvaneSheet::FillRect(const TRect& rect, uint8_t index) {
    int64_t x = rect.Left, y = rect.Top;
    int64_t w = int64_t{rect.Right} - rect.Left, h = int64_t{rect.Bottom} - rect.Top;
    ClipFillRect(x, y, w, h, width_, height_);
    if (w <= 0 || h <= 0) return;
    for (int64_t row = y; row < y + h; ++row)
        std::fill_n(RowPointer(static_cast<int>(row)) + x, w, index);
}

// Copies indices, not colours: the target shows them through its own palette. The source's
// Transparent flag decides whether its index 0 overwrites or leaves the target pixel.
void TOrvaneSheet::CopyFrom(int x, int y, const TOrvaneSheet& source, const TRect& srcRect) {
    int64_t sx = srcRect.Left, sy = srcRect.Top, dx = x, dy = y;
    int64_t w = int64_t{srcRect.Right} - srcRect.Left, h = int64_t{srcRect.Bottom} - srcRect.Top;
    ClipBlit(sx, sy, dx, dy, w, h, source.width_, source.height_, width_, height_);
    if (w <= 0 || h <= 0) return;
    for (int64_t row = 0; row < h; ++row) {
        const uint8_t* s = source.RowPointer(static_cast<int>(sy + row)) + sx;
        uint8_t* d = RowPointer(static_cast<int>(dy + row)) + dx;
        if (!source.Transparent) {
            std::memmove(d, s, static_cast<size_t>(w));
            continue;
        }
        for (int64_t i = 0; i < w; ++i)
            if (s[i] != 0) d[i] = s[i];
    }
}

// ---------------------------------------------------------------- pixel modes

namespace {

// Which of the kernels' loops a blit of this sheet takes: decided once a blit,
// never per pixel.
int ModeOf(const TOrvaneSheet& sheet) {
    // Opacity is asked first, so a translucent sheet takes the blending loop whether or not it is
    // also transparent.
    if (sheet.Opacity < 255) return static_cast<int>(BlitMode::Blend);
    if (sheet.Transparent) return static_cast<int>(BlitMode::Keyed);
    return static_cast<int>(BlitMode::Opaque);
}

// The sheet's two colour tables, as the mapped and rotated loops take them.
TSheetColors ColorsOf(const TOrvaneSheet& sheet) {
    return {sheet.Colors.data(), sheet.KeyedColors()};
}

// (Start + K) * Scale div Divisor for K = 0, 1, ..., stepping quotient and
// remainder instead of dividing for every K.
class TSteppedQuotient {
public:
    // The divisor must not be 0. Scale 7 over divisor 3 steps by 2 with remainder 1 and yields 0,
    // 2, 4, 7, the same as dividing 0, 7, 14, 21 by 3.
    TSteppedQuotient(uint64_t start, uint64_t scale, uint64_t divisor)
        : stepQuotient_(scale / divisor), stepRemainder_(scale % divisor), divisor_(divisor),
          quotient_(start * scale / divisor), remainder_(start * scale % divisor) {}

    uint64_t Value() const { return quotient_; }
    void Step() {
        quotient_ += stepQuotient_;
        remainder_ += stepRemainder_;
        // Both remainders are below the divisor before they are added, so one correction is always
        // enough.
        if (remainder_ >= divisor_) {
            remainder_ -= divisor_;
            ++quotient_;
        }
    }

private:
    uint64_t stepQuotient_, stepRemainder_, divisor_, quotient_, remainder_;
};

// Out[k] := Base + min(Cap, ((Start + k) * Scale) div Divisor) for k < Count.
void FillScaledMap(int* out, int64_t count, int64_t base, uint64_t start, uint64_t scale,
                   uint64_t divisor, uint64_t cap) {
    // Scale 4 over divisor 8 doubles each source pixel: 0, 0, 1, 1, 2, 2, 3, 3. The start is
    // unsigned, so callers must pass an offset that is not negative; base may be negative, and
    // TrimMap then removes what falls outside.
    TSteppedQuotient quotient(start, scale, divisor);
    for (int64_t k = 0; k < count; ++k, quotient.Step())
        out[k] = static_cast<int>(base + static_cast<int64_t>(std::min(cap, quotient.Value())));
}

// Drops the ends of a monotonic map that point outside [0, Limit): source
// rectangles may reach past the sheet, and those pixels do not exist.
void TrimMap(const int* map, int64_t& first, int64_t& count, int64_t limit) {
    // Looking at the ends is enough because the values never turn back. The map -1, 0, 1, 2 with
    // limit 2 ends with first 1 and count 2; the caller must move its target by first as well.
    while (count > 0 && (map[first] < 0 || map[first] >= limit))
        ++first, --count;
    while (count > 0 && (map[first + count - 1] < 0 || map[first + count - 1] >= limit))
        --count;
}

} // namespace

// ---------------------------------------------------------------- the board

void TOrvaneBoard::SetSize(int width, int height) {
    if (width != width_ || height != height_) {
        width = std::max(width, 0);
        height = std::max(height, 0);
        std::vector<uint16_t> pixels(static_cast<size_t>(width) * height, 0);
        pixels_.swap(pixels);
        width_ = width;
        height_ = height;
    }
    // Unlike a sheet, the board is blackened even when its size does not change.
    Clear();
}

void TOrvaneBoard::Clear() {
    if (!pixels_.empty()) std::memset(pixels_.data(), 0, pixels_.size() * sizeof(uint16_t));
}

void TOrvaneBoard::StretchTo(const TRect& dest) const {
    ASSERT_TRUE_OR_FAIL(width_ > 0 && height_ > 0);
    // The fourth argument is the row length in bytes, two per pixel, whereas the blit kernels take
    // theirs in pixels.
    platform::Get().Present(pixels_.data(), width_, height_, width_ * 2, dest);
}

void TOrvaneBoard::HandOverBrightness(TOrvaneSheet& sheet) const {
    // Brightness is baked into the sheet's colour tables, so they are rebuilt only when the
    // board's value differs from the one they were made with. This is why drawing needs a sheet it
    // may change.
    if (sheet.Brightness == Brightness) return;
    sheet.Brightness = Brightness;
    sheet.RebuildColors();
}

void TOrvaneBoard::FillRect(const TRect& rect, uint32_t rgb) {
    const int b = Brightness;
    const auto adjust = [b](int c) {
        if (b < 100) return c * b / 100;
        if (b > 100) return c + (255 - c) * (b - 100) / 100;
        return c;
    };
    // rgb is laid out as 0xRRGGBB. Brightness is applied at 8 bits before the cut to 5, 6 and 5:
    // 0xFF8000 at 50 gives 127, 64, 0, packed as 0x7A00.
    const int r = adjust(rgb >> 16 & 0xFF), g = adjust(rgb >> 8 & 0xFF), bl = adjust(rgb & 0xFF);
    const auto color = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (bl >> 3));
    int64_t x = rect.Left, y = rect.Top;
    int64_t w = int64_t{rect.Right} - rect.Left, h = int64_t{rect.Bottom} - rect.Top;
    ClipFillRect(x, y, w, h, width_, height_);
    if (w <= 0 || h <= 0) return;
    // One row filled, the others copied from it (the library's copy is the fast one).
    const uint16_t* first = RowPointer(static_cast<int>(y)) + x;
    std::fill_n(RowPointer(static_cast<int>(y)) + x, w, color);
    for (int64_t row = y + 1; row < y + h; ++row)
        std::memcpy(RowPointer(static_cast<int>(row)) + x, first,
                    static_cast<size_t>(w) * sizeof(uint16_t));
}

void TOrvaneBoard::CopyFrom(int x, int y, const TOrvaneBoard& source, const TRect& srcRect) {
    int64_t sx = srcRect.Left, sy = srcRect.Top, dx = x, dy = y;
    int64_t w = int64_t{srcRect.Right} - srcRect.Left, h = int64_t{srcRect.Bottom} - srcRect.Top;
    ClipBlit(sx, sy, dx, dy, w, h, source.width_, source.height_, width_, height_);
    if (w <= 0 || h <= 0) return;
    // Rows in the order that keeps an overlapping copy within one board intact.
    const bool upward = &source == this && dy > sy;
    // Moving rows down within one board starts at the last row, or a row would be overwritten
    // before it had been read. memmove covers the overlap inside a single row.
    for (int64_t k = 0; k < h; ++k) {
        const int64_t row = upward ? h - 1 - k : k;
        std::memmove(RowPointer(static_cast<int>(dy + row)) + dx,
                     source.RowPointer(static_cast<int>(sy + row)) + sx,
                     static_cast<size_t>(w) * sizeof(uint16_t));
    }
}

void TOrvaneBoard::Draw(int x, int y, TOrvaneSheet& sheet, const TRect& srcRect) {
    int64_t sx = srcRect.Left, sy = srcRect.Top, dx = x, dy = y;
    int64_t w = int64_t{srcRect.Right} - srcRect.Left, h = int64_t{srcRect.Bottom} - srcRect.Top;
    ClipBlit(sx, sy, dx, dy, w, h, sheet.GetWidth(), sheet.GetHeight(), width_, height_);
    if (w <= 0 || h <= 0) return;
    // After the clipping, so a picture off the board costs no rebuild, and before the kernel reads
    // the colours.
    HandOverBrightness(sheet);
    const uint16_t* colors = sheet.Colors.data();
    // Turns an opacity of 0 to 255 into a weight of 1 to 256.
    const int alpha = sheet.Opacity + 1;
    BlitKernels().DrawRect[ModeOf(sheet)](RowPointer(static_cast<int>(dy)) + dx, width_,
                                          sheet.RowPointer(static_cast<int>(sy)) + sx,
                                          sheet.GetWidth(), w, h, colors, alpha);
}

void TOrvaneBoard::StretchDraw(const TRect& dest, TOrvaneSheet& sheet, const TRect& srcRect) {
    const int64_t sw = int64_t{srcRect.Right} - srcRect.Left;
    const int64_t sh = int64_t{srcRect.Bottom} - srcRect.Top;
    const int64_t dw = int64_t{dest.Right} - dest.Left, dh = int64_t{dest.Bottom} - dest.Top;
    // Equal sizes need no maps and go through the plain rectangle loop.
    if (dw == sw && dh == sh) {
        Draw(dest.Left, dest.Top, sheet, srcRect);
        return;
    }
    // The maps below divide by the sizes as given.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // Clipping works on copies. The maps need the rectangles as given, or the picture's scale
    // would shift slightly as it slides over an edge.
    int64_t csx = srcRect.Left, csy = srcRect.Top, csw = sw, csh = sh;
    int64_t cdx = dest.Left, cdy = dest.Top, cdw = dw, cdh = dh;
    ClipStretchBlit(csx, csy, csw, csh, cdx, cdy, cdw, cdh, sheet.GetWidth(), sheet.GetHeight(),
                    width_, height_);
    if (csw <= 0 || csh <= 0 || cdw <= 0 || cdh <= 0) return;
    HandOverBrightness(sheet);

    // Drawn column dx takes source column Left + (dx - Dest.Left) * SW div DW, with
    // the sizes as given; rows likewise.
    columnMap_.resize(static_cast<size_t>(cdw));
    // The offset is how far clipping moved the left edge, so the scale counts on from there. A
    // source 100 wide drawn 50 wide from column -10 starts at 10 * 100 / 50 = 20 columns into the
    // source.
    FillScaledMap(columnMap_.data(), cdw, srcRect.Left, cdx - dest.Left, sw, dw, UINT64_MAX);
    rowMap_.resize(static_cast<size_t>(cdh));
    FillScaledMap(rowMap_.data(), cdh, srcRect.Top, cdy - dest.Top, sh, dh, UINT64_MAX);
    int64_t firstColumn = 0, firstRow = 0;
    // A source rectangle reaching past the sheet can still leave map entries outside it after the
    // rounded clipping. They must go before RowPointer and the kernel use them.
    TrimMap(columnMap_.data(), firstColumn, cdw, sheet.GetWidth());
    TrimMap(rowMap_.data(), firstRow, cdh, sheet.GetHeight());

    const TSheetColors colors = ColorsOf(sheet);
    const int alpha = sheet.Opacity + 1;
    const TBlitKernels::Mapped drawMapped = BlitKernels().DrawMapped[ModeOf(sheet)];
    for (int64_t j = firstRow; j < firstRow + cdh; ++j)
        drawMapped(RowPointer(static_cast<int>(cdy + j)) + cdx + firstColumn,
                   sheet.RowPointer(rowMap_[j]), columnMap_.data() + firstColumn, cdw, colors,
                   alpha);
}

// Source point (cx, cy) is placed on (x, y). Other than at zoom 1, the target extends cx * zoom to
// both sides, so cx and cy should be half the source size to keep its proportions: x 100, cx 16
// and zoom 2 cover columns 68 to 131 for a source 32 wide.
void TOrvaneBoard::DrawZoomed(int x, int y, TOrvaneSheet& sheet, const TRect& srcRect, int cx,
                              int cy, double zoom) {
    if (zoom == 1.0) {
        Draw(static_cast<int>(int64_t{x} - cx), static_cast<int>(int64_t{y} - cy), sheet, srcRect);
        return;
    }
    const TRect dest{Round32(x - cx * zoom), Round32(y - cy * zoom), Round32(x + cx * zoom),
                     Round32(y + cy * zoom)};
    StretchDraw(dest, sheet, srcRect);
}

// Turns the source rectangle about (cx, cy), which lands on (x, y); 256 angle steps make a full
// turn, clockwise on the screen. The four turned corners give a bounding box on the board, and
// each pixel in it is traced back to a source position.
void TOrvaneBoard::DrawRotated(int x, int y, TOrvaneSheet& sheet, const TRect& srcRect, int cx,
                               int cy, uint8_t angle, double zoom) {
    // Written this way round so that a zoom that is not a number is turned away too, along with
    // zero and negative ones.
    if (!(zoom > 0)) return;
    HandOverBrightness(sheet);
    const double s = ByteSin(angle), c = ByteCos(angle);
    const double w = static_cast<double>(srcRect.Right) - srcRect.Left,
                 h = static_cast<double>(srcRect.Bottom) - srcRect.Top;
    const int32_t x0 = Trunc32(x - zoom * (cx * c - cy * s));
    const int32_t y0 = Trunc32(y - zoom * (cx * s + cy * c));
    const int32_t x1 = Trunc32(w * c * zoom + x0), y1 = Trunc32(w * s * zoom + y0);
    const int32_t x2 = Trunc32(x0 - h * s * zoom), y2 = Trunc32(h * c * zoom + y0);
    const int32_t x3 = Trunc32(w * c * zoom + x2), y3 = Trunc32(w * s * zoom + y2);
    // Cut to the board here, so the row loop needs no further target clipping. Right and bottom
    // are exclusive.
    const int left = std::max(std::min({x0, x1, x2, x3}), 0);
    const int top = std::max(std::min({y0, y1, y2, y3}), 0);
    const int right = std::min(std::max({x0, x1, x2, x3}), width_);
    const int bottom = std::min(std::max({y0, y1, y2, y3}), height_);
    if (left >= right || top >= bottom) return;

    // Source movement per board column in 16.16 fixed point: zoom 2 at angle 0 steps 32768, half a
    // pixel. Negative steps are held as unsigned values, whose additions wrap in a defined way and
    // so still move backward.
    const auto dU = static_cast<uint32_t>(Trunc32(65536 * c / zoom));
    const auto dV = static_cast<uint32_t>(Trunc32(-s * 65536 / zoom));
    // Only pixels of the source rectangle that lie on the sheet are drawn. Source
    // positions are 0..65535, so bounds beyond that are cut to 65536.
    const auto bound = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 65536)); };
    TRotatedRow span{.Dest = nullptr,
                     .Count = right - left,
                     .U = 0,
                     .V = 0,
                     .StepU = dU,
                     .StepV = dV,
                     .MinX = bound(srcRect.Left),
                     .MaxX = bound(std::min(srcRect.Right, sheet.GetWidth())),
                     .MinY = bound(srcRect.Top),
                     .MaxY = bound(std::min(srcRect.Bottom, sheet.GetHeight())),
                     .Pixels = sheet.RowPointer(0),
                     .SheetWidth = sheet.GetWidth()};
    const TBlitKernels::Rotated drawRow = BlitKernels().DrawRotated[ModeOf(sheet)];
    const TSheetColors colors = ColorsOf(sheet);
    const int alpha = sheet.Opacity + 1;
    // Every row's start before any row is drawn, so that the divisions of
    // several rows run at once instead of one row's holding up its drawing.
    const double fromX = static_cast<double>(left) - x;
    const int rows = bottom - top;
    rowStarts_.resize(2 * static_cast<size_t>(rows));
    uint32_t* starts = rowStarts_.data();
    for (int i = 0; i < rows; ++i) {
        const double fromY = static_cast<double>(top + i) - y;
        // The inverse rotation of the row's first pixel, stored as U and V side by side. Each row
        // is computed afresh from its position, so errors do not build up down the picture.
        starts[2 * i] = static_cast<uint32_t>(
            Trunc32(((fromX * c + fromY * s) / zoom + srcRect.Left + cx) * 65536));
        starts[2 * i + 1] = static_cast<uint32_t>(
            Trunc32(((-s * fromX + fromY * c) / zoom + srcRect.Top + cy) * 65536));
    }
    for (int i = 0; i < rows; ++i) {
        span.Dest = RowPointer(top + i) + left;
        span.U = starts[2 * i];
        span.V = starts[2 * i + 1];
        drawRow(span, colors, alpha);
    }
}

// Draws the zoomed picture with each row pushed sideways by a sine wave. Rows are clipped once for
// the whole picture, but columns separately in each row, as each has its own shift.
void TOrvaneBoard::DrawWaved(int x, int y, TOrvaneSheet& sheet, const TRect& srcRect, int cx,
                             int cy, int amplitude, int period, uint8_t phase, double zoom) {
    const int64_t halfW = Trunc32(cx * zoom), halfH = Trunc32(cy * zoom);
    const int64_t x0 = x - halfW, x1 = x + halfW, y0 = y - halfH, y1 = y + halfH;
    const int64_t sw = int64_t{srcRect.Right} - srcRect.Left;
    const int64_t sh = int64_t{srcRect.Bottom} - srcRect.Top;
    const int64_t dw = Trunc32(sw * zoom), dh = Trunc32(sh * zoom);
    int64_t srcTop = srcRect.Top, rows = sh, dstTop = y0, dstRows = dh;
    ClipStretchRows(srcTop, rows, dstTop, dstRows, sheet.GetHeight(), height_);
    if (rows <= 0 || dstRows <= 0) return;
    HandOverBrightness(sheet);
    // A picture under one pixel wide or high after zooming has no column or row map.
    if (x1 <= x0 || y1 <= y0 || sw <= 0 || period <= 0) return;

    // Column i takes source column Left + min(SW - 1, i * SW div (x1 - x0)). No row
    // shifts farther than |Amplitude * Zoom|, so while that reach is modest one map of
    // the columns within it serves every row; otherwise each row maps its own.
    int64_t mappedFirst = 0, mappedEnd = 0; // the columns that columnMap_ holds
    const auto fillColumns = [&](int64_t first, int64_t end) {
        columnMap_.resize(static_cast<size_t>(end - first));
        // The cap matters when the halved centre makes x1 - x0 smaller than the drawn width. With
        // a source 33 wide, cx 16 and zoom 1, column 32 would map to 32 * 33 / 32 = 33, one past
        // the rectangle, and is held at 32.
        FillScaledMap(columnMap_.data(), end - first, srcRect.Left, first, sw, x1 - x0, sw - 1);
        mappedFirst = first;
        mappedEnd = end;
    };
    const double reach = std::fabs(static_cast<double>(amplitude)) * std::fabs(zoom);
    if (reach < 4.0 * width_) {
        const auto bound = static_cast<int64_t>(reach);
        // The widest column range that any shift from -bound to bound can bring into view, so each
        // row's own range lies inside it. With the reach below four board widths, the map stays
        // under nine widths.
        const int64_t first = std::max<int64_t>(0, -x0 - bound);
        const int64_t end = std::min<int64_t>(dw, width_ - x0 + bound);
        if (first < end) fillColumns(first, end);
    }

    const TSheetColors colors = ColorsOf(sheet);
    const int alpha = sheet.Opacity + 1;
    const TBlitKernels::Mapped drawMapped = BlitKernels().DrawMapped[ModeOf(sheet)];
    // Row j takes source row (dstTop + j - y0) * sh div (y1 - y0) and turns by
    // j * 256 * rows div dstRows div period (one division by the product, all
    // terms being positive), both stepped rather than divided on every row.
    // Clipping only moves dstTop down the board, so dstTop - y0 is no less than 0.
    TSteppedQuotient mappedRow(static_cast<uint64_t>(dstTop - y0), static_cast<uint64_t>(sh),
                               static_cast<uint64_t>(y1 - y0));
    // The period counts source rows. Unzoomed with period 32, each row turns by 8 steps and row 32
    // arrives at 256, the start of the next wave.
    TSteppedQuotient turned(0, static_cast<uint64_t>(256 * rows),
                            static_cast<uint64_t>(dstRows) * static_cast<uint64_t>(period));
    const auto shiftOf = [&](uint64_t turn) -> int64_t {
        // The cast to a byte wraps turn plus phase into one full circle.
        return Trunc32(ByteSin(static_cast<uint8_t>(static_cast<int64_t>(turn) + phase)) *
                       amplitude * zoom);
    };
    // Each row's shift is worked out before the row above is drawn, so that it
    // is ready when its own row starts.
    int64_t nextShift = shiftOf(turned.Value());
    for (int64_t j = 0; j < dstRows; ++j, mappedRow.Step()) {
        const int64_t shift = nextShift;
        // The turn runs one row ahead of mappedRow, because it serves the shift of the row after
        // this one.
        turned.Step();
        if (j + 1 < dstRows) nextShift = shiftOf(turned.Value());
        const auto mapped = static_cast<int64_t>(mappedRow.Value());
        // mapped counts from the top of the picture as given and srcTop from after clipping, so
        // the rows cut away are subtracted before the cap. With 5 rows cut and mapped 7, the
        // result is srcTop + 2 unless the cap is lower.
        const int64_t sourceRow = srcTop + std::min(rows - 1, mapped - (srcTop - srcRect.Top));
        if (sourceRow < 0 || sourceRow >= sheet.GetHeight()) continue;
        // The columns whose shifted position falls on the board. With x0 -10 and shift 4, column 6
        // is the first, landing on board column 0.
        const int64_t first = std::max<int64_t>(0, -x0 - shift);
        const int64_t end = std::min<int64_t>(dw, width_ - x0 - shift);
        if (first >= end) continue;
        // Reached when the reach was too large for one shared map; the row then maps just its own
        // columns.
        if (first < mappedFirst || end > mappedEnd) fillColumns(first, end);
        const int* map = columnMap_.data() + (first - mappedFirst);
        int64_t skip = 0, count = end - first;
        TrimMap(map, skip, count, sheet.GetWidth());
        // skip moves target and map together, so trimming the left end does not slide the
        // remaining pixels.
        drawMapped(RowPointer(static_cast<int>(dstTop + j)) + x0 + shift + first + skip,
                   sheet.RowPointer(static_cast<int>(sourceRow)), map + skip, count, colors,
                   alpha);
    }
}
