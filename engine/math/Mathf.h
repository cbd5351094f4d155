// Scalar helpers used across the engine and the game.
#pragma once

#include <algorithm>
#include <limits>

namespace qv::Mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float Deg2Rad = kPi / 180.0f;

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// a + b held to the range of int: a counter at its limit stays there instead of wrapping round.
constexpr int AddSaturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace qv::Mathf
