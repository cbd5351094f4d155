// The Blitz display: start, clock frames, the solve and its count-up, and the spent reserve.
#include "game/blitz/BlitzControl.h"

#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/blitz/BlitzScoreEffect.h"
#include "game/blitz/BlitzTimeEffect.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/consumables/TimeWindow.h"
#include "game/core/Settings.h"
#include "game/localization/Localizing.h"
#include "game/profile/Profile.h"
#include "game/sound/SoundManager.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

// Drives the Blitz display from the clock. On each frame Update advances the clock, copies its
// reserve to the profile and acts on the returned step with bars, sounds or the extra-time
// question. That question leads, directly or through the time window, either to UseTime, which
// sets the clock going again, or to the finish window. Stop ends the level on a solve and turns
// level time still left into points, shown by a count-up. Outside Blitz mode, Start hides the
// display, and Update and Stop do nothing.
constexpr const char* kTag = "blitz";

// Cuts off any fraction; values computed by BlitzClock::Update are already whole and lose nothing.
std::string Number(float seconds) {
    return std::to_string(static_cast<int>(seconds));
}

// A label that is gone, or has no RectTransform, gives the origin.
Vec2 AnchoredPosition(const Handle<Text>& text) {
    const Text* t = text.Get();
    const RectTransform* rt = t ? RectTransform::Of(t->node()) : nullptr;
    return rt ? rt->anchoredPosition : Vec2{};
}

// A bar's y scale: full while its phase runs, thin otherwise.
constexpr float kThinBar = 0.3f;

// Runs in real time, so the bars finish moving even while a dialog holds the time scale at 0.
Tween ScaleY(Node* node, float y) {
    return Tweens::Scale(node, Vec3{1, y, 1}, 0.5f, Ease::OutCubic).RealTime();
}

// A copy of an effect template under the template's parent, at `position`, active.
Node* CopyEffect(Node* source, const std::string& prefab, const std::string& name, Vec2 position) {
    // The copy is made from the prefab; the template node only supplies the parent. Without one,
    // the result is null and nothing is logged.
    Node* parent = source ? source->parent() : nullptr;
    if (!parent) return nullptr;
    Node* copy = Prefabs::Instantiate(prefab, parent);
    if (!copy) {
        Log::Error(kTag, "the effect \"{}\" could not be made", prefab);
        return nullptr;
    }
    copy->SetName(name);
    if (RectTransform* rt = RectTransform::Of(copy)) rt->anchoredPosition = position;
    copy->SetActive(true);
    return copy;
}

}  // namespace

bool BlitzControl::LevelCovered() {
    // A function set in the state takes the place of the interstitial test.
    return state().isLevelCovered ? state().isLevelCovered() : AdsManager::isInterstitialShown();
}

bool BlitzControl::active() const {
    return Profile::gameMode() == GameMode::Blitz;
}

void BlitzControl::Awake() {
    state().instance = this;
}

void BlitzControl::OnDestroy() {
    // Cleared only while it still points here, so a control that woke up later keeps its place.
    if (state().instance == this) state().instance = nullptr;
    // The routines, the language connection and the effect links all work on this object, so they
    // have to end before it goes.
    StopAllRoutines();
    languageChange_.Disconnect();
    effectLinks_.clear();
    levelBarTween_.Kill();
    reserveBarTween_.Kill();
    skipTween_.Kill();
}

void BlitzControl::Start() {
    if (!active()) {
        if (Node* d = display.Get()) d->SetActive(false);
        if (CanvasGroup* skip = skipButton.Get()) skip->node()->SetActive(false);
        return;
    }
    if (Node* t = sourceTimeEffect.Get()) t->SetActive(false);
    if (Node* t = sourceScoreEffect.Get()) t->SetActive(false);
    clock.Start(Profile::blitzMode(), Profile::blitzTimeReserve(), Time::time());
    ShowBars();
    // The bars open in the level phase's shape, reserve thin and level full; SwitchBarsToReserve
    // later swaps them.
    if (Node* bar = timeReserveIndicator.Get()) bar->SetLocalScale(Vec3{1, kThinBar, 1});
    if (Node* bar = timeToLevelIndicator.Get()) bar->SetLocalScale(Vec3{1, 1, 1});
    SetScoreLabel(Profile::blitzScore());
    SetTimeLabel(clock.totalTimeToLevel);
    StartRoutine(SubscribeAfterFrame());
}

Routine BlitzControl::SubscribeAfterFrame() {
    co_await EndOfFrame();
    SetTexts();
    languageChange_ = Localizing::OnLanguageChange().Connect([this] { SetTexts(); });
}

// Also run when the phase changes, because the time title depends on clock.isTimeToLevel.
void BlitzControl::SetTexts() {
    if (Text* t = scoreTitle.Get()) t->SetText(ConsumableTexts::Get("BlitzControl_ScoreTitle"));
    if (Text* t = timeTitle.Get())
        t->SetText(ConsumableTexts::Get(clock.isTimeToLevel ? "BlitzControl_TimeOnLevelTitle"
                                                            : "BlitzControl_TimeReserveTitle"));
    if (Text* t = levelLabel.Get()) {
        const int count = Profile::blitzLevelsCount();
        // The total is derived from two profile figures: a count of 4 with 16 unsolved ids gives 4
        // and 20.
        const int total = count + static_cast<int>(Profile::unsolvedBlitzLevelIds().size());
        t->SetText(
            ConsumableTexts::FormatKey("BlitzControl_Level", {std::to_string(count), std::to_string(total)}));
    }
}

void BlitzControl::ShowBars() {
    if (Node* fill = timeToLevelIndicatorFill.Get()) fill->SetLocalScale(Vec3{clock.levelFill(), 1, 1});
    if (Node* fill = timeReserveIndicatorFill.Get()) fill->SetLocalScale(Vec3{clock.reserveFill(), 1, 1});
}

void BlitzControl::SetTimeLabel(float seconds) {
    if (Text* t = timeLabel.Get()) t->SetText(Number(seconds));
}

void BlitzControl::SetScoreLabel(int score) {
    if (Text* t = scoreLabel.Get()) t->SetText(std::to_string(score));
}

void BlitzControl::SwitchBarsToReserve() {
    SetTexts();
    // Older tweens are ended first, so that two never drive the same bar's scale.
    levelBarTween_.Kill();
    reserveBarTween_.Kill();
    if (Node* bar = timeToLevelIndicator.Get()) levelBarTween_ = ScaleY(bar, kThinBar);
    if (Node* bar = timeReserveIndicator.Get()) reserveBarTween_ = ScaleY(bar, 1);
}

// ---- the clock

void BlitzControl::Update() {
    // The clock stops itself when the reserve is spent, so this return also keeps the question
    // from opening again on the next frame.
    if (!active() || clock.isStopped) return;
    // Moving startTime along with game time keeps the elapsed time constant: start 100 at time 110
    // is 10 s, and after 5 covered seconds 105 at 115 is still 10 s.
    if (LevelCovered()) {
        // The player cannot play under an interstitial: its time does not count.
        clock.startTime += Time::deltaTime();
        return;
    }
    // The profile, bars and label take the new numbers before the step is acted on, so they
    // already show 0 when the extra-time question opens.
    const BlitzClock::Step step = clock.Update(Time::time());
    Profile::blitzTimeReserve() = clock.timeReserve;  // the run's reserve, carried to the next level
    ShowBars();
    SetTimeLabel(clock.shownTime());
    if (step.change == BlitzClock::Change::SwitchedToReserve) SwitchBarsToReserve();
    if (!step.sound.empty()) SoundManager::PlaySoundFX(step.sound);
    if (step.change == BlitzClock::Change::ReserveSpent) ShowTimeConfirmDialog();
}

// ---- the solve

void BlitzControl::Stop() {
    if (!active()) return;
    // With the clock stopped, Update no longer writes the time label, which leaves it free for
    // CountUp.
    clock.isStopped = true;
    // A solve during the reserve phase earns no points and starts no count-up.
    if (clock.isTimeToLevel) {
        pointsThisLevel_ = static_cast<int>(clock.timeToLevel);
        // The whole sum is added at once, one point for each second left; only the label climbs
        // step by step. The profile is therefore complete even if the scene closes during the
        // effects.
        Profile::blitzScore() += pointsThisLevel_;
        if (Profile::blitzMode() == BlitzMode::Hard)
            Profile::SetBlitzHardRecord(Profile::blitzScore());
        else
            Profile::SetBlitzEasyRecord(Profile::blitzScore());
        // The three routines run side by side in real time: the count-up starts after 0.5 s, the
        // score sound plays at 1.3 s and the record check comes at 2 s.
        StartRoutine(CountUp(pointsThisLevel_));
        StartRoutine(RecordMessageLater());
        StartRoutine(ScoreSoundLater());
    }
    if (CanvasGroup* skip = skipButton.Get()) {
        // The tween's callbacks go through a handle, since the button may be destroyed before the
        // fade ends.
        Handle<CanvasGroup> h = skip;
        skipTween_ = Tweens::Fade(
                         skip, [h] { return h ? h->alpha : 0.0f; },
                         [h](float a) {
                             if (h) h->alpha = a;
                         },
                         0.0f, 0.5f, Ease::OutCubic)
                         .RealTime();
        // Takes effect at once, so the button cannot be used while it is still fading.
        skip->interactable = false;
    }
}

Routine BlitzControl::CountUp(int points) {
    co_await RealSeconds(0.5f);
    // The delays add up to at most totalTimeReserve / 60 seconds, however many points there are: a
    // reserve of 120 gives no more than 2 s.
    const float delay = BlitzClock::CountUpDelay(clock.totalTimeReserve, static_cast<float>(points));
    for (int i = 1; i <= points; ++i) {
        ShowTimeEffect(i);
        // Only the label goes down; clock.timeToLevel keeps its value, so 12 seconds left show as
        // 11, 10 and so on to 0.
        SetTimeLabel(clock.timeToLevel - static_cast<float>(i));
        co_await RealSeconds(delay);
    }
}

void BlitzControl::ShowTimeEffect(int value) {
    Node* copy =
        CopyEffect(sourceTimeEffect.Get(), sourceTimeEffectPrefab, "TimeEffect", AnchoredPosition(timeLabel));
    BlitzTimeEffect* effect = copy ? copy->GetComponent<BlitzTimeEffect>() : nullptr;
    if (!effect) return;
    // Connected before Show, so that the completion cannot be missed; the link is kept until
    // OnDestroy clears it.
    effectLinks_.push_back(
        effect->OnComplete.Connect([this](BlitzTimeEffect* e) { OnTimeEffectComplete(*e); }));
    effect->Show(value, AnchoredPosition(scoreLabel));
}

void BlitzControl::OnTimeEffectComplete(BlitzTimeEffect& effect) {
    // The profile already holds the full sum, so the level's points come off again: with 52 stored
    // after earning 12, effect 1 shows 52 + 1 - 12 = 41 and effect 12 shows 52.
    const int shown = Profile::blitzScore() + effect.value - pointsThisLevel_;
    SetScoreLabel(shown);
    Node* copy = CopyEffect(sourceScoreEffect.Get(), sourceScoreEffectPrefab, "ScoreEffect",
                            AnchoredPosition(scoreLabel));
    if (BlitzScoreEffect* pop = copy ? copy->GetComponent<BlitzScoreEffect>() : nullptr) pop->Show(shown);
}

Routine BlitzControl::RecordMessageLater() {
    co_await RealSeconds(2.0f);
    // Equalling the previous record is not enough. The flag is set before the message is shown, so
    // later levels stay silent while it remains set.
    if (!Profile::blitzRecordMessageShown() && Profile::blitzPrevRecord() < Profile::blitzScore()) {
        Profile::blitzRecordMessageShown() = true;
        if (showRecordMessage) showRecordMessage();
    }
}

Routine BlitzControl::ScoreSoundLater() {
    co_await RealSeconds(1.3f);
    SoundManager::PlaySoundFX("score");
}

// ---- the spent reserve

void BlitzControl::ShowTimeConfirmDialog() {
    // Holds game time while the question is open; each way out has to set the scale back to 1.
    Time::SetTimeScale(0);
    auto* dialog = dynamic_cast<ConfirmDialog*>(WindowsManager::ShowWindow("ConfirmDialog", false));
    if (!dialog) {
        Log::Error(kTag, "the extra-time question could not be shown; the run ends");
        Time::SetTimeScale(1);
        ShowFinishWindow();
        return;
    }
    dialog->kind = MessageDialog::Kind::Time;
    if (dialog->message) dialog->message->SetText(ConsumableTexts::Get("TimeConfirm_Message"));
    // Shared by the dialog's handlers, which live as long as the dialog.
    auto useTime = std::make_shared<bool>(false);
    // The two flags tell three endings apart: no answer of yes ends the run, yes with an extra
    // time in hand plays on, and yes with none opens the time window.
    auto timeUsed = std::make_shared<bool>(false);
    Handle<BlitzControl> self = this;
    dialog->OnYes.Add([useTime, timeUsed, self] {
        *useTime = true;
        if (Profile::timesCount() > 0) {
            Profile::SetTimesCount(Profile::timesCount() - 1);
            if (BlitzControl* c = self.Get()) c->UseTime();
            *timeUsed = true;
        }
    });
    // What follows waits until the dialog has finished hiding, because only then are both flags
    // final.
    dialog->OnHideComplete.Add([useTime, timeUsed, self](Window*) {
        // Must come before the branches: ShowTimeWindow sets the scale to 0 again, and restoring
        // it afterwards would let the game run beneath that window.
        Time::SetTimeScale(1);
        if (!*useTime)
            ShowFinishWindow();
        else if (!*timeUsed)
            if (BlitzControl* c = self.Get()) c->ShowTimeWindow();
    });
}

void BlitzControl::ShowTimeWindow() {
    Time::SetTimeScale(0);
    auto* window = dynamic_cast<TimeWindow*>(WindowsManager::ShowWindow("TimeWindow", false));
    if (!window) {
        Log::Error(kTag, "the time window could not be shown; the run ends");
        Time::SetTimeScale(1);
        ShowFinishWindow();
        return;
    }
    // Stays false if the window closes without a time being used, which ends the run.
    auto timeUsed = std::make_shared<bool>(false);
    Handle<BlitzControl> self = this;
    window->OnUseTime.Add([timeUsed, self] {
        if (BlitzControl* c = self.Get()) c->UseTime();
        *timeUsed = true;
    });
    window->OnHideComplete.Add([timeUsed](Window*) {
        Time::SetTimeScale(1);
        // Needs no control, so the finish window can open even if this object is already gone.
        if (!*timeUsed) ShowFinishWindow();
    });
}

void BlitzControl::UseTime() {
    clock.UseTime(Settings::blitzReserveTime, Time::time());
    // Replaces the spent 0 in the profile right away, without waiting for the next Update to copy
    // the clock's reserve.
    Profile::blitzTimeReserve() = Settings::blitzReserveTime;
    ShowBars();
    SetTimeLabel(clock.shownTime());
}

void BlitzControl::ShowFinishWindow() {
    // The clock is already stopped here, so a window that fails to open is logged and nothing is
    // tried again.
    if (!WindowsManager::ShowWindow("BlitzFinishWindow", false))
        Log::Error(kTag, "the Blitz run is over but its finish window could not be shown");
}

void BlitzControl::Dump(DumpFields& out) const {
    out.Add("isTimeToLevel", clock.isTimeToLevel);
    out.Add("isStopped", clock.isStopped);
    out.Add("timeToLevel", clock.timeToLevel);
    out.Add("timeReserve", clock.timeReserve);
    out.Add("totalTimeToLevel", clock.totalTimeToLevel);
    out.Add("totalTimeReserve", clock.totalTimeReserve);
    out.Add("prevTime", clock.prevTime);
}

}  // namespace qv
