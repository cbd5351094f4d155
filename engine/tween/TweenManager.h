// TweenManager: owns every live tween and sequence and advances them once a frame.
//
//   TweenManager::InstallHook(world);   // advance all tweens in the world's Tweens phase
//   TweenManager::Instance().Kill(node); // stop the node's tweens where they are
//
// Game-time tweens advance by the scaled frame time (not at all at time scale 0), real-time tweens
// by the unscaled frame time. Tweens may be created and killed from inside tween callbacks: a kill
// only marks the tween, and storage is swept and reused after the frame's advance, so a steady
// frame allocates nothing. A tween created during an advance starts at the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/TweenRecord.h"

namespace qv {

class Object;
class World;
class Tween;
class Sequence;

class TweenManager {
public:
    static TweenManager& Instance();

    // Registers a Tweens hook on `world` that advances Instance() by Time's frame durations.
    // Call it once per world.
    static void InstallHook(World& world);

    void Advance(float scaledDt, float unscaledDt);

    // Kills the top-level tweens and sequences whose target is `target` (tweens nested in a
    // sequence belong to the sequence). Returns how many were killed.
    int Kill(Object* target, bool complete = false);
    int KillAll(bool complete = false);
    // Drops every tween at once without calling anything (between tests, or when the world goes
    // away). Not allowed from inside a tween callback.
    void Clear();

    // Live top-level tweens and sequences.
    size_t ActiveCount() const;
    // At least one live top-level tween, and every one of them ambient (Tween::SetAmbient).
    bool OnlyAmbientActive() const;

private:
    friend class Tween;
    friend class Sequence;
    using Record = detail::TweenRecord;

    TweenManager() = default;

    Record* Create(Record::Kind kind);
    Record* Resolve(uint32_t slot, uint32_t generation) const;

    // Moves a tween to time `t` (its delay included) and runs its callbacks; true when it has
    // reached its end. `forward` is false while a yoyo sequence plays it backwards.
    bool Goto(Record& r, double t, bool forward);
    bool GotoValue(Record& r, double t, bool forward);
    bool GotoSequence(Record& r, double t, bool forward);
    void ApplyRatio(Record& r, float eased);
    void MoveSequenceTo(Record& s, int64_t loop, double local);
    void MoveTimeline(Record& s, double position);
    void PrepareSequence(Record& s);
    // Jumps to the end (the end of the current cycle when endless) with callbacks.
    void CompleteNow(Record& r);
    void KillRecord(Record& r, bool complete);
    void MarkKilled(Record& r);
    bool TargetAlive(const Record& r) const;
    int64_t CurrentCycle(const Record& r) const;
    void RunItem(detail::SequenceItem& item, double local, bool forward);
    void Sweep();
    // Returns a record and the records nested in it to the free list.
    void Free(Record& r);
    void Reset(Record& r);

    std::vector<std::unique_ptr<Record>> records_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // top-level tweens, in creation order
    int busy_ = 0;                  // inside Advance or a kill's callbacks: no freeing now
};

}  // namespace qv
