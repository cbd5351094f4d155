// The game's touch layer: whether a screen point lies over the user interface, and the tap, drag
// and zoom gestures of touches that began outside it (scene touches). Without a touch screen the
// touches are built from the mouse, with a keyboard-assisted second finger.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/math/Vec3.h"
#include "game/core/GameState.h"

namespace qv {

class Graphic;

struct TapGesture {
    Touch touch;  // as it was when it began
    Vec3 downPos;
};

struct DragGesture {
    Touch touch;
    Vec3 dragDelta;  // since the previous frame
};

struct ZoomGesture {
    Touch touches[2];
    Vec3 dragDeltas[2];
    Vec3 center;     // midpoint of the two current positions
    Vec3 panDelta;   // movement of that midpoint since the previous frame
    float zoomDelta = 0;  // distance now minus distance in the previous frame; positive when spreading
};

class TouchManager : public Component {
    QV_COMPONENT(TouchManager)

public:
    static Event<const TapGesture&>& OnTap() { return state().OnTap; }
    static Event<const DragGesture&>& OnDrag() { return state().OnDrag; }
    static Event<const ZoomGesture&>& OnZoom() { return state().OnZoom; }

    // The single manager; made on a new node "TouchManager" (kept across scene loads) when none exists.
    static TouchManager* instance();
    static bool touchDevice() { return state().touchDevice; }

    // A user-interface raycast at the mouse position (or `pos`) hits at least one element.
    static bool IsPointerOverUIObject();
    static bool IsPointerOverUIObject(Vec2 pos);
    static std::vector<Graphic*> GetUIObjectUnderPointer();
    static std::vector<Graphic*> GetUIObjectUnderPointer(Vec2 pos);

    static const std::vector<Touch>& touches() { return instance()->touches_; }
    static const std::vector<Touch>& sceneTouches() { return instance()->sceneTouches_; }

    // The tap radius for a screen `screenHeight` pixels high.
    static float TapRadius(float screenHeight) { return screenHeight / 50.0f; }

    // One frame's work on the touches given (the platform's touches on a touch device, else the
    // ones the mouse emulation built); Update calls it.
    void ProcessSceneTouches(const std::vector<Touch>& frameTouches);

    bool multitouch() const { return multitouch_; }
    size_t trackedTapCount() const { return taps_.size(); }

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void EmulateTouches();
    void AddTouch(int fingerId, Vec3 position, TouchPhase phase);

    std::vector<Touch> touches_;
    std::vector<Touch> sceneTouches_;
    std::map<int, TapGesture> taps_;
    bool touched_ = false;
    bool multitouch_ = false;
    bool prevAlt_ = false;
    Vec3 firstTouch_;
    Vec3 secondTouch_;
    Vec3 touchesCenter_;

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        Event<const TapGesture&> OnTap;
        Event<const DragGesture&> OnDrag;
        Event<const ZoomGesture&> OnZoom;
        TouchManager* instance = nullptr;
        bool touchDevice = false;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
