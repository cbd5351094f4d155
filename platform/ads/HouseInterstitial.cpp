// The house-ad interstitial: its load, its screen on the overlay, the delayed close button.
#include "platform/ads/HouseInterstitial.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/PlatformUi.h"
#include "platform/ads/AdBackKey.h"
#include "platform/ads/HouseAdArt.h"
#include "platform/ads/HouseAdsShared.h"

namespace qv::platform {

// Runs a full-screen ad through load, show and close, with state_ deciding which call is accepted.
// Each showing uses up the loaded ad, so another LoadAd must succeed before the next Show. The
// close button and the back key both end in Close, and both wait for the same delay. Destroy
// resets alive_, the guard of timers, clicks and load answers.
HouseInterstitial::HouseInterstitial(std::shared_ptr<detail::HouseAdsShared> shared, std::string adUnitId)
    : shared_(std::move(shared)), adUnitId_(std::move(adUnitId)) {}

HouseInterstitial::~HouseInterstitial() {
    Destroy();
}

void HouseInterstitial::LoadAd(const AdRequest& request) {
    if (!alive_) return;
    // A load is accepted in the other states, even when an ad is already loaded; that ad then
    // can't be shown until the new answer comes.
    if (state_ == State::Loading || state_ == State::Showing) {
        Log::Warning(detail::kAdsTag, "interstitial {}: load ignored while {}", adUnitId_,
                     state_ == State::Loading ? "loading" : "showing");
        return;
    }
    state_ = State::Loading;
    shared_->Load(
        request, alive_,
        [this] {
            state_ = State::Loaded;
            OnAdLoaded.Raise();
        },
        [this](const AdError& error) {
            state_ = State::Idle;
            OnAdFailedToLoad.Raise(error);
        });
}

void HouseInterstitial::Show() {
    if (!IsLoaded()) {
        if (alive_) Log::Warning(detail::kAdsTag, "interstitial {}: show without a loaded ad", adUnitId_);
        return;
    }
    // Without an overlay nothing is drawn and the state stays as it was, so the loaded ad is not
    // used up.
    if (!Build()) return;
    state_ = State::Showing;
    // The back key looks at the close button's own active flag, so the two become usable at the
    // same moment. Close is posted because it destroys backKey_, whose catcher is still running at
    // that point.
    backKey_ = std::make_unique<detail::AdBackKey>(
        [this] {
            Node* close = closeButton_.Get();
            return close && close->activeSelf();
        },
        [this] { shared_->root.After(0, alive_, [this] { Close(); }); });
    // Posted, so OnAdOpening is raised after Show has returned.
    shared_->root.After(0, alive_, [this] { OnAdOpening.Raise(); });
    shared_->root.After(shared_->settings.interstitialCloseDelay, alive_, [this] {
        if (Node* close = closeButton_.Get()) close->SetActive(true);
    });
}

void HouseInterstitial::Destroy() {
    // Destroying an ad on screen removes it without raising OnAdClosed. Releasing the back key at
    // once gives Escape back to the game.
    if (!alive_) return;
    alive_.reset();
    backKey_.reset();
    ui::DestroyScreen(screen_);
}

Node* HouseInterstitial::screen() const {
    return screen_.Get();
}

bool HouseInterstitial::Build() {
    Node* overlay = shared_->overlay();
    if (!overlay) return false;
    const AdLabels& l = shared_->settings.labels;
    // The background also keeps taps from the game below.
    Node* n = ui::Backdrop(overlay, "Interstitial", ui::palette::kNight)->node();
    screen_ = n;
    Image* glow = ui::Disc(n, "Glow", {0.5f, 0.62f}, {0, 0}, {1000, 1000}, ui::palette::kNightLight);
    glow->raycastTarget = false;
    detail::AddTilesArt(n, "Art", {0.5f, 0.62f}, {0, 0}, 150);
    ui::LabelAt(n, "Title", l.interstitialTitle, {0.5f, 0.42f}, {0, 0}, {940, 200}, 74, Color::White(),
                TextAnchor::MiddleCenter, FontStyle::Bold);
    ui::LabelAt(n, "Text", l.interstitialText, {0.5f, 0.33f}, {0, 0}, {860, 170}, 46, Color(1, 1, 1, 0.72f));
    Button* action = ui::MakeButton(n, "InterstitialActionButton", l.interstitialAction, {0.5f, 0.18f},
                                    {0, 0}, {640, 150}, ui::palette::kAccent, Color::White());
    // The action only raises the event; the ad stays up until it is closed.
    ui::OnClick(action, alive_, [this] { OnAdLeavingApplication.Raise(); });
    ui::Badge(n, "AdBadge", l.adBadge, {0, 1}, {110, -96}, {120, 64}, 36);
    Button* close = detail::AddCloseButton(n, "InterstitialCloseButton", l.close);
    ui::OnClick(close, alive_, [this] { Close(); });
    // Hidden until the timer started in Show turns it on, which also holds off the back key.
    close->node()->SetActive(false);
    closeButton_ = close->node();
    return true;
}

void HouseInterstitial::Close() {
    // A tap and a posted back key may both arrive; the second finds the state already Closed, so
    // OnAdClosed is raised once per showing.
    if (state_ != State::Showing) return;
    state_ = State::Closed;
    backKey_.reset();
    ui::DestroyScreen(screen_);
    // Raised last, with the state already Closed, so a handler can call LoadAd for the next ad
    // straight away.
    OnAdClosed.Raise();
}

}  // namespace qv::platform
