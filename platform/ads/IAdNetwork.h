// The ad network as the game sees it: initialisation with an application id, a banner view, an
// interstitial and the single rewarded-video object, each loaded with a request and answering
// through notifications that arrive later, on the main thread. A real network's SDK can sit behind
// these interfaces in place of the house-ad stand-in.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdRequestBuilder.h"

namespace qv::platform {

enum class AdErrorCode { InternalError, InvalidRequest, NetworkError, NoFill, NotInitialized };

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// Smart: the full screen width, a height chosen by the network for the screen.
enum class AdSize { Smart };
enum class AdPosition { Bottom, Top };

// A banner view: visible as soon as a load succeeds; Hide and Show toggle it afterwards.
class IBannerView {
public:
    virtual ~IBannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Removes the view; every later call does nothing and no notification follows.
    virtual void Destroy() = 0;
    // Height on the screen in device pixels (0 before it has loaded).
    virtual float GetHeightInPixels() const = 0;

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<> OnAdOpening;             // the player opened the ad's landing content
    Event<> OnAdClosed;              // the player came back from it
    Event<> OnAdLeavingApplication;  // the ad sends the player out of the game
};

// A full-screen ad shown once: load, wait for loaded, show, and it is spent when closed.
class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded ad; does nothing otherwise.
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<> OnAdOpening;  // shown on the screen
    Event<> OnAdClosed;   // closed by the player
    Event<> OnAdLeavingApplication;
};

// The network's one rewarded-video object. A load while another is in progress or while a video
// is showing fails with InvalidRequest. OnAdRewarded comes only when the video was watched to its
// end; closing it earlier gives OnAdClosed alone.
class IRewardedVideoAd {
public:
    virtual ~IRewardedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<> OnAdLoaded;
    Event<const AdError&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdStarted;
    Event<const AdReward&> OnAdRewarded;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    // Starts the network; `onComplete` (optional) is called once it is ready. Ads may be created
    // and loaded at once: their loads wait for the initialisation.
    virtual void Initialize(const std::string& appId, std::function<void()> onComplete = {}) = 0;
    virtual std::unique_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                          AdPosition position) = 0;
    virtual std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual IRewardedVideoAd& RewardedVideo() = 0;
};

}  // namespace qv::platform
