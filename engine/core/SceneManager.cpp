// Scene registry and deferred loading.
#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/NamedRegistry.h"
#include "engine/core/World.h"

namespace qv {
namespace {
NamedRegistry<SceneManager::Builder>& Registry() {
    // Built on first use, so registrations made by static initialisers in other source files work
    // in whatever order they run.
    static NamedRegistry<SceneManager::Builder> registry;
    return registry;
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder) { Registry().Register(std::move(name), std::move(builder)); }

bool SceneManager::IsRegistered(std::string_view name) { return Registry().Find(name) != nullptr; }

std::vector<std::string> SceneManager::RegisteredNames() { return Registry().Names(); }

bool SceneManager::Load(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("scenes", "cannot load scene \"{}\": no such scene", name);
        return false;
    }
    pendingName_ = std::string(name);
    // The latest request wins: Load drops a waiting async load, and LoadAsync clears a waiting
    // name.
    pendingAsync_.reset();
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadAsync(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("scenes", "cannot load scene \"{}\": no such scene", name);
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = std::string(name);
    op->framesLeft_ = 1;  // one frame in which the old scene still runs and progress shows
    pendingAsync_ = op;
    pendingName_.clear();
    return op;
}

void SceneManager::ProcessPending() {
    if (!pendingName_.empty()) {
        // The request is taken out before the builder runs, so a Load called by the new scene
        // waits for the next frame instead of being wiped.
        std::string name = std::move(pendingName_);
        pendingName_.clear();
        world_.ReplaceScene(name, *Registry().Find(name));
        OnSceneLoaded.Raise(name);
        return;
    }
    if (pendingAsync_) {
        // With framesLeft_ at 1, the first call lowers it to 0 and returns at half progress; the
        // second call loads the scene.
        if (pendingAsync_->framesLeft_-- > 0) {
            pendingAsync_->progress_ = 0.5f;
            return;
        }
        auto op = std::move(pendingAsync_);
        pendingAsync_.reset();
        world_.ReplaceScene(op->name_, *Registry().Find(op->name_));
        // Set before the event is raised, so its listeners see the operation as done.
        op->progress_ = 1;
        op->done_ = true;
        OnSceneLoaded.Raise(op->name_);
    }
}

}  // namespace qv
