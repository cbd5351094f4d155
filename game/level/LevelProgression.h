// Leaving a level forwards: the continue tap after a solve (with the rate-us prompt at 20, 40 and
// 60 completed levels), the choice of the next level by game mode, the Blitz draw, and opening the
// next level, which for a daily level without its bundle downloads it behind a waiting window and
// offers a retry on failure. The level controller's handlers call in here; the state lives on it
// (touchMaskClicked, waitingWindow).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace qv {

class Level;
class LevelProfile;

class LevelProgression {
public:
    LevelProgression() = delete;

    // ---- the rules, as plain functions
    // The rate-us threshold a continue tap reaches with `completed` levels, or nothing when no
    // prompt is due (the prompt was answered for good, the mode is not Normal, or the threshold was
    // already offered). The third offer is the last.
    struct RateUsOffer {
        int showedForLevel;
        bool neverShowAgain;
        bool operator==(const RateUsOffer&) const = default;
    };
    static std::optional<RateUsOffer> RateUsThreshold(int completed, int showedForLevel, bool neverShowAgain,
                                                      bool normalMode);
    // How many leading entries of the Blitz pool the next draw chooses from.
    static int BlitzDrawRange(int presetEasyLevelsCount, int blitzLevelsCount, int poolSize);

    // ---- on the level
    // The continue tap (also the back key on a solved level): only the first one counts.
    static void OnTouchMaskClick(Level& level);
    // Moves on to the next level of the current mode, or out to a list at the end of the sequence.
    static void PlayNextLevel(Level& level, bool exitIfLoadingError);
    // Draws the next level of the Blitz run out of Profile::unsolvedBlitzLevelIds(); null when the
    // pool holds no level the list knows.
    static std::shared_ptr<LevelProfile> GetNextBlitzLevel();
    // Opens `next`: at once for a preset level or a daily level with its bundle, otherwise after
    // its bundle has been downloaded.
    static void LoadNextLevel(Level& level, const std::shared_ptr<LevelProfile>& next, bool exitIfLoadingError,
                              const std::string& exitScene);

    // Changes the scene (ScenesManager::LoadScene(name, false)). A link set in WindowsHooks takes
    // every load; otherwise a scene this build does not have is refused with an error logged, and
    // the player stays where they are.
    static void LoadScene(const std::string& name);
};

}  // namespace qv
