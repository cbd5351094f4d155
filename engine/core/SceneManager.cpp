// Scene registry and deferred loading.
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {
namespace {
std::map<std::string, SceneManager::Builder, std::less<>>& Registry() {
    static std::map<std::string, SceneManager::Builder, std::less<>> registry;
    return registry;
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder) { Registry()[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (auto& [name, builder] : Registry()) names.push_back(name);
    return names;
}

bool SceneManager::Load(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("scenes", "cannot load scene \"{}\": no such scene", name);
        return false;
    }
    pendingName_ = std::string(name);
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
        std::string name = std::move(pendingName_);
        pendingName_.clear();
        world_.ReplaceScene(name, Registry().find(name)->second);
        OnSceneLoaded.Raise(name);
        return;
    }
    if (pendingAsync_) {
        if (pendingAsync_->framesLeft_-- > 0) {
            pendingAsync_->progress_ = 0.5f;
            return;
        }
        auto op = std::move(pendingAsync_);
        pendingAsync_.reset();
        world_.ReplaceScene(op->name_, Registry().find(op->name_)->second);
        op->progress_ = 1;
        op->done_ = true;
        OnSceneLoaded.Raise(op->name_);
    }
}

}  // namespace qv
