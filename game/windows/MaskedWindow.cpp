// The masked window's reveal.
#include "game/windows/MaskedWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

namespace qv {

// Reveals and hides a window by scaling a clipping mask while the backdrop fades. Showing starts
// two real-time tweens, and the end of the mask's tween completes the show and switches the clip
// off. Hiding kills the tweens kept from the show, switches the clip back on and runs both the
// other way. Without a mask, or when asked to be immediate, either direction completes at once.
void MaskedWindow::SetMaskClip(bool on) {
    if (!mask) return;
    if (auto* clip = mask->GetComponent<RectMask>()) clip->SetEnabled(on);
}

float MaskedWindow::MaskScale() const { return mask ? mask->localScale().x : 0; }

void MaskedWindow::SetMaskScale(float scale) {
    if (!mask) return;
    mask->SetLocalScale(scale);
    // Parent and child scales multiply, so at a mask scale of 50 each child gets 0.02 and appears
    // at 1. Zero has no inverse, so the children get 0 then.
    const float inverse = scale != 0 ? 1.0f / scale : 0.0f;
    for (size_t i = 0; i < mask->childCount(); ++i) mask->child(i)->SetLocalScale(inverse);
}

Tween MaskedWindow::FadeBackground(float alpha, float duration, Ease ease) {
    if (!background) return {};
    CanvasGroup* group = background;
    return Tweens::Fade(this, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
                        duration, ease)
        .RealTime();
}

Tween MaskedWindow::ScaleMask(float scale, float duration, Ease ease) {
    return Tween::To([this] { return MaskScale(); }, [this](float s) { SetMaskScale(s); }, scale, duration, ease)
        .SetTarget(this)
        .RealTime();
}

void MaskedWindow::Awake() {
    if (background) {
        background->node()->SetActive(false);
        background->alpha = 0;
    }
    if (mask) {
        SetMaskClip(true);
        SetMaskScale(minScale);
    }
}

void MaskedWindow::ShowWindow(bool immediate) {
    DispatchOnShowStart();
    if (!shown()) return;  // a handler hid it: the hide has taken over
    if (background) {
        if (auto* image = background->node()->GetComponent<Image>()) image->color = Color::White().WithAlpha(image->color.a);
        background->node()->SetActive(true);
    }
    if (immediate || !mask) {
        if (background) background->alpha = 1;
        ShowWindowComplete();
        return;
    }
    showTweens_ = {FadeBackground(1, showDuration, Ease::OutQuad), ScaleMask(maxScale, showDuration, Ease::Linear)};
    // The mask's tween is the last in the list, so the show completes with it; a tween added
    // behind it would take over that role.
    showTweens_.back().OnComplete([this] { ShowWindowComplete(); });
}

void MaskedWindow::ShowWindowComplete() {
    showComplete = true;
    SetMaskClip(false);  // fully revealed: drawn without the clip
    DispatchOnShowComplete();
}

void MaskedWindow::HideWindow(bool immediate) {
    // A reveal still running must be stopped, or its mask tween would work against the shrinking
    // and could complete the show on a window being hidden.
    for (Tween& t : showTweens_) t.Kill();
    showTweens_.clear();
    showComplete = false;
    DispatchOnHideStart();
    if (immediate || !mask) {
        HideWindowComplete();
        return;
    }
    SetMaskClip(true);
    FadeBackground(0, hideDuration, Ease::InQuad);
    ScaleMask(minScale, hideDuration, Ease::OutQuad).OnComplete([this] { HideWindowComplete(); });
}

void MaskedWindow::DisableMask() {
    std::vector<RectMask*> masks;
    node()->GetComponentsInChildren<RectMask>(masks, true);
    for (RectMask* m : masks) m->SetEnabled(false);
}

void MaskedWindow::EnableMask() {
    std::vector<RectMask*> masks;
    node()->GetComponentsInChildren<RectMask>(masks, true);
    for (RectMask* m : masks) m->SetEnabled(true);
}

void MaskedWindow::Dump(DumpFields& out) const {
    Window::Dump(out);
    out.Add("maskScale", MaskScale());
    out.Add("backgroundAlpha", background ? background->alpha : 0.0f);
}

}  // namespace qv
