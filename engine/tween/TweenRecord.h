// The state of one live tween or sequence, pooled and owned by the TweenManager.
// Game code never sees this type: it holds Tween and Sequence handles instead.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/math/Ease.h"

namespace qv {

enum class LoopType { Restart, Yoyo };

namespace detail {

struct TweenRecord;

// One entry of a sequence's timeline: a nested tween or sequence, or a callback.
struct SequenceItem {
    TweenRecord* child = nullptr;  // null for a callback
    std::function<void()> callback;
    double start = 0;     // position on the sequence's timeline
    double span = 0;      // the child's delay plus all its loops; 0 for a callback
    double applied = -1;  // last local time handed to the child; -1 before it is reached
};

struct TweenRecord {
    enum class Kind : uint8_t { Value, Sequence };

    uint32_t slot = 0;
    uint32_t generation = 1;
    Kind kind = Kind::Value;

    // ---- setup
    double duration = 0;  // one cycle; for a sequence the length of its timeline
    double delay = 0;
    int64_t loops = 1;  // -1: forever (64 bits: endless cycles of a tiny tween count up fast)
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    bool ambient = false;
    Handle<Object> target;
    bool hasTarget = false;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    // ---- state
    double clock = 0;      // time since the tween began, its delay included
    bool started = false;  // delay over (a value tween has read its from-value)
    bool paused = false;
    bool inUse = false;             // false while the record waits in the free list
    bool killed = true;             // dead to handles; storage is freed by the next sweep
    TweenRecord* parent = nullptr;  // the sequence that drives it, if any

    // ---- value tweens: up to four float channels
    int channels = 0;
    float from[4] = {};
    float to[4] = {};
    std::function<void(float*)> read;
    std::function<void(const float*)> write;

    // ---- sequences
    std::vector<SequenceItem> items;  // sorted by start once the sequence begins
    double lastStart = 0;             // where Join places the next item
    bool sorted = false;
    int64_t loop = 0;     // the cycle the timeline is in
    double position = 0;  // where the timeline is, in [0, duration]

    bool Infinite() const { return loops < 0; }
};

}  // namespace detail
}  // namespace qv
