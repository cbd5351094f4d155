// The ad network stand-in: house ads drawn with the engine's interface toolkit on a persistent
// overlay ("AdNetwork"): a banner strip (HouseBannerView), a full-screen interstitial
// (HouseInterstitial) and a rewarded "video" (HouseRewardedVideo). Fill, latency, failures and the
// viewer of rewarded videos come from AdNetworkSettings; every notification is delivered from the
// overlay's per-frame update.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/HouseRewardedVideo.h"
#include "platform/ads/IAdNetwork.h"

namespace qv::platform {

namespace detail {
struct HouseAdsShared;
}

class HouseAdNetwork : public IAdNetwork {
public:
    explicit HouseAdNetwork(AdNetworkSettings settings = {});
    ~HouseAdNetwork() override;

    // An empty application id is a setup fault: it is logged, and the loads that follow fail.
    void Initialize(const std::string& appId, std::function<void()> onComplete = {}) override;
    std::unique_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize,
                                                  AdPosition position) override;
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    IRewardedVideoAd& RewardedVideo() override { return rewarded_; }

    // ---- the stand-in's own controls, for tests, automation and the command line
    // Changes apply to the loads and screens that follow.
    AdNetworkSettings& settings();
    // Localized texts of the house ads; a banner on screen takes them at once.
    void SetLabels(AdLabels labels);
    bool isInitialized() const;
    const std::string& appId() const;
    // Extras of the last banner, interstitial or rewarded request, and how many requests came.
    const std::map<std::string, std::string>& lastRequestExtras() const;
    int requestCount() const;

private:
    std::shared_ptr<detail::HouseAdsShared> shared_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    HouseRewardedVideo rewarded_;
};

}  // namespace qv::platform
