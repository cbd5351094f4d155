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

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The ad objects and the subscriptions of the run.
std::unique_ptr<platform::IBannerView> banner_;
std::unique_ptr<platform::IInterstitialAd> interstitial_;
platform::IRewardedVideoAd* rewarded_ = nullptr;
bool rewardedOnScreen_ = false;
// The player stopped waiting for the loading video: its answer is dropped unless asked for again.
bool rewardedAbandoned_ = false;
// Ads destroyed inside their own notification; released on the next frame.
std::vector<std::shared_ptr<void>> retired_;
std::vector<ScopedConnection> bannerConnections_;
std::vector<ScopedConnection> interstitialConnections_;
std::vector<ScopedConnection> rewardedConnections_;
ScopedConnection sceneLoad_;
ScopedConnection consentTrigger_;
ScopedConnection purchase_;
ConsentPrompt* consentPrompt_ = nullptr;
double Now() { return Time::unscaledTime(); }

}  // namespace

bool AdsManager::hasInterstitial() { return interstitial_ != nullptr; }
bool AdsManager::isRewardedInProgress() { return rewarded_ != nullptr; }
Window* AdsManager::gdprWindow() { return consentPrompt_ ? consentPrompt_->window() : nullptr; }

platform::IAdNetwork* AdsManager::network() {
    return networkOverride ? networkOverride : PlatformServices::adNetwork();
}

HttpClient& AdsManager::http() { return httpOverride ? *httpOverride : HttpClient::Instance(); }

void AdsManager::DebugLog(std::string_view line) {
    if (debugSink) debugSink(line);
}

platform::AdRequest AdsManager::BuildRequest() {
    platform::AdRequestBuilder builder;
    if (!accessGdpr_) builder.AddExtra("npa", "1");
    return builder.Build();
}

// ---- banner

int AdsManager::BannerHeightFor(float pixelHeight, Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return 0;
    const float aspect = screen.x / screen.y;
    const float scale = aspect < 0.5625f ? screen.x / 1080.0f : screen.y / 1920.0f;
    return static_cast<int>(std::ceil(pixelHeight / scale));
}

int AdsManager::bannerHeight() {
    float pixels = 0;
    if (banner_)
        pixels = banner_->GetHeightInPixels();
    else if (bannerPixelHeight_)
        pixels = *bannerPixelHeight_;
    else
        return 0;
    const int height = BannerHeightFor(pixels, UiSystem::ScreenSize());
    DebugLog("Banner height = " + std::to_string(height));
    return height;
}

void AdsManager::InitBanner() {
    if (hasPurchases_) return;
    platform::IAdNetwork* ads = network();
    if (!ads) {
        Log::Error("ads", "no ad network: the banner is not created");
        return;
    }
    banner_ = ads->CreateBannerView(DeploymentSettings::Current().adBannerUnitId, platform::AdSize::Smart,
                                    platform::AdPosition::Bottom);
    if (!banner_) return;
    bannerConnections_.clear();
    bannerConnections_.emplace_back(banner_->OnAdLoaded.Connect([] { OnBannerLoaded(); }));
    bannerConnections_.emplace_back(banner_->OnAdFailedToLoad.Connect(
        [](const platform::AdError& error) { DebugLog("OnBannerFailedToLoad: " + error.message); }));
    bannerConnections_.emplace_back(banner_->OnAdOpening.Connect([] {}));
    bannerConnections_.emplace_back(banner_->OnAdClosed.Connect([] {}));
    bannerConnections_.emplace_back(banner_->OnAdLeavingApplication.Connect([] {}));
    banner_->LoadAd(BuildRequest());
}

void AdsManager::DestroyBanner() {
    if (!banner_) return;
    bannerConnections_.clear();
    banner_->Destroy();
    retired_.push_back(std::shared_ptr<platform::IBannerView>(std::move(banner_)));
}

void AdsManager::ShowBanner() {
    if (!_isBannerLoaded || hasPurchases_ || _isBannerShown) return;
    _isBannerShown = true;
    if (banner_) banner_->Show();
    OnBannerShow.Raise();
}

void AdsManager::HideBanner() {
    if (!_isBannerLoaded || !_isBannerShown) return;
    _isBannerShown = false;
    if (banner_) banner_->Hide();
    OnBannerHide.Raise();
}

void AdsManager::OnBannerCreated(float pixelHeight) { bannerPixelHeight_ = pixelHeight; }

void AdsManager::OnBannerLoaded() {
    _isBannerLoaded = true;
    _isBannerShown = true;
    OnBannerShow.Raise();
}

void AdsManager::OnBannerDestroyed() { bannerPixelHeight_.reset(); }

// ---- the run

void AdsManager::Start() {
    if (instance && instance != this) {
        Log::Error("ads", "a second ads manager is ignored");
        return;
    }
    instance = this;
    if (started_) return;
    started_ = true;
    hasPurchases_ = Preferences::Instance().GetInt(prefsKey, 0) == 1;
    if (!hasPurchases_)
        purchase_ = PurchaseManager::OnPurchase().Connect([](const platform::Product& p) { OnPurchase(p); });
    StartRoutine(CountryRoutine());
    StartRoutine(RemoteConfigRoutine());
}

void AdsManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    consentTrigger_.Disconnect();
    sceneLoad_.Disconnect();
    purchase_.Disconnect();
    // The manager goes with the run: release the ads while their network still exists.
    DestroyBanner();
    DestroyInterstitial();
    EndRewarded();
    retired_.clear();
}

void AdsManager::Init() {
    if (inited_) return;
    inited_ = true;
    DebugLog(std::string("Init: current coutry = ") + countryCode_ + ", is EU = " + TrueFalse(euCountry_) +
             ", personilize = " + TrueFalse(accessGdpr_));
    lastInterstitialTime_ = Now();
    sceneLoad_ = ScenesManager::OnLoadComplete().Connect([] { OnSceneLoad(); });
    if (platform::IAdNetwork* ads = network()) ads->Initialize(DeploymentSettings::Current().adAppId);
    InitBanner();
}

void AdsManager::Update() {
    retired_.clear();
    if (hasPurchases_ || interstitial_) return;
    if (inited_ && Now() - lastInterstitialTime_ >= interstitialInterval_) LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    if (hasPurchases_ || interstitial_) return;
    platform::IAdNetwork* ads = network();
    if (!ads) return;
    interstitial_ = ads->CreateInterstitial(DeploymentSettings::Current().adInterstitialUnitId);
    if (!interstitial_) return;
    interstitialConnections_.clear();
    interstitialConnections_.emplace_back(interstitial_->OnAdLoaded.Connect([] { OnInterstitialShow.Raise(); }));
    interstitialConnections_.emplace_back(
        interstitial_->OnAdFailedToLoad.Connect([](const platform::AdError& error) {
            DebugLog("OnInterstitialFailedToLoad: " + error.message);
            DestroyInterstitial();
            OnInterstitialHide.Raise();
        }));
    interstitialConnections_.emplace_back(interstitial_->OnAdOpening.Connect([] {}));
    interstitialConnections_.emplace_back(interstitial_->OnAdClosed.Connect([] {
        DestroyInterstitial();
        OnInterstitialHide.Raise();
    }));
    interstitialConnections_.emplace_back(interstitial_->OnAdLeavingApplication.Connect([] {}));
    interstitial_->LoadAd(BuildRequest());
}

void AdsManager::DestroyInterstitial() {
    interstitialShown_ = false;
    if (!interstitial_) return;
    interstitialConnections_.clear();
    interstitial_->Destroy();
    retired_.push_back(std::shared_ptr<platform::IInterstitialAd>(std::move(interstitial_)));
}

void AdsManager::OnSceneLoad() {
    if (!_isBannerShown) ShowBanner();
    if (!hasPurchases_ && interstitial_ && interstitial_->IsLoaded()) ShowInterstitial();
}

void AdsManager::ShowInterstitial() {
    if (hasPurchases_ || !interstitial_) return;
    interstitialInterval_ = interstitialRegularInterval_;
    lastInterstitialTime_ = Now();
    interstitial_->Show();
    interstitialShown_ = interstitial_ != nullptr;
}

void AdsManager::SetInterstitialStartInterval() {
    interstitialInterval_ = interstitialStartInterval_;
    if (!configLoaded_) needToSetInterstitialStartInterval_ = true;
}

void AdsManager::ShowRewarded() {
    if (rewarded_) {
        rewardedAbandoned_ = false;  // asked again while the dropped one still loads: it answers this request
        return;
    }
    platform::IAdNetwork* ads = network();
    if (!ads) {
        Log::Error("ads", "no ad network: the rewarded video fails");
        OnRewardedFailed.Raise();
        return;
    }
    rewarded_ = &ads->RewardedVideo();
    platform::IRewardedVideoAd& video = *rewarded_;
    rewardedConnections_.clear();
    rewardedConnections_.emplace_back(video.OnAdLoaded.Connect([] {
        if (!rewarded_) return;
        if (rewardedAbandoned_) {
            EndRewarded();
            return;
        }
        rewardedOnScreen_ = true;
        rewarded_->Show();
        OnRewardedShow.Raise();
    }));
    rewardedConnections_.emplace_back(video.OnAdFailedToLoad.Connect([](const platform::AdError& error) {
        DebugLog("OnRewardedFailedToLoad: " + error.message);
        const bool abandoned = rewardedAbandoned_;
        EndRewarded();
        if (!abandoned) OnRewardedFailed.Raise();
    }));
    rewardedConnections_.emplace_back(video.OnAdOpening.Connect([] {}));
    rewardedConnections_.emplace_back(video.OnAdStarted.Connect([] {}));
    rewardedConnections_.emplace_back(video.OnAdRewarded.Connect([](const platform::AdReward&) {
        lastInterstitialTime_ = Now();
        OnRewardedFinished.Raise();
    }));
    rewardedConnections_.emplace_back(video.OnAdClosed.Connect([] {
        EndRewarded();
        OnRewardedHide.Raise();
    }));
    rewardedConnections_.emplace_back(video.OnAdLeavingApplication.Connect([] {}));
    video.LoadAd(BuildRequest(), DeploymentSettings::Current().adRewardedUnitId);
}

void AdsManager::EndRewarded() {
    rewardedConnections_.clear();
    rewarded_ = nullptr;
    rewardedOnScreen_ = false;
    rewardedAbandoned_ = false;
}

void AdsManager::CancelRewarded() {
    if (!rewarded_ || rewardedOnScreen_) return;
    DebugLog("rewarded video abandoned while loading");
    rewardedAbandoned_ = true;
}

void AdsManager::OnPurchase(const platform::Product&) {
    purchase_.Disconnect();
    hasPurchases_ = true;
    Preferences::Instance().SetInt(prefsKey, 1);
    HideBanner();
    DestroyBanner();
}

void AdsManager::Reset() {
    hasPurchases_ = false;
    Preferences::Instance().DeleteKey(prefsKey);
    lastInterstitialTime_ = Now();
    // A later purchase in this run turns the ads off again.
    if (!purchase_.IsConnected())
        purchase_ = PurchaseManager::OnPurchase().Connect([](const platform::Product& p) { OnPurchase(p); });
    DestroyBanner();
    // No banner before consent is settled and the network started.
    if (inited_) InitBanner();
}

// ---- remote configuration and consent

void AdsManager::ApplyIntervals(std::string_view text) {
    const auto intervals = RemoteConfig::ParseIntervals(text);
    if (!intervals) return;
    interstitialFirstInterval_ = intervals->first;
    interstitialStartInterval_ = intervals->start;
    interstitialRegularInterval_ = intervals->regular;
}

Routine AdsManager::RemoteConfigRoutine() {
    Preferences& prefs = Preferences::Instance();
    if (prefs.HasKey(interstitialIntervalsKey)) {
        const std::string cached = prefs.GetString(interstitialIntervalsKey);
        if (RemoteConfig::ParseIntervals(cached))
            ApplyIntervals(cached);
        else
            Log::Warning("ads", "the cached interstitial intervals do not parse; the intervals stay as they are");
    }
    std::shared_ptr<HttpRequest> request = http().Get(Settings::remoteConfigUrl() + kRemoteConfigName);
    HttpRequest* pending = request.get();
    auto received = [pending] { return pending->isDone(); };
    co_await Until(received);
    if (request->succeeded()) {
        const std::string text = RemoteConfig::Unescape(request->text());
        if (RemoteConfig::ParseIntervals(text)) {
            Preferences::Instance().SetString(interstitialIntervalsKey, text);
            ApplyIntervals(text);
            if (needToSetInterstitialStartInterval_) {
                needToSetInterstitialStartInterval_ = false;
                interstitialInterval_ = interstitialStartInterval_;
            } else {
                interstitialInterval_ = interstitialFirstInterval_;
            }
        } else {
            Log::Warning("ads", "the remote configuration is not a JSON object; the intervals stay as they are");
        }
    } else {
        Log::Info("ads", "remote configuration: {}", request->error());
    }
    request.reset();
    configLoaded_ = true;
}

Routine AdsManager::CountryRoutine() {
    std::shared_ptr<HttpRequest> request = http().Get(DeploymentSettings::Current().ipCountryUrl);
    HttpRequest* pending = request.get();
    auto received = [pending] { return pending->isDone(); };
    co_await Until(received);
    // An error status's body is not a country answer.
    const std::string text = request->succeeded() ? request->text() : std::string();
    request.reset();
    if (text.empty()) {
        euCountry_ = false;
        accessGdpr_ = true;
        Init();
        co_return;
    }
    const std::optional<std::string> code = RemoteConfig::ParseCountryCode(text);
    if (!code) Log::Warning("ads", "the country answer is not a JSON object; treated as outside the EU");
    countryCode_ = code.value_or("");
    if (!RemoteConfig::IsEuCountry(countryCode_)) {
        euCountry_ = false;
        accessGdpr_ = true;
        Init();
        co_return;
    }
    euCountry_ = true;
    Preferences& prefs = Preferences::Instance();
    if (prefs.HasKey(gdprKey)) {
        accessGdpr_ = prefs.GetInt(gdprKey, 1) == 1;
        Init();
        co_return;
    }
    consentTrigger_ = ScenesManager::OnLoadComplete().Connect([] {
        consentTrigger_.Disconnect();
        ChangeGDPR(false);
    });
}

void AdsManager::SetConsentPrompt(ConsentPrompt* prompt) { consentPrompt_ = prompt; }

void AdsManager::ChangeGDPR(bool fromSettings) {
    bool opened = false;
    if (consentPrompt_) {
        opened = consentPrompt_->Ask(fromSettings, [fromSettings](bool yes) {
            accessGdpr_ = yes;
            Preferences::Instance().SetInt(gdprKey, yes ? 1 : 0);
            if (fromSettings) {
                DestroyBanner();
                InitBanner();
            } else {
                Init();
            }
            DebugLog(std::string("personilize = ") + TrueFalse(accessGdpr_));
        });
    }
    if (!opened) Log::Error("ads", "the consent window could not be opened");
}

void AdsManager::ResetForTests() {
    _isBannerLoaded = _isBannerShown = hasPurchases_ = interstitialShown_ = false;
    started_ = inited_ = configLoaded_ = euCountry_ = accessGdpr_ = false;
    countryCode_.clear();
    interstitialFirstInterval_ = interstitialStartInterval_ = interstitialRegularInterval_ = kDefaultInterval;
    interstitialInterval_ = kDefaultInterval;
    lastInterstitialTime_ = 0;
    needToSetInterstitialStartInterval_ = false;
    bannerPixelHeight_.reset();
    bannerConnections_.clear();
    interstitialConnections_.clear();
    rewardedConnections_.clear();
    banner_.reset();
    interstitial_.reset();
    rewarded_ = nullptr;
    rewardedOnScreen_ = false;
    rewardedAbandoned_ = false;
    retired_.clear();
    sceneLoad_.Disconnect();
    consentTrigger_.Disconnect();
    purchase_.Disconnect();
    instance = nullptr;
    networkOverride = nullptr;
    httpOverride = nullptr;
    debugSink = nullptr;
    for (Event<>* e : {&OnBannerShow, &OnBannerHide, &OnInterstitialShow, &OnInterstitialHide, &OnRewardedShow,
                       &OnRewardedFailed, &OnRewardedFinished, &OnRewardedHide})
        e->DisconnectAll();
}

void AdsManager::Dump(DumpFields& out) const {
    out.Add("inited", inited_);
    out.Add("hasPurchases", hasPurchases_);
    out.Add("countryCode", countryCode_);
    out.Add("euCountry", euCountry_);
    out.Add("accessGdpr", accessGdpr_);
    out.Add("configLoaded", configLoaded_);
    out.Add("isBannerLoaded", _isBannerLoaded);
    out.Add("isBannerShown", _isBannerShown);
    out.Add("interstitialFirstInterval", interstitialFirstInterval_);
    out.Add("interstitialStartInterval", interstitialStartInterval_);
    out.Add("interstitialRegularInterval", interstitialRegularInterval_);
    out.Add("interstitialInterval", interstitialInterval_);
    out.Add("hasInterstitial", interstitial_ != nullptr);
    out.Add("rewardedInProgress", rewarded_ != nullptr);
}

}  // namespace qv
