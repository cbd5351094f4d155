// The level scene "Level", its templates (prefabs), the automation commands `pick K` and `solve`,
// and the hook through which another subsystem adds its display to the scene.
#pragma once

#include <functional>

namespace qv {

class Level;
class Node;
class RecordMessages;

// What the level scene hands to a display that another subsystem builds into it (the Blitz
// display): the level, the safe area to build under, and the level's record messages.
struct LevelSceneParts {
    Level* level = nullptr;
    Node* safeArea = nullptr;
    RecordMessages* recordMessages = nullptr;
};
// Called at every build of the scene, once the level's own parts exist (the composition root
// sets it; unset, the scene has no such display).
void SetLevelSceneExtension(std::function<void(const LevelSceneParts&)> extension);

// Registers the scene, the prefabs it copies and the `pick` command (once per process).
void RegisterLevelScene();

}  // namespace qv
