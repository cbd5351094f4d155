// Base of the drawable user-interface elements: a colour and whether raycasts can hit it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace qv {

class Renderer;
class Texture;
class RectTransform;

// Where and how strongly a graphic is drawn this frame, as the layout pass found it.
struct GraphicPlacement {
    Affine toScreen;     // local units -> screen pixels
    Rect rect;           // local rectangle relative to the pivot
    float alpha = 1;     // accumulated CanvasGroup alpha
    float pixelsPerUnit = 1;  // the canvas scale factor
};

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Changes on its own over a still picture (a breathing prompt): drawn as an overlay quad, which
    // a window takes away and blends anew over the pixels saved from under it.
    bool overlay = false;

    RectTransform* rectTransform() const;

    // Submits the graphic; called by UiSystem::Draw with the clip already set.
    virtual void DrawGraphic(Renderer& renderer, const GraphicPlacement& placement) = 0;
    // Whether this graphic, drawn with `placement`, paints every pixel of its rectangle with an
    // opaque colour, so that nothing under it shows (a plain fill at full alpha).
    virtual bool PaintsOpaquely(const GraphicPlacement&) const { return false; }
    // Whether it paints its whole rectangle in one colour (opaque or not), as a dimmer does.
    virtual bool PaintsPlainly(const GraphicPlacement&) const { return false; }

    void Dump(DumpFields& out) const override;

protected:
    // A quad covering `local` (in the placement's local units) with the texture region `uv`
    // (normalized, v downwards) and `tint`; a null texture draws plain colour.
    void DrawRect(Renderer& renderer, const Texture* texture, const GraphicPlacement& placement, const Rect& local,
                  const Rect& uv, Color tint) const;
};

}  // namespace qv
