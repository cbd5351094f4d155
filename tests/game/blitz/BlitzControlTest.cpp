// The Blitz display in a real level scene: a solve scores the seconds left and counts them up,
// a solve on the reserve scores nothing, the record message comes once per run, a spent reserve
// leads to the extra-time question and its answers, and a stopped time scale freezes the clocks.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/BlitzLink.h"
#include "game/blitz/BlitzControl.h"
#include "game/blitz/BlitzWindow.h"
#include "game/consumables/ConsumablesWindows.h"
#include "game/consumables/TimeWindow.h"
#include "game/core/Settings.h"
#include "game/level/LevelScene.h"
#include "tests/support/LevelTestSupport.h"
#include "game/localization/Strings.h"
#include "game/windows/ConfirmDialog.h"
#include "game/windows/WindowsHooks.h"
#include "game/windows/WindowsManager.h"

namespace qv::test {
namespace {

// Plays Blitz levels frame by frame in a real level scene and checks the labels, sounds, effects
// and windows that follow. A test starts a run, lets game time pass or solves the level, then
// compares the control with the values in Profile, which outlive a single level. Profile, the time
// scale, the open windows and the control's instance are shared static state, so StartRun clears
// away the previous run before it prepares a new one. The expected times come from the clock: an
// easy level counts down from 30 and passes to the reserve after 29.5 s.
class BlitzControlTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        WindowsManager::CreatePersistent();
        RegisterConsumablesWindows();
        LinkBlitz();
        // The hook records the scene's name and loads nothing, so the level under test stays in
        // place when a window asks for another scene.
        WindowsHooks::loadScene() = [this](const std::string& name) { scenes_.push_back(name); };
        sandbox_.Write("strings", R"({"languages": ["en"], "strings": [
            {"key": "Level_RecordMessage", "en": "New record!"},
            {"key": "BlitzControl_ScoreTitle", "en": "Score"},
            {"key": "BlitzControl_TimeOnLevelTitle", "en": "Level time"},
            {"key": "BlitzControl_TimeReserveTitle", "en": "Reserve"},
            {"key": "BlitzControl_Level", "en": "{0}/{1}"},
            {"key": "TimeConfirm_Message", "en": "Add a minute?"}]})");
        // The strings are read from the sandbox, so this has to follow the write; labels created
        // later then show the short English texts that the tests compare.
        Strings::Reset();
        Strings::Init();
    }
    void TearDown() override {
        // One test installs a hook that holds a reference to its own local variable, so the hook
        // must be gone before another test runs a clock.
        BlitzControl::isLevelCovered() = nullptr;
        SetLevelSceneExtension(nullptr);
        LevelFixture::TearDown();
    }

    // A fresh easy run and its first level, slid in. The level of an earlier run stops first, as
    // the game's scene change through the transit scene stops it.
    BlitzControl* StartRun(float reserve = Settings::blitzEasyTimeReserve) {
        if (BlitzControl* old = BlitzControl::instance()) old->node()->SetActive(false);
        for (int i = 0; i < 2; ++i) {  // a hidden time window opens the finish window: that goes too
            WindowsManager::HideAllWindows(true);
            Frame(2);
        }
        BlitzWindow::PrepareRun(BlitzMode::Easy);
        // PrepareRun fills in the full reserve of the mode, so a shorter one must be written after
        // it, and before the level opens with it.
        Profile::blitzTimeReserve() = reserve;
        OpenLevel("1", GameMode::Blitz);
        // Sounds of closing the old windows and opening the level are dropped, so the counts in a
        // test cover its run alone.
        sounds_.clear();
        return BlitzControl::instance();
    }
    void SolveLevel() {
        for (int k = 0; k < static_cast<int>(Level::instance()->images.size()); ++k) Pick(k);
    }
    // Runs frames until the per-level countdown shows `seconds`.
    void WaitForLevelTime(BlitzControl& c, float seconds) {
        // The limit of 2400 frames ends the wait even if the clock stands still; the checks after
        // it then fail instead of the test hanging.
        for (int i = 0; i < 60 * 40 && c.timeToLevel() > seconds; ++i) Frame();
    }
    std::string Shown(const Handle<Text>& t) { return t ? t->text() : std::string("<none>"); }
    // Active nodes named `name` anywhere in the world, whose text (when `text` is given) reads so.
    int Count(const std::string& name, const char* text = nullptr) {
        int n = 0;
        std::function<void(Node*)> visit = [&](Node* node) {
            if (node->name() == name && node->activeInHierarchy()) {
                Text* t = node->GetComponent<Text>();
                // When a text is asked for, a node without a Text component does not count, even
                // if its name matches.
                if (!text || (t && t->text() == text)) ++n;
            }
            for (size_t i = 0; i < node->childCount(); ++i) visit(node->child(i));
        };
        world_.ForEachRoot(visit);
        return n;
    }
    int CountSounds(const std::string& name) {
        return static_cast<int>(std::count(sounds_.begin(), sounds_.end(), name));
    }
    // Gives null when the opened window is not a ConfirmDialog, which is also how the tests see
    // that the question has gone.
    ConfirmDialog* Question() {
        return dynamic_cast<ConfirmDialog*>(WindowsManager::GetOpenedWindow("ConfirmDialog"));
    }
    // The press has to come after the input frame begins and before the world's frame, which is
    // the one that handles it.
    void PressBack() {
        Input::BeginFrame();
        Input::PressKey(Key::Escape);
        world_.Frame(1.0f / 60);
    }

    std::vector<std::string> scenes_;
};

TEST_F(BlitzControlTest, ASolveScoresTheSecondsLeftAndCountsThemUpWithEffects) {
    BlitzControl* c = StartRun();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Shown(c->timeLabel), "30");
    EXPECT_EQ(Shown(c->levelLabel), "1/3");
    EXPECT_EQ(Shown(c->timeTitle), "Level time");
    // The countdown shows whole seconds with halves rounded to even, so 12 first appears with
    // about 12.5 s left, and the solve scores 12.
    WaitForLevelTime(*c, 12);
    SolveLevel();
    ASSERT_TRUE(c->isStopped());
    EXPECT_EQ(c->timeToLevel(), 12);
    EXPECT_EQ(Profile::blitzScore(), 12);
    EXPECT_EQ(Profile::blitzEasyRecord(), 12);
    EXPECT_EQ(Shown(c->scoreLabel), "0") << "the label counts up later";

    // The checks from here follow one timeline counted from the solve: 0.45, 0.55, 0.8, 1.4, 1.7
    // and 5.2 s. The steps fall at 0.5 s and then every 0.25 s, so the second is at 0.75 s and the
    // twelfth at 3.25 s.
    Seconds(0.45f);
    EXPECT_EQ(Count("TimeEffect"), 0) << "the count-up waits half a second";
    Seconds(0.1f);
    EXPECT_EQ(Count("TimeEffect"), 1);
    EXPECT_EQ(Shown(c->timeLabel), "11");
    Seconds(0.25f);
    EXPECT_EQ(Count("TimeEffect"), 2) << "a quarter of a second apart (3 s over 12 points)";
    EXPECT_EQ(CountSounds("score"), 0);
    Seconds(0.6f);
    EXPECT_EQ(CountSounds("score"), 1) << "the score sound 1.3 s after the solve";
    EXPECT_EQ(Count("ScoreEffect"), 0);
    Seconds(0.3f);
    EXPECT_GE(Count("ScoreEffect"), 1) << "each landed second pops at the score";
    EXPECT_EQ(Shown(c->scoreLabel), "1");
    // At 5.2 s the last step is almost two seconds old, so both labels must have reached their end
    // values and no effect may be left.
    Seconds(3.5f);
    EXPECT_EQ(Shown(c->timeLabel), "0");
    EXPECT_EQ(Shown(c->scoreLabel), "12");
    EXPECT_EQ(Count("TimeEffect"), 0) << "the effects destroy themselves";
    EXPECT_EQ(Count("ScoreEffect"), 0);
    EXPECT_EQ(CountSounds("score"), 1);
}

TEST_F(BlitzControlTest, TheRecordMessageComesOnceARunTwoSecondsAfterTheSolve) {
    // The stored record is set before the run starts, because preparing the run copies it as the
    // previous record that the score has to beat.
    Profile::SetBlitzEasyRecord(5);
    BlitzControl* c = StartRun();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Profile::blitzPrevRecord(), 5);
    WaitForLevelTime(*c, 20);
    SolveLevel();
    auto recordMessages = [&] { return Count("Message", "New record!"); };
    // The two checks at 1.9 s and 2.1 s enclose the moment at which the message is due.
    Seconds(1.9f);
    EXPECT_EQ(recordMessages(), 0);
    Seconds(0.2f);
    EXPECT_EQ(recordMessages(), 1);
    EXPECT_TRUE(Profile::blitzRecordMessageShown());

    // The level is opened directly, since StartRun would prepare a new run and clear both the
    // score and the flag that the message was shown.
    OpenLevel("2", GameMode::Blitz);  // the next level of the same run
    WaitForLevelTime(*BlitzControl::instance(), 25);
    SolveLevel();
    // The wait goes past the two seconds after which the message would come; the score has grown
    // beyond the first level's 20, so only the flag keeps it away.
    Seconds(2.5f);
    EXPECT_EQ(recordMessages(), 0) << "no second record message in the run";
    EXPECT_GT(Profile::blitzScore(), 20);
}

TEST_F(BlitzControlTest, ASolveOnTheReserveScoresNothingButStillFadesTheSkipButton) {
    BlitzControl* c = StartRun();
    ASSERT_NE(c, nullptr);
    // The countdown takes 29.5 s of these 35, which leaves 5.5 s on the reserve: 180 - 5.5 =
    // 174.5. The ten ticks and the finish sound belong to the countdown, as the reserve is still
    // far above ten.
    Seconds(35);
    ASSERT_FALSE(c->isTimeToLevel());
    EXPECT_EQ(Shown(c->timeTitle), "Reserve");
    EXPECT_NEAR(Profile::blitzTimeReserve(), 175, 1);
    EXPECT_EQ(CountSounds("timer"), 10);
    EXPECT_EQ(CountSounds("timer_finish"), 1);
    SolveLevel();
    const float reserve = Profile::blitzTimeReserve();
    EXPECT_TRUE(c->isStopped());
    // Four seconds cover the times at which a scoring solve would start its count-up (0.5 s) and
    // play its sound (1.3 s).
    Seconds(4);
    EXPECT_EQ(Profile::blitzScore(), 0);
    EXPECT_EQ(CountSounds("score"), 0);
    EXPECT_EQ(Count("TimeEffect"), 0);
    EXPECT_FLOAT_EQ(c->skipButton->alpha, 0);
    EXPECT_EQ(Profile::blitzTimeReserve(), reserve) << "the reserve stops with the clock";
}

TEST_F(BlitzControlTest, AStoppedTimeScaleOrAnInterstitialFreezesBothClocks) {
    BlitzControl* c = StartRun();
    ASSERT_NE(c, nullptr);
    Seconds(5);
    const float level = c->timeToLevel();
    Level::instance()->OnPauseButtonClick();
    // Seconds keeps running frames while the time scale is zero; a clock that ignored the scale
    // would lose 20 s here.
    Seconds(20);
    EXPECT_EQ(c->timeToLevel(), level);
    Time::SetTimeScale(1);
    // About 25 s were left on the level, so 40 s more take the clock well into the reserve.
    Seconds(40);
    ASSERT_FALSE(c->isTimeToLevel());
    const float reserve = Profile::blitzTimeReserve();
    Time::SetTimeScale(0);
    Seconds(20);
    EXPECT_EQ(Profile::blitzTimeReserve(), reserve);

    // An interstitial over the level holds the clock too, and it goes on where it stood.
    Time::SetTimeScale(1);
    bool covered = true;
    // The time scale stays at 1 here, so this hook alone must hold the clock.
    BlitzControl::isLevelCovered() = [&covered] { return covered; };
    Seconds(20);
    EXPECT_EQ(Profile::blitzTimeReserve(), reserve);
    covered = false;
    Seconds(3);
    // Only the three uncovered seconds may be missing; had the covered time been counted, the
    // reserve would be 23 s lower.
    EXPECT_NEAR(Profile::blitzTimeReserve(), reserve - 3, 0.5f);
}

TEST_F(BlitzControlTest, ASpentReserveAsksForExtraTimeAndEachAnswerLeadsOn) {
    enum class Answer { Yes, No, Outside, Back };
    struct Case {
        const char* name;
        Answer answer;
        int timesOwned;
        bool runGoesOn;
        const char* windowAfter;  // opened once the question has gone
        int timesLeft;
    };
    // An extra time is spent only by a yes that has one to spend: 2 becomes 1, while the other
    // answers leave the count as it was. An empty windowAfter means that no window follows.
    const std::vector<Case> cases = {
        {"yes with two extra times", Answer::Yes, 2, true, "", 1},
        {"yes without extra time", Answer::Yes, 0, false, "TimeWindow", 0},
        {"no", Answer::No, 2, false, "BlitzFinishWindow", 2},
        {"a tap outside", Answer::Outside, 2, false, "BlitzFinishWindow", 2},
        {"the back key", Answer::Back, 2, false, "BlitzFinishWindow", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Profile::SetTimesCount(k.timesOwned);
        BlitzControl* c = StartRun(3);
        ASSERT_NE(c, nullptr);
        // The countdown ends at 29.5 s and the reserve of 3 is spent at 32.5 s, so the question
        // has been due for a second.
        Seconds(33.5f);
        ASSERT_TRUE(c->isStopped());
        EXPECT_EQ(Time::timeScale(), 0);
        ConfirmDialog* question = Question();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->kind, MessageDialog::Kind::Time);
        EXPECT_EQ(question->message->text(), "Add a minute?");
        Seconds(1);
        switch (k.answer) {
            case Answer::Yes:
                question->OnYesButtonClick();
                break;
            case Answer::No:
                question->OnNoButtonClick();
                break;
            case Answer::Outside:
                question->OnOutsideClick();
                break;
            case Answer::Back:
                PressBack();
                break;
        }
        Seconds(1);
        EXPECT_EQ(Question(), nullptr);
        EXPECT_EQ(Profile::timesCount(), k.timesLeft);
        EXPECT_EQ(c->isStopped(), !k.runGoesOn);
        if (k.runGoesOn) {
            EXPECT_EQ(Time::timeScale(), 1);
            EXPECT_FALSE(c->isTimeToLevel());
            // The reserve restarts at 60 with the answer and up to one second has run since, hence
            // 59 with a tolerance of 1.
            EXPECT_NEAR(Profile::blitzTimeReserve(), 59, 1) << "sixty seconds more";
            Seconds(5);
            EXPECT_NEAR(Profile::blitzTimeReserve(), 54, 1) << "and the clock goes on";
        }
        if (*k.windowAfter) {
            EXPECT_TRUE(WindowsManager::IsWindowOpened(k.windowAfter));
        }
        if (k.runGoesOn) {
            EXPECT_TRUE(WindowsManager::isAllWindowsClosed()) << "no finish window while the run goes on";
        }
    }
}

TEST_F(BlitzControlTest, TheTimeWindowContinuesTheRunOrEndsItWhenClosedWithoutTime) {
    for (const bool earnTime : {true, false}) {
        SCOPED_TRACE(earnTime ? "time gained in the time window" : "time window closed");
        Profile::SetTimesCount(0);
        BlitzControl* c = StartRun(3);
        Seconds(33.5f);
        ASSERT_NE(Question(), nullptr);
        Seconds(1);
        Question()->OnYesButtonClick();
        Seconds(1);
        auto* window = dynamic_cast<TimeWindow*>(WindowsManager::GetOpenedWindow("TimeWindow"));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Time::timeScale(), 0);
        if (earnTime) {
            // The count goes from 0 to 1 here and the time button spends it again, so it ends at 0
            // whether the run goes on or not.
            Profile::SetTimesCount(1);  // as a video or a purchase gives it
            Frame(2);
            window->OnTimeButtonClick();
        } else {
            window->Close();
        }
        Seconds(1);
        // Game time runs again in both cases, even under the finish window; what tells them apart
        // is whether the clock is stopped.
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(c->isStopped(), !earnTime);
        EXPECT_EQ(WindowsManager::IsWindowOpened("BlitzFinishWindow"), !earnTime);
        EXPECT_EQ(Profile::timesCount(), 0);
    }
}

TEST_F(BlitzControlTest, TheDisplayAndItsSkipButtonExistOnlyInBlitz) {
    OpenLevel("1", GameMode::Normal);
    ASSERT_NE(BlitzControl::instance(), nullptr);
    EXPECT_FALSE(BlitzControl::instance()->display->activeInHierarchy());
    EXPECT_EQ(Count("SkipButton"), 0);
    // Forty seconds are longer than the whole easy countdown, so a clock running by mistake would
    // have ticked.
    Seconds(40);
    BlitzControl::instance()->Stop();
    EXPECT_FALSE(BlitzControl::instance()->isStopped()) << "no clock outside Blitz";
    EXPECT_EQ(CountSounds("timer"), 0) << "and no ticks";

    BlitzControl* c = StartRun();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Count("SkipButton"), 1);
    Node* skip = c->skipButton->node();
    // A tap at the button's place on screen goes through the input, so it also proves that the
    // button can be hit and is bound.
    TapAt(RectTransform::Of(skip)->ScreenRect().center());
    Frame();
    EXPECT_TRUE(WindowsManager::IsWindowOpened("SkipWindow")) << "the level's skip, bound to the button";
    EXPECT_EQ(Time::timeScale(), 0);
    const float level = c->timeToLevel();
    Seconds(5);
    EXPECT_EQ(c->timeToLevel(), level) << "the clock waits while the skip window is open";
}

}  // namespace
}  // namespace qv::test
