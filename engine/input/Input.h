// This frame's touches and keys. Mouse and touch both become touches; Escape is the back key.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vec2.h"

namespace qv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;      // the mouse is finger 0
    Vec2 position;         // screen pixels, (0, 0) at the top left
    Vec2 deltaPosition;    // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    Unknown, Escape, Enter, Space, Backspace, F11, Up, Down, Left, Right, LeftAlt, LeftShift,
    A, Z = A + 25, Digit0, Digit9 = Digit0 + 9, PageUp, PageDown, Home, End
};

class Input {
public:
    static const std::vector<Touch>& touches() { return touches_; }
    static int touchCount() { return static_cast<int>(touches_.size()); }
    // The key went down this frame.
    static bool GetKeyDown(Key key);
    // The key is held: it went down (this frame or earlier) and has not come up yet.
    static bool GetKey(Key key);
    static bool backPressed() { return GetKeyDown(Key::Escape); }
    // Vertical wheel steps this frame (positive: away from the user) and where the pointer is.
    static float scrollDelta() { return scrollDelta_; }
    // Nothing from the player this frame: no pointer down or just let go, no key down or held, no wheel.
    static bool idle() { return touches_.empty() && keysDown_.empty() && keysHeld_.empty() && scrollDelta_ == 0; }
    static Vec2 pointerPosition() { return pointer_; }
    // Key by script name: "escape", "enter", "space", "lalt", "lshift", "pageup", "pagedown", "home",
    // "end", "a".."z", "0".."9"; Unknown otherwise.
    static Key KeyFromName(std::string_view name);

    // With multi-touch off only one finger is reported: a finger that lands while another is down
    // is ignored until it lifts (on by default; Reset turns it back on).
    static void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }
    static bool multiTouchEnabled() { return multiTouchEnabled_; }

    // A screen drawn over the game by a platform service (a system screen on a phone) takes keys
    // before anything of the game sees them: while a catcher is added, each key pressed goes to the
    // newest catcher first, and a key one of them takes (returns true for) is not recorded.
    using KeyCatcher = std::function<bool(Key)>;
    static int AddKeyCatcher(KeyCatcher catcher);
    static void RemoveKeyCatcher(int id);

    // ---- fed by the platform layer (or by automation) once a frame
    // Ends the previous frame: Ended/Canceled touches go, the others become Stationary.
    static void BeginFrame();
    static void PressPointer(int fingerId, Vec2 position);
    static void MovePointer(int fingerId, Vec2 position);
    static void ReleasePointer(int fingerId, Vec2 position, bool canceled = false);
    // A key going down: down for this frame, held until ReleaseKey.
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    // Every held key comes up (the window lost the keyboard, so no key-up events will follow).
    static void ReleaseAllKeys();
    static void AddScroll(float steps, Vec2 at);
    static void Reset();

private:
    static Touch* Find(int fingerId);
    static inline std::vector<Touch> touches_;
    static inline std::vector<Key> keysDown_;
    static inline std::vector<Key> keysHeld_;
    static inline std::vector<std::pair<int, KeyCatcher>> catchers_;
    static inline int lastCatcherId_ = 0;
    static inline float scrollDelta_ = 0;
    static inline Vec2 pointer_;
    static inline bool multiTouchEnabled_ = true;
};

}  // namespace qv
