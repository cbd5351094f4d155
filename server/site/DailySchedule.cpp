// Building the daily index of a day from the schedule, and the schedule's stored form.
#include "server/site/DailySchedule.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "engine/json/JsonDocument.h"
#include "engine/json/JsonWriter.h"
#include "server/site/JsonCopy.h"
#include "server/site/UtcDate.h"

namespace qv::site {

// Holds the daily levels in date order and writes from them the index a client may see on a given
// day. Each level and theme carries its own JSON text as a record, which is pasted into the output
// instead of being built again. ToJson and FromJson store and restore the full schedule, future
// levels included, while IndexFor and IsPublished apply the same cut-off: a level counts from its
// own date onwards. Loading goes through Add, which keeps the order that FirstDate depends on.
void DailySchedule::Add(ScheduledLevel level) {
    // upper_bound finds the place after levels of the same date, so these stay in the order they
    // were added. With levels on days 1, 3, 3 and 5, a new one for day 3 goes in just before 5.
    auto at = std::upper_bound(levels.begin(), levels.end(), level.date,
                               [](const auto& date, const ScheduledLevel& other) { return date < other.date; });
    levels.insert(at, std::move(level));
}

std::string DailySchedule::IndexFor(std::chrono::year_month_day date) const {
    std::set<std::string, std::less<>> usedThemes;
    // Only themes of levels already out are listed, so the index does not give away a coming one.
    for (const ScheduledLevel& level : levels)
        if (level.date <= date && !level.theme.empty()) usedThemes.insert(level.theme);

    // Records are written as stored: the index is plain text concatenation in a fixed order.
    std::string out = "{\"ths\":[";
    bool first = true;
    for (const ScheduledTheme& theme : themes) {
        // The set only answers whether a theme is used; the output order is that of `themes`.
        if (!usedThemes.contains(theme.id)) continue;
        if (!first) out += ',';
        out += theme.record;
        first = false;
    }
    out += "],\"eps\":[";
    // An episode without published levels still gets its empty object, because a level's episode
    // is known only by position. With three episodes and levels only in number 2, the first two
    // are written as {"lvs":[]}.
    for (int episode = 0; episode < episodeCount; ++episode) {
        if (episode > 0) out += ',';
        out += "{\"lvs\":[";
        first = true;
        for (const ScheduledLevel& level : levels) {
            if (level.episode != episode || level.date > date) continue;
            if (!first) out += ',';
            out += level.record;
            first = false;
        }
        out += "]}";
    }
    out += "]}\n";
    return out;
}

bool DailySchedule::IsPublished(std::string_view bundle, std::chrono::year_month_day date) const {
    // A name that belongs to no level gives false, so an unknown bundle counts as unpublished.
    return std::any_of(levels.begin(), levels.end(), [&](const ScheduledLevel& level) {
        return level.bundle == bundle && level.date <= date;
    });
}

std::optional<std::chrono::year_month_day> DailySchedule::FirstDate() const {
    if (levels.empty()) return std::nullopt;
    return levels.front().date;
}

std::string DailySchedule::ToJson() const {
    // Doubled braces are fmt's escape for one; three episodes give {"episodes":3,"ths":[.
    std::string out = fmt::format("{{\"episodes\":{},\"ths\":[", episodeCount);
    for (std::size_t i = 0; i < themes.size(); ++i) out += (i ? ",\n" : "\n") + themes[i].record;
    out += "],\"lvs\":[";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const ScheduledLevel& level = levels[i];
        // Only date and episode are written beside the record. The id, bundle and theme are inside
        // it as "id", "p" and "th", where FromJson reads them back.
        out += fmt::format("{}\n{{\"date\":\"{}\",\"ep\":{},\"entry\":{}}}", i ? "," : "", UtcDate::Format(level.date),
                           level.episode, level.record);
    }
    out += "]}\n";
    return out;
}

std::optional<DailySchedule> DailySchedule::FromJson(std::string_view text, std::string& error) {
    JsonDocument doc = JsonDocument::Parse(text);
    if (!doc.ok()) {
        error = "not valid JSON: " + doc.error().ToString();
        return std::nullopt;
    }
    DailySchedule schedule;
    // The fallback 0 makes a missing count fail the check for at least one episode below.
    schedule.episodeCount = doc["episodes"].AsInt(0);
    if (!doc.Root().IsObject() || schedule.episodeCount < 1 || !doc["ths"].IsArray() || !doc["lvs"].IsArray()) {
        error = "expected an object with \"episodes\", \"ths\" and \"lvs\"";
        return std::nullopt;
    }
    // Writes the parsed value out again as text, so a record has JsonWriter's layout and not that
    // of the stored file.
    auto record = [](const JsonValue& value) {
        JsonWriter writer;
        CopyJson(writer, value);
        return writer.Take();
    };
    std::size_t i = 0;
    for (const JsonValue& theme : doc["ths"].Elements()) {
        if (!theme["id"].IsString()) {
            error = fmt::format("ths[{}].id: missing", i);
            return std::nullopt;
        }
        schedule.themes.push_back({theme["id"].AsString(), record(theme)});
        ++i;
    }
    i = 0;
    for (const JsonValue& element : doc["lvs"].Elements()) {
        const JsonValue entry = element["entry"];
        auto date = UtcDate::Parse(element["date"].AsString());
        // The fallback -1 lets the range check below refuse a missing episode. Episodes count from
        // 0, so with three of them 2 is the highest accepted.
        const int episode = element["ep"].AsInt(-1);
        if (!date || episode < 0 || episode >= schedule.episodeCount || !entry["id"].IsString() ||
            !entry["p"].IsString()) {
            error = fmt::format("lvs[{}]: needs a \"date\", an \"ep\" below {} and an \"entry\" with \"id\" and \"p\"", i,
                                schedule.episodeCount);
            return std::nullopt;
        }
        // Add sorts by date, so the stored list may be in another order. Levels of one day keep
        // their stored order, and a schedule written by ToJson comes back in the same sequence.
        schedule.Add({entry["id"].AsString(), episode, *date, entry["p"].AsString(), entry["th"].AsString(),
                      record(entry)});
        ++i;
    }
    return schedule;
}

}  // namespace qv::site
