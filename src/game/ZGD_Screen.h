#pragma once

#include <array>
#include <cstdint>

#include "Catalog.h"
#include "GR_Animation.h"
#include "Geometry.h"
#include "OrvaneSheet.h"
#include "Singleton.h"

// The character a map animation plays on, by its target code: 10001 the
// party, 10002 to 10004 the boat, ship and airship, else a map event id. The
// map state is this link (set with SetAnimationTargetLink), giving the
// character's ScreenX and ScreenY and passing it the flash through its
// SetFlash. The target is looked up each time it is needed, so a character
// freed with its map is never reached. The empty link finds no character.
class TZavgAnimationTargetLink {
public:
    virtual ~TZavgAnimationTargetLink() = default;

    // The anchor at the character's feet on the screen; false when no such
    // character is on the map.
    virtual bool ScreenPosition(int32_t target, TPoint& anchor) const { return false; }
    virtual void SetFlash(int32_t target, int32_t red, int32_t green, int32_t blue, int32_t level,
                          int32_t frames) {}
};

TZavgAnimationTargetLink& AnimationTargetLink();
// Null sets the empty link back.
void SetAnimationTargetLink(TZavgAnimationTargetLink* link);

// One raindrop or snowflake of the 320 by 160 weather field.
struct TZavgParticle {
    int32_t Life = 0; // frames left; 0 waits to be born again
    int32_t X = 0;
    int32_t Y = 0;
};

// The whole-screen effects of a game in progress: a tint easing toward its
// target, a fading flash, a horizontal shake, rain or snow, and a battle
// animation played on the map over a character or tiled over the screen.
// Every drawer of the map and the battle gives its sheets' second colour
// control the current tint and flash and adds the shake offset to its
// positions; pictures take only the flash. Stored as chunk 102 of a save file.
class TZavgScreen : public TCatalogBaseItem {
public:
    static constexpr int kParticleCount = 100;
    // The weather field and the tiled animation repeat every 320 by 160
    // pixels; their scroll is in 1/16 pixel.
    static constexpr int kOverlayWidth = 320;
    static constexpr int kOverlayHeight = 160;
    static constexpr int kOverlayScrollX = kOverlayWidth * 16;
    static constexpr int kOverlayScrollY = kOverlayHeight * 16;

    enum : int32_t { wtNone = 0, wtRain = 1, wtSnow = 2 };

    TZavgScreen();

    void Describe(TCatalogFields& fields) override;
    // Also re-seeds every particle.
    void Reset() override;
    // A map animation that was running plays on from its counter, with its
    // record found again; without the record it stops.
    void LoadFromStream(TByteReader& stream) override;

    // With 0 frames the tint is taken at once.
    void SetTint(int32_t red, int32_t green, int32_t blue, int32_t gray, int32_t frames);
    // Fades linearly to nothing over the frames (0: gone after one update).
    void SetFlash(int32_t red, int32_t green, int32_t blue, int32_t level, int32_t frames);
    // The shake offset itself moves on from where it is.
    void SetShake(int32_t strength, int32_t speed, int32_t frames);
    void SetWeather(int32_t type, int32_t strength);
    // Raises "Invalid Name Of Battle Animation" for a missing record and
    // "Invalid Event!" for a map event that is not there.
    void StartAnimation(int32_t animationId, int32_t target, bool wholeScreen);

    // Rounded, halves to the even neighbour.
    int TintRed() const;
    int TintGreen() const;
    int TintBlue() const;
    int TintGray() const;
    int FlashStrength() const;
    // Gives a colour control whose sheet's other control is neutral the tone
    // and the current flash, held to what the colour pipeline takes (tones
    // 0..200, flash colours 0..31, level 0..32), so that no stored value can
    // overflow it. Within those ranges the values pass unchanged.
    void ApplyToneAndFlash(TOrvaneColorControl& control, int red, int green, int blue,
                           int gray) const;

    // By the view's movement N in 1/16 pixel, so that the weather and a tiled
    // animation stay put on the map while the view scrolls.
    void ScrollDown(int32_t n);
    void ScrollUp(int32_t n);
    void ScrollRight(int32_t n);
    void ScrollLeft(int32_t n);

    // Once per frame of the field or the battle.
    void Update();
    void UpdateWeather();
    // The map animation (field scene, after the characters).
    void DrawAnimation(TOrvaneBoard& board);
    // Rain or snow (field and battle scenes).
    void DrawWeather(TOrvaneBoard& board);

    // --- the stored fields, in chunk order ---

    // Percentages, 100 neutral; gray is the saturation.
    int32_t TintTargetRed;
    int32_t TintTargetGreen;
    int32_t TintTargetBlue;
    int32_t TintTargetGray;
    double TintCurrentRed;
    double TintCurrentGreen;
    double TintCurrentBlue;
    double TintCurrentGray;
    int32_t TintFrames; // frames left of the tint's transition
    // 0..31.
    int32_t FlashRed;
    int32_t FlashGreen;
    int32_t FlashBlue;
    double FlashLevel;
    int32_t FlashFrames;
    int32_t ShakeStrength;
    int32_t ShakeSpeed;
    int32_t ShakeOffsetX; // pixels
    int32_t ShakeOffsetY; // always 0 after an update
    int32_t ShakeFrames;
    int32_t OverlayScrollX; // 0..5119
    int32_t OverlayScrollY; // 0..2559
    int32_t AnimationId;
    int32_t AnimationTarget;
    int32_t AnimationCounter; // game frames since the animation started
    uint8_t AnimationRunning;
    uint8_t AnimationWholeScreen;
    int32_t WeatherType;
    int32_t WeatherStrength; // 0..2

    // --- not stored ---

    TZavAnimationGraphic AnimationGraphic;
    // 6 by 26: a rain streak in rows 0..23, a 2 by 2 snowflake in rows 24 and 25.
    TOrvaneSheet WeatherSheet;
    std::array<TZavgParticle, kParticleCount> Particles;

private:
    void UpdateShake();
    void UpdateAnimation();
};

extern TSingleton<TZavgScreen> ZavgScreen;
