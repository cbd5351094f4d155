// The tinted blend, channel by channel as SDL computes it: the source's colour times the tint's,
// its alpha times the tint's alpha, the colour premultiplied by that alpha, then
// destination = source + (255 - alpha) * destination / 255, each division rounding down.
#include "engine/render/TintedBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {
namespace {

// x / 255 rounded down for 0 <= x <= 255 * 255, without a division, so that loops vectorise.
inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One row. SDL skips multiplying by an alpha of 255, and by a white or opaque tint: multiplying by
// 255 and dividing by 255 gives the value back, so the same steps serve every pixel.
template <bool kArgb>
void BlendRow(const uint32_t* __restrict src, uint32_t* __restrict dst, int width, TintedBlendColor tint) {
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time, two to a register of 16-bit lanes in the destination's order (B, G,
    // R, then alpha). Every product and sum stays below 65536.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
    const __m128i tints = _mm_setr_epi16(static_cast<short>(tb), static_cast<short>(tg), static_cast<short>(tr),
                                         static_cast<short>(ta), static_cast<short>(tb), static_cast<short>(tg),
                                         static_cast<short>(tr), static_cast<short>(ta));
    const __m128i colourOnly = _mm_set1_epi32(0x00FFFFFF);
    auto div255 = [&](__m128i v) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8); };
    auto blendTwo = [&](__m128i s, __m128i d) {
        if constexpr (!kArgb) {  // R, G, B, A bytes: swap R and B into the destination's order
            s = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 0, 1, 2));
            s = _mm_shufflehi_epi16(s, _MM_SHUFFLE(3, 0, 1, 2));
        }
        const __m128i m = div255(_mm_mullo_epi16(s, tints));  // tinted colour, and the alpha
        __m128i alpha = _mm_shufflelo_epi16(m, _MM_SHUFFLE(3, 3, 3, 3));
        alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i premultiplied = div255(_mm_mullo_epi16(m, alpha));
        return _mm_add_epi16(premultiplied, div255(_mm_mullo_epi16(_mm_sub_epi16(full, alpha), d)));
    };
    // Opaque white texels (the middle of a shape) all give the same colour and the same share of
    // the destination: worked out once.
    const __m128i white = _mm_set1_epi32(-1);
    const __m128i whiteLanes = _mm_unpacklo_epi8(white, zero);
    const __m128i whiteColour = blendTwo(whiteLanes, zero);
    __m128i whiteKeep = _mm_sub_epi16(full, div255(_mm_mullo_epi16(whiteLanes, tints)));
    whiteKeep = _mm_shufflehi_epi16(_mm_shufflelo_epi16(whiteKeep, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        // Four fully transparent texels leave the destination's colour as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), zero)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_and_si128(d, colourOnly));
            continue;
        }
        __m128i low, high;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, white)) == 0xFFFF) {
            low = _mm_add_epi16(whiteColour, div255(_mm_mullo_epi16(whiteKeep, _mm_unpacklo_epi8(d, zero))));
            high = _mm_add_epi16(whiteColour, div255(_mm_mullo_epi16(whiteKeep, _mm_unpackhi_epi8(d, zero))));
        } else {
            low = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
            high = blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_and_si128(_mm_packus_epi16(low, high), colourOnly));
    }
#endif
    for (; x < width; ++x) {
        const uint32_t s = src[x], d = dst[x];
        const uint32_t sr = kArgb ? (s >> 16) & 0xFF : s & 0xFF;
        const uint32_t sg = (s >> 8) & 0xFF;
        const uint32_t sb = kArgb ? s & 0xFF : (s >> 16) & 0xFF;
        const uint32_t a = Div255((s >> 24) * ta);
        const uint32_t r = Div255(Div255(sr * tr) * a);
        const uint32_t g = Div255(Div255(sg * tg) * a);
        const uint32_t b = Div255(Div255(sb * tb) * a);
        const uint32_t keep = 255 - a;
        const uint32_t dr = r + Div255(keep * ((d >> 16) & 0xFF));
        const uint32_t dg = g + Div255(keep * ((d >> 8) & 0xFF));
        const uint32_t db = b + Div255(keep * (d & 0xFF));
        dst[x] = dr << 16 | dg << 8 | db;
    }
}

}  // namespace

void TintedBlend(const uint32_t* src, int srcPitch, bool argb, uint32_t* dst, int dstPitch, int width, int height,
                 TintedBlendColor tint) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* from = src + static_cast<long>(y) * srcPitch;
        uint32_t* to = dst + static_cast<long>(y) * dstPitch;
        if (argb)
            BlendRow<true>(from, to, width, tint);
        else
            BlendRow<false>(from, to, width, tint);
    }
}

void TintedCopyToArgb(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height,
                      TintedBlendColor tint) {
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    const bool untinted = (tr & tg & tb & ta) == 255;
    for (int y = 0; y < height; ++y) {
        const uint32_t* from = src + static_cast<long>(y) * srcPitch;
        uint32_t* to = dst + static_cast<long>(y) * dstPitch;
        int x = 0;
        if (untinted) {  // R and B change places: plain bit moves, which the compiler vectorises
            for (; x < width; ++x) {
                const uint32_t s = from[x];
                to[x] = (s & 0xFF00FF00u) | (s & 0xFFu) << 16 | (s >> 16 & 0xFFu);
            }
        }
        for (; x < width; ++x) {
            const uint32_t s = from[x];
            const uint32_t r = Div255((s & 0xFF) * tr), g = Div255(((s >> 8) & 0xFF) * tg);
            const uint32_t b = Div255(((s >> 16) & 0xFF) * tb), a = Div255((s >> 24) * ta);
            to[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
}

}  // namespace qv
