// What the hint, skip and time windows share: a message made of a fixed text and a count line
// that follows the player's counter, a use button with a greyed twin, a rewarded-video button
// that earns units, a buy button with a greyed twin that buys the pack of ten, the waiting window
// and the follow-up messages. Each window names its counter, texts and use action.
#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/windows/MessageDialog.h"
#include "game/windows/WideWindow.h"

namespace qv {

class Text;
namespace platform {
struct Product;
}

class ConsumableWindow : public WideWindow {
    QV_COMPONENT(ConsumableWindow)

public:
    // The consumable's words and counter.
    struct Product {
        std::string word;        // "Hint": builds the window's keys ("HintWindow_UseHints", ...)
        std::string labelStem;   // plural stem of the button labels ("UseHint")
        std::string countStem;   // plural stem of the count line ("Hint")
        std::string gotStem;     // plural stem of the got message ("GotHint")
        MessageDialog::Kind gotKind = MessageDialog::Kind::Default;
        int (*count)() = nullptr;
        void (*setCount)(int) = nullptr;
        Event<>* onCountChange = nullptr;
    };

    // ---- set by the resource
    Node* useButton = nullptr;
    Node* disabledUseButton = nullptr;
    Text* message = nullptr;
    Text* useButtonLabel = nullptr;
    Text* disabledUseButtonLabel = nullptr;
    Text* adsButtonLabel = nullptr;
    Node* buyButton = nullptr;
    Text* buyButtonLabel = nullptr;
    Text* priceLabel = nullptr;
    Text* currencyLabel = nullptr;
    Node* disabledBuyButton = nullptr;
    Text* disabledBuyButtonLabel = nullptr;

    // ---- run time
    std::string messageText;
    int requiredCount = 1;  // units spent by one use
    int adsCount = 1;       // units earned by one rewarded video
    bool adsFinished = false;
    Handle<Window> waitingWindow;
    int productIndex = 0;

    const Product& product() const { return product_; }

    // The count line for `count` units when a use needs `required`.
    static std::string CountLine(const Product& product, int count, int required);

    void OnAdsButtonClick();
    void OnBuyButtonClick();
    void OnCloseButtonClick();
    // The use button: the window's own action when the guard holds.
    void OnUseButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    explicit ConsumableWindow(Product product, int defaultProductIndex)
        : productIndex(defaultProductIndex), product_(std::move(product)) {}

    void Start() override;
    void OnDestroy() override;

    // The fixed text above the count line (sets messageText and requiredCount).
    virtual void PrepareMessage() = 0;
    // Spends and acts; called when the window is shown and the counter is high enough.
    virtual void Use() = 0;

    void UpdateMessage();
    void FillPrice();
    // Stops following the counter (the use has begun).
    void StopCountUpdates() { countChange_.Disconnect(); }

private:
    std::string Key(const std::string& suffix) const;
    void OnRewardedFailed();
    void OnRewardedShow();
    void OnRewardedFinished();
    void OnRewardedHide();
    void OnPurchase(const platform::Product& purchased);
    Routine FailureMessage();
    Routine ClosedMessage();
    Routine GotMessage(int count, float delay);

    Product product_;
    ScopedConnection countChange_;
    ScopedConnection rewardedFailed_, rewardedShow_, rewardedFinished_, rewardedHide_;
    ScopedConnection purchase_, purchaseFail_, init_, initFail_;
};

}  // namespace qv
