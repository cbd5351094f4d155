// Pixels saved from under quads before each is drawn, put back last saved first, must leave the
// plane exactly as it was before the first, however the quads overlap and wherever they are cut by
// its edges.
#include "engine/render/SavedUnder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace qv {
namespace {

struct Plane {
    std::vector<uint32_t> pixels;
    PixelPlane view;
    Plane(int width, int height, int pitch) : pixels(static_cast<size_t>(pitch) * height) {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint32_t>(i * 2654435761u);
        view = {pixels.data(), pitch, width, height};
    }
    void Fill(const PixelRect& r, uint32_t value) {
        const PixelRect c = r.Intersect({0, 0, view.width, view.height});
        for (int y = c.y0; y < c.y1; ++y)
            for (int x = c.x0; x < c.x1; ++x) pixels[static_cast<size_t>(y) * view.pitch + x] = value;
    }
};

TEST(SavedUnderTest, PuttingBackInReverseUndoesOverlappingDrawsExactly) {
    Plane plane(40, 30, 48);  // rows longer than the plane: the pitch is honoured
    const std::vector<uint32_t> before = plane.pixels;
    SavedUnder saved;
    // Overlapping quads, one over the left edge, one off the plane altogether.
    const std::vector<PixelRect> quads{{5, 5, 15, 15}, {10, 8, 22, 20}, {-4, 12, 6, 18}, {12, 10, 16, 14}, {50, 0, 60, 5}};
    uint32_t value = 1;
    for (const PixelRect& q : quads) {
        saved.Save(plane.view, q);
        plane.Fill(q, value++);
    }
    ASSERT_EQ(saved.rects().size(), quads.size());
    EXPECT_EQ(saved.rects()[2], (PixelRect{0, 12, 6, 18}));
    ASSERT_TRUE(saved.Restore(plane.view));
    EXPECT_EQ(plane.pixels, before);
    EXPECT_TRUE(saved.rects().empty());
}

TEST(SavedUnderTest, APlaneOfAnotherSizeIsLeftAlone) {
    Plane plane(40, 30, 40);
    SavedUnder saved;
    saved.Save(plane.view, {0, 0, 10, 10});
    plane.Fill({0, 0, 10, 10}, 7);
    const std::vector<uint32_t> drawn = plane.pixels;
    PixelPlane resized = plane.view;
    resized.width = 30;
    EXPECT_FALSE(saved.Restore(resized));
    EXPECT_EQ(plane.pixels, drawn);
    EXPECT_TRUE(saved.rects().empty()) << "what was saved is forgotten either way";
}

}  // namespace
}  // namespace qv
