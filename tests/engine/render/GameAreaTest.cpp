// The game area of a window of another shape: its size and place, the bars beside it, drawing
// and screenshots, and window points mapped into it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/render/RenderContext.h"
#include "engine/render/SdlRenderer.h"
#include "tests/support/RenderTestSupport.h"

namespace qv::test {
namespace {

struct AreaCase {
    int width, height;
    Rect area;
};

class GameAreaTest : public ::testing::TestWithParam<AreaCase> {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const AreaCase& c = GetParam();
        context_ = CreateRenderContext("area test", c.width, c.height, /*headless=*/true, /*vsync=*/false);
        ASSERT_NE(context_, nullptr);
        context_->SetAspectRange(9.0f / 21.0f, 3.0f / 4.0f);
    }
    SdlRenderer& renderer() { return static_cast<SdlRenderer&>(context_->renderer()); }
    std::unique_ptr<RenderContext> context_;
};

TEST_P(GameAreaTest, DrawsInTheCentredAreaWithDarkerBarsBeside) {
    const AreaCase& c = GetParam();
    const Rect area = context_->gameArea();
    EXPECT_EQ(area.x, c.area.x);
    EXPECT_EQ(area.y, c.area.y);
    EXPECT_EQ(area.width, c.area.width);
    EXPECT_EQ(area.height, c.area.height);
    EXPECT_EQ(renderer().outputSize(), area.size()) << "the game sees only its area";

    const Color background{0.2f, 0.6f, 1.0f, 1};
    renderer().Clear(background);
    // A white square at the game area's top left corner.
    const Color white = Color::White();
    const Vertex quad[] = {{{0, 0}, white, {}}, {{10, 0}, white, {}}, {{10, 10}, white, {}}, {{0, 10}, white, {}}};
    const int indices[] = {0, 1, 2, 0, 2, 3};
    renderer().DrawTriangles(nullptr, quad, indices);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer().ReadPixels(rgba, w, h));
    ASSERT_EQ(w, c.width) << "a screenshot shows the whole window";
    auto at = [&](float x, float y) {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(ColorNear(at(area.x + 5, area.y + 5), white));
    EXPECT_TRUE(ColorNear(at(area.x + area.width / 2, area.y + area.height / 2), background));
    const bool bars = area.width < c.width || area.height < c.height;
    if (bars) {
        EXPECT_TRUE(ColorNear(at(1, 1), Color(0.11f, 0.33f, 0.55f), 2.0f / 255)) << "the bars are a darker shade";
        EXPECT_TRUE(ColorNear(at(c.width - 2, c.height - 2), Color(0.11f, 0.33f, 0.55f), 2.0f / 255));
    }

    // Window points (the hidden window has as many points as pixels) land in game-area pixels.
    const Vec2 corner = context_->WindowToGame({area.x + 3, area.y + 4});
    EXPECT_EQ(corner, (Vec2{3, 4}));

    // Without limits the area is the whole window again, at once.
    context_->SetAspectRange(0, 0);
    EXPECT_EQ(renderer().outputSize(), (Vec2{static_cast<float>(c.width), static_cast<float>(c.height)}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, GameAreaTest,
                         ::testing::Values(AreaCase{300, 400, {0, 0, 300, 400}},     // 3:4: all of it
                                           AreaCase{400, 200, {125, 0, 150, 200}},   // landscape: pillarboxed
                                           AreaCase{300, 300, {37, 0, 225, 300}},    // square
                                           AreaCase{90, 420, {0, 105, 90, 210}}),    // 9:42: letterboxed
                         [](const auto& param) {
                             return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

}  // namespace
}  // namespace qv::test
