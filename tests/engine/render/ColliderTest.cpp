// World colliders: hit tests with scale, topmost picking, and delivery of presses the UI did not take.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CircleCollider.h"
#include "engine/render/PointerDownHandler.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldPointer.h"

namespace qv {
namespace {

// The log shows which node a press reached. It belongs to the test; the recorder only keeps the
// pointer.
class PressRecorder : public Component, public PointerDownHandler {
public:
    explicit PressRecorder(std::vector<std::string>* log) : log_(log) {}
    void OnPointerDown(const Touch&) override { log_->push_back(node()->name()); }

private:
    std::vector<std::string>* log_;
};

class ColliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Input and the UI predicate are static, so what one test leaves would carry over into the
        // next.
        Input::Reset();
        auto* cam = world_.CreateRoot("Camera")->AddComponent<Camera>();
        cam->orthographicSize = 5;
        cam->SetPixelSize({1000, 1000});  // 100 pixels a unit, world (0, 0) at (500, 500)
    }
    void TearDown() override {
        // A predicate may hold a test's local variable by reference, so it must not stay installed
        // after the test.
        WorldPointer::SetOverUiPredicate(nullptr);
        Input::Reset();
    }

    // A negative order adds no SpriteRenderer, which gives a collider without a sorting order of
    // its own.
    CircleCollider* AddTarget(const char* name, Vec2 at, float radius, int order = -1) {
        Node* n = world_.CreateRoot(name);
        n->SetLocalPosition(at);
        auto* c = n->AddComponent<CircleCollider>();
        c->radius = radius;
        if (order >= 0) n->AddComponent<SpriteRenderer>()->sortingOrder = order;
        n->AddComponent<PressRecorder>(&presses_);
        return c;
    }
    void Press(Vec2 screen) {
        // BeginFrame comes first so that the press counts as new in the frame ProcessInput reads.
        // The pointer stays down until the test releases it.
        Input::BeginFrame();
        Input::PressPointer(0, screen);
        WorldPointer::ProcessInput();
    }

    World world_;
    std::vector<std::string> presses_;
};

TEST_F(ColliderTest, RadiusFollowsOffsetAndLossyScale) {
    Node* parent = world_.CreateRoot("Parent");
    parent->SetLocalScale({2, 0.5f, 1});
    parent->SetLocalPosition({1, 0});
    auto* c = parent->AddChild("Child")->AddComponent<CircleCollider>();
    c->radius = 0.5f;
    c->offset = {1, 0};
    // The larger scale wins: 0.5 times 2 is 1, not 0.5 times 0.5. The offset is scaled as well, so
    // the centre is 1 + 1 * 2 = 3 and the circle spans 2 to 4 on x.
    EXPECT_FLOAT_EQ(c->worldRadius(), 1.0f);
    EXPECT_FLOAT_EQ(c->worldCenter().x, 3.0f);
    EXPECT_TRUE(c->OverlapPoint({3.9f, 0}));
    EXPECT_FALSE(c->OverlapPoint({4.1f, 0}));
    EXPECT_FALSE(c->OverlapPoint({1.9f, 0}));
    // Projected to the screen: 1 unit of radius is 100 pixels around (800, 500).
    Rect r = c->ScreenRect();
    EXPECT_FLOAT_EQ(r.center().x, 800);
    EXPECT_FLOAT_EQ(r.center().y, 500);
    EXPECT_FLOAT_EQ(r.width, 200);
}

TEST_F(ColliderTest, PicksHighestSortingOrderThenLastInTreeOrder) {
    auto* high = AddTarget("High", {0, 0}, 1, 5);
    auto* low = AddTarget("Low", {0.5f, 0}, 1, 0);
    auto* plainA = AddTarget("PlainA", {3, 0}, 1);
    auto* plainB = AddTarget("PlainB", {3.5f, 0}, 1);
    // Pixel 525 is world x = 0.25, inside High (-1 to 1) and Low (-0.5 to 1.5).
    EXPECT_EQ(WorldPointer::Pick({525, 500}), high);   // both overlap; order 5 wins over later Low
    EXPECT_EQ(WorldPointer::Pick({640, 500}), low);    // only Low reaches x = 1.4
    // World x = 3.25 lies in both PlainA (2 to 4) and PlainB (2.5 to 4.5).
    EXPECT_EQ(WorldPointer::Pick({825, 500}), plainB); // no sprites: later in tree order
    EXPECT_EQ(WorldPointer::Pick({220, 500}), nullptr);  // nothing at x = -2.8
    plainB->SetEnabled(false);
    EXPECT_EQ(WorldPointer::Pick({825, 500}), plainA);
    high->node()->SetActive(false);
    EXPECT_EQ(WorldPointer::Pick({525, 500}), low);
}

TEST_F(ColliderTest, PressesReachHandlersUnlessOverUiOrNotBeginning) {
    AddTarget("Target", {0, 0}, 1);
    Press({500, 500});
    EXPECT_EQ(presses_, std::vector<std::string>{"Target"});

    // Held down the next frame: no second press.
    Input::BeginFrame();
    WorldPointer::ProcessInput();
    EXPECT_EQ(presses_.size(), 1u);
    Input::ReleasePointer(0, {500, 500});

    bool overUi = true;
    WorldPointer::SetOverUiPredicate([&](Vec2) { return overUi; });
    Press({500, 500});
    EXPECT_EQ(presses_.size(), 1u);
    Input::ReleasePointer(0, {500, 500});
    overUi = false;
    // World (4, -4) is far outside the radius of 1, so with the UI out of the way it is the hit
    // test that refuses it.
    Press({900, 900});  // misses
    EXPECT_EQ(presses_.size(), 1u);
}

}  // namespace
}  // namespace qv
