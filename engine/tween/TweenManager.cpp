// TweenManager: the pool of tween records, the per-frame advance, timelines of sequences and
// mark-and-sweep killing.
//
// Every tween is positioned by absolute time (its clock, delay included) rather than stepped by
// deltas: a frame that passes the end lands exactly on the end value, delay overshoot carries into
// the tween, and a sequence can move a child forwards or backwards to any local time.
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace qv {
namespace {

// Cycles of a sequence played one by one in a single move before whole cycles are skipped.
constexpr int kMaxCyclesPerMove = 64;

bool OddCycle(const detail::TweenRecord& r, int64_t cycle) {
    return r.loopType == LoopType::Yoyo && (cycle & 1);
}

void ResetEntries(detail::TweenRecord& s) {
    for (auto& item : s.items) item.applied = -1;
}

}  // namespace

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

void TweenManager::InstallHook(World& world) {
    world.AddHook(FrameHook::Tweens,
                  [] { Instance().Advance(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

// ---- pool

TweenManager::Record* TweenManager::Create(Record::Kind kind) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.push_back(std::make_unique<Record>());
        records_.back()->slot = slot;
    }
    Record& r = *records_[slot];
    r.kind = kind;
    r.ease = kind == Record::Kind::Sequence ? Ease::Linear : Ease::OutQuad;
    r.inUse = true;
    r.killed = false;
    active_.push_back(slot);
    return &r;
}

TweenManager::Record* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= records_.size()) return nullptr;
    Record* r = records_[slot].get();
    return r->generation == generation && !r->killed ? r : nullptr;
}

void TweenManager::Reset(Record& r) {
    const uint32_t slot = r.slot;
    const uint32_t generation = r.generation + 1;  // old handles stop resolving
    std::vector<detail::SequenceItem> items = std::move(r.items);
    items.clear();  // keeps the capacity for the next sequence in this slot
    r = Record{};
    r.slot = slot;
    r.generation = generation;
    r.items = std::move(items);
    free_.push_back(slot);
}

void TweenManager::Free(Record& r) {
    for (auto& item : r.items)
        if (item.child) Free(*item.child);
    Reset(r);
}

void TweenManager::Sweep() {
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        Record& r = *records_[active_[i]];
        if (!r.inUse || r.parent) continue;  // freed with its sequence, or owned by one now
        if (r.killed) {
            Free(r);
            continue;
        }
        active_[kept++] = active_[i];
    }
    active_.resize(kept);
}

void TweenManager::Clear() {
    if (busy_) {
        Log::Error("Tween", "TweenManager::Clear called from inside a tween callback; ignored");
        return;
    }
    for (auto& r : records_)
        if (r->inUse) Reset(*r);
    active_.clear();
}

bool TweenManager::OnlyAmbientActive() const {
    bool any = false;
    for (uint32_t slot : active_) {
        const Record& r = *records_[slot];
        if (!r.inUse || r.killed || r.parent) continue;
        if (!r.ambient) return false;
        any = true;
    }
    return any;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (uint32_t slot : active_) {
        const Record& r = *records_[slot];
        if (r.inUse && !r.killed && !r.parent) ++n;
    }
    return n;
}

// ---- frame

void TweenManager::Advance(float scaledDt, float unscaledDt) {
    if (!(scaledDt > 0)) scaledDt = 0;  // also catches NaN
    if (!(unscaledDt > 0)) unscaledDt = 0;
    ++busy_;
    const size_t count = active_.size();  // tweens created during this advance start at the next one
    for (size_t i = 0; i < count; ++i) {
        Record& r = *records_[active_[i]];
        if (r.killed || r.parent || r.paused) continue;
        const double dt = r.realTime ? unscaledDt : scaledDt;
        if (dt <= 0) continue;
        if (!TargetAlive(r)) {
            MarkKilled(r);
            continue;
        }
        Goto(r, r.clock + dt, true);
    }
    --busy_;
    if (busy_ == 0) Sweep();
}

bool TweenManager::TargetAlive(const Record& r) const {
    if (!r.hasTarget) return true;
    // Destroying a node marks its whole subtree at once, so the object's own flag is enough.
    const Object* object = r.target.Get();
    return object && !object->IsDestroying();
}

// ---- positioning

bool TweenManager::Goto(Record& r, double t, bool forward) {
    return r.kind == Record::Kind::Value ? GotoValue(r, t, forward) : GotoSequence(r, t, forward);
}

void TweenManager::ApplyRatio(Record& r, float eased) {
    float out[4];
    for (int c = 0; c < r.channels; ++c) {
        // The ends are written exactly: from + (to - from) * 1 need not equal `to` in floats.
        if (eased == 1)
            out[c] = r.to[c];
        else if (eased == 0)
            out[c] = r.from[c];
        else
            out[c] = r.from[c] + (r.to[c] - r.from[c]) * eased;
    }
    r.write(out);
}

bool TweenManager::GotoValue(Record& r, double t, bool forward) {
    r.clock = t;
    if (t < r.delay) {
        // Only a sequence playing backwards brings a started tween back into its delay.
        if (r.started) {
            ApplyRatio(r, 0);
            if (r.onUpdate) r.onUpdate();
        }
        return false;
    }
    if (!r.started) {
        r.started = true;
        r.read(r.from);
    }
    const double played = t - r.delay;
    const double d = r.duration;
    const bool end = d <= 0 || (!r.Infinite() && played >= d * r.loops);
    float eased;
    if (end) {
        // A yoyo with an even number of cycles ends where it began.
        eased = (d > 0 && r.loopType == LoopType::Yoyo && !r.Infinite() && r.loops % 2 == 0) ? 0.0f : 1.0f;
    } else {
        const double cycles = std::floor(played / d);
        float ratio = static_cast<float>((played - cycles * d) / d);
        if (OddCycle(r, static_cast<int64_t>(cycles))) ratio = 1 - ratio;
        eased = Evaluate(r.ease, ratio);
    }
    ApplyRatio(r, eased);
    if (r.onUpdate) r.onUpdate();
    if (r.killed) return false;  // killed from its own OnUpdate: no OnComplete
    if (!end) return false;
    if (!r.parent) MarkKilled(r);  // before OnComplete, so that a kill from there is a no-op
    if (forward && r.onComplete) r.onComplete();
    return true;
}

void TweenManager::PrepareSequence(Record& s) {
    std::stable_sort(
        s.items.begin(), s.items.end(),
        [](const detail::SequenceItem& a, const detail::SequenceItem& b) { return a.start < b.start; });
    s.sorted = true;
    s.loop = 0;
    s.position = 0;
    ResetEntries(s);
}

bool TweenManager::GotoSequence(Record& s, double t, bool forward) {
    s.clock = t;
    if (!s.started) {
        if (t < s.delay) return false;
        s.started = true;
        PrepareSequence(s);
    }
    const double d = s.duration;
    bool end;
    if (t < s.delay) {
        end = false;
        MoveSequenceTo(s, 0, 0);
    } else {
        const double played = t - s.delay;
        end = d <= 0 || (!s.Infinite() && played >= d * s.loops);
        if (end) {
            MoveSequenceTo(s, d > 0 ? s.loops - 1 : 0, d);
        } else {
            const double cycles = std::floor(played / d);
            MoveSequenceTo(s, static_cast<int64_t>(cycles), played - cycles * d);
        }
    }
    if (s.killed) return false;
    if (s.onUpdate) s.onUpdate();
    if (s.killed || !end) return false;
    if (!s.parent) MarkKilled(s);
    if (forward && s.onComplete) s.onComplete();
    return true;
}

void TweenManager::MoveSequenceTo(Record& s, int64_t loop, double local) {
    const double d = s.duration;
    const bool restart = s.loopType == LoopType::Restart;
    int stepped = 0;
    while (s.loop < loop) {
        if (++stepped > kMaxCyclesPerMove) {
            // A frame spanning thousands of tiny cycles: skip whole cycles (an even number, so a
            // yoyo keeps its direction); their callbacks do not run.
            s.loop += (loop - s.loop) & ~int64_t{1};
            if (s.loop >= loop) break;
        }
        MoveTimeline(s, OddCycle(s, s.loop) ? 0 : d);
        if (s.killed) return;
        const bool wasBackwards = OddCycle(s, s.loop);
        ++s.loop;
        if (restart) {
            MoveTimeline(s, 0);  // children back to their start values
            if (s.killed) return;
            ResetEntries(s);
        } else if (wasBackwards) {
            ResetEntries(s);  // the next forward pass enters every item again
        }
    }
    while (s.loop > loop) {  // only when an enclosing yoyo sequence plays this one backwards
        MoveTimeline(s, OddCycle(s, s.loop) ? d : 0);
        if (s.killed) return;
        --s.loop;
        if (restart) {
            MoveTimeline(s, d);
            if (s.killed) return;
        }
    }
    double position = OddCycle(s, s.loop) ? d - local : local;
    if (d > 0)
        position =
            std::clamp(static_cast<double>(Evaluate(s.ease, static_cast<float>(position / d))) * d, 0.0, d);
    MoveTimeline(s, position);
}

void TweenManager::MoveTimeline(Record& s, double position) {
    // Items cannot be added once a sequence has started, so the list is stable during the walk.
    if (position >= s.position) {
        s.position = position;
        for (auto& item : s.items) {
            if (item.start > position) break;  // sorted by start
            const double local = std::min(position - item.start, item.span);
            if (!(local > item.applied)) continue;
            item.applied = local;
            RunItem(item, local, true);
            if (s.killed) return;
        }
    } else {
        s.position = position;
        for (size_t i = s.items.size(); i-- > 0;) {
            auto& item = s.items[i];
            if (item.applied < 0) continue;
            const double local = std::clamp(position - item.start, 0.0, item.span);
            if (!(local < item.applied)) continue;
            item.applied = local;
            RunItem(item, local, false);
            if (s.killed) return;
        }
    }
}

void TweenManager::RunItem(detail::SequenceItem& item, double local, bool forward) {
    if (!item.child) {
        if (forward && item.callback) item.callback();
        return;
    }
    Record& child = *item.child;
    if (child.killed) return;
    if (!TargetAlive(child)) {
        MarkKilled(child);
        return;
    }
    Goto(child, local, forward);
}

// ---- killing

int64_t TweenManager::CurrentCycle(const Record& r) const {
    if (!r.started) return 0;
    if (r.kind == Record::Kind::Sequence) return r.loop;
    const double played = r.clock - r.delay;
    return r.duration > 0 ? static_cast<int64_t>(std::floor(played / r.duration)) : 0;
}

void TweenManager::CompleteNow(Record& r) {
    if (r.Infinite()) r.loops = CurrentCycle(r) + 1;
    const double end = r.delay + std::max(r.duration, 0.0) * static_cast<double>(r.loops);
    ++busy_;
    Goto(r, std::max(end, r.clock), true);
    --busy_;
}

void TweenManager::MarkKilled(Record& r) {
    r.killed = true;
    for (auto& item : r.items)
        if (item.child && !item.child->killed) MarkKilled(*item.child);
}

void TweenManager::KillRecord(Record& r, bool complete) {
    if (r.killed) return;
    if (complete && TargetAlive(r)) CompleteNow(r);
    MarkKilled(r);
    if (busy_ == 0) Sweep();
}

int TweenManager::Kill(Object* target, bool complete) {
    if (!target) return 0;
    const Handle<Object> handle(target);
    int killed = 0;
    ++busy_;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = *records_[active_[i]];
        if (r.killed || r.parent || !r.hasTarget || !(r.target == handle)) continue;
        KillRecord(r, complete);
        ++killed;
    }
    --busy_;
    if (busy_ == 0) Sweep();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    ++busy_;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = *records_[active_[i]];
        if (r.killed || r.parent) continue;
        KillRecord(r, complete);
        ++killed;
    }
    --busy_;
    if (busy_ == 0) Sweep();
    return killed;
}

}  // namespace qv
