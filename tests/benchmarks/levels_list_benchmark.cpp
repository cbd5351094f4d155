// Cost of opening the easy levels list from the lobby when the stored daily index holds many
// levels: the wall time from the tap until the list has built, faded in and scrolled to its
// target, the slowest frame of that time, and the memory the open list holds above the lobby
// (resident, and the peak while it opened).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/storage/Preferences.h"
#include "game/app/GameSetup.h"
#include "game/core/GameState.h"
#include "game/profile/LevelsListProfile.h"
#include "game/scenes/ScenesManager.h"
#include "tests/support/GameScripts.h"
#include "tests/support/TestTempDir.h"

namespace {

const std::string& kToLobby = qv::test::kFirstLevelToLobby;
constexpr const char* kBackToLobby = "key escape\nwait 2\nexpect-scene Lobby\nwait 1\n";
// Frames after the scene is current: the fade in and the two frames the list waits before it
// scrolls, with room for the tiles of the new position.
constexpr int kSettleFrames = 40;

// A stored daily index with `count` easy daily levels.
std::string DailyIndex(int count) {
    std::string levels;
    for (int i = 0; i < count; ++i)
        levels += std::string(i ? "," : "") + R"({"id":"bd)" + std::to_string(i) + R"(","p":"bb)" + std::to_string(i) +
                  R"("})";
    return R"({"ths":[],"eps":[{"lvs":[)" + levels + R"(]},{"lvs":[]}]})";
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The peak resident size since the last ResetPeak, from /proc/self/status.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_OpenLevelsList(benchmark::State& state) {
    qv::test::TempDir temp;
    qv::AppOptions options;
    options.headless = true;
    options.width = 1080;
    options.height = 1920;
    options.dataDir = temp.path();
    options.assetsDir = std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets";
    options.seed = 1;
    options.drawEveryFrame = true;  // as on a screen: every tile drawn gets its rasters
    qv::GameState gameState;  // a fresh run of the managers for each benchmark, outliving the world
    qv::Application app(options);
    if (!app.Init()) {
        state.SkipWithError("the game did not start headless");
        return;
    }
    qv::Preferences::Instance().SetString(qv::LevelsListProfile::DailyKey(),
                                          DailyIndex(static_cast<int>(state.range(0))));
    if (!qv::StartGame(app, qv::GameSetupOptions{})) {
        state.SkipWithError("the game did not start headless");
        return;
    }
    std::ostringstream errors;
    qv::ScriptRunner runner(app.world(), app, errors);
    if (runner.Run(kToLobby) != 0) {
        state.SkipWithError(("could not reach the lobby: " + errors.str()).c_str());
        return;
    }
    double seconds = 0, slowest = 0, resident = 0, peak = 0;
    for (auto _ : state) {
        const double lobby = ResidentMegabytes();
        ResetPeak();
        const auto start = std::chrono::steady_clock::now();
        if (runner.Run("tap **/Modes/EasyButton\n") != 0) {
            state.SkipWithError(("no easy button: " + errors.str()).c_str());
            return;
        }
        int settle = kSettleFrames;
        for (int frame = 0; frame < 600 && settle > 0; ++frame) {
            const auto before = std::chrono::steady_clock::now();
            app.RunFrame();
            slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
            if (qv::ScenesManager::currentScene() == "LevelsList") --settle;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (settle > 0) {
            state.SkipWithError("the levels list did not open");
            return;
        }
        resident = std::max(resident, ResidentMegabytes() - lobby);
        peak = std::max(peak, PeakMegabytes() - lobby);
        state.PauseTiming();
        if (runner.Run(kBackToLobby) != 0) {
            state.SkipWithError(("could not go back to the lobby: " + errors.str()).c_str());
            return;
        }
        state.ResumeTiming();
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["open_s"] = seconds / runs;
    state.counters["slowest_frame_s"] = slowest;
    state.counters["resident_above_lobby_MB"] = resident;
    state.counters["peak_above_lobby_MB"] = peak;
    app.Shutdown();
}

BENCHMARK(BM_OpenLevelsList)->Arg(0)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
