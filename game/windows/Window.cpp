// The window lifecycle shared by every presentation.
#include "game/windows/Window.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/windows/WindowsManager.h"

namespace qv {

// Runs a window from the show request to its destruction and tells the listeners about each stage.
// Show and Hide guard the state and call the virtual ShowWindow and HideWindow, which a
// presentation may replace with animations as long as it ends in the matching complete method.
// Taps outside count only between the end of the show and the start of the hide; they report a
// cancel even where closing is not allowed.
void Window::OnOutsideClick() {
    if (!showComplete) return;  // still animating in or out
    DispatchOnCancel();
    if (closeOnClickOutside) Close();
}

void Window::Close() { WindowsManager::HideWindow(this, false); }

void Window::SetCovered(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    if (!coverGroup_) {
        // Its own group, after any the presentation uses: alphas of groups on one node multiply.
        coverGroup_ = node()->AddComponent<CanvasGroup>();
    }
    // Input changes at once, while the alpha takes the cover duration to follow.
    coverGroup_->blocksRaycasts = !covered;
    coverGroup_->interactable = !covered;
    CanvasGroup* group = coverGroup_;
    // The old tween must go, or two would write the same alpha. The new one starts from the
    // present value, so uncovering halfway causes no jump.
    coverTween_.Kill();
    coverTween_ = Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                            covered ? 0.0f : 1.0f, kCoverDuration, Ease::OutQuad)
                      .SetTarget(this)
                      .RealTime();
}

void Window::Show(bool immediate, bool deferred) {
    if (mShown) return;
    // Set before any handler runs, so that a Hide called from a show handler is not ignored.
    mShown = true;
    if (!deferred) {
        ShowWindow(immediate);
        return;
    }
    // The tween only serves as a timer: the value counts from 0 to 1 and its completion starts the
    // show.
    delayFactor = 0;
    showWindowImmediate = immediate;
    delayTween = Tween::To([this] { return delayFactor; }, [this](float v) { delayFactor = v; }, 1.0f,
                           kDeferredShowDelay, Ease::Linear)
                     .SetTarget(this)
                     .RealTime()
                     .OnComplete([this] { DefferedShowWindow(); });
}

void Window::DefferedShowWindow() {
    // Cleared first, because a show handler may call Hide, which looks at this handle.
    delayTween = Tween();
    ShowWindow(showWindowImmediate);
}

void Window::Hide(bool immediate) {
    if (!mShown) return;
    // Cleared before the handlers run, so a second Hide from one of them returns at once.
    mShown = false;
    // A deferred show that has not begun is dropped here; the hide still runs and sends its
    // events.
    if (delayTween.IsActive()) delayTween.Kill();
    delayTween = Tween();
    HideWindow(immediate);
}

void Window::ShowWindow(bool) {
    DispatchOnShowStart();
    if (!mShown) return;  // a handler hid it: the hide has taken over
    node()->SetActive(true);
    ShowWindowComplete();
}

void Window::ShowWindowComplete() {
    showComplete = true;
    DispatchOnShowComplete();
}

void Window::HideWindow(bool) {
    showComplete = false;
    DispatchOnHideStart();
    HideWindowComplete();
}

void Window::HideWindowComplete() {
    // Sent while the window still exists, so listeners can read it before it is destroyed.
    DispatchOnHideComplete();
    if (WindowsManager::instance())
        WindowsManager::DestroyWindow(this);
    else
        Destroy(node());  // a window made without the manager
}

void Window::OnDestroy() {
    if (delayTween.IsActive()) delayTween.Kill();
    coverTween_.Kill();
    // However the window went, the manager must not keep it.
    if (WindowsManager::instance()) WindowsManager::instance()->Forget(this);
}

void Window::Dump(DumpFields& out) const {
    out.Add("type", type);
    out.Add("shown", mShown);
    out.Add("showComplete", showComplete);
    out.Add("closeOnClickOutside", closeOnClickOutside);
    out.Add("covered", covered_);
}

}  // namespace qv
