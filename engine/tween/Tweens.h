// Shortcut tweens for nodes (local position, rotation in degrees, scale) and a generic alpha fade
// that game code wraps for sprites, images, texts and canvas groups. Node shortcuts make the node the
// tween's target, so the tween stops when the node is destroyed. A null node is an error: it is
// logged and the returned handle refers to nothing.
//
//   Tweens::Move(card, {0, 1.5f, 0}, 0.25f, Ease::OutCubic).OnComplete([this] { Land(); });
//   Tweens::Fade(image, [image] { return image->color().a; },
//                [image](float a) { image->SetColor(image->color().WithAlpha(a)); }, 0.0f, 0.2f);
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace qv {

class Node;
class Object;

namespace Tweens {

Tween Move(Node* node, Vec3 target, float duration, Ease ease = Ease::OutQuad);
Tween MoveX(Node* node, float x, float duration, Ease ease = Ease::OutQuad);
Tween MoveY(Node* node, float y, float duration, Ease ease = Ease::OutQuad);
// Local rotation, from its current angle straight to `degrees` (no wrapping: 350 to 10 turns back).
Tween Rotate(Node* node, float degrees, float duration, Ease ease = Ease::OutQuad);
Tween Scale(Node* node, Vec3 target, float duration, Ease ease = Ease::OutQuad);
Tween Scale(Node* node, float uniform, float duration, Ease ease = Ease::OutQuad);

// An alpha in [0, 1]: the target and every value handed to the setter are clamped to it, so an
// overshooting ease never gives an alpha out of range. `owner` (may be null) becomes the target.
Tween Fade(Object* owner, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float alpha,
           float duration, Ease ease = Ease::OutQuad);
Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float alpha, float duration,
           Ease ease = Ease::OutQuad);

}  // namespace Tweens
}  // namespace qv
