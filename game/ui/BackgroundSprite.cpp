// Gradient rectangle in the world.
#include "game/ui/BackgroundSprite.h"

#include <array>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace qv {

void BackgroundSprite::Draw(Renderer& renderer, const Camera& camera) {
    const Color top = material ? material->GetColor("_Color") : Color::White();
    const Color bottom = material ? material->GetColor("_Color2") : Color::White();
    const Affine m = node()->localToWorld();
    // Half the size on each side keeps the rectangle centred on the node: a size of 4 by 2 runs
    // from (-2, -1) to (2, 1).
    const Vec2 h = size * 0.5f;
    const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    std::array<Vertex, 4> v;
    for (size_t i = 0; i < 4; ++i) {
        // The corners are in the node's own space, so they go through its world transform before
        // the camera maps them to the screen. The first two have the lower local y and take
        // `_Color2`.
        Vec2 p = camera.WorldToScreen(m.Apply({corners[i].x, corners[i].y, 0}));
        v[i] = Vertex{p, i < 2 ? bottom : top, {}};
    }
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    renderer.DrawTriangles(nullptr, v, kIndices);
}

void BackgroundSprite::Dump(DumpFields& out) const {
    out.Add("sortingOrder", sortingOrder);
    if (material) {
        out.Add("_Color", ColorHexString(material->GetColor("_Color")));
        out.Add("_Color2", ColorHexString(material->GetColor("_Color2")));
    }
}

}  // namespace qv
