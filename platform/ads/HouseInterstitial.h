// The house-ad interstitial: a full-screen ad ("Interstitial") shown once, whose close button
// ("InterstitialCloseButton") appears after a delay and whose action button leaves the game.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "platform/ads/IAdNetwork.h"

namespace qv {
class Node;
}

namespace qv::platform {

namespace detail {
struct HouseAdsShared;
class AdBackKey;
}

class HouseInterstitial : public IInterstitialAd {
public:
    enum class State { Idle, Loading, Loaded, Showing, Closed };

    HouseInterstitial(std::shared_ptr<detail::HouseAdsShared> shared, std::string adUnitId);
    ~HouseInterstitial() override;

    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return alive_ && state_ == State::Loaded; }
    void Show() override;
    void Destroy() override;

    State state() const { return state_; }
    Node* screen() const;

private:
    bool Build();
    void Close();

    std::shared_ptr<detail::HouseAdsShared> shared_;
    std::string adUnitId_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::unique_ptr<detail::AdBackKey> backKey_;  // while the screen is up
    State state_ = State::Idle;
    Handle<Node> screen_;
    Handle<Node> closeButton_;
};

}  // namespace qv::platform
