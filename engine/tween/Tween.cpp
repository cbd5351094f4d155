// Tween handles: creating value tweens and forwarding setup and control to the manager's records.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace qv {
namespace {

using Record = detail::TweenRecord;

// Each tweenable type as up to four float channels.
void Split(float v, float* out) {
    out[0] = v;
}
void Split(Vec2 v, float* out) {
    out[0] = v.x, out[1] = v.y;
}
void Split(Vec3 v, float* out) {
    out[0] = v.x, out[1] = v.y, out[2] = v.z;
}
void Split(Color v, float* out) {
    out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
}

template <typename T>
T Join(const float* in);
template <>
float Join<float>(const float* in) {
    return in[0];
}
template <>
Vec2 Join<Vec2>(const float* in) {
    return {in[0], in[1]};
}
template <>
Vec3 Join<Vec3>(const float* in) {
    return {in[0], in[1], in[2]};
}
template <>
Color Join<Color>(const float* in) {
    return {in[0], in[1], in[2], in[3]};
}

template <typename T>
constexpr int kChannels = sizeof(T) / sizeof(float);

double CheckedSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::Warning("Tween", "{}: {} seconds is not a valid time; using 0", what, seconds);
    return 0;
}

}  // namespace

template <typename T>
Tween Tween::MakeValue(std::function<T()> getter, std::function<void(T)> setter, T target, float duration,
                       Ease ease) {
    if (!getter || !setter) {
        Log::Error("Tween", "Tween::To needs both a getter and a setter; no tween was made");
        return {};
    }
    TweenManager& manager = TweenManager::Instance();
    Record* r = manager.Create(Record::Kind::Value);
    r->duration = CheckedSeconds(duration, "Tween::To duration");
    r->ease = ease;
    r->channels = kChannels<T>;
    Split(target, r->to);
    r->read = [get = std::move(getter)](float* out) { Split(get(), out); };
    r->write = [set = std::move(setter)](const float* in) { set(Join<T>(in)); };
    return Tween(r->slot, r->generation);
}

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float target,
                float duration, Ease ease) {
    return MakeValue<float>(std::move(getter), std::move(setter), target, duration, ease);
}
Tween Tween::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 target, float duration,
                Ease ease) {
    return MakeValue<Vec2>(std::move(getter), std::move(setter), target, duration, ease);
}
Tween Tween::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 target, float duration,
                Ease ease) {
    return MakeValue<Vec3>(std::move(getter), std::move(setter), target, duration, ease);
}
Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color target,
                float duration, Ease ease) {
    return MakeValue<Color>(std::move(getter), std::move(setter), target, duration, ease);
}

Record* Tween::Get() const {
    return TweenManager::Instance().Resolve(slot_, generation_);
}

Tween& Tween::SetEase(Ease ease) {
    if (Record* r = Get()) r->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    Record* r = Get();
    if (!r) return *this;
    if (r->started || r->clock > 0 || r->parent) {
        Log::Warning("Tween", "SetDelay on a tween that has started or is in a sequence; ignored");
        return *this;
    }
    r->delay = CheckedSeconds(seconds, "SetDelay");
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (Record* r = Get()) r->realTime = realTime;
    return *this;
}

Tween& Tween::SetAmbient(bool ambient) {
    if (Record* r = Get()) r->ambient = ambient;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    Record* r = Get();
    if (!r) return *this;
    r->target = target;
    r->hasTarget = target != nullptr;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    Record* r = Get();
    if (!r) return *this;
    if (r->parent) {
        Log::Warning("Tween",
                     "SetLoops on a tween in a sequence; ignored (its slot on the timeline is fixed)");
        return *this;
    }
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    r->loopType = type;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (Record* r = Get()) r->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (Record* r = Get()) r->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    Record* r = Get();
    if (!r) return;
    if (r->parent && complete) {
        Log::Warning("Tween", "Complete on a tween in a sequence; ignored (complete the sequence instead)");
        return;
    }
    TweenManager::Instance().KillRecord(*r, complete);
}

void Tween::Pause() {
    Record* r = Get();
    if (!r) return;
    if (r->parent) {
        Log::Warning("Tween", "Pause on a tween in a sequence; ignored (pause the sequence instead)");
        return;
    }
    r->paused = true;
}

void Tween::Play() {
    Record* r = Get();
    if (!r) return;
    if (r->parent) {
        Log::Warning("Tween", "Play on a tween in a sequence; ignored (play the sequence instead)");
        return;
    }
    r->paused = false;
}

bool Tween::IsActive() const {
    return Get() != nullptr;
}

bool Tween::IsPlaying() const {
    const Record* r = Get();
    if (!r) return false;
    for (; r; r = r->parent)
        if (r->paused) return false;
    return true;
}

float Tween::Elapsed() const {
    const Record* r = Get();
    if (!r) return 0;
    double played = std::max(r->clock - r->delay, 0.0);
    if (!r->Infinite()) played = std::min(played, r->duration * r->loops);
    return static_cast<float>(played);
}

float Tween::Duration(bool includeLoops) const {
    const Record* r = Get();
    if (!r) return 0;
    if (!includeLoops) return static_cast<float>(r->duration);
    if (r->Infinite()) return std::numeric_limits<float>::infinity();
    return static_cast<float>(r->duration * r->loops);
}

}  // namespace qv
