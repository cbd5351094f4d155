// A sprite: a texture region with a pivot and a pixels-per-unit density.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace qv {

class Texture;
class VectorImage;

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect region;                  // in texture pixels; the whole texture when built by the loader
    Vec2 pivot{0.5f, 0.5f};       // normalized, (0, 0) is bottom left
    float pixelsPerUnit = 100.0f;
    std::string name;
    // Set for sprites made from SVG: the picture is rasterised again at the size it is drawn at
    // (see SpriteTexture in Sprites.h). `region` then holds the picture's own size in pixels and
    // `texture` is a raster at that size only when measuring the picture needed one.
    std::shared_ptr<VectorImage> vector;

    // Size in world units at scale 1.
    Vec2 worldSize() const { return {region.width / pixelsPerUnit, region.height / pixelsPerUnit}; }
    // Whether there is anything to draw.
    bool valid() const { return texture != nullptr || vector != nullptr; }
};

}  // namespace qv
