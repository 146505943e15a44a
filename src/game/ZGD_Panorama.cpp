#include "ZGD_Panorama.h"

#include <algorithm>
#include <cstdlib>

#include "RuntimeData.h"

TSingleton<TZavgPanorama> ZavgPanorama;

namespace {

// Offsets are in 1/32 pixel.
constexpr int64_t kSubPixels = 32;
// The view's reach: a map of 20 by 15 tiles fills the screen.
constexpr int64_t kScreenTilesX = 20;
constexpr int64_t kScreenTilesY = 15;
constexpr int64_t kScreenWidth = 320;
constexpr int64_t kScreenHeight = 240;
// Auto-scroll steps are powers of two up to this exponent, so that no stored
// speed can step past the 32-bit range.
constexpr int64_t kMaxSpeedExponent = 30;

TZavgPanoramaMapLink emptyLink;
TZavgPanoramaMapLink* mapLink = &emptyLink;

// The remainder that is never negative.
int64_t PositiveMod(int64_t value, int64_t period) {
    const int64_t r = value % period;
    return r < 0 ? r + period : r;
}

// The offset of an axis that follows the view in proportion: the view's reach
// over the map (Tiles - screen tiles, in pixels) against the image's reach
// beyond the screen.
int64_t ParallaxOffset(int64_t view, int64_t tiles, int64_t screenTiles, int64_t image,
                       int64_t screen) {
    const int64_t a = (tiles - screenTiles) * 16;
    if (a == 0) return 0;
    const int64_t c = std::min(a, std::max<int64_t>(0, image - screen));
    return view * c * 2 / a;
}

int32_t AutoScrollStep(int32_t speed) {
    return int32_t{1} << std::min<int64_t>(std::abs(int64_t{speed}), kMaxSpeedExponent);
}

} // namespace

TZavgPanoramaMapLink& PanoramaMapLink() {
    return *mapLink;
}

void SetPanoramaMapLink(TZavgPanoramaMapLink* newLink) {
    mapLink = newLink ? newLink : &emptyLink;
}

TZavgPanorama::TZavgPanorama() {
    Reset();
}

void TZavgPanorama::Reset() {
    TCatalogBaseItem::Reset();
    OffsetX = 0;
    OffsetY = 0;
    ImageWidth = 0;
    ImageHeight = 0;
}

void TZavgPanorama::LoadFromStream(TByteReader& stream) {
    TCatalogBaseItem::LoadFromStream(stream);
    Reload();
}

void TZavgPanorama::Reload() {
    const TZavgPanoramaMapLink& map = PanoramaMapLink();
    if (!map.HasPanorama()) {
        ImageWidth = 0;
        ImageHeight = 0;
        Sheet.SetSize(0, 0);
    } else if (map.PanoramaName().empty()) {
        // A black background.
        ImageWidth = kStrip;
        ImageHeight = kStrip;
        Sheet.SetSize(2 * kStrip, 2 * kStrip);
        Sheet.Clear();
    } else {
        LoadImage(map.PanoramaName());
    }
    PlaceParallax();
}

void TZavgPanorama::LoadImage(const std::string& name) {
    TBitmap image;
    LoadImageFile(image, FindResourceFile(name, "Panorama", ImageExtensions));
    Sheet.SetSize(image.Width + kStrip, image.Height + kStrip);
    Sheet.Clear();
    Sheet.LoadFromBitmap(image, {0, 0});
    ImageWidth = image.Width;
    ImageHeight = image.Height;
    // The strips repeat the image from its left and top edges; an image
    // narrower or lower than a strip repeats as often as the strip needs.
    for (int y = 0; y < ImageHeight; ++y) {
        uint8_t* row = Sheet.RowPointer(y);
        for (int x = ImageWidth; x < ImageWidth + kStrip; ++x)
            row[x] = row[x % ImageWidth];
    }
    for (int y = ImageHeight; y < ImageHeight + kStrip; ++y)
        std::copy_n(Sheet.RowPointer(y % ImageHeight), Sheet.GetWidth(), Sheet.RowPointer(y));
}

void TZavgPanorama::SetOffsetX(int64_t value) {
    // Scrolls larger than the image could leave an offset below zero; it wraps
    // fully into the image instead.
    OffsetX = ImageWidth == 0
                  ? 0
                  : static_cast<int32_t>(PositiveMod(value, int64_t{ImageWidth} * kSubPixels));
}

void TZavgPanorama::SetOffsetY(int64_t value) {
    OffsetY = ImageHeight == 0
                  ? 0
                  : static_cast<int32_t>(PositiveMod(value, int64_t{ImageHeight} * kSubPixels));
}

void TZavgPanorama::ScrollRight(int32_t n) {
    if (PanoramaMapLink().PanoramaScrollX())
        SetOffsetX(int64_t{OffsetX} + n);
    else
        PlaceParallax();
}

void TZavgPanorama::ScrollLeft(int32_t n) {
    if (PanoramaMapLink().PanoramaScrollX())
        SetOffsetX(int64_t{OffsetX} - n);
    else
        PlaceParallax();
}

void TZavgPanorama::ScrollDown(int32_t n) {
    if (PanoramaMapLink().PanoramaScrollY())
        SetOffsetY(int64_t{OffsetY} + n);
    else
        PlaceParallax();
}

void TZavgPanorama::ScrollUp(int32_t n) {
    if (PanoramaMapLink().PanoramaScrollY())
        SetOffsetY(int64_t{OffsetY} - n);
    else
        PlaceParallax();
}

void TZavgPanorama::AutoScroll() {
    const TZavgPanoramaMapLink& map = PanoramaMapLink();
    if (map.PanoramaScrollX() && map.PanoramaAutoScrollX()) {
        const int32_t s = map.PanoramaSpeedX();
        if (s < 0) ScrollRight(AutoScrollStep(s));
        if (s > 0) ScrollLeft(AutoScrollStep(s));
    }
    if (map.PanoramaScrollY() && map.PanoramaAutoScrollY()) {
        const int32_t s = map.PanoramaSpeedY();
        if (s < 0) ScrollDown(AutoScrollStep(s));
        if (s > 0) ScrollUp(AutoScrollStep(s));
    }
}

void TZavgPanorama::PlaceParallax() {
    const TZavgPanoramaMapLink& map = PanoramaMapLink();
    if (!map.PanoramaScrollX() && !map.LoopsX())
        SetOffsetX(
            ParallaxOffset(map.ViewX(), map.Width(), kScreenTilesX, ImageWidth, kScreenWidth));
    if (!map.PanoramaScrollY() && !map.LoopsY())
        SetOffsetY(
            ParallaxOffset(map.ViewY(), map.Height(), kScreenTilesY, ImageHeight, kScreenHeight));
}

void TZavgPanorama::DrawCell(TOrvaneBoard& board, int screenX, int screenY, int shakeX,
                             int shakeY) {
    if (!PanoramaMapLink().HasPanorama() || ImageWidth < 1 || ImageHeight < 1) return;
    // A square left of or above the image's period (a strong shake, a small
    // image) still takes a piece from inside the image, never a gap.
    const int64_t sx =
        PositiveMod(int64_t{OffsetX} / kSubPixels + ImageWidth + screenX - shakeX, ImageWidth);
    const int64_t sy =
        PositiveMod(int64_t{OffsetY} / kSubPixels + ImageHeight + screenY - shakeY, ImageHeight);
    board.Draw(screenX, screenY, Sheet,
               Bounds(static_cast<int>(sx), static_cast<int>(sy), kStrip, kStrip));
}
