// Scan conversion of triangles: coverage by pixel centres, and shared edges covered once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TriangleSpans.h"

namespace qv {
namespace {

constexpr int kSize = 32;

// How many times each pixel is covered by the spans.
std::vector<int> Coverage(const std::vector<PixelSpan>& spans) {
    std::vector<int> cover(kSize * kSize, 0);
    for (const PixelSpan& s : spans)
        for (int x = s.x0; x < s.x1; ++x) ++cover[static_cast<size_t>(s.y * kSize + x)];
    return cover;
}

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

TEST(TriangleSpansTest, CoversThePixelsWhoseCentresAreInside) {
    struct Case {
        Vec2 a, b, c;
    };
    for (const Case& t : {Case{{2.3f, 1.7f}, {29.1f, 8.4f}, {11.6f, 30.2f}},   // clockwise on screen
                          Case{{11.6f, 30.2f}, {29.1f, 8.4f}, {2.3f, 1.7f}},   // the other winding
                          Case{{-5, -5}, {40, 3}, {3, 40}},                    // beyond the edges
                          Case{{4, 4}, {20, 4}, {12, 20}}}) {                  // a flat top
        std::vector<PixelSpan> spans;
        AddTriangleSpans(t.a, t.b, t.c, kSize, kSize, spans);
        const std::vector<int> cover = Coverage(spans);
        const float area = Cross(t.a, t.b, t.c);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Vec2 p{x + 0.5f, y + 0.5f};
                const float d1 = Cross(t.a, t.b, p) * area, d2 = Cross(t.b, t.c, p) * area,
                            d3 = Cross(t.c, t.a, p) * area;
                // Centres within rounding of an edge may fall either way.
                const float margin = 1e-3f * area * area;
                const int covered = cover[static_cast<size_t>(y * kSize + x)];
                if (d1 > margin && d2 > margin && d3 > margin) {
                    EXPECT_EQ(covered, 1) << x << "," << y;
                }
                if (d1 < -margin || d2 < -margin || d3 < -margin) {
                    EXPECT_EQ(covered, 0) << x << "," << y;
                }
            }
    }
}

TEST(TriangleSpansTest, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    // A fan of a polygon, as ear clipping leaves it: every pixel of the square once, none outside.
    const Vec2 square[4] = {{3.5f, 2.25f}, {27.75f, 2.25f}, {27.75f, 25.5f}, {3.5f, 25.5f}};
    std::vector<PixelSpan> spans;
    AddTriangleSpans(square[0], square[1], square[2], kSize, kSize, spans);
    AddTriangleSpans(square[0], square[2], square[3], kSize, kSize, spans);
    const std::vector<int> cover = Coverage(spans);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool inside = x + 0.5f >= 3.5f && x + 0.5f < 27.75f && y + 0.5f >= 2.25f && y + 0.5f < 25.5f;
            EXPECT_EQ(cover[static_cast<size_t>(y * kSize + x)], inside ? 1 : 0) << x << "," << y;
        }
    MergeSpans(spans);
    EXPECT_EQ(spans.size(), 23u);  // one span a row after merging
    for (const PixelSpan& s : spans) EXPECT_EQ(s, (PixelSpan{s.y, 3, 28}));
}

TEST(TriangleSpansTest, DegenerateAndBrokenTrianglesCoverNothing) {
    std::vector<PixelSpan> spans;
    AddTriangleSpans({1, 5}, {20, 5}, {30, 5}, kSize, kSize, spans);                 // flat
    AddTriangleSpans({1, 1}, {1.2f, 1.1f}, {1.1f, 1.3f}, kSize, kSize, spans);       // between centres
    AddTriangleSpans({1, 1}, {std::nanf(""), 9}, {20, 20}, kSize, kSize, spans);     // not a number
    EXPECT_TRUE(spans.empty());
}

}  // namespace
}  // namespace qv
