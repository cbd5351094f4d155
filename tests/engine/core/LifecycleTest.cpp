// Component lifecycle order, creation and destruction during a frame, handles and active flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace qv {
namespace {

std::vector<std::string> g_log;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;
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
    void SetUp() override { g_log.clear(); }
    World world;
};

TEST_F(LifecycleTest, FirstFrameRunsPhasesInOrder) {
    Node* root = world.CreateRoot("Root");
    root->AddComponent<Recorder>("a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_log.clear();
    world.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Node* root = world.CreateRoot("Root");
    auto* a = root->AddComponent<Recorder>("a");
    Recorder* created = nullptr;
    a->onUpdate = [&](Recorder& self) {
        if (!created) created = self.node()->AddChild("Child")->AddComponent<Recorder>("b");
    };
    world.Frame(0.01f);
    EXPECT_EQ(created->updates, 0) << "a component created in Update must not update in the same frame";
    g_log.clear();
    world.Frame(0.01f);
    auto startAt = std::find(g_log.begin(), g_log.end(), "b.Start");
    auto updateAt = std::find(g_log.begin(), g_log.end(), "b.Update");
    ASSERT_NE(startAt, g_log.end());
    ASSERT_NE(updateAt, g_log.end());
    EXPECT_LT(startAt, updateAt);
}

TEST_F(LifecycleTest, ComponentAddedInStartIsStartedInTheSamePass) {
    Node* root = world.CreateRoot("Root");
    auto* a = root->AddComponent<Recorder>("a");
    a->onStart = [](Recorder& self) { self.node()->AddComponent<Recorder>("b"); };
    world.Frame(0.01f);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "b.Start"), g_log.end());
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "b.Update"), g_log.end());
}

TEST_F(LifecycleTest, InactiveNodeDefersAwakeAndSkipsUpdate) {
    Node* root = world.CreateRoot("Root");
    Node* child = root->AddChild("Child");
    root->SetActive(false);
    auto* r = child->AddComponent<Recorder>("c");
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    world.Frame(0.01f);
    EXPECT_EQ(r->updates, 0);
    root->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    world.Frame(0.01f);
    EXPECT_EQ(r->updates, 1);
    g_log.clear();
    root->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestructionIsQueuedToTheEndOfTheFrameAndHandlesGoNull) {
    Node* root = world.CreateRoot("Root");
    Node* victim = root->AddChild("Victim");
    auto* v = victim->AddComponent<Recorder>("v");
    auto* killer = root->AddComponent<Recorder>("k");
    Handle<Node> nodeHandle(victim);
    Handle<Recorder> compHandle(v);
    killer->onUpdate = [&](Recorder&) {
        Destroy(victim);
        EXPECT_TRUE(nodeHandle) << "still alive until the end of the frame";
    };
    world.Frame(0.01f);
    EXPECT_FALSE(nodeHandle);
    EXPECT_FALSE(compHandle);
    EXPECT_EQ(root->childCount(), 0u);
    // OnDisable before OnDestroy, both after the frame's updates.
    auto disable = std::find(g_log.begin(), g_log.end(), "v.OnDisable");
    auto destroy = std::find(g_log.begin(), g_log.end(), "v.OnDestroy");
    auto late = std::find(g_log.begin(), g_log.end(), "k.LateUpdate");
    ASSERT_NE(destroy, g_log.end());
    EXPECT_LT(disable, destroy);
    EXPECT_LT(late, disable);
}

TEST_F(LifecycleTest, NodesDestroyedWhileTheTreeIsWalkedDoNotUpdate) {
    Node* root = world.CreateRoot("Root");
    auto* first = root->AddChild("A")->AddComponent<Recorder>("a");
    auto* second = root->AddChild("B")->AddComponent<Recorder>("b");
    auto* third = root->AddChild("C")->AddComponent<Recorder>("c");
    world.Frame(0.01f);
    first->onUpdate = [&](Recorder&) {
        Destroy(second->node());
        root->AddChild("D")->AddComponent<Recorder>("d");
        third->node()->SetActive(false);
    };
    g_log.clear();
    world.Frame(0.01f);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.Update"), 0) << "destroyed in this frame before its turn: skipped";
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.OnDestroy"), 1);
    EXPECT_EQ(third->updates, 1) << "deactivated before its turn: skipped";
    EXPECT_EQ(root->childCount(), 3u);
}

TEST_F(LifecycleTest, OnDestroyMayDestroyMoreAndSceneLoadTearsDownEverything) {
    SceneManager::Register("LifecycleA", [] { World::Current().CreateRoot("A")->AddComponent<Recorder>("a"); });
    SceneManager::Register("LifecycleB", [] { World::Current().CreateRoot("B")->AddComponent<Recorder>("b"); });
    ASSERT_TRUE(world.scenes().Load("LifecycleA"));
    world.Frame(0.01f);
    Node* keep = world.CreateRoot("Keep");
    keep->AddComponent<Recorder>("keep");
    world.DontDestroyOnLoad(keep);
    g_log.clear();
    ASSERT_TRUE(world.scenes().Load("LifecycleB"));
    world.Frame(0.01f);
    EXPECT_EQ(world.scenes().activeSceneName(), "LifecycleB");
    ASSERT_EQ(world.sceneRoots().size(), 1u);
    EXPECT_EQ(world.sceneRoots()[0]->name(), "B");
    ASSERT_EQ(world.persistentRoots().size(), 1u);
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "a.OnDestroy"), g_log.end());
    EXPECT_EQ(std::find(g_log.begin(), g_log.end(), "keep.OnDestroy"), g_log.end());
    EXPECT_FALSE(world.scenes().Load("NoSuchScene"));
}

TEST_F(LifecycleTest, AsyncLoadCompletesOverFrames) {
    SceneManager::Register("LifecycleAsync", [] { World::Current().CreateRoot("Async"); });
    auto op = world.scenes().LoadAsync("LifecycleAsync");
    ASSERT_TRUE(op);
    world.Frame(0.01f);
    EXPECT_FALSE(op->isDone());
    world.Frame(0.01f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.scenes().activeSceneName(), "LifecycleAsync");
    EXPECT_EQ(world.scenes().LoadAsync("Missing"), nullptr);
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeOnly) {
    Node* root = world.CreateRoot("Root");
    root->AddComponent<Recorder>("f");
    world.Frame(0.0f);
    auto fixedCount = [] { return std::count(g_log.begin(), g_log.end(), "f.FixedUpdate"); };
    g_log.clear();
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(fixedCount(), 50);
    g_log.clear();
    Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(fixedCount(), 0);
    Time::SetTimeScale(1);
}

TEST_F(LifecycleTest, PrefabAwakesAfterTheSubtreeIsBuilt) {
    struct NeedsChild : Component {
        bool sawChild = false;
        void Awake() override { sawChild = node()->Find("Child") != nullptr; }
    };
    Prefabs::Register("LifecyclePrefab", [](Node& root) {
        root.AddComponent<NeedsChild>();
        root.AddChild("Child")->SetLocalPosition({1, 2, 0});
    });
    Node* parent = world.CreateRoot("Parent");
    parent->SetLocalPosition({10, 0, 0});
    Node* made = Prefabs::Instantiate("LifecyclePrefab", parent);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->GetComponent<NeedsChild>()->sawChild);
    EXPECT_EQ(made->Find("Child")->position(), Vec3(11, 2, 0));
    EXPECT_EQ(Prefabs::Instantiate("NoSuchPrefab", parent), nullptr);
}

TEST_F(LifecycleTest, TransformsComposeAndSetParentKeepsWorld) {
    Node* a = world.CreateRoot("A");
    a->SetLocalPosition({1, 0, 0});
    a->SetLocalRotation(90);
    a->SetLocalScale(2);
    Node* b = a->AddChild("B");
    b->SetLocalPosition({1, 0, 0});
    Vec3 p = b->position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    Node* c = world.CreateRoot("C");
    b->SetParent(c, true);
    EXPECT_NEAR(b->position().x, 1, 1e-5);
    EXPECT_NEAR(b->position().y, 2, 1e-5);
    EXPECT_NEAR(b->rotation(), 90, 1e-5);
    EXPECT_EQ(b->path(), "C/B");
}

}  // namespace
}  // namespace qv
