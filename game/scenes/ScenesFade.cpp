// The scene-change cover.
#include "game/scenes/ScenesFade.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/catalogue/SkinInfo.h"
#include "game/profile/Profile.h"

namespace qv {

// Drives a full-screen cover by animating two factors and copying them to the UI through Apply.
// alphaFactor sets the opacity of fill and picture, and colorFactor scales the picture from full
// colour to black. Show raises its start event, then its complete event once alpha reaches 1. Hide
// darkens the picture if it still has colour, then FadeOut takes alpha to 0 and deactivates both
// nodes. A single tween handle serves all phases, so a new phase kills the running one and carries
// on from the current factors.
void ScenesFade::Awake() {
    if (Image* picture = image.Get()) picture->node()->SetActive(false);
}

void ScenesFade::Apply() {
    // The group sits on the fill's own node and does not cover the picture, which therefore gets
    // the same alpha through its colour.
    if (CanvasGroup* group = fillGroup.Get()) group->alpha = alphaFactor;
    if (Image* picture = image.Get()) picture->color = Color{colorFactor, colorFactor, colorFactor, alphaFactor};
}

void ScenesFade::Show(bool first) {
    // Show and Hide each act only on a change of state, so a repeated call neither restarts the
    // animation nor raises its events again.
    if (shown_) return;
    shown_ = true;
    showTween_.Kill();
    if (Image* f = fill.Get()) {
        const SkinInfo* skin = Profile::currentSkin();
        f->color = first || !skin ? Color::Black() : skin->backgroundColor;
        f->node()->SetActive(true);
    }
    if (Image* picture = image.Get()) picture->node()->SetActive(true);
    Apply();
    OnShowStart.Raise();
    // The first cover is opaque at once: both show events are raised before Show returns, with no
    // tween between them.
    if (first) {
        alphaFactor = 1;
        Apply();
        OnShowComplete.Raise();
        return;
    }
    showTween_ = Tween::To([this] { return alphaFactor; },
                           [this](float a) {
                               alphaFactor = a;
                               Apply();
                           },
                           1.0f, kShowDuration, Ease::OutCubic)
                     .SetTarget(this)
                     .RealTime()
                     .OnComplete([this] { OnShowComplete.Raise(); });
}

void ScenesFade::Hide() {
    if (!shown_) return;
    shown_ = false;
    showTween_.Kill();
    OnHideStart.Raise();
    // colorFactor never rises again after reaching 0, so only the first full uncovering has two
    // phases, 0.4 s darkening and 0.4 s fading. Later ones take 0.4 s, with the picture black.
    if (colorFactor > 0) {
        showTween_ = Tween::To([this] { return colorFactor; },
                               [this](float c) {
                                   colorFactor = c;
                                   Apply();
                               },
                               0.0f, kHideDuration, Ease::InCubic)
                         .SetTarget(this)
                         .RealTime()
                         .OnComplete([this] { FadeOut(); });
        return;
    }
    FadeOut();
}

void ScenesFade::FadeOut() {
    showTween_ = Tween::To([this] { return alphaFactor; },
                           [this](float a) {
                               alphaFactor = a;
                               Apply();
                           },
                           0.0f, kHideDuration, Ease::InCubic)
                     .SetTarget(this)
                     .RealTime()
                     .OnComplete([this] {
                         // The nodes stay active until alpha is 0, and are switched off before the
                         // event so that listeners find the cover gone.
                         if (Image* f = fill.Get()) f->node()->SetActive(false);
                         if (Image* picture = image.Get()) picture->node()->SetActive(false);
                         OnHideComplete.Raise();
                     });
}

void ScenesFade::OnDestroy() { showTween_.Kill(); }

void ScenesFade::Dump(DumpFields& out) const {
    out.Add("shown", shown_);
    out.Add("alphaFactor", alphaFactor);
    out.Add("colorFactor", colorFactor);
}

}  // namespace qv
