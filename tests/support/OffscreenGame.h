// The whole game on the packed content in an offscreen software window, pointed at a loopback port
// where nothing listens: no daily levels, no games catalogue, no window over the first scene.
#pragma once

#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "game/app/GameSetup.h"
#include "tests/support/OffscreenApp.h"
#include "tests/support/TestServers.h"

namespace qv::test {

inline std::filesystem::path PackedAssets() { return std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets"; }

inline AppOptions OffscreenGameOptions(int width, int height, const std::filesystem::path& dataDir) {
    AppOptions options = OffscreenSoftwareOptions(width, height, dataDir);
    options.assetsDir = PackedAssets();
    options.seed = 1;
    return options;
}

inline bool StartGameWithoutServer(Application& app) {
    GameSetupOptions setup;
    setup.server = "http://127.0.0.1:" + std::to_string(UnusedPort());
    return StartGame(app, setup);
}

}  // namespace qv::test
