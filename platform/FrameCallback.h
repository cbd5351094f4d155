// A component that calls a function every frame: the animations of the stand-ins' screens.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace qv::platform {

// Calls `onUpdate` every frame while its node is active.
class FrameCallback : public Component {
    QV_COMPONENT(FrameCallback)

public:
    std::function<void()> onUpdate;

protected:
    void Update() override;
};

}  // namespace qv::platform
