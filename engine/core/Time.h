// The two clocks: game time (scaled, stops at time scale 0) and real time, plus the fixed step.
#pragma once

#include <cstdint>

namespace qv {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;

    // Scaled duration of the current frame.
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // Game time since start, advanced by scaled frame durations.
    static double time() { return time_; }
    // Real time since start as the frame clock sees it (simulated in headless runs).
    static double unscaledTime() { return unscaledTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static uint64_t frameCount() { return frameCount_; }

    // Starts a new frame of `unscaledDt` seconds. Called by the world once a frame.
    static void BeginFrame(float unscaledDt);
    // Number of fixed steps due for the game time that passed (at most `maxSteps`).
    static int TakeFixedSteps(int maxSteps);
    // Back to zero; used when a world is created.
    static void Reset();

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float timeScale_ = 1;
    static inline uint64_t frameCount_ = 0;
    static inline double fixedAccumulator_ = 0;
};

}  // namespace qv
