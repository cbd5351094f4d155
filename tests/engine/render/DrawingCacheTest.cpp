// A cached group of draws: the same pixels as drawing it directly, remade only when its shape
// changes, and moved by whole pixels without remaking it.
#include <gtest/gtest.h>

#include "engine/core/CloseRequest.h"
#include "engine/core/Time.h"
#include "engine/render/DrawingCache.h"
#include "engine/render/FingerprintRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "tests/support/RenderTestSupport.h"

namespace qv {
namespace {

class DrawingCacheTest : public test::RenderFixture {
protected:
    // Two overlapping turned squares of one tint (half transparent where they overlap the
    // background), drawn into `out` at an offset.
    void DrawGroup(Renderer& out, Vec2 offset, Color tint) {
        const Texture* white = Sprites::White()->texture.get();
        for (Vec2 centre : {Vec2{80, 90}, Vec2{105, 110}}) {
            const Vec2 c = centre + offset;
            const Vec2 corners[4] = {{c.x - 30, c.y + 18}, {c.x + 18, c.y + 30}, {c.x + 30, c.y - 18}, {c.x - 18, c.y - 30}};
            out.DrawQuad(white, corners, Rect{0, 0, 1, 1}, tint);
        }
    }
    void DrawCached(Vec2 offset, Color tint) {
        renderer().Clear(Color(0.1f, 0.2f, 0.3f));
        cache_.Begin(renderer());
        DrawGroup(cache_, offset, tint);
        cache_.End();
        Invalidate();
    }
    DrawingCache cache_;
};

TEST_F(DrawingCacheTest, MatchesDirectDrawingAndIsRemadeOnlyWhenTheGroupChanges) {
    const Color tint(0.9f, 0.6f, 0.2f, 0.7f);
    renderer().Clear(Color(0.1f, 0.2f, 0.3f));
    DrawGroup(renderer(), {}, tint);
    Invalidate();
    std::vector<Color> direct;
    for (int y = 0; y < kHeight; y += 3)
        for (int x = 0; x < kWidth; x += 3) direct.push_back(PixelAt(x, y));

    for (int frame = 0; frame < 3; ++frame) {
        DrawCached({}, tint);
        size_t i = 0;
        for (int y = 0; y < kHeight; y += 3)
            for (int x = 0; x < kWidth; x += 3) ASSERT_TRUE(test::ColorNear(PixelAt(x, y), direct[i++])) << x << "," << y;
    }
    EXPECT_EQ(cache_.rebuilds(), 1);

    // Moved by whole pixels: the same texture, the picture shifted.
    DrawCached({20, -10}, tint);
    EXPECT_EQ(cache_.rebuilds(), 1);
    EXPECT_TRUE(test::ColorNear(PixelAt(100, 80), direct[static_cast<size_t>((90 / 3) * ((kWidth + 2) / 3) + 80 / 3)]));

    // A new tint is a new look: remade.
    DrawCached({20, -10}, Color(0.2f, 0.9f, 0.4f, 0.7f));
    EXPECT_EQ(cache_.rebuilds(), 2);
}

TEST_F(DrawingCacheTest, TheIdleCheckSeesAChangeThatKeepsTheTexturesPlace) {
    // A new tint remakes the texture in place (same size, same spot): the hashing pass must still
    // tell the frames apart, or the window would keep the old picture.
    FingerprintRenderer fingerprint(renderer());
    auto hashOf = [&](Color tint) {
        fingerprint.Begin();
        cache_.Begin(fingerprint);
        DrawGroup(cache_, {}, tint);
        cache_.End();
        return fingerprint.fingerprint();
    };
    DrawCached({}, Color(1, 1, 1, 1));
    const uint64_t white = hashOf(Color(1, 1, 1, 1));
    EXPECT_EQ(hashOf(Color(1, 1, 1, 1)), white);
    EXPECT_NE(hashOf(Color(1, 0.5f, 0.5f, 1)), white);
    EXPECT_EQ(cache_.rebuilds(), 1);  // the hashing pass draws no texture of its own
}

TEST_F(DrawingCacheTest, AGroupSlidingIntoViewIsMadeOnceAndOneLargerThanTheScreenAsItShows) {
    // Kept whole while part of it is off screen: the part that comes into view is already there.
    const Color tint(1, 1, 1, 1);
    DrawCached({-90, 0}, tint);
    DrawCached({-60, 0}, tint);
    DrawCached({-40, 0}, tint);
    EXPECT_EQ(cache_.rebuilds(), 1);
    EXPECT_TRUE(test::ColorNear(PixelAt(40, 90), tint));
    EXPECT_TRUE(test::ColorNear(PixelAt(65, 110), tint));

    // A group wider than the screen keeps only what shows, and is remade as more of it shows.
    DrawingCache wide;
    const Texture* white = Sprites::White()->texture.get();
    auto drawWide = [&](float left) {
        renderer().Clear(Color(0.1f, 0.2f, 0.3f));
        wide.Begin(renderer());
        const Vec2 corners[4] = {{left, 120}, {left + 300, 121}, {left + 301, 60}, {left + 1, 59}};
        wide.DrawQuad(white, corners, Rect{0, 0, 1, 1}, tint);
        wide.End();
        Invalidate();
    };
    drawWide(-200);
    drawWide(-150);
    EXPECT_EQ(wide.rebuilds(), 2);
    EXPECT_TRUE(test::ColorNear(PixelAt(140, 90), tint));
}

TEST_F(DrawingCacheTest, GroupsJustOffScreenAreMadeAheadOneAFrameAndFarOnesAreNot) {
    const Color tint(1, 1, 1, 1);
    DrawingCache second, far;
    auto frame = [&](Vec2 offset) {
        Time::BeginFrame(1.0f / 60);
        renderer().Clear(Color(0.1f, 0.2f, 0.3f));
        for (auto [cache, shift] : {std::pair{&cache_, Vec2{}}, {&second, Vec2{0, 10}}, {&far, Vec2{0, 900}}}) {
            cache->Begin(renderer());
            DrawGroup(*cache, offset + shift, tint);
            cache->End();
        }
        Invalidate();
    };
    frame({0, 250});  // below the screen, within a screen's length of it
    EXPECT_EQ(cache_.rebuilds() + second.rebuilds(), 1);
    frame({0, 250});
    EXPECT_EQ(cache_.rebuilds(), 1);
    EXPECT_EQ(second.rebuilds(), 1);
    frame({0, -10});  // in view: nothing is made again, and the pictures are whole
    EXPECT_EQ(cache_.rebuilds(), 1);
    EXPECT_EQ(second.rebuilds(), 1);
    EXPECT_TRUE(test::ColorNear(PixelAt(80, 80), tint));
    EXPECT_TRUE(test::ColorNear(PixelAt(105, 110), tint));
    EXPECT_EQ(far.rebuilds(), 0);
    Time::Reset();
}

TEST_F(DrawingCacheTest, ACloseRequestStopsTheRebuildAndNoPartTextureIsKept) {
    // A group of twelve squares; the close request comes while its texture is being made.
    const Color tint(0.9f, 0.6f, 0.2f, 1);
    const Texture* white = Sprites::White()->texture.get();
    auto drawTwelve = [&] {
        renderer().Clear(Color(0.1f, 0.2f, 0.3f));
        cache_.Begin(renderer());
        for (int i = 0; i < 12; ++i) {
            const Vec2 c{20.0f + 14 * i, 100};
            const Vec2 corners[4] = {{c.x - 6, c.y + 2}, {c.x + 2, c.y + 6}, {c.x + 6, c.y - 2}, {c.x - 2, c.y - 6}};
            cache_.DrawQuad(white, corners, Rect{0, 0, 1, 1}, tint);
        }
        cache_.End();
        Invalidate();
    };
    int asked = 0, askedAfterYes = 0;
    CloseRequest::Watch(
        [&] {
            askedAfterYes += asked > 3;
            return ++asked > 3;
        },
        {});
    const int before = renderer().drawCallsThisFrame();
    drawTwelve();
    CloseRequest::StopWatching();
    EXPECT_LE(renderer().drawCallsThisFrame() - before, 2) << "draws made after the close request";
    EXPECT_GT(asked, 3);
    EXPECT_EQ(askedAfterYes, 0) << "a close request once seen is not asked for again";
    EXPECT_EQ(cache_.rebuilds(), 0);
    EXPECT_FALSE(test::ColorNear(PixelAt(20 + 14 * 11, 100), tint)) << "the last square was drawn anyway";

    // Without a request the next frame makes the whole texture: nothing of the cut one was kept.
    drawTwelve();
    EXPECT_EQ(cache_.rebuilds(), 1);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(test::ColorNear(PixelAt(20 + 14 * i, 100), tint)) << "square " << i;
}

}  // namespace
}  // namespace qv
