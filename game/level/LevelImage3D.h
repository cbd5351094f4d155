// The extruded look of a level picture: a stack of shifted, shrinking copies of the picture that
// points at a vanishing point below the centre of the screen.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "game/catalogue/ImageInfo.h"

namespace qv {

class Node;
class SpriteRenderer;

class LevelImage3D : public Component {
    QV_COMPONENT(LevelImage3D)

public:
    static constexpr Vec3 kVanishingPoint{0, -2, 0};

    // ---- set by the template
    Handle<SpriteRenderer> targetImage;
    Handle<Node> sourceLayer;        // inactive template of one layer
    std::string sourceLayerPrefab;   // the prefab the template was made from

    // ---- run time
    ImageInfo info;
    std::vector<Handle<Node>> layers;
    bool inited = false;
    Color layersColor = Color::White();

    // Number of layers for a record.
    static int LayerCount(const ImageInfo& info) { return info.colorize ? 10 : 20; }
    // Local position and scale factor of layer k (1-based) of n for a picture at `p` turned by
    // `rotationDegrees`.
    static void LayerPlacement(Vec3 p, float rotationDegrees, int k, int n, Vec3& position, float& scaleFactor);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Routine BuildLayers();
};

}  // namespace qv
