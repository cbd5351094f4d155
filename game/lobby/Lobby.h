// The home screen's controller: progress of the two episodes, the game modes with their locks,
// the daily levels (background and on-demand index downloads), store, leaderboards, about, our
// games, and the quit confirmation on the back key.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace qv {

class Image;
class Node;
class Text;
class Window;

class Lobby : public Component {
    QV_COMPONENT(Lobby)

public:
    static constexpr const char* kScene = "Lobby";

    // ---- set by the scene
    Image* logo = nullptr;
    Text* titleLabel = nullptr;
    Text* nameLabel = nullptr;
    Text* easyCount = nullptr;
    Text* hardCount = nullptr;
    Node* hardButton = nullptr;
    Node* lockedHardButton = nullptr;
    Node* blitzButton = nullptr;
    Node* lockedBlitzButton = nullptr;
    Node* themesButton = nullptr;
    Node* lockedThemesButton = nullptr;
    Node* dailyButton = nullptr;
    Node* lockedDailyButton = nullptr;
    Node* dailyButtonContainer = nullptr;

    // ---- run-time
    // At least Settings::levelsCountToOpenHard easy levels are Completed (Skipped do not count).
    bool hardUnlocked = false;
    Handle<Window> waitingWindow;

    void OnEasyButtonClick();
    void OnHardButtonClick();
    void OnBlitzButtonClick();
    void OnThemesButtonClick();
    void OnDailyButtonClick();
    void OnLockedHardButtonClick();
    void OnLockedBlitzButtonClick();
    void OnLockedThemesButtonClick();
    void OnLockedDailyButtonClick();
    void OnStoreButtonClick();
    void OnLeaderboardsButtonClick();
    void OnAboutButtonClick();
    void OnOurGamesButtonClick();

    // The counts and the button pairs from the profile.
    void UpdateComponents();

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnDailyLevelsLoaded();
    void OnDailyLevelsLoadingError();
    void OnDailyButtonLoaded();
    void OnDailyButtonLoadingError();
    void ShowLockedMessage(const char* key);
    void ShowDailyWindow();
    void CloseWaitingWindow();
    // Daily levels exist in both episodes.
    static bool HasDailyLevelsInBothEpisodes();
    void ShowDailyButtonContainer();

    ScopedConnection dailyLoaded_;
    ScopedConnection dailyLoadingError_;
    ScopedConnection dailyButtonLoaded_;
    ScopedConnection dailyButtonLoadingError_;
};

}  // namespace qv
