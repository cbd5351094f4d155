// A single Mersenne Twister behind the static interface.
#include "engine/core/Random.h"

#include <random>

namespace qv {
namespace {
// One generator serves all calls, randomly seeded until Seed resets it, so results depend on the
// order of calls across all callers.
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(std::random_device{}());
    return engine;
}
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace qv
