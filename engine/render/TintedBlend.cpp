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
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i low = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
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

}  // namespace qv
