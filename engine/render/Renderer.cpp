// Helpers shared by every renderer backend.
#include "engine/render/Renderer.h"

namespace qv {

void Renderer::DrawQuad(const Texture* texture, const Vec2 corners[4], Rect uv, Color color) {
    const Vertex vertices[4] = {
        {corners[0], color, {uv.x, uv.y + uv.height}},
        {corners[1], color, {uv.x + uv.width, uv.y + uv.height}},
        {corners[2], color, {uv.x + uv.width, uv.y}},
        {corners[3], color, {uv.x, uv.y}},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, vertices, kIndices);
}

}  // namespace qv
