#include "BlitKernels.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "BlitKernelsAvx2.h"

namespace {

// ---------------------------------------------------------------- one pixel

// The three 5-6-5 fields of a pixel in 16-bit lanes of a word, so that one
// multiplication weighs all three (no lane can overflow: 63 * 257 < 65536).
inline uint64_t Lanes(uint16_t c) {
    const uint64_t wide = c;
    return (wide >> 11) << 32 | ((wide >> 5) & 63) << 16 | (wide & 31);
}

// Each field mixed on its own, (C * a + D * (257 - a)) shr 8: the weights add to 257.
inline uint16_t BlendPixel(uint16_t color, uint16_t under, int a) {
    const uint64_t mixed =
        Lanes(color) * static_cast<uint64_t>(a) + Lanes(under) * static_cast<uint64_t>(257 - a);
    const uint64_t fields = (mixed >> 8) & 0x000000FF00FF00FFull;
    return static_cast<uint16_t>((fields >> 32) << 11 | ((fields >> 16) & 0xFF) << 5 |
                                 (fields & 0xFF));
}

template <BlitMode M>
inline void PutPixel(uint16_t& d, uint8_t p, const uint16_t* colors, int alpha) {
    if constexpr (M == BlitMode::Opaque) {
        d = colors[p];
    } else if constexpr (M == BlitMode::Keyed) {
        // Without a branch, which noise would mispredict: index 0 keeps the pixel.
        const auto keep = static_cast<uint16_t>(-static_cast<int>(p == 0));
        d = static_cast<uint16_t>((d & keep) | (colors[p] & ~keep));
    } else {
        if (p != 0) d = BlendPixel(colors[p], d, alpha);
    }
}

// ---------------------------------------------------------------- plain rows

// The plain rows move four pixels a word, the first pixel in the low bits.
static_assert(std::endian::native == std::endian::little);

inline uint64_t FourColors(const uint8_t* s, const uint16_t* colors) {
    return uint64_t{colors[s[0]]} | uint64_t{colors[s[1]]} << 16 | uint64_t{colors[s[2]]} << 32 |
           uint64_t{colors[s[3]]} << 48;
}

// Four pixels of a transparent blit at once: the colours where the index is not
// 0, the board's pixels where it is, selected by a mask of 16-bit lanes.
inline void KeyedFour(uint16_t* d, const uint8_t* s, const uint16_t* colors) {
    const uint64_t lanes =
        uint64_t{s[0]} | uint64_t{s[1]} << 16 | uint64_t{s[2]} << 32 | uint64_t{s[3]} << 48;
    // A lane holds at most 255: adding 0x7FFF sets its top bit exactly when it is not 0.
    const uint64_t drawn = ((lanes + 0x7FFF7FFF7FFF7FFFull) & 0x8000800080008000ull) >> 15;
    const uint64_t mask = drawn * 0xFFFF;
    uint64_t under;
    std::memcpy(&under, d, sizeof under);
    const uint64_t out = (FourColors(s, colors) & mask) | (under & ~mask);
    std::memcpy(d, &out, sizeof out);
}

inline bool HasZeroByte(uint64_t v) {
    return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
}

// One row of a plain blit: N source indices to N board pixels.
template <BlitMode M>
void PutSpan(uint16_t* d, const uint8_t* s, int64_t n, const uint16_t* colors, int alpha) {
    int64_t i = 0;
    if constexpr (M == BlitMode::Opaque) {
        for (; i + 4 <= n; i += 4) {
            const uint64_t four = FourColors(s + i, colors);
            std::memcpy(d + i, &four, sizeof four);
        }
    } else if constexpr (M == BlitMode::Keyed) {
        // Sprites are mostly runs of index 0 or of colour: eight at a time are
        // skipped, or all drawn, or (mixed) chosen lane by lane.
        for (; i + 8 <= n; i += 8) {
            uint64_t eight;
            std::memcpy(&eight, s + i, sizeof eight);
            if (eight == 0) continue;
            if (HasZeroByte(eight)) {
                KeyedFour(d + i, s + i, colors);
                KeyedFour(d + i + 4, s + i + 4, colors);
                continue;
            }
            const uint64_t low = FourColors(s + i, colors), high = FourColors(s + i + 4, colors);
            std::memcpy(d + i, &low, sizeof low);
            std::memcpy(d + i + 4, &high, sizeof high);
        }
    }
    for (; i < n; ++i)
        PutPixel<M>(d[i], s[i], colors, alpha);
}

template <BlitMode M>
void PutRect(uint16_t* d, ptrdiff_t destPitch, const uint8_t* s, ptrdiff_t sourcePitch,
             int64_t w, int64_t h, const uint16_t* colors, int alpha) {
    for (; h > 0; --h, d += destPitch, s += sourcePitch)
        PutSpan<M>(d, s, w, colors, alpha);
}

template <BlitMode M>
void PutMappedSpan(uint16_t* d, const uint8_t* row, const int* map, int64_t n,
                   TSheetColors table, int alpha) {
    const uint16_t* colors = table.Colors;
    for (int64_t i = 0; i < n; ++i)
        PutPixel<M>(d[i], row[map[i]], colors, alpha);
}

template <BlitMode M>
void PutRotatedRow(const TRotatedRow& r, TSheetColors table, int alpha) {
    const uint16_t* colors = table.Colors;
    uint32_t u = r.U, v = r.V;
    for (int64_t k = 0; k < r.Count; ++k, u += r.StepU, v += r.StepV) {
        const auto sx = static_cast<int32_t>(u >> 16), sy = static_cast<int32_t>(v >> 16);
        if (sx >= r.MinX && sx < r.MaxX && sy >= r.MinY && sy < r.MaxY)
            PutPixel<M>(r.Dest[k], r.Pixels[sy * r.SheetWidth + sx], colors, alpha);
    }
}

constexpr TBlitKernels kScalar{
    {&PutRect<BlitMode::Opaque>, &PutRect<BlitMode::Keyed>, &PutRect<BlitMode::Blend>},
    {&PutMappedSpan<BlitMode::Opaque>, &PutMappedSpan<BlitMode::Keyed>,
     &PutMappedSpan<BlitMode::Blend>},
    {&PutRotatedRow<BlitMode::Opaque>, &PutRotatedRow<BlitMode::Keyed>,
     &PutRotatedRow<BlitMode::Blend>},
};

// ---------------------------------------------------------------- the choice

const TBlitKernels* KernelsOf(BlitLevel level) {
    switch (level) {
    case BlitLevel::Scalar:
        return &kScalar;
    case BlitLevel::Avx2:
        return Avx2BlitKernels();
    }
    return nullptr;
}

struct TChoice {
    BlitLevel Level;
    const TBlitKernels* Kernels;
};

// The best level at or below the one TALMOR_BLITS names (the best of all when
// it names none).
TChoice FirstChoice() {
    const std::vector<BlitLevel> levels = AvailableBlitLevels();
    BlitLevel chosen = levels.back();
    if (const char* asked = std::getenv("TALMOR_BLITS")) {
        for (BlitLevel level : {BlitLevel::Scalar, BlitLevel::Avx2})
            if (BlitLevelName(level) == asked) {
                chosen = BlitLevel::Scalar;
                for (BlitLevel offered : levels)
                    if (offered <= level) chosen = offered;
            }
    }
    return {chosen, KernelsOf(chosen)};
}

TChoice& Choice() {
    static TChoice choice = FirstChoice();
    return choice;
}

} // namespace

const TBlitKernels& ScalarBlitKernels() {
    return kScalar;
}

const TBlitKernels& BlitKernels() {
    return *Choice().Kernels;
}

BlitLevel CurrentBlitLevel() {
    return Choice().Level;
}

std::vector<BlitLevel> AvailableBlitLevels() {
    std::vector<BlitLevel> levels{BlitLevel::Scalar};
    if (Avx2BlitKernels()) levels.push_back(BlitLevel::Avx2);
    return levels;
}

bool UseBlitLevel(BlitLevel level) {
    const TBlitKernels* kernels = KernelsOf(level);
    if (!kernels) return false;
    Choice() = {level, kernels};
    return true;
}

std::string_view BlitLevelName(BlitLevel level) {
    switch (level) {
    case BlitLevel::Scalar:
        return "scalar";
    case BlitLevel::Avx2:
        return "avx2";
    }
    return "";
}
