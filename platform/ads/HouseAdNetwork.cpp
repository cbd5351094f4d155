// The house-ad network: its initialisation, the ads it makes, and the stand-in's own controls.
#include "platform/ads/HouseAdNetwork.h"

#include <utility>

#include "engine/core/Log.h"
#include "platform/ads/HouseAdsShared.h"
#include "platform/ads/HouseBannerView.h"
#include "platform/ads/HouseInterstitial.h"

namespace qv::platform {

// Fronts a state object that is shared with each ad it makes, so ads keep working on the same
// settings, overlay and request record after this object is gone. Initialize takes that state from
// NotStarted through Starting to Ready, once. Completion callbacks and loads that arrive while it
// is Starting wait in one list and run in order of arrival.
HouseAdNetwork::HouseAdNetwork(AdNetworkSettings settings)
    : shared_(std::make_shared<detail::HouseAdsShared>(std::move(settings))), rewarded_(shared_) {}

HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::Initialize(const std::string& appId, std::function<void()> onComplete) {
    using InitState = detail::HouseAdsShared::InitState;
    // The state stays NotStarted and onComplete is not called, so a later call with a real id can
    // still start the network.
    if (appId.empty()) {
        Log::Error(detail::kAdsTag, "Initialize: the application id is empty; no ad will load");
        return;
    }
    // A repeated call keeps the first application id and the running timer; only its callback is
    // taken, posted if the network is Ready, queued otherwise.
    if (shared_->initState != InitState::NotStarted) {
        if (onComplete) {
            if (shared_->initState == InitState::Ready)
                shared_->root.After(0, alive_, std::move(onComplete));
            else
                shared_->waitingForInit.push_back(std::move(onComplete));
        }
        return;
    }
    shared_->appId = appId;
    shared_->initState = InitState::Starting;
    if (onComplete) shared_->waitingForInit.push_back(std::move(onComplete));
    // The guard is the shared state, not alive_, so initialisation also finishes for ads that
    // outlived the network object. The call captures a raw pointer because root, a member of that
    // state, would otherwise hold its own owner.
    std::weak_ptr<void> alive = shared_;
    shared_->root.After(shared_->settings.initDelay, alive, [shared = shared_.get()] {
        // Ready is set before the waiting calls run, so a load made from one of them is scheduled
        // directly instead of joining a list that has already been drained.
        shared->initState = InitState::Ready;
        auto waiting = std::move(shared->waitingForInit);
        shared->waitingForInit.clear();
        for (auto& call : waiting) call();
    });
}

std::unique_ptr<IBannerView> HouseAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize,
                                                              AdPosition position) {
    return std::make_unique<HouseBannerView>(shared_, adUnitId, position);
}

std::unique_ptr<IInterstitialAd> HouseAdNetwork::CreateInterstitial(const std::string& adUnitId) {
    return std::make_unique<HouseInterstitial>(shared_, adUnitId);
}

AdNetworkSettings& HouseAdNetwork::settings() {
    return shared_->settings;
}

void HouseAdNetwork::SetLabels(AdLabels labels) {
    // Stored before the event is raised, because banners reread the settings when they hear it.
    shared_->settings.labels = std::move(labels);
    shared_->labelsChanged.Raise();
}

bool HouseAdNetwork::isInitialized() const {
    return shared_->initState == detail::HouseAdsShared::InitState::Ready;
}

const std::string& HouseAdNetwork::appId() const {
    return shared_->appId;
}

const std::map<std::string, std::string>& HouseAdNetwork::lastRequestExtras() const {
    return shared_->lastRequestExtras;
}

int HouseAdNetwork::requestCount() const {
    return shared_->requestCount;
}

}  // namespace qv::platform
