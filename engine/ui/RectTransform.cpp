// Anchored rectangles: offsets, bounds and the dump of the last layout's result.
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/DumpFields.h"

namespace qv {

// Edits anchored rectangles and reports where the last layout put them. The setters change only
// the public anchors, position and size; the stored rectangle and matrices stay as layout left
// them, so the bounds don't follow an edit until the next pass.
RectTransform* RectTransform::Of(Node* node) {
    if (auto* rt = node->GetComponent<RectTransform>()) return rt;
    return node->AddComponent<RectTransform>();
}

// Keeps the upper-right corner still. With size 100, position 0 and a centred pivot, moving the
// lower offset from -50 to -30 gives size 80 and position 10, so the upper offset stays 50.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += offset.Scaled(Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - offsetMax();
    sizeDelta += offset;
    // The pivot moves by its share of the growth, which leaves the lower-left corner in place.
    anchoredPosition += offset.Scaled(pivot);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Rect TransformedBounds(const Affine& m, const Rect& local) {
    const Vec2 corners[4] = {local.min(), {local.x + local.width, local.y}, local.max(), {local.x, local.y + local.height}};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        Vec3 p = m.Apply({corners[i].x, corners[i].y, 0});
        if (i == 0) {
            // Starting from the first corner matters: starting from zero would stretch the bounds
            // to the origin.
            x0 = x1 = p.x;
            y0 = y1 = p.y;
        } else {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Before the first layout the matrices mean nothing yet, so the result is an empty rectangle.
Rect RectTransform::ScreenRect() const { return laidOut_ ? TransformedBounds(screenMatrix_, rect_) : Rect{}; }

Rect RectTransform::CanvasRect() const { return laidOut_ ? TransformedBounds(canvasMatrix_, rect_) : Rect{}; }

void RectTransform::Dump(DumpFields& out) const {
    auto pair = [](Vec2 v) { return fmt::format("[{},{}]", DumpFields::Number(v.x), DumpFields::Number(v.y)); };
    out.AddRaw("anchorMin", pair(anchorMin));
    out.AddRaw("anchorMax", pair(anchorMax));
    out.AddRaw("pivot", pair(pivot));
    out.AddRaw("anchoredPosition", pair(anchoredPosition));
    out.AddRaw("sizeDelta", pair(sizeDelta));
    Rect s = ScreenRect();
    out.AddRaw("screenRect", fmt::format("[{},{},{},{}]", DumpFields::Number(s.x), DumpFields::Number(s.y),
                                         DumpFields::Number(s.width), DumpFields::Number(s.height)));
}

}  // namespace qv
