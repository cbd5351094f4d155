// Component lifecycle order, creation and destruction during a frame, handles and active flags.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace qv {
namespace {

// Drives a World frame by frame and checks which lifecycle calls its components get, and in what
// order. Recorder components append "tag.Phase" lines to the shared g_log, and their onStart and
// onUpdate hooks change the tree in the middle of a pass. The tests then compare the whole log, or
// search it for single lines. Clearing the log just before the frame under test matters, because
// earlier lines would otherwise satisfy or spoil the checks. The later tests cover scene loading,
// fixed steps, prefabs and transforms on the same world_ fixture.
std::vector<std::string> g_log;

// Each override logs before it runs its hook, so whatever the hook causes appears in g_log after
// the line of the phase that caused it.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    // May be left empty, or reset to nullptr between frames; it is tested before each call.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;
    // Counted before onUpdate runs, and unlike g_log it is not reset by clearing the log, so it
    // holds the total since creation.
    int updates = 0;

protected:
    void Awake() override { g_log.push_back(tag_ + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag_ + ".OnEnable"); }
    void Start() override {
        g_log.push_back(tag_ + ".Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        g_log.push_back(tag_ + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_log.push_back(tag_ + ".LateUpdate"); }
    void FixedUpdate() override { g_log.push_back(tag_ + ".FixedUpdate"); }
    void OnDisable() override { g_log.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log is global and outlives each test's World, so lines from an earlier test would still
    // be there.
    void SetUp() override { g_log.clear(); }
    World world_;
};

TEST_F(LifecycleTest, FirstFrameRunsPhasesInOrder) {
    Node* root = world_.CreateRoot("Root");
    root->AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent, since the node is active; Start waits for the
    // first frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_log.clear();
    world_.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Node* root = world_.CreateRoot("Root");
    auto* a = root->AddComponent<Recorder>("a");
    Recorder* created = nullptr;
    a->onUpdate = [&](Recorder& self) {
        // The hook runs on every update, so without the guard the second frame would add another
        // "b" and move created on to it.
        if (!created) created = self.node()->AddChild("Child")->AddComponent<Recorder>("b");
    };
    world_.Frame(0.01f);
    EXPECT_EQ(created->updates, 0) << "a component created in Update must not update in the same frame";
    // With the first frame's lines gone, finding b.Start below proves that it ran in the second
    // frame.
    g_log.clear();
    world_.Frame(0.01f);
    auto startAt = std::find(g_log.begin(), g_log.end(), "b.Start");
    auto updateAt = std::find(g_log.begin(), g_log.end(), "b.Update");
    ASSERT_NE(startAt, g_log.end());
    // A missing b.Update would leave updateAt at end(), which is greater than startAt, and the
    // order check below would pass for nothing.
    ASSERT_NE(updateAt, g_log.end());
    EXPECT_LT(startAt, updateAt);
}

TEST_F(LifecycleTest, ComponentAddedInStartIsStartedInTheSamePass) {
    Node* root = world_.CreateRoot("Root");
    auto* a = root->AddComponent<Recorder>("a");
    // Unlike a component created in Update, "b" joins the start pass that is still running, so
    // this one frame both starts and updates it.
    a->onStart = [](Recorder& self) { self.node()->AddComponent<Recorder>("b"); };
    world_.Frame(0.01f);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "b.Start"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "b.Update"), g_log.end());
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeAndSkipsUpdate) {
    Node* root = world_.CreateRoot("Root");
    Node* child = root->AddChild("Child");
    // Only the root's flag is switched off; the child counts as inactive through its parent, so
    // adding the component logs nothing.
    root->SetActive(false);
    auto* r = child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    world_.Frame(0.01f);
    EXPECT_EQ(r->updates, 0);
    root->SetActive(true);
    // Nothing has cleared the log since SetUp, so the exact match also shows that the inactive
    // frame logged nothing. Both calls come from SetActive itself, with no frame in between.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    world_.Frame(0.01f);
    EXPECT_EQ(r->updates, 1);
    g_log.clear();
    root->SetActive(false);
    // Awake belongs to the first activation; switching off again gives OnDisable alone, without
    // OnDestroy.
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestructionIsQueuedToTheEndOfTheFrameAndHandlesGoNull) {
    Node* root = world_.CreateRoot("Root");
    Node* victim = root->AddChild("Victim");
    auto* v = victim->AddComponent<Recorder>("v");
    auto* killer = root->AddComponent<Recorder>("k");
    // Neither handle is touched again before the checks, so they must turn null through the
    // destruction itself.
    Handle<Node> nodeHandle(victim);
    Handle<Recorder> compHandle(v);
    killer->onUpdate = [&](Recorder&) {
        Destroy(victim);
        EXPECT_TRUE(nodeHandle) << "still alive until the end of the frame";
    };
    world_.Frame(0.01f);
    EXPECT_FALSE(nodeHandle);
    EXPECT_FALSE(compHandle);
    EXPECT_EQ(root->childCount(), 0u);
    // OnDisable before OnDestroy, both after the frame's updates.
    auto disable = std::find(g_log.begin(), g_log.end(), "v.OnDisable");
    auto destroy = std::find(g_log.begin(), g_log.end(), "v.OnDestroy");
    auto late = std::find(g_log.begin(), g_log.end(), "k.LateUpdate");
    // One presence check is enough: if v.OnDisable or k.LateUpdate were missing, its iterator
    // would be end() and the matching comparison below would fail.
    ASSERT_NE(destroy, g_log.end());
    EXPECT_LT(disable, destroy);
    EXPECT_LT(late, disable);
}

// A handle converts to a handle of a base type only; a downcast must be asked for and is checked.
static_assert(std::is_convertible_v<Handle<Recorder>, Handle<Component>>);
static_assert(!std::is_constructible_v<Handle<Recorder>, Handle<Component>>);
// Node and Component handles are unrelated, so not even an explicit construction may compile.
static_assert(!std::is_constructible_v<Handle<Node>, Handle<Component>>);

TEST_F(LifecycleTest, HandleCastChecksTheType) {
    Node* root = world_.CreateRoot("Root");
    Handle<Component> asBase(root->AddComponent<Recorder>("r"));
    EXPECT_TRUE(HandleCast<Recorder>(asBase));
    EXPECT_EQ(HandleCast<Recorder>(asBase).Get(), asBase.Get());
    // Derives from Component but not from Recorder, so only a check of the object's actual type
    // can refuse the cast.
    struct Other : Component {};
    EXPECT_FALSE(HandleCast<Other>(asBase)) << "a component of another type casts to null";
    Destroy(root);
    // Destroy only queues the node; the end of this frame removes it together with its component.
    world_.Frame(0.01f);
    EXPECT_FALSE(HandleCast<Recorder>(asBase)) << "a destroyed object casts to null";
}

TEST_F(LifecycleTest, NodesDestroyedWhileTheTreeIsWalkedDoNotUpdate) {
    Node* root = world_.CreateRoot("Root");
    auto* first = root->AddChild("A")->AddComponent<Recorder>("a");
    auto* second = root->AddChild("B")->AddComponent<Recorder>("b");
    auto* third = root->AddChild("C")->AddComponent<Recorder>("c");
    // Starts all three and gives each one update, so the hook set below acts on running
    // components.
    world_.Frame(0.01f);
    // "a" sits on the first child and updates before its siblings, so the hook removes, adds and
    // deactivates nodes while the walk still has them ahead.
    first->onUpdate = [&](Recorder&) {
        Destroy(second->node());
        root->AddChild("D")->AddComponent<Recorder>("d");
        third->node()->SetActive(false);
    };
    g_log.clear();
    world_.Frame(0.01f);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.Update"), 0) << "destroyed in this frame before its turn: skipped";
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.OnDestroy"), 1);
    EXPECT_EQ(third->updates, 1) << "deactivated before its turn: skipped";
    // A, C and the new D remain: three children plus one added, less B.
    EXPECT_EQ(root->childCount(), 3u);
}

// The tags of the components a depth-first walk of the world would update, in walk order.
void ExpectedUpdates(const Node* node, std::vector<std::string>& out, const std::vector<Recorder*>& all,
                     const std::vector<std::string>& tags) {
    // An inactive node cuts off its whole subtree, whatever the children's own flags say.
    if (!node->activeInHierarchy()) return;
    for (size_t i = 0; i < node->componentCount(); ++i) {
        Component* c = node->component(i);
        // The position found here is also the index into tags, so both vectors must grow together.
        // Entries of destroyed components stay in all and are only compared, not read through.
        auto at = std::find(all.begin(), all.end(), c);
        if (at != all.end() && c->started() && c->isActiveAndEnabled()) out.push_back(tags[at - all.begin()]);
    }
    // A node's own components come before those of its children.
    for (size_t i = 0; i < node->childCount(); ++i) ExpectedUpdates(node->child(i), out, all, tags);
}

TEST_F(LifecycleTest, UpdatesFollowTheTreeOrderAsTheTreeChanges) {
    std::vector<Recorder*> all;
    std::vector<std::string> tags;
    // Appends to both vectors at once, which keeps a recorder and its tag at the same index.
    auto add = [&](Node* n, const std::string& tag) {
        all.push_back(n->AddComponent<Recorder>(tag));
        tags.push_back(tag);
    };
    Node* a = world_.CreateRoot("A");
    Node* b = world_.CreateRoot("B");
    Node* keep = world_.CreateRoot("Keep");
    world_.DontDestroyOnLoad(keep);
    // Components are added in an order unlike the tree's: keep, b, a2, a1, a, a1bis, b1. The walk
    // should give a, a1, a1bis, a2, b, b1, keep, so updating in order of creation would fail at
    // the first step.
    add(keep, "keep");
    add(b, "b");
    Node* a1 = a->AddChild("A1");
    Node* a2 = a->AddChild("A2");
    add(a2, "a2");
    add(a1, "a1");
    add(a, "a");
    add(a1, "a1bis");
    Node* b1 = b->AddChild("B1");
    add(b1, "b1");

    auto updates = [&] {
        g_log.clear();
        world_.Frame(0.001f);
        std::vector<std::string> seen;
        // The dot in ".Update" keeps LateUpdate and FixedUpdate lines out; cutting its 7
        // characters leaves the tag, so "a1.Update" gives "a1".
        for (auto& line : g_log)
            if (line.ends_with(".Update")) seen.push_back(line.substr(0, line.size() - 7));
        return seen;
    };
    auto expected = [&] {
        std::vector<std::string> out;
        // Scene roots are walked before persistent ones, so "keep" comes last until B is made
        // persistent too.
        for (auto& r : world_.sceneRoots()) ExpectedUpdates(r.get(), out, all, tags);
        for (auto& r : world_.persistentRoots()) ExpectedUpdates(r.get(), out, all, tags);
        return out;
    };
    // The steps build on each other: each changes the tree left by the one before, so their order
    // is part of the test. For example, destroying B1 at the end also takes A1, which an earlier
    // step moved beneath it.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"built", [] {}},
        {"sibling moved first", [&] { a2->SetAsFirstSibling(); }},
        {"subtree moved to another root", [&] { a1->SetParent(b1); }},
        {"root moved first", [&] { b->SetSiblingIndex(0); }},
        {"node deactivated", [&] { b1->SetActive(false); }},
        {"component disabled", [&] { all[0]->SetEnabled(false); }},
        {"node reactivated and component enabled", [&] {
             b1->SetActive(true);
             all[0]->SetEnabled(true);
         }},
        {"child made a root", [&] { world_.MakeRoot(a2); }},
        {"root kept across loads", [&] { world_.DontDestroyOnLoad(b); }},
        {"new component beside old ones", [&] { add(a, "a-late"); }},
        {"node destroyed", [&] { Destroy(b1); }},
    };
    for (auto& [name, change] : steps) {
        change();
        updates();  // starts what was added, destroys what was queued
        // The frame before this one has settled the change, so both sides describe the same tree.
        // The expected list is read after or before this frame with the same result, since nothing
        // changes in it.
        EXPECT_EQ(updates(), expected()) << "after: " << name;
    }
    // Of 8 recorders, B1's destruction removes b1, a1 and a1bis, leaving a, a-late, a2, b and
    // keep. The count also rules out that the comparisons passed on empty lists.
    EXPECT_EQ(expected().size(), 5u) << "the walk still covers the surviving components";
}

TEST_F(LifecycleTest, ComponentChangedDuringUpdateWaitsForTheNextFrame) {
    Node* root = world_.CreateRoot("Root");
    auto* first = root->AddComponent<Recorder>("first");
    // Sits on a child, so its turn comes after "first" and the hook enables it before the walk
    // gets there.
    auto* later = root->AddChild("Later")->AddComponent<Recorder>("later");
    world_.Frame(0.01f);
    later->SetEnabled(false);
    first->onUpdate = [&](Recorder&) { later->SetEnabled(true); };
    world_.Frame(0.01f);
    EXPECT_EQ(later->updates, 1) << "enabled during the walk: not in this frame's updates";
    // With the hook gone, the third frame changes nothing while walking. The count goes 1, still
    // 1, then 2.
    first->onUpdate = nullptr;
    world_.Frame(0.01f);
    EXPECT_EQ(later->updates, 2);
}

TEST_F(LifecycleTest, EachPhaseReachesTheComponentsThatOverrideIt) {
    struct OnlyLate : Component {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    class OnlyFixed : public Component {
    public:
        int fixed = 0;

    private:
        // The override is private here and public in OnlyLate; virtual dispatch does not depend on
        // that access, so both must be reached.
        void FixedUpdate() override { ++fixed; }
    };
    Node* root = world_.CreateRoot("Root");
    auto* late = root->AddComponent<OnlyLate>();
    auto* fixed = root->AddComponent<OnlyFixed>();
    for (int i = 0; i < 5; ++i) world_.Frame(0.02f);  // one fixed step a frame
    EXPECT_EQ(late->late, 5);
    EXPECT_EQ(fixed->fixed, 5);
    root->SetActive(false);
    // A frame while the root is inactive adds to neither counter, so the totals go from 5 to 6 and
    // not to 7.
    world_.Frame(0.02f);
    root->SetActive(true);
    world_.Frame(0.02f);
    EXPECT_EQ(late->late, 6) << "back in its phase after the node is active again";
    EXPECT_EQ(fixed->fixed, 6);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyMoreAndSceneLoadTearsDownEverything) {
    SceneManager::Register("LifecycleA", [] { World::Current().CreateRoot("A")->AddComponent<Recorder>("a"); });
    SceneManager::Register("LifecycleB", [] { World::Current().CreateRoot("B")->AddComponent<Recorder>("b"); });
    ASSERT_TRUE(world_.scenes().Load("LifecycleA"));
    world_.Frame(0.01f);
    Node* keep = world_.CreateRoot("Keep");
    keep->AddComponent<Recorder>("keep");
    // Moves the node from the scene's roots to the persistent ones, which the next load leaves
    // alone.
    world_.DontDestroyOnLoad(keep);
    // Drops the lines of the first load, so an a.OnDestroy found below comes from the change of
    // scene.
    g_log.clear();
    ASSERT_TRUE(world_.scenes().Load("LifecycleB"));
    world_.Frame(0.01f);
    EXPECT_EQ(world_.scenes().activeSceneName(), "LifecycleB");
    ASSERT_EQ(world_.sceneRoots().size(), 1u);
    EXPECT_EQ(world_.sceneRoots()[0]->name(), "B");
    ASSERT_EQ(world_.persistentRoots().size(), 1u);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "a.OnDestroy"), g_log.end());
    EXPECT_EQ(std::find(g_log.begin(), g_log.end(), "keep.OnDestroy"), g_log.end());
    EXPECT_FALSE(world_.scenes().Load("NoSuchScene"));
}

TEST_F(LifecycleTest, AsyncLoadCompletesOverFrames) {
    SceneManager::Register("LifecycleAsync", [] { World::Current().CreateRoot("Async"); });
    auto op = world_.scenes().LoadAsync("LifecycleAsync");
    ASSERT_TRUE(op);
    world_.Frame(0.01f);
    // The operation needs a second frame to finish; one frame after the request it is still
    // pending.
    EXPECT_FALSE(op->isDone());
    world_.Frame(0.01f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world_.scenes().activeSceneName(), "LifecycleAsync");
    // An unknown name gives no operation at all, so callers must test the pointer before asking
    // isDone.
    EXPECT_EQ(world_.scenes().LoadAsync("Missing"), nullptr);
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeOnly) {
    Node* root = world_.CreateRoot("Root");
    root->AddComponent<Recorder>("f");
    // Starts the component without advancing game time, so the counting below begins with no
    // fraction of a step left over.
    world_.Frame(0.0f);
    auto fixedCount = [] { return std::count(g_log.begin(), g_log.end(), "f.FixedUpdate"); };
    g_log.clear();
    for (int i = 0; i < 60; ++i) world_.Frame(1.0f / 60);
    // 60 frames of 1/60 s make one second, which holds 50 steps of 0.02 s although the frame
    // length is no multiple of the step.
    EXPECT_EQ(fixedCount(), 50);
    g_log.clear();
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i) world_.Frame(1.0f / 60);
    EXPECT_EQ(fixedCount(), 0);
    // The scale is set through a static call and not on this test's world_, so it is put back.
    Time::SetTimeScale(1);
}

TEST_F(LifecycleTest, PrefabAwakesAfterTheSubtreeIsBuilt) {
    struct NeedsChild : Component {
        bool sawChild = false;
        // The prefab adds this component before it adds "Child". Were Awake run inside
        // AddComponent, as it is for a plain active node, Find would return null.
        void Awake() override { sawChild = node()->Find("Child") != nullptr; }
    };
    Prefabs::Register("LifecyclePrefab", [](Node& root) {
        root.AddComponent<NeedsChild>();
        root.AddChild("Child")->SetLocalPosition({1, 2, 0});
    });
    Node* parent = world_.CreateRoot("Parent");
    parent->SetLocalPosition({10, 0, 0});
    Node* made = Prefabs::Instantiate("LifecyclePrefab", parent);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetComponent<NeedsChild>()->sawChild);
    // The parent stands at (10, 0, 0) and the prefab's root is not moved, so the child's (1, 2, 0)
    // becomes (11, 2, 0).
    EXPECT_EQ(made->Find("Child")->position(), Vec3(11, 2, 0));
    EXPECT_EQ(Prefabs::Instantiate("NoSuchPrefab", parent), nullptr);
}

TEST_F(LifecycleTest, TransformsComposeAndSetParentKeepsWorld) {
    Node* a = world_.CreateRoot("A");
    a->SetLocalPosition({1, 0, 0});
    a->SetLocalRotation(90);
    a->SetLocalScale(2);
    Node* b = a->AddChild("B");
    b->SetLocalPosition({1, 0, 0});
    // Scale, then rotation, then offset: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2)
    // and shifts by (1, 0) to (1, 2).
    Vec3 p = b->position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    Node* c = world_.CreateRoot("C");
    // Passing true keeps the world pose: C has no transform of its own, so b must now hold the
    // position and the 90 degrees it had inherited from a.
    b->SetParent(c, true);
    EXPECT_NEAR(b->position().x, 1, 1e-5);
    EXPECT_NEAR(b->position().y, 2, 1e-5);
    EXPECT_NEAR(b->rotation(), 90, 1e-5);
    EXPECT_EQ(b->path(), "C/B");
}

}  // namespace
}  // namespace qv
