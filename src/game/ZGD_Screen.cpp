/*
 * Holds the tint, flash, shake, weather and map animation of a running game, advances them frame
 * by frame and draws the last two. The Set methods store targets and frame counts; Update then
 * moves the current values, and the draw methods read the result. An animation feeds its own
 * flashes into the same flash fields that SetFlash fills. Scroll offsets, in 1/16 pixel, and the
 * shake offset shift the weather and a tiled animation alike. The character an animation plays on
 * is reached through a replaceable link by its target code, so no pointer to it is kept here.
 */
#include "ZGD_Screen.h"

#include <algorithm>
#include <cmath>

#include "Int32.h"
#include "RunTime.h"
#include "ZD_Animation.h"
#include "ZGD_ScriptLinks.h"
#include "ZGD_Scripter.h"

TSingleton<TZavgScreen> ZavgScreen;

namespace {

constexpr int kWeatherSheetWidth = 6;
constexpr int kWeatherSheetHeight = 26;
// Both shapes share one sheet, the flake right under the streak: 24 rows and 2 rows make the 26 of
// the sheet's height. Right and bottom edges are exclusive.
constexpr TRect kRainStreak{0, 0, 6, 24};
constexpr TRect kSnowFlake{0, 24, 2, 26};
constexpr int kRainLife = 12;
constexpr int kSnowLife = 30;
// Where an animation that covers the screen is drawn.
constexpr int kScreenCentreX = 160;
constexpr int kScreenCentreY = 120;

// Stands in while no map state is linked, so targetLink is not null and the callers need no test.
TZavgAnimationTargetLink emptyTargetLink;
TZavgAnimationTargetLink* targetLink = &emptyTargetLink;

// The rain streak runs from the top-right to the bottom-left.
void PaintWeatherSheet(TOrvaneSheet& sheet) {
    sheet.SetSize(kWeatherSheetWidth, kWeatherSheetHeight);
    sheet.SetPaletteEntry(1, 255, 255, 255);
    // r / 4 runs from 0 to 5 over the 24 rows, so the streak moves one column left every four
    // rows: rows 0 to 3 lie in column 5, rows 20 to 23 in column 0.
    for (int r = 0; r < kRainStreak.Bottom; ++r)
        sheet.RowPointer(r)[5 - r / 4] = 1;
    sheet.FillRect(kSnowFlake, 1);
    sheet.Transparent = true;
    sheet.RebuildColors();
}

} // namespace

TZavgAnimationTargetLink& AnimationTargetLink() {
    return *targetLink;
}

void SetAnimationTargetLink(TZavgAnimationTargetLink* link) {
    targetLink = link ? link : &emptyTargetLink;
}

TZavgScreen::TZavgScreen() {
    PaintWeatherSheet(WeatherSheet);
    // The stored fields have no initialisers in the class; Reset gives them their first values.
    Reset();
}

// The numbers identify the fields in the save chunk, so changing one breaks the match with
// existing saves. The particles, the weather sheet and the animation graphic are not listed and
// have to be rebuilt.
void TZavgScreen::Describe(TCatalogFields& fields) {
    fields.Int(1, "TintTargetRed", TintTargetRed, 100);
    fields.Int(2, "TintTargetGreen", TintTargetGreen, 100);
    fields.Int(3, "TintTargetBlue", TintTargetBlue, 100);
    fields.Int(4, "TintTargetGray", TintTargetGray, 100);
    fields.Double(11, "TintCurrentRed", TintCurrentRed, 100.0);
    fields.Double(12, "TintCurrentGreen", TintCurrentGreen, 100.0);
    fields.Double(13, "TintCurrentBlue", TintCurrentBlue, 100.0);
    fields.Double(14, "TintCurrentGray", TintCurrentGray, 100.0);
    fields.Int(15, "TintFrames", TintFrames, 0);
    fields.Int(21, "FlashRed", FlashRed, 0);
    fields.Int(22, "FlashGreen", FlashGreen, 0);
    fields.Int(23, "FlashBlue", FlashBlue, 0);
    fields.Double(24, "FlashLevel", FlashLevel, 0.0);
    fields.Int(25, "FlashFrames", FlashFrames, 0);
    fields.Int(31, "ShakeStrength", ShakeStrength, 0);
    fields.Int(32, "ShakeSpeed", ShakeSpeed, 0);
    fields.Int(33, "ShakeOffsetX", ShakeOffsetX, 0);
    fields.Int(34, "ShakeOffsetY", ShakeOffsetY, 0);
    fields.Int(35, "ShakeFrames", ShakeFrames, 0);
    fields.Int(41, "OverlayScrollX", OverlayScrollX, 0);
    fields.Int(42, "OverlayScrollY", OverlayScrollY, 0);
    fields.Int(43, "AnimationId", AnimationId, 0);
    fields.Int(44, "AnimationTarget", AnimationTarget, 0);
    fields.Int(45, "AnimationCounter", AnimationCounter, 0);
    fields.Bool(46, "AnimationRunning", AnimationRunning, 0);
    fields.Bool(47, "AnimationWholeScreen", AnimationWholeScreen, 0);
    fields.Int(48, "WeatherType", WeatherType, 0);
    fields.Int(49, "WeatherStrength", WeatherStrength, 0);
}

void TZavgScreen::Reset() {
    TCatalogBaseItem::Reset();
    for (TZavgParticle& particle : Particles) {
        // A Life above the limit of the current weather stays hidden in DrawWeather until it has
        // counted down, so the particles come into view at different moments.
        particle.Life = Random(40);
        particle.X = Random(kOverlayWidth);
        particle.Y = Random(kOverlayHeight);
    }
}

void TZavgScreen::LoadFromStream(TByteReader& stream) {
    TCatalogBaseItem::LoadFromStream(stream);
    // The graphic is not stored, so a running animation needs its record set again. FindById gives
    // null for a record that is gone, and the game then loads without the animation instead of
    // raising.
    if (!AnimationRunning) return;
    const TZavAnimationItem* record = DbAnimation->FindById(AnimationId);
    if (record)
        AnimationGraphic.SetAnimation(record, false);
    else
        AnimationRunning = 0;
}

void TZavgScreen::SetTint(int32_t red, int32_t green, int32_t blue, int32_t gray, int32_t frames) {
    TintTargetRed = red;
    TintTargetGreen = green;
    TintTargetBlue = blue;
    TintTargetGray = gray;
    TintFrames = frames;
    // The current values stay where they are for a timed change, so a new tint begun in the middle
    // of another goes on from the colour now shown.
    if (frames == 0) {
        TintCurrentRed = red;
        TintCurrentGreen = green;
        TintCurrentBlue = blue;
        TintCurrentGray = gray;
    }
}

void TZavgScreen::SetFlash(int32_t red, int32_t green, int32_t blue, int32_t level,
                           int32_t frames) {
    FlashRed = red;
    FlashGreen = green;
    FlashBlue = blue;
    FlashLevel = level;
    FlashFrames = frames;
}

void TZavgScreen::SetShake(int32_t strength, int32_t speed, int32_t frames) {
    ShakeStrength = strength;
    ShakeSpeed = speed;
    ShakeFrames = frames;
}

void TZavgScreen::SetWeather(int32_t type, int32_t strength) {
    WeatherType = type;
    WeatherStrength = strength;
}

void TZavgScreen::StartAnimation(int32_t animationId, int32_t target, bool wholeScreen) {
    AnimationId = animationId;
    AnimationTarget = target;
    AnimationCounter = 0;
    AnimationGraphic.SetAnimation(&DbAnimation->ById(animationId), false);
    // The party and the vehicles are always there; a map event must be.
    if (target < TZavgBaseScripter::TargetParty || target > TZavgBaseScripter::TargetVehicle3)
        WorldLink().EventById(target);
    // Set after both lookups, so a call that raises does not start the animation.
    AnimationRunning = 1;
    AnimationWholeScreen = wholeScreen;
}

int TZavgScreen::TintRed() const {
    return Round32(TintCurrentRed);
}

int TZavgScreen::TintGreen() const {
    return Round32(TintCurrentGreen);
}

int TZavgScreen::TintBlue() const {
    return Round32(TintCurrentBlue);
}

int TZavgScreen::TintGray() const {
    return Round32(TintCurrentGray);
}

int TZavgScreen::FlashStrength() const {
    return Round32(FlashLevel);
}

void TZavgScreen::ApplyToneAndFlash(TOrvaneColorControl& control, int red, int green, int blue,
                                    int gray) const {
    const auto tone = [](int value) { return std::clamp(value, 0, 200); };
    const auto color = [](int value) { return std::clamp(value, 0, 31); };
    control.SetAll(tone(red), tone(green), tone(blue), tone(gray), color(FlashRed),
                   color(FlashGreen), color(FlashBlue), std::clamp(FlashStrength(), 0, 32), true);
}

void TZavgScreen::ScrollDown(int32_t n) {
    // Adding one full period before the remainder keeps a step past zero in range, as % keeps the
    // sign of its left side: from 0 with n = 16, (0 - 16 + 2560) % 2560 = 2544. The 64-bit sum
    // cannot overflow.
    OverlayScrollY = Wrap32((int64_t{OverlayScrollY} - n + kOverlayScrollY) % kOverlayScrollY);
}

void TZavgScreen::ScrollUp(int32_t n) {
    OverlayScrollY = Wrap32((int64_t{OverlayScrollY} + n + kOverlayScrollY) % kOverlayScrollY);
}

void TZavgScreen::ScrollRight(int32_t n) {
    OverlayScrollX = Wrap32((int64_t{OverlayScrollX} - n + kOverlayScrollX) % kOverlayScrollX);
}

void TZavgScreen::ScrollLeft(int32_t n) {
    OverlayScrollX = Wrap32((int64_t{OverlayScrollX} + n + kOverlayScrollX) % kOverlayScrollX);
}

// The counters drop before the easing below, so a change set for one frame is complete after one
// update.
void TZavgScreen::Update() {
    if (TintFrames > 0) --TintFrames;
    if (FlashFrames > 0) --FlashFrames;
    if (ShakeFrames > 0) --ShakeFrames;

    // Dividing the remaining distance by the frames left gives equal steps and lands on the
    // target. From 100 to 0 in 4 frames the divisors are 4, 3, 2, 1 and the values 75, 50, 25, 0.
    // With no frames left the divisor is 1 and the value stays on its target.
    const double n = TintFrames + 1.0;
    TintCurrentRed += (TintTargetRed - TintCurrentRed) / n;
    TintCurrentGreen += (TintTargetGreen - TintCurrentGreen) / n;
    TintCurrentBlue += (TintTargetBlue - TintCurrentBlue) / n;
    TintCurrentGray += (TintTargetGray - TintCurrentGray) / n;

    // The same scheme toward zero: level 20 over 4 frames gives 15, 10, 5, 0.
    FlashLevel -= FlashLevel / (FlashFrames + 1.0);

    UpdateShake();
    // Must come after the flash fade. The animation sets its flash with 0 frames, so a fade after
    // it would wipe the flash before it could be drawn.
    UpdateAnimation();
    UpdateWeather();
}

void TZavgScreen::UpdateShake() {
    if (ShakeFrames <= 0) {
        ShakeOffsetX = 0;
        ShakeOffsetY = 0;
        return;
    }
    // The byte angle takes the low byte of the product, however large.
    const auto angle = static_cast<uint8_t>(static_cast<uint64_t>(int64_t{ShakeSpeed} + 2) *
                                            static_cast<uint64_t>(ShakeFrames) * 4);
    // The swing reaches at most 2 * strength + 1 pixels to either side, 7 for strength 3. The
    // angle depends on the frames left, so it changes as the shake runs down.
    const auto target = static_cast<int64_t>(Trunc(ByteSin(angle) * (2.0 * ShakeStrength + 1)));
    // The added 1 keeps the offset moving when the product is small. Strength 3 and speed 4 give
    // 12 / 4 + 1 = 4 pixels a frame: from offset 2 toward 7 it goes to 6, then to 7.
    const int64_t step = int64_t{ShakeStrength} * ShakeSpeed / 4 + 1;
    // Toward the target by at most the step.
    ShakeOffsetX = Wrap32(std::max(ShakeOffsetX - step, std::min(ShakeOffsetX + step, target)));
    ShakeOffsetY = 0;
}

void TZavgScreen::UpdateAnimation() {
    if (!AnimationRunning) return;
    const TZavAnimationItem* record = AnimationGraphic.Animation;
    AnimationCounter = Wrap32(int64_t{AnimationCounter} + 1);
    // With 10 frames the counter works from 1 to 19 and stops at 20, so frame / 2 below stays
    // under FrameCount. A record without frames stops at its first update.
    if (!record || AnimationCounter >= 2 * int64_t{record->FrameCount()}) {
        AnimationRunning = 0;
        return;
    }
    // Each animation frame lasts two game frames; its sounds play on the first.
    const int32_t frame = AnimationCounter / 2;
    const FlashEntry screen = AnimationGraphic.ScreenFlash(frame);
    // Set anew on every update with 0 frames, so it lasts until the next one. While the animation
    // runs this replaces a flash that a command has set.
    SetFlash(screen.Red, screen.Green, screen.Blue, screen.Level, 0);
    const FlashEntry target = AnimationGraphic.TargetFlash(frame);
    AnimationTargetLink().SetFlash(AnimationTarget, target.Red, target.Green, target.Blue,
                                   target.Level, 0);
    // Odd counters let the sounds of each frame play once: 1 for frame 0, 3 for frame 1.
    if (AnimationCounter % 2 != 0) AnimationGraphic.PlayTimingSounds(frame);
}

// Positions are not wrapped here: a drop can leave the field to the left or below, and the
// repeated drawing in DrawWeather brings it back on the other side. Without weather the particles
// stand still.
void TZavgScreen::UpdateWeather() {
    for (TZavgParticle& p : Particles) {
        if (WeatherType == wtRain) {
            if (p.Life != 0) {
                --p.Life;
                // One pixel left for four down is the slope of the painted streak, so a drop falls
                // along its own line.
                p.X -= 1;
                p.Y += 4;
            } else if (Random(10) == 0) {
                p.Life = kRainLife;
                p.X = Random(kOverlayWidth);
                p.Y = Random(kOverlayHeight);
            }
        } else if (WeatherType == wtSnow) {
            if (p.Life != 0) {
                --p.Life;
                p.X -= Random(2);
                p.Y += Random(2) + 2;
            } else if (Random(20) == 0) {
                p.Life = kSnowLife;
                p.X = Random(kOverlayWidth);
                p.Y = Random(kOverlayHeight);
            }
        }
    }
}

void TZavgScreen::DrawAnimation(TOrvaneBoard& board) {
    const TZavAnimationItem* record = AnimationGraphic.Animation;
    if (!AnimationRunning || !record) return;
    const int32_t frame = AnimationCounter / 2;
    // The whole-screen flag goes before the record's own Scope, and the target's position is then
    // not asked for.
    if (AnimationWholeScreen) {
        for (int r = -1; r <= 2; ++r)
            for (int c = -1; c <= 1; ++c)
                AnimationGraphic.DrawFrame(
                    board, Wrap32(OverlayScrollX / 16 + int64_t{kOverlayWidth} * c + ShakeOffsetX),
                    Wrap32(OverlayScrollY / 16 + int64_t{kOverlayHeight} * r + ShakeOffsetY),
                    frame);
    } else if (record->Scope == 1) {
        AnimationGraphic.DrawFrame(board, Wrap32(int64_t{kScreenCentreX} + ShakeOffsetX),
                                   Wrap32(int64_t{kScreenCentreY} + ShakeOffsetY), frame);
    } else {
        TPoint anchor;
        // Without the character nothing is drawn, but UpdateAnimation still counts on, so the
        // animation ends on time.
        if (!AnimationTargetLink().ScreenPosition(AnimationTarget, anchor)) return;
        // The anchor is at the character's feet: its top, middle or bottom.
        const int lift = record->Position == 0 ? 24 : record->Position == 1 ? 12 : 0;
        AnimationGraphic.DrawFrame(board, Wrap32(int64_t{anchor.X} + ShakeOffsetX),
                                   Wrap32(int64_t{anchor.Y} + ShakeOffsetY - lift), frame);
    }
}

void TZavgScreen::DrawWeather(TOrvaneBoard& board) {
    ApplyToneAndFlash(WeatherSheet.Tone2, TintRed(), TintGreen(), TintBlue(), TintGray());
    if (WeatherType != wtRain && WeatherType != wtSnow) return;
    const bool rain = WeatherType == wtRain;
    const int life = rain ? kRainLife : kSnowLife;
    // Opacity is Life times this weight, so particles fade as they age. Rain of strength 1 goes
    // from 12 * 6 = 72 down to 6; snow of strength 2 starts at 30 * 9 = 270 and is held to 255.
    const int64_t weight = int64_t{WeatherStrength} + (rain ? 5 : 7);
    const TRect shape = rain ? kRainStreak : kSnowFlake;
    // Strengths 0, 1 and 2 draw 20, 60 and 100 of the particles; all of them move.
    const int64_t count =
        std::clamp<int64_t>(int64_t{WeatherStrength} * 40 + 20, 0, kParticleCount);
    const int64_t left = OverlayScrollX / 16 + int64_t{ShakeOffsetX};
    const int64_t top = OverlayScrollY / 16 + int64_t{ShakeOffsetY};
    // The clamp above keeps the index inside Particles for a strength out of range: 3 would give
    // 140 and is held to 100.
    for (int64_t i = 0; i < count; ++i) {
        const TZavgParticle& p = Particles[static_cast<size_t>(i)];
        // Skips particles waiting to be born and those whose Life is too long for this weather, as
        // after a change from snow to rain.
        if (p.Life < 1 || p.Life > life) continue;
        // 255 and above is opaque.
        WeatherSheet.Opacity = static_cast<int>(std::min<int64_t>(p.Life * weight, 255));
        // The 320 by 160 field repeats over and around the screen.
        for (int c = -1; c <= 1; ++c)
            for (int r = -1; r <= 2; ++r)
                board.Draw(Wrap32(left + int64_t{kOverlayWidth} * c + p.X),
                           Wrap32(top + int64_t{kOverlayHeight} * r + p.Y), WeatherSheet, shape);
    }
}
