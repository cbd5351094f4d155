// Icon sprites of the lobby screens, loaded from the packed window icons.
#include "game/ui/LobbyIcons.h"

#include <array>
#include <string>

#include "engine/render/Sprites.h"

namespace qv::LobbyIcons {
namespace {

// In the order of Icon: the names of the icons under "Windows/Icons/" (content/icons.json).
constexpr std::array<const char*, 18> kNames{{
    "settings_icon", "store_icon", "leaderboards_icon", "about_icon", "ourgames_icon", "back_icon", "help_icon",
    "lock_icon", "soundon_icon", "soundoff_icon", "language_icon", "gdpr_icon", "privacy_icon", "close_icon",
    "daily_icon", "blitzeasy_icon", "shapes_icon", "rate_icon",
}};

}  // namespace

std::shared_ptr<const Sprite> Get(Icon icon) {
    const auto i = static_cast<size_t>(icon);
    if (i >= kNames.size()) return nullptr;
    return Sprites::Load(std::string(kIconsFolder) + kNames[i]);
}

}  // namespace qv::LobbyIcons
