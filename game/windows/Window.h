// Base of every window and dialog: the show and hide lifecycle with its callbacks. A window
// without a presentation appears and disappears at once; the presentations animate.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/windows/WindowCallback.h"

namespace qv {

class CanvasGroup;

class Window : public Component {
    QV_COMPONENT(Window)

public:
    // Seconds a deferred show waits before it starts.
    static constexpr float kDeferredShowDelay = 0.4f;

    WindowCallback<Window*> OnCancel;
    WindowCallback<Window*> OnShowStart;
    WindowCallback<Window*> OnShowComplete;
    WindowCallback<Window*> OnHideStart;
    WindowCallback<Window*> OnHideComplete;

    // The name the manager created the window under ("HintWindow").
    std::string type;
    bool closeOnClickOutside = true;
    // The immediate flag remembered for a deferred show.
    bool showWindowImmediate = false;
    // True only while fully shown: from the end of the show animation to the start of a hide.
    bool showComplete = false;
    // The running delay of a deferred show, if any.
    Tween delayTween;
    float delayFactor = 0;

    // True from the moment a show is requested until a hide is requested.
    bool shown() const { return mShown; }
    void SetShown(bool value) { mShown = value; }

    // Clicks on the backdrop and the back key: only while fully shown, reports the cancel and
    // closes unless closeOnClickOutside is cleared.
    virtual void OnOutsideClick();
    // Hides the window through the manager (animated).
    virtual void Close();

    // Another window stands over this one: it fades out of sight and takes no clicks until it
    // is the top window again (the manager decides).
    void SetCovered(bool covered);
    bool covered() const { return covered_; }
    static constexpr float kCoverDuration = 0.2f;

    // Starts showing unless already shown; `deferred` waits kDeferredShowDelay seconds first.
    void Show(bool immediate, bool deferred);
    // Starts hiding unless not shown; a pending deferred show is dropped.
    void Hide(bool immediate);
    // The end of the deferred-show delay.
    void DefferedShowWindow();

    void DispatchOnCancel() { OnCancel.Invoke(this); }
    void DispatchOnShowStart() { OnShowStart.Invoke(this); }
    void DispatchOnShowComplete() { OnShowComplete.Invoke(this); }
    void DispatchOnHideStart() { OnHideStart.Invoke(this); }
    void DispatchOnHideComplete() { OnHideComplete.Invoke(this); }

    void Dump(DumpFields& out) const override;

protected:
    // The creation hook (Awake), the start hook (Start) and the destruction hook (OnDestroy)
    // keep the component lifecycle; subclasses that override OnDestroy call the base.
    void OnDestroy() override;

    virtual void ShowWindow(bool immediate);
    virtual void ShowWindowComplete();
    virtual void HideWindow(bool immediate);
    // Raises OnHideComplete, then has the manager destroy the window.
    virtual void HideWindowComplete();

private:
    friend class WindowsManager;
    bool mShown = false;
    bool covered_ = false;
    CanvasGroup* coverGroup_ = nullptr;  // a group of its own on the root, added on the first cover
    Tween coverTween_;
};

}  // namespace qv
