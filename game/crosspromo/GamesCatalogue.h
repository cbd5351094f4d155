// The maker's games catalogue as the server sends it: a revision and one description per game.
// Reading it is kept apart from the manager that downloads and applies it, so that it can be
// checked (and fuzzed) on its own.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "game/crosspromo/GameDescription.h"

namespace qv {

struct GamesCatalogue {
    int revision = 0;
    // In the catalogue's order; games without an "id" are left out with a log line.
    std::vector<GameDescription> games;

    // Nothing when the text is not a JSON object with a "games" array.
    static std::optional<GamesCatalogue> Parse(std::string_view text);
};

}  // namespace qv
