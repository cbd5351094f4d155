// Puts the Blitz display into the level scene and registers the Blitz windows: the level and the
// Blitz subsystem do not know each other, so the composition root links the level's solve, skip
// button and record message to the display.
#pragma once

namespace qv {

void LinkBlitz();

}  // namespace qv
