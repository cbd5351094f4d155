// Building blocks for screens made in code: anchored rectangles, images and texts, and the white
// disc and rounded-rectangle pictures that shapes are tinted from.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/ui/Text.h"  // TextAnchor and FontStyle, for the default arguments

namespace qv {

class Image;
class Node;
class RectTransform;
struct Sprite;

namespace UiBuilder {

// A rectangle under `parent`, placed by anchors, the position of its pivot and its size.
RectTransform* AddRect(Node* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                       Vec2 size, Vec2 pivot = {0.5f, 0.5f});
// A plain image of `size` whose centre is `position` away from the parent's centre.
Image* AddImage(Node* parent, const std::string& name, Vec2 position, Vec2 size, Color color = Color::White());
// A text on `node` (which has its rectangle) that taps go through.
Text* AddText(Node* node, float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter,
              FontStyle style = FontStyle::Normal);

// A white disc of `diameter` picture units with a transparent `margin` around it, which keeps the
// rasteriser from cutting the edge. A new picture on every call; callers keep the ones they reuse.
std::shared_ptr<const Sprite> DiscPicture(float diameter, float margin, std::string name);
// A white rectangle of `size` with corners of `radius` and a transparent `margin` on every side,
// drawn at the size it is shown at so that the corners stay round. Calls with the same measures
// share one picture while any holder keeps it.
std::shared_ptr<const Sprite> RoundedRectPicture(Vec2 size, float radius, float margin);

}  // namespace UiBuilder
}  // namespace qv
