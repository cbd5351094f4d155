// The stretch as SDL computes it: fixed-point source positions with 16 fraction bits, a weight of
// 7 bits between two texels, the first destination pixel's centre mapped as pixman maps it, and the
// pixels whose position falls before the first or past the last pair of texels clamped to them.
#include "engine/render/LinearStretch.h"

#include <vector>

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
// rounding in between, as SDL's vector code does (its plain C code rounds in between, and differs).
inline uint32_t Bilinear(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, uint32_t fracH, uint32_t fracW) {
    const uint32_t h1 = kFracOne - fracH, w1 = kFracOne - fracW;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t left = h1 * ((c00 >> shift) & 0xFF) + fracH * ((c10 >> shift) & 0xFF);
        const uint32_t right = h1 * ((c01 >> shift) & 0xFF) + fracH * ((c11 >> shift) & 0xFF);
        out |= ((w1 * left + fracW * right) >> (2 * kPrecision)) << shift;
    }
    return out;
}

}  // namespace

bool StretchLinear(const uint32_t* src, int srcW, int srcH, int srcPitch, uint32_t* dst, int dstW, int dstH,
                   int dstPitch, TexelRect white) {
    if (srcW < 2 || srcH < 2 || dstW <= 0 || dstH <= 0) return false;
    const std::vector<Tap> columns = Taps(srcW, dstW, true);
    const std::vector<Tap> rows = Taps(srcH, dstH, false);
    auto inWhite = [&](int first, int last, int from, int size) { return first >= from && last < from + size; };
    for (int y = 0; y < dstH; ++y) {
        const Tap& r = rows[static_cast<size_t>(y)];
        const uint32_t* row0 = src + static_cast<long>(r.index) * srcPitch;
        const uint32_t* row1 = r.pair ? row0 + srcPitch : row0;
        const bool whiteRows = !white.empty() && inWhite(r.index, r.index + (r.pair ? 1 : 0), white.y, white.height);
        const uint32_t fracH = static_cast<uint32_t>(r.frac);
        uint32_t* out = dst + static_cast<long>(y) * dstPitch;
        for (int x = 0; x < dstW; ++x) {
            const Tap& c = columns[static_cast<size_t>(x)];
            if (whiteRows && inWhite(c.index, c.index + 1, white.x, white.width)) {
                out[x] = kWhite;
                continue;
            }
            const uint32_t c00 = row0[c.index], c01 = row0[c.index + 1], c10 = row1[c.index], c11 = row1[c.index + 1];
            // Four transparent black texels (a picture's margin) give transparent black.
            out[x] = (c00 | c01 | c10 | c11) == 0 ? 0 : Bilinear(c00, c01, c10, c11, fracH, static_cast<uint32_t>(c.frac));
        }
    }
    return true;
}

}  // namespace qv
