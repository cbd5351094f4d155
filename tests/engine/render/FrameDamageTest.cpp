// Matching a frame's draws with the shown frame's: the rectangles to draw again must cover exactly
// the tiles under the draws that changed (none twice), and too large a change draws the frame whole.
#include "engine/render/FrameDamage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qv {
namespace {

constexpr int kWidth = 200, kHeight = 120;  // 25 x 15 tiles
constexpr int kTile = FrameDamage::kTile;

struct Draw {
    uint64_t hash;
    std::vector<PixelRect> pieces;
};

void Submit(FrameDamage& damage, const std::vector<Draw>& draws) {
    damage.Begin(kWidth, kHeight);
    for (const Draw& d : draws) damage.AddDraw(d.hash, d.pieces);
}

// Each tile's count of covering rectangles.
std::vector<int> Coverage(const std::vector<PixelRect>& regions) {
    std::vector<int> tiles((kWidth / kTile) * (kHeight / kTile), 0);
    for (const PixelRect& r : regions) {
        EXPECT_EQ(r.x0 % kTile, 0);
        EXPECT_EQ(r.y0 % kTile, 0);
        for (int ty = r.y0 / kTile; ty < (r.y1 + kTile - 1) / kTile; ++ty)
            for (int tx = r.x0 / kTile; tx < (r.x1 + kTile - 1) / kTile; ++tx) ++tiles[ty * (kWidth / kTile) + tx];
    }
    return tiles;
}

// The tiles that `rects` touch, each once.
std::vector<int> Tiles(const std::vector<PixelRect>& rects) {
    std::vector<int> tiles((kWidth / kTile) * (kHeight / kTile), 0);
    for (const PixelRect& r : rects)
        for (int ty = r.y0 / kTile; ty <= (r.y1 - 1) / kTile; ++ty)
            for (int tx = r.x0 / kTile; tx <= (r.x1 - 1) / kTile; ++tx) tiles[ty * (kWidth / kTile) + tx] = 1;
    return tiles;
}

TEST(FrameDamageTest, RegionsCoverExactlyTheTilesOfChangedDraws) {
    FrameDamage damage;
    const std::vector<Draw> shown{{1, {{0, 0, kWidth, kHeight}}},        // background, unchanged
                                  {2, {{10, 10, 30, 20}, {150, 90, 158, 100}}},  // particles that move
                                  {3, {{60, 40, 100, 80}}},              // a still picture
                                  {4, {{184, 0, 200, 16}}}};             // a corner badge that goes
    Submit(damage, shown);
    damage.Commit();
    const std::vector<Draw> now{{1, {{0, 0, kWidth, kHeight}}},
                                {5, {{12, 10, 33, 21}, {150, 92, 158, 104}}},
                                {3, {{60, 40, 100, 80}}}};
    Submit(damage, now);
    std::vector<PixelRect> regions;
    ASSERT_TRUE(damage.Compare(0.4f, regions));
    // The old and the new particles, and where the badge was; never the picture or the rest.
    const std::vector<int> expected =
        Tiles({{10, 10, 30, 20}, {150, 90, 158, 100}, {12, 10, 33, 21}, {150, 92, 158, 104}, {184, 0, 200, 16}});
    EXPECT_EQ(Coverage(regions), expected);
}

TEST(FrameDamageTest, NothingChangedGivesNoRegionsAndMuchChangedGivesNone) {
    FrameDamage damage;
    const std::vector<Draw> frame{{1, {{0, 0, kWidth, kHeight}}}, {2, {{8, 8, 16, 16}}}};
    Submit(damage, frame);
    std::vector<PixelRect> regions;
    EXPECT_FALSE(damage.Compare(0.4f, regions)) << "nothing is on screen yet";
    damage.Commit();
    Submit(damage, frame);
    ASSERT_TRUE(damage.Compare(0.4f, regions));
    EXPECT_TRUE(regions.empty());
    damage.Commit();
    // Half the screen moves: past the share, so the frame is drawn whole.
    Submit(damage, {{1, {{0, 0, kWidth, kHeight}}}, {7, {{0, 0, kWidth, kHeight / 2}}}});
    EXPECT_FALSE(damage.Compare(0.4f, regions));
    EXPECT_TRUE(regions.empty());
}

// A frame of a still background, particles (each quad its own piece) and a picture drawn after
// them, in that order.
void SubmitWithParticles(FrameDamage& damage, const std::vector<PixelRect>& quads, const PixelRect& picture) {
    damage.Begin(kWidth, kHeight);
    const PixelRect background{0, 0, kWidth, kHeight};
    damage.AddDraw(1, {&background, 1});
    damage.AddOverlayQuads(100 + quads[0].x0, quads);  // moved quads hash differently
    damage.AddDraw(3, {&picture, 1});
}

TEST(FrameDamageTest, ParticlesAloneOverTheirPixelsAreBlendedOverSavedOnes) {
    FrameDamage damage;
    SaveUnderPlan plan;
    std::vector<PixelRect> regions;
    const PixelRect picture{95, 45, 130, 80};
    SubmitWithParticles(damage, {{10, 10, 20, 20}, {100, 50, 110, 60}}, picture);
    EXPECT_FALSE(damage.Compare(0.4f, regions, &plan)) << "nothing is on screen yet";
    damage.Commit();

    // Nothing was saved under the shown quads: regions redraw them. The new quad the picture
    // crosses is drawn in the regions too; the other is blended over saved pixels, even where it
    // meets the region of its old place.
    SubmitWithParticles(damage, {{12, 10, 22, 20}, {102, 50, 112, 60}}, picture);
    ASSERT_TRUE(damage.Compare(0.4f, regions, &plan));
    EXPECT_EQ(plan.drawOver, (std::vector<unsigned char>{1, 0}));
    EXPECT_EQ(plan.drawnOver, 1);
    EXPECT_TRUE(plan.savedRects.empty());
    EXPECT_EQ(Coverage(regions), Tiles({{10, 10, 20, 20}, {100, 50, 110, 60}, {102, 50, 112, 60}}));
    EXPECT_EQ(Tiles(plan.shown), Tiles({{12, 10, 22, 20}}));
    damage.Commit();

    // The quad blended over saved pixels is put back instead of being redrawn.
    SubmitWithParticles(damage, {{14, 10, 24, 20}, {104, 50, 114, 60}}, picture);
    ASSERT_TRUE(damage.Compare(0.4f, regions, &plan));
    EXPECT_EQ(plan.savedRects, (std::vector<PixelRect>{{12, 10, 22, 20}}));
    EXPECT_EQ(plan.drawOver, (std::vector<unsigned char>{1, 0}));
    EXPECT_EQ(Coverage(regions), Tiles({{102, 50, 112, 60}, {104, 50, 114, 60}}));
    EXPECT_EQ(Tiles(plan.shown), Tiles({{12, 10, 22, 20}, {14, 10, 24, 20}}));
    damage.Commit();

    // Drawn whole instead: nothing is kept, so the next frame has nothing to put back.
    damage.ForgetSavedUnder();
    SubmitWithParticles(damage, {{16, 10, 26, 20}, {106, 50, 116, 60}}, picture);
    ASSERT_TRUE(damage.Compare(0.4f, regions, &plan));
    EXPECT_TRUE(plan.savedRects.empty());
}

TEST(FrameDamageTest, AQuadUnderALaterQuadDrawnInTheRegionsIsDrawnThereToo) {
    // The second quad is crossed by the picture; the first lies under it, so blending the first
    // after the regions would put it over the second. The third lies over the first, but is
    // itself blended over saved pixels, in order.
    FrameDamage damage;
    SaveUnderPlan plan;
    std::vector<PixelRect> regions;
    const PixelRect picture{60, 60, 100, 100};
    SubmitWithParticles(damage, {{40, 40, 52, 52}, {50, 50, 62, 62}, {160, 10, 170, 20}}, picture);
    damage.Commit();
    SubmitWithParticles(damage, {{41, 40, 53, 52}, {51, 50, 63, 62}, {35, 35, 45, 45}, {161, 10, 171, 20}}, picture);
    ASSERT_TRUE(damage.Compare(0.4f, regions, &plan));
    EXPECT_EQ(plan.drawOver, (std::vector<unsigned char>{0, 0, 1, 1}));
}

// The order-kept matching told plainly: each draw of the frame takes the first shown draw with its
// hash after the one taken last; the tiles of every draw left out, of either frame, are damaged.
std::vector<int> DamagedByPlainMatching(const std::vector<Draw>& shown, const std::vector<Draw>& now) {
    std::vector<bool> taken(shown.size(), false);
    std::vector<PixelRect> damaged;
    size_t after = 0;
    for (const Draw& d : now) {
        size_t i = after;
        while (i < shown.size() && shown[i].hash != d.hash) ++i;
        if (i < shown.size()) {
            taken[i] = true;
            after = i + 1;
        } else {
            damaged.insert(damaged.end(), d.pieces.begin(), d.pieces.end());
        }
    }
    for (size_t i = 0; i < shown.size(); ++i)
        if (!taken[i]) damaged.insert(damaged.end(), shown[i].pieces.begin(), shown[i].pieces.end());
    return Tiles(damaged);
}

TEST(FrameDamageTest, DrawsAddedRemovedMovedOrRepeatedDamageWhatThePlainMatchingFinds) {
    // A frame of draws at their own places (some hashes repeated), and the next frame after each
    // kind of change: one draw gone, one added, two swapped, one repeated, the order reversed.
    std::vector<Draw> shown;
    for (int i = 0; i < 12; ++i)
        shown.push_back({static_cast<uint64_t>(1 + i % 5), {{i * 16, (i % 3) * 40, i * 16 + 12, (i % 3) * 40 + 30}}});
    auto changed = [&](auto change) {
        std::vector<Draw> now = shown;
        change(now);
        return now;
    };
    const std::vector<std::vector<Draw>> cases{
        changed([](std::vector<Draw>& d) { d.erase(d.begin() + 4); }),
        changed([](std::vector<Draw>& d) { d.insert(d.begin() + 7, Draw{9, {{40, 100, 60, 116}}}); }),
        changed([](std::vector<Draw>& d) { std::swap(d[2], d[9]); }),
        changed([](std::vector<Draw>& d) { d.insert(d.begin() + 1, d[6]); }),
        changed([](std::vector<Draw>& d) { std::reverse(d.begin(), d.end()); }),
        changed([](std::vector<Draw>& d) { d.erase(d.begin(), d.begin() + 3); }),
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        FrameDamage damage;
        Submit(damage, shown);
        damage.Commit();
        Submit(damage, cases[c]);
        std::vector<PixelRect> regions;
        ASSERT_TRUE(damage.Compare(1.0f, regions)) << "case " << c;
        EXPECT_EQ(Coverage(regions), DamagedByPlainMatching(shown, cases[c])) << "case " << c;
    }
}

}  // namespace
}  // namespace qv
