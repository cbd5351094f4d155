// The profile's properties, stored form, start-up reading and progress queries.
#include "game/profile/Profile.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/storage/Preferences.h"
#include "game/catalogue/Info.h"

namespace qv {
namespace {

constexpr const char* kTag = "profile";

template <typename T>
bool Change(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

void Profile::SetHintsCount(int value) {
    if (!Change(_hintsCount, value)) return;
    Save();
    OnHintsCountChange.Raise();
}

void Profile::SetSkipsCount(int value) {
    if (!Change(skipsCount_, value)) return;
    Save();
    OnSkipsCountChange.Raise();
}

void Profile::SetTimesCount(int value) {
    if (!Change(timesCount_, value)) return;
    Save();
    OnTimesCountChange.Raise();
}

void Profile::SetRateUsNeverShowAgain(bool value) {
    if (Change(rateUsNeverShowAgain_, value)) Save();
}
void Profile::SetRateUsShowedForLevel(int value) {
    if (Change(rateUsShowedForLevel_, value)) Save();
}
void Profile::SetBlitzDescriptionShown(bool value) {
    if (Change(blitzDescriptionShown_, value)) Save();
}
void Profile::SetDailyDescriptionShown(bool value) {
    if (Change(dailyDescriptionShown_, value)) Save();
}
void Profile::SetThemesDescriptionShown(bool value) {
    if (Change(themesDescriptionShown_, value)) Save();
}

void Profile::SetBlitzEasyRecord(int value) {
    if (value <= blitzEasyRecord_) return;
    blitzEasyRecord_ = value;
    if (reportEasyRecord) reportEasyRecord();
    Save();
}

void Profile::SetBlitzHardRecord(int value) {
    if (value <= blitzHardRecord_) return;
    blitzHardRecord_ = value;
    if (reportHardRecord) reportHardRecord();
    Save();
}

void Profile::SetCurrentSkin(const SkinInfo* skin) {
    if (!Change(currentSkin_, skin)) return;
    OnSkinChange.Raise();
}

const SkinInfo* Profile::nextSkin() { return Info::GetNextSkin(currentSkin_); }

std::shared_ptr<LevelProfile> Profile::nextLevel() {
    if (!currentLevel || !levelsList) return nullptr;
    const LevelIdInfo* next = Info::GetNextLevel(currentLevel->id());
    return next ? levelsList->GetLevel(next->id) : nullptr;
}

void Profile::Init() {
    currentSkin_ = Info::specialSkins.empty() ? nullptr : &Info::specialSkins.front();
    levelsList = std::make_unique<LevelsListProfile>();
    levelsList->pageIndex = 0;
    themes.clear();
    for (const ThemeInfo& theme : Info::themes) themes.emplace_back(&theme);
    _hintsCount = 3;
    skipsCount_ = 3;
    rateUsNeverShowAgain_ = false;
    rateUsShowedForLevel_ = 0;
    ReadStored();
}

void Profile::ReadStored() {
    Preferences& prefs = Preferences::Instance();
    const std::string key = InfoKey();
    if (!prefs.HasKey(key)) return;
    JsonDocument doc = JsonDocument::Parse(prefs.GetString(key));
    if (!doc.ok() || !doc.Root().IsObject()) {
        Log::Error(kTag, "stored {} is unreadable; the profile starts with default values", key);
        prefs.KeepUnreadable(key);  // the next save overwrites it
        return;
    }
    auto read = [&](const char* name, auto apply) {
        JsonValue value = doc[name];
        if (!value.IsValid()) return;
        double number = value.IsNumber() ? value.AsDouble() : 0.5;
        if (number != static_cast<double>(value.AsInt(0)) || !value.IsNumber()) {
            Log::Warning(kTag, "stored {} member \"{}\" is not an integer; ignored", key, name);
            return;
        }
        apply(value.AsInt());
    };
    auto flag = [](bool& field) { return [&field](int v) { field = v == 1; }; };
    auto count = [](int& field) { return [&field](int v) { field = v; }; };
    read("hc", count(_hintsCount));
    read("sc", count(skipsCount_));
    read("tc", count(timesCount_));
    read("rn", flag(rateUsNeverShowAgain_));
    read("rl", count(rateUsShowedForLevel_));
    read("be", count(blitzEasyRecord_));
    read("bh", count(blitzHardRecord_));
    read("bs", flag(blitzDescriptionShown_));
    read("ds", flag(dailyDescriptionShown_));
    read("ts", flag(themesDescriptionShown_));
}

std::string Profile::StoredText() {
    auto b = [](bool v) { return v ? 1 : 0; };
    return fmt::format(R"({{"hc":{},"sc":{},"tc":{},"rn":{},"rl":{},"be":{},"bh":{},"bs":{},"ds":{},"ts":{}}})",
                       _hintsCount, skipsCount_, timesCount_, b(rateUsNeverShowAgain_), rateUsShowedForLevel_,
                       blitzEasyRecord_, blitzHardRecord_, b(blitzDescriptionShown_), b(dailyDescriptionShown_),
                       b(themesDescriptionShown_));
}

void Profile::Save() { Preferences::Instance().SetString(InfoKey(), StoredText()); }

void Profile::Reset() {
    _hintsCount = skipsCount_ = timesCount_ = 3;
    rateUsNeverShowAgain_ = false;
    rateUsShowedForLevel_ = 0;
    blitzEasyRecord_ = blitzHardRecord_ = 0;
    blitzDescriptionShown_ = dailyDescriptionShown_ = themesDescriptionShown_ = false;
    if (levelsList) {
        levelsList->Reset();
        levelsList->pageIndex = 0;
    }
    Save();
}

void Profile::CompleteAll() {
    if (!levelsList) return;
    levelsList->CompleteAll();
    levelsList->pageIndex = 0;
}

int Profile::GetNumberOfCompletedLevels() {
    int count = 0;
    for (size_t e = 0; e < Info::episodes.size(); ++e) count += GetNumberOfCompletedLevelsInEpisode(static_cast<int>(e));
    return count;
}

int Profile::GetNumberOfCompletedLevelsInEpisode(int episodeIndex) {
    if (!levelsList || episodeIndex < 0 || episodeIndex >= static_cast<int>(Info::episodes.size())) return 0;
    int count = 0;
    for (const LevelIdInfo& entry : Info::episodes[static_cast<size_t>(episodeIndex)].levels) {
        auto level = levelsList->GetLevel(entry.id);
        if (level && level->state() == LevelState::Completed) ++count;
    }
    return count;
}

bool Profile::IsLevelLocked(const LevelProfile* level) {
    if (!level || !levelsList || level->state() != LevelState::Uncompleted) return false;
    const EpisodeInfo* episode = Info::GetEpisodeByLevel(level->id());
    int index = Info::GetLevelIndexInEpisode(level->id());
    if (!episode || index <= 0) return false;
    auto previous = levelsList->GetLevel(episode->levels[static_cast<size_t>(index - 1)].id);
    return previous && previous->state() == LevelState::Uncompleted;
}

std::shared_ptr<LevelProfile> Profile::GetLastLevelInEpisode(int episodeIndex) {
    if (!levelsList || episodeIndex < 0 || episodeIndex >= static_cast<int>(Info::episodes.size())) return nullptr;
    const EpisodeInfo& episode = Info::episodes[static_cast<size_t>(episodeIndex)];
    for (const LevelIdInfo& entry : episode.levels) {
        auto level = levelsList->GetLevel(entry.id);
        if (level && level->state() == LevelState::Uncompleted) return level;
    }
    return episode.levels.empty() ? nullptr : levelsList->GetLevel(episode.levels.front().id);
}

void Profile::UpdateThemes() {
    if (!levelsList) return;
    for (ThemeProfile& theme : themes) theme.UpdateLevels(levelsList->levels);
}

void Profile::ResetForTests() {
    _hintsCount = skipsCount_ = timesCount_ = 3;
    rateUsNeverShowAgain_ = false;
    rateUsShowedForLevel_ = 0;
    blitzEasyRecord_ = blitzHardRecord_ = 0;
    blitzDescriptionShown_ = dailyDescriptionShown_ = themesDescriptionShown_ = false;
    currentSkin_ = nullptr;
    currentLevel.reset();
    levelsList.reset();
    gameMode = GameMode::Normal;
    blitzMode = BlitzMode::Easy;
    blitzLevelsCount = 0;
    blitzTimeReserve = 0;
    unsolvedBlitzLevelIds.clear();
    blitzPrevRecord = 0;
    blitzRecordMessageShown = false;
    blitzScore = 0;
    currentTheme = nullptr;
    themes.clear();
    dailyLevels.clear();
    reportEasyRecord = nullptr;
    reportHardRecord = nullptr;
    OnHintsCountChange.DisconnectAll();
    OnSkipsCountChange.DisconnectAll();
    OnTimesCountChange.DisconnectAll();
    OnSkinChange.DisconnectAll();
}

}  // namespace qv
