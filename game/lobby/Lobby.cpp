// The lobby's handlers, its daily-level flows and the quit confirmation.
#include "game/lobby/Lobby.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/os/OsServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalogue/Info.h"
#include "game/catalogue/SkinInfo.h"
#include "game/core/Settings.h"
#include "game/lobby/LobbyTexts.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/services/SocialManager.h"
#include "game/sound/SoundManager.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WaitingWindow.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

// Keeps the lobby's buttons in step with the player's progress and opens what they lead to. Start
// and each successful download of the daily index go through UpdateComponents, which sets
// hardUnlocked; the code that may open the daily window unasked reads that flag afterwards, so the
// refresh has to come first. The index has two separate pairs of connections, one for the
// background load and one for a tap on the daily button, and either event of a pair cuts both its
// connections. The scene buttons store the game mode in the profile before they load a scene.
constexpr const char* kTag = "lobby";

// Nodes the scene did not set are null and are skipped, so callers need no checks of their own.
void SetActive(Node* node, bool active) {
    if (node) node->SetActive(active);
}

std::string Localized(const char* key) { return Strings::Get(key).ToString(); }

}  // namespace

void Lobby::Start() {
    if (const SkinInfo* skin = Profile::currentSkin()) {
        // Halfway between the skin's colour and white: a channel of 0.2 becomes 0.6, which makes
        // the logo a paler tint of the colour the labels use.
        if (logo) logo->color = Color::Lerp(skin->imagesColor, Color::White(), 0.5f);
        if (titleLabel) titleLabel->color = skin->imagesColor;
        if (nameLabel) nameLabel->color = skin->imagesColor;
    }
    UpdateComponents();
    LevelsListProfile* list = Profile::levelsList().get();
    if (list && list->isDailyLevelsLoaded) {
        ShowDailyButtonContainer();
        // The flag is cleared only when the window is asked for. While the hard episode is locked
        // it stays set, so the new levels can still be announced on a later start.
        if (hardUnlocked && list->hasNewDailyLevels) {
            list->hasNewDailyLevels = false;
            ShowDailyWindow();
        }
    } else {
        SetActive(dailyButtonContainer, false);
        if (list) {
            // The lobby only listens here and does not start the download itself; that happens in
            // OnDailyButtonClick.
            dailyLoaded_ = list->OnDailyLevelsLoaded.Connect([this] { OnDailyLevelsLoaded(); });
            dailyLoadingError_ = list->OnDailyLevelsLoadingError.Connect([this] { OnDailyLevelsLoadingError(); });
        }
    }
    if (Profile::gameMode() == GameMode::Daily) ShowDailyWindow();
}

void Lobby::OnDestroy() {
    // The handlers capture this, so none may stay connected once the lobby is gone.
    dailyLoaded_.Disconnect();
    dailyLoadingError_.Disconnect();
    dailyButtonLoaded_.Disconnect();
    dailyButtonLoadingError_.Disconnect();
}

void Lobby::Update() {
    if (!WindowsManager::isBackKeyFree()) return;
    // The cast gives null both when no window was shown and when it is of another type; either way
    // there is nothing to fill in.
    auto* dialog = dynamic_cast<ConfirmDialog*>(WindowsManager::ShowWindow("ConfirmDialog", false));
    if (!dialog) return;
    dialog->kind = MessageDialog::Kind::Question;
    if (dialog->message) dialog->message->SetText(Localized("QuitGame_Message"));
    // Yes leads straight to Quit, so the dialog stays up instead of uncovering the lobby first.
    dialog->closeOnYes = false;
    dialog->OnYes.Add([] { OsServices::Quit(); });
}

void Lobby::UpdateComponents() {
    // Starts from locked, so an empty episode list leaves only the easy mode open.
    hardUnlocked = false;
    // Episode 0 feeds the easy count and the lock, episode 1 only the hard count; further episodes
    // are ignored.
    for (size_t e = 0; e < Info::episodes.size() && e < 2; ++e) {
        const int completed = Profile::GetNumberOfCompletedLevelsInEpisode(static_cast<int>(e));
        const int total = static_cast<int>(Info::episodes[e].levels.size());
        if (e == 0) {
            if (easyCount) easyCount->SetText(LobbyTexts::Progress(completed, total));
            // Kept apart from the label check, so the lock is right even without an easy count
            // label. With a threshold of 20, say, 19 completed levels keep the modes locked and 20
            // open them.
            hardUnlocked = completed >= Settings::levelsCountToOpenHard;
        } else if (hardCount) {
            hardCount->SetText(LobbyTexts::Progress(completed, total));
        }
    }
    // One flag drives all four pairs, and the two halves of a pair always get opposite states. The
    // open and locked buttons share one place, so a new mode needs both lines.
    SetActive(hardButton, hardUnlocked);
    SetActive(lockedHardButton, !hardUnlocked);
    SetActive(blitzButton, hardUnlocked);
    SetActive(lockedBlitzButton, !hardUnlocked);
    SetActive(themesButton, hardUnlocked);
    SetActive(lockedThemesButton, !hardUnlocked);
    SetActive(dailyButton, hardUnlocked);
    SetActive(lockedDailyButton, !hardUnlocked);
}

void Lobby::ShowDailyButtonContainer() {
    // Switches the whole daily row; the open and locked buttons inside it are switched by
    // UpdateComponents.
    SetActive(dailyButtonContainer, Profile::levelsList() && Profile::levelsList()->dailyLevelsCount > 0);
}

void Lobby::ShowDailyWindow() {
    if (!WindowsManager::ShowWindow("DailyWindow", false))
        Log::Warning(kTag, "the daily window is not available in this build");
}

// ---- background download of the daily index

void Lobby::OnDailyLevelsLoaded() {
    // Cut first, so a later download started from the daily button does not run this handler
    // again.
    dailyLoaded_.Disconnect();
    dailyLoadingError_.Disconnect();
    UpdateComponents();
    ShowDailyButtonContainer();
    LevelsListProfile* list = Profile::levelsList().get();
    if (hardUnlocked && list && list->hasNewDailyLevels) {
        list->hasNewDailyLevels = false;
        ShowDailyWindow();
    }
}

void Lobby::OnDailyLevelsLoadingError() {
    // A failed background download stays silent: no message appears, and the daily row remains
    // hidden as Start left it.
    dailyLoaded_.Disconnect();
    dailyLoadingError_.Disconnect();
}

// ---- the daily button

bool Lobby::HasDailyLevelsInBothEpisodes() {
    // The size test comes first because the next two lines index both episodes. With 100 preset
    // easy levels, a list of 101 has a daily level and a list of 100 has none.
    return Info::episodes.size() >= 2 &&
           static_cast<int>(Info::episodes[0].levels.size()) > Info::presetEasyLevelsCount() &&
           static_cast<int>(Info::episodes[1].levels.size()) > Info::presetHardLevelsCount();
}

void Lobby::OnDailyButtonClick() {
    SoundManager::PlaySoundFX("tap");
    if (HasDailyLevelsInBothEpisodes()) {
        ShowDailyWindow();
        return;
    }
    LevelsListProfile* list = Profile::levelsList().get();
    if (!list) return;
    waitingWindow = WaitingWindow::Show(Localized("LoadingLevel_Message"), false);
    // Connected before LoadDailyLevels, so an answer that comes during that call is not missed.
    dailyButtonLoaded_ = list->OnDailyLevelsLoaded.Connect([this] { OnDailyButtonLoaded(); });
    dailyButtonLoadingError_ = list->OnDailyLevelsLoadingError.Connect([this] { OnDailyButtonLoadingError(); });
    list->LoadDailyLevels();
}

void Lobby::CloseWaitingWindow() {
    if (Window* w = waitingWindow.Get()) w->Close();
    waitingWindow.Reset();
}

void Lobby::OnDailyButtonLoaded() {
    dailyButtonLoaded_.Disconnect();
    dailyButtonLoadingError_.Disconnect();
    CloseWaitingWindow();
    UpdateComponents();
    // A successful download is not enough: if either episode still has no daily level, the player
    // gets the error message instead of the window.
    if (HasDailyLevelsInBothEpisodes()) {
        // The player is about to see the new levels, so the next Start must not open the window
        // for them again.
        if (Profile::levelsList()) Profile::levelsList()->hasNewDailyLevels = false;
        ShowDailyWindow();
    } else {
        MessageDialog::Show(MessageDialog::Kind::Daily, Localized("DailyLevels_Error"));
    }
}

void Lobby::OnDailyButtonLoadingError() {
    dailyButtonLoaded_.Disconnect();
    dailyButtonLoadingError_.Disconnect();
    CloseWaitingWindow();
    MessageDialog::Show(MessageDialog::Kind::NoInternet, Localized("DailyLevels_LoadingError"));
}

// ---- the other buttons

void Lobby::OnEasyButtonClick() {
    SoundManager::PlaySoundFX("tap");
    // Set before the scene loads, so the levels list finds its episode: page 0 for easy, page 1
    // for hard.
    if (Profile::levelsList()) Profile::levelsList()->pageIndex = 0;
    Profile::gameMode() = GameMode::Normal;
    WindowsHooks::LoadScene("LevelsList");
}

void Lobby::OnHardButtonClick() {
    SoundManager::PlaySoundFX("tap");
    if (Profile::levelsList()) Profile::levelsList()->pageIndex = 1;
    Profile::gameMode() = GameMode::Normal;
    WindowsHooks::LoadScene("LevelsList");
}

void Lobby::OnBlitzButtonClick() {
    SoundManager::PlaySoundFX("tap");
    if (!WindowsManager::ShowWindow("BlitzWindow", false))
        Log::Warning(kTag, "the Blitz window is not available in this build");
}

void Lobby::OnThemesButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Profile::UpdateThemes();
    Profile::gameMode() = GameMode::Theme;
    WindowsHooks::LoadScene("ThemesList");
}

void Lobby::ShowLockedMessage(const char* key) {
    SoundManager::PlaySoundFX("tap");
    // The text gets the same threshold that UpdateComponents compares with, so the message and the
    // lock cannot disagree.
    MessageDialog::Show(MessageDialog::Kind::Lock, LobbyTexts::Format(Localized(key), Settings::levelsCountToOpenHard));
}

void Lobby::OnLockedHardButtonClick() { ShowLockedMessage("LockedHard_Message"); }
void Lobby::OnLockedBlitzButtonClick() { ShowLockedMessage("LockedBlitz_Message"); }
void Lobby::OnLockedThemesButtonClick() { ShowLockedMessage("LockedThemes_Message"); }
void Lobby::OnLockedDailyButtonClick() { ShowLockedMessage("LockedDaily_Message"); }

void Lobby::OnStoreButtonClick() {
    SoundManager::PlaySoundFX("tap");
    if (!WindowsManager::ShowWindow("StoreWindow", false))
        Log::Warning(kTag, "the store window is not available in this build");
}

void Lobby::OnLeaderboardsButtonClick() {
    SoundManager::PlaySoundFX("tap");
    if (SocialManager::isAuthenticated())
        SocialManager::ShowLeaderboardUI();
    else
        MessageDialog::Show(MessageDialog::Kind::NoInternet, Localized("Leaderboards_ErrorMessage"));
}

void Lobby::OnAboutButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Profile::gameMode() = GameMode::Normal;
    WindowsHooks::LoadScene("About");
}

void Lobby::OnOurGamesButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Profile::gameMode() = GameMode::Normal;
    WindowsHooks::LoadScene("OrbelGames");
}

void Lobby::Dump(DumpFields& out) const {
    out.Add("hardUnlocked", hardUnlocked);
    out.Add("dailyButtonShown", dailyButtonContainer && dailyButtonContainer->activeSelf());
}

}  // namespace qv
