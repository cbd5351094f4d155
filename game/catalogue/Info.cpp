// Reading the packed skins and catalogue, and the catalogue look-ups.
#include "game/catalogue/Info.h"

#include <fmt/format.h>

#include <unordered_set>

#include "engine/json/JsonDocument.h"
#include "engine/storage/AssetFiles.h"
#include "game/catalogue/JsonFields.h"
#include "game/core/ResourceError.h"

namespace qv {
namespace {

// Loads two packed JSON resources into a local Catalogue, checks them on the way, and moves the
// result into the static lists that the look-ups scan. Read fills the Catalogue through ReadSkins
// and ReadLevels, and Install publishes it and records the preset level counts. A failure anywhere
// in reading becomes a ResourceError with the resource and the path of the member, so nothing
// half-read reaches the static lists. The look-ups are linear scans that return indices or
// pointers into those lists, so they find nothing until Install has run.
JsonDocument LoadObject(const char* resource) {
    std::optional<std::string> text = AssetFiles::LoadText(resource);
    if (!text) throw ResourceError(resource, "", "missing or unreadable");
    JsonDocument doc = JsonDocument::Parse(*text);
    if (!doc.ok()) throw ResourceError(resource, "", "not valid JSON: " + doc.error().ToString());
    if (!doc.Root().IsObject()) throw ResourceError(resource, "", "expected a JSON object");
    return doc;
}

JsonValue RequiredArray(const JsonDocument& doc, const char* resource, const char* name) {
    JsonValue value = doc[name];
    if (!value.IsArray()) throw ResourceError(resource, name, "expected an array");
    return value;
}

// The list name and index are put in front of the record's own error, so a bad colour in the third
// entry is reported as "specialSkins[2].imagesColor".
std::vector<SkinInfo> ReadSkinList(const JsonDocument& doc, const char* name) {
    JsonValue list = RequiredArray(doc, Info::kSkinsResource, name);
    std::vector<SkinInfo> result;
    for (size_t i = 0; i < list.Size(); ++i) {
        ReadError error;
        std::optional<SkinInfo> skin = SkinInfo::FromJson(list[i], error);
        if (!skin) {
            ReadError at = error.Within(fmt::format("{}[{}]", name, i));
            throw ResourceError(Info::kSkinsResource, at.member, at.problem);
        }
        result.push_back(std::move(*skin));
    }
    return result;
}

}  // namespace

Info::Catalogue Info::Read() {
    Catalogue catalogue;
    ReadSkins(catalogue);
    ReadLevels(catalogue);
    return catalogue;
}

// Replaces the static lists wholesale, so pointers obtained earlier from the look-ups are dangling
// afterwards. The level counts are taken here because the level lists may grow later while the
// preset counts must not.
void Info::Install(Catalogue catalogue) {
    specialSkins = std::move(catalogue.specialSkins);
    skins = std::move(catalogue.skins);
    episodes = std::move(catalogue.episodes);
    themes = std::move(catalogue.themes);
    // Read refuses a catalogue without the easy and the hard episode.
    presetEasyLevelsCount_ = episodes.size() > 0 ? static_cast<int>(episodes[0].levels.size()) : 0;
    presetHardLevelsCount_ = episodes.size() > 1 ? static_cast<int>(episodes[1].levels.size()) : 0;
}

// Resetting first means that when Read throws, the catalogue is left empty instead of keeping its
// previous contents.
void Info::Init() {
    Reset();
    Install(Read());
}

void Info::Reset() {
    specialSkins.clear();
    skins.clear();
    episodes.clear();
    themes.clear();
    presetEasyLevelsCount_ = presetHardLevelsCount_ = 0;
}

void Info::ReadSkins(Catalogue& into) {
    JsonDocument doc = LoadObject(kSkinsResource);
    std::vector<SkinInfo> special = ReadSkinList(doc, "specialSkins");
    // SpecialSkinIndex runs from 0 to 4, so five entries are the least that give each screen its
    // skin.
    if (special.size() < kMinSpecialSkins)
        throw ResourceError(kSkinsResource, "specialSkins",
                            fmt::format("needs {} skins, has {}", kMinSpecialSkins, special.size()));
    std::vector<SkinInfo> level = ReadSkinList(doc, "skins");
    if (level.empty()) throw ResourceError(kSkinsResource, "skins", "needs at least one level skin");
    // Both lists are moved over only after both have passed their checks, so a throw leaves `into`
    // untouched.
    into.specialSkins = std::move(special);
    into.skins = std::move(level);
}

void Info::ReadLevels(Catalogue& into) {
    JsonDocument doc = LoadObject(kLevelsResource);
    JsonValue eps = RequiredArray(doc, kLevelsResource, "eps");
    JsonValue ths = RequiredArray(doc, kLevelsResource, "ths");
    if (eps.Size() < 2)
        throw ResourceError(kLevelsResource, "eps", "needs the easy and the hard episode");

    // Always throws. The callers below rely on that: they use `*level` and `*theme` right after
    // the check without another test.
    auto fail = [](const std::string& prefix, const ReadError& error) {
        ReadError at = error.Within(prefix);
        throw ResourceError(kLevelsResource, at.member, at.problem);
    };
    std::vector<EpisodeInfo> read;
    // Shared by all episodes, so an id repeated in a different episode is caught too. The look-ups
    // stop at the first match and could never reach the second entry.
    std::unordered_set<std::string> ids;
    for (size_t e = 0; e < eps.Size(); ++e) {
        const std::string prefix = fmt::format("eps[{}]", e);
        JsonValue item = eps[e];
        if (!item.IsObject()) fail(prefix, {"", "expected an episode object"});
        EpisodeInfo episode;
        ReadError error;
        if (!JsonFields::RequiredString(item, "id", episode.id, error) ||
            !JsonFields::RequiredString(item, "p", episode.path, error) ||
            !JsonFields::RequiredText(item, "t", episode.title, error))
            fail(prefix, error);
        JsonValue lvs = item["lvs"];
        if (!lvs.IsArray()) fail(prefix, {"lvs", "expected an array"});
        if (lvs.Size() == 0) fail(prefix, {"lvs", "an episode needs at least one level"});
        for (size_t l = 0; l < lvs.Size(); ++l) {
            // Errors gain their path from the inside out: an empty id in the fourth level of the
            // second episode is reported as "eps[1].lvs[3].id".
            const std::string levelPrefix = fmt::format("{}.lvs[{}]", prefix, l);
            std::optional<LevelIdInfo> level = LevelIdInfo::FromJson(lvs[l], error);
            if (!level) fail(levelPrefix, error);
            if (!ids.insert(level->id).second) fail(levelPrefix, {"id", "level id \"" + level->id + "\" is used twice"});
            episode.levels.push_back(std::move(*level));
        }
        read.push_back(std::move(episode));
    }
    std::deque<ThemeInfo> readThemes;
    for (size_t t = 0; t < ths.Size(); ++t) {
        ReadError error;
        std::optional<ThemeInfo> theme = ThemeInfo::FromJson(ths[t], error);
        if (!theme) fail(fmt::format("ths[{}]", t), error);
        readThemes.push_back(std::move(*theme));
    }
    into.episodes = std::move(read);
    into.themes = std::move(readThemes);
}

int Info::GetEpisodeIndex(std::string_view id) {
    for (size_t i = 0; i < episodes.size(); ++i)
        if (episodes[i].id == id) return static_cast<int>(i);
    return -1;
}

EpisodeInfo* Info::GetEpisodeByLevel(std::string_view id) {
    for (EpisodeInfo& episode : episodes)
        for (const LevelIdInfo& level : episode.levels)
            if (level.id == id) return &episode;
    return nullptr;
}

LevelIdInfo* Info::GetLevel(std::string_view id) {
    for (EpisodeInfo& episode : episodes)
        for (LevelIdInfo& level : episode.levels)
            if (level.id == id) return &level;
    return nullptr;
}

int Info::GetLevelIndexInEpisode(std::string_view id) {
    for (const EpisodeInfo& episode : episodes)
        for (size_t i = 0; i < episode.levels.size(); ++i)
            if (episode.levels[i].id == id) return static_cast<int>(i);
    return -1;
}

// Both look-ups scan in the same order and stop at the first match, so the folder and the file
// name belong to the same entry.
std::optional<std::string> Info::GetLevelPath(std::string_view id) {
    EpisodeInfo* episode = GetEpisodeByLevel(id);
    LevelIdInfo* level = GetLevel(id);
    if (!episode || !level) return std::nullopt;
    return episode->path + "/" + level->path;
}

LevelIdInfo* Info::GetNextLevel(std::string_view id) {
    for (size_t e = 0; e < episodes.size(); ++e) {
        auto& levels = episodes[e].levels;
        for (size_t i = 0; i < levels.size(); ++i) {
            if (levels[i].id != id) continue;
            if (i + 1 < levels.size()) return &levels[i + 1];
            // The modulo wraps after the last episode: with two episodes, the last level of
            // episode 1 gives (1 + 1) % 2 = 0, the first level of episode 0.
            auto& next = episodes[(e + 1) % episodes.size()].levels;
            return next.empty() ? nullptr : &next.front();  // Init refuses empty episodes
        }
    }
    return nullptr;
}

ThemeInfo* Info::GetTheme(std::string_view id) {
    for (ThemeInfo& theme : themes)
        if (theme.id == id) return &theme;
    return nullptr;
}

// The skin is recognised by its address, not its contents, so a copy of a level skin, a special
// skin or null leads to the first one. With four skins, index 3 gives (3 + 1) % 4 = 0.
const SkinInfo* Info::GetNextSkin(const SkinInfo* skin) {
    if (skins.empty()) return nullptr;
    for (size_t i = 0; i < skins.size(); ++i)
        if (&skins[i] == skin) return &skins[(i + 1) % skins.size()];
    return &skins.front();
}

}  // namespace qv
