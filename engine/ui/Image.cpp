// Images: the sprite's texture at the drawn size, or a plain rectangle.
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace qv {

// Draws a sprite, or a plain rectangle without one, as a single tinted quad. The tint's alpha is
// multiplied by the placement's alpha, and the opaque and plain tests use the same product, so
// they agree with what is drawn. For a sprite, the rectangle is first fitted to its proportions if
// asked, then measured in screen pixels, and that size selects the texture. Native sizing instead
// changes the RectTransform, and does nothing without a valid sprite.
void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite || !sprite->valid()) return;
    // Canvas units match pixels at 100 sprite pixels per unit, as Unity's reference density.
    const float density = sprite->pixelsPerUnit > 0 ? 100.0f / sprite->pixelsPerUnit : 1.0f;
    const Vec2 native{sprite->region.width * density, sprite->region.height * density};
    // Collapses stretched anchors to their lower corner so the size is the native size alone.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = native;
}

// The tighter side decides: a 50 by 50 sprite in a 200 by 100 rectangle becomes 100 by 100, moved
// right by 50. Empty sizes return the rectangle unchanged, which avoids dividing by zero.
Rect Image::FitAspect(const Rect& rect, Vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const float spriteAspect = spriteSize.x / spriteSize.y;
    const float rectAspect = rect.width / rect.height;
    Rect r = rect;
    if (spriteAspect > rectAspect) {
        r.height = rect.width / spriteAspect;
        r.y = rect.y + (rect.height - r.height) * 0.5f;
    } else {
        r.width = rect.height * spriteAspect;
        r.x = rect.x + (rect.width - r.width) * 0.5f;
    }
    return r;
}

// An image with a sprite doesn't qualify at any alpha, since its texture may have see-through
// pixels.
bool Image::PaintsOpaquely(const GraphicPlacement& placement) const {
    return !sprite && color.a * placement.alpha >= 1.0f;
}

bool Image::PaintsPlainly(const GraphicPlacement& placement) const { return !sprite && color.a * placement.alpha > 0; }

void Image::DrawGraphic(Renderer& renderer, const GraphicPlacement& placement) {
    Color tint = color;
    tint.a *= placement.alpha;
    if (tint.a <= 0) return;
    if (!sprite) {
        DrawRect(renderer, nullptr, placement, placement.rect, Rect{0, 0, 1, 1}, tint);
        return;
    }
    if (!sprite->valid()) return;
    Rect local = preserveAspect ? FitAspect(placement.rect, sprite->region.size()) : placement.rect;
    // Pixel size on screen: the local size through the placement's linear part.
    const Vec2 ex = placement.toScreen.ApplyVector({local.width, 0});
    // Taking lengths of the mapped edges keeps the size right under rotation, where the x and y
    // parts alone would not.
    const Vec2 ey = placement.toScreen.ApplyVector({0, local.height});
    const int pw = static_cast<int>(std::lround(ex.Length()));
    const int ph = static_cast<int>(std::lround(ey.Length()));
    // A side under half a pixel rounds to 0 and nothing is drawn.
    if (pw <= 0 || ph <= 0) return;
    Rect region;
    const Texture* texture = SpriteTexture(*sprite, pw, ph, &region);
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return;
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // The region is divided by the size of the texture just returned, not the sprite's own, as the
    // texture depends on the drawn size.
    const Rect uv{region.x / tw, region.y / th, region.width / tw, region.height / th};
    DrawRect(renderer, texture, placement, local, uv, tint);
}

void Image::Dump(DumpFields& out) const {
    Graphic::Dump(out);
    out.Add("sprite", sprite ? sprite->name : std::string());
    out.Add("preserveAspect", preserveAspect);
}

}  // namespace qv
