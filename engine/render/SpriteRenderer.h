// Draws a sprite at its node's world transform: the sprite's pivot sits on the node's position
// and pixelsPerUnit texture pixels span one world unit at scale 1.
#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawable.h"

namespace qv {

class SpriteRenderer : public WorldDrawable {
    QV_COMPONENT(SpriteRenderer)
public:
    std::shared_ptr<const Sprite> sprite;  // none: draws nothing
    Color color = Color::White();          // multiplies the sprite's pixels
    bool flipX = false;
    bool flipY = false;

    // The four corners in world space, bottom-left, bottom-right, top-right, top-left (unflipped).
    void WorldCorners(Vec2 out[4]) const;

    void Draw(Renderer& renderer, const Camera& camera) override;
    void Dump(DumpFields& out) const override;
};

}  // namespace qv
