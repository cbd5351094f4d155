// A window whose picture does not change: the idle check's hashing pass finds the frame equal to
// the one on screen, so nothing is drawn, no texture is made and nothing is allocated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/app/Application.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawingCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldDrawable.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/OffscreenApp.h"
#include "tests/support/TestTempDir.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The test program's operator new, counting for AllocationCount.h.
namespace qv::test {
thread_local bool g_countAllocations = false;
thread_local long g_allocations = 0;
}  // namespace qv::test
using qv::test::g_allocations;

void* operator new(std::size_t size) {
    if (qv::test::g_countAllocations) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (qv::test::g_countAllocations) ++g_allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// Every delete that can meet these allocations frees with the same allocator.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace qv {
namespace {

// Two sprites drawn as one cached group, as a level picture's layers are.
class CachedPair : public WorldDrawable {
    QV_COMPONENT(CachedPair)
public:
    SpriteRenderer* first = nullptr;
    SpriteRenderer* second = nullptr;
    void Draw(Renderer& renderer, const Camera& camera) override {
        cache_.Begin(renderer);
        first->Draw(cache_, camera);
        second->Draw(cache_, camera);
        cache_.End();
    }

private:
    DrawingCache cache_;
};

SpriteRenderer* AddSprite(Node* parent, const char* name, Vec3 position, Color color) {
    Node* n = parent->AddChild(name);
    auto* r = n->AddComponent<SpriteRenderer>();
    r->sprite = Sprites::White();
    r->color = color;
    n->SetLocalPosition(position);
    n->SetLocalRotation(12);  // turned: drawn as triangles, not as a copy
    n->SetLocalScale(1.0f / r->sprite->worldSize().x);
    return r;
}

using test::Counts;
using test::CountFrame;

TEST(IdleFrameTest, UnchangedWindowIsNotDrawnAndAllocatesNothing) {
    test::TempDir temp;
    AppOptions options = test::OffscreenSoftwareOptions(360, 640, temp.path());
    Application app(options);
    ASSERT_TRUE(app.Init());

    World& world = app.world();
    Node* root = world.CreateRoot("Scene");
    root->AddChild("Camera")->AddComponent<Camera>()->orthographicSize = 5;
    SpriteRenderer* loose = AddSprite(root, "Loose", {-1, 2, 0}, Color(1, 0, 0));
    auto* pair = root->AddChild("Pair")->AddComponent<CachedPair>();
    pair->first = AddSprite(root, "First", {0, 0, 0}, Color(0, 1, 0));
    pair->second = AddSprite(root, "Second", {0.4f, 0.3f, 0}, Color(0, 1, 0));
    pair->first->SetEnabled(false);  // drawn by the group only
    pair->second->SetEnabled(false);
    Node* canvas = world.CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Of(canvas);
    Node* label = canvas->AddChild("Label");
    RectTransform::Of(label)->sizeDelta = {300, 80};
    auto* text = label->AddComponent<Text>();
    text->SetText("Quorvel, колесо, स्तर");
    text->fontSize = 40;
    Node* panel = canvas->AddChild("Panel");
    RectTransform::Of(panel)->sizeDelta = {200, 60};
    panel->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);

    for (int i = 0; i < 3; ++i) app.RunFrame();  // first picture, caches made
    for (int i = 0; i < 2; ++i) {
        const Counts idle = CountFrame(app);
        EXPECT_TRUE(app.lastFrameIdle()) << "frame " << i;
        EXPECT_EQ(idle.allocations, 0) << "frame " << i;
        EXPECT_EQ(idle.textures, 0u) << "frame " << i;
    }

    // A changed picture is drawn; the text's new raster is its one new texture.
    text->SetText("Quorvel!");
    const Counts changedText = CountFrame(app);
    EXPECT_FALSE(app.lastFrameIdle());
    EXPECT_EQ(changedText.textures, 1u);
    // A move of a plain sprite is drawn too, and makes no texture.
    loose->node()->SetLocalPosition({-1.2f, 2, 0});
    const Counts moved = CountFrame(app);
    EXPECT_FALSE(app.lastFrameIdle());
    EXPECT_EQ(moved.textures, 0u);
    // Once still again, the window idles.
    CountFrame(app);
    EXPECT_TRUE(app.lastFrameIdle());
}

}  // namespace
}  // namespace qv
