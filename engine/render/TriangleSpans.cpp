// Scan conversion of triangles into row spans at pixel centres.
#include "engine/render/TriangleSpans.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

// x where the edge from p to q crosses the row at height y (p.y != q.y).
float CrossingX(Vec2 p, Vec2 q, float y) { return p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y); }

// First pixel whose centre is at or after x.
int FirstCentreAtOrAfter(float x) { return static_cast<int>(std::ceil(x - 0.5f)); }

}  // namespace

void AddTriangleSpans(Vec2 a, Vec2 b, Vec2 c, int width, int height, std::vector<PixelSpan>& out) {
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y) &&
          std::isfinite(c.x) && std::isfinite(c.y)))
        return;
    // Sort by height: a top, c bottom.
    if (b.y < a.y) std::swap(a, b);
    if (c.y < b.y) std::swap(b, c);
    if (b.y < a.y) std::swap(a, b);
    if (c.y == a.y) return;  // no area
    const int rowFirst = std::max(0, FirstCentreAtOrAfter(a.y));
    const int rowEnd = std::min(height, FirstCentreAtOrAfter(c.y));  // centres at or below c.y are outside
    for (int row = rowFirst; row < rowEnd; ++row) {
        const float y = static_cast<float>(row) + 0.5f;
        const float xLong = CrossingX(a, c, y);
        const float xShort = y < b.y ? CrossingX(a, b, y) : (c.y != b.y ? CrossingX(b, c, y) : b.x);
        const float left = std::min(xLong, xShort), right = std::max(xLong, xShort);
        const int x0 = std::max(0, FirstCentreAtOrAfter(left));
        const int x1 = std::min(width, FirstCentreAtOrAfter(right));
        if (x1 > x0) out.push_back({row, x0, x1});
    }
}

void MergeSpans(std::vector<PixelSpan>& spans) {
    if (spans.size() < 2) return;
    std::sort(spans.begin(), spans.end(),
              [](const PixelSpan& p, const PixelSpan& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; });
    size_t kept = 0;
    for (size_t i = 1; i < spans.size(); ++i) {
        PixelSpan& last = spans[kept];
        const PixelSpan& next = spans[i];
        if (next.y == last.y && next.x0 <= last.x1)
            last.x1 = std::max(last.x1, next.x1);
        else
            spans[++kept] = next;
    }
    spans.resize(kept + 1);
}

}  // namespace qv
