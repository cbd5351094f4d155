// Level messages: finish and record messages, the message animation and the pulsing prompt.
#include "game/level/RecordMessages.h"

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/AmbientClock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/RecordMessage.h"
#include "game/level/TemplateCopy.h"
#include "game/level/TouchMessage.h"
#include "game/localization/Strings.h"
#include "game/ui/Randomizer.h"

namespace qv {

// ---- RecordMessages

void RecordMessages::Start() {
    if (Node* t = sourceMessage.Get()) t->SetActive(false);
    if (!state().messageRandomizer)
        state().messageRandomizer = std::make_unique<Randomizer>(kFinishMessagesCount, -1);
}

void RecordMessages::ShowFinishMessage() {
    // The call may come before Start has run; whichever comes first makes the randomizer, on the
    // same terms.
    if (!state().messageRandomizer)
        state().messageRandomizer = std::make_unique<Randomizer>(kFinishMessagesCount, -1);
    // The index goes into the key unpadded, so index 7 gives "Level_FinishMessage7".
    lastKey_ = "Level_FinishMessage" + std::to_string(state().messageRandomizer->GetNextIndex());
    ShowText(Strings::Get(lastKey_).ToString());
}

void RecordMessages::ShowRecordMessage() { ShowText(Strings::Get("Level_RecordMessage").ToString()); }

// Each message is its own copy of the template, so a new one can pop in while an earlier one is
// still fading.
void RecordMessages::ShowText(const std::string& text) {
    Node* copy = CopyTemplate(sourceMessage.Get(), sourceMessagePrefab, "Message");
    if (!copy) return;
    copy->SetActive(true);
    if (auto* m = copy->GetComponent<RecordMessage>())
        if (Text* t = m->message.Get()) t->SetText(text);
}

// ---- RecordMessage

void RecordMessage::Start() {
    Node* self = node();
    RectTransform* rt = RectTransform::Of(self);
    CanvasGroup* g = group.Get();
    // Invisible and at 0.6 of full size are the starting values of the pop-in, so they are set
    // before the sequence is built.
    if (g) g->alpha = 0;
    self->SetLocalScale(0.6f);
    // The rise is measured from the place the copied layout gave the message, so it ends 140 units
    // above that.
    const Vec2 start = rt->anchoredPosition;
    // The tween callbacks hold handles and test them on each call, so a component that has gone in
    // the meantime is skipped.
    Handle<RectTransform> hrt = rt;
    Handle<CanvasGroup> hg = g;
    auto alpha = [hg] { return hg ? hg->alpha : 0.0f; };
    auto setAlpha = [hg](float a) { if (hg) hg->alpha = a; };
    animation_ = Sequence::Create();
    // A joined tween runs alongside the one appended before it: the pop takes 0.35 s with the
    // fade-in done after 0.25 s, then 1.4 s of rest, then rise and fade-out together for 0.6 s,
    // about 2.35 s in all.
    animation_.Append(Tweens::Scale(self, 1.0f, 0.35f, Ease::OutBack))
        .Join(Tweens::Fade(g, alpha, setAlpha, 1.0f, 0.25f, Ease::OutQuad))
        .AppendInterval(1.4f)
        .Append(Tween::To([hrt] { return hrt ? hrt->anchoredPosition : Vec2{}; },
                          [hrt](Vec2 p) { if (hrt) hrt->anchoredPosition = p; }, start + Vec2{0, 140}, 0.6f,
                          Ease::InQuad)
                    .SetTarget(self))
        .Join(Tweens::Fade(g, alpha, setAlpha, 0.0f, 0.6f, Ease::InQuad))
        .SetTarget(this)
        .RealTime()
        .OnComplete([this] { OnAnimationComplete(); });
}

void RecordMessage::OnAnimationComplete() { Destroy(node()); }

// The completion callback captures this object, so the sequence must not outlive it.
void RecordMessage::OnDestroy() { animation_.Kill(); }

// ---- TouchMessage

namespace {
// The breathing fades write the prompt's alpha on the ambient clock's steps only: a slow fade
// looks the same at that rate, and the frames between show nothing new.
auto AmbientAlphaSetter(Handle<CanvasGroup> h) {
    return [h](float a) {
        if (h && AmbientClock::Stepped()) h->alpha = a;
    };
}
}  // namespace

void TouchMessage::Start() {
    if (CanvasGroup* c = content.Get()) c->alpha = 0;
}

// Starts the cycle: the delayed fade-in hands over to FadeDown, that to ShowAgain, and that back
// to FadeDown, each from its tween's completion callback, until Hide or OnDestroy kills fade_ or
// the content is gone.
void TouchMessage::Show() {
    CanvasGroup* c = content.Get();
    if (!c) return;
    Handle<CanvasGroup> h = c;
    // A fade left from an earlier Show or Hide would write the same alpha alongside the new one.
    fade_.Kill();
    fade_ = Tweens::Fade(c, [h] { return h ? h->alpha : 0.0f; }, AmbientAlphaSetter(h), 1.0f, 2.0f,
                         Ease::OutCubic)
                .SetDelay(3.0f)
                .RealTime()
                .OnComplete([this] { FadeDown(); });
}

// Called only when the tween in fade_ has completed, so there is no running fade to kill first.
void TouchMessage::FadeDown() {
    CanvasGroup* c = content.Get();
    if (!c) return;
    Handle<CanvasGroup> h = c;
    fade_ = Tweens::Fade(c, [h] { return h ? h->alpha : 0.0f; }, AmbientAlphaSetter(h), 0.25f, 1.0f,
                         Ease::InQuad)
                .RealTime()
                .OnComplete([this] { ShowAgain(); });
}

void TouchMessage::ShowAgain() {
    CanvasGroup* c = content.Get();
    if (!c) return;
    Handle<CanvasGroup> h = c;
    fade_ = Tweens::Fade(c, [h] { return h ? h->alpha : 0.0f; }, AmbientAlphaSetter(h), 1.0f, 1.0f,
                         Ease::OutQuad)
                .RealTime()
                .OnComplete([this] { FadeDown(); });
}

void TouchMessage::Hide() {
    CanvasGroup* c = content.Get();
    // Killed before the null check, so the pulsing stops even when the content is gone.
    fade_.Kill();
    if (!c) return;
    Handle<CanvasGroup> h = c;
    // Writes alpha on each update instead of on ambient steps, so the end value 0 is not skipped.
    // With no completion callback, the cycle ends here.
    fade_ = Tweens::Fade(c, [h] { return h ? h->alpha : 0.0f; }, [h](float a) { if (h) h->alpha = a; }, 0.0f, 0.3f,
                         Ease::OutQuad)
                .RealTime();
}

void TouchMessage::OnDestroy() { fade_.Kill(); }

}  // namespace qv
