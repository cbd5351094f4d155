// Feedback for a count the player has just earned (a hint, key or minute by video or purchase):
// the text that shows the count swells and settles, and a "+N" rises beside it and fades, with
// the "score" sound.
#pragma once

namespace qv {

class Text;

class CountGain {
public:
    CountGain() = delete;

    static constexpr float kRise = 140;        // canvas units the "+N" climbs
    static constexpr float kDuration = 1.0f;   // seconds of real time until it has gone

    // Plays the feedback for `gain` (> 0) on `countText`; nothing for a missing text or no gain.
    static void Show(Text* countText, int gain);
};

}  // namespace qv
