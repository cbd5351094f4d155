// The skin's background scenery behind the pictures: a bottom piece pinned to the lower edge of
// the visible area (above the banner and the safe-area inset) and parallax layers that rise with
// the level's slide-in and lean slightly with the picture group.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"

namespace qv {

class Node;
class RectTransform;

class LevelBackground : public Component {
    QV_COMPONENT(LevelBackground)

public:
    // ---- set by the background object
    Handle<Node> bottom;
    std::vector<Handle<Node>> layers;  // front to back

    // ---- run time
    Handle<RectTransform> safeAreaRectTransform;

    void Adjust();
    // Local position of layer i for a slide-in progress and a lean of the picture group.
    static Vec3 LayerPosition(int i, float showFactor, Vec3 offsetNormal);

    // Registers the prefab "Backgrounds/<name>" built from the packed description of that name
    // (once per name). Its root carries a LevelBackground.
    static void RegisterPrefab(const std::string& name);

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    ScopedConnection bannerShow_, bannerHide_, screenSize_;
};

}  // namespace qv
