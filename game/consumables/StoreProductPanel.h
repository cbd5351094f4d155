// One consumable's panel in the store: earns one unit by a rewarded video or buys the pack of
// ten. It listens to the ads manager and the purchase manager only around its own request, so
// with three panels open only the one that asked hears the answer.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace qv {

class Node;
class Text;
class Window;
namespace platform {
struct Product;
}

class StoreProductPanel : public Component {
    QV_COMPONENT(StoreProductPanel)

public:
    enum class ProductType : int32_t { Skips = 0, Hints = 1, Times = 2 };

    Text* adsButtonLabel = nullptr;
    Text* countLabel = nullptr;  // the row's text that tells how many the player has
    Node* buyButton = nullptr;
    Text* buyButtonLabel = nullptr;
    Text* priceLabel = nullptr;
    Text* currencyLabel = nullptr;
    Node* disabledBuyButton = nullptr;
    Text* disabledBuyButtonLabel = nullptr;
    ProductType product = ProductType::Hints;
    std::string productName;
    int productIndex = 1;
    int adsProductCount = 1;
    bool adsFinished = false;
    Handle<Window> waitingWindow;

    void OnAdsButtonClick();
    void OnBuyButtonClick();

    void Dump(DumpFields& out) const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FillPrice();
    void Credit(int units);
    void StopRewarded();
    void StopPurchase();
    Routine FailureRoutine();
    Routine ClosedRoutine();
    Routine GotRoutine(int count, float delay);

    ScopedConnection rewardedFailed_, rewardedShow_, rewardedFinished_, rewardedHide_;
    ScopedConnection purchase_, purchaseFail_, init_, initFail_;
};

}  // namespace qv
