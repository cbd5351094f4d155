// The button press effect.
#include "game/ui/UIButton.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace qv {

// Plays the highlight's pop on pointer down and its growth and fade on pointer up. Awake connects
// the two events, and Start hides the highlight and begins measuring the scale that a release ends
// at. Press and release share alphaTween and scaleTween, and each kills the running tween before
// starting its own, so the two never drive the highlight together. Without a highlight only the
// pressed flag changes.
void UIButton::Awake() {
    down_ = onPointerDown.Connect([this] { OnPressed(); });
    up_ = onPointerUp.Connect([this] { OnReleased(); });
}

void UIButton::Start() {
    if (back) back->alpha = 0;
    StartRoutine(Measure());
}

Routine UIButton::Measure() {
    co_await EndOfFrame();  // the layout has sized the highlight by now
    if (!back) co_return;
    const Rect r = RectTransform::Of(back->node())->rect();
    // An empty rectangle would mean dividing by zero, so the scale then keeps its default of 1. A
    // highlight of 200 by 100 gives 1.4 and 1.8, which adds 80 units to each side length.
    if (r.width > 0 && r.height > 0)
        scale = {(r.width + kReleaseGrowth) / r.width, (r.height + kReleaseGrowth) / r.height, 0};
}

void UIButton::OnPressed() {
    pressed_ = true;
    if (!back) return;
    CanvasGroup* group = back;
    scaleTween.Kill();
    // Every press starts again from nothing, even when it interrupts a release that was still
    // growing.
    group->node()->SetLocalScale(0.0f);
    scaleTween = Tweens::Scale(group->node(), 1.0f, kPressDuration, Ease::OutQuad).SetTarget(this).RealTime();
    alphaTween.Kill();
    group->alpha = 0;
    alphaTween = Tweens::Fade(this, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f,
                              kPressDuration, Ease::OutQuad)
                     .RealTime();
}

void UIButton::OnReleased() {
    pressed_ = false;
    if (!back) return;
    CanvasGroup* group = back;
    // Scale and alpha are not reset here, so after a short tap the release goes on from wherever
    // the press had got to.
    scaleTween.Kill();
    scaleTween = Tweens::Scale(group->node(), scaleUpWhenReleased ? scale : Vec3{1, 1, 1}, kReleaseDuration,
                               Ease::OutQuad)
                     .SetTarget(this)
                     .RealTime();
    alphaTween.Kill();
    alphaTween = Tweens::Fade(this, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f,
                              kReleaseDuration, Ease::OutQuad)
                     .RealTime();
}

void UIButton::OnDestroy() {
    // The fade's callbacks hold a plain pointer to the highlight, so the tweens are stopped along
    // with the button.
    alphaTween.Kill();
    scaleTween.Kill();
    down_.Disconnect();
    up_.Disconnect();
}

void UIButton::Dump(DumpFields& out) const {
    Button::Dump(out);
    out.Add("highlightAlpha", back ? back->alpha : 0.0f);
}

}  // namespace qv
