// Delivers presses that the user interface did not take to the world: the topmost circle collider
// under a touch that began this frame gets OnPointerDown on every PointerDownHandler of its node.
#pragma once

#include <functional>

#include "engine/math/Vec2.h"

namespace qv {

class CircleCollider;
class Node;

class WorldPointer {
public:
    // Whether a screen point is over the user interface; such presses never reach the world.
    static void SetOverUiPredicate(std::function<bool(Vec2 screen)> isOverUi);

    // Call once a frame after the user interface has seen the input.
    static void ProcessInput();

    // The topmost collider at a screen point through the main camera, or null. Topmost is the
    // highest sorting order of a drawable on the collider's node (0 without one), then the last
    // in tree order, as the world renderer stacks them.
    static CircleCollider* Pick(Vec2 screen);
};

}  // namespace qv
