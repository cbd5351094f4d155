// Which daily level appears on which day: builds the daily index as of a date, and is stored in
// the published site (outside the served tree) so that the server can build the index of any day.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::site {

struct ScheduledTheme {
    std::string id;
    std::string record;  // the theme object as JSON text: "id", "t", "c"
};

struct ScheduledLevel {
    std::string id;
    int episode = 0;  // position in the index's "eps": 0 easy, 1 hard
    std::chrono::year_month_day date;
    std::string bundle;  // the level entry's "p": its bundle under "android/"
    std::string theme;   // the entry's "th", or empty
    std::string record;  // the level entry as JSON text: "id", "th", "p", "t"
};

class DailySchedule {
public:
    static constexpr const char* kFileName = "schedule.json";

    int episodeCount = 2;
    std::vector<ScheduledTheme> themes;
    // Kept ordered by date; levels of one day in the order they were added.
    std::vector<ScheduledLevel> levels;

    void Add(ScheduledLevel level);

    // The daily index as of `date`: every level published on or before it, oldest first in each
    // episode, and the themes those levels use. Always a plain JSON object with "ths" and one
    // "eps" element per episode, so a date before the first level gives empty lists.
    std::string IndexFor(std::chrono::year_month_day date) const;
    // The bundle belongs to a level published on or before `date`.
    bool IsPublished(std::string_view bundle, std::chrono::year_month_day date) const;
    std::optional<std::chrono::year_month_day> FirstDate() const;

    // The stored form, and reading it back; a fault names the member.
    std::string ToJson() const;
    static std::optional<DailySchedule> FromJson(std::string_view text, std::string& error);
};

}  // namespace qv::site
