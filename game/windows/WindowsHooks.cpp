// Default links of the windows to the rest of the game.
#include "game/windows/WindowsHooks.h"

#include "engine/core/Log.h"
#include "game/scenes/ScenesManager.h"

namespace qv {

void WindowsHooks::LoadScene(const std::string& name) {
    if (state().loadScene) {
        state().loadScene(name);
        return;
    }
    ScenesManager::LoadScene(name, false);
}

void WindowsHooks::PlayNextLevel(bool exitIfLoadingError) {
    if (state().playNextLevel) {
        state().playNextLevel(exitIfLoadingError);
        return;
    }
    Log::Error("windows", "cannot move on to the next level: no level controller is connected");
}

}  // namespace qv
