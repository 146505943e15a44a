/*
 * Draws 16-bit board pictures and 32-bit movie frames into a window's surface on the CPU. Present
 * has MatchFormat ready a colour table, blackens the surface when its layout changes, asks
 * Remember whether the picture differs from the last one, and only then scales it row by row. The
 * copy in shown_ ties these steps together: emptying it, as blackening and ShowFrame do, makes the
 * next Present treat the board as new.
 */
#include "WindowSurfacePresenter.h"

#include <SDL.h>
#include <cstring>

namespace platform {
namespace {

// 5 and 6 bits widened to 8 by repeating their top bits, as SDL's own
// conversions do.
uint8_t Widen5(uint32_t v) {
    // The full value stays full: 31 gives 248 + 7 = 255, while 16 gives 128 + 4 = 132.
    return static_cast<uint8_t>(v << 3 | v >> 2);
}
uint8_t Widen6(uint32_t v) {
    return static_cast<uint8_t>(v << 2 | v >> 4);
}

// Surface row Out takes, for each drawn column i, the colour of Source[Columns[i]].
template <class Pixel>
void ScaleRow(uint8_t* out, const uint16_t* source, const std::vector<int>& columns,
              const std::vector<uint32_t>& colors) {
    auto* pixel = reinterpret_cast<Pixel*>(out);
    for (size_t i = 0; i < columns.size(); ++i)
        pixel[i] = static_cast<Pixel>(colors[source[columns[i]]]);
}

void ScaleRow3(uint8_t* out, const uint16_t* source, const std::vector<int>& columns,
               const std::vector<uint32_t>& colors) {
    // No integer type here is three bytes wide, so bytes are copied; on a little-endian machine
    // the first three hold the colour's low 24 bits.
    for (size_t i = 0; i < columns.size(); ++i, out += 3)
        std::memcpy(out, &colors[source[columns[i]]], 3);
}

} // namespace

void WindowSurfacePresenter::MatchFormat(const SDL_Surface* surface) {
    if (surface->format->format == format_ && !colors_.empty()) return;
    format_ = surface->format->format;
    colors_.resize(65536);
    // For example, 0xF800 splits into red 31, green 0 and blue 0, and is mapped as 255, 0, 0.
    for (uint32_t c = 0; c < 65536; ++c)
        colors_[c] = SDL_MapRGB(surface->format, Widen5(c >> 11), Widen6(c >> 5 & 63),
                                Widen5(c & 31));
}

void WindowSurfacePresenter::Present(SDL_Surface* surface, const uint16_t* pixels, int width,
                                     int height, int pitchBytes, const SDL_Rect& target) {
    // An empty target would make the scaling below divide by zero.
    if (!surface || width <= 0 || height <= 0 || target.w <= 0 || target.h <= 0) return;
    MatchFormat(surface);
    // Around the board the surface stays black; it is blackened again only when
    // it or the board's place changes.
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (surface != cleared_ || !SDL_RectEquals(&whole, &clearedSize_) ||
        !SDL_RectEquals(&target, &clearedAround_)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        cleared_ = surface;
        clearedSize_ = whole;
        clearedAround_ = target;
        // The fill wiped the board too, so even an unchanged picture must be drawn again.
        shown_.clear();
    }
    if (!Remember(pixels, width, height, pitchBytes)) return;
    SDL_Rect drawn;
    if (!SDL_IntersectRect(&target, &whole, &drawn)) return;

    // Columns count from the target's edge, not from the drawn part's, so clipping does not shift
    // the picture: 320 columns in a target 640 wide at x = -10 start with source column 10 * 320 /
    // 640 = 5.
    columns_.resize(static_cast<size_t>(drawn.w));
    for (int i = 0; i < drawn.w; ++i)
        columns_[i] = static_cast<int>(int64_t{drawn.x + i - target.x} * width / target.w);
    const int bytes = surface->format->BytesPerPixel;
    const size_t rowBytes = static_cast<size_t>(drawn.w) * bytes;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const uint8_t* previous = nullptr;
    // No source row is -1, so the first row drawn is scaled and gives previous its value before
    // any copy needs it.
    int64_t previousSource = -1;
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
        uint8_t* out = static_cast<uint8_t*>(surface->pixels) + int64_t{y} * surface->pitch +
                       int64_t{drawn.x} * bytes;
        const int64_t sourceRow = int64_t{y - target.y} * height / target.h;
        // A row the scale repeats is copied from the one above it.
        if (sourceRow == previousSource) {
            std::memcpy(out, previous, rowBytes);
            continue;
        }
        const auto* source = reinterpret_cast<const uint16_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + sourceRow * pitchBytes);
        switch (bytes) {
        case 4: ScaleRow<uint32_t>(out, source, columns_, colors_); break;
        case 3: ScaleRow3(out, source, columns_, colors_); break;
        case 2: ScaleRow<uint16_t>(out, source, columns_, colors_); break;
        default: ScaleRow<uint8_t>(out, source, columns_, colors_); break;
        }
        previous = out;
        previousSource = sourceRow;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

bool WindowSurfacePresenter::Remember(const uint16_t* pixels, int width, int height,
                                      int pitchBytes) {
    const size_t rowPixels = static_cast<size_t>(width);
    bool same = shown_.size() == rowPixels * height;
    shown_.resize(rowPixels * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint16_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + int64_t{y} * pitchBytes);
        uint16_t* kept = shown_.data() + rowPixels * y;
        // The first row that differs ends the comparing; the rows after it are just copied. Rows
        // are kept without the padding the pitch may add.
        if (same && std::memcmp(kept, row, rowPixels * sizeof(uint16_t)) == 0) continue;
        same = false;
        std::memcpy(kept, row, rowPixels * sizeof(uint16_t));
    }
    return !same;
}

void WindowSurfacePresenter::ShowFrame(SDL_Surface* surface, const uint8_t* bgra, int width,
                                       int height, const SDL_Rect& target) {
    if (!surface || width <= 0 || height <= 0) return;
    // The frame covers part of the board, which must be drawn again after it.
    shown_.clear();
    // Wraps the caller's pixels without copying them, so freeing the surface leaves them alone.
    // ARGB8888 describes a 32-bit word, which little-endian memory holds as B, G, R, A.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(bgra), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return;
    // SDL writes the clipped rectangle back through this pointer, so it gets a copy of the target.
    SDL_Rect to = target;
    SDL_BlitScaled(frame, nullptr, surface, &to);
    SDL_FreeSurface(frame);
}

} // namespace platform
