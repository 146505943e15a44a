#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Geometry.h"
#include "OrvaneSheet.h"
#include "Singleton.h"

// Loads an image that game data names from a resource folder of the game
// (FindResourceFile) into Sheet at Origin, errors raised. An empty name clears
// the sheet. A name found in neither the game nor the package folder fails as
// a file that cannot be opened, without being opened as it stands: that name
// could reach anywhere on this machine.
void LoadResourceImage(TOrvaneSheet& sheet, const std::string& name, const std::string& folder,
                       TPoint origin = {0, 0});

// The game's interface skin, one 160 by 80 image in the folder "System": the
// window background and frame, the selection cursor, the scroll arrows, the
// timer digits, the shop's equipment marks, the vehicle shadow, the screen
// background colour and the twenty text colours. It also draws text into the
// 8-bit window sheets, which carry the skin's palette.
class TZavSystemGraphic {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 80;
    static constexpr int kGlyphSize = 12;

    TZavSystemGraphic();
    TZavSystemGraphic(const TZavSystemGraphic&) = delete;
    TZavSystemGraphic& operator=(const TZavSystemGraphic&) = delete;

    // Reloads the image every time, errors raised.
    void LoadGraphic(const std::string& name);
    // Non-zero: the mincho-style font "Pimlor", else the gothic-style "Quendra".
    void SelectFont(int32_t flag);

    // 0xRRGGBB of the palette entry of pixel (0, 32); scenes fill the screen with it.
    uint32_t BackgroundColor() const;

    // --- onto the screen board, colour 0 transparent ---
    void DrawUpArrow(int x, int y);
    void DrawDownArrow(int x, int y);
    // Both layers of the vehicle shadow at opacity Alpha div 4.
    void DrawShadow(int x, int y, int alpha);
    // Minutes and seconds of a frame count; the colon shows in the second half of each second.
    void DrawTimer(int x, int y, int32_t frames);
    // The shop's 8 by 8 mark of the given row and column (0..3 each).
    void DrawEquipIndicator(int x, int y, int row, int column);

    // --- into a window's 8-bit sheet ---
    // Background (stretched or tiled by WindowStyle) and frame.
    void DrawWindow(TOrvaneSheet& sheet, int x, int y, int width, int height);
    // Cursor frame 0 or 1 filling Rect; nothing when it is smaller than 8 by 8.
    void DrawCursor(TOrvaneSheet& sheet, const TRect& rect, int frame);
    // Shift-JIS text whose line starts at (X, Y): glyphs in rows Y + 2 .. Y + 13
    // in text colour Colour (0..19), with a one-pixel shadow to the lower right.
    void DrawText(TOrvaneSheet& sheet, int x, int y, std::string_view text, int colour);

    // The system image, 160 by 80, indices and palette as loaded.
    TOrvaneSheet Sheet;
    // The 52 extra glyphs that "$" and a Latin letter draw, 156 by 48.
    TOrvaneSheet ExtraGlyphs;
    // One character at a time is rendered here: 1 ink, 0 background.
    std::array<uint8_t, kGlyphSize * kGlyphSize> GlyphBoard{};
    // The font the glyph board renders in.
    std::string GlyphFontName;
    // 0: the window background is stretched; any other value: tiled.
    int32_t WindowStyle = 0;
    // The flag last given to SelectFont.
    int32_t FontChoice = 0;

private:
    // The index at (X, Y) of the system image; 0 outside it.
    uint8_t SystemPixel(int64_t x, int64_t y) const;
    // An 8 by 8 piece of the system image at (SrcX, SrcY) into a sheet, colour 0 left out.
    void CopyPiece(TOrvaneSheet& sheet, int64_t x, int64_t y, int srcX, int srcY);
    // A piece of the system image onto the screen board, colour 0 transparent.
    void DrawOnScreen(int x, int y, const TRect& srcRect);
    // Renders one piece of text into the glyph board.
    void RenderPiece(std::string_view piece);
    void DrawExtraGlyph(char letter);
};

// The one system graphic, owned by the system state; every window draws its
// skin, cursor and text through it.
extern TSingleton<TZavSystemGraphic> SystemGraphic;
