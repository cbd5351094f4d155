// Chooses how the canvas on its node scales to the screen's shape (when it starts, and again when
// the screen changes size): match width on screens narrower than 9:16, match height on wide ones,
// and in between by the screen height.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"

namespace qv {

class Canvas;

class CanvasAdjuster : public Component {
    QV_COMPONENT(CanvasAdjuster)

public:
    Handle<Canvas> scaler;

    // The match value for a screen of `screen` pixels.
    static float MatchFor(Vec2 screen);

protected:
    void Start() override;

private:
    void Apply();
    ScopedConnection screenSize_;
};

}  // namespace qv
