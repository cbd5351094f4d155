// Shared drawing helper of the graphics: one quad through the renderer's triangles (or as an
// overlay quad).
#include "engine/ui/Graphic.h"

#include <array>
#include <fmt/format.h>

#include "engine/core/DumpFields.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

namespace qv {

RectTransform* Graphic::rectTransform() const { return node() ? node()->GetComponent<RectTransform>() : nullptr; }

void Graphic::DrawRect(Renderer& renderer, const Texture* texture, const GraphicPlacement& placement,
                       const Rect& local, const Rect& uv, Color tint) const {
    // Local y grows upwards and texture v downwards: the lower-left corner samples (u0, v1).
    const Vec2 corners[4] = {local.min(), {local.x + local.width, local.y}, local.max(), {local.x, local.y + local.height}};
    const Vec2 uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
    std::array<Vertex, 4> v;
    for (int i = 0; i < 4; ++i) {
        Vec3 p = placement.toScreen.Apply({corners[i].x, corners[i].y, 0});
        v[static_cast<size_t>(i)] = Vertex{{p.x, p.y}, tint, uvs[i]};
    }
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    if (overlay) {
        renderer.DrawOverlayQuads(texture, v, kIndices);
    } else {
        renderer.DrawTriangles(texture, v, kIndices);
    }
}

void Graphic::Dump(DumpFields& out) const {
    out.Add("color", fmt::format("#{:02x}{:02x}{:02x}{:02x}", ColorByte(color.r), ColorByte(color.g), ColorByte(color.b),
                                 ColorByte(color.a)));
    out.Add("raycastTarget", raycastTarget);
}

}  // namespace qv
