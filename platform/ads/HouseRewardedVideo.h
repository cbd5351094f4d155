// The house-ad network's one rewarded video: a full-screen "video" ("RewardedVideo") with a
// countdown, a progress bar and a close button ("RewardedCloseButton") that is always there; the
// reward comes only at the end, and the simulated viewer of the settings may close it first.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "platform/PlatformTimers.h"
#include "platform/ads/IAdNetwork.h"

namespace qv {
class Image;
class Node;
class RectTransform;
class Text;
}  // namespace qv

namespace qv::platform {

namespace detail {
struct HouseAdsShared;
class AdBackKey;
}

class HouseRewardedVideo : public IRewardedVideoAd {
public:
    enum class State { Idle, Loading, Loaded, Showing };

    explicit HouseRewardedVideo(std::shared_ptr<detail::HouseAdsShared> shared);
    ~HouseRewardedVideo() override;

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override;
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;

    State state() const { return state_; }
    const std::string& adUnitId() const { return adUnitId_; }
    Node* screen() const;

private:
    bool Build();
    // Countdown text, progress bar and the tiles lighting up one by one as the video plays.
    void Refresh();
    void Finish();
    void Close();

    std::shared_ptr<detail::HouseAdsShared> shared_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::unique_ptr<detail::AdBackKey> backKey_;  // while the screen is up
    std::string adUnitId_;
    State state_ = State::Idle;
    bool rewarded_ = false;
    double startedAt_ = 0;
    TimerId rewardTimer_ = 0;
    TimerId autoCloseTimer_ = 0;
    Handle<Node> screen_;
    Text* countdown_ = nullptr;
    RectTransform* progress_ = nullptr;
    Image* tiles_[5] = {};
};

}  // namespace qv::platform
