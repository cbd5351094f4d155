// The level scene's orthographic camera: at least 10.8 units across and 19.2 up and down on
// every screen shape, cleared with the skin's background colour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec2.h"

namespace qv {

class LevelCamera : public Component {
    QV_COMPONENT(LevelCamera)

public:
    // The visible half-height k in world units for a screen of `screen` pixels.
    static float HalfHeight(Vec2 screen);
    // The same for the current screen.
    static float HalfHeight();

    void Adjust();

protected:
    void Start() override;

private:
    ScopedConnection bannerShow_, bannerHide_, screenSize_;
};

}  // namespace qv
