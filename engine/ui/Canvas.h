// The root of a user-interface tree drawn over the screen, with the scaler that maps the
// 1080x1920 reference resolution onto the real screen. Canvases draw in ascending sortingOrder;
// equal orders draw in tree order (scene roots, then persistent roots). A canvas below another
// canvas is laid out by its RectTransform like any element, but draws and takes input with its
// own sortingOrder (useful for a dialog layer inside a window).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

namespace qv {

class Canvas : public Component {
    QV_COMPONENT(Canvas)

public:
    static constexpr Vec2 kReferenceResolution{1080, 1920};

    int sortingOrder = 0;
    Vec2 referenceResolution = kReferenceResolution;
    // 0 scales by the width ratio, 1 by the height ratio, in between a logarithmic blend.
    float matchWidthOrHeight = 0;

    // Pixels per canvas unit for a screen of `screen` pixels.
    float ScaleFactorFor(Vec2 screen) const;

    // ---- results of the last layout pass
    // Pixels per canvas unit (a nested canvas uses its root canvas's factor).
    float scaleFactor() const { return scaleFactor_; }
    // Size in canvas units (the screen size over the scale factor for a root canvas).
    Vec2 size() const { return size_; }
    bool isRootCanvas() const { return root_; }

    void Dump(DumpFields& out) const override;

private:
    friend class UiLayout;
    float scaleFactor_ = 1;
    Vec2 size_ = kReferenceResolution;
    bool root_ = true;
};

}  // namespace qv
