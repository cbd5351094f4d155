// The kept bottom of a frame: the same pixels as drawing it, remade only when its draws change,
// and replayed to the idle check's hashing pass.
#include <gtest/gtest.h>

#include "engine/render/FingerprintRenderer.h"
#include "engine/render/ScreenCache.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "tests/support/RenderTestSupport.h"

namespace qv {
namespace {

class ScreenCacheTest : public test::RenderFixture {
protected:
    // A cleared frame, a clipped square and a half-transparent dimmer over all of it.
    static void DrawBottom(Renderer& out, Color square) {
        out.Clear(Color(0.1f, 0.2f, 0.3f));
        out.SetClip(Rect{20, 20, 60, 60});
        const Vec2 big[4] = {{0, 100}, {100, 100}, {100, 0}, {0, 0}};
        out.DrawQuad(Sprites::White()->texture.get(), big, Rect{0, 0, 1, 1}, square);
        out.SetClip(std::nullopt);
        const Vec2 all[4] = {{0, kHeight}, {kWidth, kHeight}, {kWidth, 0}, {0, 0}};
        out.DrawQuad(nullptr, all, Rect{0, 0, 1, 1}, Color(0, 0, 0, 0.5f));
    }
    void DrawKept(Color square) {
        cache_.Begin(renderer());
        DrawBottom(cache_, square);
        cache_.End();
        Invalidate();
    }
    ScreenCache cache_;
};

TEST_F(ScreenCacheTest, KeepsThePictureUntilItsDrawsChange) {
    DrawBottom(renderer(), Color(1, 0, 0));
    Invalidate();
    const Color inside = PixelAt(50, 50), outside = PixelAt(10, 50), corner = PixelAt(150, 150);
    // The first frame is drawn directly, the second (the same) makes the texture, later ones copy it.
    for (int frame = 0; frame < 4; ++frame) {
        renderer().Clear(Color::White());  // what the copy must hide
        DrawKept(Color(1, 0, 0));
        EXPECT_TRUE(test::ColorNear(PixelAt(50, 50), inside));
        EXPECT_TRUE(test::ColorNear(PixelAt(10, 50), outside));  // the clip held inside the texture
        EXPECT_TRUE(test::ColorNear(PixelAt(150, 150), corner));
        EXPECT_EQ(cache_.rebuilds(), frame == 0 ? 0 : 1);
    }
    // A change is drawn directly; once it holds for a second frame the texture is remade.
    DrawKept(Color(0, 1, 0));
    EXPECT_EQ(cache_.rebuilds(), 1);
    EXPECT_TRUE(test::ColorNear(PixelAt(50, 50), Color(0, 0.5f, 0)));
    DrawKept(Color(0, 1, 0));
    EXPECT_EQ(cache_.rebuilds(), 2);
    EXPECT_TRUE(test::ColorNear(PixelAt(50, 50), Color(0, 0.5f, 0)));
}

TEST_F(ScreenCacheTest, TheHashingPassSeesTheDrawsNotTheTexture) {
    DrawKept(Color(1, 0, 0));
    DrawKept(Color(1, 0, 0));
    FingerprintRenderer fingerprint(renderer());
    auto hashOf = [&](Color square) {
        fingerprint.Begin();
        cache_.Begin(fingerprint);
        DrawBottom(cache_, square);
        cache_.End();
        return fingerprint.fingerprint();
    };
    const uint64_t red = hashOf(Color(1, 0, 0));
    EXPECT_EQ(hashOf(Color(1, 0, 0)), red);
    EXPECT_NE(hashOf(Color(0, 1, 0)), red);
    EXPECT_EQ(cache_.rebuilds(), 1);
}

}  // namespace
}  // namespace qv
