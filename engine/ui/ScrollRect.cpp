// Vertical scrolling: drag with rubber-band edges, wheel steps, inertia and spring-back.
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace qv {
namespace {
// Unity's SmoothDamp without a speed limit.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x): a smooth time of 0.1 and a dt of 0.016 give x = 0.32 and a decay of
    // about 0.726.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0) == (output > target)) {  // overshot
        output = target;
        velocity = 0;
    }
    return output;
}
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return node() ? node()->GetComponent<RectTransform>() : nullptr;
}

// A pending position is reported at once, before layout applies it. Otherwise an offset of 150 out
// of 600 gives 0.75, and content that fits gives 1.
float ScrollRect::normalizedPosition() const {
    if (pendingNormalized_) return *pendingNormalized_;
    if (scrollable_ <= 0) return 1;
    return 1 - offset_ / scrollable_;
}

float ScrollRect::nextOffset() const {
    // Uses the scrollable height of the last layout, so the result can shift if the content's size
    // changes.
    if (pendingNormalized_) return (1 - *pendingNormalized_) * scrollable_;
    return targetOffset_.value_or(offset_);
}

void ScrollRect::SetNormalizedPosition(float value) {
    pendingNormalized_ = Mathf::Clamp01(value);
    UiSystem::MarkLayoutStale();  // the next layout places the content
    // An older target or leftover speed must not compete with the requested position.
    targetOffset_.reset();
    velocity_ = 0;
}

float ScrollRect::ClampOffset(float offset) const { return Mathf::Clamp(offset, 0, scrollable_); }

float ScrollRect::RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    const float sign = overStretch < 0 ? -1.0f : 1.0f;
    // Resistance grows with distance and the result stays below the view size: 100 units over in a
    // 400 unit view shows as about 48.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

void ScrollRect::BeginDrag(float pointerScreenY) {
    dragging_ = true;
    velocity_ = 0;
    // Starts from a target not yet laid out, so a wheel step just before the press isn't lost.
    dragStartOffset_ = targetOffset_.value_or(offset_);
    dragStartPointer_ = pointerScreenY;
}

void ScrollRect::Drag(float pointerScreenY) {
    if (!dragging_) return;
    // Screen y grows downwards: moving the pointer up moves the content up, which scrolls down.
    float wanted = dragStartOffset_ + (dragStartPointer_ - pointerScreenY) / pixelsPerUnit_;
    if (movementType != MovementType::Unrestricted) {
        const float clamped = ClampOffset(wanted);
        // The excess is measured from the drag's start, not from the last move, so the rubber
        // effect doesn't compound.
        const float over = wanted - clamped;
        wanted = movementType == MovementType::Elastic && over != 0 ? clamped + RubberDelta(over, viewHeight_) : clamped;
    }
    targetOffset_ = wanted;
    UiSystem::MarkLayoutStale();
}

// The velocity is kept, and LateUpdate carries it on as inertia or spring-back.
void ScrollRect::EndDrag() { dragging_ = false; }

void ScrollRect::Scroll(float wheelSteps) {
    if (wheelSteps == 0) return;
    // A pending position would take precedence over the target set below.
    pendingNormalized_.reset();
    // A step away from the user shows what is above.
    float wanted = targetOffset_.value_or(offset_) - wheelSteps * scrollSensitivity;
    if (movementType != MovementType::Unrestricted) wanted = ClampOffset(wanted);
    targetOffset_ = wanted;
    UiSystem::MarkLayoutStale();
    velocity_ = 0;
}

void ScrollRect::ScrollPages(float pages) {
    if (pages == 0 || viewHeight_ <= 0) return;
    // Scroll multiplies by the sensitivity again, so a 600 unit view at 120 takes 5 steps and
    // moves 600 units.
    Scroll(pages * viewHeight_ / std::max(1.0f, scrollSensitivity));
}

void ScrollRect::LateUpdate() {
    const float dt = Time::unscaledDeltaTime();
    // Waits for a first layout, and while a normalized position is pending, because the offsets
    // are not settled then.
    if (!known_ || dt <= 0 || pendingNormalized_) return;
    float current = targetOffset_.value_or(offset_);
    if (dragging_) {
        const float newVelocity = (current - prevOffset_) / dt;
        // Blending evens out jerky pointer moves; at a dt of 0.02 the new speed weighs 0.2.
        velocity_ = Mathf::LerpUnclamped(velocity_, newVelocity, std::min(1.0f, dt * 10));
    } else {
        const float clamped = ClampOffset(current);
        // Tested before inertia, so a fling that passes the edge turns into a spring-back using
        // the same velocity.
        if (movementType == MovementType::Elastic && current != clamped) {
            current = SmoothDamp(current, clamped, velocity_, elasticity, dt);
            if (std::fabs(current - clamped) < 0.01f) {
                current = clamped;
                velocity_ = 0;
            }
        } else if (inertia && velocity_ != 0) {
            // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000
            // falls to 135 after one second.
            velocity_ *= std::pow(decelerationRate, dt);
            if (std::fabs(velocity_) < 1) velocity_ = 0;
            current += velocity_ * dt;
            if (movementType == MovementType::Clamped && current != ClampOffset(current)) {
                current = ClampOffset(current);
                velocity_ = 0;
            }
        } else {
            velocity_ = 0;
        }
        // A view at rest requests no layout.
        if (current != offset_) {
            targetOffset_ = current;
            UiSystem::MarkLayoutStale();
        }
    }
    // The next frame's drag speed is measured from here.
    prevOffset_ = current;
}

namespace {
std::vector<ScrollRect*>& Enabled() {
    static std::vector<ScrollRect*> enabled;
    return enabled;
}
}  // namespace

const std::vector<ScrollRect*>& ScrollRect::enabledScrollRects() { return Enabled(); }

void ScrollRect::OnEnable() {
    // Erasing first keeps a view from being listed twice and moves it to the end.
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void ScrollRect::OnDisable() {
    std::erase(Enabled(), this);
    // Otherwise the view would resume a stale drag or glide when enabled again.
    dragging_ = false;
    velocity_ = 0;
}

void ScrollRect::Dump(DumpFields& out) const {
    out.Add("normalizedPosition", normalizedPosition());
    out.Add("velocity", velocity_);
    out.Add("dragging", dragging_);
}

}  // namespace qv
