// A centred box that fades in while growing from minScale to full size over a dimmed backdrop.
// A hide kills the show tweens first, so the show never completes after OnHideStart.
#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "game/windows/Window.h"

namespace qv {

class CanvasGroup;

class CenterWindow : public Window {
    QV_COMPONENT(CenterWindow)

public:
    CanvasGroup* background = nullptr;
    CanvasGroup* container = nullptr;  // the box
    float showDuration = 0.2f;
    float hideDuration = 0.2f;
    float minScale = 0.9f;

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void ShowWindow(bool immediate) override;
    void HideWindow(bool immediate) override;

    Tween FadeGroup(CanvasGroup* group, float alpha, float duration);
    Tween ScaleBox(float scale, float duration);

private:
    std::vector<Tween> showTweens_;
};

}  // namespace qv
