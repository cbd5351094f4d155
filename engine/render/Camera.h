// The orthographic world camera: it looks down at the node's position, showing
// `orthographicSize` world units above and below the centre and as much across as the aspect gives.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace qv {

class Camera : public Component {
    QV_COMPONENT(Camera)
public:
    float orthographicSize = 5.0f;  // visible half-height in world units
    Color backgroundColor = Color::Black();

    // The first enabled camera on an active node, in the order they were enabled; null when none.
    static Camera* main();

    // Output pixels the camera maps to: the size given to SetPixelSize, else the current renderer's
    // output, else the 1080x1920 reference screen.
    Vec2 pixelSize() const;
    // Fixes the output size (for logic and tests without a renderer); a zero size clears it.
    void SetPixelSize(Vec2 size) { pixelSize_ = size; }
    float aspect() const;
    // Output pixels per world unit.
    float pixelsPerUnit() const;
    // The visible world rectangle.
    Rect worldRect() const;

    // World position to output pixels ((0, 0) top left, y down); depth is ignored.
    Vec2 WorldToScreen(Vec3 world) const;
    // Output pixels to the world position on the camera's plane (z = 0).
    Vec3 ScreenToWorld(Vec2 screen) const;

    void Dump(DumpFields& out) const override;

    // While the world is drawn nothing moves: for the life of a HeldView the output size and the
    // camera's position are read once, not once a point.
    class HeldView {
    public:
        explicit HeldView(const Camera& camera);
        ~HeldView();
        HeldView(const HeldView&) = delete;
        HeldView& operator=(const HeldView&) = delete;

    private:
        const Camera& camera_;
        bool outer_;  // this one set the view (not a view held inside another)
    };

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Vec2 pixelSize_{};
    mutable bool viewHeld_ = false;
    mutable Vec2 heldSize_{};
    mutable Vec3 heldCentre_{};
};

}  // namespace qv
