// The opaque white middle of a picture: the run of white through the centre on each row, and the
// best band of rows around the centre row.
#include "engine/render/OpaqueInterior.h"

#include <algorithm>
#include <vector>

namespace qv {

TexelRect OpaqueWhiteInterior(const uint32_t* pixels, int width, int height, int pitch) {
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    if (!pixels || width <= 0 || height <= 0) return {};
    const int cx = width / 2, cy = height / 2;
    auto row = [&](int y) { return pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch); };
    if (row(cy)[cx] != kWhite) return {};
    // Each row's white run through the centre column, [left, right).
    struct Run {
        int left, right;
    };
    std::vector<Run> runs(static_cast<size_t>(height), Run{0, 0});
    int top = cy, bottom = cy;  // the rows whose centre pixel is white: [top, bottom]
    auto measure = [&](int y) {
        const uint32_t* p = row(y);
        if (p[cx] != kWhite) return false;
        int l = cx, r = cx + 1;
        while (l > 0 && p[l - 1] == kWhite) --l;
        while (r < width && p[r] == kWhite) ++r;
        runs[static_cast<size_t>(y)] = {l, r};
        return true;
    };
    measure(cy);
    while (top > 0 && measure(top - 1)) --top;
    while (bottom + 1 < height && measure(bottom + 1)) ++bottom;
    // Bands of rows from cy - k to cy + k (as far as each side goes), narrowed to the runs they
    // hold in common; the widest area wins.
    TexelRect best;
    int left = runs[static_cast<size_t>(cy)].left, right = runs[static_cast<size_t>(cy)].right;
    for (int k = 0;; ++k) {
        const int a = std::max(top, cy - k), b = std::min(bottom, cy + k);
        left = std::max({left, runs[static_cast<size_t>(a)].left, runs[static_cast<size_t>(b)].left});
        right = std::min({right, runs[static_cast<size_t>(a)].right, runs[static_cast<size_t>(b)].right});
        const int area = (right - left) * (b - a + 1);
        if (area > best.width * best.height) best = {left, a, right - left, b - a + 1};
        if (a == top && b == bottom) break;
    }
    return best;
}

}  // namespace qv
