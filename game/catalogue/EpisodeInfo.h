// An episode: its id, the resource folder of its level files, its title and levels in play order.
#pragma once

#include <deque>
#include <string>

#include "game/catalogue/LevelIdInfo.h"
#include "game/localization/LocalizedString.h"

namespace qv {

struct EpisodeInfo {
    std::string id;
    std::string path;
    LocalizedString title;
    // Daily levels are appended at run time; a deque keeps references to the entries valid.
    std::deque<LevelIdInfo> levels;
};

}  // namespace qv
