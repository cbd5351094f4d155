// The house-ad banner: its load, visibility, strip drawn on the overlay, texts and tap.
#include "platform/ads/HouseBannerView.h"

#include <cmath>
#include <utility>

#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "platform/PlatformUi.h"
#include "platform/ads/HouseAdsShared.h"

namespace qv::platform {

// Shows a banner strip that is built on the first successful load and reused by later ones.
// Visibility is remembered apart from the strip, so Show and Hide also count before there is
// anything to show. Taps and load answers are tied to alive_, which Destroy resets for good; label
// changes arrive through a connection that Destroy cuts.
HouseBannerView::HouseBannerView(std::shared_ptr<detail::HouseAdsShared> shared, std::string adUnitId,
                                 AdPosition position)
    : shared_(std::move(shared)), adUnitId_(std::move(adUnitId)), position_(position) {
    labelsChanged_ = shared_->labelsChanged.Connect([this] { Relabel(); });
}

HouseBannerView::~HouseBannerView() {
    Destroy();
}

void HouseBannerView::LoadAd(const AdRequest& request) {
    if (!alive_) return;
    shared_->Load(
        request, alive_,
        [this] {
            // The strip exists and has its visibility before OnAdLoaded is raised, so a handler
            // can already measure, hide or destroy the banner. A Hide called while the load was
            // pending is honoured here.
            loaded_ = true;
            Build();
            if (Node* n = node_.Get()) n->SetActive(!hidden_);
            OnAdLoaded.Raise();
        },
        [this](const AdError& error) { OnAdFailedToLoad.Raise(error); });
}

void HouseBannerView::Show() {
    hidden_ = false;
    if (Node* n = node_.Get()) n->SetActive(true);
}

void HouseBannerView::Hide() {
    hidden_ = true;
    if (Node* n = node_.Get()) n->SetActive(false);
}

void HouseBannerView::Destroy() {
    // alive_ is both the destroyed flag and the guard of pending callbacks. This check makes a
    // second call harmless, such as the destructor's after an explicit Destroy.
    if (!alive_) return;
    alive_.reset();
    labelsChanged_.Disconnect();
    ui::DestroyScreen(node_);
}

float HouseBannerView::GetHeightInPixels() const {
    // Hiding does not change the result: a loaded banner reports its height until it is destroyed.
    if (!loaded_ || !alive_) return 0;
    // Rounded up to whole pixels: a screen 1920 high at 0.08 gives 153.6, reported as 154.
    return std::ceil(UiSystem::ScreenSize().y * shared_->settings.bannerHeightFraction);
}

bool HouseBannerView::isVisible() const {
    Node* n = node_.Get();
    return n && n->activeInHierarchy();
}

Node* HouseBannerView::node() const {
    return node_.Get();
}

void HouseBannerView::Build() {
    // A repeated load keeps the existing strip and its texts.
    if (node_.Get()) return;
    Node* overlay = shared_->overlay();
    if (!overlay) return;
    const float f = shared_->settings.bannerHeightFraction;
    const bool bottom = position_ == AdPosition::Bottom;
    // With a fraction of 0.08, the strip spans 0 to 0.08 of the screen height at the bottom, or
    // 0.92 to 1 at the top.
    RectTransform* strip = ui::Place(overlay, "AdBanner", {0, bottom ? 0 : 1 - f}, {1, bottom ? f : 1});
    Node* n = strip->node();
    node_ = n;
    n->AddComponent<Image>()->color = ui::palette::kNight;
    // A thin accent line on the edge that faces the game.
    const float edgeY = bottom ? 1.0f : 0.0f;
    // Both anchors sit on one edge, so the offsets alone give the thickness. The 6 units point
    // into the strip: down from the top edge of a bottom banner, up from the bottom edge of a top
    // one.
    RectTransform* edge =
        ui::Place(n, "Edge", {0, edgeY}, {1, edgeY}, {0, bottom ? -6.0f : 0.0f}, {0, bottom ? 0.0f : 6.0f});
    edge->node()->AddComponent<Image>()->color = ui::palette::kAccent;

    // Icon: a rounded tile with three linked dots.
    RectTransform* iconRt = ui::Place(n, "Icon", {0, 0.5f}, {0, 0.5f}, {36, -54}, {144, 54});
    auto* icon = iconRt->node()->AddComponent<Image>();
    icon->sprite = ui::RoundedSprite({108, 108}, 26);
    icon->color = ui::palette::kAccent;
    for (int i = 0; i < 3; ++i)
        ui::Disc(iconRt->node(), "Dot" + std::to_string(i), {0.5f, 0.5f},
                 {(i - 1) * 30.0f, (i == 1 ? 14.0f : -10.0f)}, {24, 24},
                 i == 1 ? ui::palette::kGold : Color::White());
    title_ = ui::LabelAt(n, "Title", "", {0, 0.5f}, {0, 0}, {0, 0}, 44, Color::White(), TextAnchor::LowerLeft,
                         FontStyle::Bold);
    RectTransform* titleRt = title_->rectTransform();
    // The zero size given above is replaced here by a stretch across the strip. The left inset of
    // 176 clears the icon, which ends at 144; the right inset of 300 clears the button, whose left
    // edge is 150 + 236 / 2 = 268 from the side.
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
    // The strip is a button too, so a tap beside the small one has the same effect.
    ui::OnClick(n->AddComponent<Button>(), alive_, [this] { OnTap(); });
    ui::Badge(n, "AdBadge", shared_->settings.labels.adBadge, {0, 1}, {70, -26}, {108, 36}, 24);
    // The title, text and button caption were created empty and get their words here, the same way
    // as on a later label change.
    Relabel();
}

void HouseBannerView::Relabel() {
    const AdLabels& l = shared_->settings.labels;
    // Labels can change before the first load or after the strip is gone, when the text pointers
    // must not be used.
    if (!node_.Get()) return;
    title_->SetText(l.bannerTitle);
    text_->SetText(l.bannerText);
    if (action_) action_->SetText(l.bannerAction);
    if (Node* badge = node_->Find("AdBadge/Label")) badge->GetComponent<Text>()->SetText(l.adBadge);
}

void HouseBannerView::OnTap() {
    if (!alive_) return;
    // Posted so that handlers run outside the click event. Any of them may call Destroy, hence the
    // check of alive_ before each further event.
    shared_->root.After(0, alive_, [this] {
        OnAdOpening.Raise();
        if (!alive_) return;
        OnAdLeavingApplication.Raise();
        if (!alive_) return;
        OnAdClosed.Raise();
    });
}

}  // namespace qv::platform
