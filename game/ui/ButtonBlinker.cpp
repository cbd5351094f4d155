// The blinker's pause, flash and polling cycle.
#include "game/ui/ButtonBlinker.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/render/AmbientClock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace qv {

Tween ButtonBlinker::Wait(float seconds) {
    delayFactor = 0;
    return Tween::To([this] { return delayFactor; }, [this](float v) { delayFactor = v; }, 1.0f, seconds,
                     Ease::Linear)
        .SetTarget(this)
        .RealTime()
        .SetAmbient();
}

void ButtonBlinker::Start() {
    if (Image* image = blinkImage.Get()) image->node()->SetActive(false);
    if (blinkingPause > 0)
        delayTween = Wait(blinkingPause).OnComplete([this] { Blink(); });
    else
        Blink();
}

void ButtonBlinker::Blink() {
    if (!blinkImage) return;
    if (!isActive) {
        StartWaiting();
        return;
    }
    delayTween = Wait(delay).OnComplete([this] { Flash(); });
}

void ButtonBlinker::Flash() {
    delayTween = Tween();
    Image* image = blinkImage.Get();
    if (!image) return;
    if (!isActive) {
        if (node()->activeInHierarchy()) StartWaiting();
        return;
    }
    Node* flash = image->node();
    flash->SetActive(true);
    flash->SetLocalScale(1.0f);
    image->color = image->color.WithAlpha(1);
    Handle<Image> target = blinkImage;
    // The flash grows and fades on the ambient clock's steps only: at that rate it looks the same,
    // and the frames between show nothing new, so a window neither draws nor shows them. Its
    // tweens (and its waits, which change nothing) are ambient: on a resting screen its frames
    // keep the window loop at rest.
    scaleTween = Tween::To([target] { return target ? target->node()->localScale().x : 1.0f; },
                           [target](float s) {
                               if (target && AmbientClock::Stepped()) target->node()->SetLocalScale(s);
                           },
                           scale, kFlashDuration, Ease::OutCubic)
                     .SetTarget(this)
                     .RealTime()
                     .SetAmbient();
    fadeTween = Tweens::Fade(
                    this, [target] { return target ? target->color.a : 0.0f; },
                    [target](float a) {
                        if (target && AmbientClock::Stepped()) target->color = target->color.WithAlpha(a);
                    },
                    0.0f, kFlashDuration, Ease::OutCubic)
                    .RealTime()
                    .SetAmbient()
                    .OnComplete([this] { FlashDone(); });
}

void ButtonBlinker::FlashDone() {
    Image* image = blinkImage.Get();
    if (!image) return;
    image->node()->SetActive(false);
    Blink();
}

void ButtonBlinker::StartWaiting() {
    delayTween = Wait(kPollInterval).OnComplete([this] {
        if (isActive)
            Blink();
        else if (blinkImage)
            StartWaiting();
    });
}

void ButtonBlinker::OnDestroy() {
    delayTween.Kill();
    scaleTween.Kill();
    fadeTween.Kill();
}

void ButtonBlinker::Dump(DumpFields& out) const {
    out.Add("isActive", isActive);
    out.Add("flashing", fadeTween.IsActive());
}

}  // namespace qv
