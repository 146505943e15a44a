#pragma once

#include "BlitKernels.h"

// The blit loops for processors with AVX2: colours gathered eight at a time,
// sixteen pixels a step. Null when this processor lacks AVX2.
const TBlitKernels* Avx2BlitKernels();
