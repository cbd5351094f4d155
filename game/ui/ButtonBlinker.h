// Draws attention to a button by flashing an image over it: after a pause the image shows, grows
// and fades out over 0.5 s, and the cycle starts again; while inactive it checks every 0.1 s.
#pragma once

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/core/Component.h"

namespace qv {

class Image;

class ButtonBlinker : public Component {
    QV_COMPONENT(ButtonBlinker)

public:
    static constexpr float kFlashDuration = 0.5f;
    static constexpr float kPollInterval = 0.1f;

    bool isActive = false;
    Handle<Image> blinkImage;
    float delay = 3;
    float scale = 1.5f;
    float blinkingPause = 0;
    float delayFactor = 0;
    Tween delayTween;
    Tween scaleTween;
    Tween fadeTween;

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Tween Wait(float seconds);
    void Blink();
    void Flash();
    void FlashDone();
    void StartWaiting();
};

}  // namespace qv
