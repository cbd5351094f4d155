// A pulsing prompt: after 3 s it fades in over 2 s, then breathes between full and a quarter
// opacity forever, on real time.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace qv {

class CanvasGroup;
class Text;

class TouchMessage : public Component {
    QV_COMPONENT(TouchMessage)

public:
    Handle<CanvasGroup> content;
    Handle<Text> label;

    void Show();
    void ShowAgain();
    // Fades out at once and stops pulsing (the player has tapped).
    void Hide();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FadeDown();
    Tween fade_;
};

}  // namespace qv
