#pragma once

#include <cmath>
#include <cstdint>

// The program's integers are 32 bits: sums of stored values wrap there.
inline int32_t Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// A floating value truncated into a 32-bit integer, wrapping as the 64-bit
// result would when stored in 32 bits; a value beyond that range (a hand-edited
// save, say) gives 0.
inline int32_t Trunc32(double value) {
    if (!(std::fabs(value) < 9.2e18)) return 0;
    return Wrap32(static_cast<int64_t>(value));
}

// The same, rounded to the nearest integer (halves to even) instead.
inline int32_t Round32(double value) {
    return Trunc32(std::nearbyint(value));
}
