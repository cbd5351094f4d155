// World draw order and submission.
#include "engine/render/WorldRenderer.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawable.h"

namespace qv {
namespace {

struct Buffers {
    std::vector<WorldDrawable*> found;  // in tree order, as of `foundVersion` of `foundIn`
    const World* foundIn = nullptr;
    uint64_t foundVersion = 0;
    bool foundKnown = false;
    std::vector<std::pair<long long, WorldDrawable*>> keyed;  // (sorting order, tree index)
    std::vector<WorldDrawable*> ordered;
};

Buffers& Scratch() {
    static Buffers b;
    return b;
}

void CollectFrom(const std::vector<std::unique_ptr<Node>>& roots, std::vector<WorldDrawable*>& out) {
    for (const auto& root : roots) root->GetComponentsInChildren<WorldDrawable>(out);
}

}  // namespace

const std::vector<WorldDrawable*>& WorldRenderer::CollectDrawOrder(const World& world) {
    Buffers& b = Scratch();
    // The walk (a cast for every component of every active node) is made again only when the tree
    // changed; enabled flags and sorting orders are read every frame.
    if (!b.foundKnown || b.foundIn != &world || b.foundVersion != Node::treeVersion()) {
        b.found.clear();
        CollectFrom(world.sceneRoots(), b.found);
        CollectFrom(world.persistentRoots(), b.found);
        b.foundIn = &world;
        b.foundVersion = Node::treeVersion();
        b.foundKnown = true;
        ++walks_;
    }
    b.keyed.clear();
    long long index = 0;
    for (WorldDrawable* d : b.found) {
        if (!d->enabled()) continue;
        // Order in the high bits and tree position in the low ones: an unstable sort is then stable.
        b.keyed.emplace_back((static_cast<long long>(d->sortingOrder) << 32) | index++, d);
    }
    const auto byKey = [](const auto& x, const auto& y) { return x.first < y.first; };
    if (!std::is_sorted(b.keyed.begin(), b.keyed.end(), byKey)) std::sort(b.keyed.begin(), b.keyed.end(), byKey);
    b.ordered.clear();
    for (const auto& [key, d] : b.keyed) b.ordered.push_back(d);
    return b.ordered;
}

void WorldRenderer::Draw(Renderer& renderer) {
    Camera* camera = Camera::main();
    renderer.Clear(camera ? camera->backgroundColor : Color::Black());
    World* world = World::TryCurrent();
    if (!camera || !world) return;
    const Camera::HeldView held(*camera);
    for (WorldDrawable* d : CollectDrawOrder(*world)) d->Draw(renderer, *camera);
}

}  // namespace qv
