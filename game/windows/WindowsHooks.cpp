// Default links of the windows to the rest of the game.
#include "game/windows/WindowsHooks.h"

#include "engine/core/Log.h"
#include "game/scenes/ScenesManager.h"
#include "game/sound/SoundManager.h"

namespace qv {

void WindowsHooks::PlaySound(std::string_view name) {
    if (playSound)
        playSound(name);
    else
        SoundManager::PlaySoundFX(std::string(name));
}

void WindowsHooks::LoadScene(const std::string& name) {
    if (loadScene) {
        loadScene(name);
        return;
    }
    ScenesManager::LoadScene(name, false);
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
