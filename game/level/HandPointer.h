// The animated hand: points at the picture to tap next in the tutorial, and at the place to tap
// to continue after a solved level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Tween.h"

namespace qv {

class Node;

class HandPointer : public Component {
    QV_COMPONENT(HandPointer)

public:
    static constexpr Vec3 kContinuePosition{3.1f, -5.4f, 0};

    Handle<Node> animation;  // the hand and its looping animation; active = visible

    void Show(Vec3 pos);
    void Hide();
    // After 5 s of real time (8 s in Blitz) shows the hand at kContinuePosition.
    void ShowContinue();
    // Cancels a pending ShowContinue and hides the hand.
    void HideContinue();

    bool visible() const;
    void Dump(DumpFields& out) const override;

protected:
    void Start() override;

private:
    Routine ContinueAfter(float seconds);
    RoutineId continueRoutine_ = 0;
    Tween bob_;
};

}  // namespace qv
