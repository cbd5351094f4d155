// Node and fade shortcuts built on Tween::To.
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/math/Mathf.h"

namespace qv::Tweens {
namespace {

// Builds each node shortcut from a getter and a setter lambda over one node property, passes them
// to Tween::To with the end value and makes the node the tween's target. Check runs before the
// lambdas are made, so a null node is logged under the shortcut's name and the caller gets an
// empty Tween. Fade works on functions supplied by the caller instead, and wraps the setter so
// that it only sees values in [0, 1].
bool Check(const Node* node, const char* what) {
    if (node) return true;
    Log::Error("Tween", "Tweens::{} needs a node; no tween was made", what);
    return false;
}

}  // namespace

// The setters capture the raw node: the tween never calls them once the node is destroyed.

Tween Move(Node* node, Vec3 target, float duration, Ease ease) {
    if (!Check(node, "Move")) return {};
    return Tween::To([node] { return node->localPosition(); }, [node](Vec3 p) { node->SetLocalPosition(p); },
                     target, duration, ease)
        .SetTarget(node);
}

Tween MoveX(Node* node, float x, float duration, Ease ease) {
    if (!Check(node, "MoveX")) return {};
    return Tween::To([node] { return node->localPosition().x; },
                     [node](float v) {
                         // Reads the position again on each call and replaces only x, so a MoveY
                         // running on the same node keeps its effect.
                         Vec3 p = node->localPosition();
                         p.x = v;
                         node->SetLocalPosition(p);
                     },
                     x, duration, ease)
        .SetTarget(node);
}

Tween MoveY(Node* node, float y, float duration, Ease ease) {
    if (!Check(node, "MoveY")) return {};
    return Tween::To([node] { return node->localPosition().y; },
                     [node](float v) {
                         Vec3 p = node->localPosition();
                         p.y = v;
                         node->SetLocalPosition(p);
                     },
                     y, duration, ease)
        .SetTarget(node);
}

Tween Rotate(Node* node, float degrees, float duration, Ease ease) {
    if (!Check(node, "Rotate")) return {};
    return Tween::To([node] { return node->localRotation(); }, [node](float d) { node->SetLocalRotation(d); },
                     degrees, duration, ease)
        .SetTarget(node);
}

Tween Scale(Node* node, Vec3 target, float duration, Ease ease) {
    if (!Check(node, "Scale")) return {};
    return Tween::To([node] { return node->localScale(); }, [node](Vec3 s) { node->SetLocalScale(s); },
                     target, duration, ease)
        .SetTarget(node);
}

Tween Scale(Node* node, float uniform, float duration, Ease ease) {
    // The null check is left to the Vec3 overload.
    return Scale(node, Vec3{uniform, uniform, uniform}, duration, ease);
}

Tween Fade(Object* owner, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float alpha,
           float duration, Ease ease) {
    // Has to come before the wrapping below: the wrapper lambda is never empty, so it would hide
    // an empty setter from Tween::To.
    if (!setAlpha)
        return Tween::To(std::move(getAlpha), std::function<void(float)>{}, alpha, duration,
                         ease);  // logs the error
    auto clamped = [set = std::move(setAlpha)](float a) { set(Mathf::Clamp01(a)); };
    // The end value is clamped too; a fade towards 1.5 would otherwise reach 1 early and stay
    // there while the tween still ran.
    return Tween::To(std::move(getAlpha), std::move(clamped), Mathf::Clamp01(alpha), duration, ease)
        .SetTarget(owner);
}

Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float alpha, float duration,
           Ease ease) {
    return Fade(nullptr, std::move(getAlpha), std::move(setAlpha), alpha, duration, ease);
}

}  // namespace qv::Tweens
