// The stand-ins' real-time timer queue: posting, cancelling and running the calls that fall due.
#include "platform/PlatformTimers.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace qv::platform {

TimerId PlatformTimers::After(double seconds, std::function<void()> call) {
    if (!(seconds >= 0)) seconds = 0;  // also catches NaN
    pending_.push_back({Time::unscaledTime() + seconds, ++lastId_, std::move(call)});
    return lastId_;
}

void PlatformTimers::Cancel(TimerId id) {
    std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

void PlatformTimers::Update() {
    if (canvas) {
        Vec2 screen = UiSystem::ScreenSize();
        canvas->matchWidthOrHeight = screen.y > 0 && screen.x / screen.y < 0.5625f ? 0.0f : 1.0f;
    }
    const double now = Time::unscaledTime();
    for (;;) {
        auto due = std::min_element(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
            return a.at != b.at ? a.at < b.at : a.id < b.id;
        });
        if (due == pending_.end() || due->at > now) break;
        std::function<void()> call = std::move(due->call);
        pending_.erase(due);
        call();  // may destroy whoever posted it; nothing of theirs is touched afterwards
        if (!isActiveAndEnabled()) break;
    }
}

}  // namespace qv::platform
