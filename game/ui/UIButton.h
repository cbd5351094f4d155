// The game's button: the toolkit's button with a press effect. A highlight behind the content pops
// in while the finger is down, then grows 80 units wider and taller than itself and fades out when
// the finger lifts. Without a highlight it is a plain button.
#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace qv {

class CanvasGroup;

class UIButton : public Button {
    QV_COMPONENT(UIButton)

public:
    static constexpr float kPressDuration = 0.15f;
    static constexpr float kReleaseDuration = 0.3f;
    static constexpr float kReleaseGrowth = 80;  // canvas units added to the width and the height

    CanvasGroup* back = nullptr;  // optional highlight, with its own rectangle
    bool scaleUpWhenReleased = true;
    Tween alphaTween;
    Tween scaleTween;
    Vec3 scale{1, 1, 1};  // the highlight's scale at the end of a release, measured after start

    bool isPressed() const { return pressed_; }

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Measure();
    void OnPressed();
    void OnReleased();

    bool pressed_ = false;
    ScopedConnection down_;
    ScopedConnection up_;
};

}  // namespace qv
