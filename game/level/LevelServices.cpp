// Sound and windows calls of the level scene. Each service is used when its subsystem is part of
// the build.
#include "game/level/LevelServices.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#if __has_include("game/sound/SoundManager.h")
#include "game/sound/SoundManager.h"
#define QV_LEVEL_HAS_SOUND 1
#endif

namespace qv::LevelServices {

void PlaySoundFX(const std::string& name) {
#ifdef QV_LEVEL_HAS_SOUND
    SoundManager::PlaySoundFX(name);
#else
    Log::Debug("level", "effect \"{}\" (no sound manager in this build)", name);
#endif
}

bool IsAllWindowsClosed() {
#ifdef QV_LEVEL_HAS_WINDOWS
    return WindowsManager::isAllWindowsClosed();
#else
    return true;
#endif
}

void ShowWindowStoppingTime(const std::string& name) {
#ifdef QV_LEVEL_HAS_WINDOWS
    Time::SetTimeScale(0);
    Window* window = WindowsManager::ShowWindow(name, false);
    if (!window) {
        Time::SetTimeScale(1);
        return;
    }
    window->OnHideComplete.Connect([] { Time::SetTimeScale(1); });
#else
    Log::Warning("level", "window \"{}\" cannot open: no windows manager in this build", name);
#endif
}

}  // namespace qv::LevelServices
