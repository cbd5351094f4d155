// The tinted blend against SDL's own blit of the same pixels with the same tint: every pixel equal.
#include "engine/render/TintedBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace qv {
namespace {

struct Surface {
    SDL_Surface* s;
    explicit Surface(SDL_Surface* surface) : s(surface) {}
    ~Surface() { SDL_FreeSurface(s); }
    uint32_t* row(int y) const { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch); }
};

// Random pixels, with every alpha and colour value at the ends of the range well represented, and
// rows of opaque white and of fully transparent pixels (the middle and the margin of a shape).
void Fill(const Surface& surface, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 3);
    for (int y = 0; y < surface.s->h; ++y)
        for (int x = 0; x < surface.s->w; ++x) {
            uint32_t pixel = 0;
            for (int c = 0; c < 4; ++c) {
                const int kind = pick(random);
                const uint32_t v = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint32_t>(byte(random));
                pixel |= v << (8 * c);
            }
            if (y % 5 == 1) pixel = 0xFFFFFFFFu;
            if (y % 5 == 2) pixel &= 0x00FFFFFFu;
            surface.row(y)[x] = pixel;
        }
}

TEST(TintedBlendTest, GivesSdlsPixelsForEveryTintAndSourceOrder) {
    struct Case {
        const char* what;
        TintedBlendColor tint;
    };
    // A white opaque tint is not among them: SDL then takes its own faster blend, which rounds
    // differently, and callers leave such copies to it.
    const Case cases[] = {
        {"faded only", {255, 255, 255, 153}},
        {"tinted only", {200, 100, 50, 255}},
        {"tinted and faded", {17, 250, 3, 77}},
        {"fully faded", {90, 80, 70, 0}},
        {"black and nearly opaque", {0, 0, 0, 254}},
    };
    std::mt19937 random(7);
    constexpr int kW = 67, kH = 41;  // odd sizes: a row is not a whole number of vector steps
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (format == SDL_PIXELFORMAT_ARGB8888 ? ", ARGB" : ", RGBA bytes"));
            Surface src(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format));
            Surface expected(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888));
            Surface actual(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888));
            ASSERT_TRUE(src.s && expected.s && actual.s);
            Fill(src, random);
            Fill(expected, random);
            for (int y = 0; y < kH; ++y) std::memcpy(actual.row(y), expected.row(y), kW * 4);
            SDL_SetSurfaceBlendMode(src.s, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceColorMod(src.s, c.tint.r, c.tint.g, c.tint.b);
            SDL_SetSurfaceAlphaMod(src.s, c.tint.a);
            ASSERT_EQ(SDL_BlitSurface(src.s, nullptr, expected.s, nullptr), 0) << SDL_GetError();
            TintedBlend(src.row(0), src.s->pitch / 4, format == SDL_PIXELFORMAT_ARGB8888, actual.row(0),
                        actual.s->pitch / 4, kW, kH, c.tint);
            int differing = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) differing += actual.row(y)[x] != expected.row(y)[x] ? 1 : 0;
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(TintedBlendTest, TintedCopyGivesSdlsPixelsOfAnUnblendedBlit) {
    const TintedBlendColor tints[] = {{255, 255, 255, 255}, {200, 100, 50, 255}, {255, 255, 255, 90}, {17, 250, 3, 77}};
    std::mt19937 random(11);
    constexpr int kW = 23, kH = 9;
    for (const TintedBlendColor& tint : tints) {
        SCOPED_TRACE(testing::Message() << "tint " << int(tint.r) << "," << int(tint.g) << "," << int(tint.b) << "," << int(tint.a));
        Surface src(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888));
        Surface expected(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(src.s && expected.s);
        Fill(src, random);
        SDL_SetSurfaceBlendMode(src.s, SDL_BLENDMODE_NONE);
        SDL_SetSurfaceColorMod(src.s, tint.r, tint.g, tint.b);
        SDL_SetSurfaceAlphaMod(src.s, tint.a);
        ASSERT_EQ(SDL_BlitSurface(src.s, nullptr, expected.s, nullptr), 0) << SDL_GetError();
        // In place, as a kept copy is made: the source's words become the copy's.
        TintedCopyToArgb(src.row(0), src.s->pitch / 4, src.row(0), src.s->pitch / 4, kW, kH, tint);
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) differing += src.row(y)[x] != expected.row(y)[x] ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace qv
