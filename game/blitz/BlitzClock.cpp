// The per-level and reserve countdowns and their ticks.
#include "game/blitz/BlitzClock.h"

#include <algorithm>
#include <cmath>

#include "game/core/Settings.h"

namespace qv {
namespace {

// Works out both countdowns from the time since startTime, not by subtracting frame steps, so
// rounding never adds up. Start begins the level phase; Update runs it to zero, then the reserve,
// and stops the clock when that is spent. prevTime holds the last value that ticked, so a second
// shown for many frames sounds once.
float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

float BlitzClock::RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest > 0.5) return static_cast<float>(below + 1);
    if (rest < 0.5) return static_cast<float>(below);
    return static_cast<float>(std::fmod(below, 2.0) == 0 ? below : below + 1);
}

float BlitzClock::CountUpDelay(float totalTimeReserve, float points) {
    if (points <= 0) return 0.5f;
    // A reserve of 120 and 10 points give 120 / 60 / 10 = 0.2 s; 3 points would give 0.67 s, cut
    // to 0.5 s.
    return std::min(totalTimeReserve / 60.0f / points, 0.5f);
}

float BlitzClock::TimeToLevelFor(BlitzMode mode) {
    return mode == BlitzMode::Hard ? Settings::blitzHardTimeToLevel : Settings::blitzEasyTimeToLevel;
}

float BlitzClock::TimeReserveFor(BlitzMode mode) {
    return mode == BlitzMode::Hard ? Settings::blitzHardTimeReserve : Settings::blitzEasyTimeReserve;
}

void BlitzClock::Start(BlitzMode mode, float reserve, double now) {
    isTimeToLevel = true;
    isStopped = false;
    startTime = now;
    totalTimeToLevel = TimeToLevelFor(mode);
    totalTimeReserve = TimeReserveFor(mode);
    timeToLevel = prevTime = totalTimeToLevel;
    initTimeReserve = timeReserve = reserve;
}

float BlitzClock::levelFill() const {
    return totalTimeToLevel > 0 ? Clamp01(timeToLevel / totalTimeToLevel) : 0.0f;
}

float BlitzClock::reserveFill() const {
    return totalTimeReserve > 0 ? Clamp01(timeReserve / totalTimeReserve) : 0.0f;
}

BlitzClock::Step BlitzClock::Update(double now) {
    Step step;
    if (isStopped) return step;
    if (isTimeToLevel) {
        // Rounding ends the phase half a second early: with a total of 30, 29.5 s gone leaves 0.5,
        // which rounds to 0.
        timeToLevel =
            std::clamp(RoundHalfToEven(totalTimeToLevel - (now - startTime)), 0.0f, totalTimeToLevel);
        if (timeToLevel == 0) {
            isTimeToLevel = false;
            // The reserve is measured from here; otherwise the level's seconds would be taken off
            // it too.
            startTime = now;
            step.change = Change::SwitchedToReserve;
        }
        if (timeToLevel < prevTime && timeToLevel <= 10) {
            prevTime = timeToLevel;
            if (timeToLevel > 0) {
                step.sound = "timer";
            } else {
                step.sound = "timer_finish";
                // Left at 0, prevTime would silence the reserve's ticks.
                prevTime = timeReserve;
            }
        }
        return step;
    }
    timeReserve = std::clamp(RoundHalfToEven(initTimeReserve - (now - startTime)), 0.0f, totalTimeReserve);
    if (timeReserve == 0) {
        isStopped = true;
        step.change = Change::ReserveSpent;
    }
    if (prevTime > timeReserve && timeReserve <= 10) {
        prevTime = timeReserve;
        step.sound = timeReserve > 0 ? "timer" : "timer_finish";
    }
    return step;
}

void BlitzClock::UseTime(float reserve, double now) {
    isStopped = false;
    startTime = now;
    // initTimeReserve is the base Update subtracts from, so it must change along with timeReserve.
    timeReserve = initTimeReserve = prevTime = reserve;
}

}  // namespace qv
