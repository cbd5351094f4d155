// The teaching levels "1" and "2" in mode Normal: a sliding message explains each step and, on
// level "1", the hand points at the picture to tap next. Elsewhere the tutorial switches itself off.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace qv {

class HandPointer;
class TutorialMessage;

class Tutorial : public Component {
    QV_COMPONENT(Tutorial)

public:
    Handle<HandPointer> handPointer;
    Handle<TutorialMessage> tutorialMessage;
    int prevSelectedCount = -1;
    float delayFactor = 0;

    static constexpr float kStartWait = 1.0f;
    static constexpr float kPointerDelay = 5.0f;

    // The localization key of the message for a level and a number of picks; empty when the level
    // has no tutorial.
    static std::string MessageKey(const std::string& levelId, int picked);

    bool delayRunning() const { return delayTween_.IsActive(); }
    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine Init();
    Routine ShowMessageAtEndOfFrame();
    void OnLevelSelectionChanged();
    void OnLevelImagesMoveComplete();
    void UpdatePointer();
    void SetMessageText();
    void CancelDelay();

    std::string levelId_;
    Tween delayTween_;
    ScopedConnection selection_, moves_, language_, hideComplete_;
};

class Text;

class TutorialMessage : public Component {
    QV_COMPONENT(TutorialMessage)

public:
    static constexpr float kHiddenY = -600;

    Event<> OnHideComplete;
    Handle<Text> message;
    bool shown = false;

    void Show();
    void Hide();
    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Tween move_;
};

}  // namespace qv
