// Hand pointer.
#include "game/level/HandPointer.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "game/profile/Profile.h"

namespace qv {

void HandPointer::Start() {
    if (!continueRoutine_ && !visible()) Hide();
}

bool HandPointer::visible() const {
    Node* a = animation.Get();
    return a && a->activeSelf();
}

void HandPointer::Show(Vec3 pos) {
    node()->SetLocalPosition(pos);
    if (Node* a = animation.Get()) {
        a->SetActive(true);
        if (!bob_.IsActive()) {
            // The hand taps: a short dip towards the picture and back, over and over, on game
            // time, so it rests while the game is paused or the level is solved.
            a->SetLocalPosition({0, 0, 0});
            a->SetLocalScale(1.0f);
            bob_ = Tweens::Scale(a, 0.85f, 0.45f, Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
        }
    }
}

void HandPointer::Hide() {
    bob_.Kill();
    if (Node* a = animation.Get()) a->SetActive(false);
}

void HandPointer::ShowContinue() {
    if (continueRoutine_) StopRoutine(continueRoutine_);
    continueRoutine_ = StartRoutine(ContinueAfter(Profile::gameMode() == GameMode::Blitz ? 8.0f : 5.0f));
}

Routine HandPointer::ContinueAfter(float seconds) {
    co_await RealSeconds(seconds);
    continueRoutine_ = 0;
    Show(kContinuePosition);
}

void HandPointer::HideContinue() {
    if (continueRoutine_) StopRoutine(continueRoutine_);
    continueRoutine_ = 0;
    Hide();
}

void HandPointer::Dump(DumpFields& out) const { out.Add("visible", visible()); }

}  // namespace qv
