// Scalar helpers used across the engine and the game.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
// a + b held to the range of int: a counter at its limit stays there instead of wrapping round.
constexpr int AddSaturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline bool Approximately(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Moves `current` towards `target` by at most `maxDelta`.
constexpr float MoveTowards(float current, float target, float maxDelta) {
    float d = target - current;
    if ((d < 0 ? -d : d) <= maxDelta) return target;
    return current + (d > 0 ? maxDelta : -maxDelta);
}

}  // namespace qv::Mathf
