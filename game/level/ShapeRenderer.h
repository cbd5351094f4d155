// Plain filled polygons and circles in the node's local space, for the level's background scenery.
#pragma once

#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawable.h"

namespace qv {

class ShapeRenderer : public WorldDrawable {
    QV_COMPONENT(ShapeRenderer)

public:
    // A simple polygon (either winding, no self-crossings), split into triangles once.
    void AddPolygon(std::span<const Vec2> points, Color color);
    void AddCircle(Vec2 center, float radius, Color color, int segments = 40);
    size_t triangleCount() const { return indices_.size() / 3; }

    // Triangles of a simple polygon by ear clipping, as index triples into `points`.
    static std::vector<int> Triangulate(std::span<const Vec2> points);

    void Draw(Renderer& renderer, const Camera& camera) override;
    void Dump(DumpFields& out) const override;

private:
    std::vector<Vec2> points_;
    std::vector<Color> colors_;
    std::vector<int> indices_;
    std::vector<Vertex> vertices_;  // reused each frame
};

}  // namespace qv
