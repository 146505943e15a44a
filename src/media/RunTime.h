#pragma once

#include <cmath>
#include <cstdint>

// The program's one random generator, a 32-bit linear congruential generator
// that tests can seed.
extern uint32_t RandSeed;
// A uniform integer in 0..n-1 (0 when n <= 0).
int Random(int n);
// Seeds the generator from the clock.
void Randomize();

// To the nearest integer, halves to the even neighbour.
inline long long Round(long double value) { return std::llrint(value); }
// Drops the fraction.
inline long long Trunc(long double value) { return static_cast<long long>(value); }
