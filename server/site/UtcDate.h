// Calendar dates as the schedule writes them ("2026-12-01"), and today's date in UTC.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace qv::site {

class UtcDate {
public:
    // A real calendar date written as YYYY-MM-DD; nothing for anything else ("2026-02-30", "2026-1-5").
    static std::optional<std::chrono::year_month_day> Parse(std::string_view text);
    static std::string Format(std::chrono::year_month_day date);
    // The date in UTC at `now`.
    static std::chrono::year_month_day At(std::chrono::system_clock::time_point now);
    static std::chrono::year_month_day Today() { return At(std::chrono::system_clock::now()); }
};

}  // namespace qv::site
