/*
 * Turns one 320 by 240 picture into another and runs the frame step that fades and flashes share.
 * ShowScreen and EraseScreen put the old picture in BeforeBoard and the new one in AfterBoard,
 * then Transition plays the chosen effect on the screen board. Block and strip effects add pieces
 * to what the screen already holds, while scrolls, splits, zoom, mosaic and wave compose each
 * shown frame from the two boards. Plain fades move the screen's brightness and repaint as they
 * go. When drawing falls behind, frames go unshown but the frame wait is still made.
 */
#include "ZS_Base.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "HelperUtils.h"
#include "MultiInput.h"
#include "OrvaneDraw.h"
#include "RunTime.h"
#include "ZGD_Party.h"
#include "ZGD_System.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr TRect kWholeScreen{0, 0, kWidth, kHeight};
constexpr int kBlockColumns = 80;
constexpr int kBlocks = 4800; // 80 by 60 blocks of 4 by 4 pixels
constexpr int kBlocksPerFrame = 120;

// Follows the Board pointer at each call, so it may be used only while a board exists; Paint tests
// for that before drawing.
TOrvaneBoard& Screen() { return *OrvaneDraw->Board; }

void FlushInput() {
    MultiInput->Flush();
}

void CopyPiece(const TOrvaneBoard& source, int x, int y, int width, int height) {
    Screen().CopyFrom(x, y, source, Bounds(x, y, width, height));
}

// Places the part (x, y, width, height) of the source board at (toX, toY).
void Place(const TOrvaneBoard& source, int x, int y, int width, int height, int toX, int toY) {
    Screen().CopyFrom(toX, toY, source, Bounds(x, y, width, height));
}

// Stretches a rectangle of the source over the whole screen, nearest pixel.
void StretchOverScreen(const TOrvaneBoard& source, const TRect& part) {
    const int w = part.Width(), h = part.Height();
    // An empty part leaves the screen as it is, as in the first step of a zoom that shows, where
    // the part is 0 by 0.
    if (w <= 0 || h <= 0) return;
    int columns[kWidth];
    // Integer division keeps the index inside the part: with w = 8, x = 319 gives 319 * 8 / 320 =
    // 7, the last column. The part itself must lie within the source, as rows are read without a
    // check.
    for (int x = 0; x < kWidth; ++x) columns[x] = part.Left + x * w / kWidth;
    for (int y = 0; y < kHeight; ++y) {
        const uint16_t* from = source.RowPointer(part.Top + y * h / kHeight);
        uint16_t* to = Screen().RowPointer(y);
        for (int x = 0; x < kWidth; ++x) to[x] = from[columns[x]];
    }
}

// Where the zoom closes in or opens out: the party character in the field,
// else the middle of the screen.
TPoint ZoomCentre() {
    if (ZavgSystem->SceneRequest == snField)
        return {ZavgParty->ScreenX(), ZavgParty->ScreenY()};
    return {kWidth / 2, kHeight / 2};
}

std::vector<int> BlockOrder(uint8_t type) {
    std::vector<int> order(kBlocks);
    if (type == ttBlocksUp) {
        for (int k = 0; k < kBlocks; ++k) order[k] = kBlocks - 1 - k;
    } else {
        std::iota(order.begin(), order.end(), 0);
    }
    if (type == ttRandomBlocks) {
        // Swapping keeps every block number in the list exactly once, so no block is left out or
        // copied twice.
        for (int k = 0; k < kBlocks; ++k) std::swap(order[k], order[Random(kBlocks)]);
    } else {
        // A local shuffle keeps the rough direction of the rows.
        for (int k = 800; k < 4000; ++k) std::swap(order[k], order[k - 800 + Random(1600)]);
    }
    return order;
}

} // namespace

// Frames are dropped from half the permitted lag on, before the full lag is reached.
bool FrameLags() { return OrvaneDraw->FramesBehind() >= OrvaneDraw->MaxLag() / 2; }

TZavScene::TZavScene()
    : BeforeBoard(std::make_unique<TOrvaneBoard>()), AfterBoard(std::make_unique<TOrvaneBoard>()) {
    // Both boards need the full screen size from the start, since the row loops below read 320 by
    // 240 pixels from them unchecked.
    BeforeBoard->SetSize(kWidth, kHeight);
    AfterBoard->SetSize(kWidth, kHeight);
}

void TZavScene::Reset() {
    BeforeBoard->Clear();
    AfterBoard->Clear();
}

void TZavScene::Paint() {
    // Once the main form has closed there is no board to draw on; the next
    // frame wait ends every loop.
    if (OrvaneDraw->Board) Draw();
}

void TZavScene::WaitFrame() {
    if (!FrameLags()) {
        Paint();
        OrvaneDraw->Present();
    }
    OrvaneDraw->WaitFrame();
}

void TZavScene::FadeIn(double step) {
    // The running value stays a double so that fractional steps add up; the brightness itself
    // takes whole numbers only.
    double v = Screen().Brightness;
    // The step must be above 0, or the brightness never reaches 100. A step of 3 from 0 takes 34
    // frames: 99 after 33, then 102 cut to 100.
    while (Screen().Brightness < 100) {
        v += step;
        Screen().Brightness = std::min(static_cast<int>(Trunc(v)), 100);
        WaitFrame();
    }
    Paint();
    OrvaneDraw->Present();
    FlushInput();
}

void TZavScene::FadeOut(double step) {
    double v = Screen().Brightness;
    while (Screen().Brightness > 0) {
        v -= step;
        Screen().Brightness = std::max(static_cast<int>(Trunc(v)), 0);
        WaitFrame();
    }
    Paint();
    OrvaneDraw->Present();
    FlushInput();
}

void TZavScene::Flash() {
    for (int twice = 0; twice < 2; ++twice)
        for (int k = 0; k < 10; ++k) {
            // Falls from 200 to 110 in ten frames, twice over; the normal 100 is set after the
            // loops.
            Screen().Brightness = 200 - 10 * k;
            WaitFrame();
        }
    Screen().Brightness = 100;
    Paint();
    OrvaneDraw->Present();
    FlushInput();
}

void TZavScene::ShowScreen(uint8_t type) {
    // A fade keeps the current brightness, because Transition uses it to choose between fading in
    // from dark and blending two pictures.
    if (type != ttFade) Screen().Brightness = 100;
    // Paint draws over the screen board, so the old picture must be saved before it.
    BeforeBoard->CopyFrom(0, 0, Screen(), kWholeScreen);
    Paint();
    AfterBoard->CopyFrom(0, 0, Screen(), kWholeScreen);
    // Puts the old picture back, since the block and strip effects copy the new one onto it piece
    // by piece.
    Screen().CopyFrom(0, 0, *BeforeBoard, kWholeScreen);
    Transition(true, type);
    FlushInput();
}

void TZavScene::EraseScreen(uint8_t type) {
    // Brings the screen board up to date first, so that the effect starts from the scene's current
    // picture.
    Paint();
    BeforeBoard->CopyFrom(0, 0, Screen(), kWholeScreen);
    AfterBoard->Clear();
    Transition(false, type);
    // Leaves the screen dark, so a later ShowScreen with ttFade takes the fade-in and not the
    // blend.
    Screen().Brightness = 0;
    Paint();
    FlushInput();
}

void TZavScene::Transition(bool show, uint8_t type) {
    if (type == ttInstant) {
        Screen().CopyFrom(0, 0, *AfterBoard, kWholeScreen);
        OrvaneDraw->Present();
        return;
    }
    if (type == ttFade) {
        if (!show) FadeOut(3);
        else if (Screen().Brightness < 100) FadeIn(3);
        else CrossFade();
        return;
    }
    std::vector<int> order;
    // The range tests in this method depend on the order of the tt constants; a new effect must be
    // placed in the matching range.
    if (type >= ttRandomBlocks && type <= ttBlocksUp) order = BlockOrder(type);
    for (int i = 0; i < kTransitionFrames; ++i) {
        // Pieces build up the picture, so they are copied even in frames not shown.
        if (type >= ttRandomBlocks && type <= ttCentreToBorder) CopyBlocks(show, type, i, order);
        if (!FrameLags()) {
            if (type >= ttScrollUp && type <= ttWave) ComposeFrame(show, type, i);
            OrvaneDraw->Present();
        }
        OrvaneDraw->WaitFrame();
    }
}

void TZavScene::CopyBlocks(bool show, uint8_t type, int i, const std::vector<int>& order) {
    const TOrvaneBoard& after = *AfterBoard;
    switch (type) {
    case ttRandomBlocks:
    case ttBlocksDown:
    case ttBlocksUp:
        // 4800 blocks at 120 a frame are used up after 40 frames; a later i would read past the
        // end of order.
        if (i >= kBlocks / kBlocksPerFrame) return;
        for (int k = kBlocksPerFrame * i; k < kBlocksPerFrame * (i + 1); ++k) {
            const int n = order[k];
            // Block 163, for example, is column 3 of row 2, so its corner is at (12, 8).
            CopyPiece(after, 4 * (n % kBlockColumns), 4 * (n / kBlockColumns), 4, 4);
        }
        return;
    case ttBlinds: {
        // Each row of a band of 8 lasts five frames. At i = 12, r is 2: row 5 of each band is
        // copied when showing, row 2 when erasing.
        const int r = i / 5;
        for (int band = 0; band < 30; ++band)
            CopyPiece(after, 0, show ? 8 * band + 7 - r : 8 * band + r, kWidth, 1);
        return;
    }
    case ttHorizontalStrips:
        // The two sets interlock: from the top come rows 0, 6, 12 and on, from the bottom 237,
        // 231, 225 and on, each 3 high, so each set fills the gaps of the other.
        CopyPiece(after, 0, 6 * i, kWidth, 3);
        CopyPiece(after, 0, 237 - 6 * i, kWidth, 3);
        return;
    case ttVerticalStrips:
        CopyPiece(after, 8 * i, 0, 4, kHeight);
        CopyPiece(after, 316 - 8 * i, 0, 4, kHeight);
        return;
    case ttBorderToCentre:
        CopyPiece(after, 0, 3 * i, kWidth, 3);
        CopyPiece(after, 0, 240 - 3 * i, kWidth, 3);
        CopyPiece(after, 4 * i, 0, 4, kHeight);
        CopyPiece(after, 320 - 4 * i, 0, 4, kHeight);
        return;
    case ttCentreToBorder:
        CopyPiece(after, 160 - 4 * i, 120 - 3 * i, 8 * i, 6 * i);
        return;
    default: return;
    }
}

void TZavScene::ComposeFrame(bool show, uint8_t type, int i) {
    const TOrvaneBoard& before = *BeforeBoard;
    const TOrvaneBoard& after = *AfterBoard;
    switch (type) {
    case ttScrollUp:
        // The two pictures move as one strip: at i = 10 the old one sits at -60 and the new one at
        // 180, just below it. Targets reach outside the board here and in the splits, so CopyFrom
        // has to clip them.
        Place(before, 0, 0, kWidth, kHeight, 0, -6 * i);
        Place(after, 0, 0, kWidth, kHeight, 0, 240 - 6 * i);
        return;
    case ttScrollDown:
        Place(after, 0, 0, kWidth, kHeight, 0, 6 * i - 240);
        Place(before, 0, 0, kWidth, kHeight, 0, 6 * i);
        return;
    case ttScrollLeft:
        Place(before, 0, 0, kWidth, kHeight, -8 * i, 0);
        Place(after, 0, 0, kWidth, kHeight, 320 - 8 * i, 0);
        return;
    case ttScrollRight:
        Place(after, 0, 0, kWidth, kHeight, 8 * i - 320, 0);
        Place(before, 0, 0, kWidth, kHeight, 8 * i, 0);
        return;
    case ttVerticalSplit:
        if (show) {
            // At i = 10 the top half sits at -90 and shows 30 rows, the bottom half starts at row
            // 210, and the old picture keeps the 180 rows between.
            Place(after, 0, 0, 320, 120, 0, 3 * i - 120);
            Place(after, 0, 120, 320, 120, 0, 240 - 3 * i);
            Place(before, 0, 3 * i, 320, 240 - 6 * i, 0, 3 * i);
        } else {
            Place(before, 0, 0, 320, 120, 0, -3 * i);
            Place(before, 0, 120, 320, 120, 0, 120 + 3 * i);
            // Fills the gap between the parting halves: at i = 10, rows 90 to 149.
            Place(after, 0, 120 - 3 * i, 320, 6 * i, 0, 120 - 3 * i);
        }
        return;
    case ttHorizontalSplit:
        if (show) {
            Place(after, 0, 0, 160, 240, 4 * i - 160, 0);
            Place(after, 160, 0, 160, 240, 320 - 4 * i, 0);
            Place(before, 4 * i, 0, 320 - 8 * i, 240, 4 * i, 0);
        } else {
            Place(before, 0, 0, 160, 240, -4 * i, 0);
            Place(before, 160, 0, 160, 240, 160 + 4 * i, 0);
            Place(after, 160 - 4 * i, 0, 8 * i, 240, 160 - 4 * i, 0);
        }
        return;
    case ttQuarterSplit:
        if (show) {
            // The full picture goes down first, because the quarters placed after it must cover
            // it.
            Place(before, 0, 0, kWidth, kHeight, 0, 0);
            Place(after, 0, 0, 160, 120, 4 * i - 160, 3 * i - 120);
            Place(after, 160, 0, 160, 120, 320 - 4 * i, 3 * i - 120);
            Place(after, 0, 120, 160, 120, 4 * i - 160, 240 - 3 * i);
            Place(after, 160, 120, 160, 120, 320 - 4 * i, 240 - 3 * i);
        } else {
            Place(after, 0, 0, kWidth, kHeight, 0, 0);
            Place(before, 0, 0, 160, 120, -4 * i, -3 * i);
            Place(before, 160, 0, 160, 120, 160 + 4 * i, -3 * i);
            Place(before, 0, 120, 160, 120, -4 * i, 120 + 3 * i);
            Place(before, 160, 120, 160, 120, 160 + 4 * i, 120 + 3 * i);
        }
        return;
    case ttZoom: Zoom(show, i); return;
    case ttMosaic:
        if (show) Mosaic(after, 41 - i);
        else Mosaic(before, i + 1);
        return;
    case ttWave:
        if (show) Wave(after, 41 - i);
        else Wave(before, i + 1);
        return;
    default: return;
    }
}

void TZavScene::Zoom(bool show, int i) {
    const TPoint c = ZoomCentre();
    if (show) {
        // A weighted mean that moves from the zoom centre to the middle of the screen. With c.X =
        // 100 and i = 20 it is (4000 + 3200) / 60 = 120, so the part starts at 120 - 80 = 40 and
        // is 160 wide.
        const int x0 = (2 * c.X * (40 - i) + 160 * i) / (80 - i);
        const int y0 = (2 * (c.Y - 8) * (40 - i) + 120 * i) / (80 - i);
        // The clamp keeps the whole part inside the source, which StretchOverScreen requires.
        StretchOverScreen(*AfterBoard, Bounds(Clamp(x0 - 4 * i, 0, 320 - 8 * i),
                                              Clamp(y0 - 3 * i, 0, 240 - 6 * i), 8 * i, 6 * i));
    } else {
        const int x0 = (2 * c.X * i + 160 * (40 - i)) / (40 + i);
        const int y0 = (2 * (c.Y - 8) * i + 120 * (40 - i)) / (40 + i);
        StretchOverScreen(*BeforeBoard,
                          Bounds(Clamp(x0 - 4 * (40 - i), 0, 8 * i),
                                 Clamp(y0 - 3 * (40 - i), 0, 6 * i), 320 - 8 * i, 240 - 6 * i));
    }
}

void TZavScene::Mosaic(const TOrvaneBoard& source, int size) {
    // The random offset shifts the grid at each frame. The size must be at least 1, as it is a
    // divisor and the range of the random number.
    const int o = Random(size) + size / 2;
    int columns[kWidth];
    // Each cell repeats one source pixel from inside it: with size 4 and o = 3, columns 1 to 4 all
    // read column 2. Cells cut by an edge are clamped to the picture.
    for (int x = 0; x < kWidth; ++x)
        columns[x] = Clamp(size * ((x + o) / size) - size / 2, 0, kWidth - 1);
    for (int y = 0; y < kHeight; ++y) {
        const uint16_t* from = source.RowPointer(Clamp(size * ((y + o) / size) - size / 2, 0, kHeight - 1));
        uint16_t* to = Screen().RowPointer(y);
        for (int x = 0; x < kWidth; ++x) to[x] = from[columns[x]];
    }
}

void TZavScene::Wave(const TOrvaneBoard& source, int amplitude) {
    for (int y = 0; y < kHeight; ++y) {
        // The shift repeats every 32 rows, as 8 * 32 = 256. Each change of amplitude by 1 also
        // moves the pattern by 16, the same as two rows.
        const int e = static_cast<int>(
            Trunc(ByteSin(static_cast<uint8_t>((8 * y + 16 * amplitude) % 256)) * 2 * amplitude));
        const uint16_t* from = source.RowPointer(y);
        uint16_t* to = Screen().RowPointer(y);
        for (int x = 0; x < kWidth; ++x) {
            const int sx = x + e;
            // Pixels shifted in from outside the picture become 0 and are not read from the row.
            to[x] = sx >= 0 && sx < kWidth ? from[sx] : 0;
        }
    }
}

void TZavScene::CrossFade() {
    for (int i = 0; i < kTransitionFrames; ++i) {
        if (!FrameLags()) {
            const int w = 256 - 32 * i / 5;
            for (int y = 0; y < kHeight; ++y) {
                const uint16_t* b = BeforeBoard->RowPointer(y);
                const uint16_t* a = AfterBoard->RowPointer(y);
                uint16_t* to = Screen().RowPointer(y);
                for (int x = 0; x < kWidth; ++x) {
                    // Pixels hold 5 bits of red, 6 of green and 5 of blue, blended apart. The
                    // weights add up to 257, yet no channel overflows: 31 * 257 / 256 is still 31,
                    // and 63 stays 63.
                    const int red = ((b[x] >> 11) * w + (a[x] >> 11) * (257 - w)) / 256;
                    const int green = (((b[x] >> 5) & 63) * w + ((a[x] >> 5) & 63) * (257 - w)) / 256;
                    const int blue = ((b[x] & 31) * w + (a[x] & 31) * (257 - w)) / 256;
                    to[x] = static_cast<uint16_t>(red << 11 | green << 5 | blue);
                }
            }
            OrvaneDraw->Present();
        }
        OrvaneDraw->WaitFrame();
    }
    FlushInput();
}
