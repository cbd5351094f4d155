// Collecting a theme's completed levels.
#include "game/profile/ThemeProfile.h"

#include "game/catalogue/Info.h"
#include "game/profile/LevelProfile.h"

namespace qv {

// Rebuilds the theme's list from scratch, so repeated calls add no duplicates. A level without a
// catalogue entry is left out, and a theme with null info ends up with an empty list.
void ThemeProfile::UpdateLevels(const std::vector<std::shared_ptr<LevelProfile>>& allLevels) {
    std::vector<std::shared_ptr<LevelProfile>> collected;
    for (const auto& level : allLevels) {
        if (level->state() != LevelState::Completed) continue;
        const LevelIdInfo* entry = Info::GetLevel(level->id());
        if (entry && info && entry->theme == info->id) collected.push_back(level);
    }
    levels = std::move(collected);
}

}  // namespace qv
