// A circle a press in the world can hit: centred at `offset` in the node's local space, its radius
// scaled by the larger of the node's lossy x and y scales.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace qv {

class Camera;

class CircleCollider : public Component {
    QV_COMPONENT(CircleCollider)
public:
    float radius = 0.5f;
    Vec2 offset{};

    Vec2 worldCenter() const;
    float worldRadius() const;
    bool OverlapPoint(Vec2 world) const;
    // The collider's bounding square in screen pixels through `camera` (the main camera when null);
    // an empty rectangle when there is no camera. Its centre is where a tap lands on the collider.
    Rect ScreenRect(const Camera* camera = nullptr) const;

    void Dump(DumpFields& out) const override;
};

}  // namespace qv
