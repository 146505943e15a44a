/*
 * Draws single characters from bitmap fonts into square masks of one byte per pixel, 1 for ink and
 * 0 for none. RenderGlyph clears the mask and asks the one Fonts object, which answers from its
 * cache or draws through FreeType and remembers the outcome. Characters arrive as Shift-JIS bytes:
 * one byte uses the half-width face, two bytes a full-width face. A missing font or glyph gives
 * false and a mask without ink.
 */
#include "GlyphRenderer.h"

#include <cstring>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <map>
#include <mutex>
#include <vector>
#include FT_FREETYPE_H

namespace platform {
namespace {

// The faces of the Debian package of 12-pixel Japanese bitmap fonts: a
// half-width face for single bytes (JIS X 0201, so 0x5C shows as a yen sign as
// on the original's system) and two full-width faces coded in JIS X 0208.
constexpr const char* kHalfWidthFile = "shnm6x12r.pcf.gz";
constexpr const char* kGothicFile = "shnmk12.pcf.gz";
constexpr const char* kMinchoFile = "shnmk12min.pcf.gz";
constexpr const char* kFallbackFolder = "/usr/share/fonts/X11/misc";

// Finds a font file in the folders fontconfig knows. The package's bitmap
// faces are often kept out of fontconfig's own lists, so the files are looked
// up by name in its folders.
std::string FindFontFile(const char* fileName) {
    std::vector<std::string> folders;
    if (FcConfig* config = FcInitLoadConfig()) {
        if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
            while (FcChar8* dir = FcStrListNext(dirs)) folders.emplace_back(reinterpret_cast<char*>(dir));
            FcStrListDone(dirs);
        }
        FcConfigDestroy(config);
    }
    // Searched last, and also when fontconfig gives no folders at all.
    folders.emplace_back(kFallbackFolder);
    std::error_code ec;
    for (const auto& folder : folders) {
        const auto direct = std::filesystem::path(folder) / fileName;
        // The direct look comes first and spares a walk through the whole tree when the file lies
        // at the top.
        if (std::filesystem::is_regular_file(direct, ec)) return direct.string();
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == fileName) return it->path().string();
    }
    return "";
}

class Fonts {
public:
    Fonts() {
        // If FreeType does not start, the faces stay null and drawing returns false.
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        half_ = Open(kHalfWidthFile);
        gothic_ = Open(kGothicFile);
        mincho_ = Open(kMinchoFile);
    }
    ~Fonts() {
        // Faces go before the library, which frees any face it still holds; releasing them
        // afterwards would touch freed memory.
        for (FT_Face f : {half_, gothic_, mincho_})
            if (f) FT_Done_Face(f);
        if (library_) FT_Done_FreeType(library_);
    }

    bool Render(bool mincho, const std::string& character, uint8_t* mask) {
        // Guards the faces as well as the cache: FreeType loads each glyph into the face's single
        // slot, so two drawings at once would overwrite each other.
        std::lock_guard lock(mutex_);
        // The prefix keeps the two full-width styles of one character apart.
        const std::string key = std::string(mincho ? "m" : "g") + character;
        if (auto it = cache_.find(key); it != cache_.end()) {
            std::memcpy(mask, it->second.ink, sizeof it->second.ink);
            return it->second.found;
        }
        // Failures are stored as well, so a character without a glyph is looked up only once.
        Glyph& g = cache_[key];
        std::memset(g.ink, 0, sizeof g.ink);
        g.found = Draw(mincho, character, g.ink);
        std::memcpy(mask, g.ink, sizeof g.ink);
        return g.found;
    }

private:
    struct Glyph {
        uint8_t ink[kGlyphSize * kGlyphSize];
        bool found;
    };

    FT_Face Open(const char* fileName) {
        const std::string path = FindFontFile(fileName);
        FT_Face face = nullptr;
        if (!library_ || path.empty() || FT_New_Face(library_, path.c_str(), 0, &face) != 0) return nullptr;
        // FreeType by itself selects only a Unicode map, while the codes looked up here are JIS
        // codes, so the face's first map is chosen explicitly.
        if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
        // A bitmap face needs one of its fixed sizes selected before glyphs load; Draw also takes
        // the ascent from that size.
        if (face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
        return face;
    }

    // Shift-JIS lead and trail byte to the JIS X 0208 row and cell code.
    static unsigned JisCode(unsigned lead, unsigned trail) {
        // Lead bytes skip from 0x9F to 0xE0; this closes the gap, so 0xE0 counts as 0xA0.
        if (lead >= 0xE0) lead -= 0x40;
        // Each lead byte covers two rows, and a trail byte from 0x9F up means the second. For 0x82
        // 0xA0 the row starts at 0x23 and becomes 0x24, the cell is 0x22, and the result is
        // 0x2422.
        unsigned row = (lead - 0x81) * 2 + 0x21;
        unsigned cell;
        if (trail >= 0x9F) {
            ++row;
            cell = trail - 0x7E;
        } else {
            // Trail byte 0x7F is unused, so one more is taken off after it: 0x7E gives 0x5F and
            // 0x80 gives 0x60.
            cell = trail - (trail >= 0x80 ? 0x20 : 0x1F);
        }
        return (row << 8) | cell;
    }

    bool Draw(bool mincho, const std::string& character, uint8_t* ink) {
        FT_Face face;
        unsigned code;
        const auto first = static_cast<unsigned char>(character.empty() ? 0 : character[0]);
        if (character.size() >= 2) {
            // Without the mincho face the gothic one stands in.
            face = mincho && mincho_ ? mincho_ : gothic_;
            code = JisCode(first, static_cast<unsigned char>(character[1]));
        } else {
            face = half_;
            code = first;
        }
        if (!face) return false;
        const FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 is FreeType's answer for a code the face does not have.
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
            return false;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // The cell's top is the font's ascent above the baseline.
        const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        // bitmap_top counts upward from the baseline, while mask rows count downward from the
        // cell's top: with ascent 10 and bitmap_top 9 the glyph starts in row 1.
        const int left = slot->bitmap_left, top = ascent - slot->bitmap_top;
        for (unsigned r = 0; r < bitmap.rows; ++r)
            for (unsigned c = 0; c < bitmap.width; ++c) {
                const int x = left + static_cast<int>(c), y = top + static_cast<int>(r);
                // Pixels outside the cell are dropped, which also keeps the write below within the
                // mask.
                if (x < 0 || y < 0 || x >= kGlyphSize || y >= kGlyphSize) continue;
                const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch;
                // Monochrome rows pack eight pixels to a byte, the leftmost in the highest bit:
                // column 10 is bit 5 of byte 1. Other bitmaps are read as one byte per pixel and
                // cut at half intensity.
                const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c >> 3] >> (7 - (c & 7))) & 1
                                                                       : row[c] >= 128;
                if (on) ink[y * kGlyphSize + x] = 1;
            }
        // A glyph without ink, such as a space, still counts as found.
        return true;
    }

    std::mutex mutex_;
    FT_Library library_ = nullptr;
    FT_Face half_ = nullptr, gothic_ = nullptr, mincho_ = nullptr;
    std::map<std::string, Glyph> cache_;
};

Fonts& TheFonts() {
    // Built on the first call, so the fonts are searched for and opened only when a glyph is first
    // needed.
    static Fonts fonts;
    return fonts;
}

} // namespace

bool RenderGlyph(const std::string& fontName, const std::string& character,
                 uint8_t mask[kGlyphSize * kGlyphSize]) {
    std::memset(mask, 0, kGlyphSize * kGlyphSize);
    if (character.empty()) return false;
    // Only this font name selects the mincho face, and bytes after the second are ignored.
    return TheFonts().Render(fontName == "Pimlor", character.substr(0, 2), mask);
}

} // namespace platform
