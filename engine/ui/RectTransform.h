// A user-interface rectangle placed inside its parent's rectangle by anchors, a pivot and offsets,
// with the same meaning as Unity's RectTransform. Canvas units have y growing upwards; screen
// rectangles are in pixels with (0, 0) at the top left.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace qv {

class Canvas;

class RectTransform : public Component {
    QV_COMPONENT(RectTransform)

public:
    // Normalized corners of the parent rectangle the anchors sit on ((0, 0) bottom left).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    // The point of this rectangle (normalized, (0, 0) bottom left) that anchoredPosition places
    // and that rotation and scale turn around.
    Vec2 pivot{0.5f, 0.5f};
    // Pivot position relative to the anchors' reference point, in the parent's units.
    Vec2 anchoredPosition{0, 0};
    // Size minus the distance between the anchors.
    Vec2 sizeDelta{100, 100};

    // The node's rectangle component, added when missing.
    static RectTransform* Of(Node* node);

    // Lower-left and upper-right corners relative to their anchors (Unity's offsetMin/offsetMax).
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta.Scaled(pivot); }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta.Scaled(Vec2{1, 1} - pivot); }
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent: anchors at its corners, no offsets.
    void Stretch();

    // ---- results of the last layout pass (UiSystem::Layout)
    // Own rectangle in local units, relative to the pivot (x, y is the lower-left corner).
    Rect rect() const { return rect_; }
    // Axis-aligned bounds on the screen in pixels: x, y is the top-left corner.
    Rect ScreenRect() const;
    // Axis-aligned bounds in canvas units (origin at the canvas's lower-left corner).
    Rect CanvasRect() const;
    // Whether a layout pass has placed this rectangle yet.
    bool laidOut() const { return laidOut_; }
    // Local -> canvas units, and local -> screen pixels.
    const Affine& canvasMatrix() const { return canvasMatrix_; }
    const Affine& screenMatrix() const { return screenMatrix_; }
    // Parent's local -> canvas units, as of the last layout.
    const Affine& parentCanvasMatrix() const { return parentCanvasMatrix_; }

    void Dump(DumpFields& out) const override;

private:
    friend class UiLayout;
    Rect rect_;
    Affine canvasMatrix_;
    Affine screenMatrix_;
    Affine parentCanvasMatrix_;
    Vec2 writtenPosition_;  // the node's local position as layout last wrote it
    bool laidOut_ = false;
};

// Bounds of `local` mapped through `m`.
Rect TransformedBounds(const Affine& m, const Rect& local);

}  // namespace qv
