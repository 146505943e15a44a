#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The inner loops of the board's sheet blits, in one set per instruction-set
// level; the set is chosen once, at the first blit, from what the processor
// offers. Every set writes exactly the pixels of the scalar one.
//
// Each loop maps 8-bit indices through a sheet's 256-entry RGB565 colour table
// and writes them under the sheet's pixel mode.

// How a sheet's pixels reach the board; decided once a blit, never per pixel.
enum class BlitMode { Opaque, Keyed, Blend };

// One board row of a rotated blit: board pixel k takes the sheet pixel at
// (U >> 16, V >> 16) after U and V have stepped k times, when that lies in
// [MinX, MaxX) by [MinY, MaxY) (bounds within 0..65536).
struct TRotatedRow {
    uint16_t* Dest;
    int64_t Count;
    uint32_t U, V, StepU, StepV;
    int32_t MinX, MaxX, MinY, MaxY;
    const uint8_t* Pixels; // the sheet's first row
    int64_t SheetWidth;
};

// A sheet's colour table in the two forms the loops read (see TOrvaneSheet):
// Colors[i] is index i's RGB565 pixel, Keyed[i] that pixel in the low half and all
// ones above it unless i is 0.
struct TSheetColors {
    const uint16_t* Colors;
    const uint32_t* Keyed;
};

struct TBlitKernels {
    // A rectangle of W by H indices; the pitches count pixels of each side.
    using Rect = void (*)(uint16_t* dest, ptrdiff_t destPitch, const uint8_t* source,
                          ptrdiff_t sourcePitch, int64_t width, int64_t height,
                          const uint16_t* colors, int alpha);
    // Board pixel i takes Row[Map[i]].
    using Mapped = void (*)(uint16_t* dest, const uint8_t* row, const int* map, int64_t count,
                            TSheetColors colors, int alpha);
    using Rotated = void (*)(const TRotatedRow& row, TSheetColors colors, int alpha);

    // Indexed by BlitMode; Alpha (Opacity + 1) counts only for Blend.
    Rect DrawRect[3];
    Mapped DrawMapped[3];
    Rotated DrawRotated[3];
};

enum class BlitLevel { Scalar, Avx2 };

// The set in use. The first call chooses it: the best level the processor
// offers, or the one TALMOR_BLITS names ("scalar", "avx2") when the processor
// has it.
const TBlitKernels& BlitKernels();
BlitLevel CurrentBlitLevel();
// Levels this processor runs, the scalar one first.
std::vector<BlitLevel> AvailableBlitLevels();
// Switches to a level this processor runs (the tests try each); false otherwise.
bool UseBlitLevel(BlitLevel level);
std::string_view BlitLevelName(BlitLevel level);

// The sets themselves; the wide one is null where the build has no such code.
const TBlitKernels& ScalarBlitKernels();
