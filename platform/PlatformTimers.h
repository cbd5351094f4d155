// The timer queue of the SDK stand-ins: calls posted on the real-time clock and run later, on the
// main thread, from the per-frame update of a stand-in's persistent root.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace qv {
class Canvas;
}

namespace qv::platform {

using TimerId = std::uint64_t;

// Calls due on the real-time clock (Time::unscaledTime), run from Update in the order they fall
// due (ties in the order they were posted). Calls may post or cancel other calls.
class PlatformTimers : public Component {
    QV_COMPONENT(PlatformTimers)

public:
    TimerId After(double seconds, std::function<void()> call);
    void Cancel(TimerId id);
    void CancelAll() { pending_.clear(); }
    size_t pendingCount() const { return pending_.size(); }

    // Keeps the overlay canvas matching width on narrow screens and height on wide ones, so
    // that the stand-ins' screens fit every phone shape.
    Canvas* canvas = nullptr;

protected:
    void Update() override;

private:
    struct Pending {
        double at;
        TimerId id;
        std::function<void()> call;
    };
    std::vector<Pending> pending_;
    TimerId lastId_ = 0;
};

}  // namespace qv::platform
