// The full-screen cover of scene changes: a fill in the skin's background colour (opaque black on
// the run's first load) and an optional picture over it that darkens to black on the first
// uncovering. Every animation runs on real time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace qv {

class CanvasGroup;
class Image;

class ScenesFade : public Component {
    QV_COMPONENT(ScenesFade)

public:
    static constexpr float kShowDuration = 0.3f;
    static constexpr float kHideDuration = 0.4f;

    // ---- set by the scene
    Handle<Image> fill;         // its node carries the group whose alpha is animated
    Handle<CanvasGroup> fillGroup;
    Handle<Image> image;        // optional

    // ---- run time
    float alphaFactor = 1;
    float colorFactor = 1;

    Event<> OnShowStart, OnShowComplete, OnHideStart, OnHideComplete;

    bool shown() const { return shown_; }
    void Show(bool first);
    void Hide();

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply();
    void FadeOut();

    bool shown_ = false;
    Tween showTween_;
};

}  // namespace qv
