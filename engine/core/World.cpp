// World: lifecycle dispatch, root bookkeeping and the frame's phases.
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TreeOrder.h"

namespace qv {
namespace {
World* g_current = nullptr;
// With a 0.02 s step this covers 0.16 s of game time; a frame of 1 s runs 8 steps and
// TakeFixedSteps drops the rest.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World() : scenes_(*this) {
    assert(!g_current && "World: only one world may exist at a time");
    g_current = this;
    Time::Reset();
    Node::NoteTreeChange();  // a walk of the last world's tree found nothing of this one
}

World::~World() {
    // g_current is still set here, so OnDisable, OnDestroy and the destructors of routine locals
    // can reach World::Current. StopAll then ends the routines without an owner, which Clear
    // leaves running.
    Clear();
    routines_.StopAll();
    g_current = nullptr;
    Node::NoteTreeChange();
}

World& World::Current() {
    assert(g_current && "World::Current: no world exists");
    return *g_current;
}

World* World::TryCurrent() { return g_current; }

Node* World::CreateRoot(std::string name) {
    auto owned = std::make_unique<Node>(std::move(name));
    Node* raw = owned.get();
    sceneRoots_.push_back(std::move(owned));
    Node::NoteTreeChange();
    return raw;
}

void World::DontDestroyOnLoad(Node* root) {
    assert(root && !root->parent() && "DontDestroyOnLoad: only a root can be kept across scene loads");
    auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(), [&](auto& p) { return p.get() == root; });
    if (it == sceneRoots_.end()) return;  // already persistent
    persistentRoots_.push_back(std::move(*it));
    sceneRoots_.erase(it);
    Node::NoteTreeChange();
    MarkOrderChanged();
}

void World::MakeRoot(Node* node) {
    if (!node->parent()) return;
    // World values are read while the parent still counts, then written as local ones, which for a
    // root are the same.
    Vec3 p = node->position();
    float r = node->rotation();
    Vec3 s = node->lossyScale();
    std::unique_ptr<Node> owned = node->parent()->DetachChild(node);
    node->SetLocalPosition(p);
    node->SetLocalRotation(r);
    node->SetLocalScale(s);
    sceneRoots_.push_back(std::move(owned));
    Node::NoteTreeChange();
    MarkOrderChanged();
    node->RefreshActive(true);
}

void World::ForEachRoot(const std::function<void(Node*)>& visit) const {
    // Indexes rather than iterators, because visit may add roots; those appended to the list being
    // walked are visited too.
    for (size_t i = 0; i < sceneRoots_.size(); ++i) visit(sceneRoots_[i].get());
    for (size_t i = 0; i < persistentRoots_.size(); ++i) visit(persistentRoots_[i].get());
}

// A node in neither list yields the scene list, where RootIndex then returns the list's size.
std::vector<std::unique_ptr<Node>>& World::RootListOf(const Node* root) {
    for (auto& p : persistentRoots_)
        if (p.get() == root) return persistentRoots_;
    return sceneRoots_;
}

std::unique_ptr<Node> World::TakeRoot(Node* root) {
    auto& list = RootListOf(root);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == root; });
    assert(it != list.end() && "TakeRoot: not a root");
    std::unique_ptr<Node> owned = std::move(*it);
    list.erase(it);
    Node::NoteTreeChange();
    MarkOrderChanged();
    return owned;
}

size_t World::RootIndex(const Node* root) {
    auto& list = RootListOf(root);
    return static_cast<size_t>(
        std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == root; }) - list.begin());
}

void World::SetRootIndex(Node* root, size_t index) {
    auto& list = RootListOf(root);
    size_t from = RootIndex(root);
    // The index is the final place, counted after removal: in A, B, C, moving A to 2 gives B, C,
    // A, and an index of 9 is clamped to 2.
    index = std::min(index, list.size() - 1);
    auto owned = std::move(list[from]);
    list.erase(list.begin() + static_cast<long>(from));
    list.insert(list.begin() + static_cast<long>(index), std::move(owned));
    Node::NoteTreeChange();
    MarkOrderChanged();
}

size_t World::RootCount(const Node* root) { return RootListOf(root).size(); }

// ---- lifecycle

void World::Activate(Component* c) {
    if (c->IsDestroying()) return;
    if (batchDepth_ > 0) {
        deferredActivations_.emplace_back(c);
        return;
    }
    if (!c->awakened_) {
        // The flag is set first, so that an Awake which leads back here is not called again. Awake
        // runs once, even on a disabled component.
        c->awakened_ = true;
        c->Awake();
    }
    // Tested after Awake, which may have disabled, deactivated or destroyed the component.
    // enabledCalled_ pairs each OnEnable with one OnDisable.
    if (c->enabled_ && !c->enabledCalled_ && c->node_->activeInHierarchy() && !c->IsDestroying()) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) QueueStart(c);
    }
}

void World::EndActivationBatch() {
    assert(batchDepth_ > 0 && "EndActivationBatch without BeginActivationBatch");
    if (--batchDepth_ > 0) return;
    for (size_t i = 0; i < deferredActivations_.size(); ++i) {
        Component* c = deferredActivations_[i].Get();
        // The node may have been deactivated, or the component destroyed, since the activation was
        // deferred.
        if (c && c->node_->activeInHierarchy()) Activate(c);
    }
    deferredActivations_.clear();
}

void World::Deactivate(Component* c) {
    // A component that never got OnEnable gets no OnDisable. awakened_ and started_ keep their
    // values, so a started component that is enabled again gets OnEnable alone, and the routines
    // stopped here do not come back.
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    routines_.StopOwnedBy(c);
}

void World::QueueStart(Component* c) { pendingStart_.emplace_back(c); }

void World::RunStarts() {
    // Components created by a Start are started in the same pass.
    while (!pendingStart_.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& h : batch) {
            Component* c = h.Get();
            // A component skipped while disabled loses its place here, but Activate queues it
            // again on the next enable because started_ is still false. One queued twice is
            // started once.
            if (!c || c->started_ || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
            // started_ is an input of IsLive, so only now can the component enter the phase lists,
            // unless its Start disabled it.
            RefreshPhases(c);
        }
    }
}

bool World::IsLive(const Component* c) {
    return c->started_ && c->enabled_ && !c->IsDestroying() && c->node_->activeInHierarchy() &&
           !c->node_->IsDestroying();
}

template <typename Fn>
void World::ForEachLiveComponent(FramePhase phase, Fn&& fn) {
    // Snapshot first: components that become live during this phase wait for the next frame.
    std::vector<Component*> batch;
    batch.swap(scratch_);
    TreeOrder order(sceneRoots_, persistentRoots_);
    phaseLists_.Snapshot(phase, batch, order);
    // Raw pointers hold here because Destroy only marks and queues; deletion comes at the end of
    // the frame.
    for (Component* c : batch) {
        if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;  // changed earlier in this phase
        fn(c);
    }
    batch.clear();
    scratch_.swap(batch);  // keep the capacity: a steady frame does not allocate
}

void World::AddHook(FrameHook hook, std::function<void()> fn) { hooks_.emplace_back(hook, std::move(fn)); }

void World::RunHooks(FrameHook hook) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].first == hook) hooks_[i].second();
}

void World::Frame(float unscaledDt) {
    Time::BeginFrame(unscaledDt);
    RunHooks(FrameHook::Early);
    RunStarts();
    // At 1/60 s a frame, the first frame gives no step and the second gives one, as 0.033 s covers
    // one step of 0.02 s.
    const int steps = Time::TakeFixedSteps(kMaxFixedStepsPerFrame);
    for (int i = 0; i < steps; ++i)
        ForEachLiveComponent(FramePhase::FixedUpdate, [](Component* c) { c->FixedUpdate(); });
    // Components that FixedUpdate created get their Start before the first Update.
    RunStarts();
    ForEachLiveComponent(FramePhase::Update, [](Component* c) { c->Update(); });
    routines_.ResumeDue();
    RunHooks(FrameHook::Tweens);
    ForEachLiveComponent(FramePhase::LateUpdate, [](Component* c) { c->LateUpdate(); });
    RunHooks(FrameHook::Layout);
    RunHooks(FrameHook::Draw);
    routines_.ResumeEndOfFrame();
    // Deletion and scene loading come last, when no phase is walking components and no routine is
    // being resumed.
    ProcessDestroyQueue();
    scenes_.ProcessPending();
}

// ---- destruction

void World::Destroy(Node* node) {
    if (!node || node->IsDestroying()) return;
    // Marking the subtree makes a later Destroy of any node or component in it a no-op.
    MarkDestroying(node);
    destroyNodes_.emplace_back(node);
}

void World::MarkDestroying(Node* node) {
    // The whole subtree stops updating at once; the objects stay valid until the frame ends.
    Node::NoteTreeChange();
    node->destroying_ = true;
    for (auto& c : node->components_) {
        c->destroying_ = true;
        RefreshPhases(c.get());
    }
    for (auto& ch : node->children_) MarkDestroying(ch.get());
}

void World::Destroy(Component* component) {
    if (!component || component->IsDestroying()) return;
    component->destroying_ = true;
    Node::NoteTreeChange();
    RefreshPhases(component);
    destroyComponents_.emplace_back(component);
}

void World::TearDownComponent(Component* c) {
    c->destroying_ = true;
    Node::NoteTreeChange();
    RefreshPhases(c);
    // Whatever path leads here again, OnDisable and OnDestroy run at most once.
    if (c->tornDown_) return;
    c->tornDown_ = true;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    routines_.StopOwnedBy(c);
    if (c->awakened_) c->OnDestroy();
}

void World::TearDown(Node* node) {
    node->destroying_ = true;
    // Sizes are re-read at each step because callbacks may add components or children.
    for (size_t i = 0; i < node->components_.size(); ++i) TearDownComponent(node->components_[i].get());
    for (size_t i = 0; i < node->children_.size(); ++i) TearDown(node->children_[i].get());
}

void World::DestroyNow(Node* node) {
    // The callbacks of the whole subtree run before any of it is deleted here, so they can still
    // use its nodes.
    TearDown(node);
    phaseLists_.Compact();  // no list may keep a component that is about to be deleted
    if (node->parent()) node->parent()->DetachChild(node);  // the returned owner deletes it
    else TakeRoot(node);
}

void World::ProcessDestroyQueue() {
    // OnDestroy may destroy more: keep going until both queues are empty.
    while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
        std::vector<Handle<Component>> components;
        // Swapped out so that an OnDestroy can queue more without touching the list being walked.
        components.swap(destroyComponents_);
        for (auto& h : components) {
            Component* c = h.Get();
            if (!c || c->tornDown_) continue;
            TearDownComponent(c);
            // Must come before the erase below, which deletes the component.
            phaseLists_.Forget(c);
            auto& list = c->node_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
            Node::NoteTreeChange();
        }
        std::vector<Handle<Node>> nodes;
        nodes.swap(destroyNodes_);
        for (auto& h : nodes)
            if (Node* n = h.Get()) DestroyNow(n);
    }
}

void World::ReplaceScene(const std::string& name, const SceneManager::Builder& builder) {
    ProcessDestroyQueue();
    while (!sceneRoots_.empty()) DestroyNow(sceneRoots_.back().get());
    // OnDestroy calls of the old scene may have queued more; that is gone before the new scene is
    // built.
    ProcessDestroyQueue();
    scenes_.active_ = name;
    // The batch holds back Awake and OnEnable until the builder returns. Start waits for RunStarts
    // in the next frame.
    BeginActivationBatch();
    builder();
    EndActivationBatch();
}

void World::Clear() {
    ProcessDestroyQueue();
    while (!sceneRoots_.empty()) DestroyNow(sceneRoots_.back().get());
    while (!persistentRoots_.empty()) DestroyNow(persistentRoots_.back().get());
    ProcessDestroyQueue();
    // The handles still queued belong to components deleted above.
    pendingStart_.clear();
}

}  // namespace qv
