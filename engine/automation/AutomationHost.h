// What the script runner needs from the running program: frames, input, pictures and state.
#pragma once

#include <optional>
#include <string>

#include "engine/input/Input.h"
#include "engine/math/Rect.h"

namespace qv {

class Node;

class AutomationHost {
public:
    virtual ~AutomationHost() = default;

    // Runs one frame on the simulated clock (1/60 s).
    virtual void RunFrame() = 0;
    // Runs one frame and then sleeps for what is left of 1/60 s of real time.
    virtual void RunFramePaced() = 0;
    // HTTP transfers not yet delivered.
    virtual int PendingTransfers() const = 0;

    // Input delivered to the next frame.
    virtual void QueuePress(Vec2 screen) = 0;
    virtual void QueueRelease(Vec2 screen) = 0;
    // A key going down (held until it comes up) or coming up.
    virtual void QueueKey(Key key, bool down) = 0;

    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    // The dump object (see the README): scene, timeScale, nodes, prefs.
    virtual std::string DumpJson() = 0;

    // Where a node is on the screen: a user-interface element's rectangle, or a world object's
    // collider projected to the screen. Nullopt when the node has neither.
    virtual std::optional<Rect> ScreenRectOf(const Node& node) = 0;
    // The string shown by a text element on the node; nullopt when it has none.
    virtual std::optional<std::string> TextOf(const Node& node) = 0;
    // A preference as text (integers in decimal); nullopt when the key is absent.
    virtual std::optional<std::string> PreferenceText(const std::string& key) = 0;
};

}  // namespace qv
