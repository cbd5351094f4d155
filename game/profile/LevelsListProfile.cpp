// Level states and their stored form, the daily index merge, and loading level descriptions.
#include "game/profile/LevelsListProfile.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/BundleArchive.h"
#include "engine/storage/AssetFiles.h"
#include "engine/storage/Preferences.h"
#include "game/catalogue/Info.h"
#include "game/catalogue/LevelInfo.h"
#include "game/daily/DailyLevels.h"

namespace qv {
namespace {

// Keeps the progress of all listed levels and writes it to the preferences whenever a state
// changes. Construction lists the catalogue's levels, applies the stored states, merges the stored
// daily index and then asks for a fresh one. Each merge loads the states again, because those of
// daily levels can be applied only once the levels are listed. SetState leads through OnChanged to
// Save, while AssignState stays silent for bulk work. Level descriptions are read separately, from
// packed files or downloaded bundles.
constexpr const char* kTag = "levels";

bool IsState(const JsonValue& value) {
    if (!value.IsNumber()) return false;
    // Compared as a double so that 1.5 is rejected instead of being cut to 1; after this test the
    // cast to LevelState in Load is in range.
    double number = value.AsDouble(-1);
    return number == 0 || number == 1 || number == 2;
}

}  // namespace

LevelsListProfile::LevelsListProfile() {
    for (const EpisodeInfo& episode : Info::episodes)
        for (const LevelIdInfo& level : episode.levels) Add(level.id, LevelSource::Local, LevelState::Uncompleted);
    Load();
    LoadDailyLevels();
}

LevelsListProfile::~LevelsListProfile() = default;

std::shared_ptr<LevelProfile> LevelsListProfile::Add(const std::string& id, LevelSource source, LevelState state) {
    auto level = std::make_shared<LevelProfile>(id, source, state);
    connections_.emplace_back(level->OnChanged.Connect([this](LevelProfile& changed) { OnLevelChanged(changed); }));
    // Taken before the push, so the size is the new level's position. emplace keeps an existing
    // entry, so for a repeated id GetLevel goes on finding the first level.
    index_.emplace(id, levels.size());
    levels.push_back(level);
    return level;
}

void LevelsListProfile::OnLevelChanged(LevelProfile&) { Save(); }

std::shared_ptr<LevelProfile> LevelsListProfile::GetLevel(std::string_view id) const {
    auto it = index_.find(std::string(id));
    return it == index_.end() ? nullptr : levels[it->second];
}

// Works silently through AssignState. A Save from here would write only the levels listed so far,
// and during construction that would lose the stored states of daily levels.
void LevelsListProfile::Load() {
    Preferences& prefs = Preferences::Instance();
    const std::string key = InfoKey();
    if (!prefs.HasKey(key)) return;
    JsonDocument doc = JsonDocument::Parse(prefs.GetString(key));
    JsonValue list = doc["lvs"];
    if (!doc.ok() || !list.IsArray()) {
        Log::Error(kTag, "stored {} is unreadable; levels keep their states until the next change", key);
        prefs.KeepUnreadable(key);  // the next change overwrites it
        return;
    }
    bool keptUnreadable = false;
    for (const JsonValue& entry : list.Elements()) {
        JsonValue id = entry["id"], state = entry["s"];
        if (!id.IsString() || !IsState(state)) {
            Log::Warning(kTag, "stored {} holds an unreadable entry; skipped", key);
            // The whole stored text is kept, so one success is enough for all bad entries; after a
            // failure the next bad entry tries again.
            if (!keptUnreadable) keptUnreadable = prefs.KeepUnreadable(key);
            continue;
        }
        // Ids not listed yet are passed over; AddNewLevels calls Load again after adding its
        // levels.
        if (auto level = GetLevel(id.AsString())) level->AssignState(static_cast<LevelState>(state.AsInt()));
    }
}

std::string LevelsListProfile::StoredText() const {
    std::string text = "{\"lvs\":[";
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i > 0) text += ',';
        text += "{\"id\":";
        JsonWriter::AppendQuoted(text, levels[i]->id());  // ids from the server may hold quotes
        text += ",\"s\":";
        text += std::to_string(static_cast<int>(levels[i]->state()));
        text += ",}";
    }
    text += "]}";
    return text;
}

void LevelsListProfile::Save() { Preferences::Instance().SetString(InfoKey(), StoredText()); }

void LevelsListProfile::LoadDailyLevels() {
    Preferences& prefs = Preferences::Instance();
    // Merging the stored index first lists the known daily levels without waiting for the
    // download.
    if (prefs.HasKey(DailyKey()) && !AddNewLevels(prefs.GetString(DailyKey())))
        prefs.KeepUnreadable(DailyKey());  // the next downloaded index overwrites it
    // Counted after the stored merge, so only levels new to this download set the flag: with 100
    // packed and 5 stored levels it is 105, and an answer with the same 5 changes nothing, while a
    // sixth makes 106.
    const size_t knownCount = levels.size();
    std::weak_ptr<int> alive = alive_;
    DailyLevels::LoadLevels(
        [this, alive, knownCount](const DailyLevelsResult& result) {
            // The answer may come after this object is gone, so the check must stand before any
            // use of a member.
            if (alive.expired()) return;
            if (!AddNewLevels(result.message)) {
                // An answer that is no index is a failed download: nothing merged, nothing stored.
                OnDailyLevelsLoadingError.Raise();
                return;
            }
            // Stored only after a successful merge, so a bad answer cannot replace the last good
            // index.
            Preferences::Instance().SetString(DailyKey(), result.message);
            if (levels.size() > knownCount) hasNewDailyLevels = true;
            // The flags are set before the event, so its listeners already see them.
            isDailyLevelsLoaded = true;
            OnDailyLevelsLoaded.Raise();
        },
        [this, alive](const DailyLevelsResult&) {
            if (alive.expired()) return;
            OnDailyLevelsLoadingError.Raise();
        });
}

// Returns false only before anything is merged. Past that point a bad theme, episode or level is
// logged and skipped by itself, and the rest still counts.
bool LevelsListProfile::AddNewLevels(std::string_view json) {
    JsonDocument doc = JsonDocument::Parse(json);
    if (!doc.ok() || !doc.Root().IsObject()) {
        Log::Error(kTag, "daily index is not a JSON object ({}); not merged",
                   doc.ok() ? "another value" : doc.error().ToString());
        return false;
    }
    JsonValue themes = doc["ths"];
    for (size_t t = 0; t < themes.Size(); ++t) {
        ReadError error;
        std::optional<ThemeInfo> theme = ThemeInfo::FromJson(themes[t], error);
        if (!theme) {
            Log::Warning(kTag, "daily index: skipping ths[{}]: {}", t, error.ToString());
            continue;
        }
        if (!Info::GetTheme(theme->id)) Info::themes.push_back(std::move(*theme));
    }

    std::vector<std::string> newIds;
    JsonValue episodes = doc["eps"];
    for (size_t e = 0; e < episodes.Size(); ++e) {
        // Episodes are matched by position: eps[2] extends the catalogue's third episode, and with
        // three episodes eps[3] has nowhere to go.
        if (e >= Info::episodes.size()) {
            Log::Warning(kTag, "daily index: skipping eps[{}]: the catalogue has {} episodes", e,
                         Info::episodes.size());
            continue;
        }
        JsonValue list = episodes[e]["lvs"];
        if (!list.IsArray()) {
            Log::Warning(kTag, "daily index: skipping eps[{}]: no array of levels", e);
            continue;
        }
        for (size_t l = 0; l < list.Size(); ++l) {
            ReadError error;
            std::optional<LevelIdInfo> level = LevelIdInfo::FromJson(list[l], error);
            if (!level) {
                Log::Warning(kTag, "daily index: skipping eps[{}].lvs[{}]: {}", e, l, error.ToString());
                continue;
            }
            // Levels the catalogue already has keep their profile, source and state.
            if (Info::GetLevel(level->id)) continue;
            // The id is copied before the next line moves the entry away.
            newIds.push_back(level->id);
            Info::episodes[e].levels.push_back(std::move(*level));
        }
    }

    std::vector<std::shared_ptr<LevelProfile>> added;
    for (const std::string& id : newIds) added.push_back(Add(id, LevelSource::Web, LevelState::Skipped));
    dailyLevelsCount = static_cast<int>(newIds.size());
    Load();  // stored states win: a daily level completed in an earlier run is Completed again
    // A stored 0 would leave a daily level Uncompleted, so it is put back to Skipped. SetState is
    // used here, so the correction is also saved.
    for (const auto& level : added)
        if (level->state() == LevelState::Uncompleted) level->SetState(LevelState::Skipped);
    return true;
}

// Null means an unknown id only. When the file is missing or cannot be parsed, the level is still
// returned with its info as it was, so callers must check info.
std::shared_ptr<LevelProfile> LevelsListProfile::LoadLevelInfo(std::string_view id) {
    std::shared_ptr<LevelProfile> level = GetLevel(id);
    if (!level) return nullptr;
    std::optional<std::string> path = Info::GetLevelPath(id);
    std::optional<std::string> text = path ? AssetFiles::LoadText(*path) : std::nullopt;
    if (!text) return level;
    ReadError error;
    if (std::optional<LevelInfo> info = LevelInfo::Parse(*text, error))
        level->info = std::make_shared<const LevelInfo>(std::move(*info));
    else
        Log::Error(kTag, "resource \"{}\": {}", *path, error.ToString());
    return level;
}

void LevelsListProfile::LoadLevelBundle(std::string_view id, DailyLevelsCallback successCallback,
                                        DailyLevelsCallback errorCallback) {
    std::shared_ptr<LevelProfile> level = GetLevel(id);
    const LevelIdInfo* entry = Info::GetLevel(id);
    if (!level || !entry) {
        std::string message = fmt::format("level '{}' is not in the catalogue", id);
        DailyLevels::DeliverLater(errorCallback, {DailyLevelsResult::kError, message});
        return;
    }
    // Copied because entry points into the catalogue, whose level lists can grow and move their
    // elements before the download answers.
    const std::string name = entry->path;
    DailyLevels::LoadBundle(
        name,
        [level, name, successCallback, errorCallback](const DailyLevelsResult& result) {
            std::optional<std::string> text =
                result.assetBundle ? result.assetBundle->Text(LevelInfo::kBundleEntry) : std::nullopt;
            ReadError error;
            std::optional<LevelInfo> info = text ? LevelInfo::Parse(*text, error) : std::nullopt;
            if (!info) {
                // A bundle without a readable level cannot be played: report it as the failure it is.
                std::string message = text ? fmt::format("bundle '{}': level {}", name, error.ToString())
                                           : fmt::format("bundle '{}' has no level", name);
                Log::Error(kTag, "{}", message);
                if (errorCallback) errorCallback({DailyLevelsResult::kBroken, message});
                return;
            }
            // Description and bundle are both in place before the caller is told of success.
            level->info = std::make_shared<const LevelInfo>(std::move(*info));
            level->assetBundle = result.assetBundle;
            if (successCallback) successCallback(result);
        },
        [errorCallback](const DailyLevelsResult& result) {
            if (errorCallback) errorCallback(result);
        });
}

// AssignState avoids a full Save for each level; the single Save at the end writes them all. The
// daily index is deleted, so the next start lists daily levels only after a new download.
void LevelsListProfile::Reset() {
    Preferences::Instance().DeleteKey(DailyKey());
    // Daily levels merged in this run stay listed; they stay open to play, as they are when merged.
    for (const auto& level : levels)
        level->AssignState(level->source() == LevelSource::Web ? LevelState::Skipped : LevelState::Uncompleted);
    Save();
}

// Stores everything once at the end, and OnChanged is not raised, so listeners on single levels
// are not told.
void LevelsListProfile::CompleteAll() {
    for (const auto& level : levels) level->AssignState(LevelState::Completed);
    Save();
}

}  // namespace qv
