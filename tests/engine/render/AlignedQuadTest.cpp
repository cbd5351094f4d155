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

}  // namespace
}  // namespace qv
