// The screen shown when the start-up stops on a damaged packed resource: it names the resource,
// so the player (or the maker) knows what to reinstall, instead of a blank screen.
#pragma once

#include <string>

namespace qv {

class World;

// Builds the root "StartupError" (a full-screen canvas with the message) in `world` and marks the
// run as failed, so the process exits with a non-zero code (at once when headless).
void ShowStartupError(World& world, const std::string& problem);

}  // namespace qv
