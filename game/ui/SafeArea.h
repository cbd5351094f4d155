// Keeps its panel inside the device's safe area, with an extra bottom margin of 85 pixels on
// screens narrower than 9:16.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Rect.h"

namespace qv {

class RectTransform;

class SafeArea : public Component {
    QV_COMPONENT(SafeArea)

public:
    Handle<RectTransform> panel;
    Rect lastSafeArea{0, 0, 0, 0};
    bool isLong = false;

    // The device's safe area in screen pixels, origin at the lower-left corner. This platform has
    // no insets, so by default it is the whole screen.
    static void SetDeviceSafeAreaSource(std::function<Rect()> source);
    static Rect DeviceSafeArea();

    void Refresh();
    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Rect ComputeSafeArea() const;
    void ApplySafeArea(Rect area);
    // Connected when it wakes, before the scene's components that read its anchors start, so a
    // new screen size reaches it first.
    ScopedConnection screenSize_;
};

// A marker for the object that holds the safe-area panels; it has no behaviour.
class SafeAreaController : public Component {
    QV_COMPONENT(SafeAreaController)
};

}  // namespace qv
