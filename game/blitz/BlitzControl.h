// The heads-up display and clock of a Blitz level: the per-level countdown and the run's reserve
// with their bars, the level counter, the ticks of the last seconds, the score count-up after a
// solve with its flying and popping numbers, the record message once per run, and what follows a
// spent reserve (the extra-time question, the time window, or the finish window). The component
// exists in every level and switches itself off outside Blitz. Clocks run on game time, so a pause
// or any other moment with the time scale at 0 freezes them; effects and waits run on real time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/GameState.h"
#include "game/blitz/BlitzClock.h"

namespace qv {

class BlitzTimeEffect;
class CanvasGroup;
class Node;
class Text;

class BlitzControl : public Component {
    QV_COMPONENT(BlitzControl)

public:
    static BlitzControl*& instance() { return state().instance; }
    // Whether a full-screen ad covers the level (the clock waits then); unset, the ads manager's
    // interstitial.
    static std::function<bool()>& isLevelCovered() { return state().isLevelCovered; }

    // ---- set by the scene
    Handle<Node> display;  // everything the display shows; off outside Blitz
    Handle<CanvasGroup> skipButton;
    Handle<Text> scoreLabel, scoreTitle, timeLabel, timeTitle, levelLabel;
    Handle<Node> timeToLevelIndicator, timeToLevelIndicatorFill;
    Handle<Node> timeReserveIndicator, timeReserveIndicatorFill;
    Handle<Node> sourceTimeEffect, sourceScoreEffect;
    std::string sourceTimeEffectPrefab, sourceScoreEffectPrefab;
    // The level's record message (the level's message component shows it).
    std::function<void()> showRecordMessage;

    // ---- run time
    BlitzClock clock;

    // The level is solved: stop the clock, score the seconds left and start the count-up.
    void Stop();
    // The reserve is spent: ask whether to spend an extra time.
    void ShowTimeConfirmDialog();
    void ShowTimeWindow();
    void UseTime();
    static void ShowFinishWindow();

    bool isTimeToLevel() const { return clock.isTimeToLevel; }
    bool isStopped() const { return clock.isStopped; }
    float timeToLevel() const { return clock.timeToLevel; }

    void Dump(DumpFields& out) const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool active() const;
    void SetTexts();
    void ShowBars();
    void SetTimeLabel(float seconds);
    void SetScoreLabel(int score);
    void SwitchBarsToReserve();
    void ShowTimeEffect(int value);
    void OnTimeEffectComplete(BlitzTimeEffect& effect);
    Routine SubscribeAfterFrame();
    Routine CountUp(int points);
    Routine RecordMessageLater();
    Routine ScoreSoundLater();
    static bool LevelCovered();

    ScopedConnection languageChange_;
    std::vector<ScopedConnection> effectLinks_;
    Tween levelBarTween_, reserveBarTween_, skipTween_;
    int pointsThisLevel_ = 0;

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        BlitzControl* instance = nullptr;
        std::function<bool()> isLevelCovered;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
