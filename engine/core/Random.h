// Seeded random numbers shared by the engine and the game, so a seed fixes a whole run.
#pragma once

#include <cstdint>

namespace qv {

class Random {
public:
    static void Seed(uint64_t seed);
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
};

}  // namespace qv
