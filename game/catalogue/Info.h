// The catalogue: skins, episodes with their levels, and themes, read from the packed resources,
// with the look-ups by id. It only grows after start-up (daily levels and their themes).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/catalogue/EpisodeInfo.h"
#include "game/catalogue/LevelIdInfo.h"
#include "game/catalogue/SkinInfo.h"
#include "game/catalogue/ThemeInfo.h"

namespace qv {

class Info {
public:
    Info() = delete;

    static constexpr const char* kSkinsResource = "skins";
    static constexpr const char* kLevelsResource = "Levels/levels";
    static constexpr size_t kMinSpecialSkins = 5;

    static inline std::vector<SkinInfo> specialSkins;  // in SpecialSkinIndex order
    static inline std::vector<SkinInfo> skins;         // the level skin cycle
    static inline std::vector<EpisodeInfo> episodes;   // 0 easy, 1 hard
    static inline std::deque<ThemeInfo> themes;

    // Number of levels of episodes 0 and 1 as packed, before any daily level is appended.
    static int presetEasyLevelsCount() { return presetEasyLevelsCount_; }
    static int presetHardLevelsCount() { return presetHardLevelsCount_; }

    // The packed catalogue as read, before it becomes the run's.
    struct Catalogue {
        std::vector<SkinInfo> specialSkins;
        std::vector<SkinInfo> skins;
        std::vector<EpisodeInfo> episodes;
        std::deque<ThemeInfo> themes;
    };

    // Reads "skins" then "Levels/levels". Throws ResourceError naming the resource and member for
    // a missing or malformed resource: fewer than five special skins or no level skin, fewer than
    // two episodes, an episode without levels, a level id used twice, a theme without its colour.
    // Touches none of the catalogue's state, so it may run on another thread.
    static Catalogue Read();
    // Makes `catalogue` the run's catalogue, with its preset level counts.
    static void Install(Catalogue catalogue);
    // Empties the catalogue, then Read and Install.
    static void Init();
    // Empties the catalogue (program-start state).
    static void Reset();

    // Look-ups by exact id, in episode order and level order; the first match wins.
    static int GetEpisodeIndex(std::string_view id);
    static EpisodeInfo* GetEpisodeByLevel(std::string_view id);
    static LevelIdInfo* GetLevel(std::string_view id);
    // Position within its episode; −1 for an id that is not in the catalogue.
    static int GetLevelIndexInEpisode(std::string_view id);
    // Episode folder + "/" + level file; nothing for an id that is not in the catalogue.
    static std::optional<std::string> GetLevelPath(std::string_view id);
    // The next level of the episode; after its last, the first of the next episode; after the
    // last episode, the first of episode 0. Nothing for an id that is not in the catalogue.
    static LevelIdInfo* GetNextLevel(std::string_view id);
    static ThemeInfo* GetTheme(std::string_view id);
    // The level skin after `skin`, wrapping; a skin that is not a level skin is followed by the first.
    static const SkinInfo* GetNextSkin(const SkinInfo* skin);

private:
    static void ReadSkins(Catalogue& into);
    static void ReadLevels(Catalogue& into);
    static inline int presetEasyLevelsCount_ = 0;
    static inline int presetHardLevelsCount_ = 0;
};

}  // namespace qv
