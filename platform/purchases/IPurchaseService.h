// The in-app purchase service as the game sees it: products registered by id in a configuration,
// an initialisation answered through a listener, a controller with the product list and the
// purchase operation, and purchases answered by ProcessPurchase or OnPurchaseFailed. Every
// answer arrives later, on the main thread. A real store's SDK can sit behind these interfaces.
#pragma once

#include <string>

#include "platform/purchases/ConfigurationBuilder.h"
#include "platform/purchases/Decimal.h"
#include "platform/purchases/Product.h"
#include "platform/purchases/ProductCollection.h"

namespace qv::platform {

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    UserCancelled,
    PaymentDeclined,
    Unknown
};
// Complete: the game has credited the purchase (a consumable is consumed). Pending: the game
// will confirm it later; until then the store delivers it again at the next initialisation.
enum class PurchaseProcessingResult { Complete, Pending };

struct PurchaseEventArgs {
    Product purchasedProduct;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual const ProductCollection& products() const = 0;
    // Starts buying the product; answered by ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    // Finishes a purchase that ProcessPurchase left Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

// Store-specific extras (receipts, restore operations); none are needed by the game.
class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(IStoreController& controller, IExtensionProvider& extensions) = 0;
};

class IPurchaseService {
public:
    virtual ~IPurchaseService() = default;
    // Connects to the store with the configured products; answered by the listener's
    // OnInitialized or OnInitializeFailed. The listener must stay alive until Forget(listener)
    // or the service's end.
    virtual void Initialize(IStoreListener& listener, const ConfigurationBuilder& configuration) = 0;
    // No further calls reach `listener` (a listener that goes away calls this first).
    virtual void Forget(const IStoreListener& listener) = 0;
};

const char* ToString(InitializationFailureReason reason);
const char* ToString(PurchaseFailureReason reason);

}  // namespace qv::platform
