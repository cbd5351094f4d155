// The wide window's growing panel and fading backdrop.
#include "game/windows/WideWindow.h"

#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/windows/RectHeights.h"

namespace qv {

// Opens the panel by a routine that waits, measures the content and starts two tweens, and closes
// it by two opposite tweens. The panel's height passes through containerHeight: the tweens change
// it, and ShowWindowUpdate copies it to the panel and the shadows. The base class calls ShowWindow
// and HideWindow; a hide first stops whatever the show has left running, and both ways end in the
// base's complete methods, which tell the listeners.
float WideWindow::EvenHeight(float height) { return 2.0f * std::ceil(height * 0.5f); }

float WideWindow::BackgroundAlpha() const { return background ? background->alpha : 0; }

void WideWindow::SetBackgroundAlpha(float alpha) {
    if (background) background->alpha = alpha;
}

void WideWindow::Awake() {
    if (background) {
        // A backdrop made fully transparent stays so; others get the common dimming. The fade
        // itself runs on the group's alpha, which multiplies with this one.
        if (auto* image = background->node()->GetComponent<Image>(); image && image->color.a > 0)
            image->color = image->color.WithAlpha(kBackgroundAlpha);
        background->node()->SetActive(false);
        background->alpha = 0;
    }
    // Measured before the panel is collapsed below, otherwise it would be 0. It remains the open
    // height when there is no content to measure.
    initContainerHeight = EvenHeight(RectHeights::GetHeight(container));
    containerHeight = 0;
    RectHeights::SetHeight(container, 0);
    if (shadows) RectHeights::SetHeight(shadows, 0);
}

void WideWindow::Start() {
    if (contentBack && background)
        RectHeights::SetHeight(contentBack, RectHeights::GetHeight(background->node()->GetComponent<RectTransform>()));
}

void WideWindow::ShowWindow(bool immediate) { showRoutine_ = StartRoutine(_ShowWindow(immediate)); }

Routine WideWindow::_ShowWindow(bool immediate) {
    // A hide during these waits stops the routine through StopShow, so nothing below runs and no
    // show event is sent.
    co_await EndOfFrame();
    co_await EndOfFrame();
    DispatchOnShowStart();
    if (!shown()) co_return;  // a handler hid it: the hide has taken over
    if (background) background->node()->SetActive(true);
    if (content) {
        UiSystem::Layout();  // the content's height after this frame's changes
        initContainerHeight = EvenHeight(RectHeights::GetHeight(content));
    }
    if (immediate) {
        SetBackgroundAlpha(1);
        containerHeight = initContainerHeight;
        ShowWindowUpdate();
        ShowWindowComplete();
        // A handler of the completion may have hidden the window, so the state is asked again.
        if (shown()) ShowRoutineEnded(true);
        co_return;
    }
    AddShowTween(Tweens::Fade(this, [this] { return BackgroundAlpha(); }, [this](float a) { SetBackgroundAlpha(a); },
                              1.0f, kShowDuration, Ease::OutQuad)
                     .RealTime());
    // This tween alone completes the show; the fade only runs beside it for the same time. With an
    // open height of 1180, OutQuad has reached 0.75 x 1180 = 885 at half of the duration.
    AddShowTween(Tween::To([this] { return containerHeight; }, [this](float h) { containerHeight = h; },
                           initContainerHeight, kShowDuration, Ease::OutQuad)
                     .SetTarget(this)
                     .RealTime()
                     .OnUpdate([this] { ShowWindowUpdate(); })
                     .OnComplete([this] { ShowWindowComplete(); }));
    ShowRoutineEnded(false);
}

void WideWindow::ShowWindowUpdate() {
    RectHeights::SetHeight(container, containerHeight);
    if (shadows) RectHeights::SetHeight(shadows, containerHeight);
}

void WideWindow::StopShow() {
    // Both parts are needed: during the frame waits only the routine is there to stop, afterwards
    // only the tweens. Killed tweens must not reach ShowWindowComplete.
    if (showRoutine_) StopRoutine(showRoutine_);
    showRoutine_ = 0;
    for (Tween& t : showTweens_) t.Kill();
    showTweens_.clear();
}

void WideWindow::HideWindow(bool immediate) { HideWideWindow(immediate); }

void WideWindow::HideWideWindow(bool immediate) {
    StopShow();
    // Makes OnOutsideClick ignore taps while the panel collapses.
    showComplete = false;
    DispatchOnHideStart();
    if (immediate) {
        HideWindowComplete();
        return;
    }
    Tweens::Fade(this, [this] { return BackgroundAlpha(); }, [this](float a) { SetBackgroundAlpha(a); }, 0.0f,
                 kHideDuration, Ease::OutQuad)
        .RealTime();
    // Starts from the current height: a show interrupted at 400 folds from 400, still over the
    // full hide duration. It is not kept among the show tweens, so StopShow leaves it alone.
    Tween::To([this] { return containerHeight; }, [this](float h) { containerHeight = h; }, 0.0f,
              kHideDuration, Ease::OutQuad)
        .SetTarget(this)
        .RealTime()
        .OnUpdate([this] { ShowWindowUpdate(); })
        .OnComplete([this] { HideWindowComplete(); });
}

void WideWindow::Dump(DumpFields& out) const {
    Window::Dump(out);
    out.Add("initContainerHeight", initContainerHeight);
    out.Add("containerHeight", containerHeight);
    out.Add("backgroundAlpha", BackgroundAlpha());
}

}  // namespace qv
