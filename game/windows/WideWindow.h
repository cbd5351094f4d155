// A full-width panel that opens by growing its height from 0 while its backdrop fades in, two frame
// ends after the show request. A hide stops a show that is still under way (its frame waits and
// its tweens) before the hide tweens start, so the show never completes after OnHideStart; every
// tween is tied to the window and stops with it.
#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/windows/Window.h"

namespace qv {

class CanvasGroup;
class RectTransform;

class WideWindow : public Window {
    QV_COMPONENT(WideWindow)

public:
    static constexpr float kShowDuration = 0.25f;
    static constexpr float kHideDuration = 0.25f;
    static constexpr float kBackgroundAlpha = 0.8f;

    CanvasGroup* background = nullptr;  // the dimmed backdrop, carrying an image
    RectTransform* shadows = nullptr;   // optional strip that follows the panel's height
    RectTransform* container = nullptr; // the panel
    RectTransform* content = nullptr;   // optional: the open height is measured from it
    RectTransform* contentBack = nullptr;
    float initContainerHeight = 0;
    float containerHeight = 0;

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Start() override;

    void ShowWindow(bool immediate) override;
    void HideWindow(bool immediate) override;
    virtual Routine _ShowWindow(bool immediate);
    virtual void ShowWindowUpdate();
    // The end of the show routine: the tweens run (or the immediate show is done).
    virtual void ShowRoutineEnded(bool) {}

    // Tweens of the running show; a hide kills them.
    void AddShowTween(Tween tween) { showTweens_.push_back(tween); }
    // Ends a show that is still under way, without completing it.
    virtual void StopShow();
    // The part of the hide shared by the subclasses: backdrop and panel collapse over the hide
    // duration (or at once), then HideWindowComplete.
    void HideWideWindow(bool immediate);

    // 2 x ceil(h / 2): heights are kept even.
    static float EvenHeight(float height);
    float BackgroundAlpha() const;
    void SetBackgroundAlpha(float alpha);

private:
    RoutineId showRoutine_ = 0;
    std::vector<Tween> showTweens_;
};

}  // namespace qv
