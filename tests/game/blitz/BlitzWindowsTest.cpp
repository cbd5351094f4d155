// The Blitz windows: the description on the first opening only, the run set up by a start button
// (its pool with daily levels appended), and the finish window's record, messages and single exit.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/blitz/BlitzFinishWindow.h"
#include "game/blitz/BlitzWindow.h"
#include "game/blitz/BlitzWindows.h"
#include "tests/support/LevelTestSupport.h"
#include "game/localization/Strings.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv::test {
namespace {

// Opens the Blitz windows over a level fixture, presses their buttons through the handlers and
// checks their texts, the Profile values and the scenes asked for. The start window writes a run
// into Profile, and the finish window reads mode, score and previous record back from there, so a
// test can set those values itself and skip the playing. The scene hook only collects names, which
// lets a test check where a button leads without leaving the fixture.
class BlitzWindowsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        WindowsManager::CreatePersistent();
        RegisterBlitzWindows();
        WindowsHooks::loadScene() = [this](const std::string& name) { scenes_.push_back(name); };
        // Besides the window texts the table holds the forms of the word for points: a score of 1
        // takes "point", while 0, 3, 25 and 40 take "points".
        sandbox_.Write("strings", R"({"languages": ["en"], "strings": [
            {"key": "BlitzDescription_Message", "en": "Race the clock"},
            {"key": "BlitzWindow_EasyRecord", "en": "Record: {0}"},
            {"key": "BlitzWindow_HardRecord", "en": "Best: {0}"},
            {"key": "BlitzWindow_EasyDescription", "en": "{0} s, {1} min"},
            {"key": "BlitzWindow_HardDescription", "en": "{0} s, {1} min"},
            {"key": "BlitzFinishWindow_RecordMessage", "en": "New record: {0} {1}!"},
            {"key": "BlitzFinishWindow_Message", "en": "You scored {0} {1}. Your record is {2} {3}."},
            {"key": "Point_One", "en": "point"},
            {"key": "Point_Two", "en": "points"},
            {"key": "Point_Five", "en": "points"}]})");
        Strings::Reset();
        Strings::Init();
    }
    // The second of frames after the window is shown gives a description that opens by itself the
    // time to appear before the caller looks for it.
    BlitzWindow* OpenBlitzWindow() {
        auto* w = dynamic_cast<BlitzWindow*>(WindowsManager::ShowWindow("BlitzWindow", false));
        Seconds(1);
        return w;
    }
    MessageDialog* Description() {
        return dynamic_cast<MessageDialog*>(WindowsManager::GetOpenedWindow("MessageDialog"));
    }
    // The four values are written before the window is shown, because it builds its message from
    // them. The mode also decides whether the easy or the hard record is compared and kept.
    BlitzFinishWindow* Finish(BlitzMode mode, int prev, int score) {
        Profile::gameMode() = GameMode::Blitz;
        Profile::blitzMode() = mode;
        Profile::blitzPrevRecord() = prev;
        Profile::blitzScore() = score;
        auto* w = dynamic_cast<BlitzFinishWindow*>(WindowsManager::ShowWindow("BlitzFinishWindow", false));
        Seconds(1);
        return w;
    }
    std::vector<std::string> scenes_;
};

TEST_F(BlitzWindowsTest, TheDescriptionOpensByItselfOnlyTheFirstTimeAndThenThroughHelp) {
    Profile::SetBlitzEasyRecord(42);
    BlitzWindow* w = OpenBlitzWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->easyRecord->text(), "Record: 42");
    EXPECT_EQ(w->hardRecord->text(), "Best: 0");
    // The first number is the level's countdown in seconds and the second the reserve in minutes:
    // 180 s make 3 for easy, 120 s make 2 for hard.
    EXPECT_EQ(w->easyDescription->text(), "30 s, 3 min");
    EXPECT_EQ(w->hardDescription->text(), "20 s, 2 min");
    MessageDialog* description = Description();
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->kind, MessageDialog::Kind::BlitzEasy);
    EXPECT_EQ(description->message->text(), "Race the clock");
    EXPECT_FLOAT_EQ(description->message->fontSize, 44);
    EXPECT_TRUE(Profile::blitzDescriptionShown());
    EXPECT_NE(Preferences::Instance().GetString(Profile::InfoKey()).find("\"bs\":1"), std::string::npos)
        << "the flag is saved at once";

    // The description lies over the Blitz window, so it is closed first; both must be gone before
    // the second opening can show whether the flag holds.
    description->OnOkButtonClick();
    w->OnCloseButtonClick();
    Seconds(1);
    ASSERT_TRUE(WindowsManager::isAllWindowsClosed());
    w = OpenBlitzWindow();
    EXPECT_EQ(Description(), nullptr) << "later openings show no description";
    w->OnHelpButtonClick();
    Seconds(1);
    EXPECT_NE(Description(), nullptr);
}

TEST_F(BlitzWindowsTest, AStartButtonSetsTheRunUpWithItsPoolAndOpensTheLevel) {
    // With the flag set, the description does not open by itself over the window whose button is
    // pressed.
    Profile::SetBlitzDescriptionShown(true);
    Profile::SetBlitzHardRecord(17);
    // The first group of the added levels joins the easy levels and the second the hard ones, so
    // d1 follows 3 and d2 follows h1 in the pool.
    ASSERT_TRUE(Profile::levelsList()->AddNewLevels(
        R"({"ths":[],"eps":[{"lvs":[{"id":"d1","p":"d1b"}]},{"lvs":[{"id":"d2","p":"d2b"}]}]})"));
    // These stand for what an earlier run left behind; starting a new run must set the score to 0
    // and clear the flag.
    Profile::blitzScore() = 99;
    Profile::blitzRecordMessageShown() = true;
    BlitzWindow* w = OpenBlitzWindow();
    ASSERT_NE(w, nullptr);
    w->OnHardButtonClick();
    EXPECT_EQ(scenes_, (std::vector<std::string>{"Level"}));
    EXPECT_EQ(Profile::gameMode(), GameMode::Blitz);
    EXPECT_EQ(Profile::blitzMode(), BlitzMode::Hard);
    EXPECT_EQ(Profile::blitzLevelsCount(), 0);
    EXPECT_EQ(Profile::blitzScore(), 0);
    EXPECT_EQ(Profile::blitzTimeReserve(), 120);
    // The hard record of 17 is copied when the run starts, so the finish window can still compare
    // with it after the score has raised the stored one.
    EXPECT_EQ(Profile::blitzPrevRecord(), 17);
    EXPECT_FALSE(Profile::blitzRecordMessageShown());
    EXPECT_EQ(Profile::unsolvedBlitzLevelIds(), (std::vector<std::string>{"1", "2", "3", "d1", "h1", "d2"}))
        << "easy, easy daily, hard, hard daily";

    // Preparing a run replaces the pool and does not add to it: the six hard-mode levels give way
    // to the four easy ones, and the reserve goes from 120 to 180.
    BlitzWindow::PrepareRun(BlitzMode::Easy);
    EXPECT_EQ(Profile::unsolvedBlitzLevelIds(), (std::vector<std::string>{"1", "2", "3", "d1"}));
    EXPECT_EQ(Profile::blitzTimeReserve(), 180);
}

TEST_F(BlitzWindowsTest, TheFinishWindowKeepsTheBestRecordAndTellsTheScore) {
    struct Case {
        const char* name;
        BlitzMode mode;
        int storedRecord, prev, score;
        const char* message;
        int recordAfter;
    };
    // A record needs a score strictly above the previous one: 25 against 10 and 3 against 0 are
    // records, 25 against 25 and 0 against 0 are not.
    const std::vector<Case> cases = {
        {"a new record", BlitzMode::Easy, 10, 10, 25, "New record: 25 points!", 25},
        {"a tie is no record", BlitzMode::Easy, 25, 25, 25, "You scored 25 points. Your record is 25 points.",
         25},
        {"below the record", BlitzMode::Hard, 40, 40, 1, "You scored 1 point. Your record is 40 points.", 40},
        {"the first run, no points", BlitzMode::Hard, 0, 0, 0,
         "You scored 0 points. Your record is 0 points.", 0},
        {"the first run with points", BlitzMode::Hard, 0, 0, 3, "New record: 3 points!", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Preferences are emptied before the Profile state is built anew, so that no record of the
        // previous row remains, either saved or in memory.
        FreshPreferences();
        game_.Restart<Profile::State>();
        if (c.mode == BlitzMode::Hard)
            Profile::SetBlitzHardRecord(c.storedRecord);
        else
            Profile::SetBlitzEasyRecord(c.storedRecord);
        BlitzFinishWindow* w = Finish(c.mode, c.prev, c.score);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->message->text(), c.message);
        EXPECT_EQ(c.mode == BlitzMode::Hard ? Profile::blitzHardRecord() : Profile::blitzEasyRecord(),
                  c.recordAfter);
        // The window is closed and two frames run before the next row opens a window of the same
        // name with other values.
        WindowsManager::HideAllWindows(true);
        Frame(2);
    }
}

TEST_F(BlitzWindowsTest, OnlyTheOkButtonLeavesTheFinishWindowToTheLobby) {
    BlitzFinishWindow* w = Finish(BlitzMode::Easy, 0, 5);
    ASSERT_NE(w, nullptr);
    // A tap outside and the back key are tried one after the other; the window must outlast both,
    // and no scene may have been asked for.
    w->OnOutsideClick();
    Input::BeginFrame();
    Input::PressKey(Key::Escape);
    world_.Frame(1.0f / 60);
    Seconds(1);
    EXPECT_TRUE(WindowsManager::IsWindowOpened("BlitzFinishWindow"));
    EXPECT_TRUE(scenes_.empty());
    w->OnOkButtonClick();
    // The list holds exactly one name, so the button asks for the lobby once and nothing before it
    // asked for a scene.
    EXPECT_EQ(scenes_, (std::vector<std::string>{"Lobby"}));
    EXPECT_EQ(sounds_.back(), "tap");
}

}  // namespace
}  // namespace qv::test
