// The ads manager against the house-ad network and a loopback server: the interstitial schedule
// for new and returning players, after a rewarded video and after a purchase; non-personalised
// requests; the consent table; the remote configuration, plain, escaped and malformed.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "tests/support/GameTestSupport.h"
#include "game/ads/AdsManager.h"
#include "tests/support/AdsServer.h"
#include "game/core/DeploymentSettings.h"
#include "game/localization/Localizing.h"
#include "game/localization/Strings.h"
#include "game/purchases/PurchaseManager.h"
#include "game/scenes/ScenesManager.h"
#include "game/windows/GDPRWindow.h"
#include "game/windows/MessageDialog.h"
#include "tests/support/WindowsTestSupport.h"
#include "platform/ads/HouseAdNetwork.h"
#include "tests/support/FreshLanguage.h"

namespace qv::test {
namespace {

// Drives AdsManager through its start-up and ad schedule in game time, with a local server
// answering the country and configuration requests and a house network supplying the ads. Fresh
// puts preferences, answers and windows back to a new run, the test then changes what it needs,
// and StartManager brings the component up; the order matters, since Fresh would undo the changes
// and start-up reads them. RunUntil and RunTo step frames until a condition or a time is reached,
// LoadScene stands for a scene change, and Watch records events by name in events_.
constexpr const char* kConfig =
    R"({"interstitialFirstInterval": 30, "interstitialStartInterval": 20, "interstitialRegularInterval": 40})";

// Searches depth first, a node before its children. A node being destroyed is skipped with its
// subtree, so a window on its way out is not found.
Node* Find(Node* root, const std::string& name) {
    if (!root || root->IsDestroying()) return nullptr;
    if (root->name() == name) return root;
    for (size_t i = 0; i < root->childCount(); ++i)
        if (Node* n = Find(root->child(i), name)) return n;
    return nullptr;
}

class AdsManagerTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        Localizing::SetDeviceLanguageSource([] { return std::string("en"); });
        Localizing::Init();
        RegisterConsentWindow();
        // Requests advance when the client is polled, once a frame. The hook is added here and not
        // in Fresh, which tests call again and which would then add a second one.
        world_.AddHook(FrameHook::Early, [this] { http_.Poll(); });
        Fresh();
    }
    // A new run: no manager, no windows, empty preferences, a new network, the default answers.
    void Fresh(bool keepPreferences = false) {
        game_.Restart<AdsManager::State>();  // the ads go while their network exists
        if (adsNode_) world_.Destroy(adsNode_);
        adsNode_ = nullptr;
        WindowsManager::HideAllWindows(true);
        // The frame lets the pending destruction of the old node and windows finish before the new
        // run begins.
        Frame();
        if (!keepPreferences) FreshPreferences();
        // Listeners of the previous run must not answer this run's LoadScene.
        ScenesManager::OnLoadComplete().DisconnectAll();
        platform::AdNetworkSettings s;
        // The schedule tests rely on this delay: an ad requested now arrives 0.25 s later, so a
        // check 0.05 s after the wait still finds it loading and one 0.5 s later finds it ready.
        s.latency = 0.25f;
        s.initDelay = 0.1f;
        network_ = std::make_unique<platform::HouseAdNetwork>(s);
        server_.SetCountry(200, R"({"countryCode": "US"})");
        server_.SetConfig(200, kConfig);
        UseServer(server_.BaseUrl() + "json");
        events_.clear();
        watched_.clear();
    }
    void TearDown() override {
        game_.Restart<AdsManager::State>();
        // Comes after the restart above for the same reason as in Fresh: the ads must not outlive
        // their network.
        network_.reset();
        WindowsFixture::TearDown();
        ScenesManager::OnLoadComplete().DisconnectAll();
        DeploymentSettings::SetCurrent({});
        Strings::Reset();
        test::FreshLanguage();
    }
    void UseServer(const std::string& countryUrl) {
        DeploymentSettings settings;
        settings.serverUrl = server_.BaseUrl();
        settings.ipCountryUrl = countryUrl;
        DeploymentSettings::SetCurrent(settings);
    }
    // Starts the manager's component and waits for both start-up requests.
    void StartManager() {
        // Both overrides must be set before the component is added, and the network again on each
        // start, as Fresh replaces the object.
        AdsManager::networkOverride() = network_.get();
        AdsManager::httpOverride() = &http_;
        adsNode_ = world_.CreateRoot("Ads");
        adsNode_->AddComponent<AdsManager>();
        // The condition names the configuration alone; the country request is covered because
        // RunUntil also waits for pending requests.
        RunUntil([] { return AdsManager::configLoaded(); });
    }
    // Frames (with a little wall time for the loopback server) until `done` holds.
    template <typename Pred>
    void RunUntil(Pred done) {
        // Goes on while a request is pending even if the condition already holds, and gives up
        // after 3000 frames.
        for (int i = 0; i < 3000 && (!done() || http_.PendingCount() > 0); ++i) {
            Frame();
            if (http_.PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }
    // Runs frames until real time reaches `t`.
    void RunTo(double t) {
        while (Time::unscaledTime() < t) Frame();
    }
    void LoadScene() { ScenesManager::OnLoadComplete().Raise(); }
    void Watch(Event<>& event, const std::string& name) {
        watched_.emplace_back(event.Connect([this, name] { events_.push_back(name); }));
    }
    void TapNamed(const std::string& name) {
        Node* node = nullptr;
        world_.ForEachRoot([&](Node* root) {
            if (!node) node = Find(root, name);
        });
        ASSERT_NE(node, nullptr) << name;
        // The node may be newer than the last layout, and the tap is aimed at its laid-out
        // rectangle.
        UiSystem::Layout();
        Tap(RectTransform::Of(node)->ScreenRect().center());
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    AdsServer server_;
    HttpClient http_;
    std::unique_ptr<platform::HouseAdNetwork> network_;
    std::vector<ScopedConnection> watched_;
    Node* adsNode_ = nullptr;
    ScopedAssetsRoot assets_{std::filesystem::path(QUORVEL_SOURCE_DIR) / "assets"};
};

TEST_F(AdsManagerTest, InterstitialWaitsItsIntervalLoadsAndShowsAtTheNextSceneChange) {
    for (bool returning : {false, true}) {
        SCOPED_TRACE(returning ? "returning player" : "new player");
        Fresh();
        // Marks the player as returning: the wait in force becomes the start interval, 20 from the
        // configuration, in place of the first interval, 30.
        if (returning) AdsManager::SetInterstitialStartInterval();  // before the configuration arrives
        StartManager();
        ASSERT_TRUE(AdsManager::inited());
        const int wait = returning ? 20 : 30;
        EXPECT_EQ(AdsManager::interstitialInterval(), wait);
        Watch(AdsManager::OnInterstitialShow(), "loaded");
        Watch(AdsManager::OnInterstitialHide(), "closed");

        const double t0 = AdsManager::lastInterstitialTime();
        RunTo(t0 + wait - 0.1);
        EXPECT_FALSE(AdsManager::hasInterstitial()) << "nothing before the wait is over";
        RunTo(t0 + wait + 0.05);
        EXPECT_TRUE(AdsManager::hasInterstitial()) << "loading once it is over";
        LoadScene();  // still loading: nothing is shown
        // A showing would have switched the wait to 40, so the unchanged value proves that none
        // began.
        EXPECT_EQ(AdsManager::interstitialInterval(), wait);
        RunTo(Time::unscaledTime() + 0.5);
        EXPECT_EQ(events_, (std::vector<std::string>{"loaded"}));

        EXPECT_FALSE(AdsManager::isInterstitialShown());
        LoadScene();
        EXPECT_TRUE(AdsManager::isInterstitialShown());
        const double shownAt = Time::unscaledTime();
        EXPECT_EQ(AdsManager::interstitialInterval(), 40) << "the regular wait follows a showing";
        EXPECT_DOUBLE_EQ(AdsManager::lastInterstitialTime(), shownAt);
        RunTo(shownAt + 2.2);
        EXPECT_TRUE(AdsManager::isInterstitialShown());
        TapNamed("InterstitialCloseButton");
        EXPECT_FALSE(AdsManager::isInterstitialShown());
        EXPECT_EQ(events_, (std::vector<std::string>{"loaded", "closed"}));
        EXPECT_FALSE(AdsManager::hasInterstitial());

        // The ad was closed about 2.2 s after it opened. Counted from the closing, the next load
        // would start near 42.2 s, so finding it at 40.05 shows that the count runs from the
        // opening.
        RunTo(shownAt + 39.9);
        EXPECT_FALSE(AdsManager::hasInterstitial()) << "the regular wait counts from the showing";
        RunTo(shownAt + 40.05);
        EXPECT_TRUE(AdsManager::hasInterstitial());
    }
}

TEST_F(AdsManagerTest, RewardedVideoPaidOutRestartsTheInterstitialTimer) {
    StartManager();
    Watch(AdsManager::OnRewardedShow(), "show");
    Watch(AdsManager::OnRewardedFinished(), "finished");
    Watch(AdsManager::OnRewardedHide(), "hide");
    const double t0 = AdsManager::lastInterstitialTime();
    // Without the video an interstitial would start loading at t0 + 30. The video moves the start
    // of the count past t0 + 20, so at t0 + 30.5 there is none, and the next is due 30 s after the
    // new start.
    RunTo(t0 + 20);
    AdsManager::ShowRewarded();
    AdsManager::ShowRewarded();  // ignored while one is in progress
    RunUntil([this] { return events_.size() == 3; });
    EXPECT_EQ(events_, (std::vector<std::string>{"show", "finished", "hide"}));
    const double rewardedAt = AdsManager::lastInterstitialTime();
    EXPECT_GT(rewardedAt, t0 + 20);
    RunTo(t0 + 30.5);
    EXPECT_FALSE(AdsManager::hasInterstitial()) << "no interstitial soon after a rewarded video";
    // No interstitial has been shown yet, so the first interval of 30 still applies, not the
    // regular 40.
    RunTo(rewardedAt + 30.05);
    EXPECT_TRUE(AdsManager::hasInterstitial());
}

TEST_F(AdsManagerTest, PurchaseEndsBannerAndInterstitialsForGoodAlsoAfterARestart) {
    StartManager();
    Watch(AdsManager::OnBannerShow(), "banner shown");
    Watch(AdsManager::OnBannerHide(), "banner hidden");
    // One second covers the network's 0.1 s start and the banner's 0.25 s load.
    RunTo(Time::unscaledTime() + 1);
    ASSERT_TRUE(AdsManager::isBannerShown());
    EXPECT_GT(AdsManager::bannerHeight(), 0);

    platform::Product bought;
    bought.definition = {"quorvel_10hints", "quorvel_10hints", platform::ProductType::Consumable};
    // A consumable is enough to end the ads. The signal is raised directly, with no store
    // involved.
    PurchaseManager::OnPurchase().Raise(bought);
    EXPECT_EQ(events_, (std::vector<std::string>{"banner shown", "banner hidden"}));
    EXPECT_FALSE(AdsManager::isBannerShown());
    EXPECT_EQ(AdsManager::bannerHeight(), 0) << "the banner view is gone";
    EXPECT_EQ(Preferences::Instance().GetInt("HasPurchases"), 1);
    LoadScene();
    EXPECT_FALSE(AdsManager::isBannerShown()) << "a scene change does not bring it back";
    RunTo(AdsManager::lastInterstitialTime() + 31);
    EXPECT_FALSE(AdsManager::hasInterstitial());

    // The next run reads the flag: no banner, no interstitial.
    Fresh(/*keepPreferences=*/true);
    StartManager();
    ASSERT_TRUE(AdsManager::inited());
    EXPECT_TRUE(AdsManager::hasPurchases());
    RunTo(AdsManager::lastInterstitialTime() + 31);
    LoadScene();
    EXPECT_FALSE(AdsManager::isBannerLoaded());
    EXPECT_FALSE(AdsManager::hasInterstitial());
    // Fresh made a new network object, so the count covers this run alone.
    EXPECT_EQ(network_->requestCount(), 0) << "no ad was requested";
}

TEST_F(AdsManagerTest, RequestsAskForNonPersonalisedAdsExactlyWhenConsentIsRefused) {
    struct Case {
        const char* country;
        // No value means the GDPR key is left unset, which is not the same as a stored 0.
        std::optional<int> stored;
        bool npa;
    };
    for (const Case& c : {Case{"US", std::nullopt, false}, Case{"DE", 1, false}, Case{"DE", 0, true}}) {
        SCOPED_TRACE(std::string(c.country) + (c.stored ? " stored " + std::to_string(*c.stored) : ""));
        Fresh();
        server_.SetCountry(200, std::string(R"({"countryCode": ")") + c.country + "\"}");
        if (c.stored) Preferences::Instance().SetInt("GDPR", *c.stored);
        StartManager();
        ASSERT_TRUE(AdsManager::inited());
        RunTo(Time::unscaledTime() + 0.5);  // the banner request
        const auto banner = network_->lastRequestExtras();
        AdsManager::ShowRewarded();
        const auto rewarded = network_->lastRequestExtras();
        // When personalised ads are allowed the extras are empty: the key is absent, not set to 0.
        const std::map<std::string, std::string> expected =
            c.npa ? std::map<std::string, std::string>{{"npa", "1"}} : std::map<std::string, std::string>{};
        EXPECT_EQ(banner, expected);
        EXPECT_EQ(rewarded, expected);
    }
}

TEST_F(AdsManagerTest, ConsentFollowsTheCountryAnswerAndTheStoredAnswer) {
    struct Case {
        const char* name;
        int status;
        const char* body;  // null: the lookup's address refuses connections
        std::optional<int> stored;
        bool eu, access, inited;
    };
    // A stored 0 counts inside the EU alone: the first and third cases hold it and still have
    // access. Inside the EU 1 gives access, while 0 and 7 refuse it. Codes are matched in upper
    // case, so "de" is taken as outside, as are a failed lookup and an answer that is not an
    // object.
    const std::vector<Case> cases = {
        {"network error", 200, nullptr, 0, false, true, true},
        {"server error", 500, R"({"countryCode": "DE"})", std::nullopt, false, true, true},
        {"outside the EU", 200, R"({"countryCode": "US"})", 0, false, true, true},
        {"EU, stored 1", 200, R"({"countryCode": "DE"})", 1, true, true, true},
        {"EU, stored 0", 200, R"({"countryCode": "FR"})", 0, true, false, true},
        {"EU, stored 7", 200, R"({"countryCode": "GB"})", 7, true, false, true},
        {"EU, no answer stored", 200, R"({"countryCode": "DE"})", std::nullopt, true, false, false},
        {"lower-case code", 200, R"({"countryCode": "de"})", std::nullopt, false, true, true},
        {"not an object", 200, R"(["DE"])", std::nullopt, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        if (c.body)
            server_.SetCountry(c.status, c.body);
        else
            UseServer("http://127.0.0.1:1/json");
        if (c.stored) Preferences::Instance().SetInt("GDPR", *c.stored);
        StartManager();
        // An EU player with no stored answer is not initialised by waiting, so knowing the country
        // must end the wait too.
        RunUntil([] { return AdsManager::inited() || AdsManager::euCountry(); });
        EXPECT_EQ(AdsManager::euCountry(), c.eu);
        EXPECT_EQ(AdsManager::inited(), c.inited);
        if (c.inited) {
            EXPECT_EQ(AdsManager::accessGdpr(), c.access);
        }
    }
}

TEST_F(AdsManagerTest, FirstStartConsentWindowCanOnlyBeLeftByAnswering) {
    // An EU country with no stored answer is the one case in the consent table that leaves the ads
    // waiting for the window.
    server_.SetCountry(200, R"({"countryCode": "DE"})");
    std::vector<std::string> debug;
    AdsManager::debugSink() = [&](std::string_view line) { debug.emplace_back(line); };
    StartManager();
    RunUntil([] { return AdsManager::euCountry(); });
    EXPECT_EQ(AdsManager::gdprWindow(), nullptr) << "the window waits for a scene load";
    LoadScene();
    auto* window = dynamic_cast<GDPRWindow*>(AdsManager::gdprWindow());
    ASSERT_NE(window, nullptr);
    Settle();
    EXPECT_FALSE(window->closeButton->activeSelf());
    window->OnOutsideClick();
    PressBack();
    Settle();
    EXPECT_TRUE(WindowsManager::IsWindowOpened("GDPRWindow")) << "outside clicks and the back key are ignored";
    EXPECT_FALSE(AdsManager::inited());
    LoadScene();
    EXPECT_EQ(AdsManager::gdprWindow(), window) << "the trigger runs once";

    window->OnYesButtonClick();
    EXPECT_TRUE(AdsManager::inited());
    EXPECT_TRUE(AdsManager::accessGdpr());
    // The default of -1 tells a missing key from a stored refusal, 0.
    EXPECT_EQ(Preferences::Instance().GetInt("GDPR", -1), 1);
    EXPECT_EQ(debug.front(), "Init: current coutry = DE, is EU = True, personilize = True");
    Settle();
    auto* answer = dynamic_cast<MessageDialog*>(WindowsManager::GetOpenedWindow("MessageDialog"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->kind, MessageDialog::Kind::GDPR);
    EXPECT_EQ(answer->message->text(), Strings::Get("Appodeal_AnswerYes").ToString());
}

TEST_F(AdsManagerTest, FromTheSettingsTheWindowClosesFreelyAndAnAnswerRecreatesTheBannerOnly) {
    StartManager();
    RunTo(Time::unscaledTime() + 0.5);
    ASSERT_TRUE(AdsManager::isBannerLoaded());
    AdsManager::ChangeGDPR(true);
    auto* window = dynamic_cast<GDPRWindow*>(AdsManager::gdprWindow());
    ASSERT_NE(window, nullptr);
    Settle();
    EXPECT_TRUE(window->closeButton->activeSelf());
    window->OnCloseButtonClick();
    Settle();
    EXPECT_TRUE(WindowsManager::isAllWindowsClosed()) << "no answer, no message";
    EXPECT_FALSE(Preferences::Instance().HasKey("GDPR"));

    AdsManager::ChangeGDPR(true);
    Settle();
    dynamic_cast<GDPRWindow*>(AdsManager::gdprWindow())->OnNoButtonClick();
    // The server answered US here, so a refusal given in the settings applies outside the EU as
    // well.
    EXPECT_FALSE(AdsManager::accessGdpr());
    EXPECT_EQ(Preferences::Instance().GetInt("GDPR", -1), 0);
    // Read straight after the click with no frame in between, so the request must go out within
    // the click itself.
    EXPECT_EQ(network_->lastRequestExtras().count("npa"), 1u)
        << "the banner reloads at once without personalisation";
    Settle();
    auto* answer = dynamic_cast<MessageDialog*>(WindowsManager::GetOpenedWindow("MessageDialog"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->message->text(), Strings::Get("Appodeal_AnswerNo").ToString());
}

TEST_F(AdsManagerTest, RemoteConfigurationPlainEscapedOrMalformed) {
    struct Case {
        const char* name;
        std::string body;
        int first, start, regular;
        bool cached;
    };
    // A missing member reads as 0, not as the default of 180. A body that does not parse leaves
    // the three defaults, even though the malformed one holds a readable 15, and is not cached.
    // The escaped case is a JSON string whose text is itself the object, so it has to be
    // un-escaped first.
    const std::vector<Case> cases = {
        {"plain object", kConfig, 30, 20, 40, true},
        {"escaped JSON string",
         R"("{\n  \"interstitialFirstInterval\": 31,\n  \"interstitialStartInterval\": 21,\n  \"interstitialRegularInterval\": 41\n}")",
         31, 21, 41, true},
        {"missing member", R"({"interstitialFirstInterval": 15})", 15, 0, 0, true},
        {"malformed", R"({"interstitialFirstInterval": 15,)", 180, 180, 180, false},
        {"not an object", "[1, 2, 3]", 180, 180, 180, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        server_.SetConfig(200, c.body);
        StartManager();
        EXPECT_EQ(AdsManager::interstitialFirstInterval(), c.first);
        EXPECT_EQ(AdsManager::interstitialStartInterval(), c.start);
        EXPECT_EQ(AdsManager::interstitialRegularInterval(), c.regular);
        EXPECT_EQ(AdsManager::interstitialInterval(), c.first);
        EXPECT_EQ(Preferences::Instance().HasKey("InterstitialIntervals"), c.cached);
    }
}

TEST_F(AdsManagerTest, CachedConfigurationServesWhenTheServerFails) {
    Preferences::Instance().SetString("InterstitialIntervals", kConfig);
    server_.SetConfig(404, "missing");
    // Called before a configuration is loaded, this takes the default start wait of 180. In the
    // schedule test a served configuration then turns it into 20; here the request fails, so the
    // cached values fill the intervals but leave the 180 alone.
    AdsManager::SetInterstitialStartInterval();
    StartManager();
    EXPECT_EQ(AdsManager::interstitialFirstInterval(), 30);
    EXPECT_EQ(AdsManager::interstitialRegularInterval(), 40);
    EXPECT_EQ(AdsManager::interstitialInterval(), 180) << "the wait in force stays as the start-up set it";
    EXPECT_EQ(Preferences::Instance().GetString("InterstitialIntervals"), kConfig);
}

}  // namespace
}  // namespace qv::test
