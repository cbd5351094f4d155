// Implemented by components that react to a press on their node's collider in the world.
#pragma once

namespace qv {

struct Touch;

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const Touch& touch) = 0;
};

}  // namespace qv
