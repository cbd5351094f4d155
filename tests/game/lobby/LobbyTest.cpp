// The lobby: unlocking after five completed easy levels, locked messages, progress counts with
// daily levels, the daily button and daily window in the background and on-demand flows, the quit
// confirmation and the leaderboards without sign-in.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/os/OsServices.h"
#include "game/app/App.h"
#include "game/core/Settings.h"
#include "game/lobby/LevelsList.h"
#include "game/lobby/Lobby.h"
#include "tests/support/LobbyTestSupport.h"
#include "game/lobby/LobbyTexts.h"
#include "game/lobby/LockedLevelItem.h"
#include "game/lobby/UncompletedLevelItem.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/WaitingWindow.h"

namespace qv::test {
namespace {

constexpr const char* kModes = "Lobby/SafeArea/Content/Modes/";

class LobbyTest : public LobbyFixture {
protected:
    Lobby* lobby() const {
        Node* root = Find("Lobby/SafeArea");
        return root ? root->parent()->GetComponent<Lobby>() : nullptr;
    }
    bool DailyWindowOpened() const { return WindowsManager::IsWindowOpened("DailyWindow"); }
    // Waits for the background index download that the profile started to end.
    void WaitForIndex() {
        RunUntil([&] { return http_.PendingCount() == 0; });
        Frames(3);  // the download routine hands the answer on at its next resumption
    }
};

// The head reads top to bottom without its lines touching: title, subtitle, then the first mode
// button, on a tall phone, a 9:16 one and a 3:4 tablet.
TEST_F(LobbyTest, HeadLinesStackWithoutOverlapOnEveryShape) {
    StartProfile();
    for (Vec2 screen : {Vec2{1080, 2520}, Vec2{1080, 1920}, Vec2{1536, 2048}}) {
        SCOPED_TRACE(screen.y);
        UiSystem::SetScreenSize(screen);
        Open("Lobby");
        auto screenRect = [this](const std::string& path) {
            Node* n = Find(path);
            EXPECT_NE(n, nullptr) << path;
            return n ? RectTransform::Of(n)->ScreenRect() : Rect{};
        };
        const Rect title = screenRect("Lobby/SafeArea/Content/Head/TitleLabel");
        const Rect name = screenRect("Lobby/SafeArea/Content/Head/NameLabel");
        const Rect easy = screenRect(std::string(kModes) + "EasyButton");
        EXPECT_LE(title.y + title.height, name.y);  // screen y grows downwards
        EXPECT_LE(name.y + name.height, easy.y);
    }
}

TEST_F(LobbyTest, FiveCompletedEasyLevelsUnlockTheOtherModes) {
    const char* pairs[][3] = {{"HardButton", "LockedHardButton", "LockedHard_Message"},
                              {"BlitzButton", "LockedBlitzButton", "LockedBlitz_Message"},
                              {"ThemesButton", "LockedThemesButton", "LockedThemes_Message"},
                              {"DailyButtonContainer/DailyButton", "DailyButtonContainer/LockedDailyButton",
                               "LockedDaily_Message"}};
    StartProfile(4, 10);  // skipped levels do not count
    Open("Lobby");
    ASSERT_NE(lobby(), nullptr);
    EXPECT_FALSE(lobby()->hardUnlocked);
    for (auto& pair : pairs) {
        SCOPED_TRACE(pair[1]);
        // The daily container is hidden without an index; its pair still switches.
        EXPECT_FALSE(Find(std::string(kModes) + pair[0])->activeSelf());
        EXPECT_TRUE(Find(std::string(kModes) + pair[1])->activeSelf());
        // The daily pair sits in its hidden container: its handler is called directly.
        if (Node* locked = Find(std::string(kModes) + pair[1]); locked->activeInHierarchy())
            locked->GetComponent<Button>()->Click();
        else
            lobby()->OnLockedDailyButtonClick();
        Frame();
        MessageDialog* dialog = TopMessage();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->kind, MessageDialog::Kind::Lock);
        const std::string expected = Localized(pair[2]);
        ASSERT_NE(expected.find("{0}"), std::string::npos);
        std::string filled = expected;
        filled.replace(filled.find("{0}"), 3, "5");
        EXPECT_EQ(dialog->message->text(), filled);
        dialog->Close();
        Settle();
    }
    EXPECT_EQ(TextAt(std::string(kModes) + "EasyButton/EasyCount"), "4/" + std::to_string(Info::presetEasyLevelsCount()));

    SetEasyProgress(5);
    Open("Lobby");
    EXPECT_TRUE(lobby()->hardUnlocked);
    for (auto& pair : pairs) {
        EXPECT_TRUE(Find(std::string(kModes) + pair[0])->activeSelf()) << pair[0];
        EXPECT_FALSE(Find(std::string(kModes) + pair[1])->activeSelf()) << pair[1];
    }
}

TEST_F(LobbyTest, CountsIncludeDailyLevelsAndTheButtonFollowsTheFetch) {
    // A first run fetches two easy daily levels: they count, and the daily button shows.
    server_.SetIndex(200, DailyIndex(2, 1));
    StartProfile(6);
    Profile::levelsList()->GetLevel(Info::episodes[1].levels[0].id)->SetState(LevelState::Completed);
    WaitForIndex();
    Open("Lobby");
    const int easy = Info::presetEasyLevelsCount() + 2;
    EXPECT_EQ(TextAt(std::string(kModes) + "EasyButton/EasyCount"), "6/" + std::to_string(easy));
    EXPECT_EQ(TextAt(std::string(kModes) + "HardCount"), "1/" + std::to_string(Info::presetHardLevelsCount() + 1));
    EXPECT_TRUE(Active(std::string(kModes) + "DailyButtonContainer"));
    EXPECT_TRUE(DailyWindowOpened()) << "new daily levels and the hard list unlocked";
    EXPECT_FALSE(Profile::levelsList()->hasNewDailyLevels) << "consumed when the window opened";
}

TEST_F(LobbyTest, AFetchThatAddsNothingOrNoNetworkKeepsTheDailyButtonHidden) {
    // The stored index already holds every level the server lists (a second start on one day).
    Preferences::Instance().SetString(LevelsListProfile::DailyKey(), DailyIndex(1, 1));
    server_.SetIndex(200, DailyIndex(1, 1));
    StartProfile(6);
    Open("Lobby");  // opened while the download runs: the lobby waits for it
    WaitForIndex();
    Frame();
    EXPECT_EQ(Profile::levelsList()->dailyLevelsCount, 0);
    EXPECT_FALSE(Active(std::string(kModes) + "DailyButtonContainer"));
    EXPECT_EQ(TextAt(std::string(kModes) + "EasyButton/EasyCount"),
              "6/" + std::to_string(Info::presetEasyLevelsCount() + 1))
        << "the stored daily levels still count";
    EXPECT_FALSE(DailyWindowOpened());

    // No network at all: the index never arrives and the button stays hidden.
    server_.Stop();
    Open("Lobby");
    Profile::levelsList()->isDailyLevelsLoaded = false;
    Profile::levelsList()->LoadDailyLevels();
    Open("Lobby");
    WaitForIndex();
    Frame();
    EXPECT_FALSE(Active(std::string(kModes) + "DailyButtonContainer"));
}

TEST_F(LobbyTest, NewDailyLevelsWhileLockedOpenTheWindowOnceUnlocked) {
    server_.SetIndex(200, DailyIndex(1, 1));
    StartProfile(2);
    Open("Lobby");
    WaitForIndex();
    Frame();
    EXPECT_TRUE(Profile::levelsList()->hasNewDailyLevels);
    EXPECT_FALSE(DailyWindowOpened()) << "locked: no daily window";
    EXPECT_TRUE(Active(std::string(kModes) + "DailyButtonContainer/LockedDailyButton"));

    SetEasyProgress(5);
    Open("Lobby");
    EXPECT_TRUE(DailyWindowOpened());
    EXPECT_FALSE(Profile::levelsList()->hasNewDailyLevels);
    Settle();
    WindowsManager::HideAllWindows(true);
    Settle();
    Open("Lobby");
    EXPECT_FALSE(DailyWindowOpened()) << "the flag was consumed";

    // Coming back from a daily level opens the window whatever the flags say.
    Profile::gameMode() = GameMode::Daily;
    Open("Lobby");
    EXPECT_TRUE(DailyWindowOpened());
}

TEST_F(LobbyTest, DailyButtonFetchesAgainAndReportsWhatItFound) {
    StartProfile(5);
    WaitForIndex();  // 404: nothing in this run yet
    Open("Lobby");
    auto* lobbyComponent = lobby();
    ASSERT_NE(lobbyComponent, nullptr);

    // The server is unreachable: waiting window, then the loading error.
    server_.Stop();
    lobbyComponent->OnDailyButtonClick();
    EXPECT_TRUE(WindowsManager::IsWindowOpened("WaitingWindow"));
    RunUntil([&] { return TopMessage() != nullptr; });
    EXPECT_FALSE(WindowsManager::IsWindowOpened("WaitingWindow"));
    EXPECT_EQ(TopMessage()->kind, MessageDialog::Kind::NoInternet);
    EXPECT_EQ(TopMessage()->message->text(), Localized("DailyLevels_LoadingError"));
}

TEST_F(LobbyTest, DailyButtonWithDailyLevelsInOneEpisodeOnly) {
    server_.SetIndex(200, DailyIndex(2, 0));
    StartProfile(5);
    WaitForIndex();
    Profile::levelsList()->hasNewDailyLevels = false;  // the window for them was seen already
    Open("Lobby");
    ASSERT_FALSE(DailyWindowOpened());
    lobby()->OnDailyButtonClick();  // easy only: fetches again instead of opening the window
    EXPECT_TRUE(WindowsManager::IsWindowOpened("WaitingWindow"));
    RunUntil([&] { return TopMessage() != nullptr; });
    EXPECT_EQ(TopMessage()->kind, MessageDialog::Kind::Daily);
    EXPECT_EQ(TopMessage()->message->text(), Localized("DailyLevels_Error"));
    EXPECT_FALSE(DailyWindowOpened());
    TopMessage()->Close();
    Settle();

    // Both episodes have daily levels now: the window opens at once.
    server_.SetIndex(200, DailyIndex(2, 1));
    lobby()->OnDailyButtonClick();
    RunUntil([&] { return DailyWindowOpened(); });
    lobby()->OnDailyButtonClick();
    Frame();
    EXPECT_FALSE(WindowsManager::IsWindowOpened("WaitingWindow"));
}

TEST_F(LobbyTest, BackKeyAsksToQuitOnlyWithoutWindows) {
    OsServices::ClearQuitRequest();
    StartProfile(1);
    Open("Lobby");
    PressBack();
    auto* confirm = dynamic_cast<ConfirmDialog*>(WindowsManager::GetOpenedWindow("ConfirmDialog"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->kind, MessageDialog::Kind::Question);
    EXPECT_EQ(confirm->message->text(), Localized("QuitGame_Message"));
    Settle();
    PressBack();  // goes to the dialog, which closes; no second dialog
    Frame();
    EXPECT_EQ(WindowsManager::openedWindowsCount(), 0);
    Settle();

    PressBack();
    confirm = dynamic_cast<ConfirmDialog*>(WindowsManager::GetOpenedWindow("ConfirmDialog"));
    ASSERT_NE(confirm, nullptr);
    Settle();
    confirm->OnYesButtonClick();
    EXPECT_TRUE(OsServices::QuitRequested());
    EXPECT_TRUE(confirm->shown()) << "Yes quits without closing the dialog";
    OsServices::ClearQuitRequest();
}

TEST_F(LobbyTest, ButtonsSetTheModeAndPageBeforeLoading) {
    StartProfile(5);
    Open("Lobby");
    struct Case {
        const char* button;
        const char* scene;
        GameMode mode;
        int page;
    };
    for (const Case& c : {Case{"EasyButton", "LevelsList", GameMode::Normal, 0},
                          Case{"HardButton", "LevelsList", GameMode::Normal, 1},
                          Case{"ThemesButton", "ThemesList", GameMode::Theme, 1}}) {
        scenes_.clear();
        Click(std::string(kModes) + c.button);
        ASSERT_EQ(scenes_.size(), 1u) << c.button;
        EXPECT_EQ(scenes_[0], c.scene);
        EXPECT_EQ(Profile::gameMode(), c.mode);
        EXPECT_EQ(Profile::levelsList()->pageIndex, c.page);
    }
    // Our games opens the games screen in the normal mode.
    Profile::gameMode() = GameMode::Theme;
    scenes_.clear();
    Click("Lobby/SafeArea/Content/Bar/OurGamesButton");
    EXPECT_EQ(scenes_, (std::vector<std::string>{"OrbelGames"}));
    EXPECT_EQ(Profile::gameMode(), GameMode::Normal);
    // Leaderboards while signed out: the message.
    Click("Lobby/SafeArea/Content/Bar/LeaderboardsButton");
    ASSERT_NE(TopMessage(), nullptr);
    EXPECT_EQ(TopMessage()->kind, MessageDialog::Kind::NoInternet);
    EXPECT_EQ(TopMessage()->message->text(), Localized("Leaderboards_ErrorMessage"));
}

TEST_F(LobbyTest, FromAFreshProfileFiveLevelsOpenTheHardList) {
    StartProfile();
    std::vector<std::string> opened;
    App::loadScene() = [&](const std::string& scene, bool first) {
        opened.push_back(scene + (first ? " first" : ""));
    };
    App::OpenFirstScene();
    EXPECT_EQ(opened, (std::vector<std::string>{"Level first"}));
    EXPECT_EQ(Profile::currentLevel()->id(), Info::episodes[0].levels[0].id);
    // The level scene completes the current level; the player comes back through the list.
    for (int i = 0; i < Settings::levelsCountToOpenHard; ++i) {
        Profile::currentLevel()->SetState(LevelState::Completed);
        Profile::currentLevel() = Profile::nextLevel();
    }
    opened.clear();
    App::OpenFirstScene();  // the next start: a returning player
    EXPECT_EQ(opened, (std::vector<std::string>{"Lobby first"}));
    App::loadScene() = nullptr;

    Open("Lobby");
    EXPECT_EQ(TextAt(std::string(kModes) + "EasyButton/EasyCount"), "5/" + std::to_string(Info::presetEasyLevelsCount()));
    ASSERT_TRUE(Active(std::string(kModes) + "HardButton"));
    Click(std::string(kModes) + "HardButton");
    EXPECT_EQ(scenes_, (std::vector<std::string>{"LevelsList"}));
    Open("LevelsList");
    const std::string items = "LevelsList/SafeArea/Content/ScrollRect/ScrollContent/PresetLevelsGroup/";
    EXPECT_NE(Find(items + "LevelItem0")->GetComponent<UncompletedLevelItem>(), nullptr);
    EXPECT_NE(Find(items + "LevelItem1")->GetComponent<LockedLevelItem>(), nullptr);
    EXPECT_EQ(TextAt("LevelsList/SafeArea/Content/Header/Title"), LobbyTexts::ToUpper(Info::episodes[1].title.ToString()));
}

}  // namespace
}  // namespace qv::test
