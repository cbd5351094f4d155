// Windows calls of the level scene.
#include "game/level/LevelServices.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/windows/Window.h"
#include "game/windows/WindowsManager.h"

namespace qv::LevelServices {

// Forwards the level's window queries to WindowsManager and ties the game's time scale to the life
// of one window: time stops before the window is requested and resumes from its hide-complete
// event.
bool IsBackKeyFree() { return WindowsManager::isBackKeyFree(); }

bool IsAllWindowsClosed() {
    return WindowsManager::isAllWindowsClosed();
}

void ShowWindowStoppingTime(const std::string& name) {
    Time::SetTimeScale(0);
    Window* window = WindowsManager::ShowWindow(name, false);
    if (!window) {
        Log::Error("level", "window \"{}\" could not be shown", name);
        // With no window there is no hide event to restart time, so the game would stay frozen
        // without this.
        Time::SetTimeScale(1);
        return;
    }
    window->OnHideComplete.Add([](Window*) { Time::SetTimeScale(1); });
}

}  // namespace qv::LevelServices
