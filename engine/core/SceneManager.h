// Scenes are built by registered builder functions and loaded by name, replacing the current scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace qv {

class World;

// Progress of a scene load that spans frames.
class SceneLoadOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    bool done_ = false;
    float progress_ = 0;
    int framesLeft_ = 0;
};

class SceneManager {
public:
    // Builds the scene's roots with World::CreateRoot.
    using Builder = std::function<void()>;

    explicit SceneManager(World& world) : world_(world) {}

    // Registration is process-wide, so a builder registered once serves every world.
    static void Register(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static std::vector<std::string> RegisteredNames();

    // Replaces the current scene at the end of this frame. False (and an error logged) for an
    // unknown scene, which leaves the current scene as it is.
    bool Load(std::string_view name);
    // Loads over the next frames: the returned operation reports progress and completion.
    // Null for an unknown scene.
    std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name);

    const std::string& activeSceneName() const { return active_; }
    // Raised after a scene has been built, with its name.
    Event<const std::string&> OnSceneLoaded;

    // Called by the world at the end of a frame.
    void ProcessPending();

private:
    friend class World;
    World& world_;
    std::string active_;
    std::string pendingName_;
    std::shared_ptr<SceneLoadOperation> pendingAsync_;
};

}  // namespace qv
