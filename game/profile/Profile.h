// The player's state for the run: consumable counters, Blitz records, rate-us answers and the
// description flags (stored together under "Profile.Info"), the level list, and the selections
// that scenes hand to each other.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/profile/BlitzMode.h"
#include "game/profile/GameMode.h"
#include "game/profile/LevelProfile.h"
#include "game/profile/LevelsListProfile.h"
#include "game/profile/ThemeProfile.h"

namespace qv {

struct SkinInfo;

class Profile {
public:
    Profile() = delete;

    static constexpr const char* PREFIX = "Profile";
    static constexpr const char* INFO_VAR_NAME = "Info";
    static std::string InfoKey() { return std::string(PREFIX) + "." + INFO_VAR_NAME; }

    // ---- stored members: setting a different value saves at once
    static int hintsCount() { return _hintsCount; }
    static int skipsCount() { return skipsCount_; }
    static int timesCount() { return timesCount_; }
    // Save, then raise the matching event.
    static void SetHintsCount(int value);
    static void SetSkipsCount(int value);
    static void SetTimesCount(int value);

    static bool rateUsNeverShowAgain() { return rateUsNeverShowAgain_; }
    static int rateUsShowedForLevel() { return rateUsShowedForLevel_; }
    static bool blitzDescriptionShown() { return blitzDescriptionShown_; }
    static bool dailyDescriptionShown() { return dailyDescriptionShown_; }
    static bool themesDescriptionShown() { return themesDescriptionShown_; }
    static void SetRateUsNeverShowAgain(bool value);
    static void SetRateUsShowedForLevel(int value);
    static void SetBlitzDescriptionShown(bool value);
    static void SetDailyDescriptionShown(bool value);
    static void SetThemesDescriptionShown(bool value);

    // Records only grow: a higher value is stored, reported to the leaderboard, then saved.
    static int blitzEasyRecord() { return blitzEasyRecord_; }
    static int blitzHardRecord() { return blitzHardRecord_; }
    static void SetBlitzEasyRecord(int value);
    static void SetBlitzHardRecord(int value);
    // Where new records are reported (the game-services manager connects itself here).
    static inline std::function<void()> reportEasyRecord;
    static inline std::function<void()> reportHardRecord;

    static inline Event<> OnHintsCountChange;
    static inline Event<> OnSkipsCountChange;
    static inline Event<> OnTimesCountChange;
    static inline Event<> OnSkinChange;

    // ---- run-time members (never stored)
    static const SkinInfo* currentSkin() { return currentSkin_; }
    // A different skin is taken and OnSkinChange raised.
    static void SetCurrentSkin(const SkinInfo* skin);
    static const SkinInfo* nextSkin();
    // The level after currentLevel in catalogue order, wrapping around.
    static std::shared_ptr<LevelProfile> nextLevel();

    static inline std::shared_ptr<LevelProfile> currentLevel;
    static inline std::unique_ptr<LevelsListProfile> levelsList;
    static inline GameMode gameMode = GameMode::Normal;
    static inline BlitzMode blitzMode = BlitzMode::Easy;
    static inline int blitzLevelsCount = 0;
    static inline float blitzTimeReserve = 0;
    static inline std::vector<std::string> unsolvedBlitzLevelIds;
    static inline int blitzPrevRecord = 0;
    static inline bool blitzRecordMessageShown = false;
    static inline int blitzScore = 0;
    static inline ThemeProfile* currentTheme = nullptr;
    static inline std::vector<ThemeProfile> themes;
    static inline std::vector<std::shared_ptr<LevelProfile>> dailyLevels;

    // ---- operations
    // Builds the level list (which merges the stored daily index and starts a download) and the
    // themes, then reads "Profile.Info". An unreadable stored value counts as none and is kept
    // until the first change.
    static void Init();
    static void Save();
    // The stored form {"hc":H,"sc":S,"tc":T,"rn":R,"rl":L,"be":E,"bh":B,"bs":X,"ds":Y,"ts":Z}.
    static std::string StoredText();
    // Developer commands: all progress back to a fresh profile; every level completed.
    static void Reset();
    static void CompleteAll();

    static int GetNumberOfCompletedLevels();
    static int GetNumberOfCompletedLevelsInEpisode(int episodeIndex);
    static bool IsLevelLocked(const LevelProfile* level);
    // The first Uncompleted level of the episode, else its first level; null for no such episode.
    static std::shared_ptr<LevelProfile> GetLastLevelInEpisode(int episodeIndex);
    static void UpdateThemes();

    // Back to the program-start state (no level list, default values, no subscribers).
    static void ResetForTests();

private:
    static void ReadStored();

    static inline int _hintsCount = 3;
    static inline int skipsCount_ = 3;
    static inline int timesCount_ = 3;
    static inline bool rateUsNeverShowAgain_ = false;
    static inline int rateUsShowedForLevel_ = 0;
    static inline int blitzEasyRecord_ = 0;
    static inline int blitzHardRecord_ = 0;
    static inline bool blitzDescriptionShown_ = false;
    static inline bool dailyDescriptionShown_ = false;
    static inline bool themesDescriptionShown_ = false;
    static inline const SkinInfo* currentSkin_ = nullptr;
};

}  // namespace qv
