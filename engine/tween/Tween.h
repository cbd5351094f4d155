// Tween: a lightweight handle to a live tween that animates a value from its current state to a
// target over a duration. A handle outlives its tween safely: once the tween is complete or killed
// every call on it does nothing and IsActive() reads false.
//
//   Tween::To([this] { return alpha_; }, [this](float a) { alpha_ = a; }, 1.0f, 0.3f, Ease::OutCubic)
//       .SetTarget(this).SetDelay(0.1f).RealTime()
//       .OnComplete([this] { OnShown(); });
//
// A tween starts at the next TweenManager::Advance. Its from-value is read when it starts playing,
// after its delay. When a frame passes the end, the value lands exactly on the end value and
// OnComplete runs once; the tween is then gone.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/tween/TweenRecord.h"

namespace qv {

class Object;

class Tween {
public:
    Tween() = default;  // refers to nothing

    // A tween of the value behind `getter`/`setter` towards `target`. A missing getter or setter
    // is an error: it is logged and the returned handle refers to nothing. A negative or
    // non-finite duration counts as 0 (the value jumps on the first frame).
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float target,
                    float duration, Ease ease = Ease::OutQuad);
    static Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 target,
                    float duration, Ease ease = Ease::OutQuad);
    static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 target,
                    float duration, Ease ease = Ease::OutQuad);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color target,
                    float duration, Ease ease = Ease::OutQuad);

    // ---- setup (each returns the handle for chaining)
    Tween& SetEase(Ease ease);
    // Seconds to wait before starting; only before the tween has started.
    Tween& SetDelay(float seconds);
    // Advance on real (unscaled) time instead of game time. Ignored inside a sequence, which
    // decides for its children.
    Tween& SetRealTime(bool realTime = true);
    Tween& RealTime() { return SetRealTime(true); }
    // The tween changes the picture only on the ambient clock's steps (or not at all, a wait): while
    // no other tween runs, the window loop may stay at rest through the frames it changes.
    Tween& SetAmbient(bool ambient = true);
    // Ties the tween to a node or component: once it is destroyed or being destroyed (a node under
    // a destroyed one counts) the tween stops without calling its setter or any callback. Null
    // unties it.
    Tween& SetTarget(Object* target);
    // `loops` cycles in all (-1: forever, 0 counts as 1). Restart jumps back to the from-value each
    // cycle; Yoyo plays every other cycle backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Called after every frame that moves the value.
    Tween& OnUpdate(std::function<void()> fn);
    // Called once when the tween reaches its end (or is killed with `complete`).
    Tween& OnComplete(std::function<void()> fn);

    // ---- control
    // Stops the tween. With `complete` it first jumps to the end value and calls OnComplete; an
    // endless tween ends at the end of its current cycle. Nested tweens can only be killed without
    // completing (the sequence that drives them decides the rest).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // ---- state
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played since the delay ended, all cycles counted; 0 once the tween is gone.
    float Elapsed() const;
    // One cycle, or with `includeLoops` all cycles (infinity for an endless tween); 0 once gone.
    float Duration(bool includeLoops = false) const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    friend class Sequence;
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    template <typename T>
    static Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T target, float duration,
                           Ease ease);
    detail::TweenRecord* Get() const;

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace qv
