// Leaderboards: sign-in at start, records submitted after sign-in and when they grow, never 0,
// a refused sign-in, a second sign-in completion.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/GameTestSupport.h"
#include "game/catalogue/Info.h"
#include "game/daily/DailyLevels.h"
#include "game/profile/Profile.h"
#include "game/services/SocialManager.h"
#include "platform/services/IGameServices.h"
#include "tests/support/ScopedGame.h"

namespace qv::test {
namespace {

// A client whose completions the test delivers by hand.
class FakeGameServices : public platform::IGameServices {
public:
    void SetDebugLogging(bool enabled) override { debugLogging = enabled; }
    void Authenticate(std::function<void(bool)> onComplete) override { signIns.push_back(std::move(onComplete)); }
    bool IsAuthenticated() const override { return signedIn; }
    std::string LocalPlayerName() const override { return "Player"; }
    void ReportScore(std::int64_t score, const std::string& id, std::function<void(bool)> done) override {
        reports.emplace_back(id, score);
        if (done) done(true);
    }
    void ShowLeaderboardUI() override { ++screens; }

    // Completes the sign-in asked for first.
    void CompleteSignIn(bool success) {
        signedIn = success;
        ASSERT_FALSE(signIns.empty());
        signIns.front()(success);
    }

    bool debugLogging = true;
    bool signedIn = false;
    int screens = 0;
    std::vector<std::function<void(bool)>> signIns;
    std::vector<std::pair<std::string, std::int64_t>> reports;
};

class SocialManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshPreferences();
        SocialManager::SetClient(&client_);
    }
    void TearDown() override {
        platform::IGameServices::Activate(nullptr);
    }
    using Reports = std::vector<std::pair<std::string, std::int64_t>>;
    ScopedGame game_;
    FakeGameServices client_;
};

TEST_F(SocialManagerTest, RecordsGoOutAfterSignInAndWhenTheyGrowNeverZero) {
    Profile::SetBlitzEasyRecord(12);  // set while signed out; the hard record stays 0
    SocialManager::Init();
    EXPECT_FALSE(client_.debugLogging);
    EXPECT_EQ(platform::IGameServices::Active(), &client_);
    ASSERT_EQ(client_.signIns.size(), 1u);
    EXPECT_TRUE(client_.reports.empty());
    int authenticated = 0;
    ScopedConnection c = SocialManager::OnAuthenticate().Connect([&] { ++authenticated; });

    client_.CompleteSignIn(true);
    EXPECT_TRUE(SocialManager::isAuthenticated());
    EXPECT_EQ(authenticated, 1);
    EXPECT_EQ(client_.reports, (Reports{{SocialManager::gpsEasyRecordId(), 12}}))
        << "the 0 hard record is not sent";

    Profile::SetBlitzHardRecord(30);
    Profile::SetBlitzEasyRecord(10);  // lower: no report
    EXPECT_EQ(client_.reports,
              (Reports{{SocialManager::gpsEasyRecordId(), 12}, {SocialManager::gpsHardRecordId(), 30}}));

    client_.CompleteSignIn(true);  // a second completion changes nothing
    EXPECT_EQ(authenticated, 1);
    EXPECT_EQ(client_.reports.size(), 2u);
}

TEST_F(SocialManagerTest, RefusedSignInSendsNothing) {
    SocialManager::Init();
    client_.CompleteSignIn(false);
    Profile::SetBlitzEasyRecord(5);
    EXPECT_FALSE(SocialManager::isAuthenticated());
    EXPECT_TRUE(client_.reports.empty());
    // A success reported while the client says it is not signed in does not count either.
    client_.signIns.front()(true);
    EXPECT_FALSE(SocialManager::isAuthenticated());
}

}  // namespace
}  // namespace qv::test
