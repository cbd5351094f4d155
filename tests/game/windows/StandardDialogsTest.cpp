// The message and confirmation dialogs (icons, answers, close before callback), the waiting
// window's backdrop and the pause window's texts, exit and skip rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Sprites.h"
#include "engine/ui/Text.h"
#include "tests/support/GameTestSupport.h"
#include "game/catalogue/Info.h"
#include "game/daily/DailyLevels.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/profile/Profile.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/PauseWindow.h"
#include "game/windows/SaveTroubleNotice.h"
#include "game/windows/StandardWindows.h"
#include "game/windows/WaitingWindow.h"
#include "tests/support/WindowsTestSupport.h"
#include "tests/support/FreshLanguage.h"

namespace qv::test {
namespace {

using Events = std::vector<std::string>;

// Walks the standard dialogs through opening, answering and closing, and notes in what order the
// sound, the callback and the close take place. Tests ask WindowsManager for a window by name, set
// it up, let it settle and then tap, press back or call a handler. The pause tests first choose a
// mode and level in the profile, which the window's texts and buttons go by. Cases that share a
// test clear their windows at the end, because a second request for an open window gives back the
// same one.
class StandardDialogsTest : public WindowsFixture {
protected:
    // Preferences and profile start anew, so a level state set by one test does not reach the
    // next. The catalogue is loaded before the level list is built.
    void SetUp() override {
        WindowsFixture::SetUp();
        FreshPreferences();
        game_.Restart<Profile::State>();
        Info::Init();
        Profile::levelsList() = std::make_unique<LevelsListProfile>();
    }
    void TearDown() override {
        WindowsFixture::TearDown();
        Info::Reset();
        Strings::Reset();
        test::FreshLanguage();
    }
    // Writes a small valid SVG under the asset root, where IconPath names are looked up. The
    // folder is made first because ofstream does not create one, and the temporary stream closes
    // at the end of its statement, so the file is complete on return.
    void AddIcon(const std::string& name) {
        const auto file = std::filesystem::path(AssetFiles::Root()) / "Windows/Icons" / (name + ".svg");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"><rect width="8" height="8"/></svg>)";
    }
    // Call it before OpenPause: the mode, level and page it sets decide the window's texts and
    // what its buttons do. `page` picks the episode, 0 for the easy one and 1 for the hard one in
    // these tests.
    void PlayLevel(const char* id, GameMode mode, int page = 0) {
        Profile::gameMode() = mode;
        Profile::currentLevel() = Profile::levelsList()->GetLevel(id);
        Profile::levelsList()->pageIndex = page;
    }
    PauseWindow* OpenPause() {
        auto* w = dynamic_cast<PauseWindow*>(WindowsManager::ShowWindow("PauseWindow", false));
        Settle();
        return w;
    }

    AssetSandbox sandbox_;
};

TEST_F(StandardDialogsTest, AnswersCloseBeforeTheirCallbackUnlessToldNotTo) {
    struct Case {
        const char* name;
        const char* button;
        bool close;
    };
    for (const Case& c : {Case{"MessageDialog", "OkButton", true}, Case{"MessageDialog", "OkButton", false},
                          Case{"ConfirmDialog", "YesButton", true}, Case{"ConfirmDialog", "NoButton", true},
                          Case{"ConfirmDialog", "YesButton", false}}) {
        SCOPED_TRACE(std::string(c.name) + " " + c.button + (c.close ? "" : " kept open"));
        events_.clear();
        Window* w = WindowsManager::ShowWindow(c.name, false);
        ASSERT_NE(w, nullptr);
        // Records the state at the moment of the callback. After a close, the dialog is off the
        // opened list but still exists while it animates out, which gives "no" and "yes"; kept
        // open, it gives "yes" twice. The case is captured by value, as the dialog keeps the
        // callback.
        auto answer = [this, w, c] {
            events_.push_back(std::string("answer, listed: ") +
                              (WindowsManager::IsWindowOpened(c.name) ? "yes" : "no") +
                              ", exists: " + (WindowsManager::isAllWindowsClosed() ? "no" : "yes"));
        };
        auto* message = dynamic_cast<MessageDialog*>(w);
        auto* confirm = dynamic_cast<ConfirmDialog*>(w);
        if (message) {
            message->closeOnOk = c.close;
            message->OnOk.Add(answer);
        } else {
            confirm->closeOnYes = confirm->closeOnNo = c.close;
            confirm->OnYes.Add(answer);
            confirm->OnNo.Add([this] { events_.push_back("no"); });
        }
        Settle();
        Node* button = w->node()->Find(std::string("Container/Content/") + c.button);
        ASSERT_NE(button, nullptr);
        // A tap 20 units inside the button's corner goes through the real input path, hence the
        // tap sound before the answer.
        Tap({RectTransform::Of(button)->ScreenRect().x + 20, RectTransform::Of(button)->ScreenRect().y + 20});
        const std::string expected = c.close ? "answer, listed: no, exists: yes" : "answer, listed: yes, exists: yes";
        if (std::string(c.button) == "NoButton")
            EXPECT_EQ(events_, (Events{"sound tap", "no"}));
        else
            EXPECT_EQ(events_, (Events{"sound tap", expected}));
        EXPECT_EQ(w->shown(), !c.close);
        // Needed for the cases kept open: the next request would otherwise return this dialog with
        // its old callbacks still attached.
        WindowsManager::HideAllWindows(true);
        Settle();
    }
}

TEST_F(StandardDialogsTest, OutsideClickCancelsWithoutAnswering) {
    auto* dialog = dynamic_cast<ConfirmDialog*>(WindowsManager::ShowWindow("ConfirmDialog", false));
    dialog->OnYes.Add([this] { events_.push_back("yes"); });
    dialog->OnNo.Add([this] { events_.push_back("no"); });
    dialog->OnCancel.Add([this](Window*) { events_.push_back("cancel"); });
    Settle();
    // Near the screen's corner, outside the dialog's box. The lone "cancel" also shows that no tap
    // sound is played.
    Tap({20, 20});
    EXPECT_EQ(events_, (Events{"cancel"}));
    EXPECT_FALSE(dialog->shown());
}

TEST_F(StandardDialogsTest, SaveTroubleIsToldOnceWhenADialogCanBeSeen) {
    auto* notice = world_.CreateRoot("Notice")->AddComponent<SaveTroubleNotice>();
    bool visible = false;
    notice->canShow = [&visible] { return visible; };
    visible = true;
    Settle();
    EXPECT_FALSE(WindowsManager::IsWindowOpened("MessageDialog")) << "saving works: nothing to tell";

    // A folder where the database's write-ahead log belongs: the file cannot be used this run.
    TempDir data;
    // The temporary object creates the database and closes it at the end of the statement, before
    // the folder takes the log's name.
    Preferences(data.path()).SetInt("stars", 1);
    std::filesystem::create_directory(data / "prefs.sqlite-wal");
    Preferences::Open(data.path());
    // The trouble arises while nothing may be shown; the notice has to hold it until canShow
    // allows it, not drop it.
    visible = false;
    Settle();
    EXPECT_FALSE(WindowsManager::IsWindowOpened("MessageDialog")) << "not while a scene change covers the screen";
    visible = true;
    Frame();
    auto* dialog = dynamic_cast<MessageDialog*>(WindowsManager::GetOpenedWindow("MessageDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message->text(), Strings::Get(SaveTroubleNotice::kMessageKey).ToString());
    Settle();
    dialog->OnOkButtonClick();
    Settle();
    EXPECT_FALSE(WindowsManager::IsWindowOpened("MessageDialog"));
    // More frames with the trouble still there and canShow still true, to give a second notice its
    // chance.
    Settle();
    EXPECT_FALSE(WindowsManager::IsWindowOpened("MessageDialog")) << "once per run";
    EXPECT_TRUE(notice->told());
    Preferences::Close();
}

TEST_F(StandardDialogsTest, IconFollowsTheKindSetRightAfterTheRequest) {
    AddIcon("nointernet_icon");
    EXPECT_EQ(MessageDialog::IconPath(MessageDialog::Kind::NoInternet), "Windows/Icons/nointernet_icon");
    EXPECT_EQ(MessageDialog::IconPath(MessageDialog::Kind::BlitzEasy), "Windows/Icons/blitzeasy_icon");

    auto* first = dynamic_cast<MessageDialog*>(WindowsManager::ShowWindow("MessageDialog", false));
    // The kind may be set after ShowWindow because the icon is chosen on the first frame. The
    // message, by contrast, is written straight to the text and can change later.
    first->kind = MessageDialog::Kind::NoInternet;
    first->message->SetText("first");
    Frame();
    ASSERT_NE(first->icon->sprite, nullptr);
    EXPECT_EQ(first->icon->sprite->name, "Windows/Icons/nointernet_icon");

    // A second request while it is open: the same dialog, the new text, the first icon.
    auto* second = dynamic_cast<MessageDialog*>(WindowsManager::ShowWindow("MessageDialog", false));
    EXPECT_EQ(second, first);
    second->kind = MessageDialog::Kind::Rate;
    second->message->SetText("second");
    Settle();
    EXPECT_EQ(first->message->text(), "second");
    EXPECT_EQ(first->icon->sprite->name, "Windows/Icons/nointernet_icon");

    // A kind without a picture keeps the resource's picture.
    auto* confirm = dynamic_cast<ConfirmDialog*>(WindowsManager::ShowWindow("ConfirmDialog", false));
    auto placeholder = Sprites::White();
    confirm->icon->sprite = placeholder;
    confirm->kind = MessageDialog::Kind::Hint;
    Frame();
    EXPECT_EQ(confirm->icon->sprite, placeholder);
}

TEST_F(StandardDialogsTest, WaitingWindowDimsAndClosesByBackOrTapOutsideUnlessTheOpenerKeepsIt) {
    struct Case {
        bool closable;
        bool byBack;  // else a tap outside its box
    };
    // Both ways of cancelling, each with a window that may close and one that must stay.
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "closable " << c.closable << ", back " << c.byBack);
        WaitingWindow* w = WaitingWindow::Show("loading", c.closable);
        ASSERT_NE(w, nullptr);
        int cancels = 0;
        w->OnCancel.Add([&](Window*) { ++cancels; });
        Settle();
        EXPECT_EQ(w->message->text(), "loading");
        EXPECT_EQ(w->background->node()->GetComponent<Image>()->color.a, 0.8f);
        if (c.byBack)
            PressBack();
        else
            Tap({20, 20});
        // The cancel is reported even when the window stays open, so an opener can react to it
        // either way.
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(w->shown(), !c.closable);
        if (!c.closable) w->Close();
        Settle();
        EXPECT_TRUE(WindowsManager::isAllWindowsClosed());
    }
}

TEST_F(StandardDialogsTest, PauseTextsFollowTheLanguage) {
    // The languages and the format are put in by hand, so this text does not depend on packed
    // strings: "{0}" takes the level, and "Level {0}" with level 3 reads "Level 3".
    Localizing::availableLanguages() = {"en", "ru"};
    LocalizedString format;
    format.SetValue("en", "Level {0}");
    format.SetValue("ru", "Уровень {0}");
    Strings::strings()["PauseWindow_Level"] = format;
    PlayLevel("3", GameMode::Normal);

    PauseWindow* w = OpenPause();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->episodeTitle->text(), "EASY");
    EXPECT_EQ(w->levelLabel->text(), "Level 3");
    // No reopening: the open window must fill its texts again when the language changes.
    Localizing::SetCurrentLanguage("ru");
    EXPECT_EQ(w->episodeTitle->text(), "ЛЁГКИЕ");
    EXPECT_EQ(w->levelLabel->text(), "Уровень 3");

    w->Close();
    Settle();
    Localizing::SetCurrentLanguage("en");  // the destroyed window is no longer called
}

TEST_F(StandardDialogsTest, UpperCaseCoversTheGameScripts) {
    EXPECT_EQ(PauseWindow::ToUpper("easy ÉPISODE façile"), "EASY ÉPISODE FAÇILE");
    EXPECT_EQ(PauseWindow::ToUpper("лёгкие ёжики"), "ЛЁГКИЕ ЁЖИКИ");
    // ß stays, since its usual capital form is two letters and the mapping here goes one to one.
    EXPECT_EQ(PauseWindow::ToUpper("straße ğü"), "STRAßE ĞÜ");
    EXPECT_EQ(PauseWindow::ToUpper("आसान"), "आसान");
    // The literal is split because \xffb would be read as one longer hex escape. Byte FF cannot
    // occur in UTF-8, and the letters around it must still be raised.
    EXPECT_EQ(PauseWindow::ToUpper(std::string("a\xff") + "b"), std::string("A\xff") + "B") << "bad bytes are kept";
}

TEST_F(StandardDialogsTest, PauseExitLeavesByMode) {
    struct Case {
        GameMode mode;
        std::vector<std::string> scenes;
        const char* requestedWindow;
    };
    // Normal and theme go back to the levels list, daily to the lobby; blitz loads no scene and
    // asks for its finish window.
    for (const Case& c : {Case{GameMode::Normal, {"LevelsList"}, nullptr}, Case{GameMode::Theme, {"LevelsList"}, nullptr},
                          Case{GameMode::Daily, {"Lobby"}, nullptr}, Case{GameMode::Blitz, {}, "BlitzFinishWindow"}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        scenes_.clear();
        errors_.clear();
        PlayLevel("2", c.mode);
        PauseWindow* w = OpenPause();
        w->OnExitButtonClick();
        EXPECT_EQ(scenes_, c.scenes);
        EXPECT_TRUE(w->shown()) << "the scene change closes it";
        if (c.requestedWindow) {
            ASSERT_FALSE(errors_.empty()) << "no such window yet: a logged failure";
            EXPECT_NE(errors_.back().find(c.requestedWindow), std::string::npos);
        }
        WindowsManager::HideAllWindows(true);
        Settle();
    }
}

TEST_F(StandardDialogsTest, PauseSkipByModeAndState) {
    struct Case {
        const char* what;
        GameMode mode;
        const char* level;
        int page;
        LevelState state;
        std::vector<std::string> scenes;
        std::vector<bool> nextLevels;
        bool skipWindow;
    };
    // In normal mode an unsolved level offers the skip window, a solved or skipped one goes
    // straight on, and the last of an episode returns to the list in either state. Blitz asks for
    // the skip window even for a solved level; theme and daily move on even from an unsolved one.
    const Case cases[] = {
        {"normal, unsolved", GameMode::Normal, "2", 0, LevelState::Uncompleted, {}, {}, true},
        {"normal, solved", GameMode::Normal, "2", 0, LevelState::Completed, {}, {false}, false},
        {"normal, skipped", GameMode::Normal, "1", 0, LevelState::Skipped, {}, {false}, false},
        {"normal, last of the episode, unsolved", GameMode::Normal, "3", 0, LevelState::Uncompleted, {"LevelsList"}, {}, false},
        {"normal, last of the hard episode", GameMode::Normal, "h2", 1, LevelState::Completed, {"LevelsList"}, {}, false},
        {"blitz, solved or not", GameMode::Blitz, "3", 0, LevelState::Completed, {}, {}, true},
        {"theme", GameMode::Theme, "2", 0, LevelState::Uncompleted, {}, {false}, false},
        {"daily", GameMode::Daily, "2", 0, LevelState::Uncompleted, {}, {false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scenes_.clear();
        nextLevels_.clear();
        errors_.clear();
        events_.clear();
        PlayLevel(c.level, c.mode, c.page);
        // Must follow PlayLevel, which chooses the level, and precede the skip click, which goes
        // by its state.
        Profile::currentLevel()->SetState(c.state);
        PauseWindow* w = OpenPause();
        w->OnSkipButtonClick();
        EXPECT_EQ(events_.front(), "sound tap");
        EXPECT_EQ(scenes_, c.scenes);
        EXPECT_EQ(nextLevels_, c.nextLevels);
        // Asked for: open when the consumables windows are registered in this process, else refused by name.
        const bool askedForSkipWindow =
            WindowsManager::GetOpenedWindow("SkipWindow") != nullptr ||
            (!errors_.empty() && errors_.back().find("SkipWindow") != std::string::npos);
        EXPECT_EQ(askedForSkipWindow, c.skipWindow);
        WindowsManager::HideAllWindows(true);
        Settle();
    }
}

TEST_F(StandardDialogsTest, PauseContinueCloses) {
    PlayLevel("1", GameMode::Normal);
    PauseWindow* w = OpenPause();
    // Taps the button's own area rather than calling its handler, so its connection to the click
    // is tested too.
    Tap({RectTransform::Of(w->node()->Find("Container/Content/ContinueButton"))->ScreenRect().x + 30,
         RectTransform::Of(w->node()->Find("Container/Content/ContinueButton"))->ScreenRect().y + 30});
    EXPECT_EQ(events_.back(), "sound tap");
    EXPECT_FALSE(w->shown());
}

}  // namespace
}  // namespace qv::test
