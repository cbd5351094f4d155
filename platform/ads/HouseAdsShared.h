// State shared by the house-ad network and the ads it made, so that an ad may outlive the network
// object: settings, the persistent overlay, the initialisation and the record of requests.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "platform/PlatformRoot.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/IAdNetwork.h"

namespace qv::platform::detail {

inline constexpr const char* kAdsTag = "ads";

struct HouseAdsShared {
    explicit HouseAdsShared(AdNetworkSettings s);

    enum class InitState { NotStarted, Starting, Ready };

    AdNetworkSettings settings;
    PlatformRoot root;
    InitState initState = InitState::NotStarted;
    std::string appId;
    std::vector<std::function<void()>> waitingForInit;
    std::map<std::string, std::string> lastRequestExtras;
    int requestCount = 0;
    Event<> labelsChanged;

    // Records the request and answers it after the latency (counted from the end of the
    // initialisation): `onLoaded`, or `onFailed` with the error.
    void Load(const AdRequest& request, const std::weak_ptr<void>& alive, std::function<void()> onLoaded,
              std::function<void(const AdError&)> onFailed);
    // The answer to a load by the settings: a network error, no fill, or nothing (filled).
    std::optional<AdError> DecideLoad() const;

    Node* overlay() { return root.node(); }
};

}  // namespace qv::platform::detail
