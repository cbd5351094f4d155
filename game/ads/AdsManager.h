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
#include "game/core/GameState.h"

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
    static Event<>& OnBannerShow() { return state().OnBannerShow; }
    static Event<>& OnBannerHide() { return state().OnBannerHide; }
    static Event<>& OnInterstitialShow() { return state().OnInterstitialShow; }  // an interstitial has loaded
    static Event<>& OnInterstitialHide() {
        return state().OnInterstitialHide;
    }  // closed by the player, or its load failed
    static Event<>& OnRewardedShow() { return state().OnRewardedShow; }
    static Event<>& OnRewardedFailed() { return state().OnRewardedFailed; }
    static Event<>& OnRewardedFinished() { return state().OnRewardedFinished; }
    static Event<>& OnRewardedHide() { return state().OnRewardedHide; }

    static AdsManager*& instance() { return state().instance; }

    // ---- where the manager's services come from; unset, the platform's ad network and the
    // game's HTTP client (tests set their own)
    static platform::IAdNetwork*& networkOverride() { return state().networkOverride; }
    static HttpClient*& httpOverride() { return state().httpOverride; }
    // The diagnostic sink; unset, it writes nothing.
    static std::function<void(std::string_view)>& debugSink() { return state().debugSink; }

    // ---- banner
    static bool isBannerLoaded() { return state()._isBannerLoaded; }
    static bool isBannerShown() { return state()._isBannerShown; }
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
    static bool hasPurchases() { return state().hasPurchases; }
    static bool inited() { return state().inited; }
    static bool started() { return state().started; }
    static bool configLoaded() { return state().configLoaded; }
    static bool euCountry() { return state().euCountry; }
    static bool accessGdpr() { return state().accessGdpr; }
    static const std::string& countryCode() { return state().countryCode; }
    static int interstitialFirstInterval() { return state().interstitialFirstInterval; }
    static int interstitialStartInterval() { return state().interstitialStartInterval; }
    static int interstitialRegularInterval() { return state().interstitialRegularInterval; }
    static int interstitialInterval() { return state().interstitialInterval; }
    static double lastInterstitialTime() { return state().lastInterstitialTime; }
    static bool hasInterstitial();
    // An interstitial covers the game: from its showing until the player closes it.
    static bool isInterstitialShown() { return state().interstitialShown; }
    static bool isRewardedInProgress();
    static Window* gdprWindow();

    // ---- a banner view without a network (layout tests)
    static void OnBannerCreated(float pixelHeight);
    static void OnBannerLoaded();
    static void OnBannerDestroyed();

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

public:
    // What the manager remembers for the run; the game state holds it (a test restarts it).
    struct State {
        State();
        ~State();  // where the ad types are complete
        State(const State&) = delete;
        State& operator=(const State&) = delete;
        // The ad objects of the run, then the subscriptions, which go first.
        std::unique_ptr<platform::IBannerView> banner;
        std::unique_ptr<platform::IInterstitialAd> interstitial;
        platform::IRewardedVideoAd* rewarded = nullptr;
        bool rewardedOnScreen = false;
        // The player stopped waiting for the loading video: its answer is dropped unless asked for again.
        bool rewardedAbandoned = false;
        // Ads destroyed inside their own notification; released on the next frame.
        std::vector<std::shared_ptr<void>> retired;
        Event<> OnBannerShow;
        Event<> OnBannerHide;
        Event<> OnInterstitialShow;  // an interstitial has loaded
        Event<> OnInterstitialHide;  // closed by the player, or its load failed
        Event<> OnRewardedShow;
        Event<> OnRewardedFailed;
        Event<> OnRewardedFinished;
        Event<> OnRewardedHide;
        AdsManager* instance = nullptr;
        platform::IAdNetwork* networkOverride = nullptr;
        HttpClient* httpOverride = nullptr;
        std::function<void(std::string_view)> debugSink;
        bool _isBannerLoaded = false;
        bool _isBannerShown = false;
        bool interstitialShown = false;
        bool hasPurchases = false;
        bool started = false;
        bool inited = false;
        bool configLoaded = false;
        bool euCountry = false;
        bool accessGdpr = false;
        std::string countryCode;
        int interstitialFirstInterval = kDefaultInterval;
        int interstitialStartInterval = kDefaultInterval;
        int interstitialRegularInterval = kDefaultInterval;
        int interstitialInterval = kDefaultInterval;
        double lastInterstitialTime = 0;
        bool needToSetInterstitialStartInterval = false;
        std::optional<float> bannerPixelHeight;  // a view reported without a network
        std::vector<ScopedConnection> bannerConnections;
        std::vector<ScopedConnection> interstitialConnections;
        std::vector<ScopedConnection> rewardedConnections;
        ScopedConnection sceneLoad;
        ScopedConnection consentTrigger;
        ScopedConnection purchase;
    };

private:
    static State& state() { return GameState::Current().Get<State>(); }
};

}  // namespace qv
