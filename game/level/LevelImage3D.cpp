// Layer stack of a level picture.
#include "game/level/LevelImage3D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "game/catalogue/SkinInfo.h"
#include "game/level/LayerStackRenderer.h"
#include "game/level/TemplateCopy.h"
#include "game/profile/Profile.h"

namespace qv {

// Gives a picture depth with a stack of tinted copies that recede towards a fixed vanishing point.
// Start mixes the tint and launches BuildLayers, which waits for the end of the frame, copies the
// layer template and then sets `inited`. Until that flag is set LateUpdate does nothing;
// afterwards it places each layer again through LayerPlacement, so the stack follows the picture
// as it moves, turns and scales.
void LevelImage3D::LayerPlacement(Vec3 p, float rotationDegrees, int k, int n, Vec3& position, float& scaleFactor) {
    const Vec3 v = kVanishingPoint;
    const float d = Vec3::Distance(v, p);
    // Layers are children of the turned picture, so its rotation is taken out of the angle here;
    // otherwise it would be applied twice.
    const float a = std::atan2(p.y - v.y, p.x - v.x) - rotationDegrees * Mathf::kPi / 180.0f;
    const float m = std::min(d / 30.0f, 20.0f);
    // Negative, so layers shift towards the vanishing point. At d = 15 and n = 10, m is 0.5: layer
    // 5 shifts by 0.25, and layer 10 by 0.5 with a scale of 14.5 / 15, about 0.967.
    const float l = -(m / static_cast<float>(n)) * static_cast<float>(k);
    position = {l * std::cos(a), l * std::sin(a), 0};
    // A picture exactly on the vanishing point has no distance to divide by and keeps full scale.
    scaleFactor = d > 0 ? (d + l) / d : 1.0f;
}

void LevelImage3D::Start() {
    const SkinInfo* skin = Profile::currentSkin();
    if (skin) layersColor = Color::Lerp(skin->imagesColor, skin->backgroundColor, 0.7f);
    StartRoutine(BuildLayers());
}

Routine LevelImage3D::BuildLayers() {
    // The wait lets the picture's own Start supply the record and sprite first, whichever
    // component starts earlier.
    co_await EndOfFrame();
    SpriteRenderer* target = targetImage.Get();
    Node* source = sourceLayer.Get();
    if (!target || !source) co_return;
    const int n = LayerCount(info);
    std::vector<SpriteRenderer*> renderers;
    for (int k = 0; k < n; ++k) {
        Node* layer = CopyTemplate(source, sourceLayerPrefab, "Image" + std::to_string(k));
        if (!layer) co_return;
        layer->SetLocalScale(target->node()->localScale());
        layer->SetActive(true);
        if (auto* r = layer->GetComponent<SpriteRenderer>()) {
            // Layers of a picture with colorize set get separate orders, 99 down to 90 for its ten
            // layers, while the others share 99.
            r->sortingOrder = info.colorize ? 99 - k : 99;
            r->sprite = target->sprite;
            r->color = layersColor;
            renderers.push_back(r);
        }
        layers.push_back(layer);
    }
    // The layers share one look and move together, so they are drawn as one cached stack.
    node()->AddComponent<LayerStackRenderer>()->SetLayers(renderers);
    // Set last, so an early exit for a missing target, source or copy leaves LateUpdate idle.
    inited = true;
}

void LevelImage3D::LateUpdate() {
    if (!inited) return;
    SpriteRenderer* target = targetImage.Get();
    if (!target) return;
    Node* picture = node();  // the stack sits on the picture's own node; layers are its children
    const Vec3 p = picture->localPosition();
    const int n = static_cast<int>(layers.size());
    // Read anew on each update, so the layers follow the target while its scale is being animated.
    const Vec3 baseScale = target->node()->localScale();
    for (int k = 1; k <= n; ++k) {
        Node* layer = layers[static_cast<size_t>(k - 1)].Get();
        // A destroyed layer is passed over without changing the numbering, so the others keep
        // their places in the stack.
        if (!layer) continue;
        Vec3 pos;
        float factor = 1;
        LayerPlacement(p, picture->localRotation(), k, n, pos, factor);
        layer->SetLocalPosition(pos);
        layer->SetLocalScale(baseScale * factor);
    }
}

void LevelImage3D::Dump(DumpFields& out) const {
    out.Add("inited", inited);
    out.Add("layers", static_cast<int>(layers.size()));
}

}  // namespace qv
