// A window revealed by a growing mask shape over a fading backdrop. The mask is a clipping
// rectangle: its direct children are scaled back by the inverse of the mask's scale, so the
// content keeps its size while the clip grows from minScale to maxScale. Where a window with a
// masking material would switch the mask shape off once revealed, this one switches the clip off.
#pragma once

#include <vector>

#include "engine/tween/Tween.h"
#include "game/windows/Window.h"

namespace qv {

class CanvasGroup;
class Node;

class MaskedWindow : public Window {
    QV_COMPONENT(MaskedWindow)

public:
    CanvasGroup* background = nullptr;  // carries an image
    Node* mask = nullptr;               // carries a RectMask
    float showDuration = 0.3f;
    float hideDuration = 0.3f;
    float minScale = 2;
    float maxScale = 50;

    // Plain drawing of everything below the window (the clip off) and back to masked drawing.
    void DisableMask();
    void EnableMask();

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void ShowWindow(bool immediate) override;
    void ShowWindowComplete() override;
    void HideWindow(bool immediate) override;

private:
    void SetMaskScale(float scale);
    void SetMaskClip(bool on);
    float MaskScale() const;
    Tween FadeBackground(float alpha, float duration, Ease ease);
    Tween ScaleMask(float scale, float duration, Ease ease);
    std::vector<Tween> showTweens_;
};

}  // namespace qv
