#include "BlitKernelsAvx2.h"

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

// The indices of sixteen pixels (IndexAt (i) for lane i) and their colours,
// looked up one by one: gathers are no faster than plain loads, and on some
// processors far slower. Both are put together in general registers, since a
// vector loaded from many narrow stores would wait for them.
template <class IndexAt>
TALMOR_AVX2_STEP void Fetch16(IndexAt indexAt, const uint16_t* colors, __m128i& indices,
                                __m256i& found) {
    uint64_t index[2] = {0, 0}, color[4] = {0, 0, 0, 0};
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) {
        const uint8_t p = indexAt(i);
        index[i / 8] |= uint64_t{p} << (8 * (i % 8));
        color[i / 4] |= uint64_t{colors[p]} << (16 * (i % 4));
    }
    indices = _mm_set_epi64x(static_cast<int64_t>(index[1]), static_cast<int64_t>(index[0]));
    found = _mm256_set_epi64x(static_cast<int64_t>(color[3]), static_cast<int64_t>(color[2]),
                              static_cast<int64_t>(color[1]), static_cast<int64_t>(color[0]));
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

// ---------------------------------------------------------------- plain rectangles

// Sixteen pixels of a keyed or blended blit; only lanes in Inside (16-bit lanes
// of all ones) are drawn.
template <BlitMode M>
TALMOR_AVX2_STEP void Sprite16(uint16_t* d, __m128i indices, __m256i found, const TWeights& w,
                                 __m256i inside) {
    const __m128i zero = _mm_cmpeq_epi8(indices, _mm_setzero_si128());
    const __m256i drawn = _mm256_andnot_si256(_mm256_cvtepi8_epi16(zero), inside);
    if (M == BlitMode::Keyed && _mm256_movemask_epi8(drawn) == -1)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), found);
    else
        Put16<M>(d, found, drawn, w);
}

// Sixteen pixels of any mode from their indices, all inside.
template <BlitMode M, class IndexAt>
TALMOR_AVX2_STEP void Put16Indices(uint16_t* d, IndexAt indexAt, const uint16_t* colors,
                                     const TWeights& w) {
    __m128i indices;
    __m256i found;
    Fetch16(indexAt, colors, indices, found);
    if constexpr (M == BlitMode::Opaque)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), found);
    else
        Sprite16<M>(d, indices, found, w, _mm256_set1_epi32(-1));
}

// Sixteen pixels of a plain blit. Sprites are mostly runs of index 0 or of
// colour: sixteen at a time are skipped (unless opaque), or (keyed) all drawn,
// or chosen lane by lane.
template <BlitMode M>
TALMOR_AVX2_STEP void Plain16(uint16_t* d, const uint8_t* s, const uint16_t* colors,
                                const TWeights& w) {
    if constexpr (M != BlitMode::Opaque) {
        const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(indices, _mm_setzero_si128())) == 0xFFFF) return;
    }
    Put16Indices<M>(d, [s](int i) { return s[i]; }, colors, w);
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
                                 const uint16_t* colors, const TWeights& w) {
    Put16Indices<M>(d, [row, map](int i) { return row[map[i]]; }, colors, w);
}

template <BlitMode M>
TALMOR_AVX2 void PutMappedSpan(uint16_t* d, const uint8_t* row, const int* map, int64_t n,
                               const uint16_t* colors, int alpha) {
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

template <BlitMode M>
TALMOR_AVX2_STEP void Rotated16(uint16_t* d, const TRotatedBounds& b, const uint8_t* pixels,
                                  __m256i u, __m256i v, __m256i stepU8, __m256i stepV8,
                                  const uint16_t* colors, const TWeights& w) {
    alignas(32) int32_t offsets[16];
    const __m256i low = Inside8(b, u, v, offsets);
    const __m256i high =
        Inside8(b, _mm256_add_epi32(u, stepU8), _mm256_add_epi32(v, stepV8), offsets + 8);
    const __m256i inside = _mm256_permute4x64_epi64(_mm256_packs_epi32(low, high), 0xD8);
    if (_mm256_testz_si256(inside, inside)) return;
    __m128i indices;
    __m256i found;
    Fetch16([pixels, &offsets](int i) { return pixels[offsets[i]]; }, colors, indices, found);
    if constexpr (M == BlitMode::Opaque)
        Put16<M>(d, found, inside, w);
    else
        Sprite16<M>(d, indices, found, w, inside);
}

// K steps at once, wrapping as the 32-bit positions do.
TALMOR_AVX2_STEP __m256i Steps(uint32_t step, uint32_t k) {
    return _mm256_set1_epi32(static_cast<int>(step * k));
}

template <BlitMode M>
TALMOR_AVX2 void PutRotatedRow(const TRotatedRow& row, const uint16_t* colors, int alpha) {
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
    const __m256i stepU16 = Steps(row.StepU, 16), stepV16 = Steps(row.StepV, 16);
    int64_t k = 0;
    for (; k + 16 <= row.Count; k += 16) {
        Rotated16<M>(row.Dest + k, b, row.Pixels, u, v, stepU8, stepV8, colors, w);
        u = _mm256_add_epi32(u, stepU16);
        v = _mm256_add_epi32(v, stepV16);
    }
    if (k == row.Count) return;
    TTail tail(row.Dest + k, row.Count - k);
    Rotated16<M>(tail.Pixels, b, row.Pixels, u, v, stepU8, stepV8, colors, w);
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
