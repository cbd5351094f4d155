// A picture blended onto a screen still one colour since its clear, worked out without reading the
// screen: the same pixels as SDL's own blend, and left to SDL wherever it does not apply.
#include "engine/render/detail/FlatBlend_sdl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/SdlRenderer.h"
#include "tests/support/CopyOverBand.h"

namespace qv {
namespace {

// Every alpha against every channel value, over a few screens of one colour, against SDL's blit.
TEST(FlatBlendTest, BlendsAsSdlBlendsOverEveryFlatColour) {
    // Otherwise the splash's blend falls back to SDL's (the same pixels, three times slower).
    ASSERT_TRUE(FlatBlend::MatchesSdl(SDL_PIXELFORMAT_RGB888)) << "this SDL blends RGBA onto XRGB otherwise";
    constexpr int kSize = 256;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(picture);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            auto* p = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(255 - x), p[2] = static_cast<uint8_t>(x * 7 + y);
            p[3] = static_cast<uint8_t>(y);
        }
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    for (uint32_t flat : {0x000000u, 0x1d2433u, 0xff8001u, 0xffffffu}) {
        SCOPED_TRACE(testing::Message() << std::hex << flat);
        SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, kSize + 7, kSize + 3, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Surface* byHand = SDL_CreateRGBSurfaceWithFormat(0, kSize + 7, kSize + 3, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Surface* withClear = SDL_CreateRGBSurfaceWithFormat(0, kSize + 7, kSize + 3, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(bySdl && byHand && withClear);
        SDL_FillRect(bySdl, nullptr, flat);
        SDL_FillRect(byHand, nullptr, flat);
        SDL_FillRect(withClear, nullptr, 0x5a3c1e);  // the last frame's pixels: the draw clears them
        SDL_Rect to{5, 2, kSize, kSize};  // off the 16-byte grid of the rows
        ASSERT_EQ(SDL_BlitSurface(picture, nullptr, bySdl, &to), 0);
        const SDL_Rect from{0, 0, kSize, kSize};
        to = {5, 2, kSize, kSize};
        ASSERT_TRUE(FlatBlend::Draw(byHand, to, static_cast<const uint8_t*>(picture->pixels), picture->pitch, from));
        ASSERT_TRUE(
            FlatBlend::Draw(withClear, to, static_cast<const uint8_t*>(picture->pixels), picture->pitch, from, flat));
        for (SDL_Surface* drawn : {byHand, withClear}) {
            size_t differing = 0;
            for (int y = 0; y < bySdl->h; ++y)
                differing += std::memcmp(static_cast<char*>(bySdl->pixels) + y * bySdl->pitch,
                                         static_cast<char*>(drawn->pixels) + y * drawn->pitch, bySdl->w * 4) != 0;
            EXPECT_EQ(differing, 0u) << (drawn == byHand ? "on the cleared screen" : "clearing it too") << ": rows differ";
            SDL_FreeSurface(drawn);
        }
        SDL_FreeSurface(bySdl);
    }
    SDL_FreeSurface(picture);
}

// The first draw after a clear blends straight into the window's surface; a later one goes
// through SDL. Both give the same pixels, with bars around the game area and under a clip too.
TEST(FlatBlendTest, FirstCopyOnAClearedScreenDrawsWhatSdlDraws) {
    auto context = test::CopyTestContext("flat blend", 300, 200);
    ASSERT_TRUE(context);
    auto& renderer = static_cast<SdlRenderer&>(context->renderer());
    constexpr int kW = 120, kH = 90;
    auto texture = renderer.CreateFilledTexture(kW, kH, "soft disc", [](uint32_t* pixels, int pitch) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int dx = x - kW / 2, dy = y - kH / 2, d2 = dx * dx + dy * dy;
                const uint32_t alpha = d2 >= 44 * 44 ? 0 : d2 < 20 * 20 ? 255 : static_cast<uint32_t>(255 - (d2 - 400) / 6);
                pixels[y * pitch + x] = alpha << 24 | static_cast<uint32_t>(180) << 16 | static_cast<uint32_t>(y * 2) << 8 |
                                        static_cast<uint32_t>(x * 2);
            }
    });
    ASSERT_TRUE(texture);
    struct Case {
        const char* what;
        float maxAspect;  // 0: the whole window; else bars beside the game area
        std::optional<Rect> clip;
    };
    for (const Case& c : {Case{"whole window", 0, std::nullopt}, Case{"beside bars", 1.0f, std::nullopt},
                          Case{"under a clip that cuts it", 0, Rect{60, 60, 100, 40}}}) {
        SCOPED_TRACE(c.what);
        renderer.SetAspectRange(0, c.maxAspect);
        int calls = 0;
        auto draw = [&](bool drawnOnFirst) {
            renderer.Clear(Color(0.2f, 0.4f, 0.6f));
            const Vec2 dot[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            if (!drawnOnFirst) renderer.DrawQuad(nullptr, dot, Rect{0, 0, 1, 1}, Color(1, 1, 1, 0));  // draws nothing
            renderer.SetClip(c.clip);
            const Vec2 corners[4] = {{40, 30 + kH}, {40 + kW, 30 + kH}, {40 + kW, 30}, {40, 30}};
            const int before = renderer.drawCallsThisFrame();
            renderer.DrawQuad(texture.get(), corners, Rect{0, 0, 1, 1}, Color::White());
            calls = renderer.drawCallsThisFrame() - before;
            renderer.SetClip(std::nullopt);
            std::vector<unsigned char> pixels;
            int w = 0, h = 0;
            EXPECT_TRUE(renderer.ReadPixels(pixels, w, h));
            renderer.Present();
            return pixels;
        };
        const std::vector<unsigned char> first = draw(true);
        const int firstCalls = calls;
        const std::vector<unsigned char> later = draw(false);
        EXPECT_EQ(test::DifferingBytes(first, later), 0u);
        // Straight into the surface it is one draw; SDL copies the disc's inked bands one by one.
        EXPECT_GT(calls, 1);
        if (!c.clip && FlatBlend::MatchesSdl(SDL_PIXELFORMAT_RGB888)) {
            EXPECT_EQ(firstCalls, 1) << "SDL drew it";
        }
    }
}

}  // namespace
}  // namespace qv
