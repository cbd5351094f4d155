// The advertising manager: the banner at the bottom of the screen, interstitials between scenes on
// a real-time schedule, rewarded videos on request, the purchase flag that ends banners and
// interstitials for good, and, before any ad, the remote schedule, the country lookup and the
// consent answer. The state is static; the one component runs the schedule check every frame and
// the start-up routines.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec2.h"

namespace qv {

class HttpClient;
class ConsentPrompt;
class Window;

namespace platform {
class IAdNetwork;
class IBannerView;
class IInterstitialAd;
class IRewardedVideoAd;
class AdRequest;
struct Product;
}  // namespace platform

class AdsManager : public Component {
    QV_COMPONENT(AdsManager)

public:
    static constexpr const char* prefsKey = "HasPurchases";
    static constexpr const char* gdprKey = "GDPR";
    static constexpr const char* interstitialIntervalsKey = "InterstitialIntervals";
    static constexpr const char* kRemoteConfigName = "android.json";
    static constexpr int kDefaultInterval = 180;

    // ---- events
    static inline Event<> OnBannerShow;
    static inline Event<> OnBannerHide;
    static inline Event<> OnInterstitialShow;  // an interstitial has loaded
    static inline Event<> OnInterstitialHide;  // closed by the player, or its load failed
    static inline Event<> OnRewardedShow;
    static inline Event<> OnRewardedFailed;
    static inline Event<> OnRewardedFinished;
    static inline Event<> OnRewardedHide;

    static inline AdsManager* instance = nullptr;

    // ---- where the manager's services come from; unset, the platform's ad network and the
    // game's HTTP client (tests set their own)
    static inline platform::IAdNetwork* networkOverride = nullptr;
    static inline HttpClient* httpOverride = nullptr;
    // The diagnostic sink; unset, it writes nothing.
    static inline std::function<void(std::string_view)> debugSink;

    // ---- banner
    static bool isBannerLoaded() { return _isBannerLoaded; }
    static bool isBannerShown() { return _isBannerShown; }
    static bool canShowBanner() { return true; }
    // The banner's height in units of the 1080x1920 reference canvas; 0 without a banner view.
    static int bannerHeight();
    // The same for a banner `pixelHeight` device pixels high on a `screen`-sized display.
    static int BannerHeightFor(float pixelHeight, Vec2 screen);
    static void ShowBanner();
    static void HideBanner();

    // ---- the run
    // Once per run, after consent is settled: the timer, scene loads, the network and the banner.
    static void Init();
    static void ShowRewarded();
    // The player gave up waiting: a rewarded video still loading is dropped, so it is neither
    // shown nor answered when it arrives (unless ShowRewarded asks again before that). A video
    // already on screen plays on.
    static void CancelRewarded();
    static void SetInterstitialStartInterval();
    static void LoadInterstitial();
    static void ShowInterstitial();
    // Forgets the purchase flag and recreates the banner (developer command).
    static void Reset();
    // Asks for consent through the registered prompt (the consent window).
    static void ChangeGDPR(bool fromSettings);
    // The screen that asks for consent; the consent window registers itself here.
    static void SetConsentPrompt(ConsentPrompt* prompt);
    static void DebugLog(std::string_view line);

    // ---- state, read-only
    static bool hasPurchases() { return hasPurchases_; }
    static bool inited() { return inited_; }
    static bool started() { return started_; }
    static bool configLoaded() { return configLoaded_; }
    static bool euCountry() { return euCountry_; }
    static bool accessGdpr() { return accessGdpr_; }
    static const std::string& countryCode() { return countryCode_; }
    static int interstitialFirstInterval() { return interstitialFirstInterval_; }
    static int interstitialStartInterval() { return interstitialStartInterval_; }
    static int interstitialRegularInterval() { return interstitialRegularInterval_; }
    static int interstitialInterval() { return interstitialInterval_; }
    static double lastInterstitialTime() { return lastInterstitialTime_; }
    static bool hasInterstitial();
    // An interstitial covers the game: from its showing until the player closes it.
    static bool isInterstitialShown() { return interstitialShown_; }
    static bool isRewardedInProgress();
    static Window* gdprWindow();

    // ---- a banner view without a network (layout tests)
    static void OnBannerCreated(float pixelHeight);
    static void OnBannerLoaded();
    static void OnBannerDestroyed();

    // Program-start state (tests).
    static void ResetForTests();

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static platform::IAdNetwork* network();
    static HttpClient& http();
    static platform::AdRequest BuildRequest();
    static void InitBanner();
    static void DestroyBanner();
    static void DestroyInterstitial();
    static void EndRewarded();
    static void OnSceneLoad();
    static void OnPurchase(const platform::Product& product);
    static void ApplyIntervals(std::string_view text);

    Routine RemoteConfigRoutine();
    Routine CountryRoutine();

    static inline bool _isBannerLoaded = false;
    static inline bool _isBannerShown = false;
    static inline bool interstitialShown_ = false;
    static inline bool hasPurchases_ = false;
    static inline bool started_ = false;
    static inline bool inited_ = false;
    static inline bool configLoaded_ = false;
    static inline bool euCountry_ = false;
    static inline bool accessGdpr_ = false;
    static inline std::string countryCode_;
    static inline int interstitialFirstInterval_ = kDefaultInterval;
    static inline int interstitialStartInterval_ = kDefaultInterval;
    static inline int interstitialRegularInterval_ = kDefaultInterval;
    static inline int interstitialInterval_ = kDefaultInterval;
    static inline double lastInterstitialTime_ = 0;
    static inline bool needToSetInterstitialStartInterval_ = false;
    static inline std::optional<float> bannerPixelHeight_;  // a view reported without a network

};

}  // namespace qv
