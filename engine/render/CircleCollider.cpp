// Circle hit tests in world space.
#include "engine/render/CircleCollider.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"

namespace qv {

// The whole node transform applies to the offset, so the centre turns and scales with the node.
Vec2 CircleCollider::worldCenter() const { return node()->localToWorld().Apply(offset).xy(); }

float CircleCollider::worldRadius() const {
    Vec3 s = node()->lossyScale();
    // Mirrored nodes have negative scales, hence the absolute values: radius 0.5 under scale (-2,
    // 1) gives 1.
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider::OverlapPoint(Vec2 world) const {
    const float r = worldRadius();
    // Comparing squares needs no root, and a point exactly on the edge counts as a hit.
    return (world - worldCenter()).SqrLength() <= r * r;
}

Rect CircleCollider::ScreenRect(const Camera* camera) const {
    if (!camera) camera = Camera::main();
    if (!camera) return {};
    const Vec2 c = camera->WorldToScreen(worldCenter());
    // At 192 pixels per unit a world radius of 0.5 becomes 96, giving a square 192 pixels wide.
    const float r = worldRadius() * camera->pixelsPerUnit();
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

void CircleCollider::Dump(DumpFields& out) const {
    out.Add("radius", radius);
    Rect r = ScreenRect();
    out.AddRaw("screenRect", fmt::format("[{}, {}, {}, {}]", DumpFields::Number(r.x), DumpFields::Number(r.y),
                                         DumpFields::Number(r.width), DumpFields::Number(r.height)));
}

}  // namespace qv
