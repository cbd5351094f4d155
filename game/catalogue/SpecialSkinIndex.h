// Positions of the fixed skins of the screens outside the levels in Info::specialSkins.
#pragma once

namespace qv {

enum class SpecialSkinIndex {
    Lobby = 0,       // the lobby and the about screen
    LevelsEasy = 1,  // the levels list of the easy episode
    LevelsHard = 2,  // the levels list of the hard episode
    Themes = 3,      // the themes list, and the levels list in themes mode
    OrbelGames = 4,  // the cross-promotion screen
};

}  // namespace qv
