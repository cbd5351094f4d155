// The local game services driven frame by frame: sign-in and its refusal, score submissions
// keeping each board's best, the leaderboards screen, scores kept in the preferences.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "tests/support/PlatformTestSupport.h"
#include "platform/services/LocalGameServices.h"

namespace qv::platform {
namespace {

// Drives LocalGameServices through simulated frames, so that its delayed answers arrive only when
// a test advances time with RunFor. SignedIn builds a service and waits out the sign-in, Submit
// sends a score and waits out its answer, and the tests then read the kept scores or the screen's
// nodes. All of them share the one service held by the fixture and the preference key
// "GameServices.Scores". Teardown deletes that key, since stored scores would otherwise reach the
// next test.
class GameServicesTest : public test::PlatformFixture {
protected:
    void TearDown() override {
        // The service goes before the key is deleted, so anything it might store while being
        // destroyed is removed as well, and before the base fixture takes its own state down.
        services_.reset();
        Preferences::Instance().DeleteKey("GameServices.Scores");
        PlatformFixture::TearDown();
    }
    // Replaces any service the test already had, along with the state that one held in memory. The
    // returned reference points into services_ and ends with the next replacement.
    LocalGameServices& SignedIn(GameServicesSettings s = {}) {
        services_ = std::make_unique<LocalGameServices>(std::move(s));
        std::optional<bool> result;
        services_->Authenticate([&](bool ok) { result = ok; });
        // The extra sixtieth of a second covers a timer that rounding leaves just short of its
        // delay. The callback writes to a local by reference, so it has to run before this method
        // returns.
        RunFor(services_->settings().signInDelay + 1.0 / 60);
        EXPECT_EQ(result, true);
        return *services_;
    }
    // Submits and runs until the completion; its success.
    std::optional<bool> Submit(std::int64_t score, const std::string& board) {
        // Stays empty if the completion never runs, so comparing it with true or false also
        // catches a missing answer.
        std::optional<bool> result;
        services_->ReportScore(score, board, [&](bool ok) { result = ok; });
        RunFor(services_->settings().submitDelay + 1.0 / 60);
        return result;
    }

    std::unique_ptr<LocalGameServices> services_;
};

TEST_F(GameServicesTest, SignInAnswersAfterItsDelayWithTheSetResult) {
    for (SignInResult setting : {SignInResult::Ok, SignInResult::Fail}) {
        GameServicesSettings s;
        s.signIn = setting;
        s.signInDelay = 0.5f;
        services_ = std::make_unique<LocalGameServices>(s);
        std::vector<bool> answers;
        services_->Authenticate([&](bool ok) { answers.push_back(ok); });
        services_->Authenticate([&](bool ok) { answers.push_back(ok); });  // joins the running sign-in
        // Stops at 0.4 s, short of the 0.5 s delay; the next run reaches 0.6 s and passes it.
        RunFor(0.4);
        EXPECT_TRUE(answers.empty());
        RunFor(0.2);
        const bool ok = setting == SignInResult::Ok;
        // Comparing the whole vector also catches a completion that is dropped or called twice.
        EXPECT_EQ(answers, (std::vector<bool>{ok, ok}));
        EXPECT_EQ(services_->IsAuthenticated(), ok);
    }
}

TEST_F(GameServicesTest, SubmissionsKeepTheBestScoreOfEachBoard) {
    SignedIn();
    EXPECT_EQ(Submit(120, "easy"), true);
    EXPECT_EQ(Submit(80, "easy"), true);  // accepted, but not a new best
    EXPECT_EQ(Submit(300, "hard"), true);
    // Too large for 32 bits, so a score narrowed anywhere on its way would come back changed.
    EXPECT_EQ(Submit(9'000'000'000LL, "hard"), true);
    EXPECT_EQ(services_->BestScore("easy"), 120);
    EXPECT_EQ(services_->BestScore("hard"), 9'000'000'000LL);
    // A board without submissions has no best at all, which differs from a best of 0.
    EXPECT_EQ(services_->BestScore("other"), std::nullopt);
}

TEST_F(GameServicesTest, RefusedSubmissionsKeepNothing) {
    services_ = std::make_unique<LocalGameServices>();
    EXPECT_EQ(Submit(50, "easy"), false) << "signed out";
    EXPECT_EQ(services_->BestScore("easy"), std::nullopt);

    // Puts a new, signed-in service in place of the signed-out one, so the next refusals can't be
    // due to a missing sign-in.
    SignedIn();
    EXPECT_EQ(Submit(50, ""), false) << "no board";
    // Changes the live service, showing that the setting takes effect without building another
    // one.
    services_->settings().submitFails = true;
    EXPECT_EQ(Submit(50, "easy"), false) << "refused by the service";
    EXPECT_EQ(services_->BestScore("easy"), std::nullopt);
}

TEST_F(GameServicesTest, LeaderboardScreenListsEachBoardWithItsBest) {
    GameServicesSettings s;
    s.playerName = "Ada";
    s.leaderboards = {{"easy", "Blitz: easy"}, {"hard", "Blitz: hard"}};
    SignedIn(s);
    Submit(420, "easy");
    Submit(7, "extra");
    services_->ShowLeaderboardUI();
    Node* screen = test::FindInWorld(world_, "LeaderboardScreen");
    ASSERT_NE(screen, nullptr);
    Node* list = screen->Find("List");
    // Three rows: the two configured boards in their given order, then "extra", which is listed
    // because it has a score and shows its id for want of a title.
    ASSERT_EQ(list->childCount(), 3u);
    EXPECT_EQ(TextIn(list->child(0)->Find("BoardTitle")), "Blitz: easy");
    EXPECT_EQ(TextIn(list->child(0)->Find("Player")), "Ada");
    EXPECT_EQ(TextIn(list->child(0)->Find("Score")), "420");
    EXPECT_EQ(TextIn(list->child(1)->Find("BoardTitle")), "Blitz: hard");
    EXPECT_EQ(TextIn(list->child(1)->Find("Empty")), "No scores yet");
    EXPECT_EQ(TextIn(list->child(2)->Find("BoardTitle")), "extra");
    EXPECT_EQ(TextIn(list->child(2)->Find("Score")), "7");

    TapNode(test::FindNamed(screen, "LeaderboardCloseButton"));
    // The tap takes effect within a frame; afterwards the screen is gone and the node pointers
    // taken above must not be used.
    RunFor(1.0 / 60);
    EXPECT_EQ(test::FindInWorld(world_, "LeaderboardScreen"), nullptr);
}

TEST_F(GameServicesTest, LeaderboardScreenAsksForItsTextsEachTimeAndTheBackKeyClosesItAlone) {
    std::string language = "en";
    GameServicesSettings s;
    s.leaderboards = {{"easy", "easy board"}, {"hard", ""}};
    // Both sources capture the language by reference, so changing that variable between two
    // showings is enough to change the texts, with the same service still running.
    s.labelsSource = [&] {
        GameServicesLabels l;
        l.title = language == "ru" ? "Рекорды" : "Records";
        l.close = language == "ru" ? "Закрыть" : "Close";
        l.empty = language == "ru" ? "Пусто" : "Empty";
        return l;
    };
    s.boardTitleSource = [&](const std::string& id) -> std::string {
        // "easy" gets an empty answer and falls back to its configured title, while "hard" has an
        // empty title of its own and depends on this answer.
        return id == "hard" ? (language == "ru" ? "Сложный" : "Hard") : "";
    };
    SignedIn(s);
    Submit(12, "easy");
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        language = lang;
        services_->ShowLeaderboardUI();
        Node* screen = test::FindInWorld(world_, "LeaderboardScreen");
        ASSERT_NE(screen, nullptr);
        Node* list = screen->Find("List");
        EXPECT_EQ(TextIn(screen->Find("Header/Title")), language == "ru" ? "Рекорды" : "Records");
        EXPECT_EQ(TextIn(list->child(0)->Find("BoardTitle")), "easy board") << "an empty answer keeps the own title";
        EXPECT_EQ(TextIn(list->child(0)->Find("Rank/Label")), "1");
        EXPECT_EQ(TextIn(list->child(0)->Find("Score")), "12");
        EXPECT_EQ(TextIn(list->child(1)->Find("BoardTitle")), language == "ru" ? "Сложный" : "Hard");
        EXPECT_EQ(TextIn(list->child(1)->Find("Empty")), language == "ru" ? "Пусто" : "Empty");

        // The press is made while the screen is open, and the query comes before the frame that
        // closes it.
        Input::BeginFrame();
        Input::PressKey(Key::Escape);
        EXPECT_FALSE(Input::backPressed()) << "the game below never sees the key";
        RunFor(1.0 / 60);
        EXPECT_EQ(test::FindInWorld(world_, "LeaderboardScreen"), nullptr);
    }
    // Starts another input frame with a press of its own, so the result doesn't rest on the one
    // made in the loop.
    Input::BeginFrame();
    Input::PressKey(Key::Escape);
    EXPECT_TRUE(Input::backPressed()) << "with the screen closed the key reaches the game again";
}

TEST_F(GameServicesTest, LeaderboardScreenNeedsASignedInPlayer) {
    GameServicesSettings s;
    s.signIn = SignInResult::Fail;
    services_ = std::make_unique<LocalGameServices>(s);
    services_->Authenticate({});
    RunFor(1.0);
    services_->ShowLeaderboardUI();
    EXPECT_EQ(test::FindInWorld(world_, "LeaderboardScreen"), nullptr);
}

TEST_F(GameServicesTest, PersistedScoresComeBackInTheNextRun) {
    GameServicesSettings s;
    s.persistScores = true;
    SignedIn(s);
    Submit(33, "easy");
    Submit(44, "hard");
    EXPECT_EQ(Preferences::Instance().GetString("GameServices.Scores"), R"({"easy":33,"hard":44})");

    // A second service with the same settings plays the next run. It gives the stored scores
    // without signing in.
    services_ = std::make_unique<LocalGameServices>(s);
    EXPECT_EQ(services_->BestScore("easy"), 33);
    EXPECT_EQ(services_->BestScore("hard"), 44);

    // An unclosed array, so the text can't be parsed as JSON. A new service is needed because the
    // current one already holds its scores in memory.
    Preferences::Instance().SetString("GameServices.Scores", "[1, 2");
    services_ = std::make_unique<LocalGameServices>(s);
    EXPECT_EQ(services_->BestScore("easy"), std::nullopt) << "damaged stored scores are dropped";
}

}  // namespace
}  // namespace qv::platform
