// A theme with the completed levels that belong to it.
#pragma once

#include <memory>
#include <vector>

namespace qv {

struct ThemeInfo;
class LevelProfile;

class ThemeProfile {
public:
    explicit ThemeProfile(const ThemeInfo* theme) : info(theme) {}

    const ThemeInfo* info;
    // The Completed levels of this theme, in the order of the level list.
    std::vector<std::shared_ptr<LevelProfile>> levels;

    void UpdateLevels(const std::vector<std::shared_ptr<LevelProfile>>& allLevels);
};

}  // namespace qv
