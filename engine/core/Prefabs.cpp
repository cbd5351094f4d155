// Prefab registry.
#include "engine/core/Prefabs.h"

#include "engine/core/Log.h"
#include "engine/core/NamedRegistry.h"
#include "engine/core/World.h"

namespace qv {
namespace {
// Keeps prefab builders in one table, created on first use so that registering during static
// initialisation works. Instantiate finds the builder, creates the named root, and lets the
// builder fill it inside an activation batch.
NamedRegistry<Prefabs::Builder>& Registry() {
    static NamedRegistry<Prefabs::Builder> registry;
    return registry;
}
}  // namespace

void Prefabs::Register(std::string name, Builder builder) { Registry().Register(std::move(name), std::move(builder)); }

bool Prefabs::IsRegistered(std::string_view name) { return Registry().Find(name) != nullptr; }

std::vector<std::string> Prefabs::RegisteredNames() { return Registry().Names(); }

Node* Prefabs::Instantiate(std::string_view name, Node* parent) {
    const Builder* builder = Registry().Find(name);
    if (!builder) {
        Log::Error("prefabs", "cannot instantiate \"{}\": no such prefab", name);
        return nullptr;
    }
    // Awake runs once the whole subtree is built, so components can find their children.
    World& world = World::Current();
    world.BeginActivationBatch();
    // The root is in place before the builder runs, and under an inactive parent it starts
    // inactive, as do the children added to it.
    Node* root = parent ? parent->AddChild(std::string(name)) : world.CreateRoot(std::string(name));
    (*builder)(*root);
    world.EndActivationBatch();
    return root;
}

}  // namespace qv
