// Banner state of the advertising manager.
#include "game/ads/AdsManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

namespace qv {

int AdsManager::BannerHeightFor(float pixelHeight, Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return 0;
    const float aspect = screen.x / screen.y;
    const float scale = aspect < 0.5625f ? screen.x / 1080.0f : screen.y / 1920.0f;
    return static_cast<int>(std::ceil(pixelHeight / scale));
}

int AdsManager::bannerHeight() {
    if (!bannerPixelHeight_) return 0;
    const int height = BannerHeightFor(*bannerPixelHeight_, UiSystem::ScreenSize());
    Log::Debug("ads", "Banner height = {}", height);
    return height;
}

void AdsManager::ShowBanner() {
    if (!_isBannerLoaded || hasPurchases || _isBannerShown) return;
    _isBannerShown = true;
    OnBannerShow.Raise();
}

void AdsManager::HideBanner() {
    if (!_isBannerLoaded || !_isBannerShown) return;
    _isBannerShown = false;
    OnBannerHide.Raise();
}

void AdsManager::OnBannerCreated(float pixelHeight) { bannerPixelHeight_ = pixelHeight; }

void AdsManager::OnBannerLoaded() {
    _isBannerLoaded = true;
    _isBannerShown = true;
    OnBannerShow.Raise();
}

void AdsManager::OnBannerDestroyed() { bannerPixelHeight_.reset(); }

void AdsManager::ResetForTests() {
    _isBannerLoaded = false;
    _isBannerShown = false;
    hasPurchases = false;
    bannerPixelHeight_.reset();
    OnBannerShow.DisconnectAll();
    OnBannerHide.DisconnectAll();
}

}  // namespace qv
