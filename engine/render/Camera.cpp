// Orthographic projection between world units and output pixels.
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/Renderer.h"

namespace qv {
namespace {

// Holds plain pointers it does not own, in the order the cameras were enabled, so a camera must
// leave the list before it is gone.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Forget(Camera* camera) {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), camera), v.end());
}

}  // namespace

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::OnEnable() {
    // Removing first keeps one entry per camera; a camera enabled again moves to the back, behind
    // the others in main().
    Forget(this);
    Enabled().push_back(this);
}
void Camera::OnDisable() { Forget(this); }
void Camera::OnDestroy() { Forget(this); }

Vec2 Camera::pixelSize() const {
    if (pixelSize_.x > 0 && pixelSize_.y > 0) return pixelSize_;
    if (const Renderer* r = Renderer::Current()) {
        Vec2 s = r->outputSize();
        // A size with a zero side falls through to the reference screen, so aspect() does not
        // divide by zero.
        if (s.x > 0 && s.y > 0) return s;
    }
    return {1080, 1920};
}

float Camera::aspect() const {
    Vec2 s = pixelSize();
    return s.x / s.y;
}

float Camera::pixelsPerUnit() const { return pixelSize().y / (2.0f * orthographicSize); }

Rect Camera::worldRect() const {
    Vec3 c = node()->position();
    float halfW = orthographicSize * aspect();
    // The rectangle starts at its lowest world y: half-height 5 at 1080x1920 gives 5.625 by 10
    // units.
    return {c.x - halfW, c.y - orthographicSize, 2 * halfW, 2 * orthographicSize};
}

Camera::HeldView::HeldView(const Camera& camera) : camera_(camera), outer_(!camera.viewHeld_) {
    // A nested view neither reads the values again nor clears the flag, so the outermost one
    // decides when the hold ends.
    if (!outer_) return;
    camera_.heldSize_ = camera_.pixelSize();
    camera_.heldCentre_ = camera_.node()->position();
    camera_.viewHeld_ = true;
}

Camera::HeldView::~HeldView() {
    if (outer_) camera_.viewHeld_ = false;
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const Vec2 size = viewHeld_ ? heldSize_ : pixelSize();
    // With half-height 5 on 1080x1920 this is 192, so a point one unit right of and above the
    // centre lands on (732, 768).
    float ppu = size.y / (2.0f * orthographicSize);
    const Vec3 c = viewHeld_ ? heldCentre_ : node()->position();
    return {size.x * 0.5f + (world.x - c.x) * ppu, size.y * 0.5f - (world.y - c.y) * ppu};
}

// Inverts WorldToScreen, but reads the live size and position even while a view is held.
Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    Vec2 size = pixelSize();
    float ppu = size.y / (2.0f * orthographicSize);
    Vec3 c = node()->position();
    return {c.x + (screen.x - size.x * 0.5f) / ppu, c.y - (screen.y - size.y * 0.5f) / ppu, 0.0f};
}

void Camera::Dump(DumpFields& out) const {
    out.Add("orthographicSize", orthographicSize);
    out.Add("backgroundColor", ColorHexString(backgroundColor));
}

}  // namespace qv
