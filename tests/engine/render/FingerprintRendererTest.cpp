// The idle-screen check: a frame hashes the same as the last only when nothing drawn changed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FingerprintRenderer.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace qv {
namespace {

TEST(FingerprintRendererTest, ChangesExactlyWhenTheFrameWouldLookDifferent) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto context = CreateRenderContext("fingerprint", 270, 480, true, false);
    ASSERT_TRUE(context);
    World world;
    world.CreateRoot("Camera")->AddComponent<Camera>();
    Node* square = world.CreateRoot("Square");
    auto* sprite = square->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprites::White();
    square->SetLocalScale(100);
    Node* canvas = world.CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform::Of(canvas);
    Node* label = canvas->AddChild("Label");
    RectTransform::Of(label)->sizeDelta = {600, 120};
    auto* text = label->AddComponent<Text>();
    text->SetText("12");

    FingerprintRenderer fingerprint(context->renderer());
    auto frame = [&] {
        world.Frame(1.0f / 60);
        UiSystem::Layout();
        fingerprint.Begin();
        WorldRenderer::Draw(fingerprint);
        UiSystem::Draw(fingerprint);
        return fingerprint.fingerprint();
    };
    const uint64_t first = frame();
    EXPECT_EQ(frame(), first) << "an unchanged frame hashes the same";
    square->SetLocalPosition({0.01f, 0, 0});
    const uint64_t moved = frame();
    EXPECT_NE(moved, first);
    sprite->color = Color(1, 0, 0);
    const uint64_t tinted = frame();
    EXPECT_NE(tinted, moved);
    text->SetText("13");  // same size, new pixels
    EXPECT_NE(frame(), tinted);
    world.Clear();
}

}  // namespace
}  // namespace qv
