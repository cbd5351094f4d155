// Parsing and formatting schedule dates.
#include "server/site/UtcDate.h"

#include <fmt/format.h>

namespace qv::site {

// Converts schedule dates between text and calendar values, checking the shape first, then the
// digits, then the calendar; the length test comes first because it keeps all later indexing in
// range.
std::optional<std::chrono::year_month_day> UtcDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            // Accepting digits alone refuses signs and spaces, so "2026-+1-05" gives nothing.
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year{*y}, std::chrono::month{static_cast<unsigned>(*m)},
                                     std::chrono::day{static_cast<unsigned>(*d)}};
    // Building the date checks nothing, so 2026-02-30 gets this far and is refused here.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string UtcDate::Format(std::chrono::year_month_day date) {
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

std::chrono::year_month_day UtcDate::At(std::chrono::system_clock::time_point now) {
    // Rounds towards the earlier day, so times before 1970 also get their own date.
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(now)};
}

}  // namespace qv::site
