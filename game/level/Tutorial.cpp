// Tutorial steps, pointer delays and the sliding message.
#include "game/level/Tutorial.h"

#include <algorithm>

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalogue/Info.h"
#include "game/level/HandPointer.h"
#include "game/level/Level.h"
#include "game/level/LevelImage.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"

namespace qv {
namespace {

// Replaces "{0}" with the argument (composite formatting with one argument).
std::string FormatOne(std::string format, const std::string& arg) {
    // The search resumes behind the inserted text, so an argument that itself contains "{0}" is
    // not expanded again and the loop ends.
    for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + arg.size()))
        format.replace(at, 3, arg);
    return format;
}

}  // namespace

std::string Tutorial::MessageKey(const std::string& levelId, int picked) {
    if (levelId == "1") return picked <= 0 ? "Tutorial_Message1" : picked == 1 ? "Tutorial_Message2" : "Tutorial_Message3";
    if (levelId == "2") return "Tutorial_Message4";
    return {};
}

void Tutorial::Start() {
    levelId_ = Profile::currentLevel() ? Profile::currentLevel()->id() : std::string();
    if (Profile::gameMode() != GameMode::Normal || (levelId_ != "1" && levelId_ != "2")) {
        node()->SetActive(false);
        return;
    }
    StartRoutine(Init());
    // Connected at once, unlike the level events, which wait for Init, so a language change in the
    // first second is followed too.
    language_ = Localizing::OnLanguageChange().Connect([this] { SetMessageText(); });
    SetMessageText();
}

Routine Tutorial::Init() {
    co_await RealSeconds(kStartWait);
    // Picks made during the wait reach no handler; the direct call below catches up with whatever
    // is selected by now.
    selection_ = Level::OnSelectionChanged().Connect([this] { OnLevelSelectionChanged(); });
    moves_ = Level::OnImagesMoveComplete().Connect([this] { OnLevelImagesMoveComplete(); });
    OnLevelSelectionChanged();
    // The selection handler leaves the pointer alone at zero picks, so the first hint has to be
    // requested here.
    UpdatePointer();
}

void Tutorial::SetMessageText() {
    TutorialMessage* panel = tutorialMessage.Get();
    Text* text = panel ? panel->message.Get() : nullptr;
    if (!text) return;
    const int picked = Level::instance() ? static_cast<int>(Level::instance()->selectedImages.size()) : 0;
    const std::string key = MessageKey(levelId_, std::min(picked, 2));
    std::string value = Strings::Get(key).ToString();
    if (key == "Tutorial_Message1")
        if (LevelIdInfo* info = Info::GetLevel(levelId_)) value = FormatOne(value, info->title.ToString());
    text->SetText(value);
}

Routine Tutorial::ShowMessageAtEndOfFrame() {
    // The text is chosen after the wait, so it follows the selection as it stands at the end of
    // the frame, not the one that started the routine.
    co_await EndOfFrame();
    SetMessageText();
    if (TutorialMessage* panel = tutorialMessage.Get()) panel->Show();
}

// Level "2" just keeps its one message up until all pictures are picked. Level "1" changes the
// message with the number of picks, and hides the hand on each change so that UpdatePointer can
// place it anew.
void Tutorial::OnLevelSelectionChanged() {
    Level* level = Level::instance();
    TutorialMessage* panel = tutorialMessage.Get();
    if (!level || !panel) return;
    const int picked = static_cast<int>(level->selectedImages.size());
    const bool all = picked == static_cast<int>(level->images.size());
    if (levelId_ == "2") {
        if (all)
            panel->Hide();
        else if (!panel->shown)
            StartRoutine(ShowMessageAtEndOfFrame());
        return;
    }
    // From two picks on the step stays 2, so going from 2 to 3 picks keeps the third message in
    // place instead of sliding it out and in again.
    const int step = std::min(picked, 2);
    // A hint still waiting belongs to the previous selection and could point at a picture that has
    // been picked since.
    CancelDelay();
    if (HandPointer* hand = handPointer.Get()) hand->Hide();
    if (all) {
        // A re-show still waiting for an earlier step's hide must not bring the panel back.
        hideComplete_.Disconnect();
        panel->Hide();
        return;
    }
    // prevSelectedCount starts at -1, which matches no step, so the first call shows a message
    // even with nothing picked.
    if (step != prevSelectedCount) {
        prevSelectedCount = step;
        if (panel->shown) {
            // A visible panel first slides out, and the text changes only once it is hidden. The
            // callback disconnects itself, or the next hide would trigger it again.
            hideComplete_ = panel->OnHideComplete.Connect([this] {
                hideComplete_.Disconnect();
                SetMessageText();
                if (TutorialMessage* p = tutorialMessage.Get()) p->Show();
            });
            panel->Hide();
        } else {
            SetMessageText();
            panel->Show();
        }
    }
    if (step > 0) UpdatePointer();
}

void Tutorial::OnLevelImagesMoveComplete() { UpdatePointer(); }

// On level "1", points the hand at the next picture as long as the picks follow the order of the
// pictures: the first two hints come at once, later ones after kPointerDelay. After a pick out of
// order it gives no new hint.
void Tutorial::UpdatePointer() {
    Level* level = Level::instance();
    HandPointer* hand = handPointer.Get();
    if (levelId_ != "1" || !level || !hand || level->images.size() < 2) return;
    // A picture's place on screen comes from its positionIndex, not from its place in images. A
    // lost picture or a negative index gives a default position.
    auto slotOf = [level](size_t k) -> Vec3 {
        LevelImage* picture = level->images[k].Get();
        if (!picture || picture->positionIndex < 0) return {};
        return level->imagePositions[static_cast<size_t>(picture->positionIndex)];
    };
    const size_t picked = level->selectedImages.size();
    if (picked == 0) {
        hand->Show(slotOf(0));
        return;
    }
    if (picked == 1) {
        LevelImage* first = level->selectedImages[0].Get();
        if (first && first->index == 0) hand->Show(slotOf(1));
        return;
    }
    if (picked >= level->images.size()) return;
    LevelImage* last = level->selectedImages.back().Get();
    // Only the last pick is checked: after two picks it must be the picture with index 1, and the
    // hint will then be for images[2].
    if (!last || last->index != static_cast<int>(picked) - 1) return;
    // The tween is used as a timer: delayFactor runs from 0 to 1 in five real seconds and the work
    // is done on completion.
    delayFactor = 0;
    delayTween_.Kill();
    delayTween_ = Tween::To([this] { return delayFactor; }, [this](float f) { delayFactor = f; }, 1.0f, kPointerDelay,
                            Ease::Linear)
                      .SetTarget(this)
                      .RealTime()
                      .OnComplete([this, picked] {
                          delayTween_ = Tween();
                          // The level, the hand and the slot are looked up again because they may
                          // have changed during the delay. Only the pick count is carried over,
                          // since the selection handler cancels the timer.
                          Level* l = Level::instance();
                          HandPointer* h = handPointer.Get();
                          if (!l || !h || picked >= l->images.size()) return;
                          LevelImage* next = l->images[picked].Get();
                          if (next && next->positionIndex >= 0)
                              h->Show(l->imagePositions[static_cast<size_t>(next->positionIndex)]);
                      });
}

void Tutorial::CancelDelay() {
    delayTween_.Kill();
    delayTween_ = Tween();
}

void Tutorial::OnDestroy() {
    // The timer and the connections call back into this object, so they are all released with it.
    CancelDelay();
    selection_.Disconnect();
    moves_.Disconnect();
    language_.Disconnect();
    hideComplete_.Disconnect();
}

void Tutorial::Dump(DumpFields& out) const {
    out.Add("prevSelectedCount", prevSelectedCount);
    out.Add("delayRunning", delayRunning());
}

// ---- TutorialMessage

void TutorialMessage::Start() {
    RectTransform* rt = RectTransform::Of(node());
    rt->anchoredPosition = {rt->anchoredPosition.x, kHiddenY};
}

void TutorialMessage::Show() {
    // Set at once, whereas Hide clears it when its slide ends. While the panel is sliding out it
    // still counts as shown, so the tutorial waits for the hide event before changing the text.
    shown = true;
    RectTransform* rt = RectTransform::Of(node());
    Handle<RectTransform> h = rt;
    // Show and Hide share move_, so the earlier slide has to stop before another drives the same
    // y. The new one begins at the current y, and a reversal halfway does not jump.
    move_.Kill();
    move_ = Tween::To([h] { return h ? h->anchoredPosition.y : 0.0f; },
                      [h](float y) { if (h) h->anchoredPosition.y = y; }, 0.0f, 0.3f, Ease::OutCubic)
                .SetTarget(this)
                .RealTime();
}

void TutorialMessage::Hide() {
    RectTransform* rt = RectTransform::Of(node());
    Handle<RectTransform> h = rt;
    move_.Kill();
    move_ = Tween::To([h] { return h ? h->anchoredPosition.y : 0.0f; },
                      [h](float y) { if (h) h->anchoredPosition.y = y; }, kHiddenY, 0.3f, Ease::InCubic)
                .SetTarget(this)
                .RealTime()
                .OnComplete([this] {
                    // Cleared before the event is raised, because a listener may call Show, which
                    // sets it again; in the other order a visible panel would be marked hidden.
                    shown = false;
                    OnHideComplete.Raise();
                });
}

void TutorialMessage::OnDestroy() { move_.Kill(); }

void TutorialMessage::Dump(DumpFields& out) const { out.Add("shown", shown); }

}  // namespace qv
