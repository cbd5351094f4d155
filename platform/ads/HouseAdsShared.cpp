// Loads of the house-ad network: recorded, held until the initialisation ends, answered after the
// latency with a fill decided by the settings.
#include "platform/ads/HouseAdsShared.h"

#include <utility>

#include "engine/core/Random.h"

namespace qv::platform::detail {

// Turns each load into exactly one scheduled answer, success or error, by way of root's timer and
// never from inside Load itself. Loads made during initialisation share the waiting list with the
// completion callbacks. The overlay's sorting order is read from the settings member, so settings
// must stay declared before root.
HouseAdsShared::HouseAdsShared(AdNetworkSettings s)
    : settings(std::move(s)), root("AdNetwork", settings.sortingOrder) {}

void HouseAdsShared::Load(const AdRequest& request, const std::weak_ptr<void>& alive,
                          std::function<void()> onLoaded, std::function<void(const AdError&)> onFailed) {
    lastRequestExtras = request.extras();
    ++requestCount;
    // Unlike a load made while Starting, this one is not queued: it fails even if Initialize
    // follows right after.
    if (initState == InitState::NotStarted) {
        AdError error{AdErrorCode::NotInitialized, "The ad network is not initialised"};
        root.After(0, alive, [onFailed, error] { onFailed(error); });
        return;
    }
    // The latency starts when this runs. With the defaults, a load made just after Initialize is
    // answered after about 0.2 + 0.5 = 0.7 s. The outcome is decided at that point, from the
    // settings as they are then.
    auto answer = [this, alive, onLoaded = std::move(onLoaded), onFailed = std::move(onFailed)] {
        root.After(settings.latency, alive, [this, onLoaded, onFailed] {
            if (std::optional<AdError> error = DecideLoad())
                onFailed(*error);
            else
                onLoaded();
        });
    };
    if (initState == InitState::Ready)
        answer();
    else
        waitingForInit.push_back(std::move(answer));
}

std::optional<AdError> HouseAdsShared::DecideLoad() const {
    // A configured error wins over every fill mode, including Always.
    if (!settings.loadError.empty()) return AdError{AdErrorCode::NetworkError, settings.loadError};
    bool filled = true;
    switch (settings.fill.mode) {
        case AdFillMode::Always:
            filled = true;
            break;
        case AdFillMode::Never:
            filled = false;
            break;
        case AdFillMode::Rate:
            // Only this mode draws a random number, so the others leave the shared sequence
            // untouched. At rate 0.25, a draw of 0.10 fills and 0.60 does not.
            filled = Random::Value() < settings.fill.rate;
            break;
    }
    if (!filled) return AdError{AdErrorCode::NoFill, settings.noFillMessage};
    return std::nullopt;
}

}  // namespace qv::platform::detail
