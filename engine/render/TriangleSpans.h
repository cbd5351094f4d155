// Pixel spans covered by plain triangles, for filling opaque shapes row by row with rectangle
// fills: on a software renderer that costs the pixels covered instead of each triangle's bounds.
#pragma once

#include <vector>

#include "engine/math/Vec2.h"

namespace qv {

struct PixelSpan {
    int y = 0;
    int x0 = 0;  // first pixel covered
    int x1 = 0;  // one past the last
    bool operator==(const PixelSpan&) const = default;
};

// Adds the spans of the pixels whose centres lie inside triangle abc (either winding), limited
// to [0, width) x [0, height). Edges are half-open (a centre on a left or top edge is inside, on
// a right or bottom edge outside), so triangles sharing an edge cover each pixel once.
void AddTriangleSpans(Vec2 a, Vec2 b, Vec2 c, int width, int height, std::vector<PixelSpan>& out);

// Sorts spans by row and position and joins those that touch or overlap.
void MergeSpans(std::vector<PixelSpan>& spans);

}  // namespace qv
