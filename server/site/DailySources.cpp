// Checking the daily sources with the game's own record readers, then gathering the schedule and
// the bundle contents.
#include "server/site/DailySources.h"

#include <fmt/format.h>

#include <set>

#include "engine/json/JsonDocument.h"
#include "engine/json/JsonWriter.h"
#include "engine/net/BundleArchive.h"
#include "engine/net/BundleCache.h"
#include "game/catalogue/LevelIdInfo.h"
#include "game/catalogue/LevelInfo.h"
#include "game/catalogue/ReadError.h"
#include "game/catalogue/ThemeInfo.h"
#include "server/site/JsonCopy.h"
#include "server/site/SourceFiles.h"
#include "server/site/UtcDate.h"

namespace qv::site {
namespace {

namespace fs = std::filesystem;

// Turns the daily source folder into a schedule and matching bundle contents, noting faults in one
// shared problem list and carrying on where it can. The preset catalogue is read first, because
// its languages, episode order and ids are what the daily records are checked against. Themes
// follow, then level entries with their pictures, gathered in a map by level id. The schedule file
// then picks levels from that map and gives them a date and an episode, and the bundles are copied
// out in schedule order.
const char* const kLevelsFile = "daily/levels.json";
const char* const kScheduleFile = "daily/schedule.json";

// The whole run shares one reader so that every file fault is reported the same way.
class Reader {
public:
    Reader(fs::path root, SourceProblems& problems) : root_(std::move(root)), problems_(problems) {}

    std::optional<JsonDocument> Json(const std::string& file) { return SourceFiles::ReadObject(root_, file, problems_); }
    SourceProblems& problems() { return problems_; }

private:
    fs::path root_;
    // Held by reference, so the caller's list must outlive the reader.
    SourceProblems& problems_;
};

// Goes through the parsed value instead of the source text, so the layout of the source file does
// not reach the stored record.
std::string Record(const JsonValue& value) {
    JsonWriter writer;
    CopyJson(writer, value);
    return writer.Take();
}

// The index reaches the game through an un-escaping that deletes backslash-n and drops the
// quotes around braces (the game does this to every index it downloads), so a text must not hold a backslash or a
// double quote; control characters have no place in a title either.
std::string TextProblem(const JsonValue& text, const std::vector<std::string>& languages) {
    // The first fault found is returned; an empty string means the text is usable.
    if (!text.IsObject()) return "must be a localized text object";
    for (const std::string& language : languages)
        if (!text[language].IsString() || text[language].AsString().empty())
            return fmt::format("has no text in \"{}\"", language);
    // Languages outside the required list are checked too, because the whole text object is copied
    // into the record.
    for (const JsonMember& member : text.Members()) {
        const std::string value = member.value.AsString();
        // The cast matters where char is signed: the UTF-8 bytes of "é" (0xC3 0xA9) would be
        // negative there, hence below 0x20, and be refused as control characters.
        for (char c : value)
            if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
                return fmt::format("the \"{}\" text has a character the daily index cannot carry (quote, backslash "
                                   "or control character)",
                                   member.key);
    }
    return {};
}

struct PresetCatalogue {
    std::vector<std::string> languages;
    // The position here becomes the episode number of a scheduled level, so the order must not
    // change.
    std::vector<std::string> episodeIds;  // in catalogue order
    std::set<std::string, std::less<>> levelIds;
    std::set<std::string, std::less<>> themeIds;
};

// A file that cannot be read leaves its part of the result empty; the reader has recorded the
// problem by then, and the later checks still run.
PresetCatalogue ReadPreset(Reader& reader) {
    PresetCatalogue preset;
    if (auto strings = reader.Json("strings/strings.json"))
        for (const JsonValue& language : (*strings)["languages"].Elements()) preset.languages.push_back(language.AsString());
    // With an empty list TextProblem would require no language at all and accept an empty text
    // object, so this is a fault in itself.
    if (preset.languages.empty()) reader.problems().Add("strings/strings.json", "languages", "lists no language");
    if (auto themes = reader.Json("levels/themes.json"))
        for (const JsonValue& theme : (*themes)["themes"].Elements()) preset.themeIds.insert(theme["id"].AsString());
    if (auto catalogue = reader.Json("levels/catalogue.json")) {
        for (const JsonValue& file : (*catalogue)["episodes"].Elements()) {
            const std::string name = "levels/" + file.AsString();
            auto episode = reader.Json(name);
            // Skipping an episode moves the later ones down a position, which does no harm: the
            // recorded problem makes SiteBuilder::Build return no files.
            if (!episode) continue;
            preset.episodeIds.push_back((*episode)["id"].AsString());
            for (const JsonValue& level : (*episode)["levels"].Elements()) preset.levelIds.insert(level["id"].AsString());
        }
    }
    return preset;
}

// A level entry that passed its own checks, held until the schedule supplies its episode and date.
struct SourceLevel {
    std::string record;
    std::string bundle;
    std::string theme;
    DailyBundle contents;
};

}  // namespace

DailyContent DailySources::Read(const fs::path& contentDir, SourceProblems& problems) {
    Reader reader(contentDir, problems);
    const PresetCatalogue preset = ReadPreset(reader);
    DailyContent content;
    // Never below 1, even when no episode could be read; two episodes give 2.
    content.schedule.episodeCount = static_cast<int>(std::max<std::size_t>(preset.episodeIds.size(), 1));

    auto levelsDoc = reader.Json(kLevelsFile);
    auto scheduleDoc = reader.Json(kScheduleFile);
    // Both files are read before this test, so one run reports faults in both. The empty content
    // cannot pass for a success, since a problem has been recorded.
    if (!levelsDoc || !scheduleDoc) return content;

    // Themes: the catalogue's theme record, with a title in every language.
    std::set<std::string, std::less<>> dailyThemes;
    const JsonValue themes = (*levelsDoc)["ths"];
    // A file without "ths" is accepted: levels may use preset themes or none.
    if (themes.IsValid() && !themes.IsArray()) problems.Add(kLevelsFile, "ths", "must be a list of themes");
    for (std::size_t i = 0; i < themes.Size(); ++i) {
        const std::string key = fmt::format("ths[{}]", i);
        ReadError error;
        auto theme = ThemeInfo::FromJson(themes[i], error);
        if (!theme) {
            problems.Add(kLevelsFile, error.Within(key).member, error.problem);
            continue;
        }
        if (std::string problem = TextProblem(themes[i]["t"], preset.languages); !problem.empty())
            problems.Add(kLevelsFile, key + ".t", problem);
        // The insert runs only for ids that are not preset ones. That is enough, as the level
        // check below looks in both sets.
        if (preset.themeIds.contains(theme->id) || !dailyThemes.insert(theme->id).second)
            problems.Add(kLevelsFile, key + ".id", fmt::format("theme id \"{}\" is already used", theme->id));
        // A theme with a faulty title or a repeated id is still added, so that the check for
        // unused themes covers it.
        content.schedule.themes.push_back({theme->id, Record(themes[i])});
    }

    // Level entries and their pictures.
    std::map<std::string, SourceLevel, std::less<>> levels;
    // Tracked apart from the level ids, because two levels with the same bundle name would
    // overwrite each other in the published folder.
    std::set<std::string, std::less<>> bundleNames;
    const JsonValue entries = (*levelsDoc)["lvs"];
    if (!entries.IsArray() || entries.Size() == 0) problems.Add(kLevelsFile, "lvs", "must be a non-empty list of levels");
    for (std::size_t i = 0; i < entries.Size(); ++i) {
        const JsonValue entry = entries[i];
        std::string key = fmt::format("lvs[{}]", i);
        ReadError error;
        auto info = LevelIdInfo::FromJson(entry, error);
        if (!info) {
            problems.Add(kLevelsFile, error.Within(key).member, error.problem);
            continue;
        }
        // From here on the messages carry position and id, as in "lvs[3] (abc).th".
        key += " (" + info->id + ")";
        bool valid = true;
        // Records the problem and marks the entry without leaving the loop body, so all faults of
        // one entry are reported together.
        auto fault = [&](const std::string& member, const std::string& problem) {
            problems.Add(kLevelsFile, key + member, problem);
            valid = false;
        };
        if (!BundleCache::IsValidName(info->id)) fault(".id", "must be letters, digits, '_', '-' or '.'");
        if (preset.levelIds.contains(info->id)) fault(".id", "is the id of a preset level");
        // The map holds only entries that got through, so a repeat of a rejected id is not
        // reported here.
        if (levels.contains(info->id)) fault(".id", "is used twice");
        if (!BundleCache::IsValidName(info->path)) fault(".p", "is not a bundle name (letters, digits, '_', '-', '.')");
        else if (!bundleNames.insert(info->path).second) fault(".p", "bundle name is used twice");
        if (!info->theme.empty() && !dailyThemes.contains(info->theme) && !preset.themeIds.contains(info->theme))
            fault(".th", fmt::format("no theme has the id \"{}\"", info->theme));
        if (std::string problem = TextProblem(entry["t"], preset.languages); !problem.empty()) fault(".t", problem);
        // Must come before the id is used in a file path below, as this is what keeps out ids that
        // are not plain names.
        if (!valid) continue;

        SourceLevel level{Record(entry), info->path, info->theme, {info->path, {}}};
        const std::string file = "daily/levels/" + info->id + ".json";
        auto description = SourceFiles::Read(contentDir / file);
        if (!description) {
            problems.Add(file, "", "cannot be read");
            continue;
        }
        ReadError imageError;
        // Parsed to check it and to list its pictures; the bundle receives the source text itself,
        // not a rewritten form.
        auto pictures = LevelInfo::Parse(*description, imageError);
        if (!pictures) {
            problems.Add(file, imageError.member, imageError.problem);
            continue;
        }
        // Added before the sprites, because DailyBundle promises "level" as the first entry.
        level.contents.entries.emplace_back(std::string(LevelInfo::kBundleEntry), *description);
        std::set<std::string, std::less<>> added;
        // Counts all images, not just sprites, so that the index in a message matches the position
        // in the source.
        for (std::size_t j = 0; j < pictures->images.size(); ++j) {
            const ImageInfo& image = pictures->images[j];
            if (image.kind != ImageInfo::Kind::Sprite) continue;
            const std::string member = fmt::format("ims[{}].p", j);
            if (!BundleCache::IsValidName(image.path) || image.path == LevelInfo::kBundleEntry) {
                problems.Add(file, member, "is not a picture name (letters, digits, '_', '-', '.')");
                continue;
            }
            // A sprite drawn three times in a level is bundled once, at the place of its first
            // use.
            if (!added.insert(image.path).second) continue;
            auto svg = SourceFiles::Read(contentDir / "daily/images" / (image.path + ".svg"));
            if (!svg) problems.Add(file, member, fmt::format("daily/images/{}.svg does not exist", image.path));
            else level.contents.entries.emplace_back(image.path + ".svg", std::move(*svg));
        }
        // A level with a missing sprite is stored all the same; otherwise the schedule would also
        // report its id as unknown.
        levels.emplace(info->id, std::move(level));
    }

    // The schedule: each level once, with its episode and date.
    const JsonValue schedule = (*scheduleDoc)["levels"];
    if (!schedule.IsArray()) problems.Add(kScheduleFile, "levels", "must be a list of scheduled levels");
    std::set<std::string, std::less<>> scheduled;
    for (std::size_t i = 0; i < schedule.Size(); ++i) {
        const JsonValue item = schedule[i];
        const std::string id = item["id"].AsString();
        const std::string key = fmt::format("levels[{}]{}", i, id.empty() ? "" : " (" + id + ")");
        auto level = levels.find(id);
        // An unknown level does not end the checks: episode and date are still examined before the
        // item is skipped.
        const bool known = level != levels.end();
        if (!item["id"].IsString()) problems.Add(kScheduleFile, key + ".id", "is missing");
        else if (!known && !levels.empty()) problems.Add(kScheduleFile, key + ".id", "names no level of daily/levels.json");
        // The id is noted even if the item turns out faulty, so the check after this loop does not
        // also call the level unscheduled.
        if (!scheduled.insert(id).second) problems.Add(kScheduleFile, key + ".id", "is scheduled twice");
        const std::string episodeId = item["episode"].AsString();
        auto episode = std::find(preset.episodeIds.begin(), preset.episodeIds.end(), episodeId);
        if (episode == preset.episodeIds.end())
            problems.Add(kScheduleFile, key + ".episode", fmt::format("no episode has the id \"{}\"", episodeId));
        auto date = UtcDate::Parse(item["date"].AsString());
        if (!date) problems.Add(kScheduleFile, key + ".date", "must be a date written YYYY-MM-DD");
        if (!known || episode == preset.episodeIds.end() || !date) continue;
        // The distance from the start of the list is the episode number: the second episode of the
        // catalogue gives 1.
        content.schedule.Add({id, static_cast<int>(episode - preset.episodeIds.begin()), *date, level->second.bundle,
                              level->second.theme, level->second.record});
    }
    for (const auto& [id, level] : levels)
        if (!scheduled.contains(id)) problems.Add(kScheduleFile, "levels", fmt::format("level \"{}\" is not scheduled", id));
    // Only levels that reached the schedule count as users, so a rejected level can also bring up
    // its theme here.
    for (const ScheduledTheme& theme : content.schedule.themes) {
        bool used = false;
        for (const ScheduledLevel& level : content.schedule.levels) used = used || level.theme == theme.id;
        if (!used) problems.Add(kLevelsFile, "ths", fmt::format("no level belongs to theme \"{}\"", theme.id));
    }
    // The lookup cannot fail, since a level is added to the schedule only after being found in
    // this map.
    for (const ScheduledLevel& level : content.schedule.levels) content.bundles.push_back(levels.at(level.id).contents);
    return content;
}

}  // namespace qv::site
