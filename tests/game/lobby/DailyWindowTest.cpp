// The daily window: the newest level of each episode in the right look, the description on the
// first opening only (and through help), and playing a level whose bundle fails, then loads.
#include <gtest/gtest.h>

#include "tests/support/TestZip.h"
#include "game/lobby/CompletedLevelItem.h"
#include "game/lobby/DailyWindow.h"
#include "tests/support/LobbyTestSupport.h"
#include "game/lobby/UncompletedLevelItem.h"
#include "game/windows/WaitingWindow.h"

namespace qv::test {
namespace {

// Level records "de0", "de1", … and "dh0", …, each in bundle "b" + its id.
std::string Index(int easy, int hard) {
    auto levels = [](const char* prefix, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            // With prefix "de" and i = 1 the id is "de1" and its bundle "bde1". The comma goes
            // before each record but the first, and n = 0 gives an empty list.
            const std::string id = prefix + std::to_string(i);
            out += std::string(i ? "," : "") + R"({"id":")" + id + R"(","p":"b)" + id + R"("})";
        }
        return out;
    };
    // The easy levels fill the first episode and the hard ones the second, which is the order of
    // the window's items 0 and 1.
    return R"({"ths":[],"eps":[{"lvs":[)" + levels("de", easy) + R"(]},{"lvs":[)" + levels("dh", hard) + "]}]}";
}

// Zips a level description of five plain colours in memory, under the entry name "level", so the
// test needs no picture files. The bytes are copied into a string, the form in which the test
// hands bundles to the server.
std::string ColourBundle() {
    const std::string level =
        R"({"ims":[{"k":"c","c":"FF0000"},{"k":"c","c":"00FF00"},{"k":"c","c":"0000FF"},{"k":"c","c":"FFFF00"},{"k":"c","c":"00FFFF"}]})";
    auto bytes = MakeZip({{"level", level}});
    return std::string(bytes.begin(), bytes.end());
}

// Opens the daily window over a profile whose daily levels come from a served index. Window() and
// Item() search again on each call, so they also show whether the window is still open.
class DailyWindowTest : public LobbyFixture {
protected:
    void StartWithIndex(const std::string& index) {
        // The index must be on the server before the profile starts, and the wait lets pending
        // requests finish, so the window opens with the daily levels known.
        server_.SetIndex(200, index);
        StartProfile(5);
        RunUntil([&] { return http_.PendingCount() == 0; });
        Frames(3);
    }
    DailyWindow* Window() const {
        // The type is written qv::Window because the method's own name hides it inside this class.
        for (qv::Window* w : WindowsManager::GetOpenedWindows())
            if (auto* daily = dynamic_cast<DailyWindow*>(w)) return daily;
        return nullptr;
    }
    LevelItem* Item(int i) const {
        DailyWindow* w = Window();
        // Gives null for a closed window or an index past the end, so tests can assert on it
        // before they look inside.
        return w && i < static_cast<int>(w->levelItems.size()) ? w->levelItems[static_cast<size_t>(i)].Get() : nullptr;
    }
    DailyWindow* OpenWindow() {
        WindowsManager::ShowWindow("DailyWindow", false);
        Settle();
        return Window();
    }
};

TEST_F(DailyWindowTest, ShowsTheNewestLevelOfEachEpisodeInItsLook) {
    StartWithIndex(Index(2, 1));
    // Set before the window opens, so the item gets its look from this state. Of "de0" and "de1"
    // the last in the index counts as the newest.
    Profile::levelsList()->GetLevel("de1")->SetState(LevelState::Completed);
    ASSERT_NE(OpenWindow(), nullptr);
    ASSERT_NE(Item(0), nullptr);
    ASSERT_NE(Item(1), nullptr);
    EXPECT_EQ(Item(0)->level->id(), "de1");
    EXPECT_NE(dynamic_cast<CompletedLevelItem*>(Item(0)), nullptr) << "completed look";
    EXPECT_EQ(Item(1)->level->id(), "dh0");
    EXPECT_NE(dynamic_cast<UncompletedLevelItem*>(Item(1)), nullptr) << "a skipped daily level looks uncompleted";
    EXPECT_EQ(Item(0)->node()->name(), "LevelItem0");
    EXPECT_EQ(Item(1)->node()->name(), "LevelItem1");
    // The sources of the two looks in use must not show beside the items themselves.
    EXPECT_FALSE(Window()->sourceCompletedEasyLevelItem->activeSelf());
    EXPECT_FALSE(Window()->sourceUncompletedHardLevelItem->activeSelf());
}

TEST_F(DailyWindowTest, WithDailyLevelsInOneEpisodeTheOtherShowsItsLastPresetLevel) {
    // The hard list is empty, so item 1 has to fall back to the last level in Info's second
    // episode.
    StartWithIndex(Index(1, 0));
    ASSERT_NE(OpenWindow(), nullptr);
    ASSERT_NE(Item(1), nullptr);
    EXPECT_EQ(Item(0)->level->id(), "de0");
    EXPECT_EQ(Item(1)->level->id(), Info::episodes[1].levels.back().id);
}

TEST_F(DailyWindowTest, DescriptionOnTheFirstOpeningOnlyAndThroughHelp) {
    StartWithIndex(Index(1, 1));
    // The opening itself must set this flag, so it has to be clear beforehand.
    ASSERT_FALSE(Profile::dailyDescriptionShown());
    ASSERT_NE(OpenWindow(), nullptr);
    ASSERT_NE(TopMessage(), nullptr);
    EXPECT_EQ(TopMessage()->kind, MessageDialog::Kind::Daily);
    EXPECT_EQ(TopMessage()->message->text(), Localized("DailyDescription_Message"));
    EXPECT_EQ(TopMessage()->message->fontSize, DailyWindow::kDescriptionFontSize);
    EXPECT_TRUE(Profile::dailyDescriptionShown());
    WindowsManager::HideAllWindows(true);
    Settle();

    ASSERT_NE(OpenWindow(), nullptr);
    EXPECT_EQ(TopMessage(), nullptr) << "only the first opening shows it";
    // Help shows the description although the flag is already set.
    Window()->OnHelpButtonClick();
    Settle();
    ASSERT_NE(TopMessage(), nullptr);
    EXPECT_EQ(TopMessage()->kind, MessageDialog::Kind::Daily);
}

TEST_F(DailyWindowTest, AFailedDownloadLeavesTheWindowOpenAndATapRetries) {
    // Keeps the description away, so the first message to appear can only be the download's error.
    Profile::SetDailyDescriptionShown(true);
    StartWithIndex(Index(1, 1));  // no bundle on the server yet: it answers 500
    ASSERT_NE(OpenWindow(), nullptr);
    Window()->OnEasyButtonClick();
    EXPECT_TRUE(WindowsManager::IsWindowOpened("WaitingWindow"));
    RunUntil([&] { return TopMessage() != nullptr; });
    EXPECT_EQ(TopMessage()->kind, MessageDialog::Kind::NoInternet);
    EXPECT_EQ(TopMessage()->message->text(), Localized("LoadingLevel_Error"));
    EXPECT_NE(Window(), nullptr) << "the daily window stays open under the error";
    // No scene was asked for, so the failed level was not opened.
    EXPECT_TRUE(scenes_.empty());
    // Closing the error must leave no waiting window behind, or it would still cover the daily
    // window for the second tap.
    TopMessage()->Close();
    Settle();
    EXPECT_FALSE(WindowsManager::IsWindowOpened("WaitingWindow"));

    // The key is the "p" value that Index() wrote for "de0".
    server_.bundles["bde0"] = ColourBundle();
    Window()->OnEasyButtonClick();
    // The download takes some frames, so the test runs until a scene is asked for.
    RunUntil([&] { return !scenes_.empty(); });
    EXPECT_EQ(scenes_.back(), "Level");
    EXPECT_EQ(Profile::gameMode(), GameMode::Daily);
    ASSERT_NE(Profile::currentLevel(), nullptr);
    EXPECT_EQ(Profile::currentLevel()->id(), "de0");
    ASSERT_EQ(Profile::dailyLevels().size(), 1u);
    // The same object, not merely an equal id: the daily list and the current level share one
    // profile entry.
    EXPECT_EQ(Profile::dailyLevels()[0], Profile::currentLevel());
    EXPECT_NE(Profile::currentLevel()->assetBundle, nullptr);

    // Loaded now: the level plays at once, without a waiting window.
    scenes_.clear();
    Window()->OnEasyButtonClick();
    // No frame runs between the tap and this check, so the scene must be asked for within the
    // click itself. The list was cleared first, so it holds this request alone.
    EXPECT_EQ(scenes_, std::vector<std::string>{"Level"});
}

}  // namespace
}  // namespace qv::test
