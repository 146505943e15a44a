#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "OrvaneSheet.h"

// The charset images of the current map, cached by file name without regard
// to letter case, and the drawing of one character cell from them. An image
// holds eight characters (four a row, two rows) of three walking patterns by
// four facings (0 up, 1 right, 2 down, 3 left), each cell 24 by 32.
// Positions are 0-based and stay valid until the next Sweep.
class TZavCharSetGraphic {
public:
    static constexpr int kWidth = 288;
    static constexpr int kHeight = 256;
    static constexpr int kCellWidth = 24;
    static constexpr int kCellHeight = 32;

    TZavCharSetGraphic() = default;
    TZavCharSetGraphic(const TZavCharSetGraphic&) = delete;
    TZavCharSetGraphic& operator=(const TZavCharSetGraphic&) = delete;
    ~TZavCharSetGraphic() { Clear(); }

    // -1 when the name is not cached.
    int IndexOf(const std::string& name) const;
    // Marks the name in use, loading its image first when it is not cached. A
    // failed load leaves the name cached with a cleared sheet and raises the
    // loader's error.
    int Acquire(const std::string& name);
    // Raises "List index out of bounds (N)" for a position not cached.
    TOrvaneSheet& SheetAt(int position);
    void ClearInUseMarks();
    // Frees entries not marked in use while 20 or more names are cached; the
    // last entry is never freed.
    void Sweep();
    // The cell with its bottom centre on (X, Y). Pattern 3 shows pattern 1; a
    // facing outside 0..3 shows facing 0. Mode 0 draws the cell whole, 1 and 2
    // draw its lower 11 or 16 rows at half the opacity, 3 all of it at half;
    // other modes draw nothing.
    void Draw(TOrvaneBoard& board, int x, int y, int position, int character, int facing,
              int pattern, int mode);
    // Frees every image and sets the three drawing settings to 0.
    void Clear();

    std::vector<std::string> Names;
    std::vector<std::unique_ptr<TOrvaneSheet>> Sheets;
    std::vector<uint8_t> InUse;
    uint8_t Transparent = 0;  // index 0 is not drawn
    int32_t Translucency = 0; // 0..7: opacity 255 - 30 x level
    uint8_t Grayscale = 0;    // fully desaturated
};
