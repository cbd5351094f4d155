// The Blitz clock as plain rules: a per-level countdown, then the run's shared reserve, both on
// game time and shown in whole seconds (halves rounded to even), with the ticks of the last ten
// seconds of each phase. The display component feeds it the game time of every frame.
#pragma once

#include <string>

#include "game/profile/BlitzMode.h"

namespace qv {

class BlitzClock {
public:
    // What one frame of the clock brought besides the new numbers.
    enum class Change { None, SwitchedToReserve, ReserveSpent };
    struct Step {
        std::string sound;  // "timer", "timer_finish" or empty
        Change change = Change::None;
    };

    bool isTimeToLevel = true;
    bool isStopped = false;
    double startTime = 0;
    float timeToLevel = 0;
    float totalTimeToLevel = 0;
    float totalTimeReserve = 0;
    float initTimeReserve = 0;
    float prevTime = 0;
    float timeReserve = 0;  // the run's reserve as the clock last computed it

    // A fresh per-level countdown for the mode, with the reserve carried from the last level.
    void Start(BlitzMode mode, float reserve, double now);
    // One frame at game time `now`; nothing while stopped.
    Step Update(double now);
    // The reserve refilled by an extra time: the clock goes on in the reserve phase.
    void UseTime(float reserve, double now);

    // The number the time label shows.
    float shownTime() const { return isTimeToLevel ? timeToLevel : timeReserve; }
    // Fill of the per-level and reserve bars, 0 to 1.
    float levelFill() const;
    float reserveFill() const;

    // Nearest whole number, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
    static float RoundHalfToEven(double value);
    // Seconds between two steps of the score count-up: the mode's reserve in minutes spread over
    // the points, at most half a second a point.
    static float CountUpDelay(float totalTimeReserve, float points);
    static float TimeToLevelFor(BlitzMode mode);
    static float TimeReserveFor(BlitzMode mode);
};

}  // namespace qv
