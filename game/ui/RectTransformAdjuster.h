// Lifts the bottom edge of its rectangle above the banner while the banner is shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace qv {

class RectTransform;

class RectTransformAdjuster : public Component {
    QV_COMPONENT(RectTransformAdjuster)

public:
    Handle<RectTransform> rectTransform;

    void Adjust();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    ScopedConnection bannerShow_, bannerHide_, screenSize_;
};

}  // namespace qv
