// Icons of the lobby screens and their windows: white pictures of the packed window icons
// ("Windows/Icons/", listed in content/icons.json), for tinting.
#pragma once

#include <memory>

namespace qv {

struct Sprite;

namespace LobbyIcons {

enum class Icon {
    Settings, Store, Leaderboards, About, OurGames, Back, Help, Lock, SoundOn, SoundOff, Language, Gdpr, Privacy, Close, Daily, Blitz, Themes, Star,
};

inline constexpr const char* kIconsFolder = "Windows/Icons/";

// The icon's sprite (loaded once, then shared); null with a logged error when it is not packed.
std::shared_ptr<const Sprite> Get(Icon icon);

}  // namespace LobbyIcons
}  // namespace qv
