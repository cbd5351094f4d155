// The idle-screen check: a frame hashes the same as the last only when nothing drawn changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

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

// Each change is compared with the hash just before it, not with the first, so every one must
// alter the hash by itself.
TEST(FingerprintRendererTest, ChangesExactlyWhenTheFrameWouldLookDifferent) {
    // The last 0 keeps a driver already chosen in the environment; otherwise SDL draws without a
    // display.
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
    // Layout comes after the world's update and before drawing, so a new text is laid out in the
    // frame that hashes it. Begin starts a fresh hash and both passes feed it, the world first and
    // then the UI.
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
    // Corners and tint alone could not tell 12 from 13, so the hash must also follow the text's
    // pixels.
    EXPECT_NE(frame(), tinted);
    world.Clear();
}

// A 64x64 texture with ink only in its middle 16x16 texels.
std::shared_ptr<Texture> MiddleInkTexture(Renderer& renderer) {
    // All zero is transparent; setting only the alpha byte, the fourth of each texel, makes the
    // ink. Texels 24 to 39 leave 24 empty on every side, so a flip keeps the ink in place.
    std::vector<unsigned char> rgba(64 * 64 * 4, 0);
    for (int y = 24; y < 40; ++y)
        for (int x = 24; x < 40; ++x) rgba[(static_cast<size_t>(y) * 64 + x) * 4 + 3] = 255;
    return renderer.CreateTexture(rgba.data(), 64, 64, "middle ink");
}

TEST(FingerprintRendererTest, AnUprightQuadDamagesOnlyAroundItsInk) {
    // A frame with the quad, then one without it: the regions are where it could have changed
    // pixels. Scaled twice up, in both directions (flipped), its ink covers 32x32 screen pixels.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto context = CreateRenderContext("fingerprint", 320, 320, true, false);
    ASSERT_TRUE(context);
    std::shared_ptr<Texture> texture = MiddleInkTexture(context->renderer());
    ASSERT_TRUE(texture && !texture->inkBands().empty());
    FingerprintRenderer fingerprint(context->renderer());
    FrameDamage damage;
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped ? "flipped" : "upright");
        const float u0 = flipped ? 1.0f : 0.0f, u1 = 1.0f - u0;
        // 64 texels over 128 pixels is twice the size, so the ink runs from 100 + 24 * 2 = 148 to
        // 100 + 40 * 2 = 180 on both axes.
        const Vertex quad[4] = {{{100, 228}, Color::White(), {u0, 1}},
                                {{228, 228}, Color::White(), {u1, 1}},
                                {{228, 100}, Color::White(), {u1, 0}},
                                {{100, 100}, Color::White(), {u0, 0}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        fingerprint.Begin(&damage);
        fingerprint.DrawTriangles(texture.get(), quad, indices);
        // Makes the frame with the quad the one Compare measures against; the next frame draws
        // nothing, so the quad's going is the only difference.
        damage.Commit();
        fingerprint.Begin(&damage);
        std::vector<PixelRect> regions;
        ASSERT_TRUE(damage.Compare(1.0f, regions));
        damage.Commit();
        ASSERT_FALSE(regions.empty());
        // The damage may come in several pieces, so the checks use the box around them all.
        PixelRect box = regions[0];
        for (const PixelRect& r : regions)
            box = {std::min(box.x0, r.x0), std::min(box.y0, r.y0), std::max(box.x1, r.x1), std::max(box.y1, r.y1)};
        // The ink's 148..180, a texel of filter reach and a pixel of rounding on each side, in
        // whole tiles; never the quad's transparent rim.
        EXPECT_LE(box.x0, 145);
        // A texel is two pixels here, so 180 + 2 + 1 = 183, and 148 - 2 - 1 = 145 on the other
        // side.
        EXPECT_GE(box.x1, 183);
        EXPECT_LE(box.y0, 145);
        EXPECT_GE(box.y1, 183);
        // Room for rounding out to whole tiles, yet well inside the quad's own 100 to 228.
        EXPECT_GE(box.x0, 136);
        EXPECT_LE(box.x1, 192);
        EXPECT_GE(box.y0, 136);
        EXPECT_LE(box.y1, 192);
    }
}

TEST(FingerprintRendererTest, ParticlesHashAsTrianglesAndAreNotedQuadByQuad) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto context = CreateRenderContext("fingerprint", 200, 200, true, false);
    ASSERT_TRUE(context);
    std::shared_ptr<Texture> texture = MiddleInkTexture(context->renderer());
    // Two quads in one list: one at x 10 to 20, one at x 300 to 310, past the 200 pixel width.
    const std::vector<Vertex> quads{{{10, 20}, Color::White(), {0, 1}},  {{20, 20}, Color::White(), {1, 1}},
                                    {{20, 10}, Color::White(), {1, 0}},  {{10, 10}, Color::White(), {0, 0}},
                                    {{300, 40}, Color::White(), {0, 1}}, {{310, 40}, Color::White(), {1, 1}},
                                    {{310, 30}, Color::White(), {1, 0}}, {{300, 30}, Color::White(), {0, 0}}};
    const std::vector<int> indices{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    FingerprintRenderer fingerprint(context->renderer());
    FrameDamage damage;
    fingerprint.Begin(&damage, true);
    fingerprint.DrawTriangles(texture.get(), quads, indices);
    const uint64_t asTriangles = fingerprint.fingerprint();
    fingerprint.Begin(&damage, true);
    fingerprint.DrawOverlayQuads(texture.get(), quads, indices);
    EXPECT_EQ(fingerprint.fingerprint(), asTriangles);
    ASSERT_EQ(fingerprint.overlayQuads().size(), 2u);
    // The whole quad from 10 to 20 with a pixel on each side, not narrowed to its ink as in the
    // damage test.
    EXPECT_EQ(fingerprint.overlayQuads()[0].bounds, (PixelRect{9, 9, 21, 21}));
    EXPECT_EQ(fingerprint.overlayQuads()[0].texture, texture.get());
    EXPECT_TRUE(fingerprint.overlayQuads()[1].bounds.empty()) << "off the screen, noted but never drawn";
    // The pass before left two quads noted, so this also shows that they do not stay.
    fingerprint.Begin(&damage, false);
    fingerprint.DrawOverlayQuads(texture.get(), quads, indices);
    EXPECT_TRUE(fingerprint.overlayQuads().empty()) << "noted only when asked for";
}

}  // namespace
}  // namespace qv
