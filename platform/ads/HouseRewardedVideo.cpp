// The house-ad rewarded video: its load, the playing "video" with countdown and progress, the
// reward at the end and the simulated viewer's close.
#include "platform/ads/HouseRewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/FrameCallback.h"
#include "platform/ads/AdBackKey.h"
#include "platform/PlatformUi.h"
#include "platform/ads/HouseAdArt.h"
#include "platform/ads/HouseAdsShared.h"

namespace qv::platform {

// Plays a simulated video ad and reports its course through events. A load takes state_ from Idle
// through Loading to Loaded, Show takes it to Showing, and Close or a failed load brings it back
// to Idle, so a closed video needs a new load. Show builds the screen and starts the timer that
// ends in Finish, which gives the reward, while a per-frame Refresh only draws the progress since
// startedAt_. Timers, clicks and the frame callback are tied to alive_, which the destructor
// resets first.
HouseRewardedVideo::HouseRewardedVideo(std::shared_ptr<detail::HouseAdsShared> shared)
    : shared_(std::move(shared)) {}

HouseRewardedVideo::~HouseRewardedVideo() {
    // alive_ goes before the screen, so the frame callback finds its weak pointer expired and no
    // longer touches this object. No OnAdClosed is raised on this path.
    alive_.reset();
    backKey_.reset();
    ui::DestroyScreen(screen_);
}

void HouseRewardedVideo::LoadAd(const AdRequest& request, const std::string& adUnitId) {
    if (state_ == State::Loading || state_ == State::Showing) {
        AdError error{AdErrorCode::InvalidRequest, state_ == State::Loading
                                                       ? "A rewarded video is already loading"
                                                       : "A rewarded video is showing"};
        // The refusal is raised from a timer, not from inside LoadAd, and leaves the running load
        // or video untouched.
        shared_->root.After(0, alive_, [this, error] { OnAdFailedToLoad.Raise(error); });
        return;
    }
    adUnitId_ = adUnitId;
    state_ = State::Loading;
    shared_->Load(
        request, alive_,
        [this] {
            // The state changes before the event, so a handler of OnAdLoaded can call Show
            // directly.
            state_ = State::Loaded;
            OnAdLoaded.Raise();
        },
        [this](const AdError& error) {
            state_ = State::Idle;
            OnAdFailedToLoad.Raise(error);
        });
}

void HouseRewardedVideo::Show() {
    if (state_ != State::Loaded) {
        Log::Warning(detail::kAdsTag, "rewarded video: show without a loaded video");
        return;
    }
    // Without an overlay the ad stays Loaded, so Show can be tried again.
    if (!Build()) return;
    state_ = State::Showing;
    // Its close button is always there: the back key closes it as the button would.
    backKey_ = std::make_unique<detail::AdBackKey>([] { return true; },
                                                   [this] { shared_->root.After(0, alive_, [this] { Close(); }); });
    rewarded_ = false;
    startedAt_ = Time::unscaledTime();
    const AdNetworkSettings& s = shared_->settings;
    shared_->root.After(0, alive_, [this] {
        OnAdOpening.Raise();
        if (state_ == State::Showing) OnAdStarted.Raise();
    });
    rewardTimer_ = shared_->root.After(s.rewardedDuration, alive_, [this] { Finish(); });
    // The early close is capped at half the duration so that it comes before the reward: with
    // closeEarlyAfter 4 and a duration of 5, it fires at 2.5.
    if (s.rewardedOutcome == RewardedOutcome::CloseEarly)
        autoCloseTimer_ = shared_->root.After(std::min(s.closeEarlyAfter, s.rewardedDuration * 0.5f), alive_,
                                              [this] { Close(); });
    Refresh();
}

Node* HouseRewardedVideo::screen() const {
    return screen_.Get();
}

bool HouseRewardedVideo::Build() {
    Node* overlay = shared_->overlay();
    if (!overlay) return false;
    const AdLabels& l = shared_->settings.labels;
    Node* n = ui::Backdrop(overlay, "RewardedVideo", Color::FromHex(0x0a0f1c))->node();
    screen_ = n;
    ui::LabelAt(n, "Title", l.rewardedTitle, {0.5f, 0.86f}, {0, 0}, {900, 120}, 60, Color::White(),
                TextAnchor::MiddleCenter, FontStyle::Bold);
    Image* frame = ui::Panel(n, "Video", {0.5f, 0.6f}, {0, 0}, {960, 640}, 48, ui::palette::kNightLight);
    frame->raycastTarget = false;
    Node* art = detail::AddTilesArt(frame->node(), "Art", {0.5f, 0.5f}, {0, 0}, 140);
    // Relies on AddTilesArt naming its children Tile0 to Tile4, each with an Image; the results
    // are used without a null check.
    for (int i = 0; i < 5; ++i) tiles_[i] = art->Find("Tile" + std::to_string(i))->GetComponent<Image>();
    countdown_ = ui::LabelAt(n, "Countdown", "", {0.5f, 0.3f}, {0, 0}, {900, 110}, 60, Color::White(),
                             TextAnchor::MiddleCenter, FontStyle::Bold);
    Image* track = ui::Fill(n, "Progress", {0.5f, 0.24f}, {0, 0}, {860, 18}, Color(1, 1, 1, 0.16f));
    track->raycastTarget = false;
    progress_ = ui::Place(track->node(), "Fill", {0, 0}, {0, 1});
    auto* fill = progress_->node()->AddComponent<Image>();
    fill->color = ui::palette::kGold;
    fill->raycastTarget = false;
    ui::Badge(n, "AdBadge", l.adBadge, {0, 1}, {110, -96}, {120, 64}, 36);
    Button* close = detail::AddCloseButton(n, "RewardedCloseButton", l.close);
    ui::OnClick(close, alive_, [this] { Close(); });
    // The callback belongs to the node, not to this object, so it holds a weak pointer and checks
    // it before using this.
    n->AddComponent<FrameCallback>()->onUpdate = [this, alive = std::weak_ptr<void>(alive_)] {
        if (!alive.expired()) Refresh();
    };
    return true;
}

void HouseRewardedVideo::Refresh() {
    // countdown_, progress_ and tiles_ are plain pointers into the screen's nodes, so they may be
    // used only while the screen exists.
    if (!screen_.Get()) return;
    const AdNetworkSettings& s = shared_->settings;
    const double elapsed = Time::unscaledTime() - startedAt_;
    // A duration of zero or less counts as fully played, which also avoids dividing by zero.
    const float t = rewarded_ || s.rewardedDuration <= 0
                        ? 1.0f
                        : static_cast<float>(std::clamp(elapsed / s.rewardedDuration, 0.0, 1.0));
    progress_->anchorMax = {t, 1};
    // Tile i lights once t reaches (i + 1) / 5: at t = 0.5 the product is 2.5, so tiles 0 and 1
    // are lit.
    for (int i = 0; i < 5; ++i) tiles_[i]->color = tiles_[i]->color.WithAlpha(t * 5 >= i + 1 ? 1.0f : 0.3f);
    if (rewarded_) {
        countdown_->SetText(s.labels.rewardedEarned);
    } else {
        // Rounds up, so 3.8 seconds left reads 4. The small subtraction keeps a rounding error
        // just above 3 from showing 4.
        const int left = static_cast<int>(std::ceil(std::max(0.0, s.rewardedDuration - elapsed) - 1e-6));
        countdown_->SetText(FormatLabel(s.labels.rewardedCountdown, std::to_string(left)));
    }
}

void HouseRewardedVideo::Finish() {
    if (state_ != State::Showing) return;
    // Set before Refresh, which then draws a full bar and the earned text even if the clock reads
    // slightly short of the duration.
    rewarded_ = true;
    Refresh();
    const AdNetworkSettings& s = shared_->settings;
    // A reward handler may destroy this object, so the weak pointer is tested before any member is
    // read again.
    std::weak_ptr<void> alive = alive_;
    OnAdRewarded.Raise(AdReward{s.rewardType, s.rewardAmount});
    if (alive.expired() || state_ != State::Showing) return;
    if (s.rewardedOutcome == RewardedOutcome::Complete)
        autoCloseTimer_ = shared_->root.After(s.closeAfterReward, alive_, [this] { Close(); });
}

void HouseRewardedVideo::Close() {
    if (state_ != State::Showing) return;
    // A timer left running could reach into the next video, where state_ is Showing again, and
    // reward or close it too soon.
    shared_->root.Cancel(rewardTimer_);
    shared_->root.Cancel(autoCloseTimer_);
    // Idle is set before OnAdClosed is raised, so a handler can load the next video at once.
    state_ = State::Idle;
    backKey_.reset();
    ui::DestroyScreen(screen_);
    OnAdClosed.Raise();
}

}  // namespace qv::platform
