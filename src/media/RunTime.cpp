#include "RunTime.h"

#include "Platform.h"

uint32_t RandSeed = 0;

int Random(int n) {
    RandSeed = RandSeed * 134775813u + 1u;
    if (n <= 0) return 0;
    return static_cast<int>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(n)) >> 32);
}

void Randomize() {
    // Headless runs must repeat exactly, so they start from a fixed seed.
    constexpr uint32_t kHeadlessSeed = 20061;
    RandSeed = platform::IsHeadless() ? kHeadlessSeed
                                      : static_cast<uint32_t>(platform::Get().Milliseconds());
}
