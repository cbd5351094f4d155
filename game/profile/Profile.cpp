// The profile's properties, stored form, start-up reading and progress queries.
#include "game/profile/Profile.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/storage/Preferences.h"
#include "game/catalogue/Info.h"

namespace qv {
namespace {

// Keeps the player's run state in one State object and mirrors ten of its members to Preferences
// as a single JSON text. The setters share one pattern: skip an unchanged value, write the field,
// save, then notify. Init has to run before the level queries are useful, because it creates the
// level list and then lays the stored values over the defaults. The queries at the end join the
// catalogue's episodes with the states in that list and give false, zero or null while there is no
// list.
constexpr const char* kTag = "profile";

// Returns false when the value is already there, which lets a setter leave without a save or an
// event. A listener that writes the same value back therefore causes no endless chain of events.
template <typename T>
bool Change(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

// The event comes last, so a listener already finds the new count both in the state and in
// Preferences.
void Profile::SetHintsCount(int value) {
    if (!Change(state()._hintsCount, value)) return;
    Save();
    state().OnHintsCountChange.Raise();
}

void Profile::SetSkipsCount(int value) {
    if (!Change(state().skipsCount, value)) return;
    Save();
    state().OnSkipsCountChange.Raise();
}

void Profile::SetTimesCount(int value) {
    if (!Change(state().timesCount, value)) return;
    Save();
    state().OnTimesCountChange.Raise();
}

void Profile::SetRateUsNeverShowAgain(bool value) {
    if (Change(state().rateUsNeverShowAgain, value)) Save();
}
void Profile::SetRateUsShowedForLevel(int value) {
    if (Change(state().rateUsShowedForLevel, value)) Save();
}
void Profile::SetBlitzDescriptionShown(bool value) {
    if (Change(state().blitzDescriptionShown, value)) Save();
}
void Profile::SetDailyDescriptionShown(bool value) {
    if (Change(state().dailyDescriptionShown, value)) Save();
}
void Profile::SetThemesDescriptionShown(bool value) {
    if (Change(state().themesDescriptionShown, value)) Save();
}

// An equal score is no record: with 12 stored, 12 is ignored and 13 is taken. The report callback
// gets no argument, so the field must be updated before the call for the callback to read the new
// record.
void Profile::SetBlitzEasyRecord(int value) {
    if (value <= state().blitzEasyRecord) return;
    state().blitzEasyRecord = value;
    if (state().reportEasyRecord) state().reportEasyRecord();
    Save();
}

void Profile::SetBlitzHardRecord(int value) {
    if (value <= state().blitzHardRecord) return;
    state().blitzHardRecord = value;
    if (state().reportHardRecord) state().reportHardRecord();
    Save();
}

// Skins are compared by address, and there is no save because the stored form has no member for
// the skin.
void Profile::SetCurrentSkin(const SkinInfo* skin) {
    if (!Change(state().currentSkin, skin)) return;
    state().OnSkinChange.Raise();
}

const SkinInfo* Profile::nextSkin() { return Info::GetNextSkin(state().currentSkin); }

std::shared_ptr<LevelProfile> Profile::nextLevel() {
    if (!state().currentLevel || !state().levelsList) return nullptr;
    const LevelIdInfo* next = Info::GetNextLevel(state().currentLevel->id());
    return next ? state().levelsList->GetLevel(next->id) : nullptr;
}

// Defaults go in before ReadStored, because a member missing from the stored text leaves its field
// as it was.
void Profile::Init() {
    state().currentSkin = Info::specialSkins.empty() ? nullptr : &Info::specialSkins.front();
    state().levelsList = std::make_unique<LevelsListProfile>();
    state().levelsList->pageIndex = 0;
    state().themes.clear();
    // Each theme profile keeps a pointer into Info::themes, so those elements must stay in place
    // while the profiles live.
    for (const ThemeInfo& theme : Info::themes) state().themes.emplace_back(&theme);
    state()._hintsCount = 3;
    state().skipsCount = 3;
    state().rateUsNeverShowAgain = false;
    state().rateUsShowedForLevel = 0;
    ReadStored();
}

void Profile::ReadStored() {
    Preferences& prefs = Preferences::Instance();
    const std::string key = InfoKey();
    if (!prefs.HasKey(key)) return;
    JsonDocument doc = JsonDocument::Parse(prefs.GetString(key));
    // Valid JSON that is not an object, such as an array, is treated like broken text. The old
    // text has to be set aside here, before any setter saves over it.
    if (!doc.ok() || !doc.Root().IsObject()) {
        Log::Error(kTag, "stored {} is unreadable; the profile starts with default values", key);
        prefs.KeepUnreadable(key);  // the next save overwrites it
        return;
    }
    auto read = [&](const char* name, auto apply) {
        JsonValue value = doc[name];
        if (!value.IsValid()) return;
        // 0.5 stands in for a non-number because it equals no integer and so fails the next check.
        // A stored 2.5 fails too, since no int matches it, while 3 passes. A rejected member keeps
        // its default and the others are still read.
        double number = value.IsNumber() ? value.AsDouble() : 0.5;
        if (number != static_cast<double>(value.AsInt(0)) || !value.IsNumber()) {
            Log::Warning(kTag, "stored {} member \"{}\" is not an integer; ignored", key, name);
            return;
        }
        apply(value.AsInt());
    };
    // Only 1 means true; 0 or 2 gives false.
    auto flag = [](bool& field) { return [&field](int v) { field = v == 1; }; };
    auto count = [](int& field) { return [&field](int v) { field = v; }; };
    // These names must match the ones StoredText writes, or the value is lost at the next start.
    read("hc", count(state()._hintsCount));
    read("sc", count(state().skipsCount));
    read("tc", count(state().timesCount));
    read("rn", flag(state().rateUsNeverShowAgain));
    read("rl", count(state().rateUsShowedForLevel));
    read("be", count(state().blitzEasyRecord));
    read("bh", count(state().blitzHardRecord));
    read("bs", flag(state().blitzDescriptionShown));
    read("ds", flag(state().dailyDescriptionShown));
    read("ts", flag(state().themesDescriptionShown));
}

// Doubled braces are how fmt prints a literal brace, and the arguments must follow the order of
// the names. Flags are written as 1 or 0 because ReadStored rejects anything but integers. The
// default state gives "hc", "sc" and "tc" as 3 and the other members as 0.
std::string Profile::StoredText() {
    auto b = [](bool v) { return v ? 1 : 0; };
    return fmt::format(
        R"({{"hc":{},"sc":{},"tc":{},"rn":{},"rl":{},"be":{},"bh":{},"bs":{},"ds":{},"ts":{}}})",
        state()._hintsCount, state().skipsCount, state().timesCount, b(state().rateUsNeverShowAgain),
        state().rateUsShowedForLevel, state().blitzEasyRecord, state().blitzHardRecord,
        b(state().blitzDescriptionShown), b(state().dailyDescriptionShown),
        b(state().themesDescriptionShown));
}

void Profile::Save() { Preferences::Instance().SetString(InfoKey(), StoredText()); }

// Fields are written directly, not through the setters: the record setters refuse lower values,
// and this way there is one save for all. The counter events are not raised.
void Profile::Reset() {
    state()._hintsCount = state().skipsCount = state().timesCount = 3;
    state().rateUsNeverShowAgain = false;
    state().rateUsShowedForLevel = 0;
    state().blitzEasyRecord = state().blitzHardRecord = 0;
    state().blitzDescriptionShown = state().dailyDescriptionShown = state().themesDescriptionShown = false;
    if (state().levelsList) {
        state().levelsList->Reset();
        state().levelsList->pageIndex = 0;
    }
    Save();
}

// No Save here, since "Profile.Info" holds no level states.
void Profile::CompleteAll() {
    if (!state().levelsList) return;
    state().levelsList->CompleteAll();
    state().levelsList->pageIndex = 0;
}

int Profile::GetNumberOfCompletedLevels() {
    int count = 0;
    for (size_t e = 0; e < Info::episodes.size(); ++e) count += GetNumberOfCompletedLevelsInEpisode(static_cast<int>(e));
    return count;
}

int Profile::GetNumberOfCompletedLevelsInEpisode(int episodeIndex) {
    if (!state().levelsList || episodeIndex < 0 || episodeIndex >= static_cast<int>(Info::episodes.size()))
        return 0;
    int count = 0;
    for (const LevelIdInfo& entry : Info::episodes[static_cast<size_t>(episodeIndex)].levels) {
        auto level = state().levelsList->GetLevel(entry.id);
        if (level && level->state() == LevelState::Completed) ++count;
    }
    return count;
}

// A level is locked while both it and the one just before it in its episode are Uncompleted. With
// Completed, Uncompleted, Uncompleted, the level at index 1 is open and the one at index 2 is
// locked. The level at index 0 has no predecessor and is never locked.
bool Profile::IsLevelLocked(const LevelProfile* level) {
    if (!level || !state().levelsList || level->state() != LevelState::Uncompleted) return false;
    const EpisodeInfo* episode = Info::GetEpisodeByLevel(level->id());
    int index = Info::GetLevelIndexInEpisode(level->id());
    if (!episode || index <= 0) return false;
    auto previous = state().levelsList->GetLevel(episode->levels[static_cast<size_t>(index - 1)].id);
    return previous && previous->state() == LevelState::Uncompleted;
}

// Catalogue entries without a profile in the list are passed over in the search.
std::shared_ptr<LevelProfile> Profile::GetLastLevelInEpisode(int episodeIndex) {
    if (!state().levelsList || episodeIndex < 0 || episodeIndex >= static_cast<int>(Info::episodes.size()))
        return nullptr;
    const EpisodeInfo& episode = Info::episodes[static_cast<size_t>(episodeIndex)];
    for (const LevelIdInfo& entry : episode.levels) {
        auto level = state().levelsList->GetLevel(entry.id);
        if (level && level->state() == LevelState::Uncompleted) return level;
    }
    return episode.levels.empty() ? nullptr : state().levelsList->GetLevel(episode.levels.front().id);
}

// Each theme holds a snapshot, so a level completed afterwards shows up only after another update.
void Profile::UpdateThemes() {
    if (!state().levelsList) return;
    for (ThemeProfile& theme : state().themes) theme.UpdateLevels(state().levelsList->levels);
}

}  // namespace qv
