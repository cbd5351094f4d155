// Icons of the lobby screens and their windows: Material Design Icons (Apache License 2.0), on a
// 24 x 24 view box, drawn white for tinting.
#pragma once

#include <memory>

namespace qv {

struct Sprite;

namespace LobbyIcons {

enum class Icon {
    Settings, Store, Leaderboards, About, OurGames, Back, Help, Lock, SoundOn, SoundOff, Language, Gdpr, Privacy, Close, Daily, Blitz, Themes, Star,
};

// The icon as a white sprite of 240 x 240 pixels (made once, then shared).
std::shared_ptr<const Sprite> Get(Icon icon);

}  // namespace LobbyIcons
}  // namespace qv
