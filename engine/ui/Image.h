// A sprite stretched over its rectangle, tinted by its colour; a plain filled rectangle when it
// has no sprite.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace qv {

struct Sprite;

class Image : public Graphic {
    QV_COMPONENT(Image)

public:
    std::shared_ptr<const Sprite> sprite;
    // Keeps the sprite's proportions, centred in the rectangle, instead of stretching it.
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's pixel size (100 pixels per unit = one canvas unit a pixel).
    void SetNativeSize();

    void DrawGraphic(Renderer& renderer, const GraphicPlacement& placement) override;
    void Dump(DumpFields& out) const override;

    // The part of `rect` a sprite of `spriteSize` covers when its aspect is preserved.
    bool PaintsOpaquely(const GraphicPlacement& placement) const override;
    bool PaintsPlainly(const GraphicPlacement& placement) const override;
    static Rect FitAspect(const Rect& rect, Vec2 spriteSize);
};

}  // namespace qv
