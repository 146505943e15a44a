#include "BlitKernelsAvx2.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <immintrin.h>

// Only the functions marked so use AVX2, and none runs before the processor
// has been asked: the program as a whole still runs on any x86-64.
#define TALMOR_AVX2 __attribute__((target("avx2")))
// The per-step helpers, which pass vectors about, are always folded into their loops.
#define TALMOR_AVX2_STEP __attribute__((target("avx2"), always_inline)) inline

namespace {

// ---------------------------------------------------------------- sixteen pixels

// The colours of sixteen pixels (IndexAt (i) for lane i), looked up one by one:
// gathers are no faster than plain loads, and on some processors far slower.
// They are put together in general registers, since a vector loaded from many
// narrow stores would wait for them.
TALMOR_AVX2_STEP __m256i Words4(const uint64_t* word) {
    return _mm256_set_epi64x(static_cast<int64_t>(word[3]), static_cast<int64_t>(word[2]),
                             static_cast<int64_t>(word[1]), static_cast<int64_t>(word[0]));
}

template <class IndexAt>
TALMOR_AVX2_STEP __m256i Colors16(IndexAt indexAt, const uint16_t* colors) {
    uint64_t color[4] = {0, 0, 0, 0};
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i)
        color[i / 4] |= uint64_t{colors[indexAt(i)]} << (16 * (i % 4));
    return Words4(color);
}

// The same from the keyed table, which also gives, in Drawn, the lanes whose
// index is not 0: one load a pixel instead of the colour's and the index's.
template <class IndexAt>
TALMOR_AVX2_STEP __m256i KeyedColors16(IndexAt indexAt, const uint32_t* keyed, __m256i& drawn) {
    uint64_t pair[8];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i)
        pair[i] = uint64_t{keyed[indexAt(2 * i)]} | uint64_t{keyed[indexAt(2 * i + 1)]} << 32;
    // In each 128-bit lane the entries' low halves go to its first eight bytes
    // and their high halves to its last; then the lanes are put in order.
    const __m256i halves = _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15,
                                            0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    const __m256i first = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(Words4(pair), halves), 0xD8);
    const __m256i second =
        _mm256_permute4x64_epi64(_mm256_shuffle_epi8(Words4(pair + 4), halves), 0xD8);
    drawn = _mm256_permute2x128_si256(first, second, 0x31);
    return _mm256_permute2x128_si256(first, second, 0x20);
}

// Each 5-6-5 field mixed on its own, (C * a + D * (257 - a)) shr 8; no lane
// exceeds 63 * 257 before the shift.
TALMOR_AVX2_STEP __m256i MixField(__m256i c, __m256i d, __m256i a, __m256i rest) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(c, a), _mm256_mullo_epi16(d, rest)), 8);
}

TALMOR_AVX2_STEP __m256i Mix(__m256i color, __m256i under, __m256i a, __m256i rest) {
    const __m256i six = _mm256_set1_epi16(63), five = _mm256_set1_epi16(31);
    const __m256i red =
        MixField(_mm256_srli_epi16(color, 11), _mm256_srli_epi16(under, 11), a, rest);
    const __m256i green = MixField(_mm256_and_si256(_mm256_srli_epi16(color, 5), six),
                                   _mm256_and_si256(_mm256_srli_epi16(under, 5), six), a, rest);
    const __m256i blue =
        MixField(_mm256_and_si256(color, five), _mm256_and_si256(under, five), a, rest);
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(red, 11), _mm256_slli_epi16(green, 5)),
                           blue);
}

// The weights of a blend in 16-bit lanes.
struct TWeights {
    __m256i A, Rest;
};

TALMOR_AVX2_STEP TWeights WeightsOf(int alpha) {
    return {_mm256_set1_epi16(static_cast<short>(alpha)),
            _mm256_set1_epi16(static_cast<short>(257 - alpha))};
}

// Sixteen board pixels take Colors (mixed with them when blending) where Draw
// holds, and keep their value elsewhere.
template <BlitMode M>
TALMOR_AVX2_STEP void Put16(uint16_t* d, __m256i colors, __m256i draw, const TWeights& w) {
    const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i out = M == BlitMode::Blend ? Mix(colors, under, w.A, w.Rest) : colors;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(under, out, draw));
}

// A row's last 1..15 pixels go through the same step on this copy of them, so
// that no load or store reaches past the row.
class TTail {
public:
    TTail(uint16_t* d, int64_t n) : d_(d), bytes_(static_cast<size_t>(n) * sizeof(uint16_t)) {
        std::memcpy(Pixels, d_, bytes_);
    }
    ~TTail() { std::memcpy(d_, Pixels, bytes_); }
    TTail(const TTail&) = delete;
    TTail& operator=(const TTail&) = delete;

    alignas(32) uint16_t Pixels[16];

private:
    uint16_t* d_;
    size_t bytes_;
};

// Sixteen pixels of a keyed or blended blit, drawn where Drawn holds.
template <BlitMode M>
TALMOR_AVX2_STEP void PutDrawn16(uint16_t* d, __m256i found, __m256i drawn, const TWeights& w) {
    if (M == BlitMode::Keyed && _mm256_movemask_epi8(drawn) == -1)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), found);
    else
        Put16<M>(d, found, drawn, w);
}

// ---------------------------------------------------------------- plain rectangles

// Sixteen pixels of a keyed or blended plain blit. Sprites are mostly runs of
// index 0 or of colour: sixteen at a time are skipped, or (keyed) all drawn, or
// chosen lane by lane.
template <BlitMode M>
TALMOR_AVX2_STEP void Plain16(uint16_t* d, const uint8_t* s, const uint16_t* colors,
                                const TWeights& w) {
    const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i zero = _mm_cmpeq_epi8(indices, _mm_setzero_si128());
    if (_mm_movemask_epi8(zero) == 0xFFFF) return;
    const __m256i drawn = _mm256_xor_si256(_mm256_cvtepi8_epi16(zero), _mm256_set1_epi32(-1));
    PutDrawn16<M>(d, Colors16([s](int i) { return s[i]; }, colors), drawn, w);
}

template <BlitMode M>
TALMOR_AVX2 void PutRect(uint16_t* d, ptrdiff_t destPitch, const uint8_t* s,
                         ptrdiff_t sourcePitch, int64_t width, int64_t height,
                         const uint16_t* colors, int alpha) {
    static_assert(M != BlitMode::Opaque, "an opaque rectangle is the scalar loop's");
    // A negative opacity wraps the scalar arithmetic in ways 16-bit lanes do not.
    if (M == BlitMode::Blend && alpha < 1)
        return ScalarBlitKernels().DrawRect[static_cast<int>(M)](d, destPitch, s, sourcePitch,
                                                                 width, height, colors, alpha);
    const TWeights w = WeightsOf(alpha);
    const int64_t body = width & ~int64_t{15};
    for (; height > 0; --height, d += destPitch, s += sourcePitch) {
        for (int64_t i = 0; i < body; i += 16)
            Plain16<M>(d + i, s + i, colors, w);
        if (body == width) continue;
        alignas(16) uint8_t indices[16] = {};
        std::memcpy(indices, s + body, static_cast<size_t>(width - body));
        TTail tail(d + body, width - body);
        Plain16<M>(tail.Pixels, indices, colors, w);
    }
}

// ---------------------------------------------------------------- mapped rows

template <BlitMode M>
TALMOR_AVX2_STEP void Mapped16(uint16_t* d, const uint8_t* row, const int* map,
                                 TSheetColors colors, const TWeights& w) {
    const auto indexAt = [row, map](int i) { return row[map[i]]; };
    if constexpr (M == BlitMode::Opaque) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), Colors16(indexAt, colors.Colors));
    } else {
        __m256i drawn;
        const __m256i found = KeyedColors16(indexAt, colors.Keyed, drawn);
        PutDrawn16<M>(d, found, drawn, w);
    }
}

template <BlitMode M>
TALMOR_AVX2 void PutMappedSpan(uint16_t* d, const uint8_t* row, const int* map, int64_t n,
                               TSheetColors colors, int alpha) {
    // Short rows without blending gain less than their tails cost.
    if ((M == BlitMode::Blend && alpha < 1) || (M != BlitMode::Blend && n < 32))
        return ScalarBlitKernels().DrawMapped[static_cast<int>(M)](d, row, map, n, colors, alpha);
    const TWeights w = WeightsOf(alpha);
    const int64_t body = n & ~int64_t{15};
    for (int64_t i = 0; i < body; i += 16)
        Mapped16<M>(d + i, row, map + i, colors, w);
    if (body == n) return;
    alignas(32) int columns[16] = {};
    std::memcpy(columns, map + body, static_cast<size_t>(n - body) * sizeof(int));
    TTail tail(d + body, n - body);
    Mapped16<M>(tail.Pixels, row, columns, colors, w);
}

// ---------------------------------------------------------------- rotated rows

// What bounds the source positions, in 32-bit lanes.
struct TRotatedBounds {
    __m256i MinX, MaxX, MinY, MaxY, Width;
};

// Of eight lanes at (U >> 16, V >> 16): which lie inside the bounds, and the
// offset of each from the sheet's first pixel (0 outside).
TALMOR_AVX2_STEP __m256i Inside8(const TRotatedBounds& b, __m256i u, __m256i v,
                                   int32_t* offsets) {
    const __m256i sx = _mm256_srli_epi32(u, 16), sy = _mm256_srli_epi32(v, 16);
    // Positions are 0..65535 and the bounds 0..65536, so signed compares serve.
    const __m256i inside = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpgt_epi32(sx, b.MinX), _mm256_cmpgt_epi32(b.MaxX, sx)),
        _mm256_and_si256(_mm256_cmpgt_epi32(sy, b.MinY), _mm256_cmpgt_epi32(b.MaxY, sy)));
    const __m256i offset = _mm256_add_epi32(_mm256_mullo_epi32(sy, b.Width), sx);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(offsets), _mm256_and_si256(offset, inside));
    return inside;
}

// Sixteen pixels of a rotated row from their offsets; only lanes in Inside
// (16-bit lanes of all ones) are drawn.
template <BlitMode M>
TALMOR_AVX2_STEP void Rotated16(uint16_t* d, const uint8_t* pixels, const int32_t* offsets,
                                  __m256i inside, TSheetColors colors, const TWeights& w) {
    const auto indexAt = [pixels, offsets](int i) { return pixels[offsets[i]]; };
    if constexpr (M == BlitMode::Opaque) {
        Put16<M>(d, Colors16(indexAt, colors.Colors), inside, w);
    } else {
        __m256i drawn;
        const __m256i found = KeyedColors16(indexAt, colors.Keyed, drawn);
        PutDrawn16<M>(d, found, _mm256_and_si256(drawn, inside), w);
    }
}

// K steps at once, wrapping as the 32-bit positions do.
TALMOR_AVX2_STEP __m256i Steps(uint32_t step, uint32_t k) {
    return _mm256_set1_epi32(static_cast<int>(step * k));
}

template <BlitMode M>
TALMOR_AVX2 void PutRotatedRow(const TRotatedRow& row, TSheetColors colors, int alpha) {
    // Offsets are 32-bit lanes: a sheet beyond their reach takes the scalar loop.
    if ((M == BlitMode::Blend && alpha < 1) || row.SheetWidth * row.MaxY > INT32_MAX)
        return ScalarBlitKernels().DrawRotated[static_cast<int>(M)](row, colors, alpha);
    const TWeights w = WeightsOf(alpha);
    const TRotatedBounds b{_mm256_set1_epi32(row.MinX - 1), _mm256_set1_epi32(row.MaxX),
                           _mm256_set1_epi32(row.MinY - 1), _mm256_set1_epi32(row.MaxY),
                           _mm256_set1_epi32(static_cast<int>(row.SheetWidth))};
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(row.U)),
                                 _mm256_mullo_epi32(lane, Steps(row.StepU, 1)));
    __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(row.V)),
                                 _mm256_mullo_epi32(lane, Steps(row.StepV, 1)));
    const __m256i stepU8 = Steps(row.StepU, 8), stepV8 = Steps(row.StepV, 8);
    // A chunk's offsets and bounds are all worked out before its first pixel is
    // fetched, so that no fetch waits for the offsets it reads to be stored.
    constexpr int kChunk = 128;
    alignas(32) int32_t offsets[kChunk];
    __m256i inside[kChunk / 16];
    for (int64_t k = 0; k < row.Count; k += kChunk) {
        const int64_t n = std::min<int64_t>(kChunk, row.Count - k);
        const int blocks = static_cast<int>((n + 15) / 16);
        for (int j = 0; j < blocks; ++j) {
            const __m256i low = Inside8(b, u, v, offsets + 16 * j);
            u = _mm256_add_epi32(u, stepU8);
            v = _mm256_add_epi32(v, stepV8);
            const __m256i high = Inside8(b, u, v, offsets + 16 * j + 8);
            u = _mm256_add_epi32(u, stepU8);
            v = _mm256_add_epi32(v, stepV8);
            inside[j] = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
        }
        for (int j = 0; j < blocks; ++j) {
            if (_mm256_testz_si256(inside[j], inside[j])) continue;
            uint16_t* d = row.Dest + k + 16 * j;
            const int64_t left = n - 16 * j;
            if (left >= 16) {
                Rotated16<M>(d, row.Pixels, offsets + 16 * j, inside[j], colors, w);
            } else {
                TTail tail(d, left);
                Rotated16<M>(tail.Pixels, row.Pixels, offsets + 16 * j, inside[j], colors, w);
            }
        }
    }
}

// The opaque rectangle is set to the scalar loop below.
constexpr TBlitKernels kAvx2{
    {nullptr, &PutRect<BlitMode::Keyed>, &PutRect<BlitMode::Blend>},
    {&PutMappedSpan<BlitMode::Opaque>, &PutMappedSpan<BlitMode::Keyed>,
     &PutMappedSpan<BlitMode::Blend>},
    {&PutRotatedRow<BlitMode::Opaque>, &PutRotatedRow<BlitMode::Keyed>,
     &PutRotatedRow<BlitMode::Blend>},
};

} // namespace

const TBlitKernels* Avx2BlitKernels() {
    static const bool offered = __builtin_cpu_supports("avx2");
    // A plain opaque copy is bound by its table loads, which the scalar loop
    // issues as fast; called straight, not through a wrapper of this set,
    // since the switch between the sets' code costs a small tile more than
    // the copy gains.
    static const TBlitKernels table = [] {
        TBlitKernels t = kAvx2;
        t.DrawRect[static_cast<int>(BlitMode::Opaque)] =
            ScalarBlitKernels().DrawRect[static_cast<int>(BlitMode::Opaque)];
        return t;
    }();
    return offered ? &table : nullptr;
}
