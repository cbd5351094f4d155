// Axis-aligned rectangle: x, y is the minimum corner.
#pragma once

#include "engine/math/Vec2.h"

namespace qv {

// Stores a corner and a size; the far edges are worked out on demand as x + width and y + height.
// Contains counts the minimum edges as inside and the far edges as outside, so two rectangles side
// by side never both claim a point on their shared edge.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    // Takes the larger minimum and the smaller far edge on each axis: 0 to 10 with 6 to 20 gives x
    // 6, width 4. Where an axis does not overlap, its size is held at 0 instead of going negative.
    constexpr Rect Intersect(const Rect& o) const {
        float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
        float x1 = (x + width) < (o.x + o.width) ? (x + width) : (o.x + o.width);
        float y1 = (y + height) < (o.y + o.height) ? (y + height) : (o.y + o.height);
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace qv
