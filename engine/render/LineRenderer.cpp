// Lines as quads.
#include "engine/render/LineRenderer.h"

#include <fmt/format.h>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace qv {

// Turns a line into a quad at draw time: both ends are brought to world space, moved half the
// width to either side, and only then mapped to the screen by the camera. The node's transform
// therefore moves the ends but does not scale the width. The dump reports the same world-space
// ends.
Vec2 LineRenderer::worldStart() const {
    return useWorldSpace ? startPoint.xy() : node()->localToWorld().Apply(startPoint).xy();
}
Vec2 LineRenderer::worldEnd() const {
    return useWorldSpace ? endPoint.xy() : node()->localToWorld().Apply(endPoint).xy();
}

void LineRenderer::Draw(Renderer& renderer, const Camera& camera) {
    // One visible end is enough to draw, since the colour fades along the line.
    if (width <= 0 || (startColor.a <= 0 && endColor.a <= 0)) return;
    Vec2 a = worldStart(), b = worldEnd();
    Vec2 dir = (b - a).Normalized();
    if (dir == Vec2{}) return;  // a line of no length has no direction to be wide across
    // For a line from (0, 0) to (2, 0) of width 0.1, side is (0, 0.05), so the corners lie at y
    // -0.05 and 0.05.
    Vec2 side = Vec2{-dir.y, dir.x} * (width * 0.5f);
    const Vertex vertices[4] = {
        {camera.WorldToScreen(a - side), startColor, {0, 0}},
        {camera.WorldToScreen(b - side), endColor, {1, 0}},
        {camera.WorldToScreen(b + side), endColor, {1, 1}},
        {camera.WorldToScreen(a + side), startColor, {0, 1}},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    renderer.DrawTriangles(nullptr, vertices, kIndices);
}

void LineRenderer::Dump(DumpFields& out) const {
    Vec2 a = worldStart(), b = worldEnd();
    out.AddRaw("points", fmt::format("[{}, {}, {}, {}]", DumpFields::Number(a.x), DumpFields::Number(a.y),
                                     DumpFields::Number(b.x), DumpFields::Number(b.y)));
    out.Add("width", width);
    out.Add("color", ColorHexString(startColor));
    // Left out when both ends match, so a dump without it means one colour throughout.
    if (!(endColor == startColor)) out.Add("endColor", ColorHexString(endColor));
    out.Add("sortingOrder", sortingOrder);
}

}  // namespace qv
