// The world's draw order is kept between frames: every change to the tree (a drawable added or
// destroyed, a node moved or deactivated, a component disabled) and to a sorting order shows in the
// next order, and a frame with no change does not walk the tree again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldRenderer.h"
#include "tests/support/UiTestSupport.h"

namespace qv {
namespace {

// Notes its name and where the camera puts its node when drawn.
class Tag : public WorldDrawable {
    QV_COMPONENT(Tag)
public:
    std::string name;
    std::vector<Vec2>* seen = nullptr;
    void Draw(Renderer&, const Camera& camera) override {
        if (seen) seen->push_back(camera.WorldToScreen(node()->position()));
    }
};

std::string Order(const World& world) {
    std::string names;
    for (WorldDrawable* d : WorldRenderer::CollectDrawOrder(world)) names += static_cast<Tag*>(d)->name;
    return names;
}

Tag* AddTag(Node* node, const std::string& name) {
    Tag* t = node->AddComponent<Tag>();
    t->name = name;
    return t;
}

TEST(WorldDrawOrderTest, EveryChangeToTheTreeOrToASortingOrderShowsInTheNextOrder) {
    World world;
    Node* a = world.CreateRoot("A");
    Node* b = world.CreateRoot("B");
    Node* c = a->AddChild("C");
    AddTag(a, "a");
    AddTag(b, "b");
    Tag* cTag = AddTag(c, "c");
    ASSERT_EQ(Order(world), "acb");
    const uint64_t walks = WorldRenderer::walks();
    EXPECT_EQ(Order(world), "acb");
    EXPECT_EQ(WorldRenderer::walks(), walks) << "nothing changed: the tree is not walked again";

    Node* d = nullptr;
    struct Step {
        std::string change;
        std::function<void()> make;
        std::string order;
    };
    const std::vector<Step> steps{
        {"a drawable added on a new node", [&] { d = b->AddChild("D"), AddTag(d, "d"); }, "acbd"},
        {"a node deactivated", [&] { b->SetActive(false); }, "ac"},
        {"and activated again", [&] { b->SetActive(true); }, "acbd"},
        {"a drawable disabled", [&] { cTag->SetEnabled(false); }, "abd"},
        {"enabled, with a higher sorting order", [&] { cTag->SetEnabled(true), cTag->sortingOrder = 5; }, "abdc"},
        {"a node moved under another", [&] { d->SetParent(a); }, "adbc"},
        {"the roots reordered", [&] { b->SetSiblingIndex(0); }, "badc"},
        {"a second drawable on a node", [&] { AddTag(b, "e"); }, "beadc"},
        {"a node destroyed", [&] { world.Destroy(a), world.Frame(1.0f / 60); }, "be"},
    };
    for (const Step& s : steps) {
        s.make();
        EXPECT_EQ(Order(world), s.order) << s.change;
    }
}

TEST(WorldDrawOrderTest, TheCameraIsReadAgainForEachDrawing) {
    World world;
    Camera* camera = world.CreateRoot("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 1;
    camera->SetPixelSize({200, 200});  // 100 pixels a unit, the camera's position at (100, 100)
    std::vector<Vec2> seen;
    AddTag(world.CreateRoot("Thing"), "t")->seen = &seen;
    test::RecordingRenderer renderer;
    WorldRenderer::Draw(renderer);
    camera->node()->SetLocalPosition({0.5f, 0, 0});
    WorldRenderer::Draw(renderer);
    // Outside a drawing, the camera's own position and size count at once.
    camera->SetPixelSize({400, 400});
    seen.push_back(camera->WorldToScreen({0, 0, 0}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0].x, 100);
    EXPECT_FLOAT_EQ(seen[1].x, 50) << "the camera moved between the drawings";
    EXPECT_FLOAT_EQ(seen[2].x, 100);
}

}  // namespace
}  // namespace qv
