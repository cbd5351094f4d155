// The linear stretch against SDL's own (SDL_SoftStretchLinear) on the same pixels: every pixel
// equal, with and without a white middle left out of the interpolation.
#include "engine/render/LinearStretch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qv {
namespace {

TEST(LinearStretchTest, GivesSdlsPixelsAtEverySize) {
    struct Case {
        int srcW, srcH, dstW, dstH;
    };
    const Case cases[] = {
        {384, 384, 347, 347},  // a tile's raster drawn a little smaller, as a flash grows through
        {64, 40, 91, 57},      // enlarged, sides in other ratios
        {5, 3, 17, 2},         // strongly enlarged one way, shrunk the other
        {33, 33, 33, 33},      // the same size
        {2, 2, 9, 9},          // the smallest source SDL interpolates
    };
    std::mt19937 random(3);
    std::uniform_int_distribution<uint32_t> word;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.srcW << "x" << c.srcH << " to " << c.dstW << "x" << c.dstH);
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, c.srcW, c.srcH, 32, SDL_PIXELFORMAT_ABGR8888);
        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, c.dstW, c.dstH, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_TRUE(src && expected);
        // Random texels around an opaque white middle of about half the picture each way, under a
        // transparent black top row (a margin).
        const TexelRect white{c.srcW / 4, c.srcH / 4, c.srcW / 2, c.srcH / 2};
        auto* pixels = static_cast<uint32_t*>(src->pixels);
        const int pitch = src->pitch / 4;
        for (int y = 0; y < c.srcH; ++y)
            for (int x = 0; x < c.srcW; ++x) {
                const bool middle = x >= white.x && x < white.x + white.width && y >= white.y && y < white.y + white.height;
                pixels[y * pitch + x] = middle ? 0xFFFFFFFFu : y == 0 ? 0u : word(random);
            }
        ASSERT_EQ(SDL_SoftStretchLinear(src, nullptr, expected, nullptr), 0) << SDL_GetError();
        for (const TexelRect& given : {TexelRect{}, white}) {
            std::vector<uint32_t> actual(static_cast<size_t>(c.dstW) * c.dstH, 0x12345678u);
            ASSERT_TRUE(StretchLinear(pixels, c.srcW, c.srcH, pitch, actual.data(), c.dstW, c.dstH, c.dstW, given));
            int differing = 0;
            for (int y = 0; y < c.dstH; ++y)
                for (int x = 0; x < c.dstW; ++x)
                    differing += actual[static_cast<size_t>(y) * c.dstW + x] !=
                                         static_cast<const uint32_t*>(expected->pixels)[y * (expected->pitch / 4) + x]
                                     ? 1
                                     : 0;
            EXPECT_EQ(differing, 0) << (given.empty() ? "without" : "with") << " the white middle";
        }
        // Written as 0xAARRGGBB words: SDL's result with red and blue exchanged.
        std::vector<uint32_t> turned(static_cast<size_t>(c.dstW) * c.dstH);
        ASSERT_TRUE(StretchLinear(pixels, c.srcW, c.srcH, pitch, turned.data(), c.dstW, c.dstH, c.dstW, white, true));
        const uint32_t corner = static_cast<const uint32_t*>(expected->pixels)[(c.dstH - 1) * (expected->pitch / 4) + c.dstW - 1];
        EXPECT_EQ(turned.back(), (corner & 0xFF00FF00u) | (corner & 0xFFu) << 16 | (corner >> 16 & 0xFFu));
        SDL_FreeSurface(src);
        SDL_FreeSurface(expected);
    }
}

}  // namespace
}  // namespace qv
