// Upright textured quads are copied texel for texel: a large rounded card keeps its transparent
// corners (the triangle filler once spilled opaque texels into one corner of such a quad).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"

namespace qv {
namespace {

TEST(AlignedQuadTest, LargeRoundedCardKeepsItsCornersAndFlipsStayExact) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto context = CreateRenderContext("aligned quad", 1080, 1920, true, false);
    ASSERT_TRUE(context);
    auto* renderer = dynamic_cast<SdlRenderer*>(&context->renderer());
    ASSERT_NE(renderer, nullptr);
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="800" viewBox="-1 -1 1000 800">)"
        R"(<rect width="998" height="798" rx="64" fill="#ffffff"/></svg>)";
    auto card = Sprites::FromBytes(std::string_view(svg), "card");
    ASSERT_TRUE(card && card->valid());
    Rect region;
    const Texture* texture = SpriteTexture(*card, 1000, 800, &region);
    ASSERT_NE(texture, nullptr);

    struct Case {
        const char* what;
        bool flipX, flipY;
    };
    for (const Case& c : {Case{"upright", false, false}, Case{"flipped both ways", true, true}}) {
        SCOPED_TRACE(c.what);
        renderer->Clear(Color::Black());
        const Vec2 corners[4] = {{40, 1040}, {1040, 1040}, {1040, 240}, {40, 240}};
        Rect uv{0, 0, 1, 1};
        if (c.flipX) uv = {1, uv.y, -1, uv.height};
        if (c.flipY) uv = {uv.x, 1, uv.width, -1};
        renderer->DrawQuad(texture, corners, uv, Color(1, 1, 1));
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
        auto red = [&](int x, int y) { return static_cast<int>(rgba[(static_cast<size_t>(y) * w + x) * 4]); };
        for (auto [x, y] : {std::pair{44, 244}, {1036, 244}, {44, 1036}, {1036, 1036}})
            EXPECT_LT(red(x, y), 40) << "corner at " << x << "," << y << " stays transparent";
        for (auto [x, y] : {std::pair{540, 640}, {100, 640}, {980, 640}, {540, 260}, {540, 1020}})
            EXPECT_GT(red(x, y), 215) << "card at " << x << "," << y;
    }
}

TEST(AlignedQuadTest, SmallTintedTranslucentCopiesBlendTheirColourOverTheScreen) {
    // Sparks: small copies of a soft texture in a fading colour. Their colour and translucency
    // are kept in a copy of their size; what reaches the screen must still be the tinted, faded
    // blend, whether the copy is scaled or not.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto context = CreateRenderContext("small copies", 200, 200, true, false);
    ASSERT_TRUE(context);
    auto* renderer = dynamic_cast<SdlRenderer*>(&context->renderer());
    ASSERT_NE(renderer, nullptr);
    std::vector<unsigned char> white(16 * 16 * 4, 255);
    auto texture = renderer->CreateTexture(white.data(), 16, 16, "white");
    ASSERT_TRUE(texture);
    const Color tint(1.0f, 0.5f, 0.0f, 0.5f);
    const Color background(0.0f, 0.0f, 1.0f);
    for (const int size : {16, 24, 9}) {  // unscaled, scaled up, scaled down
        SCOPED_TRACE(size);
        renderer->Clear(background);
        const float x0 = 50, y0 = 60, x1 = x0 + static_cast<float>(size), y1 = y0 + static_cast<float>(size);
        const Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
        for (int twice = 0; twice < 2; ++twice) {  // the second draw comes from the kept copy
            renderer->Clear(background);
            renderer->DrawQuad(texture.get(), corners, Rect{0, 0, 1, 1}, tint);
        }
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(renderer->ReadPixels(rgba, w, h));
        auto at = [&](int x, int y, int channel) {
            return static_cast<int>(rgba[(static_cast<size_t>(y) * w + x) * 4 + channel]);
        };
        const int inside[2] = {static_cast<int>(x0) + size / 2, static_cast<int>(y0) + size / 2};
        // Half of the orange over blue: about (128, 64, 128).
        EXPECT_NEAR(at(inside[0], inside[1], 0), 128, 3);
        EXPECT_NEAR(at(inside[0], inside[1], 1), 64, 3);
        EXPECT_NEAR(at(inside[0], inside[1], 2), 128, 3);
        // Nothing outside the copy.
        EXPECT_EQ(at(static_cast<int>(x1) + 1, inside[1], 0), 0);
        EXPECT_EQ(at(static_cast<int>(x0) - 2, inside[1], 2), 255);
    }
}

}  // namespace
}  // namespace qv
