// The advertising manager's banner state: whether the banner is loaded and shown, its height in
// reference-canvas units, and the events the level layout follows.
#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/math/Vec2.h"

namespace qv {

class AdsManager {
public:
    AdsManager() = delete;

    // The banner became visible or hidden.
    static inline Event<> OnBannerShow;
    static inline Event<> OnBannerHide;

    static bool isBannerLoaded() { return _isBannerLoaded; }
    static bool isBannerShown() { return _isBannerShown; }
    static bool canShowBanner() { return true; }
    // The banner's height in units of the 1080x1920 reference canvas; 0 without a banner view.
    static int bannerHeight();
    // The same for a banner `pixelHeight` device pixels high on a `screen`-sized display.
    static int BannerHeightFor(float pixelHeight, Vec2 screen);

    // Makes the loaded banner visible / hides it, raising the matching event.
    static void ShowBanner();
    static void HideBanner();

    // ---- the banner view, as the ad network reports it
    // A banner view now exists, `pixelHeight` device pixels high (not yet loaded).
    static void OnBannerCreated(float pixelHeight);
    // The view's load notification: loaded and shown at once.
    static void OnBannerLoaded();
    // The view was destroyed; the two flags stay as they are.
    static void OnBannerDestroyed();

    // Back to the program-start state (tests).
    static void ResetForTests();

private:
    static inline bool _isBannerLoaded = false;
    static inline bool _isBannerShown = false;
    static inline bool hasPurchases = false;
    static inline std::optional<float> bannerPixelHeight_;  // set while a banner view exists
};

}  // namespace qv
