// A number popping at the Blitz score label: it grows and fades out, then destroys itself. Real time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace qv {

class CanvasGroup;
class Text;

class BlitzScoreEffect : public Component {
    QV_COMPONENT(BlitzScoreEffect)

public:
    Handle<Text> label;
    Handle<CanvasGroup> canvasGroup;

    void Show(int val);

protected:
    void OnDestroy() override;

private:
    Tween fade_, scale_;
};

}  // namespace qv
