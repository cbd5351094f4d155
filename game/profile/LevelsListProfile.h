// Every level's progress, stored under "LevelsList.Info", and the merge of the daily index
// (stored under "LevelsList.Daily") into the catalogue and the list.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "game/daily/DailyLevelsResult.h"
#include "game/profile/LevelProfile.h"

namespace qv {

class LevelsListProfile {
public:
    static constexpr const char* PREFIX = "LevelsList";
    static constexpr const char* INFO_VAR_NAME = "Info";
    static constexpr const char* DAILY_VAR_NAME = "Daily";
    static std::string InfoKey() { return std::string(PREFIX) + "." + INFO_VAR_NAME; }
    static std::string DailyKey() { return std::string(PREFIX) + "." + DAILY_VAR_NAME; }

    // One profile per catalogue level in catalogue order, their stored states, the stored daily
    // index merged, and the download of a fresh index started.
    LevelsListProfile();
    ~LevelsListProfile();
    LevelsListProfile(const LevelsListProfile&) = delete;
    LevelsListProfile& operator=(const LevelsListProfile&) = delete;

    std::vector<std::shared_ptr<LevelProfile>> levels;
    int pageIndex = 0;                 // the episode the levels list shows in normal mode
    bool isDailyLevelsLoaded = false;  // an index download succeeded in this run
    bool hasNewDailyLevels = false;    // and it brought levels not known before
    int dailyLevelsCount = 0;          // levels added by the latest merge

    Event<> OnDailyLevelsLoaded;
    Event<> OnDailyLevelsLoadingError;

    std::shared_ptr<LevelProfile> GetLevel(std::string_view id) const;

    // Reads the stored states (an unreadable stored value counts as none; it stays as it is).
    void Load();
    void Save();
    // The stored form: {"lvs":[{"id":"ID","s":N,},...]}.
    std::string StoredText() const;

    // Merges the stored daily index, then downloads a fresh one.
    void LoadDailyLevels();
    // Merges one daily index text. False (and nothing merged) when it is not a JSON object; bad
    // records and episodes the catalogue does not have are skipped with a log line.
    bool AddNewLevels(std::string_view json);

    // Reads a preset level's description; nothing when the id is unknown.
    std::shared_ptr<LevelProfile> LoadLevelInfo(std::string_view id);
    // Downloads a daily level's bundle and reads its description; exactly one callback, later.
    void LoadLevelBundle(std::string_view id, DailyLevelsCallback successCallback,
                         DailyLevelsCallback errorCallback);

    // Developer commands: every level back to its start state, stored index deleted; every level completed.
    void Reset();
    void CompleteAll();

private:
    std::shared_ptr<LevelProfile> Add(const std::string& id, LevelSource source, LevelState state);
    void OnLevelChanged(LevelProfile& level);

    std::vector<ScopedConnection> connections_;
    std::unordered_map<std::string, size_t> index_;  // id → first position in `levels`
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // lets late callbacks see the list is gone
};

}  // namespace qv
