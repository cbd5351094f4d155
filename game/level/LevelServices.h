// The level's calls into the windows manager, in one place.
#pragma once

#include <string>

namespace qv::LevelServices {

// True when no window exists at all (also none still playing its hide animation).
bool IsAllWindowsClosed();
// The back key went down this frame, no window exists and none took the key.
bool IsBackKeyFree();
// Stops the game's time, shows the window and lets time run again once it has hidden.
void ShowWindowStoppingTime(const std::string& name);

}  // namespace qv::LevelServices
