// The shared start hook, counter, rewarded-video and purchase handling of the hint, skip and
// time windows.
#include "game/consumables/ConsumableWindow.h"

#include "engine/core/DumpFields.h"
#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/consumables/ConsumableTexts.h"
#include "game/consumables/WaitingWindowFlow.h"
#include "game/localization/Localizing.h"
#include "game/purchases/PurchaseManager.h"
#include "game/sound/SoundManager.h"
#include "game/windows/CountGain.h"
#include "game/windows/WaitingWindow.h"
#include "game/windows/WindowsManager.h"
#include "platform/purchases/PriceFormat.h"

namespace qv {
namespace {

// Both helpers ignore a null pointer, so a window resource may leave out any label or button node.
void SetText(Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
void SetActive(Node* node, bool active) {
    if (node) node->SetActive(active);
}

}  // namespace

// The word and suffix form the text key: word "Hint" with suffix "UseHints" gives
// "HintWindow_UseHints".
std::string ConsumableWindow::Key(const std::string& suffix) const { return product_.word + "Window_" + suffix; }

// The order of the tests picks the text. Zero comes first, then a count below the need, so 1 unit
// when 3 are required reads as "NotEnough" and not as "One". With 1 required, a count of 1 gives
// "One" and 2 gives "Many". For "Hint" the keys begin with "HintWindow_HintsCount_".
std::string ConsumableWindow::CountLine(const Product& product, int count, int required) {
    const std::string stem = product.word + "Window_" + product.word + "sCount_";
    const std::string n = std::to_string(count);
    const std::string w = ConsumableTexts::Plural(product.countStem, count);
    if (count == 0) return ConsumableTexts::Get(stem + "Zero");
    if (count > 0 && count < required) return ConsumableTexts::FormatKey(stem + "NotEnough", {n, w});
    if (count == 1) return ConsumableTexts::FormatKey(stem + "One", {n, w});
    return ConsumableTexts::FormatKey(stem + "Many", {n, w});
}

// Fills the labels once, then subscribes to the counter, the rewarded video and the store. The
// handlers do the rest of the window's work until OnDestroy cuts them.
void ConsumableWindow::Start() {
    WideWindow::Start();
    requiredCount = 1;
    // Must come before the use label and UpdateMessage, because the derived window may raise
    // requiredCount here and sets the messageText they show.
    PrepareMessage();
    const std::string& p = product_.word;
    const std::string useLabel = ConsumableTexts::FormatKey(
        Key("Use" + p + "s"), {std::to_string(requiredCount), ConsumableTexts::Plural(product_.labelStem, requiredCount)});
    SetText(useButtonLabel, useLabel);
    SetText(disabledUseButtonLabel, useLabel);
    adsCount = 1;
    // "+1 hint" counts what is given, so the word takes its nominative form.
    SetText(adsButtonLabel, ConsumableTexts::FormatKey(Key("Get" + p + "s"),
                                                       {std::to_string(adsCount), ConsumableTexts::Plural(p, adsCount)}));
    const auto& rewards = PurchaseManager::consumableRewards();
    // An index outside the reward list gives 0 instead of reading past its end.
    const int value = productIndex >= 0 && productIndex < static_cast<int>(rewards.size())
                          ? rewards[static_cast<size_t>(productIndex)].value
                          : 0;
    const std::string buyLabel = ConsumableTexts::FormatKey(
        Key("Buy" + p + "s"), {std::to_string(value), ConsumableTexts::Plural(product_.labelStem, value)});
    SetText(buyButtonLabel, buyLabel);
    SetText(disabledBuyButtonLabel, buyLabel);

    // Kept in its own connection so that StopCountUpdates can cut the counter alone while the
    // video and store handlers stay connected.
    if (product_.onCountChange) countChange_ = product_.onCountChange->Connect([this] { UpdateMessage(); });
    UpdateMessage();

    rewardedFailed_ = AdsManager::OnRewardedFailed().Connect([this] { OnRewardedFailed(); });
    rewardedShow_ = AdsManager::OnRewardedShow().Connect([this] { OnRewardedShow(); });
    rewardedFinished_ = AdsManager::OnRewardedFinished().Connect([this] { OnRewardedFinished(); });
    rewardedHide_ = AdsManager::OnRewardedHide().Connect([this] { OnRewardedHide(); });

    // With the store ready the price is filled at once. Otherwise the greyed twin stands in until
    // OnInit brings FillPrice.
    if (PurchaseManager::isInitialized()) {
        FillPrice();
    } else {
        SetActive(buyButton, false);
        SetActive(disabledBuyButton, true);
        // Connected before Init is called, so an answer raised during that call still reaches the
        // window.
        init_ = PurchaseManager::OnInit().Connect([this] { FillPrice(); });
        initFail_ = PurchaseManager::OnInitFail().Connect([] {});  // the buy button stays greyed
        PurchaseManager::Init();
    }
    purchase_ = PurchaseManager::OnPurchase().Connect(
        [this](const platform::Product& bought) { OnPurchase(bought); });
    purchaseFail_ = PurchaseManager::OnPurchaseFail().Connect([](const platform::Product&) {});
}

void ConsumableWindow::OnDestroy() {
    // The handlers capture a raw this, so they are cut before the window goes away; a later video
    // or store event would otherwise call into a destroyed object.
    for (ScopedConnection* c : {&countChange_, &rewardedFailed_, &rewardedShow_, &rewardedFinished_, &rewardedHide_,
                                &purchase_, &purchaseFail_, &init_, &initFail_})
        c->Disconnect();
    WideWindow::OnDestroy();
}

// Redraws the count line and swaps the use button with its twin; the two conditions are opposites,
// so one of the pair shows at a time. With 2 units and 3 required the greyed twin shows. A product
// without a counter counts as 0.
void ConsumableWindow::UpdateMessage() {
    const int count = product_.count ? product_.count() : 0;
    SetText(message, messageText + "\n" + CountLine(product_, count, requiredCount));
    SetActive(useButton, count >= requiredCount);
    SetActive(disabledUseButton, count < requiredCount);
}

// Runs either straight from Start or later from OnInit. It drops both init connections first, as
// one answer is enough; in the direct case they are still empty.
void ConsumableWindow::FillPrice() {
    init_.Disconnect();
    initFail_.Disconnect();
    const platform::Product* item = PurchaseManager::ProductAt(productIndex);
    SetActive(buyButton, item != nullptr);
    SetActive(disabledBuyButton, item == nullptr);
    if (!item) return;  // the store does not list the pack: nothing to sell
    SetText(priceLabel, platform::PriceFormat::Amount(item->metadata.localizedPrice, Localizing::currentLanguage()));
    SetText(currencyLabel, item->metadata.isoCurrencyCode);
}

// ---- buttons

void ConsumableWindow::OnUseButtonClick() {
    if (!shown()) return;
    // Reads the counter again instead of relying on the button's state. This guard is what lets
    // Use subtract requiredCount without going below zero.
    const int count = product_.count ? product_.count() : 0;
    if (count < requiredCount) return;
    SoundManager::PlaySoundFX("tap");
    Use();
}

void ConsumableWindow::OnAdsButtonClick() {
    if (!shown()) return;
    SoundManager::PlaySoundFX("tap");
    // OnRewardedShow and OnRewardedFailed close the waiting window through this same handle.
    WaitForRewardedVideo(waitingWindow, this, ConsumableTexts::Get(Key("LoadingAds")));
}

void ConsumableWindow::OnBuyButtonClick() {
    if (!shown()) return;
    SoundManager::PlaySoundFX("tap");
    // Without a listed product the click only plays its sound. The outcome of a purchase comes
    // back through OnPurchase.
    if (const platform::Product* item = PurchaseManager::ProductAt(productIndex))
        PurchaseManager::BuyProduct(item->definition.storeSpecificId);
}

void ConsumableWindow::OnCloseButtonClick() {
    SoundManager::PlaySoundFX("tap");
    Close();
}

// ---- rewarded video

void ConsumableWindow::OnRewardedFailed() {
    // The failure message starts from the callback that follows the closing, so it does not
    // compete with the waiting window.
    CloseWaitingWindowThen(waitingWindow, this, [this] { StartRoutine(FailureMessage()); });
}

void ConsumableWindow::OnRewardedShow() {
    // The handle yields null when the waiting window is already gone, and then there is nothing to
    // close.
    if (Window* waiting = waitingWindow.Get()) waiting->Close();
}

// Grants the units at once but shows nothing yet: the flag tells OnRewardedHide that the video was
// earned. A product lacking either counter function gets no units.
void ConsumableWindow::OnRewardedFinished() {
    adsFinished = true;
    if (product_.count && product_.setCount) product_.setCount(Mathf::AddSaturated(product_.count(), adsCount));
}

// Relies on the finished event coming before the hide event. A hide without it means the video was
// left early, and the message says so.
void ConsumableWindow::OnRewardedHide() {
    if (!adsFinished) {
        StartRoutine(ClosedMessage());
        return;
    }
    // Cleared for the next video; left set, it would make a video closed early look earned.
    adsFinished = false;
    StartRoutine(GotMessage(adsCount, 0.1f));
}

Routine ConsumableWindow::FailureMessage() {
    co_await EndOfFrame();
    MessageDialog::Show(MessageDialog::Kind::NoInternet, ConsumableTexts::Get(Key("ErrorLoadingAds")));
}

Routine ConsumableWindow::ClosedMessage() {
    co_await RealSeconds(0.1f);
    MessageDialog::Show(MessageDialog::Kind::NoAds, ConsumableTexts::Get(Key("ErrorViewingAds")));
}

// Serves both the video and the purchase, and only announces: the counter is not changed here. For
// "Hint" the key is "GotHints_Message".
Routine ConsumableWindow::GotMessage(int count, float delay) {
    co_await RealSeconds(delay);
    MessageDialog* dialog = MessageDialog::Show(
        product_.gotKind, ConsumableTexts::FormatKey("Got" + product_.word + "s_Message",
                                                     {std::to_string(count), ConsumableTexts::Plural(product_.gotStem, count)}));
    // Back in the window, the count shows what was earned.
    Handle<ConsumableWindow> me = this;
    // The dialog may outlive this window, so the callback holds a handle and skips the gain effect
    // once the window is gone. The count is captured by value because the routine has ended by
    // then.
    if (dialog)
        dialog->OnHideComplete.Add([me, count](Window*) {
            if (ConsumableWindow* w = me.Get()) CountGain::Show(w->message, count);
        });
}

// ---- purchase

void ConsumableWindow::OnPurchase(const platform::Product& purchased) {
    // Only this window's pack is announced here (a pack bought elsewhere has its own message).
    const platform::Product* own = PurchaseManager::ProductAt(productIndex);
    if (!own || own->definition.storeSpecificId != purchased.definition.storeSpecificId) return;
    // An identifier without a reward entry brings no message.
    if (const ProductReward* reward = PurchaseManager::GetReward(purchased.definition.storeSpecificId))
        StartRoutine(GotMessage(reward->value, 0.1f));
}

// The message, price and currency fields are left out when their label is null, while the two
// enabled flags read false for a missing button.
void ConsumableWindow::Dump(DumpFields& out) const {
    WideWindow::Dump(out);
    out.Add("messageText", messageText);
    out.Add("productIndex", productIndex);
    out.Add("adsFinished", adsFinished);
    out.Add("waiting", static_cast<bool>(waitingWindow));
    if (message) out.Add("message", message->text());
    if (priceLabel) out.Add("price", priceLabel->text());
    if (currencyLabel) out.Add("currency", currencyLabel->text());
    out.Add("buyEnabled", buyButton && buyButton->activeSelf());
    out.Add("useEnabled", useButton && useButton->activeSelf());
}

}  // namespace qv
