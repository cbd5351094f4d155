// Sequences: laying tweens and callbacks out on a timeline before it starts.
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace qv {
namespace {

using Record = detail::TweenRecord;

double CheckedTime(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::Warning("Tween", "Sequence::{}: {} seconds is not a valid time; using 0", what, seconds);
    return 0;
}

}  // namespace

Sequence Sequence::Create() {
    Record* r = TweenManager::Instance().Create(Record::Kind::Sequence);
    return Sequence(r->slot, r->generation);
}

Record* Sequence::Editable(const char* what) const {
    Record* s = Get();
    if (!s) {
        Log::Error("Tween", "Sequence::{}: the sequence is gone; nothing added", what);
        return nullptr;
    }
    if (s->started || s->clock > 0 || s->parent) {
        Log::Error("Tween", "Sequence::{}: the sequence has started or is nested; nothing added", what);
        return nullptr;
    }
    return s;
}

void Sequence::Place(double start, Tween tween, const char* what) {
    Record* s = Get();
    Record* c = tween.Get();
    if (!c) {
        Log::Error("Tween", "Sequence::{}: the tween is gone; nothing added", what);
        return;
    }
    if (c == s || c->parent) {
        Log::Error("Tween",
                   "Sequence::{}: the tween is this sequence or in a sequence already; nothing added", what);
        return;
    }
    if (c->started || c->clock > 0) {
        Log::Error("Tween", "Sequence::{}: the tween has started playing; nothing added", what);
        return;
    }
    if (c->Infinite()) {
        Log::Warning("Tween", "Sequence::{}: an endless tween plays one cycle in a sequence", what);
        c->loops = 1;
    }
    c->parent = s;
    c->paused = false;
    const double span = c->delay + c->duration * c->loops;
    s->items.push_back({c, {}, start, span, -1});
    s->lastStart = start;
    s->duration = std::max(s->duration, start + span);
}

void Sequence::PlaceCallback(double start, std::function<void()> fn, const char* what) {
    Record* s = Get();
    if (!fn) {
        Log::Error("Tween", "Sequence::{}: empty callback; nothing added", what);
        return;
    }
    s->items.push_back({nullptr, std::move(fn), start, 0, -1});
    s->lastStart = start;
    s->duration = std::max(s->duration, start);
}

Sequence& Sequence::Append(Tween tween) {
    if (Record* s = Editable("Append")) Place(s->duration, tween, "Append");
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (Record* s = Editable("Join")) Place(s->lastStart, tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    if (Editable("Insert")) Place(CheckedTime(time, "Insert"), tween, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Record* s = Editable("AppendInterval")) s->duration += CheckedTime(seconds, "AppendInterval");
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Record* s = Editable("PrependInterval");
    if (!s) return *this;
    const double shift = CheckedTime(seconds, "PrependInterval");
    for (auto& item : s->items) item.start += shift;
    s->lastStart += shift;
    s->duration += shift;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (Record* s = Editable("AppendCallback")) PlaceCallback(s->duration, std::move(fn), "AppendCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    if (Editable("InsertCallback"))
        PlaceCallback(CheckedTime(time, "InsertCallback"), std::move(fn), "InsertCallback");
    return *this;
}

}  // namespace qv
