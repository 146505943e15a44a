/*
 * Keeps, animates and draws the pictures that scripts show over the map. Show sets the current
 * values and their targets alike and loads the image, Move sets only targets and a frame count,
 * and Update then brings the current values a step nearer on each call, for Draw to turn into one
 * blit. The catalog class runs these over ids 1 to 20 and needs all of them to exist, which its
 * constructor and its load see to. Whether a picture is drawn depends on its sheet's width, not on
 * its name.
 */
#include "ZGD_Picture.h"

#include <algorithm>
#include <cmath>

#include "Exception.h"
#include "Int32.h"
#include "RunTime.h"
#include "RuntimeData.h"
#include "ZGD_Screen.h"

TSingleton<TZavgPicture> ZavgPicture;

namespace {

constexpr int kWavePeriod = 32;
// Added on each update. The phase is drawn as a byte, so the wave repeats after 256 / 8 = 32
// updates.
constexpr int kWavePhaseStep = 8;
constexpr double kFullTurn = 256;

bool IsPictureId(int32_t id) {
    return id >= 1 && id <= TZavgPicture::kPictureCount;
}

} // namespace

// ---------------------------------------------------------------- one picture

TZavgPictureItem::TZavgPictureItem(int32_t id) : TCatalogItem(id) {
    Sheet.AutoSize = true;
    // The number fields have no initialisers in the class, so they rely on this call for their
    // first values.
    Reset();
}

// The number is the chunk a value is stored under, so a renumbered field would no longer be found
// in saves already written. Zoom and tone default to their neutral 100. Sheet is not among the
// fields, which is why LoadFromStream has to fetch the image again.
void TZavgPictureItem::Describe(TCatalogFields& fields) {
    fields.String(1, "Name", Name, SkippedWhenEmpty);
    fields.Double(2, "OriginX", OriginX, 0.0);
    fields.Double(3, "OriginY", OriginY, 0.0);
    fields.Double(4, "CurrentX", CurrentX, 0.0);
    fields.Double(5, "CurrentY", CurrentY, 0.0);
    fields.Bool(6, "ScrollWithMap", ScrollWithMap, 0);
    fields.Double(7, "CurrentZoom", CurrentZoom, 100.0);
    fields.Double(8, "CurrentTransparency", CurrentTransparency, 0.0);
    fields.Bool(9, "UseTransparentColor", UseTransparentColor, 0);
    fields.Double(11, "CurrentRed", CurrentRed, 100.0);
    fields.Double(12, "CurrentGreen", CurrentGreen, 100.0);
    fields.Double(13, "CurrentBlue", CurrentBlue, 100.0);
    fields.Double(14, "CurrentSaturation", CurrentSaturation, 100.0);
    fields.Int(15, "Effect", Effect, peNone);
    fields.Double(16, "CurrentEffectPower", CurrentEffectPower, 0.0);
    fields.Double(31, "TargetX", TargetX, 0.0);
    fields.Double(32, "TargetY", TargetY, 0.0);
    fields.Int(33, "TargetZoom", TargetZoom, 100);
    fields.Int(34, "TargetTransparency", TargetTransparency, 0);
    fields.Int(41, "TargetRed", TargetRed, 100);
    fields.Int(42, "TargetGreen", TargetGreen, 100);
    fields.Int(43, "TargetBlue", TargetBlue, 100);
    fields.Int(44, "TargetSaturation", TargetSaturation, 100);
    fields.Int(46, "TargetEffectPower", TargetEffectPower, 0);
    fields.Int(51, "MoveFrames", MoveFrames, 0);
    fields.Double(52, "RotationAngle", RotationAngle, 0.0);
    fields.Int(53, "WavePhase", WavePhase, 0);
}

void TZavgPictureItem::LoadFromStream(TByteReader& stream) {
    // The fields come first, because Name and UseTransparentColor decide which image is loaded and
    // how.
    TCatalogItem::LoadFromStream(stream);
    // Only pictures 1..20 are ever drawn: another id of an edited save loads no image.
    if (!Name.empty() && IsPictureId(Id))
        LoadImage();
    else
        Sheet.SetSize(0, 0);
}

void TZavgPictureItem::LoadImage() {
    Sheet.LoadFromFile(FindResourceFile(Name, "Picture", ImageExtensions), true);
    Sheet.Transparent = UseTransparentColor != 0;
}

void TZavgPictureItem::Show(const std::string& name, int32_t x, int32_t y, bool scrollWithMap,
                            int32_t zoom, int32_t transparency, bool useTransparentColor,
                            int32_t red, int32_t green, int32_t blue, int32_t saturation,
                            int32_t effect, int32_t effectPower) {
    Name = name;
    OriginX = CurrentX = x;
    OriginY = CurrentY = y;
    ScrollWithMap = scrollWithMap;
    CurrentZoom = zoom;
    CurrentTransparency = transparency;
    UseTransparentColor = useTransparentColor;
    CurrentRed = red;
    CurrentGreen = green;
    CurrentBlue = blue;
    CurrentSaturation = saturation;
    Effect = effect;
    // Without an effect the power must be 0: Update takes a power of 1 or more under peNone for a
    // rotation winding down. A power of 8 left here would set the picture turning during a move of
    // 40 frames, which is longer than the 32 of a turn.
    CurrentEffectPower = effect == peNone ? 0.0 : effectPower;

    // With every target equal to its current value, Update finds no distance to cover and the
    // picture stands still.
    TargetX = CurrentX;
    TargetY = CurrentY;
    TargetZoom = Round32(CurrentZoom);
    TargetTransparency = Round32(CurrentTransparency);
    TargetRed = Round32(CurrentRed);
    TargetGreen = Round32(CurrentGreen);
    TargetBlue = Round32(CurrentBlue);
    TargetSaturation = Round32(CurrentSaturation);
    TargetEffectPower = Round32(CurrentEffectPower);
    MoveFrames = 0;
    RotationAngle = 0.0;
    WavePhase = 0;
    // Comes last, since it reads the Name and UseTransparentColor set above.
    LoadImage();
}

void TZavgPictureItem::Move(int32_t x, int32_t y, int32_t zoom, int32_t transparency, int32_t red,
                            int32_t green, int32_t blue, int32_t saturation, int32_t effect,
                            int32_t effectPower, int32_t frames) {
    // Shown at x 100 and scrolled by -30, a picture has OriginX 100 and TargetX 70. A move to 200
    // then aims at 200 + 70 - 100 = 170, and OriginX becomes 200.
    if (ScrollWithMap) {
        // The map scrolling gathered in the old target carries over.
        TargetX = x + TargetX - OriginX;
        TargetY = y + TargetY - OriginY;
    } else {
        TargetX = x;
        TargetY = y;
    }
    // The new position is the one the next move measures the scrolling from,
    // so that a move does not carry the previous move's distance along.
    OriginX = x;
    OriginY = y;
    TargetZoom = zoom;
    TargetTransparency = transparency;
    TargetRed = red;
    TargetGreen = green;
    TargetBlue = blue;
    TargetSaturation = saturation;

    if (effect == Effect && effect != peNone) {
        TargetEffectPower = effectPower;
    } else if (Effect == peWave && effect == peNone) {
        // Effect stays peWave, so the phase keeps counting and a later move can raise the power
        // again.
        TargetEffectPower = 0; // the wave fades out
    } else if (Effect == peRotation && effect == peNone) {
        // CurrentEffectPower is left as it is, because Update needs it as the speed at which the
        // turn is completed.
        Effect = peNone; // the rotation winds down
    } else if ((Effect == peRotation && effect == peWave) ||
               (Effect == peWave && effect == peRotation)) {
        Effect = effect;
        // The power jumps instead of easing, since a rotation speed says nothing about a wave
        // strength.
        CurrentEffectPower = effectPower;
        TargetEffectPower = effectPower;
    }
    // With 0 frames the divisor in Update is 1, so the next update goes straight to the targets.
    MoveFrames = frames;
}

// The width of 0 makes Draw skip the picture, and the empty name keeps a later load from fetching
// an image.
void TZavgPictureItem::Erase() {
    Name.clear();
    Sheet.SetSize(0, 0);
}

void TZavgPictureItem::Update() {
    // Counted down before dividing. With 90 pixels to go and MoveFrames 3, the divisors are 3, 2
    // and 1, and each update covers 30 pixels.
    if (MoveFrames > 0) --MoveFrames;
    // So the values arrive exactly on the frame the move ends.
    const double n = MoveFrames + 1.0;
    // Once the move is over n stays 1 and the current values are held at their targets, so
    // whatever shifts a position has to shift both, as ScrollBy does.
    CurrentX += (TargetX - CurrentX) / n;
    CurrentY += (TargetY - CurrentY) / n;
    CurrentZoom += (TargetZoom - CurrentZoom) / n;
    CurrentTransparency += (TargetTransparency - CurrentTransparency) / n;
    CurrentRed += (TargetRed - CurrentRed) / n;
    CurrentGreen += (TargetGreen - CurrentGreen) / n;
    CurrentBlue += (TargetBlue - CurrentBlue) / n;
    CurrentSaturation += (TargetSaturation - CurrentSaturation) / n;

    switch (Effect) {
    case peNone: {
        // A stopped rotation turns on until it completes its turn and stops
        // upright, or on until the move ends when that lasts longer than a turn.
        const double speed = std::trunc(CurrentEffectPower);
        // Written this way round so that a power that is no number leaves here too. It also keeps
        // 0 out of the division below.
        if (!(speed >= 1)) break;
        // A speed of 8 needs 256 / 8 = 32 frames for a turn. Speeds above 256 count as 0 frames
        // and are not converted, so a huge value cannot overflow.
        const int64_t turnFrames = speed > kFullTurn ? 0 : 256 / static_cast<int64_t>(speed);
        if (turnFrames < MoveFrames || RotationAngle > 0) {
            // The angle less its whole turns (exact, as Angle - 256 x Trunc (Angle / 256)).
            RotationAngle = std::fmod(RotationAngle, kFullTurn);
            RotationAngle += CurrentEffectPower;
            // With the move over, angle 250 and power 8 give 258, which becomes 0. The condition
            // above then fails and the picture rests upright.
            if (turnFrames >= MoveFrames && RotationAngle >= kFullTurn) RotationAngle = 0;
        }
        break;
    }
    case peRotation:
        CurrentEffectPower += (TargetEffectPower - CurrentEffectPower) / n;
        // Left to grow past a full turn: Draw uses only the low byte, and a rotation winding down
        // takes the whole turns off.
        RotationAngle += CurrentEffectPower;
        break;
    case peWave:
        CurrentEffectPower += (TargetEffectPower - CurrentEffectPower) / n;
        // Added in 64 bits, so that a phase near the int32_t limit, as a save may hold, does not
        // overflow.
        WavePhase = Wrap32(int64_t{WavePhase} + kWavePhaseStep);
        break;
    default:
        break;
    }
}

void TZavgPictureItem::Draw(TOrvaneBoard& board) {
    if (Sheet.GetWidth() == 0) return;
    ZavgScreen->ApplyToneAndFlash(Sheet.Tone2, Round32(CurrentRed), Round32(CurrentGreen),
                                  Round32(CurrentBlue), Round32(CurrentSaturation));
    // A transparency outside 0..100 stays within the blit's opacities.
    Sheet.Opacity = std::clamp(Round32(255 - CurrentTransparency * 255 / 100), 0, 255);
    // The shake is added only for drawing and never stored, so the position that Update eases
    // stays free of it.
    const int x = Wrap32(int64_t{Round32(CurrentX)} + ZavgScreen->ShakeOffsetX);
    const int y = Wrap32(int64_t{Round32(CurrentY)} + ZavgScreen->ShakeOffsetY);
    const int cx = Sheet.GetWidth() / 2, cy = Sheet.GetHeight() / 2;
    const TRect source = Sheet.BoundsRect();
    const double zoom = CurrentZoom / 100;
    // Keeps the low byte of the rounded angle: 300 becomes 44, and 256 becomes 0.
    const auto angle = static_cast<uint8_t>(Round32(RotationAngle));
    switch (Effect) {
    case peNone:
        // A rotation winding down is drawn at its angle until it stops upright.
        if (angle == 0)
            board.DrawZoomed(x, y, Sheet, source, cx, cy, zoom);
        else
            board.DrawRotated(x, y, Sheet, source, cx, cy, angle, zoom);
        break;
    case peRotation:
        board.DrawRotated(x, y, Sheet, source, cx, cy, angle, zoom);
        break;
    case peWave:
        board.DrawWaved(x, y, Sheet, source, cx, cy, Round32(CurrentEffectPower * 4), kWavePeriod,
                        static_cast<uint8_t>(WavePhase), zoom);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- the twenty

TZavgPicture::TZavgPicture() {
    // UpdateAll, DrawAll and EraseAll fetch each id through ById, which needs the picture to
    // exist, so the set is complete from the start.
    Reset();
}

void TZavgPicture::Reset() {
    for (int32_t id = 1; id <= kPictureCount; ++id)
        GetOrCreate(id);
}

void TZavgPicture::LoadFromStream(TByteReader& stream) {
    TCatalog::LoadFromStream(stream);
    // A save that lacks some of them still leaves every command a picture.
    Reset();
}

TZavgPictureItem& TZavgPicture::ById(int32_t id) const {
    TZavgPictureItem* item = FindById(id);
    ASSERT_TRUE_OR_FAIL(item != nullptr);
    return *item;
}

void TZavgPicture::UpdateAll() {
    for (int32_t id = 1; id <= kPictureCount; ++id)
        ById(id).Update();
}

void TZavgPicture::DrawAll(TOrvaneBoard& board) {
    for (int32_t id = 1; id <= kPictureCount; ++id)
        ById(id).Draw(board);
}

void TZavgPicture::EraseAll() {
    for (int32_t id = 1; id <= kPictureCount; ++id)
        ById(id).Erase();
}

// The member pointers choose the axis, so one loop serves all four directions. Shifting current
// and target alike leaves the remaining distance of a move unchanged, and it builds up the gap
// between target and origin that Move carries over.
void TZavgPicture::ScrollBy(double TZavgPictureItem::*current, double TZavgPictureItem::*target,
                            double pixels) {
    for (int32_t i = 0; i < Count(); ++i) {
        TZavgPictureItem& picture = *ItemAt(i);
        if (!picture.ScrollWithMap) continue;
        picture.*current += pixels;
        picture.*target += pixels;
    }
}

void TZavgPicture::ScrollDown(int32_t n) {
    // Dividing by 16.0 keeps fractions of a pixel: a step of 4 moves the picture by 0.25, where an
    // integer division would lose it.
    ScrollBy(&TZavgPictureItem::CurrentY, &TZavgPictureItem::TargetY, -(n / 16.0));
}

void TZavgPicture::ScrollUp(int32_t n) {
    ScrollBy(&TZavgPictureItem::CurrentY, &TZavgPictureItem::TargetY, n / 16.0);
}

void TZavgPicture::ScrollLeft(int32_t n) {
    ScrollBy(&TZavgPictureItem::CurrentX, &TZavgPictureItem::TargetX, n / 16.0);
}

void TZavgPicture::ScrollRight(int32_t n) {
    ScrollBy(&TZavgPictureItem::CurrentX, &TZavgPictureItem::TargetX, -(n / 16.0));
}
