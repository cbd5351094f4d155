// Recognising upright textured quads.
#include "engine/render/UprightQuad.h"

#include <algorithm>

namespace qv {

// The returned pointers refer to elements of `v`, so the result must not outlive the caller's
// vertices.
std::optional<UprightQuad> UprightQuad::Of(std::span<const Vertex> v, std::span<const int> indices) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    if (v.size() != 4 || indices.size() != 6 || !std::equal(indices.begin(), indices.end(), kQuad)) return {};
    // Two vertices must share x exactly when they share u, and y exactly when they share v. A
    // quarter turn fails, since vertices on one vertical edge then differ in u; a mirrored texture
    // passes.
    for (const Vertex& a : v)
        for (const Vertex& b : v)
            if ((a.position.x == b.position.x) != (a.uv.x == b.uv.x) || (a.position.y == b.position.y) != (a.uv.y == b.uv.y))
                return {};
    UprightQuad q{&v[0], &v[0], &v[0], &v[0]};
    for (const Vertex& x : v) {
        if (x.position.x < q.left->position.x) q.left = &x;
        if (x.position.x > q.right->position.x) q.right = &x;
        if (x.position.y < q.top->position.y) q.top = &x;
        if (x.position.y > q.bottom->position.y) q.bottom = &x;
    }
    return q;
}

}  // namespace qv
