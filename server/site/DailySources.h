// Reads and checks the daily level sources of a content folder: daily/levels.json (themes and
// level entries), daily/levels/<id>.json (each level's pictures), daily/images/ (the sprites) and
// daily/schedule.json (each level's episode and publication date), against the preset catalogue
// and the language list of the game.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "server/site/DailySchedule.h"
#include "server/site/SourceProblems.h"

namespace qv::site {

struct DailyBundle {
    std::string name;  // the bundle's file name under "android/"
    // "level" first, then each sprite as "<name>.svg" in order of first use.
    std::vector<std::pair<std::string, std::string>> entries;
};

struct DailyContent {
    DailySchedule schedule;
    std::vector<DailyBundle> bundles;  // in schedule order
};

class DailySources {
public:
    // Everything is read and checked; the content is complete only when `problems` stays empty.
    static DailyContent Read(const std::filesystem::path& contentDir, SourceProblems& problems);
};

}  // namespace qv::site
