// The level scene "Level", its templates (prefabs) and the automation command `pick K`.
#pragma once

namespace qv {

// Registers the scene, the prefabs it copies and the `pick` command (once per process).
void RegisterLevelScene();

}  // namespace qv
