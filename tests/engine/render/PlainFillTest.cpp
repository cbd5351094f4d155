// The software renderer's fast paths for plain (untextured) triangles against SDL's own triangle
// drawing: rectangle fills for upright quads and row spans for opaque shapes give the same picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/RenderTestSupport.h"

namespace qv {
namespace {

class PlainFillTest : public test::RenderFixture {
protected:
    std::vector<unsigned char> Frame() {
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer().ReadPixels(rgba, w, h));
        return rgba;
    }
    // The same triangles through SDL_RenderGeometry directly.
    void DrawWithSdl(const std::vector<Vertex>& v, const std::vector<int>& indices) {
        std::vector<SDL_Vertex> native;
        for (const Vertex& x : v)
            native.push_back({{x.position.x, x.position.y},
                              {ColorByte(x.color.r), ColorByte(x.color.g), ColorByte(x.color.b), ColorByte(x.color.a)},
                              {0, 0}});
        SDL_RenderGeometry(static_cast<SDL_Renderer*>(renderer().native()), nullptr, native.data(),
                           static_cast<int>(native.size()), indices.data(), static_cast<int>(indices.size()));
    }
    // Pixels whose channels differ by more than `tolerance` steps.
    static int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int tolerance) {
        int count = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                if (std::abs(a[i + k] - b[i + k]) > tolerance) {
                    ++count;
                    break;
                }
        return count;
    }
    const Color background_{0.1f, 0.2f, 0.3f};
};

TEST_F(PlainFillTest, UprightQuadsCoverWhatSdlCovers) {
    const std::vector<int> quad = {0, 1, 2, 0, 2, 3};
    for (const Color color : {Color(0.9f, 0.5f, 0.1f, 1), Color(1, 1, 1, 0.4f)}) {
        for (const Rect r : {Rect{10.7f, 20.3f, 50.6f, 33.9f}, Rect{-5.5f, 150.2f, 300, 80}, Rect{40, 40, 0.4f, 30}}) {
            const std::vector<Vertex> v = {{{r.x, r.y + r.height}, color, {}},
                                           {{r.x + r.width, r.y + r.height}, color, {}},
                                           {{r.x + r.width, r.y}, color, {}},
                                           {{r.x, r.y}, color, {}}};
            renderer().Clear(background_);
            renderer().DrawTriangles(nullptr, v, quad);
            const auto fast = Frame();
            renderer().Clear(background_);
            DrawWithSdl(v, quad);
            // Blending rounds by a step at most; coverage is the same pixel for pixel.
            EXPECT_EQ(Differing(fast, Frame(), 1), 0) << r.x << "," << r.y << " alpha " << color.a;
        }
    }
}

TEST_F(PlainFillTest, OpaqueShapesMatchSdlUpToTheirEdges) {
    // A fan of slivers (as a hill's outline gives) in two colours, the second over the first.
    std::vector<Vertex> v;
    std::vector<int> indices;
    const Color colors[2] = {Color(0.3f, 0.6f, 0.4f), Color(0.8f, 0.7f, 0.5f)};
    for (int shape = 0; shape < 2; ++shape) {
        const int base = static_cast<int>(v.size());
        v.push_back({{100.3f, 190.0f - shape * 30}, colors[shape], {}});
        for (int i = 0; i <= 12; ++i)
            v.push_back({{5.2f + i * 16.1f, 120.6f + (i % 3) * 9.3f - shape * 40}, colors[shape], {}});
        for (int i = 0; i < 12; ++i) indices.insert(indices.end(), {base, base + 1 + i, base + 2 + i});
    }
    renderer().Clear(background_);
    renderer().DrawTriangles(nullptr, v, indices);
    const auto fast = Frame();
    renderer().Clear(background_);
    DrawWithSdl(v, indices);
    const auto reference = Frame();
    int covered = 0;
    for (size_t i = 0; i < reference.size(); i += 4)
        if (reference[i] != ColorByte(background_.r)) ++covered;
    ASSERT_GT(covered, 5000);
    // The two fillers may round a pixel differently along an edge (where either picture changes
    // colour next to it), nowhere else.
    auto sameIn = [](const std::vector<unsigned char>& f, size_t a, size_t b) {
        return f[a] == f[b] && f[a + 1] == f[b + 1] && f[a + 2] == f[b + 2];
    };
    auto same = [&](size_t a, size_t b) { return sameIn(reference, a, b) && sameIn(fast, a, b); };
    int inside = 0, edge = 0;
    for (int y = 1; y + 1 < kHeight; ++y)
        for (int x = 1; x + 1 < kWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
            if (fast[i] == reference[i] && fast[i + 1] == reference[i + 1] && fast[i + 2] == reference[i + 2]) continue;
            const bool atEdge = !same(i, i - 4) || !same(i, i + 4) || !same(i, i - kWidth * 4) || !same(i, i + kWidth * 4);
            ++(atEdge ? edge : inside);
        }
    EXPECT_EQ(inside, 0);
    EXPECT_LT(edge, covered / 20);
}

}  // namespace
}  // namespace qv
