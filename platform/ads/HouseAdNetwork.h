// The ad network stand-in: house ads drawn with the engine's interface toolkit on a persistent
// overlay ("AdNetwork"): a banner strip ("AdBanner"), a full-screen interstitial ("Interstitial",
// with "InterstitialCloseButton" after a delay) and a rewarded "video" ("RewardedVideo", with a
// countdown and "RewardedCloseButton"). Fill, latency, failures and the viewer of rewarded videos
// come from AdNetworkSettings; every notification is delivered from the overlay's per-frame update.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/FrameCallback.h"
#include "platform/PlatformRoot.h"
#include "platform/PlatformUi.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/IAdNetwork.h"

namespace qv::platform {

namespace detail {

inline constexpr const char* kAdsTag = "ads";

// State shared by the network and the ads it made, so that an ad may outlive the network object.
struct HouseAdsShared {
    explicit HouseAdsShared(AdNetworkSettings s)
        : settings(std::move(s)), root("AdNetwork", settings.sortingOrder) {}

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
              std::function<void(const AdError&)> onFailed) {
        lastRequestExtras = request.extras();
        ++requestCount;
        if (initState == InitState::NotStarted) {
            AdError error{AdErrorCode::NotInitialized, "The ad network is not initialised"};
            root.After(0, alive, [onFailed, error] { onFailed(error); });
            return;
        }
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

    std::optional<AdError> DecideLoad() const {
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
                filled = Random::Value() < settings.fill.rate;
                break;
        }
        if (!filled) return AdError{AdErrorCode::NoFill, settings.noFillMessage};
        return std::nullopt;
    }

    Node* overlay() { return root.node(); }
};

// "Ad" badge in a corner of a house ad.
inline void AddBadge(Node* parent, const std::string& text, Vec2 anchor, Vec2 position, Vec2 size,
                     float fontSize) {
    Image* badge = ui::Panel(parent, "AdBadge", anchor, position, size, size.y / 2, ui::palette::kGold);
    badge->raycastTarget = false;
    ui::Label(badge->node(), "Label", text, fontSize, ui::palette::kInk, TextAnchor::MiddleCenter,
              FontStyle::Bold);
}

// Five numbered tiles linked in a row: the house ads' picture.
inline Node* AddTilesArt(Node* parent, const std::string& name, Vec2 anchor, Vec2 position, float tile) {
    static constexpr Color kColors[] = {ui::palette::kCoral, ui::palette::kGold, ui::palette::kMint,
                                        ui::palette::kSky, ui::palette::kViolet};
    const float step = tile * 1.22f;
    RectTransform* art = ui::PlaceAt(parent, name, anchor, position, {step * 4 + tile, tile});
    for (int i = 0; i < 4; ++i) {
        RectTransform* link = ui::PlaceAt(art->node(), "Link" + std::to_string(i), {0.5f, 0.5f},
                                          {(i - 1.5f) * step, 0}, {step, tile * 0.1f});
        auto* image = link->node()->AddComponent<Image>();
        image->color = Color(1, 1, 1, 0.35f);
        image->raycastTarget = false;
    }
    for (int i = 0; i < 5; ++i) {
        Image* t = ui::Panel(art->node(), "Tile" + std::to_string(i), {0.5f, 0.5f}, {(i - 2.0f) * step, 0},
                             {tile, tile}, tile * 0.24f, kColors[i]);
        t->raycastTarget = false;
        ui::Label(t->node(), "Number", std::to_string(i + 1), tile * 0.46f, Color::White(),
                  TextAnchor::MiddleCenter, FontStyle::Bold);
    }
    return art->node();
}

// A pill-shaped close button in the top-right corner of a full-screen ad.
inline Button* AddCloseButton(Node* parent, const std::string& name, const std::string& caption) {
    return ui::MakeButton(parent, name, caption + "  \u00d7", {1, 1}, {-170, -96}, {260, 96},
                          Color(1, 1, 1, 0.16f), Color::White(), 40);
}

}  // namespace detail

class HouseBannerView : public IBannerView {
public:
    HouseBannerView(std::shared_ptr<detail::HouseAdsShared> shared, std::string adUnitId, AdPosition position)
        : shared_(std::move(shared)), adUnitId_(std::move(adUnitId)), position_(position) {
        labelsChanged_ = shared_->labelsChanged.Connect([this] { Relabel(); });
    }
    ~HouseBannerView() override { Destroy(); }

    void LoadAd(const AdRequest& request) override {
        if (!alive_) return;
        shared_->Load(
            request, alive_,
            [this] {
                loaded_ = true;
                Build();
                if (Node* n = node_.Get()) n->SetActive(!hidden_);
                OnAdLoaded.Raise();
            },
            [this](const AdError& error) { OnAdFailedToLoad.Raise(error); });
    }
    void Show() override {
        hidden_ = false;
        if (Node* n = node_.Get()) n->SetActive(true);
    }
    void Hide() override {
        hidden_ = true;
        if (Node* n = node_.Get()) n->SetActive(false);
    }
    void Destroy() override {
        if (!alive_) return;
        alive_.reset();
        labelsChanged_.Disconnect();
        qv::Destroy(node_.Get());
        node_.Reset();
    }
    float GetHeightInPixels() const override {
        if (!loaded_ || !alive_) return 0;
        return std::ceil(UiSystem::ScreenSize().y * shared_->settings.bannerHeightFraction);
    }

    const std::string& adUnitId() const { return adUnitId_; }
    bool isVisible() const {
        Node* n = node_.Get();
        return n && n->activeInHierarchy();
    }
    Node* node() const { return node_.Get(); }

private:
    void Build() {
        if (node_.Get()) return;
        Node* overlay = shared_->overlay();
        if (!overlay) return;
        const float f = shared_->settings.bannerHeightFraction;
        const bool bottom = position_ == AdPosition::Bottom;
        RectTransform* strip = ui::Place(overlay, "AdBanner", {0, bottom ? 0 : 1 - f}, {1, bottom ? f : 1});
        Node* n = strip->node();
        node_ = n;
        n->AddComponent<Image>()->color = ui::palette::kNight;
        // A thin accent line on the edge that faces the game.
        const float edgeY = bottom ? 1.0f : 0.0f;
        RectTransform* edge = ui::Place(n, "Edge", {0, edgeY}, {1, edgeY}, {0, bottom ? -6.0f : 0.0f},
                                        {0, bottom ? 0.0f : 6.0f});
        edge->node()->AddComponent<Image>()->color = ui::palette::kAccent;

        // Icon: a rounded tile with three linked dots.
        RectTransform* iconRt = ui::Place(n, "Icon", {0, 0.5f}, {0, 0.5f}, {36, -54}, {144, 54});
        auto* icon = iconRt->node()->AddComponent<Image>();
        icon->sprite = ui::RoundedSprite({108, 108}, 26);
        icon->color = ui::palette::kAccent;
        for (int i = 0; i < 3; ++i) {
            RectTransform* dot = ui::PlaceAt(iconRt->node(), "Dot" + std::to_string(i), {0.5f, 0.5f},
                                             {(i - 1) * 30.0f, (i == 1 ? 14.0f : -10.0f)}, {24, 24});
            auto* d = dot->node()->AddComponent<Image>();
            d->sprite = ui::DiscSprite();
            d->color = i == 1 ? ui::palette::kGold : Color::White();
        }
        title_ = ui::LabelAt(n, "Title", "", {0, 0.5f}, {0, 0}, {0, 0}, 44, Color::White(),
                             TextAnchor::LowerLeft, FontStyle::Bold);
        RectTransform* titleRt = title_->rectTransform();
        titleRt->SetAnchors({0, 0.5f}, {1, 0.5f});
        titleRt->SetOffsetMin({176, 2});
        titleRt->SetOffsetMax({-300, 56});
        text_ = ui::LabelAt(n, "Text", "", {0, 0.5f}, {0, 0}, {0, 0}, 34, Color(1, 1, 1, 0.72f),
                            TextAnchor::UpperLeft);
        RectTransform* textRt = text_->rectTransform();
        textRt->SetAnchors({0, 0.5f}, {1, 0.5f});
        textRt->SetOffsetMin({176, -50});
        textRt->SetOffsetMax({-300, -4});
        text_->wrap = false;
        text_->bestFit = true;
        text_->minFontSize = 22;

        Button* open = ui::MakeButton(n, "AdBannerButton", "", {1, 0.5f}, {-150, 0}, {236, 92},
                                      ui::palette::kAccent, Color::White(), 38);
        action_ = ui::CaptionOf(open);
        ui::OnClick(open, alive_, [this] { OnTap(); });
        ui::OnClick(n->AddComponent<Button>(), alive_, [this] { OnTap(); });
        detail::AddBadge(n, shared_->settings.labels.adBadge, {0, 1}, {52, -26}, {72, 36}, 24);
        Relabel();
    }
    void Relabel() {
        const AdLabels& l = shared_->settings.labels;
        if (!node_.Get()) return;
        title_->SetText(l.bannerTitle);
        text_->SetText(l.bannerText);
        if (action_) action_->SetText(l.bannerAction);
        if (Node* badge = node_->Find("AdBadge/Label")) badge->GetComponent<Text>()->SetText(l.adBadge);
    }
    // A tap opens the advertiser's page outside the game and comes back.
    void OnTap() {
        if (!alive_) return;
        shared_->root.After(0, alive_, [this] {
            OnAdOpening.Raise();
            if (!alive_) return;
            OnAdLeavingApplication.Raise();
            if (!alive_) return;
            OnAdClosed.Raise();
        });
    }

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

class HouseInterstitial : public IInterstitialAd {
public:
    enum class State { Idle, Loading, Loaded, Showing, Closed };

    HouseInterstitial(std::shared_ptr<detail::HouseAdsShared> shared, std::string adUnitId)
        : shared_(std::move(shared)), adUnitId_(std::move(adUnitId)) {}
    ~HouseInterstitial() override { Destroy(); }

    void LoadAd(const AdRequest& request) override {
        if (!alive_) return;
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
    bool IsLoaded() const override { return alive_ && state_ == State::Loaded; }
    void Show() override {
        if (!IsLoaded()) {
            if (alive_) Log::Warning(detail::kAdsTag, "interstitial {}: show without a loaded ad", adUnitId_);
            return;
        }
        if (!Build()) return;
        state_ = State::Showing;
        shared_->root.After(0, alive_, [this] { OnAdOpening.Raise(); });
        shared_->root.After(shared_->settings.interstitialCloseDelay, alive_, [this] {
            if (Node* close = closeButton_.Get()) close->SetActive(true);
        });
    }
    void Destroy() override {
        if (!alive_) return;
        alive_.reset();
        qv::Destroy(screen_.Get());
        screen_.Reset();
    }

    State state() const { return state_; }
    Node* screen() const { return screen_.Get(); }

private:
    bool Build() {
        Node* overlay = shared_->overlay();
        if (!overlay) return false;
        const AdLabels& l = shared_->settings.labels;
        RectTransform* root = ui::Place(overlay, "Interstitial", {0, 0}, {1, 1});
        Node* n = root->node();
        screen_ = n;
        n->AddComponent<Image>()->color = ui::palette::kNight;  // also keeps taps from the game below
        RectTransform* glowRt = ui::PlaceAt(n, "Glow", {0.5f, 0.62f}, {0, 0}, {1000, 1000});
        auto* glow = glowRt->node()->AddComponent<Image>();
        glow->sprite = ui::DiscSprite();
        glow->color = ui::palette::kNightLight;
        glow->raycastTarget = false;
        detail::AddTilesArt(n, "Art", {0.5f, 0.62f}, {0, 0}, 150);
        ui::LabelAt(n, "Title", l.interstitialTitle, {0.5f, 0.42f}, {0, 0}, {940, 200}, 74, Color::White(),
                    TextAnchor::MiddleCenter, FontStyle::Bold);
        ui::LabelAt(n, "Text", l.interstitialText, {0.5f, 0.33f}, {0, 0}, {860, 170}, 46,
                    Color(1, 1, 1, 0.72f));
        Button* action = ui::MakeButton(n, "InterstitialActionButton", l.interstitialAction, {0.5f, 0.18f},
                                        {0, 0}, {640, 150}, ui::palette::kAccent, Color::White());
        ui::OnClick(action, alive_, [this] { OnAdLeavingApplication.Raise(); });
        detail::AddBadge(n, l.adBadge, {0, 1}, {110, -96}, {120, 64}, 36);
        Button* close = detail::AddCloseButton(n, "InterstitialCloseButton", l.close);
        ui::OnClick(close, alive_, [this] { Close(); });
        close->node()->SetActive(false);
        closeButton_ = close->node();
        return true;
    }
    void Close() {
        if (state_ != State::Showing) return;
        state_ = State::Closed;
        qv::Destroy(screen_.Get());
        screen_.Reset();
        OnAdClosed.Raise();
    }

    std::shared_ptr<detail::HouseAdsShared> shared_;
    std::string adUnitId_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    State state_ = State::Idle;
    Handle<Node> screen_;
    Handle<Node> closeButton_;
};

class HouseRewardedVideo : public IRewardedVideoAd {
public:
    enum class State { Idle, Loading, Loaded, Showing };

    explicit HouseRewardedVideo(std::shared_ptr<detail::HouseAdsShared> shared)
        : shared_(std::move(shared)) {}
    ~HouseRewardedVideo() override {
        alive_.reset();
        qv::Destroy(screen_.Get());
    }

    void LoadAd(const AdRequest& request, const std::string& adUnitId) override {
        if (state_ == State::Loading || state_ == State::Showing) {
            AdError error{AdErrorCode::InvalidRequest, state_ == State::Loading
                                                           ? "A rewarded video is already loading"
                                                           : "A rewarded video is showing"};
            shared_->root.After(0, alive_, [this, error] { OnAdFailedToLoad.Raise(error); });
            return;
        }
        adUnitId_ = adUnitId;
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
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override {
        if (state_ != State::Loaded) {
            Log::Warning(detail::kAdsTag, "rewarded video: show without a loaded video");
            return;
        }
        if (!Build()) return;
        state_ = State::Showing;
        rewarded_ = false;
        startedAt_ = Time::unscaledTime();
        const AdNetworkSettings& s = shared_->settings;
        shared_->root.After(0, alive_, [this] {
            OnAdOpening.Raise();
            if (state_ == State::Showing) OnAdStarted.Raise();
        });
        rewardTimer_ = shared_->root.After(s.rewardedDuration, alive_, [this] { Finish(); });
        if (s.rewardedOutcome == RewardedOutcome::CloseEarly)
            autoCloseTimer_ = shared_->root.After(std::min(s.closeEarlyAfter, s.rewardedDuration * 0.5f),
                                                  alive_, [this] { Close(); });
        Refresh();
    }

    State state() const { return state_; }
    const std::string& adUnitId() const { return adUnitId_; }
    Node* screen() const { return screen_.Get(); }

private:
    bool Build() {
        Node* overlay = shared_->overlay();
        if (!overlay) return false;
        const AdLabels& l = shared_->settings.labels;
        RectTransform* root = ui::Place(overlay, "RewardedVideo", {0, 0}, {1, 1});
        Node* n = root->node();
        screen_ = n;
        n->AddComponent<Image>()->color = Color::FromHex(0x0a0f1c);
        ui::LabelAt(n, "Title", l.rewardedTitle, {0.5f, 0.86f}, {0, 0}, {900, 120}, 60, Color::White(),
                    TextAnchor::MiddleCenter, FontStyle::Bold);
        Image* frame = ui::Panel(n, "Video", {0.5f, 0.6f}, {0, 0}, {960, 640}, 48, ui::palette::kNightLight);
        frame->raycastTarget = false;
        Node* art = detail::AddTilesArt(frame->node(), "Art", {0.5f, 0.5f}, {0, 0}, 140);
        for (int i = 0; i < 5; ++i) tiles_[i] = art->Find("Tile" + std::to_string(i))->GetComponent<Image>();
        countdown_ = ui::LabelAt(n, "Countdown", "", {0.5f, 0.3f}, {0, 0}, {900, 110}, 60, Color::White(),
                                 TextAnchor::MiddleCenter, FontStyle::Bold);
        RectTransform* track = ui::PlaceAt(n, "Progress", {0.5f, 0.24f}, {0, 0}, {860, 18});
        auto* trackImage = track->node()->AddComponent<Image>();
        trackImage->color = Color(1, 1, 1, 0.16f);
        trackImage->raycastTarget = false;
        progress_ = ui::Place(track->node(), "Fill", {0, 0}, {0, 1});
        auto* fill = progress_->node()->AddComponent<Image>();
        fill->color = ui::palette::kGold;
        fill->raycastTarget = false;
        detail::AddBadge(n, l.adBadge, {0, 1}, {110, -96}, {120, 64}, 36);
        Button* close = detail::AddCloseButton(n, "RewardedCloseButton", l.close);
        ui::OnClick(close, alive_, [this] { Close(); });
        n->AddComponent<FrameCallback>()->onUpdate = [this, alive = std::weak_ptr<void>(alive_)] {
            if (!alive.expired()) Refresh();
        };
        return true;
    }
    // Countdown text, progress bar and the tiles lighting up one by one as the video plays.
    void Refresh() {
        if (!screen_.Get()) return;
        const AdNetworkSettings& s = shared_->settings;
        const double elapsed = Time::unscaledTime() - startedAt_;
        const float t = rewarded_ || s.rewardedDuration <= 0
                            ? 1.0f
                            : static_cast<float>(std::clamp(elapsed / s.rewardedDuration, 0.0, 1.0));
        progress_->anchorMax = {t, 1};
        for (int i = 0; i < 5; ++i)
            tiles_[i]->color = tiles_[i]->color.WithAlpha(t * 5 >= i + 1 ? 1.0f : 0.3f);
        if (rewarded_) {
            countdown_->SetText(s.labels.rewardedEarned);
        } else {
            const int left = static_cast<int>(std::ceil(std::max(0.0, s.rewardedDuration - elapsed) - 1e-6));
            countdown_->SetText(FormatLabel(s.labels.rewardedCountdown, std::to_string(left)));
        }
    }
    void Finish() {
        if (state_ != State::Showing) return;
        rewarded_ = true;
        Refresh();
        const AdNetworkSettings& s = shared_->settings;
        std::weak_ptr<void> alive = alive_;
        OnAdRewarded.Raise(AdReward{s.rewardType, s.rewardAmount});
        if (alive.expired() || state_ != State::Showing) return;
        if (s.rewardedOutcome == RewardedOutcome::Complete)
            autoCloseTimer_ = shared_->root.After(s.closeAfterReward, alive_, [this] { Close(); });
    }
    void Close() {
        if (state_ != State::Showing) return;
        shared_->root.Cancel(rewardTimer_);
        shared_->root.Cancel(autoCloseTimer_);
        state_ = State::Idle;
        qv::Destroy(screen_.Get());
        screen_.Reset();
        OnAdClosed.Raise();
    }

    std::shared_ptr<detail::HouseAdsShared> shared_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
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

class HouseAdNetwork : public IAdNetwork {
public:
    explicit HouseAdNetwork(AdNetworkSettings settings = {})
        : shared_(std::make_shared<detail::HouseAdsShared>(std::move(settings))), rewarded_(shared_) {}

    // An empty application id is a setup fault: it is logged, and the loads that follow fail.
    void Initialize(const std::string& appId, std::function<void()> onComplete = {}) override {
        if (appId.empty()) {
            Log::Error(detail::kAdsTag, "Initialize: the application id is empty; no ad will load");
            return;
        }
        if (shared_->initState != detail::HouseAdsShared::InitState::NotStarted) {
            if (onComplete) {
                if (shared_->initState == detail::HouseAdsShared::InitState::Ready)
                    shared_->root.After(0, alive_, std::move(onComplete));
                else
                    shared_->waitingForInit.push_back(std::move(onComplete));
            }
            return;
        }
        shared_->appId = appId;
        shared_->initState = detail::HouseAdsShared::InitState::Starting;
        if (onComplete) shared_->waitingForInit.push_back(std::move(onComplete));
        std::weak_ptr<void> alive = shared_;
        shared_->root.After(shared_->settings.initDelay, alive, [shared = shared_.get()] {
            shared->initState = detail::HouseAdsShared::InitState::Ready;
            auto waiting = std::move(shared->waitingForInit);
            shared->waitingForInit.clear();
            for (auto& call : waiting) call();
        });
    }
    std::unique_ptr<IBannerView> CreateBannerView(const std::string& adUnitId, AdSize,
                                                  AdPosition position) override {
        return std::make_unique<HouseBannerView>(shared_, adUnitId, position);
    }
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) override {
        return std::make_unique<HouseInterstitial>(shared_, adUnitId);
    }
    IRewardedVideoAd& RewardedVideo() override { return rewarded_; }

    // ---- the stand-in's own controls, for tests, automation and the command line
    // Changes apply to the loads and screens that follow.
    AdNetworkSettings& settings() { return shared_->settings; }
    // Localized texts of the house ads; a banner on screen takes them at once.
    void SetLabels(AdLabels labels) {
        shared_->settings.labels = std::move(labels);
        shared_->labelsChanged.Raise();
    }
    bool isInitialized() const { return shared_->initState == detail::HouseAdsShared::InitState::Ready; }
    const std::string& appId() const { return shared_->appId; }
    // Extras of the last banner, interstitial or rewarded request, and how many requests came.
    const std::map<std::string, std::string>& lastRequestExtras() const { return shared_->lastRequestExtras; }
    int requestCount() const { return shared_->requestCount; }

private:
    std::shared_ptr<detail::HouseAdsShared> shared_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    HouseRewardedVideo rewarded_;
};

}  // namespace qv::platform
