// Sprite quads in world space.
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"

namespace qv {

// Draws a sprite as one textured quad. The local corners come from the sprite's size and pivot,
// the node's transform takes them to world space and the camera to the screen. The on-screen edge
// lengths then choose the texture, and the region to sample becomes fractions of that texture.
// Flips change only these fractions, so the corners are the same whichever way the picture faces.
std::string ColorHexString(Color c) {
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
}

void SpriteRenderer::WorldCorners(Vec2 out[4]) const {
    Vec2 size = sprite ? sprite->worldSize() : Vec2{};
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    // A 2 × 1 sprite with a centred pivot spans x -1 to 1 and y -0.5 to 0.5.
    float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    Affine m = node()->localToWorld();
    out[0] = m.Apply({x0, y0}).xy();
    out[1] = m.Apply({x1, y0}).xy();
    out[2] = m.Apply({x1, y1}).xy();
    out[3] = m.Apply({x0, y1}).xy();
}

void SpriteRenderer::Draw(Renderer& renderer, const Camera& camera) {
    if (!sprite || !sprite->valid() || color.a <= 0) return;
    Vec2 corners[4];
    WorldCorners(corners);
    for (Vec2& c : corners) c = camera.WorldToScreen(c);
    // Measured along the bottom and left edges, so rotation does not change the requested size.
    const int drawnW = static_cast<int>(std::ceil(Vec2::Distance(corners[0], corners[1])));
    const int drawnH = static_cast<int>(std::ceil(Vec2::Distance(corners[0], corners[3])));
    Rect region;
    const Texture* texture = SpriteTexture(*sprite, drawnW, drawnH, &region);
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    Rect uv{region.x / tw, region.y / th, region.width / tw, region.height / th};
    // Starts at the far edge and runs backwards: x 0.25 with width 0.5 becomes x 0.75 with width
    // -0.5.
    if (flipX) uv = {uv.x + uv.width, uv.y, -uv.width, uv.height};
    if (flipY) uv = {uv.x, uv.y + uv.height, uv.width, -uv.height};
    renderer.DrawQuad(texture, corners, uv, color);
}

void SpriteRenderer::Dump(DumpFields& out) const {
    out.Add("sprite", sprite ? sprite->name : std::string());
    out.Add("color", ColorHexString(color));
    out.Add("sortingOrder", sortingOrder);
    if (flipX) out.Add("flipX", true);
    if (flipY) out.Add("flipY", true);
}

}  // namespace qv
