// A store panel's labels, price, rewarded video and purchase.
#include "game/consumables/StoreProductPanel.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/consumables/WaitingWindowFlow.h"
#include "game/profile/Profile.h"
#include "game/localization/Localizing.h"
#include "game/purchases/PurchaseManager.h"
#include "game/sound/SoundManager.h"
#include "game/windows/CountGain.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WaitingWindow.h"
#include "game/windows/WindowsManager.h"
#include "platform/purchases/PriceFormat.h"

namespace qv {
namespace {

// Fills the store panel of one consumable and runs its two requests. Start turns the product value
// into the name and index on which the text keys, price and messages depend, and shows the price
// once the purchase manager is ready. A tap on the ad or buy button connects handlers first and
// then makes the request; the connections are dropped when the request ends. A finished video adds
// units through Credit, and both paths report success through GotRoutine. The handlers hold a
// plain pointer to the panel, so OnDestroy cuts them.
void SetText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
void SetActive(Node* node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

// productName must be set before the texts are built, because the keys are put together from it:
// for Skips the ad label uses "SkipWindow_GetSkips" and the buy label "SkipWindow_BuySkips".
void StoreProductPanel::Start() {
    switch (product) {
        case ProductType::Skips:
            productName = "Skip";
            break;
        case ProductType::Hints:
            productName = "Hint";
            break;
        case ProductType::Times:
            productName = "Time";
            break;
    }
    // The enum's numbers double as positions in the purchase manager's products and rewards, so
    // the two orders must stay equal. A value outside 0 to 2 leaves productIndex as it was.
    const int index = static_cast<int>(product);
    if (index >= 0 && index <= 2) productIndex = index;
    const std::string& p = productName;
    // The panel's buttons are half width: the count keeps to its word. "+1 hint" counts what is
    // given, so the word takes its nominative form.
    SetText(adsButtonLabel, ConsumableTexts::FormatCount(p + "Window_Get" + p + "s", adsProductCount, p));
    const auto& rewards = PurchaseManager::consumableRewards();
    // The pack size comes from the reward table; with no entry at this index the label counts 0.
    const int value = productIndex >= 0 && productIndex < static_cast<int>(rewards.size())
                          ? rewards[static_cast<size_t>(productIndex)].value
                          : 0;
    const std::string buyLabel = ConsumableTexts::FormatCount(p + "Window_Buy" + p + "s", value, "Use" + p);
    SetText(buyButtonLabel, buyLabel);
    // Both buttons carry the same text, since FillPrice shows one in place of the other.
    SetText(disabledBuyButtonLabel, buyLabel);
    if (PurchaseManager::isInitialized()) {
        FillPrice();
    } else {
        SetActive(buyButton, false);
        SetActive(disabledBuyButton, true);
        // Connected before Init is called, so that an answer given during the call is heard too.
        init_ = PurchaseManager::OnInit().Connect([this] { FillPrice(); });
        // A failed start changes nothing here: the disabled button set above stays in view.
        initFail_ = PurchaseManager::OnInitFail().Connect([] {});
        PurchaseManager::Init();
    }
}

// Covers requests still open when the panel goes, including a wait for the purchase manager to
// start.
void StoreProductPanel::OnDestroy() {
    StopRewarded();
    StopPurchase();
    init_.Disconnect();
    initFail_.Disconnect();
}

// Runs straight from Start when the products are known, otherwise from OnInit. It drops the
// start-up connections first, so a later OnInit does not fill the panel again.
void StoreProductPanel::FillPrice() {
    init_.Disconnect();
    initFail_.Disconnect();
    const platform::Product* item = PurchaseManager::ProductAt(productIndex);
    // Exactly one of the two buttons is active; without a product the price and currency labels
    // keep their old text.
    SetActive(buyButton, item != nullptr);
    SetActive(disabledBuyButton, item == nullptr);
    if (!item) return;
    SetText(priceLabel, platform::PriceFormat::Amount(item->metadata.localizedPrice, Localizing::currentLanguage()));
    SetText(currencyLabel, item->metadata.isoCurrencyCode);
}

// Called for a finished video only. The purchase handler does not come through here; it just shows
// the message.
void StoreProductPanel::Credit(int units) {
    switch (product) {
        case ProductType::Skips:
            Profile::SetSkipsCount(Mathf::AddSaturated(Profile::skipsCount(), units));
            break;
        case ProductType::Hints:
            Profile::SetHintsCount(Mathf::AddSaturated(Profile::hintsCount(), units));
            break;
        case ProductType::Times:
            Profile::SetTimesCount(Mathf::AddSaturated(Profile::timesCount(), units));
            break;
    }
}

// The four connections belong to one request and go together, so that answers to another panel's
// video do not reach this one.
void StoreProductPanel::StopRewarded() {
    rewardedFailed_.Disconnect();
    rewardedShow_.Disconnect();
    rewardedFinished_.Disconnect();
    rewardedHide_.Disconnect();
}

void StoreProductPanel::StopPurchase() {
    purchase_.Disconnect();
    purchaseFail_.Disconnect();
}

void StoreProductPanel::OnAdsButtonClick() {
    SoundManager::PlaySoundFX("tap");
    rewardedFailed_ = AdsManager::OnRewardedFailed().Connect([this] {
        StopRewarded();
        // The error message waits until the waiting window has hidden. If the player has already
        // closed that window, no message follows.
        CloseWaitingWindowThen(waitingWindow, this, [this] { StartRoutine(FailureRoutine()); });
    });
    rewardedShow_ = AdsManager::OnRewardedShow().Connect([this] {
        if (Window* waiting = waitingWindow.Get()) waiting->Close();
    });
    // The units are added as soon as the video finishes, not when it hides, so they are kept even
    // if the panel goes in between. The flag tells the hide handler which message to show.
    rewardedFinished_ = AdsManager::OnRewardedFinished().Connect([this] {
        adsFinished = true;
        Credit(adsProductCount);
    });
    // Hide ends the request, and the outcome is read from adsFinished: set means earned, clear
    // means closed early. This relies on the finished event coming before the hide event.
    rewardedHide_ = AdsManager::OnRewardedHide().Connect([this] {
        StopRewarded();
        if (!adsFinished) {
            StartRoutine(ClosedRoutine());
            return;
        }
        // Cleared for the next video, which would otherwise count as finished even when closed
        // early.
        adsFinished = false;
        StartRoutine(GotRoutine(adsProductCount, 0.1f));
    });
    // Comes last, with all four handlers in place. If the player cancels the wait, StopRewarded
    // makes the panel deaf to the answer.
    WaitForRewardedVideo(waitingWindow, this, ConsumableTexts::Get(productName + "Window_LoadingAds"),
                         [this] { StopRewarded(); });
}

void StoreProductPanel::OnBuyButtonClick() {
    SoundManager::PlaySoundFX("tap");
    const platform::Product* item = PurchaseManager::ProductAt(productIndex);
    if (!item) return;
    // Copied as a string because the handler runs later and must not depend on the product
    // pointer.
    const std::string ownId = item->definition.storeSpecificId;
    purchase_ = PurchaseManager::OnPurchase().Connect([this, ownId](const platform::Product& purchased) {
        StopPurchase();
        // The event carries whichever product was bought, so the message appears only for this
        // panel's own.
        if (purchased.definition.storeSpecificId != ownId) return;
        if (const ProductReward* reward = PurchaseManager::GetReward(ownId))
            StartRoutine(GotRoutine(reward->value, 0.1f));
    });
    purchaseFail_ =
        PurchaseManager::OnPurchaseFail().Connect([this](const platform::Product&) { StopPurchase(); });
    PurchaseManager::BuyProduct(ownId);
}

Routine StoreProductPanel::FailureRoutine() {
    StopRewarded();
    co_await EndOfFrame();
    MessageDialog::Show(MessageDialog::Kind::NoInternet,
                ConsumableTexts::Get(productName + "Window_ErrorLoadingAds"));
}

Routine StoreProductPanel::ClosedRoutine() {
    co_await RealSeconds(0.1f);
    MessageDialog::Show(MessageDialog::Kind::NoAds, ConsumableTexts::Get(productName + "Window_ErrorViewingAds"));
}

// Only reports the gain; it does not change the profile. For 1 skip the text is
// "GotSkips_Message", filled with "1" and the plural form found under "GotSkip".
Routine StoreProductPanel::GotRoutine(int count, float delay) {
    co_await RealSeconds(delay);
    const MessageDialog::Kind kind = product == ProductType::Skips   ? MessageDialog::Kind::Skip
                                     : product == ProductType::Times ? MessageDialog::Kind::Time
                                                                     : MessageDialog::Kind::Hint;
    MessageDialog* dialog = MessageDialog::Show(
        kind, ConsumableTexts::FormatKey("Got" + productName + "s_Message",
                                         {std::to_string(count), ConsumableTexts::Plural("Got" + productName, count)}));
    // Back in the store, the row's count shows what was earned.
    Handle<StoreProductPanel> me = this;
    // The dialog may outlive the panel, so the callback holds a handle and does nothing once the
    // panel is gone.
    if (dialog)
        dialog->OnHideComplete.Add([me, count](Window*) {
            if (StoreProductPanel* p = me.Get()) CountGain::Show(p->countLabel, count);
        });
}

void StoreProductPanel::Dump(DumpFields& out) const {
    out.Add("product", static_cast<int>(product));
    out.Add("productName", productName);
    out.Add("productIndex", productIndex);
    out.Add("adsFinished", adsFinished);
    // One connection stands for its whole group, since each group is connected and dropped
    // together. Waiting for the purchase manager to start is not counted.
    out.Add("listening", rewardedHide_.IsConnected() || purchase_.IsConnected());
    if (priceLabel) out.Add("price", priceLabel->text());
    if (currencyLabel) out.Add("currency", currencyLabel->text());
}

}  // namespace qv
