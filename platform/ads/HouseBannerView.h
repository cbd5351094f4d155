// The house-ad banner: a full-width strip ("AdBanner") at the bottom or top of the screen, shown
// as soon as it loads, whose tap ("AdBannerButton" or the strip) leaves the game and comes back.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "platform/ads/IAdNetwork.h"

namespace qv {
class Node;
class Text;
}  // namespace qv

namespace qv::platform {

namespace detail {
struct HouseAdsShared;
}

class HouseBannerView : public IBannerView {
public:
    HouseBannerView(std::shared_ptr<detail::HouseAdsShared> shared, std::string adUnitId,
                    AdPosition position);
    ~HouseBannerView() override;

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    float GetHeightInPixels() const override;

    const std::string& adUnitId() const { return adUnitId_; }
    bool isVisible() const;
    Node* node() const;

private:
    void Build();
    void Relabel();
    // A tap opens the advertiser's page outside the game and comes back.
    void OnTap();

    std::shared_ptr<detail::HouseAdsShared> shared_;
    std::string adUnitId_;
    AdPosition position_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Handle<Node> node_;
    Text* title_ = nullptr;
    Text* text_ = nullptr;
    Text* action_ = nullptr;
    bool loaded_ = false;
    bool hidden_ = false;
    ScopedConnection labelsChanged_;
};

}  // namespace qv::platform
