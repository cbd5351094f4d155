// A sprite: a texture region with a pivot and a pixels-per-unit density.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace qv {

class Texture;

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect region;                  // in texture pixels; the whole texture when built by the loader
    Vec2 pivot{0.5f, 0.5f};       // normalized, (0, 0) is bottom left
    float pixelsPerUnit = 100.0f;
    std::string name;

    // Size in world units at scale 1.
    Vec2 worldSize() const { return {region.width / pixelsPerUnit, region.height / pixelsPerUnit}; }
};

}  // namespace qv
