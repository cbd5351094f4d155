// The levels every sound file of the game must keep: effects that peak together without clipping,
// music that is stereo, steady in loudness, long enough not to tire, and loops without a seam.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioLevels.h"

namespace qv {

class SoundLevelRules {
public:
    SoundLevelRules() = delete;

    // Effects peak at -6 dBFS so that two of them overlapping never clip.
    static constexpr double kEffectPeakDb = -6.0;
    static constexpr double kEffectPeakToleranceDb = 0.5;
    static constexpr double kEffectMinSeconds = 0.05;
    static constexpr double kEffectMaxSeconds = 3.0;
    static constexpr double kEffectMinRmsDb = -40.0;

    static constexpr double kMusicMinSeconds = 60.0;
    static constexpr double kMusicMaxPeakDb = -1.0;
    static constexpr double kMusicMinRmsDb = -30.0;
    static constexpr double kMusicMaxRmsDb = -14.0;
    // Below this the two channels are effectively the same signal.
    static constexpr double kMusicMinSideDb = -40.0;
    // The step across the loop point, in typical steps of the file, and the largest level change
    // between its last and first second.
    static constexpr double kMusicMaxSeamStep = 8.0;
    static constexpr double kMusicMaxSeamLevelDb = 6.0;
    // A track that starts in near silence leaves a gap each time it loops.
    static constexpr double kMusicMinEdgeDb = -50.0;

    // The whole playlist: enough variety that a session rarely hears a track twice.
    static constexpr int kPlaylistMinTracks = 6;
    static constexpr double kPlaylistMinSeconds = 600.0;

    // What is wrong with an effect or a music track; empty when it keeps every rule.
    static std::vector<std::string> EffectProblems(const AudioLevels& levels);
    static std::vector<std::string> MusicProblems(const AudioLevels& levels, int channels);
};

}  // namespace qv
