// Picking world colliders under presses.
#include "engine/render/WorldPointer.h"

#include <climits>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CircleCollider.h"
#include "engine/render/PointerDownHandler.h"
#include "engine/render/WorldDrawable.h"

namespace qv {
namespace {

// Empty until SetOverUiPredicate stores something, so ProcessInput tests it before calling it;
// with none set, no press is held back.
std::function<bool(Vec2)>& OverUi() {
    static std::function<bool(Vec2)> predicate;
    return predicate;
}

// One list shared by all Pick calls to keep its capacity. Pick clears it before filling it, so
// pointers left from an earlier call are never read.
std::vector<CircleCollider*>& ColliderScratch() {
    static std::vector<CircleCollider*> v;
    return v;
}

// The highest order among the node's active drawables: orders 2 and 5 give 5, and a disabled
// drawable does not count. INT_MIN stands for none found and becomes 0.
int SortingOrderOf(const Node* node) {
    int order = INT_MIN;
    for (size_t i = 0; i < node->componentCount(); ++i)
        if (auto* d = dynamic_cast<const WorldDrawable*>(node->component(i)); d && d->isActiveAndEnabled())
            order = std::max(order, d->sortingOrder);
    return order == INT_MIN ? 0 : order;
}

}  // namespace

void WorldPointer::SetOverUiPredicate(std::function<bool(Vec2)> isOverUi) { OverUi() = std::move(isOverUi); }

CircleCollider* WorldPointer::Pick(Vec2 screen) {
    World* world = World::TryCurrent();
    Camera* camera = Camera::main();
    if (!world || !camera) return nullptr;
    const Vec2 point = camera->ScreenToWorld(screen).xy();
    auto& colliders = ColliderScratch();
    colliders.clear();
    // Scene roots come before persistent ones, as in WorldRenderer::CollectDrawOrder, so that
    // among equal orders the last collider found belongs to the node drawn last.
    for (const auto& root : world->sceneRoots()) root->GetComponentsInChildren<CircleCollider>(colliders);
    for (const auto& root : world->persistentRoots()) root->GetComponentsInChildren<CircleCollider>(colliders);
    CircleCollider* best = nullptr;
    int bestOrder = INT_MIN;
    for (CircleCollider* c : colliders) {
        if (!c->enabled() || !c->OverlapPoint(point)) continue;
        const int order = SortingOrderOf(c->node());
        // With orders 0, 3, 3 and 1 under the point, the second 3 is picked.
        if (!best || order >= bestOrder) {  // >=: later in tree order wins a tie
            best = c;
            bestOrder = order;
        }
    }
    return best;
}

void WorldPointer::ProcessInput() {
    std::vector<PointerDownHandler*> handlers;
    for (const Touch& touch : Input::touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        if (OverUi() && OverUi()(touch.position)) continue;
        // Each touch walks the tree afresh, so a second press in the same frame sees what the
        // handlers of the first one changed.
        CircleCollider* hit = Pick(touch.position);
        if (!hit) continue;
        // Collect first: a handler may add or remove components of the node.
        handlers.clear();
        Node* node = hit->node();
        for (size_t i = 0; i < node->componentCount(); ++i) {
            Component* c = node->component(i);
            // Handlers that are disabled or already being destroyed get no press, even though the
            // collider beside them was hit.
            if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerDownHandler*>(c)) handlers.push_back(h);
        }
        for (PointerDownHandler* h : handlers) h->OnPointerDown(touch);
    }
}

}  // namespace qv
