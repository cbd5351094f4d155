// What the SDK stand-ins share: a persistent root with an overlay canvas for their screens, and a
// real-time timer queue driven by that root's per-frame update, so that every answer of a stand-in
// arrives later, on the main thread, as a real SDK's callbacks would.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace qv::platform {

using TimerId = std::uint64_t;

// Calls due on the real-time clock (Time::unscaledTime), run from Update in the order they fall
// due (ties in the order they were posted). Calls may post or cancel other calls.
class PlatformTimers : public Component {
    QV_COMPONENT(PlatformTimers)

public:
    TimerId After(double seconds, std::function<void()> call) {
        if (!(seconds >= 0)) seconds = 0;  // also catches NaN
        pending_.push_back({Time::unscaledTime() + seconds, ++lastId_, std::move(call)});
        return lastId_;
    }
    void Cancel(TimerId id) {
        std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
    }
    void CancelAll() { pending_.clear(); }
    size_t pendingCount() const { return pending_.size(); }

    // Keeps the overlay canvas matching width on narrow screens and height on wide ones, so
    // that the stand-ins' screens fit every phone shape.
    Canvas* canvas = nullptr;

protected:
    void Update() override {
        if (canvas) {
            Vec2 screen = UiSystem::ScreenSize();
            canvas->matchWidthOrHeight = screen.y > 0 && screen.x / screen.y < 0.5625f ? 0.0f : 1.0f;
        }
        const double now = Time::unscaledTime();
        for (;;) {
            auto due = std::min_element(
                pending_.begin(), pending_.end(),
                [](const Pending& a, const Pending& b) { return a.at != b.at ? a.at < b.at : a.id < b.id; });
            if (due == pending_.end() || due->at > now) break;
            std::function<void()> call = std::move(due->call);
            pending_.erase(due);
            call();  // may destroy whoever posted it; nothing of theirs is touched afterwards
            if (!isActiveAndEnabled()) break;
        }
    }

private:
    struct Pending {
        double at;
        TimerId id;
        std::function<void()> call;
    };
    std::vector<Pending> pending_;
    TimerId lastId_ = 0;
};

// Calls `onUpdate` every frame while its node is active (animations of the stand-ins' screens).
class FrameCallback : public Component {
    QV_COMPONENT(FrameCallback)

public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// A stand-in's persistent root: made on first use (and again if the world was cleared), with a
// canvas above the game's layers and the timer queue.
class PlatformRoot {
public:
    PlatformRoot(std::string name, int sortingOrder) : name_(std::move(name)), sortingOrder_(sortingOrder) {}
    ~PlatformRoot() { Release(); }
    PlatformRoot(const PlatformRoot&) = delete;
    PlatformRoot& operator=(const PlatformRoot&) = delete;

    // The root node; null when there is no world.
    Node* node() {
        if (Node* n = root_.Get(); n && !n->IsDestroying()) return n;
        World* world = World::TryCurrent();
        if (!world) return nullptr;
        Node* root = world->CreateRoot(name_);
        auto* canvas = root->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder_;
        RectTransform::Of(root);
        auto* timers = root->AddComponent<PlatformTimers>();
        timers->canvas = canvas;
        world->DontDestroyOnLoad(root);
        root_ = root;
        timers_ = timers;
        return root;
    }
    PlatformTimers* timers() {
        node();
        return timers_.Get();
    }
    // Posts `call` after `seconds` of real time; it is dropped if `alive` has expired by then.
    TimerId After(double seconds, std::weak_ptr<void> alive, std::function<void()> call) {
        PlatformTimers* t = timers();
        if (!t) return 0;
        return t->After(seconds, [alive = std::move(alive), call = std::move(call)] {
            if (!alive.expired()) call();
        });
    }
    void Cancel(TimerId id) {
        if (PlatformTimers* t = timers_.Get()) t->Cancel(id);
    }
    // Drops every pending call and destroys the root (at the end of the frame).
    void Release() {
        if (PlatformTimers* t = timers_.Get()) t->CancelAll();
        if (Node* n = root_.Get(); n && !n->IsDestroying())
            if (World* world = World::TryCurrent()) world->Destroy(n);
        root_.Reset();
        timers_.Reset();
    }

private:
    std::string name_;
    int sortingOrder_;
    Handle<Node> root_;
    Handle<PlatformTimers> timers_;
};

// Replaces "{0}" in `pattern` with `value`.
inline std::string FormatLabel(std::string pattern, const std::string& value) {
    if (auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

}  // namespace qv::platform
