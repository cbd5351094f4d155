// The plain blend against SDL's software renderer copying the same pixels: every alpha over every
// pair of channel values, the destination's unused top byte included.
#include "engine/render/PlainBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/render/detail/PlainBlend_sdl.h"

namespace qv {
namespace {

struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Canvas(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~Canvas() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    uint32_t* row(int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<char*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch);
    }
};

// `texels` (w x h, 0xAARRGGBB) copied unscaled at (x, y) as the renderer copies a kept spark: a
// blended streaming texture, no tint, through SDL_RenderCopyExF.
void CopyWithSdl(const Canvas& canvas, const std::vector<uint32_t>& texels, int w, int h, int x, int y) {
    SDL_Texture* texture = SDL_CreateTexture(canvas.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_UpdateTexture(texture, nullptr, texels.data(), w * 4), 0) << SDL_GetError();
    const SDL_FRect to{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    ASSERT_EQ(SDL_RenderCopyExF(canvas.renderer, texture, nullptr, &to, 0.0, nullptr, SDL_FLIP_NONE), 0) << SDL_GetError();
    SDL_RenderFlush(canvas.renderer);
    SDL_DestroyTexture(texture);
}

TEST(PlainBlendTest, GivesSdlsPixelsForEveryAlphaAndChannelPair) {
    ASSERT_TRUE(PlainBlendMatchesSdl()) << "this SDL blends ARGB onto XRGB otherwise: sparks fall back to SDL's copy";
    // Row y, column x: red blends x over y, green y over x, blue x ^ y over 255 - x; the top byte
    // under it varies with both.
    constexpr int kSize = 256;
    Canvas bySdl(kSize, kSize);
    ASSERT_TRUE(bySdl.renderer) << SDL_GetError();
    std::vector<uint32_t> texels(kSize * kSize), ours(kSize * kSize);
    long differing = 0;
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
        for (uint32_t y = 0; y < kSize; ++y)
            for (uint32_t x = 0; x < kSize; ++x) {
                texels[y * kSize + x] = alpha << 24 | x << 16 | y << 8 | (x ^ y);
                const uint32_t under = ((x * 3 + y) & 255) << 24 | y << 16 | x << 8 | (255 - x);
                ours[y * kSize + x] = under;
                bySdl.row(static_cast<int>(y))[x] = under;
            }
        CopyWithSdl(bySdl, texels, kSize, kSize, 0, 0);
        PlainBlend(texels.data(), kSize, ours.data(), kSize, kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const uint32_t want = bySdl.row(y)[x], got = ours[y * kSize + x];
                if (got != want && differing++ < 3)
                    ADD_FAILURE() << "alpha " << alpha << " at " << x << "," << y << ": " << std::hex << got << " not " << want;
            }
    }
    EXPECT_EQ(differing, 0);
}

TEST(PlainBlendTest, RowsOfAnyWidthAtAnyOffsetMatchSdl) {
    // Widths around the four-pixel steps, at odd places in a larger screen, so that the steps and
    // the pixels left after them both run, and nothing outside the copy changes.
    std::mt19937 random(5);
    std::uniform_int_distribution<uint32_t> word;
    std::uniform_int_distribution<int> kind(0, 3);
    constexpr int kW = 40, kH = 12;
    for (const int width : {1, 3, 4, 5, 8, 13, 31}) {
        SCOPED_TRACE(width);
        Canvas bySdl(kW, kH);
        ASSERT_TRUE(bySdl.renderer) << SDL_GetError();
        std::vector<uint32_t> ours(kW * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) bySdl.row(y)[x] = ours[y * kW + x] = word(random);
        constexpr int kRows = 5, kX = 3, kY = 4;
        std::vector<uint32_t> texels(static_cast<size_t>(width) * kRows);
        int k = 0;
        for (size_t i = 0; i < texels.size(); ++i) {  // runs of transparent, opaque and translucent texels
            if (i % 5 == 0) k = kind(random);
            const uint32_t w = word(random);
            texels[i] = k == 0 ? w & 0x00FFFFFFu : k == 1 ? w | 0xFF000000u : w;
        }
        CopyWithSdl(bySdl, texels, width, kRows, kX, kY);
        PlainBlend(texels.data(), width, ours.data() + kY * kW + kX, kW, width, kRows);
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) differing += ours[y * kW + x] != bySdl.row(y)[x] ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace qv
