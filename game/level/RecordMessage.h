// One message over the level: it pops in, stays a moment, floats up and fades, then destroys itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Sequence.h"

namespace qv {

class CanvasGroup;
class Text;

class RecordMessage : public Component {
    QV_COMPONENT(RecordMessage)

public:
    Handle<Text> message;
    Handle<CanvasGroup> group;

    // Destroys the message object; the appearance animation calls it when it ends.
    void OnAnimationComplete();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Sequence animation_;
};

}  // namespace qv
