// Touch layer: user-interface hit test, mouse emulation and the scene-touch gestures.
#include "game/input/TouchManager.h"

#include "engine/core/DumpFields.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace qv {
namespace {

// Turns the touches of each frame into tap, drag and zoom events. Update takes them from Input on
// a touch device, or has EmulateTouches build them from the mouse, and hands them to
// ProcessSceneTouches. That method compares them with the scene touches it kept from the frame
// before, so it needs one call per frame with the full list. The instance, the events and the
// device flag live in the shared state, while the touch lists and tap records belong to the
// component.
Vec3 PositionOf(const Touch& t) { return {t.position.x, t.position.y, 0}; }

const Touch* MouseTouch() {
    for (const Touch& t : Input::touches())
        if (t.fingerId == 0) return &t;
    return nullptr;
}

}  // namespace

// The returned pointer relies on Awake running inside AddComponent, since nothing else sets the
// instance.
TouchManager* TouchManager::instance() {
    if (!state().instance) {
        Node* node = World::Current().CreateRoot("TouchManager");
        World::Current().DontDestroyOnLoad(node);
        node->AddComponent<TouchManager>();  // Awake makes it the instance
    }
    return state().instance;
}

bool TouchManager::IsPointerOverUIObject() { return IsPointerOverUIObject(Input::pointerPosition()); }
bool TouchManager::IsPointerOverUIObject(Vec2 pos) { return !GetUIObjectUnderPointer(pos).empty(); }
std::vector<Graphic*> TouchManager::GetUIObjectUnderPointer() {
    return GetUIObjectUnderPointer(Input::pointerPosition());
}
std::vector<Graphic*> TouchManager::GetUIObjectUnderPointer(Vec2 pos) { return UiSystem::Raycast(pos); }

void TouchManager::Awake() {
    if (state().instance && state().instance != this) return;  // the live one stays in charge
    state().instance = this;
    if (node()->parent() == nullptr) World::Current().DontDestroyOnLoad(node());
#if defined(__ANDROID__) || (defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    state().touchDevice = true;
#else
    state().touchDevice = false;
#endif
    touches_.clear();
    sceneTouches_.clear();
    taps_.clear();
}

void TouchManager::OnDestroy() {
    // Clearing the pointer lets the next instance() call build a new manager; a duplicate that
    // goes away leaves the live one registered.
    if (state().instance == this) state().instance = nullptr;
}

void TouchManager::Update() {
    // A duplicate manager stays on its node but does no work, so a gesture is not raised twice in
    // a frame.
    if (state().instance != this) return;
    if (state().touchDevice) {
        touches_ = Input::touches();
    } else {
        touches_.clear();
        EmulateTouches();
    }
    ProcessSceneTouches(touches_);
}

void TouchManager::AddTouch(int fingerId, Vec3 position, TouchPhase phase) {
    Touch t;
    t.fingerId = fingerId;
    t.position = position.xy();
    t.phase = phase;
    touches_.push_back(t);
}

void TouchManager::EmulateTouches() {
    const Touch* mouse = MouseTouch();
    const bool leftAlt = Input::GetKey(Key::LeftAlt), leftShift = Input::GetKey(Key::LeftShift);
    const Vec3 mousePos = mouse ? PositionOf(*mouse) : Vec3(Input::pointerPosition());
    const bool wentDown = mouse && mouse->phase == TouchPhase::Began;
    const bool wentUp = mouse && (mouse->phase == TouchPhase::Ended || mouse->phase == TouchPhase::Canceled);
    // A press counts as held only if its start was seen here, which touched_ records.
    const bool held = touched_ && mouse && !wentDown && !wentUp;

    // Two-finger mode changes only between presses and only when Alt goes down or up. Releasing
    // Alt during a press therefore keeps the second finger until the button is released, and after
    // that Alt must be pressed afresh.
    if (!touched_ && !wentDown) {
        if (leftAlt && !prevAlt_) {
            multitouch_ = true;
            touchesCenter_ = mousePos;
        } else if (!leftAlt && prevAlt_) {
            multitouch_ = false;
        }
    }
    prevAlt_ = leftAlt;

    // Must run while firstTouch_ still holds the last frame's position. Moving the centre by the
    // mouse step d moves the mirrored finger by 2d - d = d, so both fingers travel together and
    // the gesture pans without zooming.
    if (held && multitouch_ && leftShift) touchesCenter_ = touchesCenter_ + (mousePos - firstTouch_);

    if (wentDown || held) {
        const TouchPhase phase = wentDown ? TouchPhase::Began : TouchPhase::Moved;
        touched_ = true;
        firstTouch_ = mousePos;
        AddTouch(0, firstTouch_, phase);
        if (multitouch_) {
            // The second finger mirrors the mouse through the centre: with the centre at x = 400
            // and the mouse at 500, it lands at 400 - 100 = 300.
            secondTouch_ = touchesCenter_ - (firstTouch_ - touchesCenter_);
            AddTouch(1, secondTouch_, phase);
        }
    } else if (wentUp) {
        touched_ = false;
        multitouch_ = false;
        AddTouch(0, mousePos, TouchPhase::Ended);
    }
}

void TouchManager::ProcessSceneTouches(const std::vector<Touch>& frameTouches) {
    // Previous positions of the scene touches, by finger id.
    std::map<int, Vec3> previous;
    for (const Touch& t : sceneTouches_) previous.emplace(t.fingerId, PositionOf(t));

    std::vector<Touch> scene;
    std::vector<Vec3> movement;
    for (const Touch& t : frameTouches) {
        auto prev = previous.find(t.fingerId);
        const bool wasScene = prev != previous.end();
        // A touch is admitted only at its beginning and off the interface. Once admitted it stays
        // a scene touch even when it slides over an element, and one that began on an element
        // cannot join later by sliding off.
        if (!wasScene && !(t.phase == TouchPhase::Began && !IsPointerOverUIObject(t.position))) continue;
        scene.push_back(t);
        // Kept in step with `scene` by index. A new touch has no earlier position, so its movement
        // is zero.
        movement.push_back(wasScene ? PositionOf(t) - prev->second : Vec3{});
    }
    sceneTouches_ = scene;

    // On a screen 1080 pixels high the radius is 21.6 pixels.
    const float radius = TapRadius(UiSystem::ScreenSize().y);
    for (const Touch& t : sceneTouches_) {
        const Vec3 pos = PositionOf(t);
        auto tracked = taps_.find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began:
                taps_[t.fingerId] = TapGesture{t, pos};
                break;
            case TouchPhase::Moved:
                // Leaving the radius drops the tap for good; coming back before release does not
                // restore it.
                if (tracked != taps_.end() && Vec3::Distance(pos, tracked->second.downPos) >= radius)
                    taps_.erase(tracked);
                break;
            case TouchPhase::Ended:
                if (tracked != taps_.end()) {
                    // The record is copied and erased before the event, so a handler already finds
                    // the tap gone.
                    TapGesture gesture = tracked->second;
                    taps_.erase(tracked);
                    // The distance is checked again because the release may be at a position no
                    // Moved phase reported.
                    if (Vec3::Distance(pos, gesture.downPos) < radius) state().OnTap.Raise(gesture);
                }
                break;
            case TouchPhase::Canceled:
                if (tracked != taps_.end()) taps_.erase(tracked);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }

    // Drag and zoom depend on the exact number of scene touches, so three or more raise neither. A
    // drag is also raised for a finger at rest, with a zero delta.
    if (sceneTouches_.size() == 1 && state().OnDrag.ConnectionCount() > 0) {
        state().OnDrag.Raise(DragGesture{sceneTouches_[0], movement[0]});
    } else if (sceneTouches_.size() == 2 && state().OnZoom.ConnectionCount() > 0) {
        ZoomGesture zoom;
        Vec3 prevPos[2];
        for (int i = 0; i < 2; ++i) {
            zoom.touches[i] = sceneTouches_[i];
            zoom.dragDeltas[i] = movement[i];
            // Stepping back by the movement gives the previous position; for a finger that has
            // just landed, that is its current one.
            prevPos[i] = PositionOf(sceneTouches_[i]) - movement[i];
        }
        const Vec3 a = PositionOf(sceneTouches_[0]), b = PositionOf(sceneTouches_[1]);
        zoom.center = (a + b) * 0.5f;
        zoom.panDelta = zoom.center - (prevPos[0] + prevPos[1]) * 0.5f;
        // Fingers going from x = 100 and 300 to 80 and 340 give a zoomDelta of 260 - 200 = 60 and
        // a panDelta of 210 - 200 = 10.
        zoom.zoomDelta = Vec3::Distance(a, b) - Vec3::Distance(prevPos[0], prevPos[1]);
        state().OnZoom.Raise(zoom);
    }
}

void TouchManager::Dump(DumpFields& out) const {
    out.Add("touchDevice", state().touchDevice);
    out.Add("sceneTouches", static_cast<int>(sceneTouches_.size()));
    out.Add("multitouch", multitouch_);
}

}  // namespace qv
