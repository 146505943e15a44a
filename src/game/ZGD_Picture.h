#pragma once

#include <cstdint>
#include <string>

#include "Catalog.h"
#include "OrvaneSheet.h"
#include "Singleton.h"

// One of the twenty pictures that scripts put on the screen above the map: an
// image from "Picture" centred on its position, with a zoom, a transparency,
// a colour tone and a rotation or a horizontal wave. A move eases every value
// linearly toward its target. A picture tied to the map scrolls with the view.
class TZavgPictureItem : public TCatalogItem {
public:
    enum : int32_t { peNone = 0, peRotation = 1, peWave = 2 };

    explicit TZavgPictureItem(int32_t id);

    void Describe(TCatalogFields& fields) override;
    // The image of a shown picture is loaded again, errors raised.
    void LoadFromStream(TByteReader& stream) override;

    // Every target takes the current value; the image is loaded with errors raised.
    void Show(const std::string& name, int32_t x, int32_t y, bool scrollWithMap, int32_t zoom,
              int32_t transparency, bool useTransparentColor, int32_t red, int32_t green,
              int32_t blue, int32_t saturation, int32_t effect, int32_t effectPower);
    // A move cannot start an effect: it changes a running one's power, fades a
    // wave out, winds a rotation down, or switches between the two at once.
    void Move(int32_t x, int32_t y, int32_t zoom, int32_t transparency, int32_t red, int32_t green,
              int32_t blue, int32_t saturation, int32_t effect, int32_t effectPower,
              int32_t frames);
    // Nothing is drawn; the other values are kept.
    void Erase();
    void Update();
    // With the screen's flash and shake, not its tint.
    void Draw(TOrvaneBoard& board);

    // --- the stored fields, in chunk order; Name (chunk 1) empty: not shown ---

    // The position the last show or move gave; what a picture tied to the map
    // has scrolled since is its target's distance from here.
    double OriginX;
    double OriginY;
    // The picture's centre on the screen, in pixels.
    double CurrentX;
    double CurrentY;
    uint8_t ScrollWithMap;
    double CurrentZoom;          // percent
    double CurrentTransparency;  // percent: 0 opaque .. 100 invisible
    uint8_t UseTransparentColor; // index 0 of the image is not drawn
    // Tone percentages, 100 neutral.
    double CurrentRed;
    double CurrentGreen;
    double CurrentBlue;
    double CurrentSaturation;
    int32_t Effect;
    double CurrentEffectPower; // rotation speed or wave strength
    double TargetX;
    double TargetY;
    int32_t TargetZoom;
    int32_t TargetTransparency;
    int32_t TargetRed;
    int32_t TargetGreen;
    int32_t TargetBlue;
    int32_t TargetSaturation;
    int32_t TargetEffectPower;
    int32_t MoveFrames;   // frames left of the move
    double RotationAngle; // byte-angle units, 256 a full turn
    int32_t WavePhase;    // byte-angle units

    // Takes the size of each image loaded into it; 0 wide while not shown.
    TOrvaneSheet Sheet;

private:
    void LoadImage();
};

// The twenty pictures, ids 1 to 20, drawn in id order (picture 20 on top).
// Stored as chunk 103 of a save file.
class TZavgPicture : public TCatalogOf<TZavgPictureItem> {
public:
    static constexpr int32_t kPictureCount = 20;

    TZavgPicture();

    // Makes sure pictures 1..20 exist; those present keep their state.
    void Reset();
    // Pictures 1..20 exist afterwards, whatever the save held.
    void LoadFromStream(TByteReader& stream) override;

    // An id outside 1..20 is an assertion failure.
    TZavgPictureItem& ById(int32_t id) const;
    void UpdateAll();
    void DrawAll(TOrvaneBoard& board);
    void EraseAll();

    // By the view's movement N in 1/16 pixel: the pictures tied to the map
    // move the other way, targets too.
    void ScrollDown(int32_t n);
    void ScrollUp(int32_t n);
    void ScrollLeft(int32_t n);
    void ScrollRight(int32_t n);

private:
    // Each picture tied to the map moves by Pixels along one axis.
    void ScrollBy(double TZavgPictureItem::*current, double TZavgPictureItem::*target,
                  double pixels);
};

extern TSingleton<TZavgPicture> ZavgPicture;
