// SDL's alpha blend of 8-bit channels, worked two channels at a time in one word with a shift by
// eight instead of a division by 255, applied to a destination known in advance.
#include "engine/render/detail/FlatBlend_sdl.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {
namespace {

// A texel (RGBA32 as a little-endian word: 0xAABBGGRR) over the XRGB pixel `d` whose unused top
// byte is zero, as SDL blends it: SDL leaves the texel's alpha in that byte.
inline uint32_t Blend(uint32_t texel, uint32_t d) {
    const uint32_t alpha = texel >> 24;
    const uint32_t s = (texel & 0xff00ff00u) | ((texel & 0xffu) << 16) | ((texel >> 16) & 0xffu);  // to 0xAARRGGBB
    if (alpha == 0) return d;
    if (alpha == 255) return s;
    uint32_t s1 = s & 0x00ff00ffu, d1 = d & 0x00ff00ffu;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0x00ff00ffu;
    const uint32_t s2 = s & 0x0000ff00u;
    uint32_t d2 = d & 0x0000ff00u;
    d2 = (d2 + ((s2 - d2) * alpha >> 8)) & 0x0000ff00u;
    return d1 | d2 | (alpha << 24);
}

// `count` pixels from `d` on set to `pixel`, past the cache where the rows allow.
void Fill(uint32_t* d, int count, uint32_t pixel) {
    int x = 0;
#if defined(__SSE2__)
    for (; x < count && (reinterpret_cast<uintptr_t>(d + x) & 15) != 0; ++x) d[x] = pixel;
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    for (; x + 4 <= count; x += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(d + x), four);
#endif
    for (; x < count; ++x) d[x] = pixel;
}

bool KnownFormat(uint32_t format) { return format == SDL_PIXELFORMAT_RGB888; }

// Every alpha against a few channel values, over a few destination colours, through SDL's blit.
bool CheckAgainstSdl(uint32_t format) {
    constexpr int kWidth = 256, kRows = 6;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kRows, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kRows, 32, format);
    bool same = src && dst && !SDL_MUSTLOCK(src) && !SDL_MUSTLOCK(dst);
    constexpr uint32_t kFlats[] = {0x000000u, 0x1d2433u, 0xffffffu, 0x7f80ffu};
    for (uint32_t flat : kFlats) {
        if (!same) break;
        for (int y = 0; y < kRows; ++y) {
            auto* s = reinterpret_cast<uint8_t*>(static_cast<char*>(src->pixels) + y * src->pitch);
            auto* d = reinterpret_cast<uint32_t*>(static_cast<char*>(dst->pixels) + y * dst->pitch);
            for (int x = 0; x < kWidth; ++x) {
                const int v = (x * (y + 3) * 37 + y * 91) & 255;
                s[x * 4] = static_cast<uint8_t>(v);
                s[x * 4 + 1] = static_cast<uint8_t>(255 - v);
                s[x * 4 + 2] = static_cast<uint8_t>(y * 51);
                s[x * 4 + 3] = static_cast<uint8_t>(x);
                d[x] = flat;
            }
        }
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        if (SDL_BlitSurface(src, nullptr, dst, nullptr) != 0) same = false;
        for (int y = 0; same && y < kRows; ++y) {
            const auto* s = reinterpret_cast<const uint32_t*>(static_cast<char*>(src->pixels) + y * src->pitch);
            const auto* d = reinterpret_cast<const uint32_t*>(static_cast<char*>(dst->pixels) + y * dst->pitch);
            for (int x = 0; same && x < kWidth; ++x) same = Blend(s[x], flat) == d[x];
        }
    }
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    return same;
}

}  // namespace

bool FlatBlend::MatchesSdl(uint32_t format) {
    if (!KnownFormat(format)) return false;
    static const bool matches = CheckAgainstSdl(format);
    return matches;
}

bool FlatBlend::Draw(SDL_Surface* screen, const SDL_Rect& to, const uint8_t* picture, int pitch, const SDL_Rect& from,
                     std::optional<uint32_t> clear) {
    if (!screen || !picture || SDL_MUSTLOCK(screen) || !MatchesSdl(screen->format->format)) return false;
    if (to.w != from.w || to.h != from.h || to.w <= 0 || to.h <= 0 || to.x < 0 || to.y < 0 || to.x + to.w > screen->w ||
        to.y + to.h > screen->h)
        return false;
    auto row = [screen](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<char*>(screen->pixels) + static_cast<ptrdiff_t>(y) * screen->pitch);
    };
    const uint32_t flat = clear ? *clear : row(to.y)[to.x];
    if ((flat >> 24) != 0) return false;  // a clear leaves the unused byte zero: this is no clear
    if (clear) {
        for (int y = 0; y < screen->h; ++y) {
            if (y >= to.y && y < to.y + to.h) {
                Fill(row(y), to.x, flat);
                Fill(row(y) + to.x + to.w, screen->w - to.x - to.w, flat);
            } else {
                Fill(row(y), screen->w, flat);
            }
        }
    }
    // Runs of one texel (most of a picture drawn from vector art) blend once. Every pixel of `to`
    // is written, four at a time past the cache: the clear before sent the screen's pixels to
    // memory the same way, and writing through the cache would read each line back first.
    uint32_t lastTexel = 0, lastPixel = flat;
    auto pixel = [&](uint32_t texel) {
        if (texel != lastTexel) {
            lastTexel = texel;
            lastPixel = Blend(texel, flat);
        }
        return lastPixel;
    };
    for (int y = 0; y < to.h; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(picture + static_cast<ptrdiff_t>(from.y + y) * pitch) + from.x;
        uint32_t* d = row(to.y + y) + to.x;
        int x = 0;
#if defined(__SSE2__)
        for (; x < to.w && (reinterpret_cast<uintptr_t>(d + x) & 15) != 0; ++x) d[x] = pixel(s[x]);
        for (; x + 4 <= to.w; x += 4) {
            const __m128i four = _mm_set_epi32(static_cast<int>(pixel(s[x + 3])), static_cast<int>(pixel(s[x + 2])),
                                               static_cast<int>(pixel(s[x + 1])), static_cast<int>(pixel(s[x])));
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + x), four);
        }
#endif
        for (; x < to.w; ++x) d[x] = pixel(s[x]);
    }
#if defined(__SSE2__)
    _mm_sfence();  // the streamed pixels are in place before SDL reads the screen
#endif
    return true;
}

}  // namespace qv
