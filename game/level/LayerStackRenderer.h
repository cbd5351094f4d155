// Draws the layer stack of one level picture as a single cached texture: the layers' own sprite
// renderers describe each layer (sprite, colour, place) and draw into the cache, which is remade
// only when the stack changes shape, not when it merely moves.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/DrawingCache.h"
#include "engine/render/WorldDrawable.h"

namespace qv {

class SpriteRenderer;

class LayerStackRenderer : public WorldDrawable {
    QV_COMPONENT(LayerStackRenderer)

public:
    // Takes over drawing the layers (in their drawing order: sorting order, then the order given)
    // and draws at the highest of their sorting orders.
    void SetLayers(const std::vector<SpriteRenderer*>& layers);
    int cacheRebuilds() const { return cache_.rebuilds(); }

    void Draw(Renderer& renderer, const Camera& camera) override;
    void Dump(DumpFields& out) const override;

private:
    std::vector<Handle<SpriteRenderer>> layers_;
    DrawingCache cache_;
};

}  // namespace qv
