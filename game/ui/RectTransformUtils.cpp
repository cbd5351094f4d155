// Rectangle sizes and corner placement.
#include "game/ui/RectTransformUtils.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace qv {
namespace {

// The anchor reference point of `trans` in its parent's local space (origin at the parent's pivot).
Vec2 AnchorReference(const RectTransform* trans) {
    // Without a node, a parent or a parent rectangle the reference is the origin, and
    // SetPivotPosition then stores its point unchanged.
    const Node* parent = trans->node() ? trans->node()->parent() : nullptr;
    const RectTransform* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!parentRect) return {};
    const Rect r = parentRect->rect();
    // Between stretched anchors the pivot picks the point: anchors 0 and 1 with pivot 0.25 give
    // 0.25. Equal anchors give that anchor whatever the pivot is.
    const Vec2 anchor = trans->anchorMin + (trans->anchorMax - trans->anchorMin).Scaled(trans->pivot);
    // A parent 200 wide with pivot 0.5 starts at -100, so anchor 0.75 lies at -100 + 150 = 50.
    return r.min() + r.size().Scaled(anchor);
}

}  // namespace

float RectTransformUtils::GetWidth(const RectTransform* trans) { return trans->rect().width; }
float RectTransformUtils::GetHeight(const RectTransform* trans) { return trans->rect().height; }
Vec2 RectTransformUtils::GetSize(const RectTransform* trans) { return trans->rect().size(); }

void RectTransformUtils::SetSize(RectTransform* trans, Vec2 newSize) {
    // The pivot splits the growth between the edges. From 100 to 140 wide with pivot 0.25, the
    // left edge moves out by 10 and the right edge by 30, so the pivot point stays.
    const Vec2 d = newSize - GetSize(trans);
    trans->SetOffsetMin(trans->offsetMin() - trans->pivot.Scaled(d));
    trans->SetOffsetMax(trans->offsetMax() + (Vec2{1, 1} - trans->pivot).Scaled(d));
}

// The other side is passed back as measured, so its difference is zero and its edges do not move.
void RectTransformUtils::SetWidth(RectTransform* trans, float w) { SetSize(trans, {w, GetHeight(trans)}); }
void RectTransformUtils::SetHeight(RectTransform* trans, float h) { SetSize(trans, {GetWidth(trans), h}); }
void RectTransformUtils::SetDefaultScale(RectTransform* trans) { trans->node()->SetLocalScale(1.0f); }

// anchoredPosition and sizeDelta are left alone, so the rectangle can move or change size. Call
// this before the position setters, because they compute from the pivot and anchors.
void RectTransformUtils::SetPivotAndAnchors(RectTransform* trans, Vec2 v) {
    trans->pivot = v;
    trans->anchorMin = v;
    trans->anchorMax = v;
}

void RectTransformUtils::SetPivotPosition(RectTransform* trans, Vec2 p) {
    // anchoredPosition counts from the anchor reference, not from the parent's pivot: a point at
    // 80 with the reference at 50 is stored as 30.
    trans->anchoredPosition = p - AnchorReference(trans);
}

void RectTransformUtils::SetLeftBottomPosition(RectTransform* trans, Vec2 p) {
    const Vec2 s = GetSize(trans);
    // The corner lies pivot times size to the left of and below the pivot: a left edge at 10,
    // width 100 and pivot 0.25 put the pivot at 35.
    SetPivotPosition(trans, {p.x + trans->pivot.x * s.x, p.y + trans->pivot.y * s.y});
}

void RectTransformUtils::SetLeftTopPosition(RectTransform* trans, Vec2 p) {
    const Vec2 s = GetSize(trans);
    // y grows upwards here, so the pivot lies below the top edge by the remaining share of the
    // height: top 100, height 40 and pivot 0.25 give 70.
    SetPivotPosition(trans, {p.x + trans->pivot.x * s.x, p.y - (1 - trans->pivot.y) * s.y});
}

void RectTransformUtils::SetRightBottomPosition(RectTransform* trans, Vec2 p) {
    const Vec2 s = GetSize(trans);
    SetPivotPosition(trans, {p.x - (1 - trans->pivot.x) * s.x, p.y + trans->pivot.y * s.y});
}

void RectTransformUtils::SetRightTopPosition(RectTransform* trans, Vec2 p) {
    const Vec2 s = GetSize(trans);
    SetPivotPosition(trans, {p.x - (1 - trans->pivot.x) * s.x, p.y - (1 - trans->pivot.y) * s.y});
}

Rect RectTransformUtils::GetScreenRect(const RectTransform* trans, const Canvas*) {
    // Every canvas here draws straight onto the screen, whose pixel rows already count downwards.
    return trans->ScreenRect();
}

}  // namespace qv
