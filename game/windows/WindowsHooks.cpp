// Default links of the windows to the rest of the game.
#include "game/windows/WindowsHooks.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {

void WindowsHooks::PlaySound(std::string_view name) {
    if (playSound) playSound(name);
}

void WindowsHooks::LoadScene(const std::string& name) {
    if (loadScene) {
        loadScene(name);
        return;
    }
    // The engine's loader logs an unknown scene and keeps the current one.
    if (World* world = World::TryCurrent()) world->scenes().Load(name);
}

void WindowsHooks::PlayNextLevel(bool exitIfLoadingError) {
    if (playNextLevel) {
        playNextLevel(exitIfLoadingError);
        return;
    }
    Log::Error("windows", "cannot move on to the next level: no level controller is connected");
}

void WindowsHooks::Reset() {
    playSound = nullptr;
    loadScene = nullptr;
    playNextLevel = nullptr;
}

}  // namespace qv
