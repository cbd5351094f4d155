// Hands the ad and purchase stand-ins their texts in the game's language, and again each time the
// player changes it (the leaderboards screen reads its own texts when it opens).
#pragma once

namespace qv {

class PlatformTexts {
public:
    PlatformTexts() = delete;

    // Sets the labels from the string table now and follows every later language change.
    static void Apply();
};

}  // namespace qv
