// What follows a level: the continue tap, the rate-us prompt, the next level by mode, the Blitz
// draw, and opening the next level with its bundle download and the retry dialog.
#include "game/level/LevelProgression.h"

#include <algorithm>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/os/OsServices.h"
#include "engine/ui/Text.h"
#include "game/catalogue/Info.h"
#include "game/core/Settings.h"
#include "game/level/HandPointer.h"
#include "game/level/TouchMessage.h"
#include "game/level/Level.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/scenes/ScenesManager.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/WaitingWindow.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

// Control runs from a tap on the solved level through a possible prompt to PlayNextLevel, which
// picks a profile by game mode, and on to LoadNextLevel, which sets Profile::currentLevel and
// changes the scene. A failed download comes back through a dialog that can re-enter either of
// those two steps. Work that waits for a dialog or a download holds the level by Handle and checks
// it again on return, because the level may be gone by then. Progress lives in Profile: the Blitz
// pool and its draw count, the rate-us marks and the page of the levels list.
constexpr const char* kTag = "level";

// The level after `current` in `levels`; null when `current` is the last or is not listed.
std::shared_ptr<LevelProfile> After(const std::vector<std::shared_ptr<LevelProfile>>& levels,
                                    const LevelProfile* current, const char* listName) {
    // Matches by id, not by pointer, so a separate profile object for the same level still counts.
    // Null entries are skipped, and a null `current` matches nothing and ends in the error below.
    const auto at = std::find_if(levels.begin(), levels.end(), [current](const std::shared_ptr<LevelProfile>& l) {
        return l && current && l->id() == current->id();
    });
    if (at == levels.end()) {
        Log::Error(kTag, "the current level \"{}\" is not in the {}; leaving the level",
                   current ? current->id() : std::string(), listName);
        return nullptr;
    }
    return at + 1 == levels.end() ? nullptr : *(at + 1);
}

// Whether the current level is the last of the episode the levels list shows.
bool IsLastOfShownEpisode(const LevelProfile& current) {
    // -1 stands for a missing levels list and falls into the fallback below together with an index
    // past the catalogue.
    const int page = Profile::levelsList() ? Profile::levelsList()->pageIndex : -1;
    const int index = Info::GetLevelIndexInEpisode(current.id());
    if (page < 0 || page >= static_cast<int>(Info::episodes.size())) {
        // No such episode: judge by the level's own one.
        Log::Warning(kTag, "the levels list shows episode {}, which the catalogue does not have", page);
        const EpisodeInfo* own = Info::GetEpisodeByLevel(current.id());
        return own && index + 1 == static_cast<int>(own->levels.size());
    }
    // The index is zero-based: in an episode of 20 levels, index 19 gives 19 + 1 == 20 and is the
    // last.
    return index + 1 == static_cast<int>(Info::episodes[static_cast<size_t>(page)].levels.size());
}

// The run ends in a window over the current scene: no scene is loaded here, and the other windows
// are hidden first.
void ShowBlitzFinish() {
    WindowsManager::HideAllWindows(false);
    if (!WindowsManager::ShowWindow("BlitzFinishWindow", false))
        Log::Error(kTag, "the Blitz run is over but its finish window could not be shown");
}

// What the retry dialog does once it has closed. None is the starting value and leaves the player
// in the level.
enum class RetryPlan { None, AnotherLevel, Leave, TryAgain };

// `broken`: the bundle arrived but cannot be played, so the connection is not blamed.
void ShowRetryDialog(Level& level, const std::shared_ptr<LevelProfile>& next, bool exitIfLoadingError,
                     const std::string& exitScene, bool broken) {
    // The cast gives null both when no window was shown and when the window is of another type, so
    // one check covers both.
    auto* dialog = dynamic_cast<ConfirmDialog*>(WindowsManager::ShowWindow("ConfirmDialog", false));
    if (!dialog) {
        Log::Error(kTag, "the retry dialog could not be shown; the player stays in the level");
        return;
    }
    dialog->kind = broken ? MessageDialog::Kind::Default : MessageDialog::Kind::NoInternet;
    if (dialog->message)
        dialog->message->SetText(Strings::Get(broken ? "LoadingLevel_BrokenRepeat" : "LoadingLevel_ErrorRepeat").ToString());
    dialog->closeOnClickOutside = false;
    // Shared by the three handlers, which outlive this function. The answer handlers just record a
    // choice, and it is carried out when the dialog has finished hiding, so a new scene, download
    // or dialog does not start while this one is still closing.
    auto plan = std::make_shared<RetryPlan>(RetryPlan::None);
    // In Blitz, "no" skips to another draw, since the failed level has already left the pool. In
    // the other modes it leaves for the exit scene, or stays in the level when
    // `exitIfLoadingError` is false.
    dialog->OnNo.Set([plan, exitIfLoadingError] {
        if (Profile::gameMode() == GameMode::Blitz)
            *plan = RetryPlan::AnotherLevel;
        else if (exitIfLoadingError)
            *plan = RetryPlan::Leave;
    });
    dialog->OnYes.Set([plan] { *plan = RetryPlan::TryAgain; });
    Handle<Level> target(&level);
    dialog->OnHideComplete.Set([target, plan, next, exitIfLoadingError, exitScene](Window*) {
        Level* l = target.Get();
        if (!l) return;  // the level has gone meanwhile: there is nothing to go on from
        switch (*plan) {
            case RetryPlan::AnotherLevel: LevelProgression::PlayNextLevel(*l, true); break;
            case RetryPlan::Leave: LevelProgression::LoadScene(exitScene); break;
            case RetryPlan::TryAgain: LevelProgression::LoadNextLevel(*l, next, exitIfLoadingError, "LevelsList"); break;
            case RetryPlan::None: break;
        }
    });
}

}  // namespace

// ---- rules

std::optional<LevelProgression::RateUsOffer> LevelProgression::RateUsThreshold(int completed, int showedForLevel,
                                                                               bool neverShowAgain, bool normalMode) {
    // The thresholds are tested from the highest down, so a player who passed several gets one
    // offer. With thresholds 20, 40 and 60, 45 completed and 20 already offered give 40; 65
    // completed and 0 offered give 60 at once, marked as the last; 45 completed and 40 offered
    // give nothing.
    if (neverShowAgain || !normalMode) return std::nullopt;
    if (completed >= Settings::thirdLevelsCountToRateUs && showedForLevel < Settings::thirdLevelsCountToRateUs)
        return RateUsOffer{Settings::thirdLevelsCountToRateUs, true};
    if (completed >= Settings::secondLevelsCountToRateUs && showedForLevel < Settings::secondLevelsCountToRateUs)
        return RateUsOffer{Settings::secondLevelsCountToRateUs, false};
    if (completed >= Settings::firstLevelsCountToRateUs && showedForLevel < Settings::firstLevelsCountToRateUs)
        return RateUsOffer{Settings::firstLevelsCountToRateUs, false};
    return std::nullopt;
}

int LevelProgression::BlitzDrawRange(int presetEasyLevelsCount, int blitzLevelsCount, int poolSize) {
    if (poolSize <= 0) return 0;
    // Each draw removes one entry and raises the count, so the subtraction gives the easy entries
    // still at the front of the pool. With 10 preset easy levels and 3 draws made, while 3 is
    // below the setting, the next draw chooses from the first 7.
    const int range = blitzLevelsCount < Settings::firstEasyLevelsCountInBlitz ? presetEasyLevelsCount - blitzLevelsCount
                                                                               : poolSize;
    // A catalogue with fewer preset easy levels than the run's first draws: draw from the whole pool.
    return range >= 1 && range <= poolSize ? range : poolSize;
}

// ---- continue

void LevelProgression::OnTouchMaskClick(Level& level) {
    // The flag is set before anything else happens, so a second tap cannot skip a level or open a
    // second prompt.
    if (level.touchMaskClicked) return;
    level.touchMaskClicked = true;
    if (HandPointer* hand = level.handPointer.Get()) hand->HideContinue();
    if (TouchMessage* prompt = level.touchMessage.Get()) prompt->Hide();

    const std::optional<RateUsOffer> offer =
        RateUsThreshold(Profile::GetNumberOfCompletedLevels(), Profile::rateUsShowedForLevel(),
                        Profile::rateUsNeverShowAgain(), Profile::gameMode() == GameMode::Normal);
    if (!offer) {
        PlayNextLevel(level, true);
        return;
    }
    // Stored before the dialog is opened, so this threshold counts as offered whatever the answer,
    // even if the dialog fails to show.
    Profile::SetRateUsShowedForLevel(offer->showedForLevel);
    if (offer->neverShowAgain) Profile::SetRateUsNeverShowAgain(true);

    auto* dialog = dynamic_cast<ConfirmDialog*>(WindowsManager::ShowWindow("ConfirmDialog", false));
    if (!dialog) {
        Log::Error(kTag, "the rate-us prompt could not be shown; going on to the next level");
        PlayNextLevel(level, true);
        return;
    }
    dialog->kind = MessageDialog::Kind::Rate;
    if (dialog->message) dialog->message->SetText(Strings::Get("RateUs_Message").ToString());
    dialog->OnYes.Add([] {
        // Set before the store page is opened, so a page that fails to open still counts as a
        // final answer.
        Profile::SetRateUsNeverShowAgain(true);
        if (!OsServices::OpenUrl(Settings::rateUsURL()))
            Log::Warning(kTag, "the store page \"{}\" could not be opened", Settings::rateUsURL());
    });
    Handle<Level> target(&level);
    // Moving on hangs on the dialog closing, not on "yes", so either answer leads to the next
    // level.
    dialog->OnHideComplete.Add([target](Window*) {
        if (Level* l = target.Get()) PlayNextLevel(*l, true);
    });
}

// ---- the next level

void LevelProgression::PlayNextLevel(Level& level, bool exitIfLoadingError) {
    const LevelProfile* current = Profile::currentLevel().get();
    std::shared_ptr<LevelProfile> next;
    std::string exitScene;
    switch (Profile::gameMode()) {
        case GameMode::Normal:
            exitScene = "LevelsList";
            if (!current) {
                Log::Error(kTag, "no current level to go on from");
                LoadScene(exitScene);
                return;
            }
            // The end of the shown episode leads back to the list, before Profile::nextLevel() is
            // even asked.
            if (IsLastOfShownEpisode(*current)) {
                LoadScene(exitScene);
                return;
            }
            next = Profile::nextLevel();
            break;
        case GameMode::Blitz:
            exitScene = "LevelsList";
            // An empty pool and a pool without a single usable level both end the run.
            next = Profile::unsolvedBlitzLevelIds().empty() ? nullptr : GetNextBlitzLevel();
            if (!next) {
                ShowBlitzFinish();
                return;
            }
            break;
        case GameMode::Theme:
            exitScene = "LevelsList";
            if (!Profile::currentTheme()) {
                Log::Error(kTag, "no current theme to go on in");
                LoadScene(exitScene);
                return;
            }
            // Null means either the end of the theme or a level not listed in it; both leave for
            // the list.
            next = After(Profile::currentTheme()->levels, current, "current theme");
            if (!next) {
                LoadScene(exitScene);
                return;
            }
            break;
        case GameMode::Daily:
            exitScene = "Lobby";
            next = After(Profile::dailyLevels(), current, "daily levels on offer");
            if (!next) {
                LoadScene(exitScene);
                return;
            }
            break;
    }
    // Of the modes above, Normal alone can arrive here with null, when Profile::nextLevel() has
    // none; the others have already returned.
    if (!next) {
        Log::Error(kTag, "the level after \"{}\" is not in the level list; leaving the level",
                   current ? current->id() : std::string());
        LoadScene(exitScene);
        return;
    }
    LoadNextLevel(level, next, exitIfLoadingError, exitScene);
}

std::shared_ptr<LevelProfile> LevelProgression::GetNextBlitzLevel() {
    auto& pool = Profile::unsolvedBlitzLevelIds();
    while (!pool.empty()) {
        const int range = BlitzDrawRange(Info::presetEasyLevelsCount(), Profile::blitzLevelsCount(),
                                         static_cast<int>(pool.size()));
        // The upper bound must be exclusive, because `range` can equal the pool size and the
        // iterator would then be end().
        const auto at = pool.begin() + Random::Range(0, range);
        // Copied before the erase, which would invalidate a reference into the pool.
        const std::string id = *at;
        // Erased and counted before the lookup, so an unknown id cannot be drawn twice, the loop
        // is sure to end, and the count stays in step with the entries removed.
        pool.erase(at);
        Profile::blitzLevelsCount() += 1;
        if (!Profile::levelsList()) return nullptr;
        if (std::shared_ptr<LevelProfile> level = Profile::levelsList()->LoadLevelInfo(id)) return level;
        Log::Error(kTag, "the Blitz pool holds level \"{}\", which the level list does not know; drawing again", id);
    }
    return nullptr;
}

void LevelProgression::LoadNextLevel(Level& level, const std::shared_ptr<LevelProfile>& next, bool exitIfLoadingError,
                                     const std::string& exitScene) {
    LevelsListProfile* list = Profile::levelsList().get();
    if (!next || !list) {
        Log::Error(kTag, "no level to open");
        return;
    }
    if (next->source() == LevelSource::Local) {
        Profile::currentLevel() = next;
        list->LoadLevelInfo(next->id());
        // Moves the list to the opened level's episode; IsLastOfShownEpisode reads this page when
        // that level is finished.
        if (const EpisodeInfo* episode = Info::GetEpisodeByLevel(next->id()))
            list->pageIndex = Info::GetEpisodeIndex(episode->id);
        LoadScene("Level");
        return;
    }
    if (next->assetBundle) {
        Profile::currentLevel() = next;
        LoadScene("Level");
        return;
    }

    // Kept on the level so that the failure handler can find the window and close it.
    level.waitingWindow = WaitingWindow::Show(Strings::Get("LoadingLevel_Message").ToString(), false);
    Handle<Level> target(&level);
    list->LoadLevelBundle(
        next->id(),
        [target, next](const DailyLevelsResult&) {
            // With the level gone, neither the current level nor the scene is touched, so a late
            // download cannot pull the player away from where they are now.
            if (!target) {
                Log::Warning(kTag, "the bundle of level \"{}\" arrived after its level was left", next->id());
                return;
            }
            // The scene change removes the waiting window.
            Profile::currentLevel() = next;
            LoadScene("Level");
        },
        [target, next, exitIfLoadingError, exitScene](const DailyLevelsResult& result) {
            Level* l = target.Get();
            Log::Warning(kTag, "the bundle of level \"{}\" could not be loaded: {}", next->id(), result.message);
            if (!l) return;
            // The waiting window is closed and its handle cleared before the retry dialog opens,
            // since a retry will put up a new one.
            if (Window* w = l->waitingWindow.Get()) w->Close();
            l->waitingWindow.Reset();
            ShowRetryDialog(*l, next, exitIfLoadingError, exitScene, result.isBroken());
        });
}

void LevelProgression::LoadScene(const std::string& name) {
    // The hook comes before the registration check, so it also receives names that no registered
    // scene has.
    if (WindowsHooks::loadScene()) {
        WindowsHooks::LoadScene(name);
        return;
    }
    if (!SceneManager::IsRegistered(name)) {
        Log::Error(kTag, "cannot open scene \"{}\": this build has no such scene; the player stays in the level", name);
        return;
    }
    ScenesManager::LoadScene(name, false);
}

}  // namespace qv
