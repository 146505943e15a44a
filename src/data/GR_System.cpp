/*
 * Draws windows, the cursor, arrows, shadows, the timer and text from one system image held in
 * Sheet. DrawOnScreen puts pieces straight on OrvaneDraw's board, while DrawWindow, DrawCursor and
 * DrawText write into a sheet the caller passes. Text goes one character at a time through
 * GlyphBoard, which RenderPiece or DrawExtraGlyph fills as a mask and DrawText then colours with
 * pixels of the system image. Sheet's drawing settings are shared by these paths, so a method that
 * lowers the opacity must put it back.
 */
#include "GR_System.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "ExtraFont.h"
#include "GlyphRenderer.h"
#include "HelperUtils.h"
#include "OrvaneDraw.h"
#include "RuntimeData.h"

// The renderer fills GlyphBoard through a bare pointer and DrawText reads it with kGlyphSize as
// the row length, so the two sizes must agree.
static_assert(TZavSystemGraphic::kGlyphSize == platform::kGlyphSize);

TSingleton<TZavSystemGraphic> SystemGraphic;

namespace {

constexpr int kPiece = 8;
// "$" and a letter take the place of a full-width space.
constexpr std::string_view kFullWidthSpace = "\x81\x40";

// A position far outside any sheet stays outside when narrowed.
int ToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

void PutPixel(TOrvaneSheet& sheet, int64_t x, int64_t y, uint8_t index) {
    // Glyphs may hang over an edge of the sheet; their outside pixels are dropped here, before the
    // position is narrowed to int.
    if (x < 0 || y < 0 || x >= sheet.GetWidth() || y >= sheet.GetHeight()) return;
    sheet.RowPointer(static_cast<int>(y))[x] = index;
}

// Ideographic comma and full stop, full-width comma and full stop: these may
// still sit on the last column a line allows.
bool IsClosingPunctuation(std::string_view piece) {
    return piece.size() == 2 && static_cast<unsigned char>(piece[0]) == 0x81 &&
           static_cast<unsigned char>(piece[1]) >= 0x41 &&
           static_cast<unsigned char>(piece[1]) <= 0x44;
}

} // namespace

void LoadResourceImage(TOrvaneSheet& sheet, const std::string& name, const std::string& folder,
                       TPoint origin) {
    // A search result equal to the name counts as not found. The sheet is cleared before the
    // error, so the previous image does not linger; an empty name skips this check and goes on to
    // the loader.
    const std::string path = FindResourceFile(name, folder, ImageExtensions);
    if (!name.empty() && path == name) {
        sheet.Clear();
        throw Exception("Cannot open file \"" + name + "\"");
    }
    sheet.LoadFromFileAt(path, origin, true);
}

TZavSystemGraphic::TZavSystemGraphic() {
    Sheet.SetSize(kWidth, kHeight);
    const TExtraFontImage image = ExtraFontImage();
    ExtraGlyphs.SetSize(kExtraFontWidth, kExtraFontHeight);
    // The font image is packed without gaps, kExtraFontWidth pixels a row; copying row by row
    // keeps this independent of how the sheet lays out its own rows.
    for (int y = 0; y < kExtraFontHeight; ++y)
        std::copy_n(image.Pixels.begin() + static_cast<ptrdiff_t>(y) * kExtraFontWidth,
                    kExtraFontWidth, ExtraGlyphs.RowPointer(y));
    for (size_t i = 0; i < image.Palette.size(); ++i)
        ExtraGlyphs.SetPaletteEntry(static_cast<int>(i), image.Palette[i].Red,
                                    image.Palette[i].Green, image.Palette[i].Blue);
    ExtraGlyphs.RebuildColors();
    SelectFont(0);
}

void TZavSystemGraphic::LoadGraphic(const std::string& name) {
    LoadResourceImage(Sheet, name, "System");
}

void TZavSystemGraphic::SelectFont(int32_t flag) {
    FontChoice = flag;
    GlyphFontName = flag != 0 ? "Pimlor" : "Quendra";
}

// The palette colour of the pixel at (0, 32), packed as 0xRRGGBB: red 16, green 32, blue 48 give
// 0x102030.
uint32_t TZavSystemGraphic::BackgroundColor() const {
    const TPaletteEntry& entry = Sheet.Palette[SystemPixel(0, 32)];
    return uint32_t{entry.Red} << 16 | uint32_t{entry.Green} << 8 | entry.Blue;
}

// Outside the image the answer is index 0, so callers may compute source positions without
// checking them first.
uint8_t TZavSystemGraphic::SystemPixel(int64_t x, int64_t y) const {
    if (x < 0 || y < 0 || x >= Sheet.GetWidth() || y >= Sheet.GetHeight()) return 0;
    return Sheet.RowPointer(static_cast<int>(y))[x];
}

void TZavSystemGraphic::DrawOnScreen(int x, int y, const TRect& srcRect) {
    if (!OrvaneDraw || !OrvaneDraw->Board) return;
    Sheet.Transparent = true;
    OrvaneDraw->Board->Draw(x, y, Sheet, srcRect);
}

void TZavSystemGraphic::DrawUpArrow(int x, int y) {
    DrawOnScreen(x, y, {40, 8, 56, 16});
}

void TZavSystemGraphic::DrawDownArrow(int x, int y) {
    DrawOnScreen(x, y, {40, 16, 56, 24});
}

void TZavSystemGraphic::DrawShadow(int x, int y, int alpha) {
    // Two shadow pieces are laid over each other at a quarter of alpha, 255 giving 63. Without the
    // reset to 255 below, whatever is drawn from Sheet next would be just as faint.
    Sheet.Opacity = alpha / 4;
    DrawOnScreen(x, y, {128, 32, 144, 48});
    DrawOnScreen(x, y, {144, 32, 160, 48});
    Sheet.Opacity = 255;
}

void TZavSystemGraphic::DrawTimer(int x, int y, int32_t frames) {
    char text[32];
    // Counts 60 frames to the second: 4530 frames give "01:15". The loop skips position 2, the
    // colon, which is drawn at the end only in the second half of each second; here 4530 % 60 is
    // 30, so it shows.
    std::snprintf(text, sizeof text, "%.2d:%.2d", frames / 3600, (frames / 60) % 60);
    for (int position : {0, 1, 3, 4}) {
        const char c = text[position];
        // The party timer keeps to two digits of minutes; anything else shows no digit.
        if (c < '0' || c > '9') continue;
        const int digitX = 32 + 8 * (c - '0');
        DrawOnScreen(x + 8 * position, y, {digitX, 32, digitX + 8, 48});
    }
    if (frames % 60 >= 30) DrawOnScreen(x + 16, y, {112, 32, 120, 48});
}

void TZavSystemGraphic::DrawEquipIndicator(int x, int y, int row, int column) {
    const int left = 128 + 8 * column, top = 8 * row;
    DrawOnScreen(x, y, {left, top, left + 8, top + 8});
}

void TZavSystemGraphic::CopyPiece(TOrvaneSheet& sheet, int64_t x, int64_t y, int srcX, int srcY) {
    Sheet.Transparent = true;
    sheet.CopyFrom(ToInt(x), ToInt(y), Sheet, {srcX, srcY, srcX + kPiece, srcY + kPiece});
}

void TZavSystemGraphic::DrawWindow(TOrvaneSheet& sheet, int x, int y, int width, int height) {
    // Only the part inside the sheet is visited; the source follows the whole area.
    const int64_t firstRow = std::max<int64_t>(0, -int64_t{y});
    const int64_t endRow = std::min<int64_t>(height, int64_t{sheet.GetHeight()} - y);
    const int64_t firstColumn = std::max<int64_t>(0, -int64_t{x});
    const int64_t endColumn = std::min<int64_t>(width, int64_t{sheet.GetWidth()} - x);
    // Style 0 stretches the 32 by 32 background over the window, so column 80 of 160 reads source
    // column 16; other styles repeat it, and column 40 reads 8.
    const bool stretched = WindowStyle == 0;
    // The source column of each destination column, worked out once a call.
    std::vector<uint8_t> sourceColumns;
    for (int64_t i = firstColumn; i < endColumn; ++i)
        sourceColumns.push_back(static_cast<uint8_t>(stretched ? i * 32 / width : i % 32));
    // With no visible column the loop must not run, as the row pointer below would be formed
    // outside the row.
    for (int64_t r = firstRow; r < endRow && !sourceColumns.empty(); ++r) {
        uint8_t* row = sheet.RowPointer(static_cast<int>(y + r)) + (x + firstColumn);
        const int64_t sourceRow = stretched ? r * 32 / height : r % 32;
        for (size_t k = 0; k < sourceColumns.size(); ++k)
            row[k] = SystemPixel(sourceColumns[k], sourceRow);
    }
    // Too small for a corner piece: the window keeps its background and gets no frame.
    if (width < kPiece || height < kPiece) return;

    // Edge pieces between the corners, with the width rounded up to whole pieces. Width 100 gives
    // 13 - 2 = 11 pieces, the last covering columns 88 to 95, while the right corner starts at 92.
    const int64_t across = (int64_t{width} + 7) / 8 - 2;
    for (int64_t k = 1; k <= across; ++k) {
        const int e = k % 2 == 1 ? 16 : 8;
        CopyPiece(sheet, x + 8 * k, y, 32 + e, 0);
        CopyPiece(sheet, x + 8 * k, int64_t{y} + height - 8, 32 + e, 24);
    }
    const int64_t down = (int64_t{height} + 7) / 8 - 2;
    for (int64_t k = 1; k <= down; ++k) {
        const int e = k % 2 == 1 ? 16 : 8;
        CopyPiece(sheet, x, y + 8 * k, 32, e);
        CopyPiece(sheet, int64_t{x} + width - 8, y + 8 * k, 56, e);
    }
    // Corners come last so that they lie over the edge pieces that run into them when a side is no
    // multiple of 8.
    const int64_t right = int64_t{x} + width - 8, bottom = int64_t{y} + height - 8;
    CopyPiece(sheet, x, y, 32, 0);
    CopyPiece(sheet, right, y, 56, 0);
    CopyPiece(sheet, x, bottom, 32, 24);
    CopyPiece(sheet, right, bottom, 56, 24);
}

void TZavSystemGraphic::DrawCursor(TOrvaneSheet& sheet, const TRect& rect, int frame) {
    const int64_t w = int64_t{rect.Right} - rect.Left, h = int64_t{rect.Bottom} - rect.Top;
    if (w < kPiece || h < kPiece) return;
    // Each frame is a block 32 pixels wide, at 64 for frame 0 and 96 for frame 1. Frame 2 would
    // start at 128, where DrawEquipIndicator takes its pieces.
    const int b = 64 + 32 * frame;
    const int64_t left = rect.Left, top = rect.Top;
    const int64_t across = (w + 7) / 8 - 2, down = (h + 7) / 8 - 2;
    const auto inner = [](int64_t k) { return k % 2 == 1 ? 16 : 8; };

    // Same piece layout as the window frame, but the inside is tiled too. Inside, edges, then
    // corners: each later step covers the overlap of the one before.
    for (int64_t k = 1; k <= down; ++k)
        for (int64_t j = 1; j <= across; ++j)
            CopyPiece(sheet, left + 8 * j, top + 8 * k, b + inner(j), inner(k));
    for (int64_t j = 1; j <= across; ++j) {
        CopyPiece(sheet, left + 8 * j, top, b + inner(j), 0);
        CopyPiece(sheet, left + 8 * j, top + h - 8, b + inner(j), 24);
    }
    for (int64_t k = 1; k <= down; ++k) {
        CopyPiece(sheet, left, top + 8 * k, b, inner(k));
        CopyPiece(sheet, left + w - 8, top + 8 * k, b + 24, inner(k));
    }
    CopyPiece(sheet, left, top, b, 0);
    CopyPiece(sheet, left + w - 8, top, b + 24, 0);
    CopyPiece(sheet, left, top + h - 8, b, 24);
    CopyPiece(sheet, left + w - 8, top + h - 8, b + 24, 24);
}

void TZavSystemGraphic::RenderPiece(std::string_view piece) {
    platform::RenderGlyph(GlyphFontName, std::string(piece), GlyphBoard.data());
}

void TZavSystemGraphic::DrawExtraGlyph(char letter) {
    // A to Z are glyphs 0 to 25 and a to z 26 to 51, so 'c' is 28. The letter must be a Latin one,
    // which DrawText checks before calling.
    const int glyph = letter <= 'Z' ? letter - 'A' : 26 + (letter - 'a');
    const int left = kExtraGlyphSize * (glyph % kExtraGlyphsPerRow);
    const int top = kExtraGlyphSize * (glyph / kExtraGlyphsPerRow);
    // As drawn onto a black board: every pixel that is not black is ink.
    for (int r = 0; r < kGlyphSize; ++r)
        for (int j = 0; j < kGlyphSize; ++j) {
            const TPaletteEntry& c = ExtraGlyphs.Palette[ExtraGlyphs.RowPointer(top + r)[left + j]];
            GlyphBoard[r * kGlyphSize + j] = (c.Red | c.Green | c.Blue) != 0;
        }
}

void TZavSystemGraphic::DrawText(TOrvaneSheet& sheet, int x, int y, std::string_view text,
                                 int colour) {
    const uint8_t shadow = SystemPixel(16, 32);
    // Colours lie ten to a row in two rows of 16 by 16 swatches from y 48. Colour 13 reads from
    // (50, 68), and colour 20 wraps round to colour 0.
    const int64_t textureX = 16 * int64_t{colour % 10} + 2;
    const int64_t textureY = 48 + 16 * int64_t{(colour / 10) % 2} + 4;
    size_t i = 0;
    int64_t pen = x;
    while (i < text.size()) {
        const auto first = static_cast<unsigned char>(text[i]);
        // Byte 1 draws nothing and moves the pen by 3 pixels, half a single-byte character.
        if (first == 0x01) {
            i += 1;
            pen += 3;
            continue;
        }
        std::string_view piece = text.substr(i, IsLeadByte(first) ? 2 : 1);
        // A lead byte that ends the text has no character to make.
        if (IsLeadByte(first) && piece.size() == 1) piece = " ";

        // Cleared for each character, so no ink of the previous one can show through.
        GlyphBoard.fill(0);
        if (piece == "$" && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (IsLatinLetter(next)) {
                DrawExtraGlyph(next);
                piece = kFullWidthSpace;
            } else {
                // "$$" shows one "$": this step passes one of them and the loop's end the other.
                // Before any other character "$" stands for itself, and that character is handled
                // in the next round.
                if (next == '$') i += 1;
                RenderPiece("$");
            }
        } else {
            RenderPiece(piece);
        }

        const int64_t width = 6 * static_cast<int64_t>(piece.size());
        // On a sheet 320 wide a double-byte character has its last column at 320 - 12 - 6 = 302:
        // it is drawn left of that, and at 302 only if it is closing punctuation. The pen moves on
        // even when nothing is drawn.
        const int64_t lastPen = sheet.GetWidth() - width - 6;
        if (pen < lastPen || (pen == lastPen && IsClosingPunctuation(piece))) {
            for (int r = 0; r < kGlyphSize; ++r)
                for (int j = 0; j < kGlyphSize; ++j) {
                    if (!GlyphBoard[r * kGlyphSize + j]) continue;
                    // The shadow falls one pixel right and down, on a row still to be scanned, so
                    // the glyph's own ink there overwrites it later. Shadow index 0 means no
                    // shadow.
                    if (shadow != 0) PutPixel(sheet, pen + 1 + j, int64_t{y} + 3 + r, shadow);
                    PutPixel(sheet, pen + j, int64_t{y} + 2 + r,
                             SystemPixel(textureX + j, textureY + r));
                }
        }
        i += piece.size();
        pen += width;
    }
}
