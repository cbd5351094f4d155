// Background shapes: ear-clipping triangulation and drawing.
#include "game/level/ShapeRenderer.h"

#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

namespace qv {
namespace {

// Collects filled polygons and circles into one triangle list and draws it through the camera.
// AddPolygon and AddCircle append points, a colour per point and indices, each shape offset by the
// number of points already stored. Triangulate repeatedly cuts off a convex corner whose triangle
// holds no other vertex, using Cross, which is positive when o, a, b turn counter-clockwise. Draw
// projects the stored points again on each call and leaves the triangles as they are.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Each product tells on which side of an edge p lies, and mixed signs mean outside. Zero counts
// for neither sign, so a point on an edge or a corner is inside and blocks the ear.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

}  // namespace

std::vector<int> ShapeRenderer::Triangulate(std::span<const Vec2> points) {
    std::vector<int> result;
    const int n = static_cast<int>(points.size());
    if (n < 3) return result;
    // Twice the signed area by the shoelace formula; only its sign matters. For (0,0), (1,0),
    // (1,1) the terms are 0, 1 and 0, so the sum is positive: counter-clockwise.
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = points[static_cast<size_t>(i)], b = points[static_cast<size_t>((i + 1) % n)];
        area += a.x * b.y - b.x * a.y;
    }
    // The ring holds indices into the caller's points, reversed for clockwise input, so that a
    // positive Cross means a convex corner below and the result still refers to the caller's
    // order.
    std::vector<int> ring(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) ring[static_cast<size_t>(i)] = area >= 0 ? i : n - 1 - i;  // counter-clockwise
    auto at = [&](size_t i) { return points[static_cast<size_t>(ring[i])]; };
    // Only a ceiling: each pass shortens the ring by one, either by clipping an ear or by dropping
    // a point.
    size_t guard = 0;
    while (ring.size() > 3 && guard++ < points.size() * points.size()) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            const size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
            const Vec2 a = at(ip), b = at(i), c = at(in);
            if (Cross(a, b, c) <= 0) continue;  // reflex or flat corner
            bool inside = false;
            for (size_t j = 0; j < ring.size() && !inside; ++j)
                if (j != ip && j != i && j != in) inside = InTriangle(at(j), a, b, c);
            if (inside) continue;
            result.insert(result.end(), {ring[ip], ring[i], ring[in]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Flat corners only (collinear runs): drop one and go on.
            ring.erase(ring.begin());
        }
    }
    // The last three corners need no test. A convex quadrilateral gives one clipped ear and this
    // triangle, six indices in all.
    if (ring.size() == 3) result.insert(result.end(), {ring[0], ring[1], ring[2]});
    return result;
}

void ShapeRenderer::AddPolygon(std::span<const Vec2> points, Color color) {
    // Taken before the points are appended: after a first shape of four points the base is 4, so
    // index 0 of the next shape becomes 4.
    const int base = static_cast<int>(points_.size());
    for (int idx : Triangulate(points)) indices_.push_back(base + idx);
    for (Vec2 p : points) {
        points_.push_back(p);
        colors_.push_back(color);
    }
}

void ShapeRenderer::AddCircle(Vec2 center, float radius, Color color, int segments) {
    const int base = static_cast<int>(points_.size());
    points_.push_back(center);
    colors_.push_back(color);
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * Mathf::kPi * static_cast<float>(i) / static_cast<float>(segments);
        points_.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
        colors_.push_back(color);
    }
    // The centre is at base and rim point i at base + 1 + i. The modulo closes the fan: with 40
    // segments the last slice joins rim points 39 and 0.
    for (int i = 0; i < segments; ++i) indices_.insert(indices_.end(), {base, base + 1 + i, base + 1 + (i + 1) % segments});
}

void ShapeRenderer::Draw(Renderer& renderer, const Camera& camera) {
    if (indices_.empty()) return;
    // Points stay in local space and are transformed here, so moving the node needs no rebuild of
    // the shapes.
    const Affine m = node()->localToWorld();
    vertices_.resize(points_.size());
    for (size_t i = 0; i < points_.size(); ++i)
        vertices_[i] = Vertex{camera.WorldToScreen(m.Apply({points_[i].x, points_[i].y, 0})), colors_[i], {}};
    renderer.DrawTriangles(nullptr, vertices_, indices_);
}

void ShapeRenderer::Dump(DumpFields& out) const {
    out.Add("sortingOrder", sortingOrder);
    out.Add("triangles", static_cast<int>(triangleCount()));
}

}  // namespace qv
