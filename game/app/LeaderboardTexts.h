// The game's side of the game-services stand-in's leaderboards screen: the two Blitz boards and
// the screen's texts, read in the player's current language each time the screen opens.
#pragma once

namespace qv {

namespace platform {
struct GameServicesSettings;
}

void AddLeaderboardTexts(platform::GameServicesSettings& settings);

}  // namespace qv
