// The centre window's fading, growing box.
#include "game/windows/CenterWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace qv {

// Fades a backdrop and a box, scales the box, and tells the Window base when a show or hide has
// finished. The box's fade sets the time: its completion calls ShowWindowComplete or
// HideWindowComplete, which are called directly when the change is immediate or there is no box.
// Both parts are optional, and the helpers return an empty tween for a missing one. The show's
// tweens are kept in showTweens_ so that a hide can stop them.
Tween CenterWindow::FadeGroup(CanvasGroup* group, float alpha, float duration) {
    if (!group) return {};
    return Tweens::Fade(this, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
                        duration, Ease::OutCubic)
        .RealTime();
}

Tween CenterWindow::ScaleBox(float scale, float duration) {
    if (!container) return {};
    return Tweens::Scale(container->node(), scale, duration, Ease::OutCubic).SetTarget(this).RealTime();
}

void CenterWindow::Awake() {
    for (CanvasGroup* group : {background, container})
        if (group) {
            group->node()->SetActive(false);
            group->alpha = 0;
        }
    // The first animated show therefore grows the box from minScale, the same size that an
    // animated hide shrinks it to.
    if (container) container->node()->SetLocalScale(minScale);
}

void CenterWindow::ShowWindow(bool immediate) {
    DispatchOnShowStart();
    if (!shown()) return;  // a handler hid it: the hide has taken over
    // The parts become active only after the start event, so a first show that a handler cancels
    // never makes them visible.
    for (CanvasGroup* group : {background, container})
        if (group) group->node()->SetActive(true);
    if (immediate) {
        if (background) background->alpha = 1;
        if (container) {
            container->node()->SetLocalScale(1.0f);
            container->alpha = 1;
        }
        ShowWindowComplete();
        return;
    }
    showTweens_ = {FadeGroup(background, 1, showDuration), ScaleBox(1, showDuration)};
    Tween boxFade = FadeGroup(container, 1, showDuration);
    if (!boxFade.IsActive()) {  // no box to fade: nothing to wait for
        ShowWindowComplete();
        return;
    }
    boxFade.OnComplete([this] { ShowWindowComplete(); });
    showTweens_.push_back(boxFade);
}

void CenterWindow::HideWindow(bool immediate) {
    // The kill has to come first: a running show would pull alpha and scale back towards 1 against
    // the hide, and its box fade would still call ShowWindowComplete.
    for (Tween& t : showTweens_) t.Kill();
    showTweens_.clear();
    showComplete = false;
    DispatchOnHideStart();
    if (immediate) {
        HideWindowComplete();
        return;
    }
    // All three hide tweens last hideDuration, so backdrop and box finish together. They start
    // from the present values: a show stopped at alpha 0.4 fades from 0.4, not from 1.
    FadeGroup(background, 0, hideDuration);
    ScaleBox(minScale, hideDuration);
    Tween boxFade = FadeGroup(container, 0, hideDuration);
    if (!boxFade.IsActive()) {
        HideWindowComplete();
        return;
    }
    boxFade.OnComplete([this] { HideWindowComplete(); });
}

void CenterWindow::Dump(DumpFields& out) const {
    Window::Dump(out);
    out.Add("backgroundAlpha", background ? background->alpha : 0.0f);
    out.Add("containerAlpha", container ? container->alpha : 0.0f);
}

}  // namespace qv
