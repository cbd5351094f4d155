// Gradient fill of a background rectangle.
#include "game/ui/BackgroundImage.h"

#include <array>

#include "engine/core/DumpFields.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawable.h"

namespace qv {

void BackgroundImage::DrawGraphic(Renderer& renderer, const GraphicPlacement& placement) {
    // Without a material both ends are white, so the rectangle comes out in the element's own
    // colour.
    const Color top = (material ? material->GetColor("_Color") : Color::White()) * color;
    const Color bottom = (material ? material->GetColor("_Color2") : Color::White()) * color;
    const Rect& r = placement.rect;
    const Vec2 corners[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    std::array<Vertex, 4> v;
    for (size_t i = 0; i < 4; ++i) {
        Vec3 p = placement.toScreen.Apply({corners[i].x, corners[i].y, 0});
        // Corners 0 and 1 lie on the rectangle's low-y edge and take `_Color2`, so this test and
        // the order of `corners` must change together. `c` is a copy: scaling its alpha leaves
        // `top` and `bottom` intact for the next corner.
        Color c = i < 2 ? bottom : top;
        c.a *= placement.alpha;
        v[i] = Vertex{{p.x, p.y}, c, {}};
    }
    static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
    renderer.DrawTriangles(nullptr, v, kIndices);
}

void BackgroundImage::Dump(DumpFields& out) const {
    Graphic::Dump(out);
    if (material) {
        out.Add("_Color", ColorHexString(material->GetColor("_Color")));
        out.Add("_Color2", ColorHexString(material->GetColor("_Color2")));
    }
}

}  // namespace qv
