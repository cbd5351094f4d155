// The close-request watch: a probe asked at a paced rate, its answer kept once it is yes.
#include "engine/core/CloseRequest.h"

#include <utility>

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

struct WatchState {
    CloseRequest::Probe probe;
    CloseRequest::Pacing pacing;
    Clock::time_point nextAsk{};
    bool seen = false;
};

WatchState& State() {
    static WatchState watch;
    return watch;
}

}  // namespace

void CloseRequest::Watch(Probe probe, Pacing pacing) {
    auto& w = State();
    w.probe = std::move(probe);
    w.pacing = pacing;
    w.seen = false;
    BeginFrame();
}

void CloseRequest::StopWatching() { Watch({}, {}); }

void CloseRequest::BeginFrame() {
    auto& w = State();
    w.nextAsk = Clock::now() + w.pacing.firstAfter;
}

bool CloseRequest::Seen() {
    auto& w = State();
    if (w.seen || !w.probe) return w.seen;
    const auto now = Clock::now();
    if (now < w.nextAsk) return false;
    w.nextAsk = now + w.pacing.every;
    w.seen = w.probe();
    return w.seen;
}

}  // namespace qv
