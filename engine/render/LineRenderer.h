// A straight line between two points drawn as a quad of the given width, its colour running from
// the start colour to the end colour.
#pragma once

#include "engine/math/Vec3.h"
#include "engine/render/WorldDrawable.h"

namespace qv {

class LineRenderer : public WorldDrawable {
    QV_COMPONENT(LineRenderer)
public:
    Vec3 startPoint;
    Vec3 endPoint;
    // Points in world space; otherwise in the node's local space (moving with the node).
    bool useWorldSpace = true;
    float width = 0.1f;  // world units
    Color startColor = Color::White();
    Color endColor = Color::White();

    void SetPositions(Vec3 start, Vec3 end) {
        startPoint = start;
        endPoint = end;
    }
    void SetColor(Color c) { startColor = endColor = c; }
    // The end points in world space.
    Vec2 worldStart() const;
    Vec2 worldEnd() const;

    void Draw(Renderer& renderer, const Camera& camera) override;
    void Dump(DumpFields& out) const override;
};

}  // namespace qv
