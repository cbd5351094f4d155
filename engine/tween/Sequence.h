// Sequence: a tween made of other tweens and callbacks laid out on a timeline.
//
//   Sequence::Create()
//       .Append(Tweens::Move(card, {0, 2, 0}, 0.3f))
//       .Join(Tweens::Scale(card, 1.2f, 0.3f))
//       .AppendInterval(0.5f)
//       .AppendCallback([this] { ShowNext(); })
//       .RealTime();
//
// The sequence drives its children itself (the manager no longer advances them) on its own clock,
// so its real-time flag applies to all of them. A child's from-value is read when the timeline
// reaches it. A child's delay plays inside its slot; an endless child counts as one cycle. Items can
// be added only until the sequence starts or is nested in another one; a tween that has started,
// is nested already, or is gone cannot be added. Refused additions are logged and change nothing.
// A nested tween whose target is destroyed drops out silently; the rest of the sequence plays on.
// Callbacks run when the timeline passes them going forwards.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace qv {

class Sequence : public Tween {
public:
    Sequence() = default;  // refers to nothing
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the start of the last item added.
    Sequence& Join(Tween tween);
    // At `time` seconds from the start of the timeline.
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything already added later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);

    // The tween setup, returning the sequence. A sequence eases its whole timeline (default Linear).
    Sequence& SetEase(Ease ease) {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetRealTime(bool realTime = true) {
        Tween::SetRealTime(realTime);
        return *this;
    }
    Sequence& RealTime() { return SetRealTime(true); }
    Sequence& SetTarget(Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> fn) {
        Tween::OnUpdate(std::move(fn));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }

private:
    friend class TweenManager;
    Sequence(uint32_t slot, uint32_t generation) : Tween(slot, generation) {}
    // The sequence's record if items may still be added to it, else null (with a log line).
    detail::TweenRecord* Editable(const char* what) const;
    void Place(double start, Tween tween, const char* what);
    void PlaceCallback(double start, std::function<void()> fn, const char* what);
};

}  // namespace qv
