// What windows and buttons ask of the subsystems around them: scene changes and moving on to the
// next level (their effects go straight to the sound manager). By default scene changes go to the
// scenes manager; the level controller connects playNextLevel while a level is open (without it a
// skip is refused with a log line). Tests replace them to record the calls. Both live in the game
// state, so each run (and each test) starts from the defaults.
#pragma once

#include <functional>
#include <string>

#include "game/core/GameState.h"

namespace qv {

class WindowsHooks {
public:
    WindowsHooks() = delete;

    // Changes the scene (the scene manager's LoadScene(name, false)).
    static std::function<void(const std::string&)>& loadScene() { return state().loadScene; }
    // The level controller's PlayNextLevel(exitIfLoadingError).
    static std::function<void(bool)>& playNextLevel() { return state().playNextLevel; }

    static void LoadScene(const std::string& name);
    static void PlayNextLevel(bool exitIfLoadingError);

    // The two links for the run; the game state holds them.
    struct State {
        std::function<void(const std::string&)> loadScene;
        std::function<void(bool)> playNextLevel;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
