#include "GR_CharSet.h"

#include <algorithm>

#include "Exception.h"
#include "HelperUtils.h"
#include "RuntimeData.h"

namespace {

constexpr size_t kSweepThreshold = 20;

char FoldLatin(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Letters compare without regard to case; a double-byte character compares
// exactly, as its second byte may look like a letter and is none.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (FoldLatin(a[i]) != FoldLatin(b[i])) {
            return false;
        }
    }
    return true;
}

[[noreturn]] void RaiseIndexError(int position) {
    throw Exception("List index out of bounds (" + std::to_string(position) + ")");
}

} // namespace

int TZavCharSetGraphic::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < Names.size(); ++i)
        if (SameName(Names[i], name)) return static_cast<int>(i);
    return -1;
}

int TZavCharSetGraphic::Acquire(const std::string& name) {
    const int cached = IndexOf(name);
    if (cached >= 0) {
        InUse[cached] = 1;
        return cached;
    }
    auto sheet = std::make_unique<TOrvaneSheet>();
    sheet->SetSize(kWidth, kHeight);
    Names.push_back(name);
    InUse.push_back(1);
    Sheets.push_back(std::move(sheet));
    // The image is cut to the sheet, or leaves index 0 where it is smaller.
    Sheets.back()->LoadFromFile(FindResourceFile(name, "CharSet", ImageExtensions), true);
    return static_cast<int>(Names.size()) - 1;
}

TOrvaneSheet& TZavCharSetGraphic::SheetAt(int position) {
    if (position < 0 || static_cast<size_t>(position) >= Sheets.size()) RaiseIndexError(position);
    return *Sheets[position];
}

void TZavCharSetGraphic::ClearInUseMarks() {
    std::fill(InUse.begin(), InUse.end(), uint8_t{0});
}

void TZavCharSetGraphic::Sweep() {
    size_t i = 0;
    while (i + 1 < Names.size()) {
        if (InUse[i]) {
            ++i;
            continue;
        }
        if (Names.size() < kSweepThreshold) return;
        Names.erase(Names.begin() + static_cast<ptrdiff_t>(i));
        Sheets.erase(Sheets.begin() + static_cast<ptrdiff_t>(i));
        InUse.erase(InUse.begin() + static_cast<ptrdiff_t>(i));
    }
}

void TZavCharSetGraphic::Draw(TOrvaneBoard& board, int x, int y, int position, int character,
                              int facing, int pattern, int mode) {
    TOrvaneSheet& sheet = SheetAt(position);
    sheet.Transparent = Transparent != 0;
    sheet.Tone1.SetTone(100, 100, 100, Grayscale ? 0 : 100, true);
    // Outside the image's eight characters and four patterns there is no cell.
    if (character < 0 || character > 7 || pattern < 0 || pattern > 3) return;
    if (pattern == 3) pattern = 1;
    if (facing < 0 || facing > 3) facing = 0;
    const int left = 72 * (character % 4) + kCellWidth * pattern;
    const int top = 128 * (character / 4) + kCellHeight * facing;

    // A level from outside 0..7 (a hand-edited save) would give no opacity at all.
    const int opacity = 255 - 30 * std::clamp(Translucency, 0, 7);
    const int half = opacity / 2;
    // The top Split rows at full opacity, the rest at half, bottom centre on (X, Y).
    const auto drawSplit = [&](int split) {
        sheet.Opacity = opacity;
        board.Draw(x - 12, y - 32, sheet, Bounds(left, top, kCellWidth, split));
        sheet.Opacity = half;
        board.Draw(x - 12, y - 32 + split, sheet,
                   Bounds(left, top + split, kCellWidth, kCellHeight - split));
    };
    switch (mode) {
    case 0:
        sheet.Opacity = opacity;
        board.Draw(x - 12, y - 32, sheet, Bounds(left, top, kCellWidth, kCellHeight));
        break;
    case 1:
        drawSplit(21);
        break;
    case 2:
        drawSplit(16);
        break;
    case 3:
        sheet.Opacity = half;
        board.Draw(x - 12, y - 32, sheet, Bounds(left, top, kCellWidth, kCellHeight));
        break;
    default:
        break;
    }
}

void TZavCharSetGraphic::Clear() {
    Sheets.clear();
    Names.clear();
    InUse.clear();
    Transparent = 0;
    Translucency = 0;
    Grayscale = 0;
}
