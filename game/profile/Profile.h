// The player's state for the run: consumable counters, Blitz records, rate-us answers and the
// description flags (stored together under "Profile.Info"), the level list, and the selections
// that scenes hand to each other.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/GameState.h"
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
    static int hintsCount() { return state()._hintsCount; }
    static int skipsCount() { return state().skipsCount; }
    static int timesCount() { return state().timesCount; }
    // Save, then raise the matching event.
    static void SetHintsCount(int value);
    static void SetSkipsCount(int value);
    static void SetTimesCount(int value);

    static bool rateUsNeverShowAgain() { return state().rateUsNeverShowAgain; }
    static int rateUsShowedForLevel() { return state().rateUsShowedForLevel; }
    static bool blitzDescriptionShown() { return state().blitzDescriptionShown; }
    static bool dailyDescriptionShown() { return state().dailyDescriptionShown; }
    static bool themesDescriptionShown() { return state().themesDescriptionShown; }
    static void SetRateUsNeverShowAgain(bool value);
    static void SetRateUsShowedForLevel(int value);
    static void SetBlitzDescriptionShown(bool value);
    static void SetDailyDescriptionShown(bool value);
    static void SetThemesDescriptionShown(bool value);

    // Records only grow: a higher value is stored, reported to the leaderboard, then saved.
    static int blitzEasyRecord() { return state().blitzEasyRecord; }
    static int blitzHardRecord() { return state().blitzHardRecord; }
    static void SetBlitzEasyRecord(int value);
    static void SetBlitzHardRecord(int value);
    // Where new records are reported (the game-services manager connects itself here).
    static std::function<void()>& reportEasyRecord() { return state().reportEasyRecord; }
    static std::function<void()>& reportHardRecord() { return state().reportHardRecord; }

    static Event<>& OnHintsCountChange() { return state().OnHintsCountChange; }
    static Event<>& OnSkipsCountChange() { return state().OnSkipsCountChange; }
    static Event<>& OnTimesCountChange() { return state().OnTimesCountChange; }
    static Event<>& OnSkinChange() { return state().OnSkinChange; }

    // ---- run-time members (never stored)
    static const SkinInfo* currentSkin() { return state().currentSkin; }
    // A different skin is taken and OnSkinChange raised.
    static void SetCurrentSkin(const SkinInfo* skin);
    static const SkinInfo* nextSkin();
    // The level after currentLevel in catalogue order, wrapping around.
    static std::shared_ptr<LevelProfile> nextLevel();

    static std::shared_ptr<LevelProfile>& currentLevel() { return state().currentLevel; }
    static std::unique_ptr<LevelsListProfile>& levelsList() { return state().levelsList; }
    static GameMode& gameMode() { return state().gameMode; }
    static BlitzMode& blitzMode() { return state().blitzMode; }
    static int& blitzLevelsCount() { return state().blitzLevelsCount; }
    static float& blitzTimeReserve() { return state().blitzTimeReserve; }
    static std::vector<std::string>& unsolvedBlitzLevelIds() { return state().unsolvedBlitzLevelIds; }
    static int& blitzPrevRecord() { return state().blitzPrevRecord; }
    static bool& blitzRecordMessageShown() { return state().blitzRecordMessageShown; }
    static int& blitzScore() { return state().blitzScore; }
    static ThemeProfile*& currentTheme() { return state().currentTheme; }
    static std::vector<ThemeProfile>& themes() { return state().themes; }
    static std::vector<std::shared_ptr<LevelProfile>>& dailyLevels() { return state().dailyLevels; }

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

private:
    static void ReadStored();

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        std::function<void()> reportEasyRecord;
        std::function<void()> reportHardRecord;
        Event<> OnHintsCountChange;
        Event<> OnSkipsCountChange;
        Event<> OnTimesCountChange;
        Event<> OnSkinChange;
        std::shared_ptr<LevelProfile> currentLevel;
        std::unique_ptr<LevelsListProfile> levelsList;
        GameMode gameMode = GameMode::Normal;
        BlitzMode blitzMode = BlitzMode::Easy;
        int blitzLevelsCount = 0;
        float blitzTimeReserve = 0;
        std::vector<std::string> unsolvedBlitzLevelIds;
        int blitzPrevRecord = 0;
        bool blitzRecordMessageShown = false;
        int blitzScore = 0;
        ThemeProfile* currentTheme = nullptr;
        std::vector<ThemeProfile> themes;
        std::vector<std::shared_ptr<LevelProfile>> dailyLevels;
        int _hintsCount = 3;
        int skipsCount = 3;
        int timesCount = 3;
        bool rateUsNeverShowAgain = false;
        int rateUsShowedForLevel = 0;
        int blitzEasyRecord = 0;
        int blitzHardRecord = 0;
        bool blitzDescriptionShown = false;
        bool dailyDescriptionShown = false;
        bool themesDescriptionShown = false;
        const SkinInfo* currentSkin = nullptr;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
