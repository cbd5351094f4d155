// The flight of one second of time into the score.
#include "game/blitz/BlitzTimeEffect.h"

#include <string>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qv {

// Flies a number to a destination in two legs of half a second each. Show runs the rising leg to a
// point above the middle of the path, and Land takes over from there to the destination. Each leg
// drives x, y and scale as separate tweens, and the end of the scale tween moves the flight on.
Vec2 BlitzTimeEffect::position() const {
    const RectTransform* rt = RectTransform::Of(node());
    return rt ? rt->anchoredPosition : Vec2{};
}

void BlitzTimeEffect::SetX(float x) {
    if (RectTransform* rt = RectTransform::Of(node())) rt->anchoredPosition.x = x;
}

void BlitzTimeEffect::SetY(float y) {
    if (RectTransform* rt = RectTransform::Of(node())) rt->anchoredPosition.y = y;
}

void BlitzTimeEffect::Show(int val, Vec2 destPos) {
    value = val;
    destPosition = destPos;
    if (Text* t = label.Get()) t->SetText(std::to_string(val));
    const Vec2 from = position();
    // From (-330, 30) to (330, 30) the turning point is (0, 130).
    const Vec2 middle{(from.x + destPos.x) / 2, (from.y + destPos.y) / 2 + kArcHeight};
    x_ =
        Tween::To([this] { return position().x; }, [this](float x) { SetX(x); }, middle.x, 0.5f, Ease::InQuad)
            .SetTarget(this)
            .RealTime();
    y_ =
        Tween::To([this] { return position().y; }, [this](float y) { SetY(y); }, middle.y, 0.5f, Ease::Linear)
            .SetTarget(this)
            .RealTime();
    // All three tweens last equally long, so this end also marks the end of the movement, and Land
    // can reuse the same members.
    scale_ = Tweens::Scale(node(), 1.5f, 0.5f, Ease::InQuad).RealTime().OnComplete([this] { Land(); });
}

void BlitzTimeEffect::Land() {
    x_ = Tween::To([this] { return position().x; }, [this](float x) { SetX(x); }, destPosition.x, 0.5f,
                   Ease::OutQuad)
             .SetTarget(this)
             .RealTime();
    y_ = Tween::To([this] { return position().y; }, [this](float y) { SetY(y); }, destPosition.y, 0.5f,
                   Ease::Linear)
             .SetTarget(this)
             .RealTime();
    scale_ = Tweens::Scale(node(), 0.5f, 0.5f, Ease::OutQuad).RealTime().OnComplete([this] {
        // Raised before the node is destroyed, so listeners can still read the effect and its
        // value.
        OnComplete.Raise(this);
        Destroy(node());
    });
}

void BlitzTimeEffect::OnDestroy() {
    // The tweens capture `this`, so none may outlive the component.
    x_.Kill();
    y_.Kill();
    scale_.Kill();
}

void BlitzTimeEffect::Dump(DumpFields& out) const {
    out.Add("value", value);
}

}  // namespace qv
