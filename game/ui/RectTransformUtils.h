// Sizes and positions of user-interface rectangles. Sizes come from the last layout pass.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace qv {

class Canvas;
class RectTransform;

class RectTransformUtils {
public:
    RectTransformUtils() = delete;

    static float GetWidth(const RectTransform* trans);
    static float GetHeight(const RectTransform* trans);
    static Vec2 GetSize(const RectTransform* trans);
    // Resizes keeping the pivot point where it is.
    static void SetSize(RectTransform* trans, Vec2 newSize);
    static void SetWidth(RectTransform* trans, float w);
    static void SetHeight(RectTransform* trans, float h);
    static void SetDefaultScale(RectTransform* trans);
    static void SetPivotAndAnchors(RectTransform* trans, Vec2 v);
    // The pivot's position in the parent's local space (the parent's pivot is the origin).
    static void SetPivotPosition(RectTransform* trans, Vec2 p);
    static void SetLeftBottomPosition(RectTransform* trans, Vec2 p);
    static void SetLeftTopPosition(RectTransform* trans, Vec2 p);
    static void SetRightBottomPosition(RectTransform* trans, Vec2 p);
    static void SetRightTopPosition(RectTransform* trans, Vec2 p);
    // Screen pixels, y counted downwards from the top.
    static Rect GetScreenRect(const RectTransform* trans, const Canvas* canvas);
};

}  // namespace qv
