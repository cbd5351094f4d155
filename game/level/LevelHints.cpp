// The hint rules of the level and the hint window, hint message and hint offer they open.
#include "game/level/LevelHints.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/consumables/HintWindow.h"
#include "game/core/Settings.h"
#include "game/level/Level.h"
#include "game/level/LevelImage.h"
#include "game/profile/Profile.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

// Runs the hint flow on state that belongs to the Level. OnReset may open the offer dialog;
// accepting it either spends a stocked hint or leads on to the hint window. In both cases UseHint
// first advances the state through Advance, and ShowHint runs only after the window has hidden,
// showing the title message or rebuilding the selection. Time is stopped while these windows are
// up and set running again when they finish hiding or cannot be opened.
std::vector<int> SelectedIndexes(const Level& level) {
    std::vector<int> out;
    for (const auto& handle : level.selectedImages)
        if (const LevelImage* picture = handle.Get()) out.push_back(picture->index);
    return out;
}

std::string TitleText(const Level& level) {
    const Text* title = level.title.Get();
    return title ? title->text() : std::string();
}

}  // namespace

// Works from counts alone: three selected pictures give 4, none selected at step 2 gives 3, and a
// fresh level at step -1 gives 0, the title hint.
int LevelHints::OfferedHintStep(int s, int hintStep) {
    if (s >= 2) return s + 1;
    if (hintStep >= 1) return std::max(hintStep + 1, s + 1);
    return hintStep + 1;
}

// hintStep becomes the number of pictures to reveal, with 0 standing for the title. Two or more
// selected pictures override the stored step: for n = 5 and a selection of 4, 3 it becomes 3 in
// reverse, and RevealedIndexes then yields 4, 3, 2.
LevelHints::State LevelHints::Advance(State state, const std::vector<int>& selected, int n) {
    const int s = static_cast<int>(selected.size());
    const bool firstIsLast = s >= 1 && selected.front() == n - 1;
    if (s >= 2) {
        state.hintStep = s + 1;
        // The direction is switched on but not cleared in this function, so a chain once revealed
        // from its far end keeps that direction.
        if (firstIsLast) state.isHintReverse = true;
    } else if (state.hintStep >= 1) {
        state.hintStep = std::max(state.hintStep + 1, s + 1);
        if (firstIsLast) state.isHintReverse = true;
    } else {
        const int old = state.hintStep;
        state.hintStep = old + 1;
        if (old == 0 && s == 1 && firstIsLast) state.isHintReverse = true;
        // Revealing one picture would only repeat the end picture the player has already picked,
        // so the step jumps to 2. For n = 5 with picture 4 selected at step 0, the result reveals
        // 4 and 3.
        if (state.hintStep == 1 && s == 1 && (selected.front() == 0 || selected.front() == n - 1)) state.hintStep = 2;
    }
    // The cap comes last so that neither the increment nor the jump can pass the full chain.
    state.hintStep = std::min(state.hintStep, n);
    return state;
}

// Steps -1 and 0 give an empty list, as no picture has been revealed yet.
std::vector<int> LevelHints::RevealedIndexes(State state, int n) {
    std::vector<int> out;
    for (int k = 0; k < state.hintStep && k < n; ++k) out.push_back(state.isHintReverse ? n - 1 - k : k);
    return out;
}

void LevelHints::UseHint(Level& level) {
    const State next = Advance({level.hintStep, level.isHintReverse}, SelectedIndexes(level),
                               static_cast<int>(level.images.size()));
    level.hintStep = next.hintStep;
    level.isHintReverse = next.isHintReverse;
}

void LevelHints::ShowHintDialog(Level& level) {
    level.resetsCountToHint = 0;
    Time::SetTimeScale(0);
    auto* window = dynamic_cast<HintWindow*>(WindowsManager::ShowWindow("HintWindow", false));
    if (!window) {
        Time::SetTimeScale(1);
        return;
    }
    window->hintStep = OfferedHintStep(static_cast<int>(level.selectedImages.size()), level.hintStep);
    // The callbacks run later, when the level may be gone, so they hold a handle and check it
    // instead of keeping the reference.
    Handle<Level> target(&level);
    // Shared by both callbacks and outliving this call, it lets the hide callback tell a spent
    // hint from a window that was merely closed.
    auto used = std::make_shared<bool>(false);
    window->OnUseHint.Add([target, used] {
        *used = true;
        if (Level* l = target.Get()) UseHint(*l);
    });
    window->OnHideComplete.Add([target, used](Window*) {
        // Time restarts before ShowHint because that call may stop it again for the title message;
        // in the opposite order the message would be up while time runs.
        Time::SetTimeScale(1);
        if (Level* l = target.Get(); l && *used) ShowHint(*l);
    });
}

void LevelHints::ShowHint(Level& level) {
    // Any step other than 0 goes to the selection, which is rebuilt before the chain is checked so
    // that the check sees the revealed pictures.
    if (level.hintStep != 0) {
        level.UpdateSelectedImages();
        level.CheckImages();
        return;
    }
    Time::SetTimeScale(0);
    auto* dialog = dynamic_cast<MessageDialog*>(WindowsManager::ShowWindow("MessageDialog", false));
    if (!dialog) {
        Time::SetTimeScale(1);
        return;
    }
    dialog->kind = MessageDialog::Kind::Hint;
    if (dialog->message) dialog->message->SetText(ConsumableTexts::FormatKey("UseHint_Message", {TitleText(level)}));
    Handle<CanvasGroup> group = level.titleCanvasGroup;
    // The title fades in over one second as the message starts to hide. Time is still stopped at
    // that point, so the fade has to use real time.
    dialog->OnHideStart.Add([group](Window*) {
        if (CanvasGroup* g = group.Get())
            Tweens::Fade(g, [group] { return group ? group->alpha : 0.0f; },
                         [group](float a) {
                             if (group) group->alpha = a;
                         },
                         1.0f, 1.0f, Ease::OutCubic)
                .RealTime();
    });
    dialog->OnHideComplete.Add([](Window*) { Time::SetTimeScale(1); });
}

void LevelHints::OnReset(Level& level) {
    if (level.resetsCountToHint < Settings::resetsCountToHint) return;
    // The count restarts even when the offer is suppressed, so the threshold must be reached again
    // before the next test.
    level.resetsCountToHint = 0;
    if (level.canShowHintConfirm) ShowHintConfirmDialog(level);
}

void LevelHints::ShowHintConfirmDialog(Level& level) {
    Time::SetTimeScale(0);
    auto* dialog = dynamic_cast<ConfirmDialog*>(WindowsManager::ShowWindow("ConfirmDialog", false));
    if (!dialog) {
        Time::SetTimeScale(1);
        return;
    }
    dialog->kind = MessageDialog::Kind::Hint;
    if (dialog->message)
        dialog->message->SetText(ConsumableTexts::FormatKey("HintConfirm_Message" + std::to_string(level.hintStep + 1),
                                                            {TitleText(level)}));
    Handle<Level> target(&level);
    struct Answer {
        bool yes = false;
        bool granted = false;
    };
    auto answer = std::make_shared<Answer>();
    dialog->OnYes.Add([target, answer] {
        answer->yes = true;
        Level* l = target.Get();
        // The level is checked before the stock is reduced, so no hint is taken when there is no
        // level left to use it on.
        if (l && Profile::hintsCount() > 0) {
            Profile::SetHintsCount(Profile::hintsCount() - 1);
            UseHint(*l);
            answer->granted = true;
        }
    });
    dialog->OnNo.Add([target] {
        // One refusal turns off further offers through this flag, which OnReset tests.
        if (Level* l = target.Get()) l->canShowHintConfirm = false;
    });
    dialog->OnHideComplete.Add([target, answer](Window*) {
        Time::SetTimeScale(1);
        Level* l = target.Get();
        // Answers are acted on only after the dialog has gone. A yes without stock leaves
        // `granted` false and opens the hint window instead.
        if (!l || !answer->yes) return;
        if (answer->granted)
            ShowHint(*l);
        else
            ShowHintDialog(*l);
    });
}

}  // namespace qv
