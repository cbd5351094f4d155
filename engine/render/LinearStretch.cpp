// The stretch as SDL computes it: fixed-point source positions with 16 fraction bits, a weight of
// 7 bits between two texels, the first destination pixel's centre mapped as pixman maps it, and the
// pixels whose position falls before the first or past the last pair of texels clamped to them.
#include "engine/render/LinearStretch.h"

#include <algorithm>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {
namespace {

constexpr int kPrecision = 7;
constexpr int kFracOne = 1 << kPrecision;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Where each destination pixel reads along one axis: its first texel, its weight towards the next,
// and whether it takes the next texel at all (a row past the ends reads one row twice).
struct Tap {
    int index;
    int frac;
    bool pair;
};

std::vector<Tap> Taps(int srcN, int dstN, bool padsReadOnePair) {
    const int step = static_cast<int>((static_cast<uint32_t>(srcN) << 16) / static_cast<uint32_t>(dstN));
    int x0 = static_cast<int>((static_cast<int64_t>(step) * 0x8000 + 0x8000) >> 16);
    x0 -= 0x8000;
    int leftPad = 0, rightPad = 0;
    for (int i = 0, sum = x0; i < dstN; ++i, sum += step) {
        if (sum < 0)
            ++leftPad;
        else if (static_cast<int>(static_cast<uint32_t>(sum) >> 16) > srcN - 2)
            ++rightPad;
    }
    std::vector<Tap> taps(static_cast<size_t>(dstN));
    for (int i = 0; i < dstN; ++i) {
        Tap& t = taps[static_cast<size_t>(i)];
        if (padsReadOnePair) {
            // Columns: the padding reads the first or the last pair, wholly one side of it.
            if (i < leftPad) {
                t = {0, 0, true};
            } else if (i >= dstN - rightPad) {
                t = {srcN - 2, kFracOne, true};
            } else {
                const int sum = x0 + (leftPad + (i - leftPad)) * step;
                t = {static_cast<int>(static_cast<uint32_t>(sum) >> 16),
                     static_cast<int>(static_cast<uint32_t>(sum >> (16 - kPrecision)) & (kFracOne - 1)), true};
            }
        } else {
            // Rows: the padding reads the first or the last row alone.
            const int sum = x0 + i * step;
            const bool inside = !(i < leftPad || i > dstN - 1 - rightPad);
            t = {inside ? static_cast<int>(static_cast<uint32_t>(sum) >> 16) : (i < leftPad ? 0 : srcN - 1),
                 inside ? static_cast<int>(static_cast<uint32_t>(sum >> (16 - kPrecision)) & (kFracOne - 1)) : 0, inside};
        }
    }
    return taps;
}

// One texel from the 2 x 2 around it, each channel weighted down the rows and then across without
// rounding in between, as SDL's vector code does, step for step (its plain C code rounds in
// between, and differs).
inline uint32_t Bilinear(const uint32_t* top, const uint32_t* bottom, int fracH, int fracW) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i h0 = _mm_set1_epi16(static_cast<short>(fracH)), h1 = _mm_set1_epi16(static_cast<short>(kFracOne - fracH));
    const __m128i w = _mm_set_epi16(static_cast<short>(fracW), static_cast<short>(kFracOne - fracW), static_cast<short>(fracW),
                                    static_cast<short>(kFracOne - fracW), static_cast<short>(fracW),
                                    static_cast<short>(kFracOne - fracW), static_cast<short>(fracW),
                                    static_cast<short>(kFracOne - fracW));
    const __m128i upper = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(top));
    const __m128i lower = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom));
    __m128i k = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(upper, zero), h1),
                              _mm_mullo_epi16(_mm_unpacklo_epi8(lower, zero), h0));
    // The left texel's four sums next to the right one's, then each pair weighted and added.
    const __m128i l = _mm_unpacklo_epi64(k, k);
    k = _mm_madd_epi16(_mm_unpackhi_epi16(l, k), w);
    const __m128i d = _mm_srli_epi32(k, 2 * kPrecision);
    const __m128i e = _mm_packs_epi32(d, d);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(e, e)));
#else
    const uint32_t h0 = static_cast<uint32_t>(fracH), h1 = kFracOne - h0;
    const uint32_t w0 = static_cast<uint32_t>(fracW), w1 = kFracOne - w0;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t left = h1 * ((top[0] >> shift) & 0xFF) + h0 * ((bottom[0] >> shift) & 0xFF);
        const uint32_t right = h1 * ((top[1] >> shift) & 0xFF) + h0 * ((bottom[1] >> shift) & 0xFF);
        out |= ((w1 * left + w0 * right) >> (2 * kPrecision)) << shift;
    }
    return out;
#endif
}

}  // namespace

bool StretchLinear(const uint32_t* src, int srcW, int srcH, int srcPitch, uint32_t* dst, int dstW, int dstH,
                   int dstPitch, TexelRect white, bool swapRedBlue) {
    if (srcW < 2 || srcH < 2 || dstW <= 0 || dstH <= 0) return false;
    const std::vector<Tap> columns = Taps(srcW, dstW, true);
    const std::vector<Tap> rows = Taps(srcH, dstH, false);
    // The destination columns whose two texels both lie in the white columns: a run, since the
    // texels move right with the columns.
    int whiteFrom = dstW, whiteTo = dstW;
    if (!white.empty()) {
        auto inWhite = [&](const Tap& c) { return c.index >= white.x && c.index + 1 < white.x + white.width; };
        const auto first = std::find_if(columns.begin(), columns.end(), inWhite);
        whiteFrom = static_cast<int>(first - columns.begin());
        whiteTo = static_cast<int>(std::find_if_not(first, columns.end(), inWhite) - columns.begin());
    }
    for (int y = 0; y < dstH; ++y) {
        const Tap& r = rows[static_cast<size_t>(y)];
        const uint32_t* row0 = src + static_cast<long>(r.index) * srcPitch;
        const uint32_t* row1 = r.pair ? row0 + srcPitch : row0;
        const int last = r.index + (r.pair ? 1 : 0);
        const bool whiteRows = !white.empty() && r.index >= white.y && last < white.y + white.height;
        uint32_t* out = dst + static_cast<long>(y) * dstPitch;
        auto interpolate = [&](int from, int to) {
            for (int x = from; x < to; ++x) {
                const Tap& c = columns[static_cast<size_t>(x)];
                const uint32_t* top = row0 + c.index;
                const uint32_t* bottom = row1 + c.index;
                // Four transparent black texels (a picture's margin) give transparent black.
                const uint32_t v =
                    (top[0] | top[1] | bottom[0] | bottom[1]) == 0 ? 0 : Bilinear(top, bottom, r.frac, c.frac);
                out[x] = swapRedBlue ? (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu) : v;
            }
        };
        if (whiteRows && whiteFrom < whiteTo) {
            interpolate(0, whiteFrom);
            std::fill(out + whiteFrom, out + whiteTo, kWhite);
            interpolate(whiteTo, dstW);
        } else {
            interpolate(0, dstW);
        }
    }
    return true;
}

}  // namespace qv
