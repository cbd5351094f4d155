// Each rule gives a message with the measured value, so a fault says how far off the file is.
#include "game/sound/SoundLevelRules.h"

#include <cmath>

#include <fmt/format.h>

namespace qv {

// Compares measured audio levels with the fixed limits and collects a message for each broken
// rule. Checks do not stop at the first fault, so one pass lists them together, and an empty list
// means the file passes. Values exactly on a limit are accepted.
std::vector<std::string> SoundLevelRules::EffectProblems(const AudioLevels& l) {
    std::vector<std::string> out;
    // The tolerance works both ways: a peak of -5.2 dB is 0.8 away from -6 and is reported, while
    // -5.6 is 0.4 away and passes.
    if (std::fabs(l.peakDb - kEffectPeakDb) > kEffectPeakToleranceDb)
        out.push_back(fmt::format("peaks at {:.1f} dBFS, not {:.0f} ± {:.1f} dB", l.peakDb, kEffectPeakDb,
                                  kEffectPeakToleranceDb));
    if (l.seconds < kEffectMinSeconds || l.seconds > kEffectMaxSeconds)
        out.push_back(fmt::format("lasts {:.2f} s, not {:.2f} to {:.1f} s", l.seconds, kEffectMinSeconds,
                                  kEffectMaxSeconds));
    if (l.rmsDb < kEffectMinRmsDb)
        out.push_back(fmt::format("RMS level {:.1f} dBFS is below {:.0f} dBFS: barely audible", l.rmsDb,
                                  kEffectMinRmsDb));
    return out;
}

std::vector<std::string> SoundLevelRules::MusicProblems(const AudioLevels& l, int channels) {
    std::vector<std::string> out;
    // The side level is judged only for two channels, so a mono file gets one message rather than
    // two.
    if (channels != 2)
        out.push_back(fmt::format("has {} channel(s), not stereo", channels));
    else if (l.sideDb < kMusicMinSideDb)
        out.push_back(fmt::format("both channels carry the same signal (side {:.0f} dB)", l.sideDb));
    if (l.seconds < kMusicMinSeconds)
        out.push_back(fmt::format("lasts {:.1f} s, less than {:.0f} s", l.seconds, kMusicMinSeconds));
    if (l.peakDb > kMusicMaxPeakDb)
        out.push_back(fmt::format("peaks at {:.1f} dBFS, above {:.0f} dBFS", l.peakDb, kMusicMaxPeakDb));
    if (l.rmsDb < kMusicMinRmsDb || l.rmsDb > kMusicMaxRmsDb)
        out.push_back(fmt::format("RMS level {:.1f} dBFS is outside {:.0f} to {:.0f} dBFS", l.rmsDb,
                                  kMusicMinRmsDb, kMusicMaxRmsDb));
    // A level jump is tested only when both edges are audible. A start of -60 dB counts as a gap
    // whatever the end is; -20 at the start and -27 at the end differ by 7 dB, over the limit of
    // 6, and count as a jump.
    if (l.startDb < kMusicMinEdgeDb || l.endDb < kMusicMinEdgeDb)
        out.push_back(fmt::format("starts at {:.0f} and ends at {:.0f} dBFS: the loop has a silent gap",
                                  l.startDb, l.endDb));
    else if (std::fabs(l.endDb - l.startDb) > kMusicMaxSeamLevelDb)
        out.push_back(fmt::format("ends at {:.1f} and starts at {:.1f} dBFS: the loop jumps in level",
                                  l.endDb, l.startDb));
    if (l.seamStep > kMusicMaxSeamStep)
        out.push_back(fmt::format("clicks at the loop point (a step {:.0f} times the typical one)", l.seamStep));
    return out;
}

}  // namespace qv
