// A vertical scroll view: its content rectangle moves inside a clipping viewport by dragging
// (past a small threshold, so taps on buttons inside still click), the mouse wheel and inertia.
// normalizedPosition is 1 with the content's top at the viewport's top and 0 at the bottom.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace qv {

class RectTransform;

class ScrollRect : public Component {
    QV_COMPONENT(ScrollRect)

public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    // The clipping area; the ScrollRect's own rectangle when unset.
    Handle<RectTransform> viewport;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 120;    // canvas units a wheel step
    // Pixels a press must travel before it becomes a drag.
    static constexpr float kDragThreshold = 12;

    Event<float> onValueChanged;

    float normalizedPosition() const;
    // Applied at the next layout pass, once the content's size is known.
    void SetNormalizedPosition(float value);
    // Canvas units per second, positive when the content moves up.
    float velocity() const { return velocity_; }
    void StopMovement() { velocity_ = 0; }
    bool dragging() const { return dragging_; }

    // Content height beyond the viewport's height (0 when everything fits), in canvas units.
    float scrollableHeight() const { return scrollable_; }
    // How far the content's top is above the viewport's top, and the viewport's height, as of the
    // last layout pass (both 0 before the first), in canvas units.
    float offset() const { return offset_; }
    float viewHeight() const { return viewHeight_; }
    // The offset the next layout pass is to put the content at, as far as it is known now: a
    // pending normalized position or drag, wheel or inertia target, else the current offset.
    float nextOffset() const;

    // ---- pointer handling, called by UiSystem
    void BeginDrag(float pointerScreenY);
    void Drag(float pointerScreenY);
    void EndDrag();
    void Scroll(float wheelSteps);
    // Moves by `pages` view heights (positive shows what is above), as the page keys do.
    void ScrollPages(float pages);

    RectTransform* viewRect() const;
    void Dump(DumpFields& out) const override;

    // The enabled scroll views, in the order they were enabled (a window's after the scene's).
    static const std::vector<ScrollRect*>& enabledScrollRects();

protected:
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiLayout;
    // Scroll offset: how far the content's top is above the viewport's top, in canvas units.
    float ClampOffset(float offset) const;
    static float RubberDelta(float overStretch, float viewSize);

    std::optional<float> pendingNormalized_;
    std::optional<float> targetOffset_;  // offset to put the content at in the next layout
    float offset_ = 0;
    float scrollable_ = 0;
    float viewHeight_ = 0;
    float pixelsPerUnit_ = 1;
    float velocity_ = 0;
    float prevOffset_ = 0;
    float lastReported_ = -1;
    bool dragging_ = false;
    bool known_ = false;  // laid out at least once
    float dragStartOffset_ = 0;
    float dragStartPointer_ = 0;
};

}  // namespace qv
