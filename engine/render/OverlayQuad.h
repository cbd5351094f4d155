// One quad of an overlay draw (a spark, a fading prompt), as the idle check's hashing pass noted it: enough to blend it again
// on its own, where and as the whole draw would.
#pragma once

#include <optional>
#include <span>

#include "engine/math/Rect.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Renderer.h"

namespace qv {

struct OverlayQuad {
    const Texture* texture = nullptr;  // lives at least as long as the frame
    Vertex corners[4];
    std::optional<Rect> clip;  // the clip the draw was made under
    PixelRect bounds;          // the pixels it may touch (the damage's rectangle for it); empty when none
};

// Whether an overlay draw is a textured list of quads as Renderer::DrawOverlayQuads describes, so
// that its quads can be noted and drawn one by one.
bool IsOverlayQuadList(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);

}  // namespace qv
