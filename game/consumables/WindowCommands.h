// The game's script command "open-window NAME": shows a registered window in the windows layer,
// so that scripts can reach the hint, skip, time, store and consent windows before a scene opens
// them (screenshots, purchase and rewarded-video paths).
#pragma once

namespace qv {

// Registers the command with the script runner (again is harmless).
void RegisterWindowCommands();

}  // namespace qv
