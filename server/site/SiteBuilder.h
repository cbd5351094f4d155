// The published site: every file of the static tree the game downloads, built in memory from the
// content folder, then written to a temporary folder and renamed into place.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "server/site/SourceProblems.h"

namespace qv::site {

struct SiteOptions {
    std::filesystem::path contentDir;
    std::chrono::year_month_day date;  // the day the daily index is written for
    // Where the site will be reachable: the games catalogue names its pictures by full address.
    std::string publicUrl = "http://127.0.0.1:8765/";
};

class SiteBuilder {
public:
    static constexpr const char* kIndexPath = "gamesdata/quorvel/levels/levels.json";
    static constexpr const char* kBundlesPath = "gamesdata/quorvel/levels/android/";
    static constexpr const char* kConfigPath = "gamesdata/quorvel/config/android.json";
    static constexpr const char* kGamesPath = "gamesdata/orbelgames/orbelgamesandroid.json";
    static constexpr const char* kGamesPicturesPath = "gamesdata/orbelgames/pictures/";
    // The catalogue's folder: its pictures and pages lie below it.
    static constexpr const char* kGamesFolder = "gamesdata/orbelgames/";

    // Relative path → bytes; empty when a source has a problem (all of them are in `problems`).
    static std::map<std::string, std::string> Build(const SiteOptions& options, SourceProblems& problems);

    // Writes the files under a temporary folder beside `out`, then renames it to `out`. An existing
    // `out` is replaced only when it is empty or an earlier site (it holds the schedule); nothing is
    // left half-written. Returns an empty string, or why it failed.
    static std::string Write(const std::map<std::string, std::string>& files, const std::filesystem::path& out);
};

}  // namespace qv::site
