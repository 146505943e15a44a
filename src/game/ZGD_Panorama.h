#pragma once

#include <cstdint>
#include <string>

#include "Catalog.h"
#include "OrvaneSheet.h"
#include "Singleton.h"

// What the panorama reads of the map state: the view, the map's size and
// looping, and the panorama settings in force (the map file's, or the
// commands' overrides). The map state is this link (set with
// SetPanoramaMapLink) and calls the panorama's scrolls with its view's
// movement; without one, the empty link: a 20 by 15 map without a panorama.
class TZavgPanoramaMapLink {
public:
    virtual ~TZavgPanoramaMapLink() = default;

    // The view's top-left corner in 1/16 pixel.
    virtual int32_t ViewX() const { return 0; }
    virtual int32_t ViewY() const { return 0; }
    // In tiles.
    virtual int32_t Width() const { return 20; }
    virtual int32_t Height() const { return 15; }
    virtual bool LoopsX() const { return false; }
    virtual bool LoopsY() const { return false; }
    virtual bool HasPanorama() const { return false; }
    virtual std::string PanoramaName() const { return {}; }
    virtual bool PanoramaScrollX() const { return false; }
    virtual bool PanoramaScrollY() const { return false; }
    virtual bool PanoramaAutoScrollX() const { return false; }
    virtual int32_t PanoramaSpeedX() const { return 0; }
    virtual bool PanoramaAutoScrollY() const { return false; }
    virtual int32_t PanoramaSpeedY() const { return 0; }
};

TZavgPanoramaMapLink& PanoramaMapLink();
// Null sets the empty link back.
void SetPanoramaMapLink(TZavgPanoramaMapLink* link);

// The parallax background behind a map's lower layer, from "Panorama": it
// follows the view in proportion, or scrolls by itself at half the map's
// speed on an axis that scrolls, with automatic scrolling at a power-of-two
// speed. Stored as chunk 112 of a save file, with no fields: after loading
// the image is loaded again and the offsets start again.
class TZavgPanorama : public TCatalogBaseItem {
public:
    // The strip copied beside and below the image, so that a 16 by 16 piece
    // starting anywhere in the image is cut without wrapping.
    static constexpr int kStrip = 16;

    TZavgPanorama();

    void Describe(TCatalogFields&) override {}
    // Offsets and image sizes 0; the sheet keeps its pixels.
    void Reset() override;
    void LoadFromStream(TByteReader& stream) override;

    // The image of the map's settings into the sheet, then placed; a file that
    // cannot be loaded raises the loader's error.
    void Reload();
    // Into 0 .. ImageWidth x 32 - 1; 0 without an image.
    void SetOffsetX(int64_t value);
    void SetOffsetY(int64_t value);
    // By the view's movement N in 1/16 pixel: an axis that scrolls moves N/32
    // pixels, one that does not is placed from the view.
    void ScrollRight(int32_t n);
    void ScrollLeft(int32_t n);
    void ScrollDown(int32_t n);
    void ScrollUp(int32_t n);
    // Once per field frame.
    void AutoScroll();
    // An axis that neither scrolls nor loops shows the image's left (top) edge
    // at the map's left (top) edge and its right edge at the right edge.
    void PlaceParallax();
    // The 16 by 16 piece behind the screen square at (ScreenX, ScreenY);
    // subtracting the shake keeps the background still while the map shakes.
    void DrawCell(TOrvaneBoard& board, int screenX, int screenY, int shakeX, int shakeY);

    // In 1/32 pixel.
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    // The image with its strips: (ImageWidth + 16) by (ImageHeight + 16).
    TOrvaneSheet Sheet;
    // 0 when the map has no panorama.
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;

private:
    void LoadImage(const std::string& name);
};

extern TSingleton<TZavgPanorama> ZavgPanorama;
