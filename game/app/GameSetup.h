// Connects the game to the application shell: settings, scenes and the first scene.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/PlatformServices.h"

namespace qv {

class Application;

struct GameSetupOptions {
    std::optional<std::string> server;    // --server
    std::vector<std::string> settings;    // --set KEY=VALUE
    PlatformSettings platform;            // --ads-*, --store-*, --services-*
};

// Registers the game's scenes and loads the first one. False when the game cannot start.
bool StartGame(Application& app, const GameSetupOptions& options);

}  // namespace qv
