// A stand-in's persistent root: made in the current world on first use, released with the stand-in.
#include "platform/PlatformRoot.h"

#include <utility>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace qv::platform {

PlatformRoot::PlatformRoot(std::string name, int sortingOrder)
    : name_(std::move(name)), sortingOrder_(sortingOrder) {}

PlatformRoot::~PlatformRoot() {
    Release();
}

Node* PlatformRoot::node() {
    // A root already marked for destruction counts as gone, so a new one is built instead of
    // hanging screens on a dying node.
    if (Node* n = root_.Get(); n && !n->IsDestroying()) return n;
    World* world = World::TryCurrent();
    if (!world) return nullptr;
    Node* root = world->CreateRoot(name_);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder_;
    RectTransform::Of(root);
    auto* timers = root->AddComponent<PlatformTimers>();
    timers->canvas = canvas;
    world->DontDestroyOnLoad(root);
    root_ = root;
    timers_ = timers;
    return root;
}

PlatformTimers* PlatformRoot::timers() {
    // Called for its side effect: it makes the root, and with it the queue, when there is none.
    node();
    return timers_.Get();
}

TimerId PlatformRoot::After(double seconds, std::weak_ptr<void> alive, std::function<void()> call) {
    PlatformTimers* t = timers();
    // 0 is never a real timer, because the queue numbers its calls from 1.
    if (!t) return 0;
    return t->After(seconds, [alive = std::move(alive), call = std::move(call)] {
        if (!alive.expired()) call();
    });
}

void PlatformRoot::Cancel(TimerId id) {
    // Goes to the handle directly, so that cancelling does not create a root.
    if (PlatformTimers* t = timers_.Get()) t->Cancel(id);
}

void PlatformRoot::Release() {
    // The node lives on until the end of the frame, so the queue is emptied first to keep its
    // calls from still running.
    if (PlatformTimers* t = timers_.Get()) t->CancelAll();
    if (Node* n = root_.Get(); n && !n->IsDestroying())
        if (World* world = World::TryCurrent()) world->Destroy(n);
    root_.Reset();
    timers_.Reset();
}

}  // namespace qv::platform
