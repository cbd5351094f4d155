// A stand-in's persistent root: the node its screens hang from, kept across scene loads, with an
// overlay canvas above the game's layers and the real-time timer queue that delivers its answers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "platform/PlatformTimers.h"

namespace qv {
class Node;
}

namespace qv::platform {

// Made on first use (and again if the world was cleared).
class PlatformRoot {
public:
    PlatformRoot(std::string name, int sortingOrder);
    ~PlatformRoot();
    PlatformRoot(const PlatformRoot&) = delete;
    PlatformRoot& operator=(const PlatformRoot&) = delete;

    // The root node; null when there is no world.
    Node* node();
    PlatformTimers* timers();
    // Posts `call` after `seconds` of real time; it is dropped if `alive` has expired by then.
    TimerId After(double seconds, std::weak_ptr<void> alive, std::function<void()> call);
    void Cancel(TimerId id);
    // Drops every pending call and destroys the root (at the end of the frame).
    void Release();

private:
    std::string name_;
    int sortingOrder_;
    Handle<Node> root_;
    Handle<PlatformTimers> timers_;
};

}  // namespace qv::platform
