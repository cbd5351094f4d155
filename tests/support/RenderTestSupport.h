// A headless window with the software renderer and a world, for render tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SdlRenderer.h"

namespace qv::test {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        context_ = CreateRenderContext("render test", kWidth, kHeight, /*headless=*/true, /*vsync=*/false);
        ASSERT_NE(context_, nullptr);
    }
    void TearDown() override { world_.Clear(); }

    SdlRenderer& renderer() { return static_cast<SdlRenderer&>(context_->renderer()); }

    // The RGBA bytes of one pixel of the frame drawn so far.
    Color PixelAt(int x, int y) {
        if (pixels_.empty() || !fresh_) {
            int w = 0, h = 0;
            EXPECT_TRUE(renderer().ReadPixels(pixels_, w, h));
            fresh_ = true;
        }
        const unsigned char* p = &pixels_[(static_cast<size_t>(y) * kWidth + x) * 4];
        return Color::FromBytes(p[0], p[1], p[2], p[3]);
    }
    void Invalidate() { fresh_ = false; }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 200;
    std::unique_ptr<RenderContext> context_;
    World world_;

private:
    std::vector<unsigned char> pixels_;
    bool fresh_ = false;
};

// Channel-wise comparison with a tolerance of a few byte steps (filtering at edges, rounding).
inline ::testing::AssertionResult ColorNear(Color actual, Color expected, float tolerance = 3.0f / 255) {
    auto off = [&](float a, float b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255 << "), expected ("
               << expected.r * 255 << ", " << expected.g * 255 << ", " << expected.b * 255 << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace qv::test
