// The earned-count feedback: a swell of the count's text and a rising "+N".
#include "game/sound/SoundManager.h"
#include "game/windows/CountGain.h"

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/windows/WindowParts.h"

namespace qv {

void CountGain::Show(Text* countText, int gain) {
    if (!countText || gain <= 0) return;
    Node* anchor = countText->node();
    RectTransform* rect = RectTransform::Of(anchor);
    Node* parent = anchor->parent();
    if (!rect || !parent) return;
    SoundManager::PlaySoundFX("score");

    Handle<Node> swelling = anchor;
    Tweens::Scale(anchor, 1.12f, 0.15f, Ease::OutQuad).RealTime().OnComplete([swelling] {
        if (Node* n = swelling.Get()) Tweens::Scale(n, 1.0f, 0.3f, Ease::OutBack).RealTime();
    });

    // Beside the right end of the count's text, in the window's button colour.
    const Vec2 start = rect->anchoredPosition + Vec2{rect->sizeDelta.x * 0.38f, 0};
    Text* plus = WindowParts::AddText(parent, "CountGain", start, {260, 110}, 72, {}, SkinColor::WindowsButtonsFill);
    plus->SetText("+" + std::to_string(gain));
    plus->fontStyle = FontStyle::Bold;
    plus->raycastTarget = false;
    Handle<Node> rising = plus->node();
    Handle<Text> label = plus;
    float progress = 0;
    Tween::To([progress] { return progress; },
              [rising, label, start](float t) {
                  if (RectTransform* r = rising ? RectTransform::Of(rising.Get()) : nullptr)
                      r->anchoredPosition = start + Vec2{0, kRise * t};
                  // Full strength for the first half, then it fades out.
                  if (Text* l = label.Get()) l->color = l->color.WithAlpha(t < 0.5f ? 1.0f : 2 * (1 - t));
              },
              1.0f, kDuration, Ease::OutCubic)
        .RealTime()
        .OnComplete([rising] {
            if (Node* n = rising.Get()) Destroy(n);
        });
}

}  // namespace qv
