// The house-ad network stand-in driven frame by frame: fill, latency and failures, the banner
// strip, the interstitial's delayed close button, the rewarded video's reward rules, request extras.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "tests/support/PlatformTestSupport.h"
#include "platform/ads/HouseAdNetwork.h"

namespace qv::platform {
namespace {

// Runs a HouseAdNetwork against simulated time: a test picks the settings, loads an ad, advances
// with RunFor and then reads the recorded events and looks up the ad's nodes by name. Network
// builds a fresh instance and waits out its initialisation, LoadOnce runs one interstitial load to
// its answer, and Quick keeps the delays short. A second fixture on top records the whole life of
// a rewarded video and shows it as soon as it loads. log_ and connections_ last for the whole
// test, so a loop that builds several networks has to clear what it reuses.
class AdNetworkTest : public test::PlatformFixture {
protected:
    // A network with no delays unless a test sets them, initialised and ready.
    HouseAdNetwork& Network(AdNetworkSettings s = {}) {
        // Assigning destroys the network of an earlier call, so a reference returned by that call
        // is dead from here on.
        network_ = std::make_unique<HouseAdNetwork>(std::move(s));
        network_->Initialize("house-app");
        RunFor(network_->settings().initDelay + 1.0 / 60);
        EXPECT_TRUE(network_->isInitialized());
        return *network_;
    }
    // Short but not zero, so a test can still look in before the answer. RunFor(0.3) after a load
    // covers the 0.25 s latency and leaves 0.05 s, about three frames.
    static AdNetworkSettings Quick() {
        AdNetworkSettings s;
        s.latency = 0.25f;
        s.initDelay = 0.1f;
        return s;
    }
    // Loads an interstitial and runs until it answered; "loaded" or the failure text.
    std::string LoadOnce(IInterstitialAd& ad) {
        // Stays empty if nothing answers in time, which matches none of the expected texts.
        std::string answer;
        ScopedConnection a = ad.OnAdLoaded.Connect([&] { answer = "loaded"; });
        ScopedConnection b = ad.OnAdFailedToLoad.Connect([&](const AdError& e) { answer = e.message; });
        ad.LoadAd(AdRequestBuilder().Build());
        RunFor(network_->settings().latency + 2.0 / 60);
        return answer;
    }

    // Null until a test fills it. Tests about the time before initialisation build it directly, as
    // Network would run past that point.
    std::unique_ptr<HouseAdNetwork> network_;
};

TEST_F(AdNetworkTest, FillAndFailureSettingsDecideEveryLoad) {
    struct Case {
        AdFill fill;
        std::string loadError;
        std::string expected;
    };
    // Rates of 1 and 0 have to act like Always and Never. In the last row the fill would succeed,
    // so the error text shows that loadError wins over it.
    for (const Case& c : std::vector<Case>{
             {{AdFillMode::Always, 1}, "", "loaded"},
             {{AdFillMode::Never, 0}, "", "No fill"},
             {{AdFillMode::Rate, 1}, "", "loaded"},
             {{AdFillMode::Rate, 0}, "", "No fill"},
             {{AdFillMode::Always, 1}, "Network unreachable", "Network unreachable"},
         }) {
        AdNetworkSettings s = Quick();
        s.fill = c.fill;
        s.loadError = c.loadError;
        Network(s);
        auto ad = network_->CreateInterstitial("unit");
        EXPECT_EQ(LoadOnce(*ad), c.expected)
            << "fill mode " << static_cast<int>(c.fill.mode) << ", error '" << c.loadError << "'";
        EXPECT_EQ(ad->IsLoaded(), c.expected == "loaded");
    }
}

TEST_F(AdNetworkTest, RateFillFollowsTheSeedAndTheRate) {
    auto outcomes = [&](uint64_t seed) {
        AdNetworkSettings s = Quick();
        s.fill = {AdFillMode::Rate, 0.3};
        Network(s);
        // Seeded after the set-up, so the random sequence starts with the first load in both runs.
        Random::Seed(seed);
        auto ad = network_->CreateInterstitial("unit");
        std::string pattern;
        for (int i = 0; i < 60; ++i) pattern += LoadOnce(*ad) == "loaded" ? 'x' : '.';
        return pattern;
    };
    const std::string first = outcomes(42);
    EXPECT_EQ(outcomes(42), first) << "the same seed gives the same fills";
    const auto fills = std::count(first.begin(), first.end(), 'x');
    // 60 loads at 0.3 give 18 on average with a standard deviation of about 3.5, so the open range
    // 5 to 32 leaves more than three deviations on each side.
    EXPECT_GT(fills, 5) << first;  // 18 expected of 60
    EXPECT_LT(fills, 32) << first;
}

TEST_F(AdNetworkTest, AnswersWaitForInitialisationAndLatency) {
    AdNetworkSettings s;
    s.initDelay = 0.5f;
    s.latency = 1.0f;
    network_ = std::make_unique<HouseAdNetwork>(s);

    auto early = network_->CreateInterstitial("unit");
    std::string earlyAnswer;
    ScopedConnection e = early->OnAdFailedToLoad.Connect([&](const AdError& err) {
        earlyAnswer = err.code == AdErrorCode::NotInitialized ? "not initialised" : err.message;
    });
    early->LoadAd(AdRequestBuilder().Build());
    // Two frames are enough: this failure does not wait for the 1 s latency.
    RunFor(2.0 / 60);
    EXPECT_EQ(earlyAnswer, "not initialised") << "a load before Initialize fails";

    bool initialised = false;
    network_->Initialize("house-app", [&] { initialised = true; });
    auto ad = network_->CreateInterstitial("unit");
    Record(ad->OnAdLoaded, "loaded");
    ad->LoadAd(AdRequestBuilder().Build());  // waits for the initialisation, then the latency
    RunFor(0.4);
    EXPECT_FALSE(initialised);
    RunFor(0.2);
    EXPECT_TRUE(initialised);
    RunFor(0.8);  // 1.4 s in: 0.9 s after the initialisation
    EXPECT_TRUE(log_.empty());
    // The answer is due 0.5 + 1.0 = 1.5 s after Initialize, and this step goes to 1.6 s. A latency
    // counted from LoadAd would have answered at 1.0 s, before the check above.
    RunFor(0.2);
    EXPECT_EQ(log_, std::vector<std::string>{"loaded"});
}

TEST_F(AdNetworkTest, EmptyApplicationIdLeavesTheNetworkUninitialised) {
    network_ = std::make_unique<HouseAdNetwork>(Quick());
    bool completed = false;
    network_->Initialize("", [&] { completed = true; });
    // Five times the 0.1 s delay of Quick, so a completion that was merely late would have
    // arrived.
    RunFor(0.5);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(network_->isInitialized());
}

TEST_F(AdNetworkTest, BannerIsAFullWidthBottomStripOfAboutEightPercent) {
    for (Vec2 screen : {Vec2{1080, 1920}, Vec2{1080, 2160}, Vec2{1536, 2048}}) {
        UiSystem::SetScreenSize(screen);
        Network(Quick());
        auto banner = network_->CreateBannerView("banner-unit", AdSize::Smart, AdPosition::Bottom);
        Record(banner->OnAdLoaded, "loaded");
        EXPECT_EQ(banner->GetHeightInPixels(), 0) << "no height before it loads";
        banner->LoadAd(AdRequestBuilder().Build());
        RunFor(0.3);
        ASSERT_EQ(log_, std::vector<std::string>{"loaded"});
        log_.clear();

        const float height = banner->GetHeightInPixels();
        // Rounded up to whole pixels: 1920 * 0.08 = 153.6 gives 154, 2160 gives 173 and 2048 gives
        // 164.
        EXPECT_EQ(height, std::ceil(screen.y * 0.08f));
        Node* strip = test::FindInWorld(world_, "AdBanner");
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->activeInHierarchy()) << "shown as soon as it loads";
        UiSystem::Layout();
        // The unrounded height is used here, and the tolerance of 1 pixel covers the rounding, at
        // most 0.4 for these screens.
        EXPECT_TRUE(test::RectNear(RectTransform::Of(strip)->ScreenRect(),
                                   Rect(0, screen.y - screen.y * 0.08f, screen.x, screen.y * 0.08f), 1.0f));
        banner->Hide();
        EXPECT_FALSE(strip->activeInHierarchy());
        banner->Show();
        EXPECT_TRUE(strip->activeInHierarchy());
        banner->Destroy();
        RunFor(1.0 / 60);
        EXPECT_EQ(test::FindInWorld(world_, "AdBanner"), nullptr);
        EXPECT_EQ(banner->GetHeightInPixels(), 0);
    }
}

TEST_F(AdNetworkTest, DestroyedBannerAnswersNothing) {
    Network(Quick());
    auto banner = network_->CreateBannerView("banner-unit", AdSize::Smart, AdPosition::Bottom);
    Record(banner->OnAdLoaded, "loaded");
    banner->LoadAd(AdRequestBuilder().Build());
    // The load is still waiting for its 0.25 s. Destroy has to cancel the answer too, for
    // otherwise OnAdLoaded would arrive and the strip would be built for a banner already given
    // up.
    banner->Destroy();
    RunFor(0.5);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(test::FindInWorld(world_, "AdBanner"), nullptr);
}

TEST_F(AdNetworkTest, TappingTheBannerOpensLeavesAndComesBack) {
    Network(Quick());
    auto banner = network_->CreateBannerView("banner-unit", AdSize::Smart, AdPosition::Bottom);
    banner->LoadAd(AdRequestBuilder().Build());
    RunFor(0.3);
    Record(banner->OnAdOpening, "opening");
    Record(banner->OnAdLeavingApplication, "leaving");
    Record(banner->OnAdClosed, "closed");
    TapNode(test::FindInWorld(world_, "AdBanner"));
    RunFor(2.0 / 60);
    EXPECT_EQ(log_, (std::vector<std::string>{"opening", "leaving", "closed"}));
}

TEST_F(AdNetworkTest, BannerTextsFollowTheLabelTable) {
    Network(Quick());
    auto banner = network_->CreateBannerView("banner-unit", AdSize::Smart, AdPosition::Bottom);
    banner->LoadAd(AdRequestBuilder().Build());
    RunFor(0.3);
    Node* strip = test::FindInWorld(world_, "AdBanner");
    EXPECT_EQ(TextIn(strip->Find("AdBannerButton/Label")), "Open");
    AdLabels labels;
    labels.bannerAction = "Открыть";
    labels.adBadge = "Реклама";
    // The banner is already on screen here, so new labels have to reach texts that exist, not just
    // those of the next ad.
    network_->SetLabels(labels);
    EXPECT_EQ(TextIn(strip->Find("AdBannerButton/Label")), "Открыть");
    EXPECT_EQ(TextIn(strip->Find("AdBadge/Label")), "Реклама");
}

TEST_F(AdNetworkTest, InterstitialCloseButtonAppearsAfterTwoSecondsAndClosesTheAd) {
    Network(Quick());
    auto ad = network_->CreateInterstitial("interstitial-unit");
    ad->Show();  // not loaded: nothing
    EXPECT_EQ(test::FindInWorld(world_, "Interstitial"), nullptr);
    ASSERT_EQ(LoadOnce(*ad), "loaded");
    Record(ad->OnAdOpening, "opening");
    Record(ad->OnAdClosed, "closed");

    ad->Show();
    Node* screen = test::FindInWorld(world_, "Interstitial");
    ASSERT_NE(screen, nullptr);
    Node* close = screen->Find("InterstitialCloseButton");
    ASSERT_NE(close, nullptr);
    // 1.9 s and then 0.2 s put the two checks on either side of the 2 s at which the button
    // appears.
    RunFor(1.9);
    EXPECT_EQ(log_, std::vector<std::string>{"opening"});
    EXPECT_FALSE(close->activeInHierarchy()) << "no way out before 2 s";
    Tap(Vec2{1080 - 170, 96});  // where the button will be: the tap reaches nothing
    EXPECT_EQ(log_, std::vector<std::string>{"opening"});
    RunFor(0.2);
    EXPECT_TRUE(close->activeInHierarchy());

    TapNode(close);
    EXPECT_EQ(log_, (std::vector<std::string>{"opening", "closed"}));
    RunFor(1.0 / 60);
    EXPECT_EQ(test::FindInWorld(world_, "Interstitial"), nullptr);
    EXPECT_FALSE(ad->IsLoaded()) << "an interstitial is spent once shown";
}

// Like a system screen, an ad in front of the game takes the back key: the game never sees it, and
// the ad closes once its close button is there.
TEST_F(AdNetworkTest, AnAdScreenTakesTheBackKeyAndClosesWithItOnceItsCloseButtonIsActive) {
    Network(Quick());
    auto back = [this] {
        Input::BeginFrame();
        Input::PressKey(Key::Escape);
        // Read before Frame runs, so it tells whether the game would find the key in this very
        // frame.
        const bool gameSees = Input::backPressed();
        Frame();
        return gameSees;
    };
    auto ad = network_->CreateInterstitial("interstitial-unit");
    ASSERT_EQ(LoadOnce(*ad), "loaded");
    Record(ad->OnAdClosed, "interstitial closed");
    ad->Show();
    RunFor(1);
    EXPECT_FALSE(back()) << "taken while the close button is hidden";
    RunFor(0.2);
    EXPECT_TRUE(log_.empty()) << "and the ad stays";
    RunFor(1);
    // The press that closes the ad is taken as well, so one key press cannot both close it and act
    // in the game.
    EXPECT_FALSE(back());
    RunFor(0.1);
    EXPECT_EQ(log_, std::vector<std::string>{"interstitial closed"});
    EXPECT_TRUE(back()) << "with the ad gone, the game has its key again";

    IRewardedVideoAd& video = network_->RewardedVideo();
    Record(video.OnAdClosed, "video closed");
    connections_.emplace_back(video.OnAdLoaded.Connect([&video] { video.Show(); }));
    video.LoadAd(AdRequestBuilder().Build(), "rewarded-unit");
    RunFor(0.3);
    ASSERT_NE(test::FindInWorld(world_, "RewardedVideo"), nullptr);
    EXPECT_FALSE(back());
    RunFor(0.1);
    EXPECT_EQ(log_.back(), "video closed") << "its close button is always there";
    EXPECT_TRUE(back());
}

TEST_F(AdNetworkTest, InterstitialActionButtonLeavesTheApplication) {
    Network(Quick());
    auto ad = network_->CreateInterstitial("interstitial-unit");
    ASSERT_EQ(LoadOnce(*ad), "loaded");
    Record(ad->OnAdLeavingApplication, "leaving");
    ad->Show();
    TapNode(test::FindInWorld(world_, "InterstitialActionButton"));
    EXPECT_EQ(log_, std::vector<std::string>{"leaving"});
}

// Unlike interstitials and banners, which are created per unit, the rewarded video is reached by
// reference through the network and gets its unit with each load.
class AdRewardedVideoTest : public AdNetworkTest {
protected:
    // Needs a network from Network first. The handler that shows the video is connected last,
    // after the recorders, as the tests expect "loaded" before "opening". Call it once for each
    // network, or every event is logged twice.
    IRewardedVideoAd& Video() {
        IRewardedVideoAd& video = network_->RewardedVideo();
        Record(video.OnAdLoaded, "loaded");
        Record(video.OnAdFailedToLoad, "failed");
        Record(video.OnAdOpening, "opening");
        Record(video.OnAdStarted, "started");
        Record(video.OnAdRewarded, "rewarded");
        Record(video.OnAdClosed, "closed");
        // Shown at once when loaded, as the game does.
        connections_.emplace_back(video.OnAdLoaded.Connect([&video] { video.Show(); }));
        return video;
    }
};

TEST_F(AdRewardedVideoTest, WatchedToTheEndRewardsThenClosesItself) {
    Network(Quick());
    IRewardedVideoAd& video = Video();
    video.LoadAd(AdRequestBuilder().Build(), "rewarded-unit");
    RunFor(0.3);
    Node* screen = test::FindInWorld(world_, "RewardedVideo");
    ASSERT_NE(screen, nullptr);
    // 0.05 s have passed, and the 4.95 s left are rounded up to 5. After 2.5 s more, 2.45 s are
    // left and show as 3.
    EXPECT_EQ(TextIn(screen->Find("Countdown")), "Reward in 5 s");
    EXPECT_EQ(log_, (std::vector<std::string>{"loaded", "opening", "started"}));
    RunFor(2.5);
    EXPECT_EQ(TextIn(screen->Find("Countdown")), "Reward in 3 s");
    RunFor(2.4);  // 4.9 s into the video
    EXPECT_EQ(log_.size(), 3u) << "no reward before the end";
    RunFor(0.2);
    EXPECT_EQ(log_.back(), "rewarded");
    EXPECT_EQ(TextIn(screen->Find("Countdown")), "Reward earned");
    RunFor(1.1);
    EXPECT_EQ(log_, (std::vector<std::string>{"loaded", "opening", "started", "rewarded", "closed"}));
    EXPECT_EQ(test::FindInWorld(world_, "RewardedVideo"), nullptr);
}

TEST_F(AdRewardedVideoTest, ClosedBeforeTheEndGivesNoReward) {
    // By the setting (the simulated viewer) and by the player's tap on the close button.
    for (bool byTap : {false, true}) {
        AdNetworkSettings s = Quick();
        s.rewardedOutcome = byTap ? RewardedOutcome::Complete : RewardedOutcome::CloseEarly;
        Network(s);
        log_.clear();
        connections_.clear();
        IRewardedVideoAd& video = Video();
        video.LoadAd(AdRequestBuilder().Build(), "rewarded-unit");
        // Past the 0.25 s latency and about 2 s into the 5 s video, so the tap comes well before
        // the reward.
        RunFor(0.3 + 2);
        if (byTap) TapNode(test::FindInWorld(world_, "RewardedCloseButton"));
        // Runs beyond the point where the reward was due, so its absence is more than a matter of
        // time.
        RunFor(5);
        EXPECT_EQ(log_, (std::vector<std::string>{"loaded", "opening", "started", "closed"}))
            << (byTap ? "closed by a tap" : "close-early setting");
        EXPECT_EQ(test::FindInWorld(world_, "RewardedVideo"), nullptr);
    }
}

TEST_F(AdRewardedVideoTest, SecondLoadWhileOneIsInProgressFails) {
    Network(Quick());
    IRewardedVideoAd& video = Video();
    // Starts as a code the test does not expect, so InvalidRequest can only come from the handler.
    AdErrorCode code = AdErrorCode::InternalError;
    connections_.emplace_back(video.OnAdFailedToLoad.Connect([&](const AdError& e) { code = e.code; }));
    video.LoadAd(AdRequestBuilder().Build(), "rewarded-unit");
    video.LoadAd(AdRequestBuilder().Build(), "rewarded-unit");
    RunFor(0.3);
    // The second load is refused ahead of the first one's answer, and the first carries on
    // undisturbed.
    EXPECT_EQ(log_, (std::vector<std::string>{"failed", "loaded", "opening", "started"}));
    EXPECT_EQ(code, AdErrorCode::InvalidRequest);
    video.LoadAd(AdRequestBuilder().Build(), "rewarded-unit");  // while showing
    RunFor(2.0 / 60);
    EXPECT_EQ(log_.back(), "failed");
}

TEST_F(AdRewardedVideoTest, FailedLoadShowsNothing) {
    AdNetworkSettings s = Quick();
    s.fill = {AdFillMode::Never, 0};
    Network(s);
    IRewardedVideoAd& video = Video();
    video.LoadAd(AdRequestBuilder().Build(), "rewarded-unit");
    RunFor(0.3);
    // The video is shown only from the OnAdLoaded handler, which a failed load never reaches.
    EXPECT_EQ(log_, std::vector<std::string>{"failed"});
    EXPECT_FALSE(video.IsLoaded());
    EXPECT_EQ(test::FindInWorld(world_, "RewardedVideo"), nullptr);
}

TEST_F(AdNetworkTest, LastRequestExtrasAreRecordedForEveryKindOfAd) {
    Network(Quick());
    auto banner = network_->CreateBannerView("b", AdSize::Smart, AdPosition::Bottom);
    // Nothing is advanced in this test: extras and count are taken when LoadAd is called, not when
    // the answer comes.
    banner->LoadAd(AdRequestBuilder().AddExtra("npa", "1").Build());
    EXPECT_EQ(network_->lastRequestExtras(), (std::map<std::string, std::string>{{"npa", "1"}}));
    auto interstitial = network_->CreateInterstitial("i");
    interstitial->LoadAd(AdRequestBuilder().Build());
    // Each request replaces the extras of the one before; an empty one clears them.
    EXPECT_TRUE(network_->lastRequestExtras().empty());
    // The same key added twice keeps the later value, so "0" gives way to "1".
    network_->RewardedVideo().LoadAd(AdRequestBuilder().AddExtra("npa", "0").AddExtra("npa", "1").Build(),
                                    "r");
    EXPECT_EQ(network_->lastRequestExtras(), (std::map<std::string, std::string>{{"npa", "1"}}));
    EXPECT_EQ(network_->requestCount(), 3);
}

}  // namespace
}  // namespace qv::platform
