// Base of the components the world renderer draws: sprites, lines and particles.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace qv {

class Camera;
class Renderer;

class WorldDrawable : public Component {
public:
    // Higher orders draw later (on top); equal orders keep tree order.
    int sortingOrder = 0;

    virtual void Draw(Renderer& renderer, const Camera& camera) = 0;
};

// "#rrggbbaa", as the automation dump shows colours.
std::string ColorHexString(Color color);

}  // namespace qv
