// Prefab registry.
#include "engine/core/Prefabs.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {
namespace {
std::map<std::string, Prefabs::Builder, std::less<>>& Registry() {
    static std::map<std::string, Prefabs::Builder, std::less<>> registry;
    return registry;
}
}  // namespace

void Prefabs::Register(std::string name, Builder builder) { Registry()[std::move(name)] = std::move(builder); }

bool Prefabs::IsRegistered(std::string_view name) { return Registry().find(name) != Registry().end(); }

std::vector<std::string> Prefabs::RegisteredNames() {
    std::vector<std::string> names;
    for (auto& [name, builder] : Registry()) names.push_back(name);
    return names;
}

Node* Prefabs::Instantiate(std::string_view name, Node* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("prefabs", "cannot instantiate \"{}\": no such prefab", name);
        return nullptr;
    }
    // Awake runs once the whole subtree is built, so components can find their children.
    World& world = World::Current();
    world.BeginActivationBatch();
    Node* root = parent ? parent->AddChild(std::string(name)) : world.CreateRoot(std::string(name));
    it->second(*root);
    world.EndActivationBatch();
    return root;
}

}  // namespace qv
