// The per-frame call of FrameCallback.
#include "platform/FrameCallback.h"

namespace qv::platform {

void FrameCallback::Update() {
    if (onUpdate) onUpdate();
}

}  // namespace qv::platform
