// Touch and key state for the current frame.
#include "engine/input/Input.h"

#include <algorithm>

namespace qv {
namespace {
// A release that arrives in the frame of its press is delivered one frame later, so that
// every touch is seen as Began before it is seen as Ended.
struct PendingRelease {
    int fingerId;
    Vec2 position;
    bool canceled;
};
// Filled by ReleasePointer, drained by the next BeginFrame and dropped by Reset.
std::vector<PendingRelease> g_pendingReleases;
}  // namespace

bool Input::GetKeyDown(Key key) { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }
bool Input::GetKey(Key key) { return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end(); }

Key Input::KeyFromName(std::string_view name) {
    if (name == "escape" || name == "back") return Key::Escape;
    if (name == "enter" || name == "return") return Key::Enter;
    if (name == "space") return Key::Space;
    if (name == "backspace") return Key::Backspace;
    if (name == "f11") return Key::F11;
    if (name == "up") return Key::Up;
    if (name == "down") return Key::Down;
    if (name == "left") return Key::Left;
    if (name == "right") return Key::Right;
    if (name == "pageup") return Key::PageUp;
    if (name == "pagedown") return Key::PageDown;
    if (name == "home") return Key::Home;
    if (name == "end") return Key::End;
    if (name == "lalt" || name == "left-alt") return Key::LeftAlt;
    if (name == "lshift" || name == "left-shift") return Key::LeftShift;
    // Relies on the letters and digits being consecutive in Key: "c" gives Key::A + 2. Upper-case
    // letters fall through to Unknown.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    return Key::Unknown;
}

Touch* Input::Find(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    // Finished touches must go before the loop below, which would otherwise turn them back into
    // Stationary ones.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Replayed only after the phases became Stationary, because ReleasePointer would queue a touch
    // still in Began again. The swap keeps the loop clear of the vector that ReleasePointer
    // appends to. A finger pressed at (10, 10) and released at (14, 10) in one frame is Began in
    // that frame, Ended with a delta of (4, 0) in the next, and gone in the one after.
    std::vector<PendingRelease> releases;
    releases.swap(g_pendingReleases);
    for (auto& r : releases) ReleasePointer(r.fingerId, r.position, r.canceled);
    keysDown_.clear();
    scrollDelta_ = 0;
}

void Input::PressPointer(int fingerId, Vec2 position) {
    if (!multiTouchEnabled_) {
        // Moves and the release of an ignored finger find no touch, so they are ignored too.
        const bool otherDown = std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
            // The same finger does not count as another one, so its repeated press still gets
            // through to the handling below.
            return t.fingerId != fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
        if (otherDown) return;
    }
    pointer_ = position;
    if (Touch* t = Find(fingerId)) {  // a press without a release: treat the old touch as ended
        t->phase = TouchPhase::Canceled;
    }
    touches_.push_back(Touch{fingerId, position, {}, TouchPhase::Began});
}

void Input::MovePointer(int fingerId, Vec2 position) {
    // Set before the lookup, so the pointer position also follows moves made with no touch down,
    // such as a hovering mouse.
    pointer_ = position;
    Touch* t = Find(fingerId);
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return;
    // Adds up over the frame: moves from x = 0 to 3 and then to 5 leave a delta of 5, not 2.
    t->deltaPosition += position - t->position;
    t->position = position;
    // Began is kept when the finger moves in the frame of its press, or the start of the touch
    // would go unseen.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void Input::ReleasePointer(int fingerId, Vec2 position, bool canceled) {
    pointer_ = position;
    Touch* t = nullptr;
    // Skips touches that a repeated press canceled and keeps the last match, which is the live
    // one.
    for (auto& touch : touches_)
        if (touch.fingerId == fingerId && touch.phase != TouchPhase::Canceled) t = &touch;
    if (!t) return;
    if (t->phase == TouchPhase::Began) {
        g_pendingReleases.push_back({fingerId, position, canceled});
        return;
    }
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

int Input::AddKeyCatcher(KeyCatcher catcher) {
    // Ids start at 1 and are not restarted by Reset, so 0 never names a catcher.
    catchers_.emplace_back(++lastCatcherId_, std::move(catcher));
    return lastCatcherId_;
}

void Input::RemoveKeyCatcher(int id) {
    std::erase_if(catchers_, [id](const auto& c) { return c.first == id; });
}

void Input::PressKey(Key key) {
    if (key == Key::Unknown) return;
    // A catcher may remove itself (or others) while it handles the key: walk a copy.
    const auto catchers = catchers_;
    // Newest first. An empty function is passed over, since calling it would throw. A catcher
    // added during the walk is first asked about the next key.
    for (auto it = catchers.rbegin(); it != catchers.rend(); ++it)
        if (it->second && it->second(key)) return;
    keysDown_.push_back(key);
    // A repeated press is recorded as down again, but a held key has just one entry.
    if (!GetKey(key)) keysHeld_.push_back(key);
}

// Leaves keysDown_ alone, so a key tapped within one frame still reads as down for that frame.
// Releasing a key that a catcher took changes nothing.
void Input::ReleaseKey(Key key) { std::erase(keysHeld_, key); }

void Input::ReleaseAllKeys() { keysHeld_.clear(); }

void Input::AddScroll(float steps, Vec2 at) {
    scrollDelta_ += steps;
    pointer_ = at;
}

// Key catchers survive a reset. Queued releases must go with the touches, or one could end a new
// touch that has the same finger id.
void Input::Reset() {
    touches_.clear();
    keysDown_.clear();
    keysHeld_.clear();
    g_pendingReleases.clear();
    scrollDelta_ = 0;
    pointer_ = {};
    multiTouchEnabled_ = true;
}

}  // namespace qv
