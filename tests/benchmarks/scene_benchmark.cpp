// Cost of a whole frame of the real game (update, layout, drawing on the software renderer and
// presenting) on its static screens at a phone's 1080x1920: the level, the solved level, the pause
// window over the level, the lobby and the settings and store windows over it; and of an idle
// frame of the lobby and the windows in a window, which the idle check keeps from being
// drawn. Each benchmark first plays its way to the screen with the automation commands, then
// times frames there.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/World.h"
#include "tests/support/GameScripts.h"
#include "tests/support/TestTempDir.h"
#include "game/app/GameSetup.h"
#include "game/core/GameState.h"

namespace {

constexpr const char* kLevel = "frames 150\n";
constexpr const char* kSolvedLevel = "frames 150\npick 0\npick 1\npick 2\npick 3\npick 4\nwait 4\n";
constexpr const char* kPauseWindow = "frames 150\nkey escape\nwait 1\n";
const std::string& kLobby = qv::test::kFirstLevelToLobby;
// Windows opened from the lobby.
const std::string kSettingsWindow = kLobby + "tap **/SettingsButton\nwait 2\n";
const std::string kStoreWindow = kLobby + "tap **/StoreButton\nwait 2\n";
const std::string kLevelsList = kLobby + "tap **/EasyButton\nwait 3\n";

// Kept out of line so that a profiler can count the instructions of measured frames alone
// (callgrind --toggle-collect=MeasuredFrame*). The count covers every round the library ran (each
// round sets its scene up again), so a profile of the process divides by it, not by the iterations
// of the last round.
long measuredFramesInProcess = 0;
[[gnu::noinline]] void MeasuredFrame(qv::Application& app) {
    ++measuredFramesInProcess;
    app.RunFrame();
}

// `windowed`: a window on SDL's offscreen driver, so each frame first goes through the idle check
// (an unchanged frame is then neither drawn nor presented), as on a desktop.
void SceneFrame(benchmark::State& state, const char* script, bool windowed = false) {
    qv::test::TempDir temp;
    qv::AppOptions options;
    options.headless = !windowed;
    if (windowed) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        options.silent = true;
        options.renderer = qv::RendererChoice::Software;
    }
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    options.dataDir = temp.path();
    options.assetsDir = std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets";
    options.seed = 1;
    qv::GameState gameState;  // a fresh run of the managers for each benchmark, outliving the world
    qv::Application app(options);
    if (!app.Init() || !qv::StartGame(app, qv::GameSetupOptions{})) {
        state.SkipWithError("the game did not start headless");
        return;
    }
    std::ostringstream errors;
    qv::ScriptRunner runner(app.world(), app, errors);
    if (runner.Run(script) != 0) {
        state.SkipWithError(("could not reach the screen: " + errors.str()).c_str());
        return;
    }
    app.SetDrawEveryFrame(true);  // from here on every frame is drawn, as in a window
    for (int i = 0; i < 10; ++i) app.RunFrame();  // caches warm up, still pictures get their exact rasters
    long idle = 0;
    double drawnShare = 0;
    const double screen = static_cast<double>(state.range(0)) * static_cast<double>(state.range(1));
    for (auto _ : state) {
        MeasuredFrame(app);
        idle += app.lastFrameIdle() ? 1 : 0;
        for (const qv::PixelRect& r : app.lastFrameRegions()) drawnShare += static_cast<double>(r.area()) / screen;
    }
    state.counters["frames_in_process"] = static_cast<double>(measuredFramesInProcess);
    if (windowed) {
        state.counters["idle"] = benchmark::Counter(static_cast<double>(idle), benchmark::Counter::kAvgIterations);
        // The share of the screen drawn again by frames drawn in parts.
        state.counters["drawn"] = benchmark::Counter(drawnShare, benchmark::Counter::kAvgIterations);
    }
    app.Shutdown();
}

void BM_LevelFrame(benchmark::State& state) { SceneFrame(state, kLevel); }
void BM_SolvedLevelFrame(benchmark::State& state) { SceneFrame(state, kSolvedLevel); }
void BM_PauseWindowFrame(benchmark::State& state) { SceneFrame(state, kPauseWindow); }
void BM_LobbyFrame(benchmark::State& state) { SceneFrame(state, kLobby.c_str()); }
void BM_SettingsWindowFrame(benchmark::State& state) { SceneFrame(state, kSettingsWindow.c_str()); }
void BM_StoreWindowFrame(benchmark::State& state) { SceneFrame(state, kStoreWindow.c_str()); }
void BM_IdleLobbyFrame(benchmark::State& state) { SceneFrame(state, kLobby.c_str(), true); }
void BM_IdlePauseWindowFrame(benchmark::State& state) { SceneFrame(state, kPauseWindow, true); }
void BM_IdleSettingsWindowFrame(benchmark::State& state) { SceneFrame(state, kSettingsWindow.c_str(), true); }
void BM_IdleStoreWindowFrame(benchmark::State& state) { SceneFrame(state, kStoreWindow.c_str(), true); }
void BM_IdleLevelsListFrame(benchmark::State& state) { SceneFrame(state, kLevelsList.c_str(), true); }
void BM_WindowSolvedLevelFrame(benchmark::State& state) { SceneFrame(state, kSolvedLevel, true); }

BENCHMARK(BM_LevelFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolvedLevelFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PauseWindowFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LobbyFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsWindowFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreWindowFrame)->Args({1080, 1920})->Unit(benchmark::kMillisecond);
// A still screen in a window: the whole frame (updates and the idle check) without drawing.
BENCHMARK(BM_IdleLobbyFrame)->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdlePauseWindowFrame)->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleSettingsWindowFrame)->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleStoreWindowFrame)->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleLevelsListFrame)->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
// The solved level in a window: its particles and prompt change a little of the screen each frame,
// which is drawn and shown alone.
BENCHMARK(BM_WindowSolvedLevelFrame)->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace
