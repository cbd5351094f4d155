// Heights of user-interface rectangles as the window presentations read and set them, without
// waiting for a layout pass: the height follows from the anchors, the size delta and the parents.
#pragma once

namespace qv {

class RectTransform;

namespace RectHeights {

// The rectangle's height in its own units; 0 for null.
float GetHeight(const RectTransform* rect);
// Changes the height keeping the width and the pivot's place (only the size delta changes).
void SetHeight(RectTransform* rect, float height);

}  // namespace RectHeights
}  // namespace qv
