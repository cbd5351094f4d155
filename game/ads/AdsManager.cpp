// Banner, interstitial schedule, rewarded videos, the purchase flag, and the start-up routines
// that read the remote schedule and settle consent before the first ad.
#include "game/ads/AdsManager.h"

#include <cmath>

#include "engine/core/DumpFields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/ConsentPrompt.h"
#include "game/ads/RemoteConfig.h"
#include "game/core/DeploymentSettings.h"
#include "game/core/PlatformServices.h"
#include "game/core/Settings.h"
#include "game/localization/Strings.h"
#include "game/purchases/PurchaseManager.h"
#include "game/scenes/ScenesManager.h"
#include "platform/ads/IAdNetwork.h"

namespace qv {
namespace {

// Runs the game's ads from one shared State: a bottom banner, interstitials timed in real seconds
// and rewarded videos on request. Start launches two routines side by side, one fetching the
// interstitial intervals, the other settling country and consent. Init follows once consent is
// known, starting the clock, the ad network and the banner. Update then requests an interstitial
// when the interval has passed, and the next finished scene load shows it if it is ready. A
// purchase sets a stored flag that the banner and interstitial paths check, while rewarded videos
// stay available.
const char* TrueFalse(bool value) { return value ? "True" : "False"; }

double Now() { return Time::unscaledTime(); }

// The screen that asks for consent, registered by the consent window for the whole run: it is no
// part of the manager's own state, so a restart of the manager keeps it.
struct ConsentLink {
    ConsentPrompt* prompt = nullptr;
};
// Returns a reference, so SetConsentPrompt can assign through it; the pointer is not owned and
// stays null until a prompt registers.
ConsentPrompt*& consentPrompt() { return GameState::Current().Get<ConsentLink>().prompt; }

}  // namespace

// Defined here because the unique_ptr members need the complete ad types to delete them, and the
// header only forward-declares those types.
AdsManager::State::State() = default;
AdsManager::State::~State() = default;

// True from the moment the ad object is created, so it also covers the time spent loading; it does
// not mean that an ad is ready to show.
bool AdsManager::hasInterstitial() { return state().interstitial != nullptr; }
// Stays true for an abandoned video too, until its load answer arrives and EndRewarded clears the
// pointer.
bool AdsManager::isRewardedInProgress() { return state().rewarded != nullptr; }
Window* AdsManager::gdprWindow() { return consentPrompt() ? consentPrompt()->window() : nullptr; }

// The result can be null, and each caller handles that: the banner and rewarded paths log an
// error, the interstitial path and Init just go on without it.
platform::IAdNetwork* AdsManager::network() {
    return state().networkOverride ? state().networkOverride : PlatformServices::adNetwork();
}

HttpClient& AdsManager::http() {
    return state().httpOverride ? *state().httpOverride : HttpClient::Instance();
}

void AdsManager::DebugLog(std::string_view line) {
    if (state().debugSink) state().debugSink(line);
}

// Reads accessGdpr when the request is built, so a changed answer reaches ads requested afterwards
// and not one already loading. ChangeGDPR recreates the banner for that reason.
platform::AdRequest AdsManager::BuildRequest() {
    platform::AdRequestBuilder builder;
    if (!state().accessGdpr) builder.AddExtra("npa", "1");
    return builder.Build();
}

// ---- banner

int AdsManager::BannerHeightFor(float pixelHeight, Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return 0;
    const float aspect = screen.x / screen.y;
    // Screens narrower than 9:16 scale by width, the others by height. At 540x1200 the aspect is
    // 0.45 and the scale 0.5, so 75 pixels give 150 units. At 1536x2048 the scale is about 1.067,
    // so 90 pixels give 84.375, rounded up to 85 so that the space reserved is not smaller than
    // the banner.
    const float scale = aspect < 0.5625f ? screen.x / 1080.0f : screen.y / 1920.0f;
    return static_cast<int>(std::ceil(pixelHeight / scale));
}

// A real view takes precedence over a height reported through OnBannerCreated; with neither, the
// result is 0 and nothing is logged.
int AdsManager::bannerHeight() {
    float pixels = 0;
    if (state().banner)
        pixels = state().banner->GetHeightInPixels();
    else if (state().bannerPixelHeight)
        pixels = *state().bannerPixelHeight;
    else
        return 0;
    const int height = BannerHeightFor(pixels, UiSystem::ScreenSize());
    DebugLog("Banner height = " + std::to_string(height));
    return height;
}

void AdsManager::InitBanner() {
    if (state().hasPurchases) return;
    platform::IAdNetwork* ads = network();
    if (!ads) {
        Log::Error("ads", "no ad network: the banner is not created");
        return;
    }
    state().banner = ads->CreateBannerView(DeploymentSettings::Current().adBannerUnitId,
                                           platform::AdSize::Smart, platform::AdPosition::Bottom);
    if (!state().banner) return;
    state().bannerConnections.clear();
    // The handlers are connected before LoadAd below, so a network that answers during that call
    // is still heard.
    state().bannerConnections.emplace_back(state().banner->OnAdLoaded.Connect([] { OnBannerLoaded(); }));
    state().bannerConnections.emplace_back(state().banner->OnAdFailedToLoad.Connect(
        [](const platform::AdError& error) { DebugLog("OnBannerFailedToLoad: " + error.message); }));
    state().bannerConnections.emplace_back(state().banner->OnAdOpening.Connect([] {}));
    state().bannerConnections.emplace_back(state().banner->OnAdClosed.Connect([] {}));
    state().bannerConnections.emplace_back(state().banner->OnAdLeavingApplication.Connect([] {}));
    state().banner->LoadAd(BuildRequest());
}

// The view may be in the middle of notifying us, so it is not deleted here. Its handlers are cut
// first, then it is destroyed and moved to the retired list, which keeps the object alive until
// the next Update. The move also leaves banner null, ready for InitBanner.
void AdsManager::DestroyBanner() {
    if (!state().banner) return;
    state().bannerConnections.clear();
    state().banner->Destroy();
    state().retired.push_back(std::shared_ptr<platform::IBannerView>(std::move(state().banner)));
}

void AdsManager::ShowBanner() {
    if (!state()._isBannerLoaded || state().hasPurchases || state()._isBannerShown) return;
    // The flag changes before the event, so listeners that read isBannerShown see the new value.
    // The event is raised even without a view, as when the load was reported through
    // OnBannerLoaded alone.
    state()._isBannerShown = true;
    if (state().banner) state().banner->Show();
    state().OnBannerShow.Raise();
}

void AdsManager::HideBanner() {
    if (!state()._isBannerLoaded || !state()._isBannerShown) return;
    state()._isBannerShown = false;
    if (state().banner) state().banner->Hide();
    state().OnBannerHide.Raise();
}

void AdsManager::OnBannerCreated(float pixelHeight) { state().bannerPixelHeight = pixelHeight; }

// A loaded banner counts as shown at once, without a call to Show; ShowBanner therefore does
// nothing until HideBanner has cleared the flag.
void AdsManager::OnBannerLoaded() {
    state()._isBannerLoaded = true;
    state()._isBannerShown = true;
    state().OnBannerShow.Raise();
}

void AdsManager::OnBannerDestroyed() { state().bannerPixelHeight.reset(); }

// ---- the run

void AdsManager::Start() {
    // The first component to start owns the run. A second one leaves without touching the state,
    // and OnDestroy makes the same check so that its end does not tear down the owner's ads.
    if (state().instance && state().instance != this) {
        Log::Error("ads", "a second ads manager is ignored");
        return;
    }
    state().instance = this;
    if (state().started) return;
    state().started = true;
    // Read before the routines start, because Init may follow from them and InitBanner relies on
    // this flag.
    state().hasPurchases = Preferences::Instance().GetInt(prefsKey, 0) == 1;
    if (!state().hasPurchases)
        state().purchase =
            PurchaseManager::OnPurchase().Connect([](const platform::Product& p) { OnPurchase(p); });
    // The two routines do not wait for each other: Init can run before or after the intervals
    // arrive, and the interval in use may change while the clock is already running.
    StartRoutine(CountryRoutine());
    StartRoutine(RemoteConfigRoutine());
}

void AdsManager::OnDestroy() {
    if (state().instance != this) return;
    state().instance = nullptr;
    state().consentTrigger.Disconnect();
    state().sceneLoad.Disconnect();
    state().purchase.Disconnect();
    // The manager goes with the run: release the ads while their network still exists.
    DestroyBanner();
    DestroyInterstitial();
    EndRewarded();
    state().retired.clear();
}

// The inited flag lets the body run once, whichever consent path arrives here. It also holds back
// Update's schedule and the banner in Reset until then.
void AdsManager::Init() {
    if (state().inited) return;
    state().inited = true;
    DebugLog(std::string("Init: current coutry = ") + state().countryCode + ", is EU = " +
             TrueFalse(state().euCountry) + ", personilize = " + TrueFalse(state().accessGdpr));
    // The first interval counts from here, not from program start. With the default 180, an Init
    // at second 10 lets Update request the first interstitial from second 190.
    state().lastInterstitialTime = Now();
    state().sceneLoad = ScenesManager::OnLoadComplete().Connect([] { OnSceneLoad(); });
    if (platform::IAdNetwork* ads = network()) ads->Initialize(DeploymentSettings::Current().adAppId);
    InitBanner();
}

void AdsManager::Update() {
    // Frees what earlier notifications retired, now that those calls have returned. It stands
    // before the early return so that ads are released after a purchase as well.
    state().retired.clear();
    if (state().hasPurchases || state().interstitial) return;
    if (state().inited && Now() - state().lastInterstitialTime >= state().interstitialInterval)
        LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    // Repeats Update's checks because this method is public; a second call while an ad is held
    // must not replace it.
    if (state().hasPurchases || state().interstitial) return;
    platform::IAdNetwork* ads = network();
    if (!ads) return;
    state().interstitial = ads->CreateInterstitial(DeploymentSettings::Current().adInterstitialUnitId);
    if (!state().interstitial) return;
    state().interstitialConnections.clear();
    // Loading only announces the ad. Showing it is left to OnSceneLoad, so that it does not
    // interrupt a scene.
    state().interstitialConnections.emplace_back(
        state().interstitial->OnAdLoaded.Connect([] { state().OnInterstitialShow.Raise(); }));
    state().interstitialConnections.emplace_back(
        state().interstitial->OnAdFailedToLoad.Connect([](const platform::AdError& error) {
            DebugLog("OnInterstitialFailedToLoad: " + error.message);
            // Destroyed before the event is raised, so listeners find hasInterstitial already
            // false. The object itself survives in the retired list while its notification is
            // still running.
            DestroyInterstitial();
            state().OnInterstitialHide.Raise();
        }));
    state().interstitialConnections.emplace_back(state().interstitial->OnAdOpening.Connect([] {}));
    state().interstitialConnections.emplace_back(state().interstitial->OnAdClosed.Connect([] {
        DestroyInterstitial();
        state().OnInterstitialHide.Raise();
    }));
    state().interstitialConnections.emplace_back(state().interstitial->OnAdLeavingApplication.Connect([] {}));
    state().interstitial->LoadAd(BuildRequest());
}

void AdsManager::DestroyInterstitial() {
    state().interstitialShown = false;
    if (!state().interstitial) return;
    state().interstitialConnections.clear();
    state().interstitial->Destroy();
    state().retired.push_back(std::shared_ptr<platform::IInterstitialAd>(std::move(state().interstitial)));
}

void AdsManager::OnSceneLoad() {
    if (!state()._isBannerShown) ShowBanner();
    if (!state().hasPurchases && state().interstitial && state().interstitial->IsLoaded()) ShowInterstitial();
}

void AdsManager::ShowInterstitial() {
    if (state().hasPurchases || !state().interstitial) return;
    // From the first showing on, the regular interval applies, counted from the moment of showing
    // rather than from the close.
    state().interstitialInterval = state().interstitialRegularInterval;
    state().lastInterstitialTime = Now();
    state().interstitial->Show();
    // Show may close the ad before it returns, and the close handler then destroys it and clears
    // this flag. Testing the pointer keeps the flag from being set for an ad that has gone.
    state().interstitialShown = state().interstitial != nullptr;
}

void AdsManager::SetInterstitialStartInterval() {
    state().interstitialInterval = state().interstitialStartInterval;
    // Before the configuration answer, the start interval is still the default or the cached one.
    // The request is remembered so that RemoteConfigRoutine can apply the fetched value. With
    // fetched values first 60 and start 90, the interval then becomes 90, not 60.
    if (!state().configLoaded) state().needToSetInterstitialStartInterval = true;
}

void AdsManager::ShowRewarded() {
    if (state().rewarded) {
        state().rewardedAbandoned =
            false;  // asked again while the dropped one still loads: it answers this request
        return;
    }
    platform::IAdNetwork* ads = network();
    if (!ads) {
        Log::Error("ads", "no ad network: the rewarded video fails");
        state().OnRewardedFailed.Raise();
        return;
    }
    // The video belongs to the network and is only borrowed here, so EndRewarded drops the pointer
    // without destroying anything.
    state().rewarded = &ads->RewardedVideo();
    platform::IRewardedVideoAd& video = *state().rewarded;
    state().rewardedConnections.clear();
    state().rewardedConnections.emplace_back(video.OnAdLoaded.Connect([] {
        if (!state().rewarded) return;
        // The player gave up while this was loading: end quietly, with no showing and no event.
        if (state().rewardedAbandoned) {
            EndRewarded();
            return;
        }
        // Set before Show, so a CancelRewarded call made during it already counts the video as on
        // screen and leaves it alone.
        state().rewardedOnScreen = true;
        state().rewarded->Show();
        state().OnRewardedShow.Raise();
    }));
    state().rewardedConnections.emplace_back(
        video.OnAdFailedToLoad.Connect([](const platform::AdError& error) {
            DebugLog("OnRewardedFailedToLoad: " + error.message);
            // Copied first because EndRewarded resets the flag. Ending before the event lets a
            // listener call ShowRewarded again and start a new request.
            const bool abandoned = state().rewardedAbandoned;
            EndRewarded();
            if (!abandoned) state().OnRewardedFailed.Raise();
        }));
    state().rewardedConnections.emplace_back(video.OnAdOpening.Connect([] {}));
    state().rewardedConnections.emplace_back(video.OnAdStarted.Connect([] {}));
    state().rewardedConnections.emplace_back(video.OnAdRewarded.Connect([](const platform::AdReward&) {
        // Watching a rewarded video restarts the interstitial clock, so a full interval passes
        // before the next one is requested.
        state().lastInterstitialTime = Now();
        state().OnRewardedFinished.Raise();
    }));
    state().rewardedConnections.emplace_back(video.OnAdClosed.Connect([] {
        EndRewarded();
        state().OnRewardedHide.Raise();
    }));
    state().rewardedConnections.emplace_back(video.OnAdLeavingApplication.Connect([] {}));
    video.LoadAd(BuildRequest(), DeploymentSettings::Current().adRewardedUnitId);
}

void AdsManager::EndRewarded() {
    state().rewardedConnections.clear();
    state().rewarded = nullptr;
    state().rewardedOnScreen = false;
    state().rewardedAbandoned = false;
}

// Only marks the request; the load goes on and its handlers stay connected. The mark is read when
// the load succeeds or fails, and a ShowRewarded before then takes it back.
void AdsManager::CancelRewarded() {
    if (!state().rewarded || state().rewardedOnScreen) return;
    DebugLog("rewarded video abandoned while loading");
    state().rewardedAbandoned = true;
}

// The product is not examined: whichever purchase arrives turns the ads off. The subscription ends
// with the first one, and Reset makes it again.
void AdsManager::OnPurchase(const platform::Product&) {
    state().purchase.Disconnect();
    state().hasPurchases = true;
    Preferences::Instance().SetInt(prefsKey, 1);
    // Hide before destroying, while the view still exists, so that OnBannerHide reaches listeners
    // that made room for the banner.
    HideBanner();
    DestroyBanner();
}

void AdsManager::Reset() {
    state().hasPurchases = false;
    Preferences::Instance().DeleteKey(prefsKey);
    state().lastInterstitialTime = Now();
    // A later purchase in this run turns the ads off again.
    if (!state().purchase.IsConnected())
        state().purchase =
            PurchaseManager::OnPurchase().Connect([](const platform::Product& p) { OnPurchase(p); });
    DestroyBanner();
    // No banner before consent is settled and the network started.
    if (state().inited) InitBanner();
}

// ---- remote configuration and consent

void AdsManager::ApplyIntervals(std::string_view text) {
    const auto intervals = RemoteConfig::ParseIntervals(text);
    if (!intervals) return;
    state().interstitialFirstInterval = intervals->first;
    state().interstitialStartInterval = intervals->start;
    state().interstitialRegularInterval = intervals->regular;
}

Routine AdsManager::RemoteConfigRoutine() {
    Preferences& prefs = Preferences::Instance();
    if (prefs.HasKey(interstitialIntervalsKey)) {
        const std::string cached = prefs.GetString(interstitialIntervalsKey);
        // The cached text was stored already unescaped, so unlike the answer below it is parsed
        // directly.
        if (RemoteConfig::ParseIntervals(cached))
            ApplyIntervals(cached);
        else
            Log::Warning("ads", "the cached interstitial intervals do not parse; the intervals stay as they are");
    }
    std::shared_ptr<HttpRequest> request = http().Get(Settings::remoteConfigUrl() + kRemoteConfigName);
    HttpRequest* pending = request.get();
    // The raw pointer stays valid because the routine's own request variable holds the object
    // until after the wait.
    auto received = [pending] { return pending->isDone(); };
    co_await Until(received);
    if (request->succeeded()) {
        const std::string text = RemoteConfig::Unescape(request->text());
        // Checked before it is stored, so an answer that does not parse cannot replace the last
        // good copy.
        if (RemoteConfig::ParseIntervals(text)) {
            Preferences::Instance().SetString(interstitialIntervalsKey, text);
            ApplyIntervals(text);
            if (state().needToSetInterstitialStartInterval) {
                state().needToSetInterstitialStartInterval = false;
                state().interstitialInterval = state().interstitialStartInterval;
            } else {
                state().interstitialInterval = state().interstitialFirstInterval;
            }
        } else {
            Log::Warning("ads", "the remote configuration is not a JSON object; the intervals stay as they are");
        }
    } else {
        Log::Info("ads", "remote configuration: {}", request->error());
    }
    request.reset();
    // Set after a failure as well: it means the answer is settled, not that it was good. Later
    // calls of SetInterstitialStartInterval then take effect directly.
    state().configLoaded = true;
}

Routine AdsManager::CountryRoutine() {
    std::shared_ptr<HttpRequest> request = http().Get(DeploymentSettings::Current().ipCountryUrl);
    HttpRequest* pending = request.get();
    auto received = [pending] { return pending->isDone(); };
    co_await Until(received);
    // An error status's body is not a country answer.
    const std::string text = request->succeeded() ? request->text() : std::string();
    // The text is a copy of its own, so the request can be released before parsing.
    request.reset();
    if (text.empty()) {
        state().euCountry = false;
        state().accessGdpr = true;
        Init();
        co_return;
    }
    const std::optional<std::string> code = RemoteConfig::ParseCountryCode(text);
    if (!code) Log::Warning("ads", "the country answer is not a JSON object; treated as outside the EU");
    state().countryCode = code.value_or("");
    if (!RemoteConfig::IsEuCountry(state().countryCode)) {
        state().euCountry = false;
        state().accessGdpr = true;
        Init();
        co_return;
    }
    state().euCountry = true;
    Preferences& prefs = Preferences::Instance();
    // An earlier answer is reused without asking again: a stored 1 allows personalised ads, any
    // other number does not.
    if (prefs.HasKey(gdprKey)) {
        state().accessGdpr = prefs.GetInt(gdprKey, 1) == 1;
        Init();
        co_return;
    }
    // With no stored answer, the question waits for the next finished scene load. The subscription
    // cuts itself first so that it asks once. Init is called from the answer, so until then there
    // is no banner and no interstitial schedule.
    state().consentTrigger = ScenesManager::OnLoadComplete().Connect([] {
        state().consentTrigger.Disconnect();
        ChangeGDPR(false);
    });
}

void AdsManager::SetConsentPrompt(ConsentPrompt* prompt) { consentPrompt() = prompt; }

void AdsManager::ChangeGDPR(bool fromSettings) {
    bool opened = false;
    if (consentPrompt()) {
        // The callback can run long after this method returns, so it captures fromSettings by
        // value. Ask's result says only whether the window opened, not what was answered.
        opened = consentPrompt()->Ask(fromSettings, [fromSettings](bool yes) {
            state().accessGdpr = yes;
            Preferences::Instance().SetInt(gdprKey, yes ? 1 : 0);
            if (fromSettings) {
                // Init has already run in this case and would return at once, so the banner alone
                // is rebuilt, and its new request carries the changed answer.
                DestroyBanner();
                InitBanner();
            } else {
                Init();
            }
            DebugLog(std::string("personilize = ") + TrueFalse(state().accessGdpr));
        });
    }
    if (!opened) Log::Error("ads", "the consent window could not be opened");
}

// The values come from the shared State, so the output does not depend on which component is
// asked.
void AdsManager::Dump(DumpFields& out) const {
    out.Add("inited", state().inited);
    out.Add("hasPurchases", state().hasPurchases);
    out.Add("countryCode", state().countryCode);
    out.Add("euCountry", state().euCountry);
    out.Add("accessGdpr", state().accessGdpr);
    out.Add("configLoaded", state().configLoaded);
    out.Add("isBannerLoaded", state()._isBannerLoaded);
    out.Add("isBannerShown", state()._isBannerShown);
    out.Add("interstitialFirstInterval", state().interstitialFirstInterval);
    out.Add("interstitialStartInterval", state().interstitialStartInterval);
    out.Add("interstitialRegularInterval", state().interstitialRegularInterval);
    out.Add("interstitialInterval", state().interstitialInterval);
    out.Add("hasInterstitial", state().interstitial != nullptr);
    out.Add("rewardedInProgress", state().rewarded != nullptr);
}

}  // namespace qv
