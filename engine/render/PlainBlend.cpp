// The plain blend, four pixels at a time in 16-bit lanes: SDL works a pixel at a time in the same
// lanes (products below 65536, shifts by eight), so the vector steps give its results exactly.
#include "engine/render/PlainBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

uint32_t PlainBlendPixel(uint32_t s, uint32_t d) {
    const uint32_t alpha = s >> 24;
    if (alpha == 0) return d;
    if (alpha == 255) return s;
    const uint32_t keep = 255 - alpha;
    uint32_t out = ((alpha * 255) >> 8) + (((d >> 24) * keep) >> 8);
    for (int shift = 16; shift >= 0; shift -= 8)
        out = out << 8 | (((((s >> shift) & 0xFF) * alpha) >> 8) + ((((d >> shift) & 0xFF) * keep) >> 8));
    return out;
}

namespace {

void BlendRow(const uint32_t* __restrict src, uint32_t* __restrict dst, int width) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    // In each pixel's four lanes (B, G, R, A): the alpha lane's source is scaled by 255, the
    // others by the alpha; the destination's by 255 - alpha in all four.
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i full = _mm_set1_epi16(255);
    auto blendTwo = [&](__m128i s, __m128i d) {
        __m128i alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i sourceScale = _mm_or_si128(alpha, alphaLane);
        const __m128i keep = _mm_sub_epi16(full, alpha);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, sourceScale), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
    };
    for (; x + 4 <= width; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i alpha = _mm_and_si128(s, alphaBytes);
        const __m128i transparent = _mm_cmpeq_epi32(alpha, zero);
        if (_mm_movemask_epi8(transparent) == 0xFFFF) continue;  // the four pixels stay as they are
        const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaBytes);
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i low = blendTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blendTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        const __m128i blended = _mm_packus_epi16(low, high);
        // Transparent texels keep the destination, opaque ones replace it, the rest blend.
        const __m128i kept = _mm_and_si128(transparent, d);
        const __m128i replaced = _mm_and_si128(opaque, s);
        const __m128i mixed = _mm_andnot_si128(_mm_or_si128(transparent, opaque), blended);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_or_si128(_mm_or_si128(kept, replaced), mixed));
    }
#endif
    for (; x < width; ++x) dst[x] = PlainBlendPixel(src[x], dst[x]);
}

}  // namespace

void PlainBlend(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int width, int height) {
    for (int y = 0; y < height; ++y)
        BlendRow(src + static_cast<long>(y) * srcPitch, dst + static_cast<long>(y) * dstPitch, width);
}

}  // namespace qv
