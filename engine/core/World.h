// The world: root lists (the scene's and the persistent ones), the component lifecycle,
// destruction at the end of the frame, routines and the fixed order of a frame's phases.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/PhaseLists.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace qv {

// Points in the frame where engine services plug in (see World::Frame).
enum class FrameHook { Early, Tweens, Layout, Draw };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The one world of the process; asserts when there is none.
    static World& Current();
    static World* TryCurrent();

    // ---- roots
    // A new root in the current scene; it goes away when another scene loads.
    Node* CreateRoot(std::string name);
    // Moves a root to the persistent roots, which survive scene loads.
    void DontDestroyOnLoad(Node* root);
    // Makes `node` (anywhere in a tree) a root of the current scene, keeping its world transform.
    void MakeRoot(Node* node);
    const std::vector<std::unique_ptr<Node>>& sceneRoots() const { return sceneRoots_; }
    const std::vector<std::unique_ptr<Node>>& persistentRoots() const { return persistentRoots_; }
    // Scene roots first, then persistent roots, in order.
    void ForEachRoot(const std::function<void(Node*)>& visit) const;

    // ---- destruction: queued, done last in the frame
    void Destroy(Node* node);
    void Destroy(Component* component);

    // ---- services
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    void AddHook(FrameHook hook, std::function<void()> fn);

    // Runs one frame of `unscaledDt` seconds:
    //   Early hooks (input, downloads) -> fixed steps -> Start -> Update -> routines -> Tweens hooks
    //   -> LateUpdate -> Layout hooks -> Draw hooks -> end-of-frame routines -> destruction -> scene load
    void Frame(float unscaledDt);

    // While a batch is open, Awake/OnEnable of newly active components wait until the batch ends,
    // so that they see a finished subtree (used for scene builds and prefabs). Batches nest.
    void BeginActivationBatch() { ++batchDepth_; }
    void EndActivationBatch();

    // Destroys everything now (scene and persistent roots), calling OnDisable/OnDestroy.
    void Clear();

private:
    friend class Node;
    friend class Component;
    friend class SceneManager;

    void Activate(Component* c);
    void Deactivate(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    template <typename Fn>
    void ForEachLiveComponent(FramePhase phase, Fn&& fn);
    // Started, enabled, active and not being destroyed: what the per-frame phases call.
    static bool IsLive(const Component* c);
    // Call whenever one of IsLive's inputs changes for `c`.
    void RefreshPhases(Component* c) { phaseLists_.Refresh(c, IsLive(c)); }
    // Call whenever nodes change places in the tree.
    void MarkOrderChanged() { phaseLists_.MarkOrderChanged(); }
    void ProcessDestroyQueue();
    void TearDown(Node* node);
    void MarkDestroying(Node* node);
    void TearDownComponent(Component* c);
    void DestroyNow(Node* node);
    void ReplaceScene(const std::string& name, const SceneManager::Builder& builder);
    void RunHooks(FrameHook hook);

    std::unique_ptr<Node> TakeRoot(Node* root);
    std::vector<std::unique_ptr<Node>>& RootListOf(const Node* root);
    size_t RootIndex(const Node* root);
    void SetRootIndex(Node* root, size_t index);
    size_t RootCount(const Node* root);

    std::vector<std::unique_ptr<Node>> sceneRoots_;
    std::vector<std::unique_ptr<Node>> persistentRoots_;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<Handle<Node>> destroyNodes_;
    std::vector<Handle<Component>> destroyComponents_;
    PhaseLists phaseLists_;
    std::vector<Component*> scratch_;
    std::vector<std::pair<FrameHook, std::function<void()>>> hooks_;
    std::vector<Handle<Component>> deferredActivations_;
    int batchDepth_ = 0;
    RoutineScheduler routines_;
    SceneManager scenes_;
};

// Shorthands for game code.
inline void Destroy(Node* node) {
    if (node) World::Current().Destroy(node);
}
inline void Destroy(Component* component) {
    if (component) World::Current().Destroy(component);
}
inline void DontDestroyOnLoad(Node* root) { World::Current().DontDestroyOnLoad(root); }

}  // namespace qv
