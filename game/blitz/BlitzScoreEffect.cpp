// The pop of the score label's new value.
#include "game/blitz/BlitzScoreEffect.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace qv {

// Writes the value and starts two tweens of half a second, a fade and a growth to 2.5, of which
// the growth destroys the node at its end, since the fade is skipped without a canvas group.
void BlitzScoreEffect::Show(int val) {
    if (Text* t = label.Get()) t->SetText(std::to_string(val));
    if (CanvasGroup* group = canvasGroup.Get()) {
        Handle<CanvasGroup> h = group;
        fade_ = Tweens::Fade(
                    this, [h] { return h ? h->alpha : 0.0f; },
                    [h](float a) {
                        if (h) h->alpha = a;
                    },
                    0.0f, 0.5f, Ease::OutQuad)
                    .RealTime();
    }
    scale_ =
        Tweens::Scale(node(), 2.5f, 0.5f, Ease::OutQuad).RealTime().OnComplete([this] { Destroy(node()); });
}

void BlitzScoreEffect::OnDestroy() {
    // Both tweens are stopped so that their callbacks cannot reach a destroyed effect.
    fade_.Kill();
    scale_.Kill();
}

}  // namespace qv
